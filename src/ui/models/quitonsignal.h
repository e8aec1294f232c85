// TQuitOnSignal: SIGINT, SIGTERM and SIGHUP end the window program the way
// closing the window does, rather than killing it on the spot. The window's
// teardown then stops every pass, so a list being written keeps the old file
// and leaves no temporary file beside it, and a marking walk stops between
// two files instead of inside one.
//
// A signal handler may call no Qt function, so it only writes a byte to a
// socket pair; a notifier on the other end runs in the event loop and asks
// the application to exit with 130 (128 + SIGINT, as a shell reports Ctrl-C).
// Every event loop then ends, a modal dialog's included.
#pragma once

#include "platform/stopsignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <optional>

class TQuitOnSignal final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQuitOnSignal)

public:
    // The exit code of an application ended by one of the signals.
    static constexpr int ExitCode = 130;

    // Takes the signals over for as long as it lives; at most one at a time.
    explicit TQuitOnSignal(QObject* parent = nullptr);
    ~TQuitOnSignal() override;

private:
    void Quit();

    int m_sockets[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::optional<TStopSignals> m_signals;
};
