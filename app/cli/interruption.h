// TInterruption: Ctrl-C (SIGINT) as the user's stop instead of the end of the
// program, for the commands that can print what they have so far. While one
// is held, SIGINT only sets a flag that the owner thread looks at between
// posted calls; the previous handling comes back when it goes.
//
// A signal handler may touch nothing but a lock-free atomic, so the flag is
// the one piece of state of the program outside any object. SA_RESTART keeps
// the examiners' reads from failing with EINTR when the signal lands on one
// of their threads.
#pragma once

#include <csignal>

class TInterruption final {
public:
    TInterruption();
    ~TInterruption();
    TInterruption(const TInterruption&) = delete;
    TInterruption& operator=(const TInterruption&) = delete;

    // Any thread: SIGINT has come since this was made.
    bool Requested() const;

private:
    struct sigaction m_previous{};
};
