// TReadAhead: keeps reads in flight ahead of the examiners. One thread walks
// the examination order and hints each file to the kernel (readhint.h) once
// the examiners come within the depth of it; the hint returns at once and the
// device reads while the examiners work, so reads in flight no longer depend
// on the number of examiners (one per processor). The examiners read the
// files themselves, as before: a hint never reads a file into the results,
// it only warms the page cache for the read that does.
//
// Each file is hinted at most once, in order, and never more than the depth
// ahead of the file last taken, so the read-ahead cannot push files it has
// read out of the cache before the examiners get to them. A file the
// examiners took before the hint came to it is not hinted at all.
//
// Files already cached need no hint, and a hint costs an open and a close.
// A probe tells whether a file is cached, but on one that is not it starts a
// read of its own, which costs as much as the hint again: so while hinting,
// only every HintProbeStride-th file is probed first. After a run of probes
// that found their files cached the read-ahead only probes every
// ProbeStride-th file, and hints every file again from the first one it finds
// uncached. The thread is woken only when the examiners have moved half the
// depth (while probing, when they near the next file probed), not for every
// file.
//
// The thread is joined when the read-ahead is destroyed, on every way out;
// a hint under way is finished first (it waits for no device read).
#pragma once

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

    // Probes finding files cached in a row, after which only every
    // ProbeStride-th file is looked at; while hinting, one file in
    // HintProbeStride is probed.
    static constexpr size_t CachedRun = 4;
    static constexpr size_t ProbeStride = 64;
    static constexpr size_t HintProbeStride = 8;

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
    // With the lock: waits until the file at position is within the depth
    // (true) or the read-ahead closes (false); moves position past the files
    // taken meanwhile. Once it has to wait, it sleeps until slack files more
    // than needed are taken (or position is).
    bool WaitForRoom(std::unique_lock<std::mutex>& lock, size_t& position, size_t slack);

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
