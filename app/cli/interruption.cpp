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
    // Cleared before the handler is in place, so that no signal is lost.
    Interrupted.store(false, std::memory_order_relaxed);
    m_signals.emplace(OnInterrupt);
}

bool TInterruption::Requested() const
{
    return Interrupted.load(std::memory_order_relaxed);
}
