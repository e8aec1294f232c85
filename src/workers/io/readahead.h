// TReadAhead: keeps reads in flight ahead of the examiners. One thread walks
// the examination order and hints each file to the kernel (readhint.h) once
// the examiners come within the depth of it; the hint returns at once and the
// device reads while the examiners work, so reads in flight no longer depend
// on the number of examiners (one per processor). The examiners read the
// files themselves, as before: a hint never reads a file into the results,
// it only warms the page cache for the read that does.
//
// What to hint, when to probe and when to wake is the policy's
// (readaheadpolicy.h); this class is the loop that carries it out on its
// thread. Its wake rule: a read-ahead that must wait is woken when the
// examiners have taken half the depth more files than the next one needs;
// while probing, when the examiners reach the next file to probe. So the
// thread is not woken for every file taken.
//
// The thread is joined when the read-ahead is destroyed, on every way out;
// a hint under way is finished first (it waits for no device read).
#pragma once

#include "workers/io/readaheadpolicy.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

class TReadAhead final {
public:
    // Hints the file at Position of the examination order; with Probe, first
    // looks whether it is cached already, and hints it only if not. Returns
    // whether it was found cached (false when not probed).
    using THint = std::function<bool(size_t Position, bool Probe)>;

    static constexpr size_t CachedRun = ReadAheadPolicy::CachedRun;
    static constexpr size_t ProbeStride = ReadAheadPolicy::ProbeStride;
    static constexpr size_t HintProbeStride = ReadAheadPolicy::HintProbeStride;

    // Count: how many files the examination order holds; Depth: how many
    // files ahead of the examiners may be hinted. Hint is called on the
    // read-ahead's thread, so it finds a file's path only when it hints it.
    // With Depth 0, or when the system refuses the thread, nothing is hinted.
    TReadAhead(size_t Count, size_t Depth, THint Hint);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // Any thread: the file at Position of the order is being read now.
    void Taken(size_t Position);

private:
    void Run();
    // The next step from State that is no wait, sleeping through the waits
    // under the lock; skFinished also when the read-ahead closes.
    ReadAheadPolicy::TStep NextStep(const ReadAheadPolicy::TState& State);

    size_t m_count;
    size_t m_depth;
    THint m_hint;

    // The examiners touch only the atomics on their way, and the lock only to
    // wake the thread; the thread sets m_waiting before it looks at m_taken
    // for the last time, and the examiners look at m_waiting after moving
    // m_taken, so one of them always sees the other.
    std::mutex m_mutex;
    std::condition_variable m_moved;
    std::atomic<size_t> m_taken{0};   // positions below are taken
    std::atomic<size_t> m_wakeAt{0};  // while the thread waits: the m_taken that wakes it
    std::atomic<bool> m_waiting{false};
    bool m_closing = false;  // under the lock
    std::thread m_thread;
};
