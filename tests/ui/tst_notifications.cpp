// The end of a long run told on the desktop, through the real window: a
// search that took longer than the window's limit and ended while the window
// was not the active one sends one notification whose body is the summary
// line, made after the run's last verification (so it counts the bad file
// the list reveals); a short run, or one ended in front of the user, sends
// none. The notifications are recorded in place of the session bus.
#include "photofolderwindow.h"

#include "ui/frmrecurdir.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

namespace {

const char* const Sources[][2] = {
    {"Pillow/Tests/images/app13.jpg", "a.jpg"},
    {"Pillow/Tests/images/broken_exif_dpi.jpg", "b.jpg"},
};

struct TSent {
    QString Summary;
    QString Body;
};

} // namespace

class TstNotifications : public QObject {
    Q_OBJECT

private slots:
    void longRunEndedAwayIsTold_data()
    {
        QTest::addColumn<bool>("longRun");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("told");
        QTest::addRow("long run, window elsewhere") << true << false << true;
        QTest::addRow("long run, window active") << true << true << false;
        QTest::addRow("short run, window elsewhere") << false << false << false;
    }
    void longRunEndedAwayIsTold()
    {
        QFETCH(bool, longRun);
        QFETCH(bool, active);
        QFETCH(bool, told);
        TPhotoFolderWindow photos;
        photos.Open(Sources);
        QVERIFY(!QTest::currentTestFailed());
        TFrmRecurDir& w = *photos.Window;
        QList<TSent> sent;
        w.Notifications.Send = [&](const QString& summary, const QString& body) {
            sent.append({summary, body});
            return true;
        };
        w.MiPerformFileSearch->trigger();
        photos.WaitIdle();
        // b.jpg is listed with another check figure: bad only once the run's
        // last verification has compared the figures.
        for (const char* name : {"a.jpg", "b.jpg"}) {
            const TFileEntry& entry = *w.FFileList[size_t(photos.IndexOf(name))];
            auto line = std::make_unique<TCheckEntry>();
            line->Size = entry.Size;
            line->CheckFigure = entry.Header->FCRC32 ^ (name[0] == 'b' ? 1u : 0u);
            w.FCheckList.Append(name, std::move(line));
        }
        photos.VerifyAgainstCRCList();
        QVERIFY(sent.isEmpty());  // the first search was short

        if (active) {
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        if (longRun)
            w.FLongRunMs = 0;
        w.MiPerformFileSearch->trigger();
        photos.WaitIdle();
        // The run's end decides at once; the news follows the last verification.
        if (!told) {
            QCOMPARE(sent.size(), 0);
            return;
        }
        QTRY_COMPARE(sent.size(), 1);
        QCOMPARE(sent[0].Summary, QStringLiteral("The JPEG Quillon"));
        QCOMPARE(sent[0].Body, QStringLiteral("1 verified, 1 bad"));
        QCOMPARE(sent[0].Body, w.LbSummary->toolTip());

        // Sorting again is no run of its own.
        w.MiSortSizeDesc->trigger();
        photos.WaitIdle();
        QCOMPARE(sent.size(), 1);
    }
};

QTEST_MAIN(TstNotifications)
#include "tst_notifications.moc"
