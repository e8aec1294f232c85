#include "workers/generatorthread.h"

void TGeneratorThread::Execute()
{
    const TIoResult result = GenerateList(FEntries, FTargetFile, FOptions, FStamp, [this] { return Terminated(); });
    if (!result.Ok() && FReportFailure)
        Synchronize([this, &result] { FReportFailure(result); });
}
