#include "workers/passes/generatorthread.h"

void TGeneratorThread::Execute()
{
    TListSelection selection = SelectListedEntries(FEntries, FOptions, FCommonFolder);
    selection.UnsearchedFolders = FUnsearchedFolders;
    // Whether the owner was asked to replace a file with a list that is not
    // complete: it then knows what was left out, and, had it said no, what
    // became of the file.
    bool asked = false;
    bool replace = false;
    const auto replacePartial = [this, &selection, &asked, &replace] {
        if (FConfirmPartial)
            asked = Synchronize([this, &selection, &replace] { replace = FConfirmPartial(selection); });
        return replace;
    };
    const TIoResult result = GenerateList(FEntries, selection, FTargetFile, FOptions, FStamp,
                                          [this] { return Terminated(); }, replacePartial);
    // A stop comes from an owner going away: there is nobody left to tell.
    if (Terminated() || (asked && !replace))
        return;
    if (!result.Ok()) {
        if (FReportFailure)
            Synchronize([this, &result] { FReportFailure(result); });
        return;
    }
    if (!asked && selection.LeftOut() + selection.UnsearchedFolders > 0 && FReportLeftOut)
        Synchronize([this, &selection] { FReportLeftOut(selection); });
}
