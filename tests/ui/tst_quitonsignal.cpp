// SIGINT, SIGTERM and SIGHUP end the window program through its event loop,
// as closing the window does, so its teardown stops the passes that write
// lists or mark files: the application's loop ends with 130, also when the
// signal comes while a modal dialog runs a loop of its own.
#include "ui/models/quitonsignal.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <csignal>

class TstQuitOnSignal : public QObject {
    Q_OBJECT

private slots:
    void EndsTheApplication_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("inDialog");
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            for (const bool inDialog : {false, true})
                QTest::addRow("%s%s", strsignal(signal), inDialog ? ", in a dialog" : "") << signal << inDialog;
    }

    void EndsTheApplication()
    {
        QFETCH(int, signal);
        QFETCH(bool, inDialog);
        const TQuitOnSignal quitOnSignal;
        bool dialogEnded = false;
        QTimer::singleShot(0, [&] {
            if (!inDialog) {
                std::raise(signal);
                return;
            }
            QEventLoop dialog;
            QTimer::singleShot(0, [signal] { std::raise(signal); });
            dialog.exec();
            dialogEnded = true;
        });
        // A signal that is not caught ends the test program here.
        QCOMPARE(QCoreApplication::exec(), TQuitOnSignal::ExitCode);
        QCOMPARE(dialogEnded, inDialog);
    }
};

QTEST_GUILESS_MAIN(TstQuitOnSignal)
#include "tst_quitonsignal.moc"
