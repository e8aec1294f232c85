// The owner side of every background thread: the window, or a headless host
// for the command line. Workers never touch the owner's state directly; they
// reach it only through this interface, which keeps the core free of any
// window toolkit and lets tests drive the workers with a fake owner.
//
// The hard part is which thread calls what. Post, BeginBusy and EndBusy may be
// called from any thread. Everything else runs on the owner thread only:
// either inside a posted call or inside a synchronized call (synchronizer.h),
// during which the calling worker waits, so the owner may read the lists there.
#pragma once

#include <cstdint>
#include <functional>

// The private window message a persistent worker posts at the end of a pass;
// its WParam is the worker's kind code, its LParam the pass's generation.
inline constexpr int WM_WORKERDONE = 3021;

// The search a pass belongs to: each pass is stamped, when it is started, with
// the generation of the pass queue (passqueue.h), and every report of the pass
// carries it, so the owner tells the reports of its current search from late
// ones of passes started before it.
using TPassGeneration = uint64_t;

// Kind codes carried by WM_WORKERDONE (3 is not used).
enum TWorkerKind : int {
    wkDuplicates = 1,
    wkVerification = 2,
    wkSort = 4,
    wkExamination = 5,
};

class TWorkerHost {
public:
    virtual ~TWorkerHost() = default;

    // Any thread. Queues call to run later on the owner thread; posted calls run
    // one at a time in posting order, never inside Post. Calls posted once the
    // owner has shut down are dropped without running.
    virtual void Post(std::function<void()> call) = 0;

    // Any thread. One BeginBusy per running pass, matched by one EndBusy; the
    // owner shows the busy cursor while the count is above zero, so passes that
    // overlap or end in any order never leave it showing.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

    // Owner thread: the handler of WM_WORKERDONE, reached through PostDone of a
    // persistent worker (quillonthread.h) with the generation of its pass.
    virtual void WMWorkerDone(int kind, TPassGeneration generation) = 0;

    // Owner thread, from a synchronized call: rebuild the grid and the status
    // counters from the lists.
    virtual void RefreshGrid() = 0;
    // Owner thread, from a synchronized call: the duplicate count to show.
    virtual void StoreDuplicateCount(int count) = 0;
    // Owner thread, from a synchronized call: show or hide the progress gauge
    // and set its percentage (0 to 100).
    virtual void UpdateGauge(bool visible, int percent) = 0;
};
