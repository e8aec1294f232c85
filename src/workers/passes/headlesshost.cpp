#include "workers/passes/headlesshost.h"

#include <algorithm>

void THeadlessHost::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_shutDown)
            return;
        m_calls.push_back(std::move(call));
    }
    m_posted.notify_one();
}

void THeadlessHost::RunUntil(const std::function<bool()>& done)
{
    // done() may turn true without a post (a pass hands on its turn just after
    // posting its report), so it is looked at again after a short wait. The
    // wait doubles while nothing is posted: a thread that woke every
    // millisecond through a long examination would cost wake-ups for nothing,
    // and would win its process a larger share of a busy machine than a
    // window's thread that sleeps until it has work, so the same examination
    // would run at different speeds in the two.
    auto look = FirstLook;
    for (;;) {
        std::function<void()> call;
        {
            std::unique_lock lock(m_mutex);
            if (m_calls.empty()) {
                lock.unlock();
                if (done())
                    return;
                lock.lock();
                m_posted.wait_for(lock, look, [&] { return !m_calls.empty() || m_shutDown; });
                if (m_shutDown)
                    return;
                if (m_calls.empty()) {
                    look = std::min(look * 2, LongestLook);
                    continue;
                }
            }
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call();
        look = FirstLook;
    }
}

int THeadlessHost::RunPending()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(m_mutex);
        calls.swap(m_calls);
    }
    for (auto& call : calls)
        call();
    return int(calls.size());
}

void THeadlessHost::Shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_shutDown = true;
        m_calls.clear();
    }
    m_posted.notify_all();
}

void THeadlessHost::WMWorkerDone(int kind, TPassGeneration generation)
{
    if (m_workerDone)
        m_workerDone(kind, generation);
}

void THeadlessHost::UpdateGauge(bool visible, int percent)
{
    GaugeVisible = visible;
    GaugePercent = percent;
}
