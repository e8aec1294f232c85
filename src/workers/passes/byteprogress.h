// TByteProgress: how many bytes of the examination are done, for displays that
// plan by bytes and time (status panel 0, the command line's progress line)
// rather than by files. The examiners add to it after each file and a display
// reads it whenever it likes: plain atomics, no lock and no call to the owner,
// so a display never slows the examination, however often it looks.
//
// The bytes counted are the sizes the search listed, both for the total and
// for each file done, so the done figure reaches the total exactly at the end
// even when a file has changed size since it was listed.
#pragma once

#include "workers/passes/byteprogresstext.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class TByteProgress final {
public:
    // Examination thread: a pass over total bytes begins now.
    void Begin(uint64_t total);
    // Any thread: the pass has bytes more to do, listed while it runs.
    void Extend(uint64_t bytes) { m_total.fetch_add(bytes, std::memory_order_relaxed); }
    // Any examiner: a file of bytes (its listed size) is done.
    void Add(uint64_t bytes) { m_done.fetch_add(bytes, std::memory_order_relaxed); }
    // Examination thread: the pass has ended, finished or stopped.
    void End() { m_running.store(false, std::memory_order_release); }

    // Any thread: where the pass stands now; Running false between passes.
    TByteSnapshot Snapshot() const;

private:
    using TClock = std::chrono::steady_clock;

    std::atomic<uint64_t> m_done{0};
    std::atomic<uint64_t> m_total{0};
    std::atomic<TClock::rep> m_startTicks{0};
    std::atomic<bool> m_running{false};
};
