// The progress of an examination whose files are examined side by side: the
// files finish out of order, but the gauge must show the share of files done
// as the one-thread walk would, rounded down, and change only when that whole
// percentage changes. So the progress counted is the run of files done from
// the first one on (the done prefix); a file done ahead of an unfinished one
// counts only once every file before it is done.
//
// The examining threads call MarkDone; the one thread that talks to the gauge
// waits in WaitForProgress and walks the percentages with Percents. The waiting
// thread is woken only when the whole percentage of the done prefix changes
// (at most 101 times a pass), not for every file: on many small files a wake-up
// per file costs more than the files' examination.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class TExaminationProgress final {
public:
    explicit TExaminationProgress(size_t count) : m_done(count, false) {}

    // Any thread: file index is done.
    void MarkDone(size_t index);
    // Any thread: an examining thread has stopped taking files.
    void MarkWorkerFinished();
    // Waits until the done prefix has reached a whole percentage beyond that of
    // known, or every one of workers has finished; returns the done prefix.
    size_t WaitForProgress(size_t known, size_t workers);

    // The whole percentages, rounded down, for done prefixes from + 1 to to
    // (inclusive) out of count, each passed to show in order, so that a jump
    // of the prefix still shows every percentage the one-thread walk shows.
    template <typename TShow>
    static void Percents(size_t from, size_t to, size_t count, TShow&& show)
    {
        for (size_t done = from + 1; done <= to; ++done)
            show(int(done * 100 / count));
    }

private:
    size_t Percent(size_t done) const { return done * 100 / m_done.size(); }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_done;
    size_t m_prefix = 0;
    size_t m_finishedWorkers = 0;
};
