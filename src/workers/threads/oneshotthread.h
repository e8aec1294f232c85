// TOneShotThread: the base of the threads that run once and end (the directory
// search, the list generator, the marker). Like a persistent worker's pass,
// the run takes its turn in the pass queue (taken when the thread is started,
// on the owner thread) and shows the busy cursor; at its end, its completion
// handler is posted to the owner thread, then the turn is handed on.
//
// The owner holds every one-shot thread in a TOneShotThreads, which starts
// them, joins each one before its completion handler runs, and at shutdown
// stops and joins those still running, so the lists are never freed under one.
#pragma once

#include "workers/threads/passqueue.h"
#include "workers/threads/stopsignal.h"
#include "workers/threads/workerhost.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class TOneShotThread {
public:
    // name: the thread's name while it runs (at most 15 characters).
    explicit TOneShotThread(std::string name);
    virtual ~TOneShotThread();
    TOneShotThread(const TOneShotThread&) = delete;
    TOneShotThread& operator=(const TOneShotThread&) = delete;

    // A stop (shutdown) or a cancel (the user's stop) has been asked for: the
    // run should end at its next look.
    bool Terminated() const { return m_signal->StopRequested() || m_cancelled.load(std::memory_order_acquire); }

protected:
    // The run, on the thread, holding the pass turn. An exception leaving it
    // is caught and ignored; the completion handler still runs.
    virtual void Execute() = 0;
    // Runs call on the owner thread while this thread waits; false when it
    // did not run because of a stop (synchronizer.h).
    bool Synchronize(std::function<void()> call);

private:
    friend class TOneShotThreads;

    // Owner thread: takes the turn and starts the thread. onDone is posted to
    // the owner when the run has ended, unless a stop was requested.
    void Launch(TWorkerHost& owner, TPassQueue& queue, std::function<void()> onDone);
    void Stop();
    // Any thread: ends the run early like Stop, but its completion handler
    // is still posted, so the owner learns that it has ended.
    void Cancel() { m_cancelled.store(true, std::memory_order_release); }
    void Join();

    std::string m_name;
    TWorkerHost* m_owner = nullptr;
    std::shared_ptr<TStopSignal> m_signal;
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
};
