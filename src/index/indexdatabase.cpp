#include "index/indexdatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

// One row per file, keyed by its path bytes from the top folder. Times are
// nanoseconds since the epoch; figures are unsigned 32-bit values stored as
// integers; sha256 holds the digest's hexadecimal text. Nothing here is
// particular to SQLite but WITHOUT ROWID (the path is the key, so the table
// needs no second key), so the same tables can be made elsewhere.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS meta (
    key   TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS runs (
    id          INTEGER PRIMARY KEY,
    started_ns  INTEGER NOT NULL,
    finished_ns INTEGER
);
CREATE TABLE IF NOT EXISTS files (
    path              BLOB PRIMARY KEY,
    device            INTEGER NOT NULL,
    inode             INTEGER NOT NULL,
    size              INTEGER NOT NULL,
    mtime_ns          INTEGER NOT NULL,
    ctime_ns          INTEGER NOT NULL,
    crc32             INTEGER NOT NULL,
    checksum          INTEGER NOT NULL,
    checksum32k       INTEGER NOT NULL,
    image_crc32       INTEGER,
    sha256            TEXT NOT NULL,
    header_status     INTEGER NOT NULL,
    width             INTEGER NOT NULL,
    height            INTEGER NOT NULL,
    decode            INTEGER,
    state             TEXT NOT NULL,
    first_recorded_ns INTEGER NOT NULL,
    last_read_ns      INTEGER NOT NULL,
    last_good_ns      INTEGER NOT NULL,
    last_change       TEXT NOT NULL,
    last_change_ns    INTEGER NOT NULL,
    read_run          INTEGER NOT NULL
) WITHOUT ROWID;
)";

// The column order fixes every index used elsewhere: RecordOf reads 0 to 21 and Put binds 1 to 22,
// so a column added here must be added at the same place in both.
constexpr const char* Columns =
    "path, device, inode, size, mtime_ns, ctime_ns, crc32, checksum, checksum32k, image_crc32, sha256, "
    "header_status, width, height, decode, state, first_recorded_ns, last_read_ns, last_good_ns, last_change, "
    "last_change_ns, read_run";

// How many columns a head is read from; ForEachHeadWith's further ones follow.
constexpr int HeadColumns = 9;

// A prepared statement finalized on every way out.
struct TFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TFinalize>;

// A stored name matching none of IndexStateNames, or a NULL, is read as isGood rather than failing
// the row.
TIndexState StateNamed(const char* name)
{
    for (int state = 0; state < isStateCount; ++state)
        if (name && std::string_view(name) == IndexStateNames[state])
            return TIndexState(state);
    return isGood;
}

// The bytes are taken with their length, not up to a terminator, so paths holding any byte
// survive; a NULL column gives an empty string.
std::string Text(sqlite3_stmt* statement, int column)
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// The stat columns from first on: device, inode, size, mtime_ns, ctime_ns.
TFileIdentity StatOf(sqlite3_stmt* s, int first)
{
    // Device and inode are bound as signed 64-bit values and cast back here, so values above the
    // signed range come back with the same bits.
    return {uint64_t(sqlite3_column_int64(s, first)), uint64_t(sqlite3_column_int64(s, first + 1)),
            sqlite3_column_int64(s, first + 2), sqlite3_column_int64(s, first + 3),
            sqlite3_column_int64(s, first + 4)};
}

// The columns from first on: crc32, checksum, checksum32k, image_crc32.
void ShortFiguresOf(sqlite3_stmt* s, int first, TShortFigures& f)
{
    // The figures are unsigned 32-bit values stored in 64-bit integers, so they never turn
    // negative in the table and the cast back loses nothing.
    f.CRC32 = uint32_t(sqlite3_column_int64(s, first));
    f.Checksum = uint32_t(sqlite3_column_int64(s, first + 1));
    f.Checksum32K = uint32_t(sqlite3_column_int64(s, first + 2));
    // A NULL image_crc32 leaves f.ImageCRC32 as the caller had it; RecordOf and
    // ForEachHeadAndContent pass a fresh struct, so it stays empty.
    if (sqlite3_column_type(s, first + 3) != SQLITE_NULL)
        f.ImageCRC32 = uint32_t(sqlite3_column_int64(s, first + 3));
}

