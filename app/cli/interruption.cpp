#include "interruption.h"

#include <atomic>

namespace {

std::atomic<bool> Interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler needs a lock-free flag");

extern "C" void OnInterrupt(int)
{
    Interrupted.store(true, std::memory_order_relaxed);
}

} // namespace

TInterruption::TInterruption()
{
    Interrupted.store(false, std::memory_order_relaxed);
    struct sigaction action{};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &m_previous[i]);
}

TInterruption::~TInterruption()
{
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
}

bool TInterruption::Requested() const
{
    return Interrupted.load(std::memory_order_relaxed);
}
