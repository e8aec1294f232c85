// TDuplicatesThread: the persistent worker that clears and, in mode by name or
// by size, detects duplicates (duplicatefinder.h). Its refreshes store the
// count it found as the owner's duplicate count; it reports wkDuplicates.
#pragma once

#include "workers/algorithms/duplicatefinder.h"
#include "workers/threads/quillonthread.h"

#include "model/fileentry.h"

#include <cstdint>

class TDuplicatesThread final : public TQuillonThread {
public:
    TDuplicatesThread(TWorkerHost& owner, TPassQueue& queue);
    ~TDuplicatesThread() override { Stop(); }

    // Owner thread: queues one pass over Files in Mode (dmNone clears only).
    void Start(TFileList& Files, TDuplicateMode Mode);

protected:
    void PassFinished() override { PostDone(wkDuplicates); }

private:
    void Pass();

    TFileList* FFiles = nullptr;
    TDuplicateMode FMode = dmNone;
};
