/*
 * Posts the call to the owner thread and blocks on the stop signal's condition until the call is
 * done, or until a stop arrives before it has started. A shared state, guarded by the signal's
 * mutex, lets a post that runs late see that it was cancelled.
 */
#include "workers/threads/synchronizer.h"

namespace {

struct TCallState {
    bool Started = false;
    bool Done = false;
    bool Cancelled = false;
};

} // namespace

bool RunSynchronized(TWorkerHost& host, const std::shared_ptr<TStopSignal>& signal,
                     std::function<void()> call)
{
    if (signal->StopRequested())
        return false;
    auto state = std::make_shared<TCallState>();
    host.Post([signal, state, call = std::move(call)] {
        {
            std::lock_guard lock(signal->Mutex);
            if (state->Cancelled)
                return;
            state->Started = true;
        }
        try {
            call();
        } catch (...) {
            // A refresh that fails must not reach the worker.
        }
        {
            std::lock_guard lock(signal->Mutex);
            state->Done = true;
        }
        signal->Wake.notify_all();
    });
    std::unique_lock lock(signal->Mutex);
    signal->Wake.wait(lock, [&] {
        return state->Done || (signal->StopRequested() && !state->Started);
    });
    if (state->Done)
        return true;
    // Set under the lock still held from the wait, so the posted call, which checks Cancelled
    // under the same lock, never runs.
    state->Cancelled = true;
    return false;
}
