/*
 * Starts a pass and reads where it stands from atomics alone. m_running is stored with release
 * last in Begin and loaded with acquire first in Snapshot, and this orders the relaxed fields
 * around it.
 */
#include "workers/passes/byteprogress.h"

void TByteProgress::Begin(uint64_t total)
{
    m_done.store(0, std::memory_order_relaxed);
    m_total.store(total, std::memory_order_relaxed);
    // The start is kept as a tick count so that it fits an atomic; Snapshot rebuilds the duration
    // from it.
    m_startTicks.store(TClock::now().time_since_epoch().count(), std::memory_order_relaxed);
    // Released last: a reader that sees the pass running sees its total.
    m_running.store(true, std::memory_order_release);
}

TByteSnapshot TByteProgress::Snapshot() const
{
    TByteSnapshot snapshot;
    snapshot.Running = m_running.load(std::memory_order_acquire);
    // Between passes the snapshot keeps its zero defaults.
    if (!snapshot.Running)
        return snapshot;
    snapshot.Total = m_total.load(std::memory_order_relaxed);
    snapshot.Done = m_done.load(std::memory_order_relaxed);
    const TClock::duration elapsed =
        TClock::now().time_since_epoch() - TClock::duration(m_startTicks.load(std::memory_order_relaxed));
    snapshot.Seconds = std::chrono::duration<double>(elapsed).count();
    return snapshot;
}
