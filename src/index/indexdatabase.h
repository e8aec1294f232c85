// TIndexDatabase: the integrity index's SQLite file, through SQLite's C API.
// The schema is plain SQL (Schema in the .cpp), so that another database can
// hold the same tables. The file is kept in write-ahead-log mode and written
// in transactions: a process killed at any moment leaves the last committed
// transaction whole, and synchronous=NORMAL keeps a commit from waiting on
// the disk for every batch while still never corrupting the file.
//
// A connection is used by one thread at a time (it is opened without
// SQLite's own mutexes). Every failure of SQLite throws TIndexError with SQLite's message and the
// file's name; the caller decides what the check can still do.
#pragma once

#include "index/indexrecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class TIndexError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIndexDatabase final {
public:
    enum TAccess : uint8_t { iaReadWrite, iaReadOnly };
    // Opens File, creating it and its tables when it does not exist; ReadOnly
    // opens an existing index only and never writes to it (a window showing
    // what the index says must not change it, nor wait on a check writing).
    explicit TIndexDatabase(const std::string& File, TAccess Access = iaReadWrite);
    ~TIndexDatabase();
    TIndexDatabase(const TIndexDatabase&) = delete;
    TIndexDatabase& operator=(const TIndexDatabase&) = delete;

    // The schema version this program writes (meta key "schema_version").
    static constexpr int SchemaVersion = 1;

    int64_t RecordCount();
    // Calls Take with every record, in path order.
    void ForEachRecord(const std::function<void(TIndexRecord&&)>& Take);
    // Calls Take with the head of every record, in path order: a check's
    // first look, which a million records must not make slow.
    void ForEachHead(const std::function<void(TRecordHead&&)>& Take);
    // As ForEachHead, with the recorded content of each record too: the
    // first look of a check that reads every file, which is then spared a
    // look-up of each record it finds unchanged.
    void ForEachHeadAndContent(const std::function<void(TRecordHead&&, const TRecordedContent&)>& Take);
    // The record at Path; nullopt when there is none.
    std::optional<TIndexRecord> Record(const std::string& Path);
    // Inserts Record, or replaces the one at its path.
    void Put(const TIndexRecord& Record);
    void Remove(const std::string& Path);
    // Writes of Record's row what a re-read that found the recorded content
    // changes: the device, the header figures and decode verdict, when it was
    // read and last found good, and the run. Far cheaper than fetching the
    // row and putting it back whole, for the files nearly every check finds
    // unchanged. False when the index holds nothing at Record's path.
    bool Confirm(const TIndexRecord& Record);

    void Begin();
    void Commit();

    // The value stored under Key; empty when there is none.
    std::string Meta(const std::string& Key);
    void SetMeta(const std::string& Key, const std::string& Value);

    // The check that began and never finished (killed or stopped), 0 when the
    // last one finished; its files already read are not read again.
    int64_t UnfinishedRun();
    // A new check beginning at StartedNs; returns its number.
    int64_t StartRun(int64_t StartedNs);
    void FinishRun(int64_t Run, int64_t FinishedNs);

    // Runs Sql, which returns no rows.
    void Execute(const char* Sql);

private:
    // Calls Take with every record's head, in path order, and the statement
    // on its row, whose columns from the head's on are MoreColumns.
    void ForEachHeadWith(const char* MoreColumns, const std::function<void(TRecordHead&&, sqlite3_stmt*)>& Take);
    sqlite3_stmt* Prepare(const char* Sql);
    [[noreturn]] void Fail(const char* What);

    std::string m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_remove = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_confirm = nullptr;
};
