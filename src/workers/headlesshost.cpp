/*
 * Queues calls from any thread and runs them in posting order on the thread that calls RunUntil or
 * RunPending; Shutdown drops the queue and makes later posts do nothing. Worker-done notices are
 * forwarded and the gauge is recorded without the queue.
 */
#include "workers/headlesshost.h"

#include <chrono>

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
    for (;;) {
        std::function<void()> call;
        {
            std::unique_lock lock(m_mutex);
            if (m_calls.empty()) {
                // done() is called with the lock released, so it may post without deadlocking on
                // m_mutex.
                lock.unlock();
                if (done())
                    return;
                lock.lock();
                // done() may turn true without a post (a pass handing on its
                // turn), so it is looked at again every millisecond.
                m_posted.wait_for(lock, std::chrono::milliseconds(1),
                                  [&] { return !m_calls.empty() || m_shutDown; });
                if (m_shutDown)
                    return;
                if (m_calls.empty())
                    continue;
            }
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        // The call runs unlocked, so it may post further calls.
        call();
    }
}

int THeadlessHost::RunPending()
{
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(m_mutex);
        // Only calls queued before the swap run here; the ones they post wait for the next
        // RunPending.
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
