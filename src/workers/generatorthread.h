// TGeneratorThread: the one-shot thread that writes a verification list
// (lists/listgenerator.h) in the background. It takes its turn among the
// passes, so no pass reorders or rewrites the file list while it reads the
// entries; the owner's completion step (GeneratorDone) gives the commands back.
// A write failure, or files left out of a list that was written, is handed to
// the owner inside a synchronized call, before the completion step, so the
// owner can tell the user.
#pragma once

#include "lists/listgenerator.h"
#include "workers/oneshotthread.h"

#include <cstdint>
#include <functional>
#include <string>

class TGeneratorThread final : public TOneShotThread {
public:
    using TReportFailure = std::function<void(const TIoResult&)>;
    // Files left out of the list (listedentries.h): unreadable, unnameable.
    using TReportLeftOut = std::function<void(const TListSelection&)>;

    // Keeps a reference to the owner's file list, which outlives the thread.
    // commonFolder is the folder the searched directories share. reportFailure
    // runs on the owner thread when the list could not be written, reportLeftOut
    // when it was written without some files.
    TGeneratorThread(const TFileList& entries, std::string targetFile, const TGenerateOptions& options,
                     TListStamp stamp, std::string commonFolder, TReportFailure reportFailure,
                     TReportLeftOut reportLeftOut)
        : TOneShotThread("generator"), FEntries(entries), FTargetFile(std::move(targetFile)), FOptions(options), FStamp(std::move(stamp)),
          FCommonFolder(std::move(commonFolder)), FReportFailure(std::move(reportFailure)),
          FReportLeftOut(std::move(reportLeftOut))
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
    std::string FCommonFolder;
    TReportFailure FReportFailure;
    TReportLeftOut FReportLeftOut;
};
