// The synchronized call: run a function on the owner thread while the calling
// worker waits for it, the way a worker shows a refresh or a gauge step.
//
// A plain blocking call would deadlock at shutdown: the owner waits for the
// worker to end while the worker waits for the owner to run its call. So the
// call is posted, and the worker waits on its stop signal for either the end
// of the call or a stop request. Once a stop is requested no synchronized call
// waits: a call not yet begun is cancelled (it will never run), a call already
// running on the owner thread is waited for, since it is finite.
#pragma once

#include "workers/threads/stopsignal.h"
#include "workers/threads/workerhost.h"

#include <functional>
#include <memory>

// Runs call on the owner thread and returns true once it has run; returns
// false without running it when a stop is or becomes requested first. A
// failure (exception) inside call is caught on the owner thread and ignored.
bool RunSynchronized(TWorkerHost& host, const std::shared_ptr<TStopSignal>& signal,
                     std::function<void()> call);
