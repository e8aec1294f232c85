/*
 * Records finished files and advances the done prefix under the mutex. MarkDone wakes the gauge
 * thread only when the prefix's whole percentage moves. MarkWorkerFinished always wakes it, so it
 * can stop once every worker has ended.
 */
#include "workers/passes/examinationprogress.h"

void TExaminationProgress::MarkDone(size_t index)
{
    bool percentChanged;
    {
        std::lock_guard lock(m_mutex);
        m_done[index] = true;
        const size_t before = m_prefix;
        while (m_prefix < m_done.size() && m_done[m_prefix])
            ++m_prefix;
        // With 200 files, a prefix going from 1 to 2 stays at 0% and wakes nobody, while 2 to 3
        // reaches 1%.
        percentChanged = Percent(m_prefix) != Percent(before);
    }
    if (percentChanged)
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
    m_changed.wait(lock, [&] { return Percent(m_prefix) > Percent(known) || m_finishedWorkers >= workers; });
    return m_prefix;
}
