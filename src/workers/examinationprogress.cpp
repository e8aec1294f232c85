/*
 * Records which examination indices are done and keeps m_prefix as the length of the unbroken done
 * run from index 0, waking WaitForProgress whenever that run grows or a worker finishes.
 */
#include "workers/examinationprogress.h"

void TExaminationProgress::MarkDone(size_t index)
{
    {
        std::lock_guard lock(m_mutex);
        m_done[index] = true;
        while (m_prefix < m_done.size() && m_done[m_prefix])
            ++m_prefix;
    }
    m_changed.notify_all();
}

void TExaminationProgress::MarkWorkerFinished()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_finishedWorkers;
    }
    m_changed.notify_all();
}

size_t TExaminationProgress::WaitForProgress(size_t known, size_t workers)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_prefix > known || m_finishedWorkers >= workers; });
    return m_prefix;
}
