/*
 * Runs duplicate passes on the worker's queue. Start hands the list and mode to a request. Pass
 * clears the old marks and refreshes, then, unless the mode is dmNone, counts duplicates and
 * refreshes again.
 */
#include "workers/passes/duplicatesthread.h"

#include "workers/threads/busyscope.h"
#include "workers/algorithms/duplicatefinder.h"

TDuplicatesThread::TDuplicatesThread(TWorkerHost& owner, TPassQueue& queue)
    : TQuillonThread(owner, queue, "duplicates")
{
    FStoreCount = true;
}

void TDuplicatesThread::Start(TFileList& Files, TDuplicateMode Mode)
{
    Request([this, files = &Files, Mode] {
        FFiles = files;
        FMode = Mode;
        Pass();
    });
}

void TDuplicatesThread::Pass()
{
    TBusyScope busy(FOwner);
    try {
        FCount = 0;
        ResetDuplicates(*FFiles);
        SyncRefresh();
    } catch (...) {
    }
    if (FMode == dmNone)
        return;
    try {
        // If detection throws, FCount keeps the 0 set above and the refresh below still runs.
        FCount = DetectDuplicates(*FFiles, FMode, [this] { return Terminated(); });
    } catch (...) {
    }
    SyncRefresh();
}
