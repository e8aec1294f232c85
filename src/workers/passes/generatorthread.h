// TGeneratorThread: the one-shot thread that writes a verification list
// (lists/listgenerator.h) in the background. It takes its turn among the
// passes, so no pass reorders or rewrites the file list while it reads the
// entries; the owner's completion step (GeneratorDone) gives the commands back.
// A write failure, or files left out of a list that was written, is handed to
// the owner inside a synchronized call, before the completion step, so the
// owner can tell the user. So is the question whether a list that is not
// complete may replace the file at the target.
#pragma once

#include "lists/listgenerator.h"
#include "workers/threads/oneshotthread.h"

#include <cstdint>
#include <functional>
#include <string>

class TGeneratorThread final : public TOneShotThread {
public:
    using TReportFailure = std::function<void(const TIoResult&)>;
    // Files left out of the list (listedentries.h): unreadable, unnameable.
    using TReportLeftOut = std::function<void(const TListSelection&)>;
    // True when the list the selection describes, which is not complete, may
    // replace the existing file anyway.
    using TConfirmPartial = std::function<bool(const TListSelection&)>;

    // Keeps a reference to the owner's file list, which outlives the thread.
    // commonFolder is the folder the searched directories share, and
    // unsearchedFolders how many folders the search could not read whole.
    // reportFailure runs on the owner thread when the list could not be
    // written, reportLeftOut when it was written without some files, and
    // confirmPartial before a list that is not complete would replace a file
    // (without it, the file is kept).
    TGeneratorThread(const TFileList& entries, std::string targetFile, const TGenerateOptions& options,
                     TListStamp stamp, std::string commonFolder, TReportFailure reportFailure,
                     TReportLeftOut reportLeftOut, int64_t unsearchedFolders = 0,
                     TConfirmPartial confirmPartial = nullptr)
        : TOneShotThread("generator"), FEntries(entries), FTargetFile(std::move(targetFile)), FOptions(options), FStamp(std::move(stamp)),
          FCommonFolder(std::move(commonFolder)), FReportFailure(std::move(reportFailure)),
          FReportLeftOut(std::move(reportLeftOut)), FUnsearchedFolders(unsearchedFolders),
          FConfirmPartial(std::move(confirmPartial))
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
    int64_t FUnsearchedFolders;
    TConfirmPartial FConfirmPartial;
};
