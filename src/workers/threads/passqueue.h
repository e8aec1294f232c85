// The one-pass rule: at most one pass (a persistent worker's pass or a one-shot
// thread's run) works on the file list and the verification list at a time,
// and passes take their turns in the order they were started.
//
// It works like a ticket counter. The owner thread takes a ticket when it
// starts a pass (Enqueue); the pass thread waits until its ticket is served
// (Acquire) and hands the turn on when done (Release). Because only the owner
// thread hands out tickets, Idle() read on the owner thread stays true until
// the owner itself starts something: that is when the owner may read or change
// the lists outside a synchronized call.
//
// Commands of the owner that change the lists go through RunExclusive: run at
// once when idle, else queued behind the passes already started, as a turn of
// their own that is posted to the owner thread when it comes.
//
// Beside the tickets the counter keeps the generation: the search the passes
// started now belong to. The owner begins a new one with every search; a pass
// takes the generation with its ticket and sends it back with its reports, so
// a late report names the search it belongs to instead of relying on the order
// in which reports arrive.
#pragma once

#include "workers/threads/stopsignal.h"
#include "workers/threads/workerhost.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class TPassQueue final {
public:
    using TTicket = uint64_t;

    explicit TPassQueue(TWorkerHost& host) : m_host(host) {}
    TPassQueue(const TPassQueue&) = delete;
    TPassQueue& operator=(const TPassQueue&) = delete;

    // Owner thread: reserves the next turn.
    TTicket Enqueue();
    // Pass thread: waits until ticket's turn has come and returns true, or
    // returns false as soon as signal's stop is requested (the ticket is then
    // still outstanding: give it up with Release).
    bool Acquire(TTicket ticket, const TStopSignal& signal);
    // Any thread: ends ticket's turn, or gives up a ticket whose turn never came.
    void Release(TTicket ticket);
    // Any thread: wakes the waiters of Acquire to look at their stop signals
    // again; a thread's stop calls it after RequestStop.
    void Interrupt();

    // Owner thread: no pass holds or waits for a turn.
    bool Idle() const;
    // Owner thread: the generation of the passes started now.
    TPassGeneration Generation() const { return m_generation; }
    // Owner thread: the passes started from now on belong to a new generation.
    void NewGeneration() { ++m_generation; }
    // Owner thread: runs job at once when idle; else queues it behind every
    // pass started so far and posts it to the owner thread when its turn comes.
    void RunExclusive(std::function<void()> job);

private:
    // Moves the turn past released tickets; returns the job whose turn came.
    std::function<void()> AdvanceLocked();
    void PostJob(TTicket ticket, std::function<void()> job);

    TWorkerHost& m_host;
    mutable std::mutex m_mutex;
    std::condition_variable m_turn;
    TTicket m_next = 0;     // next ticket handed out
    TTicket m_serving = 0;  // ticket whose turn it is
    std::set<TTicket> m_released;  // released before their turn came
    std::map<TTicket, std::function<void()>> m_jobs;
    TPassGeneration m_generation = 0;  // owner thread only
};
