// The window program: one main window that holds all state, until it closes.
// The command line names directories to list and may start the search; the
// help and the version answer on the terminal before any window system is
// reached, so they work without a display.
#include "ui/frmrecurdir.h"
#include "ui/models/quitonsignal.h"
#include "ui/startuparguments.h"
#include "ui/windowsettings.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ArgumentsOf(int argc, char* argv[])
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

} // namespace

int main(int argc, char* argv[])
{
    const TStartupArguments asked = StartupArguments::Parse(ArgumentsOf(argc, argv));
    if (asked.Request == TStartupArguments::srHelp) {
        std::fputs(StartupArguments::HelpText(), stdout);
        return 0;
    }
    if (asked.Request == TStartupArguments::srVersion) {
        std::printf("quillon %s\n", QUILLON_VERSION);
        return 0;
    }

    // Qt takes its own options (-platform, -style, ...) out of argv here, so
    // the arguments are read again after it.
    QApplication application(argc, argv);
    const TStartupArguments arguments = StartupArguments::Parse(ArgumentsOf(argc, argv));
    if (arguments.Request == TStartupArguments::srBadUsage) {
        std::fprintf(stderr, "quillon: unknown option %s\n\"quillon --help\" tells what the program takes.\n",
                     arguments.BadOption.c_str());
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("The JPEG Quillon"));
    // The desktop entry names the installed icon; this one is for the window
    // itself (title bar, task bar), drawn by Qt's SVG icon engine.
    QApplication::setDesktopFileName(QStringLiteral("quillon"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillon.svg")));
    // Made before the window, so it goes after it: the window's teardown,
    // which stops every pass, runs before the signals have their usual effect again.
    const TQuitOnSignal quitOnSignal;
    TFrmRecurDir FrmRecurDir;
    // In the desktop's usual place: ~/.config/quillon/quillon.conf.
    QSettings settings(QSettings::UserScope, QStringLiteral("quillon"), QStringLiteral("quillon"));
    if (arguments.Reset)
        settings.clear();
    else
        WindowSettings::Restore(FrmRecurDir, settings);
    FrmRecurDir.show();
    for (const std::string& name : StartupArguments::Apply(FrmRecurDir, arguments))
        std::fprintf(stderr, "quillon: %s: no such file or directory\n", name.c_str());
    const int status = application.exec();
    WindowSettings::Save(FrmRecurDir, settings);
    return status;
}
