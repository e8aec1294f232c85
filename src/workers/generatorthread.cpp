#include "workers/generatorthread.h"

void TGeneratorThread::Execute()
{
    const TListSelection selection = SelectListedEntries(FEntries, FOptions, FCommonFolder);
    const TIoResult result =
        GenerateList(FEntries, selection, FTargetFile, FOptions, FStamp, [this] { return Terminated(); });
    // A stop comes from an owner going away: there is nobody left to tell.
    if (Terminated())
        return;
    if (!result.Ok()) {
        if (FReportFailure)
            Synchronize([this, &result] { FReportFailure(result); });
        return;
    }
    if (selection.LeftOut() > 0 && FReportLeftOut)
        Synchronize([this, &selection] { FReportLeftOut(selection); });
}
