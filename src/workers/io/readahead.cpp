#include "workers/io/readahead.h"

#include "platform/threadname.h"

#include <algorithm>
#include <system_error>

TReadAhead::TReadAhead(size_t Count, size_t Depth, THint Hint)
    : m_count(Count), m_depth(Depth), m_hint(std::move(Hint))
{
    if (m_depth == 0 || m_count == 0)
        return;
    try {
        m_thread = std::thread([this] {
            ThreadName::Set("read-ahead");
            Run();
        });
    } catch (const std::system_error&) {
        // The examiners read without hints, one read in flight each.
    }
}

TReadAhead::~TReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_moved.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void TReadAhead::Taken(size_t Position)
{
    size_t taken = m_taken;
    while (Position + 1 > taken && !m_taken.compare_exchange_weak(taken, Position + 1)) {
    }
    if (!m_waiting || m_taken < m_wakeAt)
        return;
    // Taking the lock makes sure the thread is asleep, not about to sleep.
    { std::lock_guard lock(m_mutex); }
    m_moved.notify_one();
}

bool TReadAhead::WaitForRoom(std::unique_lock<std::mutex>& lock, size_t& position, size_t slack)
{
    for (;;) {
        if (m_closing)
            return false;
        // Files already taken are being read: a hint comes too late.
        position = std::max(position, m_taken.load());
        if (position >= m_count)
            return false;
        // Within the depth: fewer than m_depth files from the first untaken one.
        const size_t needed = position + 1 - std::min(position + 1, m_depth);
        if (m_taken >= needed)
            return true;
        m_wakeAt = std::min(position, needed + slack);
        m_waiting = true;
        m_moved.wait(lock, [this] { return m_closing || m_taken >= m_wakeAt; });
        m_waiting = false;
    }
}

void TReadAhead::Run()
{
    size_t position = 0;
    size_t cachedInRow = 0;
    for (;;) {
        const bool probing = cachedInRow >= CachedRun;
        {
            // Woken when half the depth is free again, or while the files
            // are cached, only once the examiners have passed the whole depth.
            std::unique_lock lock(m_mutex);
            if (!WaitForRoom(lock, position, probing ? m_depth : m_depth / 2))
                return;
        }
        if (probing && position % ProbeStride == 0) {
            cachedInRow = m_hint(position, true) ? cachedInRow + 1 : 0;
        } else if (!probing) {
            const bool probe = position % HintProbeStride == 0;
            const bool cached = m_hint(position, probe);
            if (probe)
                cachedInRow = cached ? cachedInRow + 1 : 0;
        }
        ++position;
        // While the files are cached the thread goes straight to the next
        // file it probes, and sleeps until the examiners near that one,
        // instead of waking for each file passed over.
        if (cachedInRow >= CachedRun)
            position = (position + ProbeStride - 1) / ProbeStride * ProbeStride;
    }
}
