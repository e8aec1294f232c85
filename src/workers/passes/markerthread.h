// TMarkerThread: the one-shot thread that carries out the chosen marking
// action on every bad file (lists/markfiles.h) in the background. It takes its
// turn among the passes like any other, so nothing else works on the lists
// while it renames, deletes and removes entries; the owner's completion step
// (Resort: a sort, then the end of the chain) follows its run.
#pragma once

#include "lists/markfiles.h"
#include "workers/threads/oneshotthread.h"

#include <vector>

class TMarkerThread final : public TOneShotThread {
public:
    // Keeps references to the owner's lists, which outlive the thread.
    // figureKind: the figure the verification compared (MarkFiles). What came
    // of each bad file is written to outcomes during the run, for the owner
    // to read once the thread's turn has ended.
    TMarkerThread(TFileList& files, TCheckList& checks, TMarkAction action, TListCheckKind figureKind,
                  std::vector<TMarkOutcome>& outcomes)
        : TOneShotThread("marker")
        , FAction(action)
        , FFigureKind(figureKind)
        , FFiles(files)
        , FChecks(checks)
        , FOutcomes(outcomes)
    {
    }

protected:
    // Runs MarkFiles until the walk ends or a stop is requested.
    void Execute() override;

private:
    TMarkAction FAction;
    TListCheckKind FFigureKind;
    TFileList& FFiles;
    TCheckList& FChecks;
    std::vector<TMarkOutcome>& FOutcomes;
};
