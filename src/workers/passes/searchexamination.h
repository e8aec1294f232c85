// TSearchExamination: a search whose files are examined while it still lists
// them, for the command line, which has no grid to show in between. The search
// runs on a thread of its own and hands the files of each directory it lists
// to the examiners at once, so reading starts with the first directory rather
// than after the last, and the directory reads overlap the file reads. The
// caller waits for the search to end, puts the list in its order, and takes
// the files in that order as they are examined, so its output can follow the
// examination instead of waiting for all of it.
//
// The examiners never write an entry, since the list still grows and gets
// sorted while they work: each result waits beside the list, by the file's
// position in walk order, until the caller takes it over (Take) on the thread
// that owns the list. A file a stop left unexamined takes nothing over and
// keeps no Header, as in a stopped examination pass.
//
// The files are read in walk order with reads in flight ahead of the
// examiners (readahead.h), by a plan for reading as listed
// (PlanListedReading): a spinning disk needs the whole list first. The plan
// is made from the folders named, before any below them is known, so each
// folder listed is looked at as it comes: a small file is read in one call
// (TReadPlan::ReadsEndOnlyAtTheEnd) only where its own folder is not on a
// network file system, such as a share mounted below a local folder.
#pragma once

#include "workers/io/filesearch.h"
#include "workers/io/readplan.h"
#include "workers/passes/byteprogress.h"
#include "workers/passes/examinefile.h"

#include "model/fileentry.h"
#include "model/filehashes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TReadAhead;

class TSearchExamination final {
public:
    struct TSettings {
        bool DecodeImages = false;
        THashKinds Hashes = 0;
        unsigned Examiners = 1;
    };
    // Called on the caller's thread as it begins to wait in WaitForSearch or
    // Take and about every WaitingTick while it waits, to look at the user,
    // write what it has and draw progress.
    using TWhileWaiting = std::function<void()>;
    static constexpr std::chrono::milliseconds WaitingTick{100};
    // A caller that has to wait for a file sleeps until this many more files
    // are examined (or none are left, or a tick has passed), not just its
    // own: a caller that only prints catches up with the examiners all the
    // time, and being woken for every file would cost more than printing it.
    static constexpr size_t WakeBatch = 64;

    // Starts searching by Request into Files (empty) and Unreadable, which
    // the caller leaves alone until WaitForSearch returns, and examining by Plan.
    TSearchExamination(const TSearchRequest& Request, TFileList& Files, std::vector<TUnreadableDirectory>& Unreadable,
                       const TReadPlan& Plan, TSettings Settings, TWhileWaiting WhileWaiting);
    // Stops, and joins every thread.
    ~TSearchExamination();
    TSearchExamination(const TSearchExamination&) = delete;
    TSearchExamination& operator=(const TSearchExamination&) = delete;

    // Any thread: the search and the examination end at their next look; the
    // files under way are finished.
    void Stop();
    // Waits until the search has ended. From then on the list and the
    // unreadable directories are the caller's, in walk order: positions in
    // it are what Take asks for.
    void WaitForSearch();
    // After WaitForSearch: the files not yet taken are examined in the order
    // of Positions (a permutation of the walk positions), the order the
    // caller will Take them in, so that its wait for the next one is short.
    void ExamineRestInOrder(const std::vector<size_t>& Positions);
    // After WaitForSearch: waits until the file at walk position Position
    // is examined, and hands the result over to its entry; false when it
    // never will be (stopped, or an examiner failed).
    bool Take(size_t Position);

    // Any thread: the bytes done of the files listed so far.
    const TByteProgress& Bytes() const { return m_bytes; }

private:
    struct TSlot {
        TFileEntry* Entry = nullptr;
        int64_t ListedSize = 0;
        bool TrustListing = false;  // read in one call when small (TFileMapping)
        TExaminedFile Result;
        bool Done = false;
    };

    void Search(const TSearchRequest& Request, TFileList& Files, std::vector<TUnreadableDirectory>& Unreadable,
                bool TrustListing);
    void Examine(size_t Examiner, TSettings Settings);
    // The slot of the Index-th file to examine once it is listed, under
    // Lock; null when the search ended or was stopped before listing it.
    // Index is read again after each wait.
    TSlot* Listed(std::unique_lock<std::mutex>& Lock, const size_t& Index);
    bool Hint(size_t Index, bool Probe);
    // Waits on Changed under Lock until Ready, calling m_whileWaiting every tick.
    template <typename TReady>
    void WaitUntil(std::unique_lock<std::mutex>& Lock, std::condition_variable& Changed, TReady&& Ready);
    void JoinAll();
    // Under the lock: whether the caller waiting for m_awaited may go on.
    bool CallerMayGoOn() const;

    TWhileWaiting m_whileWaiting;
    TByteProgress m_bytes;
    std::atomic<bool> m_stopped{false};

    std::mutex m_mutex;
    std::condition_variable m_listedMore;  // a directory listed, the search over, or a stop
    std::condition_variable m_examined;    // the awaited file examined, or an examiner gone
    std::deque<TSlot> m_slots;             // by walk position; elements stay put as it grows
    // The walk positions in the order they are examined; empty while it is
    // walk order, the only order known during the search.
    std::vector<size_t> m_order;
    size_t m_nextToExamine = 0;  // index into that order
    bool m_searchOver = false;
    size_t m_examinersLeft = 0;
    size_t m_examinedCount = 0;
    // While the caller waits: the file it waits for, and how many files must
    // be examined before it is woken (see CallerMayGoOn).
    const TSlot* m_awaited = nullptr;
    size_t m_wakeAtCount = 0;

    std::unique_ptr<TReadAhead> m_ahead;
    std::thread m_search;
    std::vector<std::thread> m_examiners;
};
