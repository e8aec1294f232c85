/*
 * Hands out turns as tickets. A pass waits in Acquire until its ticket is served, and Release
 * moves the turn past every released ticket in a row. Jobs queued by RunExclusive hold tickets of
 * their own; when the turn reaches one, it is posted to the host and released after it runs.
 */
#include "workers/threads/passqueue.h"

TPassQueue::TTicket TPassQueue::Enqueue()
{
    std::lock_guard lock(m_mutex);
    return m_next++;
}

bool TPassQueue::Acquire(TTicket ticket, const TStopSignal& signal)
{
    std::unique_lock lock(m_mutex);
    m_turn.wait(lock, [&] { return m_serving == ticket || signal.StopRequested(); });
    // A stop that lands just as the turn comes still makes Acquire return false.
    return m_serving == ticket && !signal.StopRequested();
}

void TPassQueue::Release(TTicket ticket)
{
    std::function<void()> job;
    TTicket jobTicket = 0;
    {
        std::lock_guard lock(m_mutex);
        // For example, while serving 3, releasing 4 first only records it; releasing 3 afterwards
        // moves the turn to 5.
        m_released.insert(ticket);
        job = AdvanceLocked();
        jobTicket = m_serving;
    }
    m_turn.notify_all();
    if (job)
        PostJob(jobTicket, std::move(job));
}

std::function<void()> TPassQueue::AdvanceLocked()
{
    while (m_serving < m_next && m_released.erase(m_serving) == 1)
        ++m_serving;
    const auto found = m_jobs.find(m_serving);
    if (found == m_jobs.end())
        return {};
    auto job = std::move(found->second);
    m_jobs.erase(found);
    return job;
}

void TPassQueue::Interrupt()
{
    // Taking the lock orders this wake after a waiter's look at its stop flag.
    { std::lock_guard lock(m_mutex); }
    m_turn.notify_all();
}

bool TPassQueue::Idle() const
{
    std::lock_guard lock(m_mutex);
    return m_serving == m_next;
}

void TPassQueue::RunExclusive(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_serving != m_next) {
            m_jobs.emplace(m_next++, std::move(job));
            return;
        }
    }
    job();
}

void TPassQueue::PostJob(TTicket ticket, std::function<void()> job)
{
    m_host.Post([this, ticket, job = std::move(job)] {
        try {
            job();
        } catch (...) {
            // The turn must be handed on whatever the job did.
        }
        Release(ticket);
    });
}
