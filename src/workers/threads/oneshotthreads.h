// The owner's hold on its one-shot threads: nobody else keeps them, so this is
// where each is joined and freed when its run has ended, and where shutdown
// stops and joins those still running before the lists go away.
#pragma once

#include "workers/threads/oneshotthread.h"

#include <functional>
#include <memory>
#include <vector>

class TOneShotThreads final {
public:
    TOneShotThreads(TWorkerHost& owner, TPassQueue& queue) : m_owner(owner), m_queue(queue) {}
    ~TOneShotThreads() { StopAll(); }
    TOneShotThreads(const TOneShotThreads&) = delete;
    TOneShotThreads& operator=(const TOneShotThreads&) = delete;

    // Owner thread: starts thread. When its run has ended, the thread is joined
    // and freed on the owner thread, then onDone runs there.
    void Launch(std::unique_ptr<TOneShotThread> thread, std::function<void()> onDone);
    // Owner thread: asks every held thread to stop and waits for each to end;
    // their completion handlers do not run. Nothing can be launched afterwards.
    void StopAll();
    // Owner thread: asks every held thread to end its run early; each still
    // ends as usual, joined and freed before its completion handler runs.
    void CancelAll();
    // Owner thread: no one-shot thread is held.
    bool Empty() const { return m_threads.empty(); }

private:
    void Finish(TOneShotThread* thread, const std::function<void()>& onDone);

    TWorkerHost& m_owner;
    TPassQueue& m_queue;
    std::vector<std::unique_ptr<TOneShotThread>> m_threads;
    bool m_stopped = false;
};
