// TGeneratorThread: the one-shot thread that writes a verification list
// (lists/listgenerator.h) in the background. It takes its turn among the
// passes, so no pass reorders or rewrites the file list while it reads the
// entries; the owner's completion step (GeneratorDone) gives the commands back.
// A write failure is handed to the owner inside a synchronized call, before
// the completion step, so the owner can show the system's error text.
#pragma once

#include "lists/listgenerator.h"
#include "workers/oneshotthread.h"

#include <functional>
#include <string>

class TGeneratorThread final : public TOneShotThread {
public:
    // Keeps a reference to the owner's file list, which outlives the thread.
    // reportFailure runs on the owner thread when the list could not be written.
    TGeneratorThread(const TFileList& entries, std::string targetFile, const TGenerateOptions& options,
                     TListStamp stamp, std::function<void(const TIoResult&)> reportFailure)
        : FEntries(entries), FTargetFile(std::move(targetFile)), FOptions(options), FStamp(std::move(stamp)),
          FReportFailure(std::move(reportFailure))
    {
    }

protected:
    // Runs GenerateList until the list is written or a stop is requested. A
    // stop keeps an existing list as it was (only a new one keeps the part
    // written so far); it comes from an owner going away, so nothing is shown.
    void Execute() override;

private:
    const TFileList& FEntries;
    std::string FTargetFile;
    TGenerateOptions FOptions;
    TListStamp FStamp;
    std::function<void(const TIoResult&)> FReportFailure;
};