// Value, or NULL for none.
template <typename T>
void BindOptional(sqlite3_stmt* s, int column, const std::optional<T>& value)
{
    // Any empty optional becomes SQL NULL, which ShortFiguresOf and RecordOf turn back into an
    // empty optional.
    if (value)
        sqlite3_bind_int64(s, column, sqlite3_int64(*value));
    else
        sqlite3_bind_null(s, column);
}

// A row of Columns.
TIndexRecord RecordOf(sqlite3_stmt* s)
{
    TIndexRecord r;
    r.Path = Text(s, 0);
    r.Stat = StatOf(s, 1);
    TContentFigures& f = r.Figures;
    // Columns 6 to 9 are crc32, checksum, checksum32k and image_crc32; 10 is the sha256 text.
    ShortFiguresOf(s, 6, f);
    f.SHA256 = Text(s, 10);
    f.HeaderStatus = sqlite3_column_int(s, 11);
    f.Width = sqlite3_column_int(s, 12);
    f.Height = sqlite3_column_int(s, 13);
    if (sqlite3_column_type(s, 14) != SQLITE_NULL)
        f.Decode = uint8_t(sqlite3_column_int(s, 14));
    // Column 15 is read as text so StateNamed gets a terminated C string.
    r.State = StateNamed(reinterpret_cast<const char*>(sqlite3_column_text(s, 15)));
    r.FirstRecordedNs = sqlite3_column_int64(s, 16);
    r.LastReadNs = sqlite3_column_int64(s, 17);
    r.LastGoodNs = sqlite3_column_int64(s, 18);
    r.LastChange = Text(s, 19);
    r.LastChangeNs = sqlite3_column_int64(s, 20);
    r.ReadRun = sqlite3_column_int64(s, 21);
    return r;
}

} // namespace

