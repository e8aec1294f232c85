#include "workers/passes/sortthread.h"

#include "workers/threads/busyscope.h"
#include "workers/algorithms/sortorder.h"

void TSortThread::Start(TFileList& Files, TSortOrder Order)
{
    Request([this, files = &Files, Order] {
        FFiles = files;
        FOrder = Order;
        Pass();
    });
}

void TSortThread::Pass()
{
    TBusyScope busy(FOwner);
    try {
        SortFileList(*FFiles, FOrder);
    } catch (...) {
        // The grid is refreshed and the end reported whatever the sort did.
    }
    SyncRefresh();
}
