#include "workers/markerthread.h"

void TMarkerThread::Execute()
{
    MarkFiles(FFiles, FChecks, FAction, [this] { return Terminated(); });
}
