#include "ui/desktopnotifications.h"

#ifdef QUILLON_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

// Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
// expire_timeout), sent without waiting for the reply: the window never
// stalls on a slow or missing notification service.
bool SendOverSessionBus(const QString& summary, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The desktop entry lets the desktop show the program's name and icon and
    // group its notifications.
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quillon"));
    call << QStringLiteral("The JPEG Quillon") << 0u << QStringLiteral("quillon") << summary << body << QStringList()
         << hints << -1;
    return bus.send(call);
}

} // namespace

TDesktopNotifications::TDesktopNotifications()
    : Send(SendOverSessionBus)
{
}
#else
TDesktopNotifications::TDesktopNotifications() = default;
#endif
