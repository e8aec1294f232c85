// TQuillonThread: the base of the four persistent workers (sort, verification,
// examination, duplicates). Each owns one thread for the owner's whole life;
// between passes it waits, and every start request runs exactly one pass.
//
// What makes it hard is the meeting with the owner thread and the other passes:
// - A start request is queued, with its arguments bound into the request, so a
//   request made before the thread waits is not lost, and a request made while
//   a pass runs neither changes that pass's arguments nor is dropped: it runs
//   one more pass afterwards.
// - Each request takes its turn in the pass queue when it is made (owner
//   thread), so the one-pass rule holds across all workers in start order,
//   and with it the generation of the search it belongs to, which its report
//   and its stored duplicate count carry back to the owner.
// - Stop wakes the thread wherever it waits (for a request, for its turn, for
//   a synchronized call), and after it no synchronized call waits.
#pragma once

#include "workers/threads/passqueue.h"
#include "workers/threads/stopsignal.h"
#include "workers/threads/workerhost.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class TQuillonThread {
public:
    // Starts the thread, named name (at most 15 characters), at once; its
    // first act is to wait for a start request.
    TQuillonThread(TWorkerHost& owner, TPassQueue& queue, const std::string& name);
    // A derived worker calls Stop in its own destructor, so that no pass runs
    // on a half-destroyed object; this one only checks that it was done.
    virtual ~TQuillonThread();
    TQuillonThread(const TQuillonThread&) = delete;
    TQuillonThread& operator=(const TQuillonThread&) = delete;

    // Owner thread: asks for a stop, wakes the thread and waits for its end.
    // A pass under way is completed (long passes look at Terminated and end
    // early) and reported; requests not begun are dropped without a report.
    // Safe to call more than once.
    void Stop();

    bool Terminated() const { return m_signal->StopRequested(); }

    // Any thread: the passes requested before the owner began generation end
    // early, as at a stop, but the thread goes on serving later requests. A
    // pass that looks at PassCancelled ends at its next look; every pass is
    // still reported, with its own (older) generation.
    void CancelPassesBefore(TPassGeneration generation);

protected:
    // Owner thread: queues one pass. pass runs on the worker thread when its
    // turn comes; any exception it throws is caught and ignored. PassFinished
    // follows every pass that ran, before the turn is handed on.
    void Request(std::function<void()> pass);

    // Worker thread: the pass under way should end early (Stop or CancelPassesBefore).
    bool PassCancelled() const
    {
        return Terminated() || m_passGeneration < m_cancelBefore.load(std::memory_order_acquire);
    }

    // Reports the end of a pass: each worker calls PostDone with its kind.
    virtual void PassFinished() = 0;
    // Posts WM_WORKERDONE with kind and the generation of the pass to the owner.
    void PostDone(int kind);
    // Runs call on the owner thread while this worker waits (synchronizer.h);
    // false when it did not run because of a stop.
    bool Synchronize(std::function<void()> call);
    // Synchronized: stores FCount as the duplicate count when FStoreCount and
    // the pass belongs to the owner's current search, then refreshes the grid.
    void SyncRefresh();

    TWorkerHost& FOwner;
    bool FStoreCount = false;
    int32_t FCount = 0;

private:
    struct TRequest {
        TPassQueue::TTicket Ticket;
        TPassGeneration Generation;
        std::function<void()> Pass;
    };

    void Execute();

    TPassQueue& m_queue;
    std::shared_ptr<TStopSignal> m_signal;
    std::deque<TRequest> m_requests;  // guarded by m_signal->Mutex
    TPassGeneration m_passGeneration = 0;  // worker thread: that of the pass under way
    std::atomic<TPassGeneration> m_cancelBefore{0};
    std::thread m_thread;
};
