#include "workers/threads/oneshotthreads.h"

#include <algorithm>

void TOneShotThreads::Launch(std::unique_ptr<TOneShotThread> thread, std::function<void()> onDone)
{
    if (m_stopped)
        return;
    TOneShotThread* started = thread.get();
    m_threads.push_back(std::move(thread));
    started->Launch(m_owner, m_queue, [this, started, onDone = std::move(onDone)] {
        Finish(started, onDone);
    });
}

void TOneShotThreads::Finish(TOneShotThread* thread, const std::function<void()>& onDone)
{
    const auto held = std::find_if(m_threads.begin(), m_threads.end(),
                                   [thread](const auto& owned) { return owned.get() == thread; });
    if (held == m_threads.end())
        return;
    // Its last act was posting this call, so the join returns at once.
    m_threads.erase(held);
    if (onDone)
        onDone();
}

void TOneShotThreads::CancelAll()
{
    for (auto& thread : m_threads)
        thread->Cancel();
}

void TOneShotThreads::StopAll()
{
    m_stopped = true;
    for (auto& thread : m_threads)
        thread->Stop();
    m_queue.Interrupt();
    // Joined before any is freed: a run uses the fields of its own class,
    // which are gone by the time the base destructor could join.
    for (auto& thread : m_threads)
        thread->Join();
    m_threads.clear();
}
