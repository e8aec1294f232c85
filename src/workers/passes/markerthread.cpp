#include "workers/passes/markerthread.h"

void TMarkerThread::Execute()
{
    // The window tells nothing per file while it runs: what changed shows in
    // the grid after the re-sort, and the outcomes are summed up at the end.
    FOutcomes = MarkFiles(FFiles, FChecks, FAction, FFigureKind, [this] { return Terminated(); });
}
