#include "workers/passes/resultsexportthread.h"

void TResultsExportThread::Execute()
{
    const TIoResult result = WriteResultsCsv(m_targetFile, m_files, m_checks, m_listCheckKind);
    // A stop comes from an owner going away: there is nobody left to tell.
    if (Terminated() || result.Ok() || !m_reportFailure)
        return;
    Synchronize([this, &result] { m_reportFailure(result); });
}
