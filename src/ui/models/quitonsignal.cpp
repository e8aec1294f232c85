#include "ui/models/quitonsignal.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket the handler writes to; -1 while no TQuitOnSignal lives.
std::atomic<int> SignalSocket{-1};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler needs a lock-free value");

extern "C" void OnQuitSignal(int)
{
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const char byte = 1;
    // A full socket already holds a byte that will quit: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(SignalSocket.load(), &byte, 1);
    errno = savedErrno;
}

} // namespace

TQuitOnSignal::TQuitOnSignal(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_sockets) != 0)
        return;  // the signals keep their usual effect
    m_notifier = std::make_unique<QSocketNotifier>(m_sockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TQuitOnSignal::Quit);
    SignalSocket.store(m_sockets[0]);
    m_signals.emplace(OnQuitSignal);
}

TQuitOnSignal::~TQuitOnSignal()
{
    if (m_sockets[0] < 0)
        return;
    m_signals.reset();
    SignalSocket.store(-1);
    m_notifier.reset();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void TQuitOnSignal::Quit()
{
    char bytes[64];
    while (::read(m_sockets[1], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::exit(ExitCode);
}
