// TSortThread: the persistent worker that puts the file list in one of the
// four orders (sortorder.h), refreshes the grid and reports wkSort.
#pragma once

#include "workers/threads/quillonthread.h"
#include "workers/algorithms/sortorder.h"

#include "model/fileentry.h"

#include <cstdint>

class TSortThread final : public TQuillonThread {
public:
    TSortThread(TWorkerHost& owner, TPassQueue& queue) : TQuillonThread(owner, queue, "sort") {}
    ~TSortThread() override { Stop(); }

    // Owner thread: queues one pass over Files in Order.
    void Start(TFileList& Files, TSortOrder Order);

protected:
    void PassFinished() override { PostDone(wkSort); }

private:
    void Pass();

    TFileList* FFiles = nullptr;
    TSortOrder FOrder = soFullPath;
};
