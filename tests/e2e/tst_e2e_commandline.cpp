// The window program on a terminal: --help and --version answer on standard
// output and end at once, without a window and even without any display to
// open one on; an option it does not know ends it with a message and exit
// status 2 before a window shows. Runs the built program.
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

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

// Runs the window on the offscreen platform with its settings under
// configHome (never the user's), lets it show, and ends it as SIGTERM does;
// returns whether it ended by itself then.
bool RunWindowAndEnd(const QStringList& arguments, const QString& configHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLON_WINDOW_PATH), arguments);
    if (!program.waitForStarted(30000))
        return false;
    QTest::qWait(1500);
    ::kill(pid_t(program.processId()), SIGTERM);
    if (program.waitForFinished(30000))
        return program.exitStatus() == QProcess::NormalExit;
    program.kill();
    program.waitForFinished();
    return false;
}

} // namespace

class TstE2ECommandLine : public QObject {
    Q_OBJECT

private slots:
    void helpOnTheTerminal()
    {
        const TRun run = Run({QStringLiteral("/some/photos"), QStringLiteral("--help")});
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(run.Out.startsWith(QStringLiteral("usage: quillon [--search] [--reset] [DIRECTORY | FILE]...\n")),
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

    // The directories are remembered into the next run; --reset forgets them.
    void rememberedUntilReset()
    {
        QTemporaryDir home;
        QTemporaryDir photos;
        QVERIFY(home.isValid() && photos.isValid());
        const QString file = home.filePath(QStringLiteral("quillon/quillon.conf"));
        const auto remembered = [&file] {
            return QSettings(file, QSettings::IniFormat).value(QStringLiteral("search/directories")).toList();
        };
        QVERIFY(RunWindowAndEnd({photos.path()}, home.path()));
        QCOMPARE(remembered().size(), 1);
        QCOMPARE(remembered().constFirst().toByteArray(), QFile::encodeName(photos.path()));
        QVERIFY(RunWindowAndEnd({}, home.path()));
        QCOMPARE(remembered().size(), 1);
        QVERIFY(RunWindowAndEnd({QStringLiteral("--reset")}, home.path()));
        QVERIFY(remembered().isEmpty());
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
