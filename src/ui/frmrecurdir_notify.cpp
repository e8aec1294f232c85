// The end of a long run told on the desktop: whoever started a search of
// thousands of photos and went to another window learns that it is done, and
// what came of it, without coming back to look. A short run, or one the user
// watched end, needs no such news.
#include "ui/frmrecurdir.h"

#include "ui/statuspanels.h"

#include <QLabel>
#include <QTimer>

void TFrmRecurDir::NotifyRunEnd()
{
    if (!FRunClock.isValid())
        return;
    const bool wasLong = FRunClock.elapsed() >= FLongRunMs;
    FRunClock.invalidate();
    if (!wasLong || isActiveWindow() || !Notifications.Send)
        return;
    // The pipeline starts the run's last verification just after it comes to
    // rest, and that verification refreshes the counts the summary is made
    // of: the news is read behind it, once the current step is over.
    QTimer::singleShot(0, this, [this] {
        RunWhenIdle([this] {
            const QString body = LbSummary->toolTip().isEmpty() ? SbStatus->Text(0) : LbSummary->toolTip();
            Notifications.Send(QStringLiteral("The JPEG Quillon"), body);
        });
    });
}
