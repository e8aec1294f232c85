// The window program on a terminal: --help and --version answer on standard
// output and end at once, without a window and even without any display to
// open one on; an option it does not know ends it with a message and exit
// status 2 before a window shows. Runs the built program.
#include <QProcess>
#include <QtTest>

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the program with arguments in an environment without any display
// unless platform names one; waits until it ends.
TRun Run(const QStringList& arguments, const QString& platform = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLON_WINDOW_PATH), arguments);
    TRun run;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.ExitCode = program.exitCode();
    run.Out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

} // namespace

class TstE2ECommandLine : public QObject {
    Q_OBJECT

private slots:
    void helpOnTheTerminal()
    {
        const TRun run = Run({QStringLiteral("/some/photos"), QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.startsWith(QStringLiteral("usage: quillon [--search] [DIRECTORY | FILE]...\n")),
                 qPrintable(run.Out));
        QVERIFY(run.Out.contains(QStringLiteral("--version")));
        QCOMPARE(run.Err, QString());
    }

    void versionOnTheTerminal()
    {
        const TRun run = Run({QStringLiteral("--version")});
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, QStringLiteral("quillon " QUILLON_VERSION "\n"));
        QCOMPARE(run.Err, QString());
    }

    void unknownOption()
    {
        const TRun run = Run({QStringLiteral("--recursive"), QStringLiteral("/some/photos")}, QStringLiteral("offscreen"));
        QCOMPARE(run.ExitCode, 2);
        QVERIFY2(run.Err.contains(QStringLiteral("quillon: unknown option --recursive")), qPrintable(run.Err));
        QCOMPARE(run.Out, QString());
    }
};

QTEST_GUILESS_MAIN(TstE2ECommandLine)
#include "tst_e2e_commandline.moc"