TIndexDatabase::TIndexDatabase(const std::string& File, TAccess Access) : m_file(File)
{
    // SQLite counts every allocation under a global lock by default, a tenth
    // of the cost of each row written; the program reads none of the counts.
    // Set before SQLite's first use, and once: it has no effect later.
    static const bool uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)uncounted;
    // A read-only connection never creates the file, switches the journal or runs the schema.
    const bool readOnly = Access == iaReadOnly;
    // No mutex: a connection is used by one thread at a time, and SQLite's
    // own locking would otherwise cost a lock per column of every row read.
    const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before throwing;
    // a null handle means SQLite had no memory to make one.
    if (sqlite3_open_v2(File.c_str(), &m_db, mode | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw TIndexError(File + ": " + message);
    }
    try {
        // Another process checking the same collection waits for its turn.
        sqlite3_busy_timeout(m_db, 10000);
        if (!readOnly) {
            // The journal mode is a property of the file, so only a writer sets it; a reader finds
            // WAL already in place.
            Execute("PRAGMA journal_mode=WAL");
            Execute("PRAGMA synchronous=NORMAL");
        }
        // Every check reads the whole table: through a mapping, its pages
        // are not copied in a read call each.
        Execute("PRAGMA mmap_size=4294967296");
        if (!readOnly)
            Execute(Schema);
        // A read-only open of an index holding no version is refused by the comparison below,
        // since "" never equals the version text.
        const std::string version = Meta("schema_version");
        // Only a freshly made writable index has no version yet; it is stamped with the one this
        // program writes.
        if (version.empty() && !readOnly)
            SetMeta("schema_version", std::to_string(SchemaVersion));
        else if (version != std::to_string(SchemaVersion))
            throw TIndexError(File + ": an index of schema version " + version + ", this program knows " +
                              std::to_string(SchemaVersion));
        // Twenty-two placeholders, one per name in Columns.
        m_put = Prepare((std::string("INSERT OR REPLACE INTO files (") + Columns +
                         ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                            .c_str());
        m_remove = Prepare("DELETE FROM files WHERE path = ?");
        m_get = Prepare((std::string("SELECT ") + Columns + " FROM files WHERE path = ?").c_str());
        m_confirm = Prepare("UPDATE files SET device = ?, header_status = ?, width = ?, height = ?, decode = ?, "
                            "last_read_ns = ?, last_good_ns = ?, read_run = ? WHERE path = ?");
    } catch (...) {
        // Statements not yet prepared are still null, and finalizing null does nothing, so this
        // cleans up after a failure at any step.
        sqlite3_finalize(m_put);
        sqlite3_finalize(m_remove);
        sqlite3_finalize(m_get);
        sqlite3_close(m_db);
        throw;
    }
}

TIndexDatabase::~TIndexDatabase()
{
    sqlite3_finalize(m_put);
    sqlite3_finalize(m_remove);
    sqlite3_finalize(m_get);
    sqlite3_finalize(m_confirm);
    // A transaction still open (a failure mid-batch) is rolled back by the close.
    sqlite3_close(m_db);
}

void TIndexDatabase::Fail(const char* What)
{
    // sqlite3_errmsg reports the connection's latest error, so Fail must come straight after the
    // failing call.
    throw TIndexError(m_file + ": " + What + ": " + sqlite3_errmsg(m_db));
}

sqlite3_stmt* TIndexDatabase::Prepare(const char* Sql)
{
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves statement null, and Fail throws, so a caller never gets a null
    // statement back.
    if (sqlite3_prepare_v2(m_db, Sql, -1, &statement, nullptr) != SQLITE_OK)
        Fail("cannot prepare a statement");
    return statement;
}

void TIndexDatabase::Execute(const char* Sql)
{
    // Runs every statement in Sql in turn, which is how the multi-statement Schema is applied in
    // one call.
    if (sqlite3_exec(m_db, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("cannot write");
}

void TIndexDatabase::Begin()
{
    // IMMEDIATE takes the write lock at the start, so waiting on another writer happens here under
    // the busy timeout, not partway through a batch.
    Execute("BEGIN IMMEDIATE");
}

void TIndexDatabase::Commit()
{
    Execute("COMMIT");
}

int64_t TIndexDatabase::RecordCount()
{
    const TStatement statement(Prepare("SELECT count(*) FROM files"));
    // An empty table still yields one row holding 0; a failed step also gives 0 rather than
    // throwing.
    return sqlite3_step(statement.get()) == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
}

void TIndexDatabase::ForEachRecord(const std::function<void(TIndexRecord&&)>& Take)
{
    const TStatement statement(Prepare((std::string("SELECT ") + Columns + " FROM files ORDER BY path").c_str()));
    int step;
    // Each row is built into a new TIndexRecord and moved to Take before the next step overwrites
    // the statement's columns.
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        Take(RecordOf(statement.get()));
    // Any end other than SQLITE_DONE, such as a busy or corrupt file, throws after the rows
    // already handed over.
    if (step != SQLITE_DONE)
        Fail("cannot read");
}

void TIndexDatabase::ForEachHead(const std::function<void(TRecordHead&&)>& Take)
{
    // Nothing is appended, so the statement reads the nine head columns only.
    ForEachHeadWith("", [&](TRecordHead&& head, sqlite3_stmt*) { Take(std::move(head)); });
}

void TIndexDatabase::ForEachHeadAndContent(
    const std::function<void(TRecordHead&&, const TRecordedContent&)>& Take)
{
    TRecordedContent content;
    // The appended columns start at HeadColumns (9): 9 to 12 are the short figures and 13 is
    // sha256.
    ForEachHeadWith(", crc32, checksum, checksum32k, image_crc32, sha256", [&](TRecordHead&& head, sqlite3_stmt* s) {
        // Cleared per row, so a NULL image_crc32 or a digest left uncopied does not carry over
        // from the previous file.
        content = TRecordedContent();
        ShortFiguresOf(s, HeadColumns, content.Figures);
        const auto* digest = static_cast<const char*>(sqlite3_column_blob(s, HeadColumns + 4));
        // The digest is copied only when its byte length equals the fixed size of content.SHA256;
        // any other length leaves the cleared value.
        if (digest && size_t(sqlite3_column_bytes(s, HeadColumns + 4)) == content.SHA256.size())
            std::copy_n(digest, content.SHA256.size(), content.SHA256.begin());
        // content is reused across rows, so Take must copy anything it keeps beyond the call.
        Take(std::move(head), content);
    });
}

void TIndexDatabase::ForEachHeadWith(const char* MoreColumns,
                                     const std::function<void(TRecordHead&&, sqlite3_stmt*)>& Take)
{
    // MoreColumns must start with a comma, as ForEachHeadAndContent's does, since it is pasted
    // straight after read_run.
    const TStatement statement(Prepare((std::string("SELECT path, device, inode, size, mtime_ns, ctime_ns, state, "
                                                    "last_read_ns, read_run") +
                                        MoreColumns + " FROM files ORDER BY path")
                                           .c_str()));
    sqlite3_stmt* s = statement.get();
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        TRecordHead head;
        head.Path = Text(s, 0);
        head.Stat = StatOf(s, 1);
        head.State = StateNamed(reinterpret_cast<const char*>(sqlite3_column_text(s, 6)));
        head.LastReadNs = sqlite3_column_int64(s, 7);
        head.ReadRun = sqlite3_column_int64(s, 8);
        // The statement is handed over still on its row, so Take may read the extra columns before
        // the next step.
        Take(std::move(head), s);
    }
    if (step != SQLITE_DONE)
        Fail("cannot read");
}

std::optional<TIndexRecord> TIndexDatabase::Record(const std::string& Path)
{
    // The reset before binding clears whatever a previous call left, even one that threw between
    // its step and its final reset.
    sqlite3_reset(m_get);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so Path need not outlive the bind.
    sqlite3_bind_blob(m_get, 1, Path.data(), int(Path.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(m_get);
    std::optional<TIndexRecord> record;
    if (step == SQLITE_ROW)
        record = RecordOf(m_get);
    else if (step != SQLITE_DONE)
        Fail("cannot read");
    // A statement left on its row keeps a read transaction open, and the
    // write-ahead log cannot be copied back past it: the whole check's writes
    // would wait for the close, and the reported end of the check with them.
    sqlite3_reset(m_get);
    // record is filled only on SQLITE_ROW; SQLITE_DONE means no row at this path and gives
    // nullopt.
    return record;
}

void TIndexDatabase::Put(const TIndexRecord& r)
{
    sqlite3_stmt* s = m_put;
    // Binds replace the previous call's values one by one; all 22 are bound every time, so none is
    // left over from another record.
    sqlite3_reset(s);
    sqlite3_bind_blob(s, 1, r.Path.data(), int(r.Path.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, sqlite3_int64(r.Stat.Device));
    sqlite3_bind_int64(s, 3, sqlite3_int64(r.Stat.Inode));
    sqlite3_bind_int64(s, 4, r.Stat.Size);
    sqlite3_bind_int64(s, 5, r.Stat.ModifiedNs);
    sqlite3_bind_int64(s, 6, r.Stat.ChangedNs);
    const TContentFigures& f = r.Figures;
    sqlite3_bind_int64(s, 7, f.CRC32);
    sqlite3_bind_int64(s, 8, f.Checksum);
    sqlite3_bind_int64(s, 9, f.Checksum32K);
    BindOptional(s, 10, f.ImageCRC32);
    sqlite3_bind_text(s, 11, f.SHA256.data(), int(f.SHA256.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 12, f.HeaderStatus);
    sqlite3_bind_int(s, 13, f.Width);
    sqlite3_bind_int(s, 14, f.Height);
    BindOptional(s, 15, f.Decode);
    // The state names are static strings, so SQLITE_STATIC skips a copy.
    sqlite3_bind_text(s, 16, IndexStateNames[r.State], -1, SQLITE_STATIC);
    sqlite3_bind_int64(s, 17, r.FirstRecordedNs);
    sqlite3_bind_int64(s, 18, r.LastReadNs);
    sqlite3_bind_int64(s, 19, r.LastGoodNs);
    sqlite3_bind_text(s, 20, r.LastChange.data(), int(r.LastChange.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 21, r.LastChangeNs);
    sqlite3_bind_int64(s, 22, r.ReadRun);
    // INSERT OR REPLACE on the path key deletes any row already at this path and inserts the new
    // one, so Put never fails on a duplicate path.
    if (sqlite3_step(s) != SQLITE_DONE)
        Fail("cannot write a file's record");
}

bool TIndexDatabase::Confirm(const TIndexRecord& r)
{
    sqlite3_stmt* s = m_confirm;
    // Only the eight columns named in m_confirm change; the stat times, size, inode, content
    // figures and change history stay as recorded.
    sqlite3_reset(s);
    const TContentFigures& f = r.Figures;
    sqlite3_bind_int64(s, 1, sqlite3_int64(r.Stat.Device));
    sqlite3_bind_int(s, 2, f.HeaderStatus);
    sqlite3_bind_int(s, 3, f.Width);
    sqlite3_bind_int(s, 4, f.Height);
    BindOptional(s, 5, f.Decode);
    sqlite3_bind_int64(s, 6, r.LastReadNs);
    sqlite3_bind_int64(s, 7, r.LastGoodNs);
    sqlite3_bind_int64(s, 8, r.ReadRun);
    // The path is the ninth placeholder, after the eight SET values, because it belongs to the
    // WHERE clause.
    sqlite3_bind_blob(s, 9, r.Path.data(), int(r.Path.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE)
        Fail("cannot write a file's record");
    // sqlite3_changes counts the rows this UPDATE touched: 0 when no row has the path, 1 when one
    // has it.
    return sqlite3_changes(m_db) > 0;
}

void TIndexDatabase::Remove(const std::string& Path)
{
    sqlite3_reset(m_remove);
    sqlite3_bind_blob(m_remove, 1, Path.data(), int(Path.size()), SQLITE_TRANSIENT);
    // Removing a path that has no row is not an error; the statement finishes with SQLITE_DONE.
    if (sqlite3_step(m_remove) != SQLITE_DONE)
        Fail("cannot remove a file's record");
}

std::string TIndexDatabase::Meta(const std::string& Key)
{
    const TStatement statement(Prepare("SELECT value FROM meta WHERE key = ?"));
    sqlite3_bind_text(statement.get(), 1, Key.data(), int(Key.size()), SQLITE_TRANSIENT);
    // A missing key and a failed step both give the empty string.
    return sqlite3_step(statement.get()) == SQLITE_ROW ? Text(statement.get(), 0) : std::string();
}

void TIndexDatabase::SetMeta(const std::string& Key, const std::string& Value)
{
    const TStatement statement(Prepare("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"));
    sqlite3_bind_text(statement.get(), 1, Key.data(), int(Key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement.get(), 2, Value.data(), int(Value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        Fail("cannot write");
}

int64_t TIndexDatabase::UnfinishedRun()
{
    const TStatement statement(Prepare("SELECT id, finished_ns FROM runs ORDER BY id DESC LIMIT 1"));
    // No run at all, or a newest run with a finish time, both give 0; only a newest run with NULL
    // finished_ns counts as unfinished.
    if (sqlite3_step(statement.get()) != SQLITE_ROW || sqlite3_column_type(statement.get(), 1) != SQLITE_NULL)
        return 0;
    return sqlite3_column_int64(statement.get(), 0);
}

int64_t TIndexDatabase::StartRun(int64_t StartedNs)
{
    const TStatement statement(Prepare("INSERT INTO runs (started_ns) VALUES (?)"));
    sqlite3_bind_int64(statement.get(), 1, StartedNs);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        Fail("cannot write");
    // id is an INTEGER PRIMARY KEY and so the rowid, making the last inserted rowid the new run's
    // number.
    return sqlite3_last_insert_rowid(m_db);
}

void TIndexDatabase::FinishRun(int64_t Run, int64_t FinishedNs)
{
    // A Run number with no row changes nothing and does not fail.
    const TStatement statement(Prepare("UPDATE runs SET finished_ns = ? WHERE id = ?"));
    sqlite3_bind_int64(statement.get(), 1, FinishedNs);
    sqlite3_bind_int64(statement.get(), 2, Run);
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        Fail("cannot write");
}
