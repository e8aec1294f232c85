// TVerificationThread: the persistent worker that verifies the file list
// against the loaded verification list (verifyfiles.h), pairs what the names
// left apart by content (reconcile.h), and reports
// wkVerification. With either list empty it reports at once and changes
// nothing, without the busy cursor or a refresh.
#pragma once

#include "workers/threads/quillonthread.h"
#include "workers/algorithms/verifyfiles.h"

#include "model/checklist.h"
#include "model/fileentry.h"

#include <string>

class TVerificationThread final : public TQuillonThread {
public:
    TVerificationThread(TWorkerHost& owner, TPassQueue& queue) : TQuillonThread(owner, queue, "verify") {}
    ~TVerificationThread() override { Stop(); }

    // Owner thread: queues one pass with these options. CommonFolder is the
    // folder the searched directories share, below which lines name paths.
    void Start(TFileList& Files, TCheckList& Checks, bool CompareSizes, TListCheckKind FigureKind,
               bool CompareFigures, std::string CommonFolder);

protected:
    void PassFinished() override { PostDone(wkVerification); }

private:
    void Pass();

    TFileList* FFiles = nullptr;
    TCheckList* FChecks = nullptr;
    TVerifyOptions FOptions;
};
