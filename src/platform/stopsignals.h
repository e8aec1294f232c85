// TStopSignals: SIGINT (Ctrl-C), SIGTERM and SIGHUP, the signals that ask a
// program to end, handed to a handler of the program's own for as long as
// one of these lives, so the program can end in its own time: keep a list
// whole, remove a temporary file, finish the one rename under way. Their
// earlier handling comes back when it goes.
//
// The handler runs in signal context: it may touch nothing but lock-free
// atomics and async-signal-safe calls. SA_RESTART keeps reads and writes of
// the thread it lands on from failing with EINTR.
#pragma once

#include <csignal>
#include <iterator>

class TStopSignals final {
public:
    explicit TStopSignals(void (*handler)(int));
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    static constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[std::size(Signals)]{};
};
