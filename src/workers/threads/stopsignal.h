// The stop request of one thread, together with the lock and condition that
// thread waits on. Every wait of a worker (for a start request, for a
// synchronized call to finish) is a wait on this one condition, so a single
// RequestStop wakes the thread wherever it waits: that is what makes a stop at
// shutdown unable to deadlock.
//
// It is held by shared_ptr: a synchronized call posted to the owner keeps the
// signal alive to report its end even if the thread has already given up.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

class TStopSignal final {
public:
    bool StopRequested() const { return m_stop.load(std::memory_order_acquire); }

    // Sets the request and wakes every waiter; it cannot be taken back.
    void RequestStop()
    {
        {
            std::lock_guard lock(Mutex);
            m_stop.store(true, std::memory_order_release);
        }
        Wake.notify_all();
    }

    std::mutex Mutex;
    std::condition_variable Wake;

private:
    std::atomic<bool> m_stop{false};
};
