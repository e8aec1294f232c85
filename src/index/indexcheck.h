// TIndexCheck: one check of a collection against its integrity index.
//
// It searches the folders (stat only), pairs every file found with its record
// by path, and reads what needs reading: new files, files whose stat changed,
// files the index holds rotten, damaged or unreadable (to learn whether they
// were restored), and the unchanged files the re-read policy picks, oldest
// first. Each file read or changed gets one report; a file that vanished
// while a new one with its content appeared is a move; the records no file
// answers are missing, a whole missing folder reported once.
//
// What makes it hard is staying right when things go wrong:
// - a collection none of whose indexed files is found is offline (an
//   unmounted disk, an empty mount point), not emptied: nothing is written;
// - a folder that cannot be read is reported, and its records are left alone;
// - the index is written a batch of files per transaction, and a check that
//   is killed leaves its run open: the next one resumes it and does not read
//   again what it had already recorded.
#pragma once

#include "index/changeclassifier.h"
#include "index/indexdatabase.h"
#include "index/rereadselection.h"

#include "workers/passes/byteprogress.h"
#include "workers/io/filesearch.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TCheckRequest {
    std::string IndexFile;
    // The folder the index's paths start from; every directory lies in it.
    std::string Top;
    TSearchRequest Search;
    TRereadPolicy Policy;
    bool Decode = false;     // decode every file read, not only changed ones
    unsigned Readers = 1;
};

// The check of Search's folders against the index named by IndexOption (the
// default one when empty), reading with every usable processor.
TCheckRequest CheckRequestFor(TSearchRequest Search, const std::string& IndexOption, const TRereadPolicy& Policy,
                              bool Decode);

// One line of the check's report.
struct TCheckReport {
    TChange Change = chUnchanged;
    std::string Path;              // as the user reaches it: Top, "/", the index path
    std::string MovedFrom;         // chMoved: where it was
    int64_t FolderFiles = 0;       // chMissing of a whole folder: its indexed files; Path is the folder
    // The record as the check leaves it (not for a folder); for a file the
    // re-read found unchanged, all but when it was first recorded and its
    // last change, which the check does not look up.
    const TIndexRecord* Record = nullptr;
    bool Decoded = false;          // Record's decode verdict is from this check
};

struct TCheckSummary {
    int64_t Indexed = 0;           // records the check covers, as it leaves them
    int64_t Reread = 0;            // files read
    std::array<int64_t, chChangeCount> Counts{};
    bool Offline = false;          // none of the indexed files found: nothing was written
    bool Stopped = false;          // the user stopped it: the next check resumes
    bool BudgetSpent = false;      // the budget ended the re-reading
    std::vector<TUnreadableDirectory> UnreadableDirectories;
};

class TIndexCheck final {
public:
    // Report is called for each line as the check goes, on the calling
    // thread; Stopped, on any thread, turns true once the user wants the check
    // to stop; Show runs on the calling thread between its files, for a
    // display of the bytes read.
    TIndexCheck(TCheckRequest Request, std::function<void(const TCheckReport&)> Report,
                std::function<bool()> Stopped, std::function<void(const TByteProgress&)> Show);

    // Runs the check; throws TIndexError when the index cannot be opened,
    // read or written (what was committed until then stays).
    TCheckSummary Run();

private:
    TCheckRequest m_request;
    std::function<void(const TCheckReport&)> m_report;
    std::function<bool()> m_stopped;
    std::function<void(const TByteProgress&)> m_show;
};

// The nanoseconds since the epoch now, as the index stores times.
int64_t IndexClockNs();
