// Desktop notifications: a short message in the desktop's notification area,
// for news the user should have even while working in another window. They
// go to the freedesktop.org notification service over the session bus
// (through QtDBus); a build without QtDBus, or a desktop without the
// service, shows none. Tests replace Send to see what would be shown instead
// of needing a bus.
#pragma once

#include <QString>

#include <functional>

struct TDesktopNotifications {
    // Hands a notification with Summary (its heading) and Body to the
    // desktop; false when it could not be handed over. Empty in a build
    // without QtDBus.
    std::function<bool(const QString& Summary, const QString& Body)> Send;

    TDesktopNotifications();
};
