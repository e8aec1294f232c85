#include "workers/markerthread.h"

void TMarkerThread::Execute()
{
    // The window tells nothing per file: what changed shows in the grid after
    // the re-sort, and a file left alone keeps its row and its status.
    MarkFiles(FFiles, FChecks, FAction, FFigureKind, [this] { return Terminated(); });
}
