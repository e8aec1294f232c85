#include "index/indexcheck.h"

#include "index/indexplace.h"
#include "index/indexreader.h"

#include "workers/io/readplan.h"
#include "workers/io/usableprocessors.h"
#include "workers/algorithms/wildcard.h"

#include "platform/threadname.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>

TCheckRequest CheckRequestFor(TSearchRequest Search, const std::string& IndexOption, const TRereadPolicy& Policy,
                              bool Decode)
{
    TCheckRequest request;
    const TIndexPlace place = PlaceIndex(Search.Dirs, IndexOption);
    request.IndexFile = place.IndexFile;
    request.Top = place.Top;
    request.Search = std::move(Search);
    request.Policy = Policy;
    request.Decode = Decode;
    request.Readers = UsableProcessors();
    return request;
}

int64_t IndexClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// Files read per transaction: few enough that a kill loses little work, many
// enough that the commits cost nothing beside the reads.
constexpr size_t BatchFiles = 256;

std::string WithoutTrailingSeparator(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string JoinKey(const std::string& folder, std::string_view name)
{
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

std::string_view ParentKey(std::string_view key)
{
    const size_t slash = key.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : key.substr(0, slash);
}

// Under: key is folder or lies below it ("" holds everything).
bool Under(std::string_view key, std::string_view folder)
{
    return folder.empty() || key == folder ||
           (key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == '/');
}

// One searched directory: how it was named and its index path from the top.
struct TSearchedFolder {
    std::string Dir;  // as named, without trailing separators
    std::string Key;
};

// A file found and what the check does with it.
struct TPlanned {
    std::string Key;
    const TFileEntry* Entry = nullptr;
    const TRecordHead* Head = nullptr;  // the record's, nullptr for a path the index does not hold
    bool Decode = false;
    bool Hash = true;  // false: a file due for a re-read that looks unchanged (TReadJob::Hash)
};

// The state of one run of the check.
class TCheckRun final {
public:
    TCheckRun(const TCheckRequest& request, const std::function<void(const TCheckReport&)>& report,
              const std::function<bool()>& stopped, const std::function<void(const TByteProgress&)>& show)
        : m_request(request), m_report(report), m_stopped(stopped), m_show(show), m_db(request.IndexFile)
    {
    }

    TCheckSummary Run();

private:
    bool Search();
    // Pairs every file found with its record's head; returns, per head, whether a file answers it.
    std::vector<bool> PairWithHeads();
    bool InScope(const std::string& key) const;
    // The files to read, those that must be read first; sets mustRead to their count.
    std::vector<TPlanned> Plan(int64_t scoped, size_t& mustRead);
    // The head of the record at key; nullptr when the index has none there.
    const TRecordHead* Head(const std::string& key) const;
    void ReadAll(const std::vector<TPlanned>& plan, size_t mustRead);
    void Apply(const TPlanned& planned, const TReadOutcome& read);
    // Applies a re-read without the hash that found the recorded figures;
    // false, and nothing done, for any other read.
    bool ApplyConfirmed(const TPlanned& planned, const TReadOutcome& read);
    void Report(TChange change, const TPlanned& planned, const TIndexRecord* record, const std::string& movedFrom);
    static TReadJob JobOf(const TPlanned& planned);
    // Read as it was, with the SHA-256 it lacks for a re-read (TReadJob::Hash):
    // the record's where the file's figures are the recorded ones, else from
    // a second read that takes it.
    TReadOutcome WithHash(const TPlanned& planned, const TReadOutcome& read, const TIndexRecord* record) const;
    void ReportMissing();
    std::string Shown(const std::string& key) const { return JoinKey(m_top, key); }
    TCheckReport& Line(TChange change, const std::string& key, const TIndexRecord* record);

    const TCheckRequest& m_request;
    const std::function<void(const TCheckReport&)>& m_report;
    const std::function<bool()>& m_stopped;
    const std::function<void(const TByteProgress&)>& m_show;
    TIndexDatabase m_db;
    std::string m_top;      // as the request names it, without trailing separators
    std::string m_realTop;
    std::vector<TRecordHead> m_heads;  // every record's, in path order
    // Every record's recorded content, as m_heads, when every unchanged file
    // is to be read; else empty.
    std::vector<TRecordedContent> m_contents;
    std::vector<TSearchedFolder> m_folders;
    TFileList m_files;
    std::vector<std::string> m_fileKeys;  // m_files[i]'s index path
    std::vector<const TRecordHead*> m_fileHeads;  // m_files[i]'s record head, nullptr for a new path
    std::vector<std::string> m_unreadableKeys;
    // In scope and not found, whole; a move takes its record out.
    std::unordered_map<std::string, TIndexRecord> m_vanished;
    std::unordered_multimap<std::string, std::string> m_vanishedByContent;  // SHA-256 -> path
    TCheckSummary m_summary;
    TCheckReport m_line;
    TIndexRecord m_confirmed;  // kept, so that its strings keep their room from file to file
    TReadSettings m_readSettings;
    // The budget counts from here: the search and the index's loading are
    // part of the time the user gave.
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    int64_t m_run = 0;
    int64_t m_now = 0;
    int64_t m_recordedNew = 0;
    bool m_allMustRead = false;
};

bool TCheckRun::Search()
{
    m_top = WithoutTrailingSeparator(m_request.Top);
    m_realTop = RealPath(m_top);
    // The index and SQLite's files beside it, should the pattern take them.
    std::unordered_set<std::string> ownFiles;
    const std::string& index = m_request.IndexFile;
    const std::string name = index.substr(index.rfind('/') + 1);
    if (const auto indexKey = RelativeTo(RealPath(FolderOf(index)), m_realTop))
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            ownFiles.insert(JoinKey(*indexKey, name + suffix));
    for (const std::string& named : m_request.Search.Dirs) {
        const std::string dir = WithoutTrailingSeparator(named);
        const auto key = RelativeTo(RealPath(dir), m_realTop);
        if (!key)
            throw TIndexError(dir + ": not inside " + m_top + ", the folder the index's paths start from");
        m_folders.push_back({dir, *key});
        TSearchRequest search = m_request.Search;
        search.Dirs = {dir};
        const size_t first = m_files.size();
        std::vector<TUnreadableDirectory> unreadable;
        SearchDirectories(search, m_stopped, m_files, unreadable);
        const size_t below = dir == "/" ? 1 : dir.size() + 1;
        for (size_t i = first; i < m_files.size(); ++i)
            m_fileKeys.push_back(JoinKey(*key, m_files[i]->FullPath().substr(below)));
        for (const TUnreadableDirectory& folder : unreadable) {
            m_unreadableKeys.push_back(folder.Dir.size() <= dir.size() ? *key
                                                                       : JoinKey(*key, folder.Dir.substr(below)));
            m_summary.UnreadableDirectories.push_back(folder);
        }
    }
    // Left out of both lists alike, so an index stays the index of its entry.
    size_t kept = 0;
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (ownFiles.count(m_fileKeys[i]))
            continue;
        if (kept != i) {
            m_files[kept] = std::move(m_files[i]);
            m_fileKeys[kept] = std::move(m_fileKeys[i]);
        }
        ++kept;
    }
    m_files.resize(kept);
    m_fileKeys.resize(kept);
    return !m_stopped();
}

bool TCheckRun::InScope(const std::string& key) const
{
    for (const std::string& unreadable : m_unreadableKeys)
        if (Under(key, unreadable))
            return false;
    const std::string_view name = std::string_view(key).substr(key.rfind('/') == std::string::npos ? 0 : key.rfind('/') + 1);
    if (!WildcardMatch(m_request.Search.Pattern, name))
        return false;
    for (const TSearchedFolder& folder : m_folders)
        if (Under(key, folder.Key) && key != folder.Key &&
            (m_request.Search.Recursive || ParentKey(key) == folder.Key))
            return true;
    return false;
}

const TRecordHead* TCheckRun::Head(const std::string& key) const
{
    const auto found = std::lower_bound(m_heads.begin(), m_heads.end(), key,
                                        [](const TRecordHead& head, const std::string& k) { return head.Path < k; });
    return found != m_heads.end() && found->Path == key ? &*found : nullptr;
}

std::vector<bool> TCheckRun::PairWithHeads()
{
    std::vector<bool> answered(m_heads.size(), false);
    m_fileHeads.resize(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i) {
        m_fileHeads[i] = Head(m_fileKeys[i]);
        if (m_fileHeads[i])
            answered[size_t(m_fileHeads[i] - m_heads.data())] = true;
    }
    return answered;
}

std::vector<TPlanned> TCheckRun::Plan(int64_t scoped, size_t& mustRead)
{
    std::vector<TPlanned> must;
    std::vector<const TRecordHead*> candidates;
    std::vector<const TFileEntry*> entries(m_heads.size(), nullptr);  // by head
    int64_t alreadyRead = 0;
    for (size_t i = 0; i < m_files.size(); ++i) {
        const std::string& key = m_fileKeys[i];
        const TFileEntry& entry = *m_files[i];
        const TRecordHead* found = m_fileHeads[i];
        if (!found) {
            must.push_back({key, &entry, nullptr, m_request.Decode});
            continue;
        }
        const TRecordHead& record = *found;
        const TFileIdentity now = entry.Listed();
        // The device number is left out: it changes when a disk is mounted
        // elsewhere, and the files on it stay what they were.
        const bool statChanged = now.Inode != record.Stat.Inode || now.Size != record.Stat.Size ||
                                 now.ModifiedNs != record.Stat.ModifiedNs || now.ChangedNs != record.Stat.ChangedNs;
        if (record.State != isGood || statChanged)
            // A changed file is decoded, to tell an edit from damage.
            must.push_back({key, &entry, found, true});
        else if (record.ReadRun == m_run)
            ++alreadyRead;
        else {
            candidates.push_back(&record);
            entries[size_t(found - m_heads.data())] = &entry;
        }
    }
    mustRead = must.size();
    // The heads lie in path order, and so do their addresses.
    std::sort(candidates.begin(), candidates.end());
    for (const TRecordHead* record :
         SelectRereads(std::move(candidates), m_request.Policy, scoped, alreadyRead, m_now))
        must.push_back({record->Path, entries[size_t(record - m_heads.data())], record, m_request.Decode, false});
    return must;
}

void TCheckRun::ReadAll(const std::vector<TPlanned>& plan, size_t mustRead)
{
    TByteProgress progress;
    uint64_t total = 0;
    std::vector<TReadJob> jobs;
    jobs.reserve(plan.size());
    for (const TPlanned& planned : plan) {
        total += uint64_t(std::max<int64_t>(planned.Entry->Size, 0));
        jobs.push_back(JobOf(planned));
    }
    // The order is the check's own (changed files first, then the oldest);
    // how far ahead to read, and how, is the examination's choice for the storage.
    const TReadPlan storage = PlanReading(m_files);
    TReadSettings& settings = m_readSettings;
    settings.Readers = m_request.Readers;
    settings.Depth = storage.Depth;
    settings.ReadsEndOnlyAtTheEnd = storage.ReadsEndOnlyAtTheEnd;
    settings.BatchFiles = BatchFiles;
    const auto deadline = m_started + std::chrono::nanoseconds(m_request.Policy.BudgetNs);
    const bool budgeted = m_request.Policy.Kind == TRereadPolicy::rkBudget;
    size_t done = 0;
    size_t mustDone = 0;
    progress.Begin(total);
    ReadForIndex(
        jobs, settings,
        [&] { return m_stopped() || (budgeted && std::chrono::steady_clock::now() >= deadline); }, progress,
        [&](const std::vector<size_t>& positions, std::vector<TReadResult>& results) {
            m_db.Begin();
            for (const size_t position : positions) {
                Apply(plan[position], results[position].Outcome);
                results[position] = {};
            }
            m_db.Commit();
            done += positions.size();
            mustDone += size_t(std::count_if(positions.begin(), positions.end(),
                                             [mustRead](size_t position) { return position < mustRead; }));
        },
        [&] { m_show(progress); });
    progress.End();
    m_show(progress);
    m_allMustRead = mustDone == mustRead;
    m_summary.Stopped = m_stopped();
    m_summary.BudgetSpent = !m_summary.Stopped && done < plan.size();
}

TReadJob TCheckRun::JobOf(const TPlanned& planned)
{
    return {planned.Entry->FullPath(), planned.Entry->Listed(), planned.Decode, planned.Hash};
}

TReadOutcome TCheckRun::WithHash(const TPlanned& planned, const TReadOutcome& read, const TIndexRecord* record) const
{
    if (planned.Hash || read.Unreadable)
        return read;
    if (record && read.Figures.SameFiguresAtOnePath(record->Figures)) {
        TReadOutcome unchanged = read;
        unchanged.Figures.SHA256 = record->Figures.SHA256;
        return unchanged;
    }
    // Something changed: the hash is needed, to record it or to pair a move.
    TPlanned hashed = planned;
    hashed.Hash = true;
    return ReadOneForIndex(JobOf(hashed), m_readSettings);
}

TCheckReport& TCheckRun::Line(TChange change, const std::string& key, const TIndexRecord* record)
{
    m_line = TCheckReport();
    m_line.Change = change;
    m_line.Path = Shown(key);
    m_line.Record = record;
    return m_line;
}

bool TCheckRun::ApplyConfirmed(const TPlanned& planned, const TReadOutcome& read)
{
    const TRecordHead* head = planned.Head;
    if (planned.Hash || read.Unreadable || !head || m_contents.empty())
        return false;
    const TRecordedContent& recorded = m_contents[size_t(head - m_heads.data())];
    if (recorded.SHA256[0] == '\0' || !read.Figures.SameFiguresAtOnePath(recorded.Figures) ||
        ClassifyRecordedContent(read) != chUnchanged)
        return false;
    // Nearly every file of a check: its row takes this read's times and
    // header figures, and is neither fetched nor written whole.
    TIndexRecord& record = m_confirmed;
    static_cast<TRecordHead&>(record) = *head;
    record.Stat = planned.Entry->Listed();
    record.Figures = read.Figures;
    record.Figures.SHA256.assign(recorded.SHA256.begin(), recorded.SHA256.end());
    record.LastReadNs = m_now;
    record.LastGoodNs = m_now;
    record.ReadRun = m_run;
    if (!m_db.Confirm(record))
        return false;
    Report(chUnchanged, planned, &record, std::string());
    return true;
}

void TCheckRun::Report(TChange change, const TPlanned& planned, const TIndexRecord* record,
                       const std::string& movedFrom)
{
    ++m_summary.Reread;
    ++m_summary.Counts[change];
    TCheckReport& line = Line(change, planned.Key, record);
    if (!movedFrom.empty())
        line.MovedFrom = Shown(movedFrom);
    line.Decoded = planned.Decode;
    m_report(line);
}

void TCheckRun::Apply(const TPlanned& planned, const TReadOutcome& read)
{
    if (ApplyConfirmed(planned, read))
        return;
    std::optional<TIndexRecord> record;
    if (planned.Head)
        record = m_db.Record(planned.Key);
    const TReadOutcome outcome = WithHash(planned, read, record ? &*record : nullptr);
    const TFileIdentity now = planned.Entry->Listed();
    TChange change = ClassifyChange(record ? &*record : nullptr, now, outcome);
    std::string movedFrom;
    if (change == chNew) {
        // A new path holding the content of one that vanished: the same photo, moved.
        const auto [first, last] = m_vanishedByContent.equal_range(outcome.Figures.SHA256);
        for (auto candidate = first; candidate != last; ++candidate) {
            const auto vanished = m_vanished.find(candidate->second);
            if (vanished == m_vanished.end())
                continue;
            movedFrom = candidate->second;
            record = std::move(vanished->second);
            m_vanished.erase(vanished);
            m_vanishedByContent.erase(candidate);
            m_db.Remove(movedFrom);
            change = chMoved;
            break;
        }
        if (!record) {
            record.emplace();
            record->FirstRecordedNs = m_now;
            ++m_recordedNew;
        }
        record->Path = planned.Key;
    }
    // An unreadable file the index does not hold has no figures to record.
    const bool recorded = change != chUnreadable || planned.Head;
    if (recorded) {
        record->LastReadNs = m_now;
        record->ReadRun = m_run;
        if (KeepsGoodFigures(change))
            record->State = change == chRot ? isRot : change == chDamaged ? isDamaged : isUnreadable;
        else {
            record->Stat = now;
            record->Figures = outcome.Figures;
            record->State = isGood;
            record->LastGoodNs = m_now;
        }
        if (change != chUnchanged) {
            record->LastChange = ChangeNames[change];
            record->LastChangeNs = m_now;
        }
        m_db.Put(*record);
    }
    Report(change, planned, recorded ? &*record : nullptr, movedFrom);
}

void TCheckRun::ReportMissing()
{
    // A folder gone whole is one line: the highest folder that is gone, below
    // the searched folder (which exists, or the check would not have run).
    std::unordered_map<std::string, bool> exists;
    const auto folderExists = [&](const std::string& key) {
        const auto known = exists.find(key);
        if (known != exists.end())
            return known->second;
        struct stat info;
        const bool present = lstat(Shown(key).c_str(), &info) == 0 || errno != ENOENT;
        return exists.emplace(key, present).first->second;
    };
    std::vector<std::string> vanished;
    for (const auto& [key, record] : m_vanished)
        vanished.push_back(key);
    std::sort(vanished.begin(), vanished.end());
    std::vector<std::pair<std::string, int64_t>> folders;  // in path order, each with its count
    m_db.Begin();
    for (const std::string& key : vanished) {
        TIndexRecord& record = m_vanished.at(key);
        if (record.State != isMissing) {
            record.State = isMissing;
            record.LastChange = ChangeNames[chMissing];
            record.LastChangeNs = m_now;
            m_db.Put(record);
        }
        ++m_summary.Counts[chMissing];
        std::string folder(ParentKey(key));
        if (folderExists(folder)) {
            m_report(Line(chMissing, key, &record));
            continue;
        }
        while (!folder.empty() && !folderExists(std::string(ParentKey(folder))))
            folder = std::string(ParentKey(folder));
        if (folders.empty() || folders.back().first != folder)
            folders.push_back({folder, 0});
        ++folders.back().second;
    }
    m_db.Commit();
    for (const auto& [folder, count] : folders) {
        TCheckReport& line = Line(chMissing, folder, nullptr);
        line.FolderFiles = count;
        m_report(line);
    }
}

TCheckSummary TCheckRun::Run()
{
    // The records are loaded while the search stats the files: both take
    // about as long, and neither needs the other until both are done.
    std::exception_ptr loadFailure;
    bool searched = false;
    {
        const std::jthread loader([this, &loadFailure] {
            ThreadName::Set("index records");
            try {
                m_heads.reserve(size_t(m_db.RecordCount()));
                const auto takeHead = [this](TRecordHead&& head) { m_heads.push_back(std::move(head)); };
                // A check that reads every file learns most of them unchanged
                // from the recorded content, loaded here at the cost of a
                // second look at each record; one that reads a share does not.
                if (RereadsEveryFile(m_request.Policy)) {
                    m_contents.reserve(m_heads.capacity());
                    m_db.ForEachHeadAndContent([&](TRecordHead&& head, const TRecordedContent& content) {
                        takeHead(std::move(head));
                        m_contents.push_back(content);
                    });
                } else
                    m_db.ForEachHead(takeHead);
            } catch (...) {
                loadFailure = std::current_exception();
            }
        });
        searched = Search();
    }
    if (loadFailure)
        std::rethrow_exception(loadFailure);
    if (!searched) {
        m_summary.Stopped = true;
        return m_summary;
    }
    const std::vector<bool> answered = PairWithHeads();
    int64_t scoped = 0;
    bool anyFound = false;
    std::vector<const std::string*> vanished;
    for (size_t i = 0; i < m_heads.size(); ++i) {
        const TRecordHead& head = m_heads[i];
        // A file the search found matched the pattern in a searched folder:
        // it is in scope, unless it lies below a folder that could not be
        // listed whole.
        if (!(answered[i] && m_unreadableKeys.empty()) && !InScope(head.Path))
            continue;
        ++scoped;
        if (answered[i])
            anyFound = true;
        else
            vanished.push_back(&head.Path);
    }
    if (scoped > 0 && !anyFound) {
        m_summary.Offline = true;
        m_summary.Indexed = scoped;
        return m_summary;
    }
    // Their figures, to pair each with a new path of the same content.
    for (const std::string* key : vanished) {
        std::optional<TIndexRecord> record = m_db.Record(*key);
        if (!record)
            continue;
        m_vanishedByContent.emplace(record->Figures.SHA256, *key);
        m_vanished.emplace(*key, std::move(*record));
    }
    m_now = IndexClockNs();
    m_db.Begin();
    m_run = m_db.UnfinishedRun();
    if (m_run == 0)
        m_run = m_db.StartRun(m_now);
    if (!m_realTop.empty())
        m_db.SetMeta("top", m_realTop);
    m_db.Commit();
    size_t mustRead = 0;
    const std::vector<TPlanned> plan = Plan(scoped, mustRead);
    ReadAll(plan, mustRead);
    if (m_allMustRead && !m_summary.Stopped)
        ReportMissing();
    m_summary.Indexed = scoped + m_recordedNew;
    if (!m_summary.Stopped) {
        m_db.Begin();
        m_db.FinishRun(m_run, IndexClockNs());
        m_db.Commit();
    }
    return m_summary;
}

} // namespace

TIndexCheck::TIndexCheck(TCheckRequest Request, std::function<void(const TCheckReport&)> Report,
                         std::function<bool()> Stopped, std::function<void(const TByteProgress&)> Show)
    : m_request(std::move(Request)), m_report(std::move(Report)), m_stopped(std::move(Stopped)), m_show(std::move(Show))
{
}

TCheckSummary TIndexCheck::Run()
{
    TCheckRun run(m_request, m_report, m_stopped, m_show);
    return run.Run();
}
