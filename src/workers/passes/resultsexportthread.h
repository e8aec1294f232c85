// TResultsExportThread: the one-shot thread that writes the results as CSV
// (lists/resultscsv.h) in the background. Like the list generator it takes
// its turn among the passes, so nothing reorders or rewrites the lists while
// it reads them; a write failure is handed to the owner inside a synchronized
// call, before the owner's completion step gives the commands back.
#pragma once

#include "lists/resultscsv.h"
#include "workers/threads/oneshotthread.h"

#include <cstdint>
#include <functional>
#include <string>

class TResultsExportThread final : public TOneShotThread {
public:
    using TReportFailure = std::function<void(const TIoResult&)>;

    // Keeps references to the owner's lists, which outlive the thread.
    // reportFailure runs on the owner thread when the file could not be written.
    TResultsExportThread(const TFileList& files, const TCheckList& checks, TListCheckKind listCheckKind,
                         std::string targetFile, TReportFailure reportFailure)
        : TOneShotThread("results csv"), m_files(files), m_checks(checks), m_listCheckKind(listCheckKind),
          m_targetFile(std::move(targetFile)), m_reportFailure(std::move(reportFailure))
    {
    }

protected:
    void Execute() override;

private:
    const TFileList& m_files;
    const TCheckList& m_checks;
    TListCheckKind m_listCheckKind;
    std::string m_targetFile;
    TReportFailure m_reportFailure;
};
