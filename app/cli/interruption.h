// TInterruption: Ctrl-C (SIGINT), SIGTERM and SIGHUP as the user's stop
// instead of the end of the program, so that a command can keep an existing
// list, remove its temporary file, leave no file half handled and print what
// it has done so far. While one is held, these signals only set a flag that
// the command looks at between steps (platform/stopsignals.h); the previous
// handling comes back when it goes.
//
// A signal handler may touch nothing but a lock-free atomic, so the flag is
// the one piece of state of the program outside any object.
#pragma once

#include "platform/stopsignals.h"

#include <optional>

class TInterruption final {
public:
    TInterruption();
    TInterruption(const TInterruption&) = delete;
    TInterruption& operator=(const TInterruption&) = delete;

    // Any thread: one of the signals has come since this was made.
    bool Requested() const;

private:
    std::optional<TStopSignals> m_signals;
};
