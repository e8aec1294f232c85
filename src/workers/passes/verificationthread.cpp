/*
 * Queues and runs a verification pass: Start captures the lists and options into a request, and
 * Pass, on the worker, resets the statuses, verifies, reconciles and refreshes the grid.
 */
#include "workers/passes/verificationthread.h"

#include "workers/threads/busyscope.h"
#include "workers/algorithms/reconcile.h"

void TVerificationThread::Start(TFileList& Files, TCheckList& Checks, bool CompareSizes,
                                TListCheckKind FigureKind, bool CompareFigures, std::string CommonFolder)
{
    Request([this, files = &Files, checks = &Checks,
             options = TVerifyOptions{CompareSizes, FigureKind, CompareFigures, std::move(CommonFolder)}] {
        FFiles = files;
        FChecks = checks;
        FOptions = options;
        Pass();
    });
}

void TVerificationThread::Pass()
{
    if (FFiles->empty() || FChecks->Empty())
        return;
    TBusyScope busy(FOwner);
    try {
        // The refresh after the reset shows the reset statuses before verification starts; a
        // failure here still lets verification run.
        ResetStatuses(*FFiles, *FChecks);
        SyncRefresh();
    } catch (...) {
    }
    try {
        VerifyFiles(*FFiles, *FChecks, FOptions);
        ReconcileFiles(*FFiles, *FChecks, FOptions);
    } catch (...) {
        // The files after the failing one keep fsUnchecked; without memory
        // for the pairing, renamed files stay unlisted.
    }
    SyncRefresh();
}
