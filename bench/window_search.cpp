// The window's search chain as a whole process, for timing against
// `quillon-cli scan`: window_search [--decode] DIRECTORY
// builds the real main window with the design's defaults, shows it, adds the
// directory as the command line's names are added, starts the file search
// (with "Decode image data" ticked when asked) and closes the window once the
// pipeline is at rest: search, sort, verification and examination, as the
// user sees them. Prints how long the window took to be ready, the chain to
// come to rest and the window to close. Run it on the offscreen platform
// (QT_QPA_PLATFORM=offscreen) to need no display.
#include "ui/frmrecurdir.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// How often the window is asked whether the chain has come to rest: often
// against the error it adds to the time, seldom enough to cost nothing.
constexpr int RestPollInterval = 5;  // milliseconds

using TClock = std::chrono::steady_clock;

double SecondsBetween(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

int main(int argc, char* argv[])
{
    const TClock::time_point started = TClock::now();
    QApplication application(argc, argv);
    const bool decode = argc == 3 && std::strcmp(argv[1], "--decode") == 0;
    if (argc != 2 && !decode) {
        std::fputs("usage: window_search [--decode] DIRECTORY\n", stderr);
        return 2;
    }
    auto window = std::make_unique<TFrmRecurDir>();
    window->show();
    if (decode)
        window->MiDecodeImageData->trigger();
    window->AddDirectories({argv[argc - 1]});
    const TClock::time_point searched = TClock::now();
    window->MiPerformFileSearchClick();

    TClock::time_point rested;
    QTimer rest;
    QObject::connect(&rest, &QTimer::timeout, [&] {
        if (!window->AtRest())
            return;
        rested = TClock::now();
        QApplication::quit();
    });
    rest.start(RestPollInterval);
    const int status = QApplication::exec();
    const size_t files = window->FFileList.size();
    window.reset();
    std::printf("%zu files: window ready in %.3f s, search to rest %.3f s, closed in %.3f s\n", files,
                SecondsBetween(started, searched), SecondsBetween(searched, rested),
                SecondsBetween(rested, TClock::now()));
    return status;
}
