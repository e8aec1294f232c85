// quillon-cli check on real photos (copies of tests/data/jpeg): a tree changed
// in every way a collection changes must come out of one check with each
// change named exactly and nothing else, and the next check must still name
// what the index did not take (rot, damage, missing) and nothing it took.
// Then the ways a check can go wrong: a disk that is not mounted, a folder
// that cannot be read, a check killed in its middle; and the re-read
// policies (--percent, --older-than, --budget) on real files.
#include "clirun.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Photos that decode clean, each of other content.
const char* const Photos[] = {
    "Pillow/Tests/images/flower.jpg",
    "Pillow/Tests/images/flower2.jpg",
    "Pillow/Tests/images/pil_sample_rgb.jpg",
    "Pillow/Tests/images/rgb.jpg",
    "Pillow/Tests/images/exif-72dpi-int.jpg",
    "Pillow/Tests/images/iptc.jpg",
    "go-fuzz-corpus/jpeg/corpus/video-001.jpeg.jpg",
    "jpeg-decoder/tests/reftest/images/rgb.jpg",
    "libjxl-testdata/flower/flower_small.q85_420_non_interleaved.jpg",
};

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The text of "Key": "..." in a JSON line; empty when it has none.
std::string Field(const std::string& line, const std::string& key)
{
    const std::string lead = "\"" + key + "\": ";
    const size_t at = line.find(lead);
    if (at == std::string::npos)
        return {};
    const size_t start = at + lead.size();
    if (line[start] == '"')
        return line.substr(start + 1, line.find('"', start + 1) - start - 1);
    return line.substr(start, line.find_first_of(",}", start) - start);
}

// Rot: one bit flipped in the picture data, the times put back.
bool Rot(const fs::path& file)
{
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0)
        return false;
    std::string bytes = Bytes(file);
    bytes[bytes.size() * 2 / 3] ^= 0x10;
    Put(file, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

// What one check printed: each file's (or folder's) change by its path below
// the tree, the summary line, and the exit code.
struct TCheck {
    std::map<std::string, std::string> Changes;
    std::map<std::string, std::string> Lines;
    std::string Summary;
    int Exit = -1;

    int64_t Count(const std::string& key) const { return std::stoll(Field(Summary, key)); }
};

class CliCheck : public CliTest {
protected:
    void MakeFiles() override
    {
        tree = root / "photos";
        fs::create_directories(tree);
    }

    void Photo(int which, const std::string& relative) const
    {
        fs::create_directories((tree / relative).parent_path());
        fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / Photos[which], tree / relative);
    }

    TCheck Check(const std::string& options = "") const
    {
        const TCliRun run = RunShellCommand(m_asUser + Quoted(QUILLON_CLI_PATH) + " check " + options + " " +
                                            Quoted(tree.string()) + " 2>/dev/null");
        TCheck check;
        check.Exit = run.ExitCode;
        const std::string lead = tree.string() + "/";
        for (const std::string& line : OutputLines(run.Out)) {
            const std::string path = Field(line, "path");
            if (path.empty()) {
                check.Summary = line;
                continue;
            }
            const std::string relative = path.rfind(lead, 0) == 0 ? path.substr(lead.size()) : path;
            EXPECT_EQ(check.Changes.count(relative), 0u) << "named twice: " << relative;
            check.Changes[relative] = Field(line, "change");
            check.Lines[relative] = line;
        }
        return check;
    }

    // The commands run as nobody when the tests run as root, for whom no
    // folder is unreadable; the tree is then made theirs.
    void AsUser()
    {
        if (geteuid() != 0)
            return;
        m_asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        for (const auto& entry : fs::recursive_directory_iterator(root))
            ::chown(entry.path().c_str(), 65534, 65534);
        ::chown(root.c_str(), 65534, 65534);
    }

    fs::path Index() const { return tree / ".quillon-index.sqlite"; }

    fs::path tree;

private:
    std::string m_asUser;
};

using TChanges = std::map<std::string, std::string>;

TEST_F(CliCheck, OneCheckNamesEveryChangeExactlyAndTheNextOnlyWhatItDidNotTake)
{
    Photo(0, "2023/rot.jpg");
    Photo(1, "2023/tagged.jpg");
    Photo(2, "2023/cut.jpg");
    Photo(3, "2023/mover.jpg");
    Photo(4, "2023/reencoded.jpg");
    Photo(5, "2023/kept.jpg");
    Photo(6, "2023/deleted.jpg");
    Photo(7, "trip/a.jpg");
    Photo(8, "trip/b.jpg");

    TCheck first = Check();
    EXPECT_EQ(first.Exit, 0);
    EXPECT_TRUE(fs::exists(Index()));
    EXPECT_EQ(first.Changes.size(), 9u);
    for (const auto& [path, change] : first.Changes)
        EXPECT_EQ(change, "new") << path;
    EXPECT_EQ(first.Count("indexed"), 9);

    ASSERT_TRUE(Rot(tree / "2023/rot.jpg"));
    // A new comment segment after SOI: only metadata changed.
    {
        const fs::path file = tree / "2023/tagged.jpg";
        const std::string bytes = Bytes(file);
        Put(file, bytes.substr(0, 2) + std::string("\xFF\xFE\x00\x08tagged", 10) + bytes.substr(2));
    }
    fs::resize_file(tree / "2023/cut.jpg", fs::file_size(tree / "2023/cut.jpg") / 2);
    fs::create_directories(tree / "2024");
    fs::rename(tree / "2023/mover.jpg", tree / "2024/mover.jpg");
    Put(tree / "2023/reencoded.jpg", Bytes(fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testorig.jpg"));
    fs::remove(tree / "2023/deleted.jpg");
    fs::remove_all(tree / "trip");
    fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testimgint.jpg", tree / "2024/new.jpg");

    TCheck second = Check();
    EXPECT_EQ(second.Exit, 1);
    EXPECT_EQ(second.Changes, (TChanges{{"2023/rot.jpg", "rot"},
                                        {"2023/tagged.jpg", "retagged"},
                                        {"2023/cut.jpg", "damaged"},
                                        {"2024/mover.jpg", "moved"},
                                        {"2023/reencoded.jpg", "edited"},
                                        {"2023/kept.jpg", "unchanged"},
                                        {"2023/deleted.jpg", "missing"},
                                        {"trip", "missing"},
                                        {"2024/new.jpg", "new"}}));
    EXPECT_EQ(Field(second.Lines["2024/mover.jpg"], "moved_from"), (tree / "2023/mover.jpg").string());
    EXPECT_EQ(Field(second.Lines["trip"], "files"), "2");
    EXPECT_EQ(second.Count("missing"), 3);
    EXPECT_EQ(second.Count("indexed"), 10);
    // Rot keeps the good figures: the line shows the CRC-32 recorded first.
    EXPECT_EQ(Field(second.Lines["2023/rot.jpg"], "crc32"), Field(first.Lines["2023/rot.jpg"], "crc32"));

    const TCheck third = Check();
    EXPECT_EQ(third.Exit, 1);
    EXPECT_EQ(third.Changes, (TChanges{{"2023/rot.jpg", "rot"},
                                       {"2023/tagged.jpg", "unchanged"},
                                       {"2023/cut.jpg", "damaged"},
                                       {"2024/mover.jpg", "unchanged"},
                                       {"2023/reencoded.jpg", "unchanged"},
                                       {"2023/kept.jpg", "unchanged"},
                                       {"2023/deleted.jpg", "missing"},
                                       {"trip", "missing"},
                                       {"2024/new.jpg", "unchanged"}}));

    // Restored from a backup, the rotten and the cut photo are good again.
    fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / Photos[0], tree / "2023/rot.jpg",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / Photos[2], tree / "2023/cut.jpg",
                  fs::copy_options::overwrite_existing);
    TCheck restored = Check();
    EXPECT_EQ(restored.Changes["2023/rot.jpg"], "unchanged");
    EXPECT_EQ(restored.Changes["2023/cut.jpg"], "unchanged");
    EXPECT_EQ(restored.Count("rot") + restored.Count("damaged"), 0);
}

// Damage below the file system (a failing sector, a flipped bit in memory on
// the way to the disk) moves none of a file's times. A re-read of a file that
// looks unchanged takes no SHA-256, and its 32-bit figures must still find
// the rot; the files that did not change keep the hash recorded first.
TEST_F(CliCheck, RotThatMovesNoTimeIsFoundByAReadOfAFileThatLooksUnchanged)
{
    Photo(0, "rot.jpg");
    Photo(1, "kept.jpg");
    TCheck first = Check();
    ASSERT_EQ(first.Exit, 0);

    const fs::path file = tree / "rot.jpg";
    ASSERT_TRUE(Rot(file));
    // Writing the test's damage moved the status-change time, which real rot
    // leaves alone: the index is told the time the file has now.
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Index().c_str(), &db), SQLITE_OK);
    const std::string update = "UPDATE files SET ctime_ns = " +
                               std::to_string(int64_t(after.st_ctim.tv_sec) * 1000000000 + after.st_ctim.tv_nsec) +
                               " WHERE path = CAST('rot.jpg' AS BLOB)";
    EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    for (int run = 0; run < 2; ++run) {
        TCheck later = Check();
        EXPECT_EQ(later.Exit, 1);
        EXPECT_EQ(later.Changes, (TChanges{{"rot.jpg", "rot"}, {"kept.jpg", "unchanged"}}));
        for (const char* path : {"rot.jpg", "kept.jpg"})
            EXPECT_EQ(Field(later.Lines[path], "sha256"), Field(first.Lines[path], "sha256")) << path;
        EXPECT_EQ(Field(later.Lines["rot.jpg"], "crc32"), Field(first.Lines["rot.jpg"], "crc32"));
    }
}

// The index is never among the files a check finds, wherever it is and
// whatever the pattern; its write-ahead log neither.
TEST_F(CliCheck, TheIndexIsNeverAFileOfTheCollection)
{
    Photo(0, "a.jpg");
    for (const std::string& options : {std::string("--pattern '*'"),
                                       "--pattern '*' --index " + Quoted((tree / "inventory.db").string())}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(Check(options).Changes.size(), 1u);
        const TCheck again = Check(options);
        EXPECT_EQ(again.Changes, (TChanges{{"a.jpg", "unchanged"}}));
    }
}

// An unmounted disk or an empty mount point looks like a collection that lost
// every photo: the check must refuse, and the index must stay as it was.
TEST_F(CliCheck, ACollectionWithNoIndexedFileFoundIsLeftAlone)
{
    Photo(0, "a/1.jpg");
    Photo(1, "a/2.jpg");
    const fs::path index = root / "inventory.sqlite";
    const std::string options = "--index " + Quoted(index.string());
    ASSERT_EQ(Check(options).Exit, 0);
    const fs::path away = root / "away";
    fs::rename(tree, away);
    fs::create_directories(tree);
    const TCheck offline = Check(options);
    EXPECT_EQ(offline.Exit, 2);
    EXPECT_TRUE(offline.Changes.empty());
    fs::remove_all(tree);
    fs::rename(away, tree);
    const TCheck back = Check(options);
    EXPECT_EQ(back.Exit, 0);
    EXPECT_EQ(back.Changes, (TChanges{{"a/1.jpg", "unchanged"}, {"a/2.jpg", "unchanged"}}));
}

TEST_F(CliCheck, AFolderThatCannotBeReadIsReportedNotMissing)
{
    Photo(0, "open/1.jpg");
    Photo(1, "locked/2.jpg");
    AsUser();
    ASSERT_EQ(Check().Exit, 0);
    ::chmod((tree / "locked").c_str(), 0);
    const TCheck check = Check();
    ::chmod((tree / "locked").c_str(), 0755);
    EXPECT_EQ(check.Exit, 1);
    EXPECT_EQ(check.Changes, (TChanges{{"open/1.jpg", "unchanged"}}));
    EXPECT_EQ(check.Count("missing"), 0);
    EXPECT_EQ(check.Count("indexed"), 1);
    TCheck later = Check();
    EXPECT_EQ(later.Changes["locked/2.jpg"], "unchanged");
}

class CliCheckPolicies : public CliCheck {
protected:
    static constexpr int FileCount = 20;

    void MakeFiles() override
    {
        CliCheck::MakeFiles();
        // Each its own content: a photo with a numbered comment after SOI.
        const std::string photo = Bytes(fs::path(QUILLON_TESTDATA_DIR) / Photos[3]);
        for (int i = 0; i < FileCount; ++i) {
            // Appended, not "n" + ...: GCC 12 warns falsely (-Wrestrict) on that at -O3.
            std::string mark = "n";
            mark += std::to_string(100 + i);
            Put(tree / (mark + ".jpg"), photo.substr(0, 2) + "\xFF\xFE" + std::string(1, '\0') +
                                            char(2 + mark.size()) + mark + photo.substr(2));
        }
    }
};

TEST_F(CliCheckPolicies, TenChecksOfTenPercentReadEveryFileOnce)
{
    ASSERT_EQ(Check().Exit, 0);
    std::map<std::string, int> reads;
    for (int run = 0; run < 10; ++run) {
        const TCheck check = Check("--percent 10");
        EXPECT_EQ(check.Exit, 0);
        EXPECT_EQ(check.Count("reread"), FileCount / 10);
        for (const auto& [path, change] : check.Changes) {
            EXPECT_EQ(change, "unchanged");
            ++reads[path];
        }
    }
    EXPECT_EQ(int(reads.size()), FileCount);
    for (const auto& [path, times] : reads)
        EXPECT_EQ(times, 1) << path;
    EXPECT_EQ(Check("--percent 0").Count("reread"), 0);
}

TEST_F(CliCheckPolicies, PercentZeroStillReadsWhatChanged)
{
    ASSERT_EQ(Check().Exit, 0);
    const std::string bytes = Bytes(tree / "n105.jpg");
    Put(tree / "n105.jpg", bytes.substr(0, bytes.size() - 100));
    const TCheck check = Check("--percent 0");
    EXPECT_EQ(check.Changes, (TChanges{{"n105.jpg", "damaged"}}));
    EXPECT_EQ(check.Exit, 1);
}

TEST_F(CliCheckPolicies, OlderThanAndBudgetChooseTheRereads)
{
    ASSERT_EQ(Check().Exit, 0);
    EXPECT_EQ(Check("--older-than 30d").Count("reread"), 0);
    EXPECT_EQ(Check("--older-than 0s").Count("reread"), FileCount);
    const TCheck spent = Check("--budget 0s");
    EXPECT_EQ(spent.Count("reread"), 0);
    EXPECT_EQ(Field(spent.Summary, "budget_spent"), "true");
    EXPECT_EQ(spent.Exit, 0);
    const TCheck ample = Check("--budget 1h");
    EXPECT_EQ(ample.Count("reread"), FileCount);
    EXPECT_EQ(Field(ample.Summary, "budget_spent"), "false");
    for (const char* refused : {"--percent 101", "--percent x", "--budget 10", "--older-than 3y",
                                "--percent 10 --budget 1m"})
        EXPECT_EQ(Check(refused).Exit, 2) << refused;
}

// The integrity check's verdict and a count from the index, read while or
// after a check writes it.
struct TIndexLook {
    std::string Integrity;
    int64_t ReadInLastRun = 0;
    bool LastRunOpen = false;
};

TIndexLook LookAt(const fs::path& index)
{
    TIndexLook look;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(index.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return look;
    }
    sqlite3_busy_timeout(db, 5000);
    const auto query = [db](const char* sql, auto&& take) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            take(statement);
        sqlite3_finalize(statement);
    };
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        look.Integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    // One statement, so both figures come from the same commit.
    query("SELECT (SELECT count(*) FROM files WHERE read_run = (SELECT max(id) FROM runs)),"
          "       (SELECT finished_ns IS NULL FROM runs ORDER BY id DESC LIMIT 1)",
          [&](sqlite3_stmt* s) {
              look.ReadInLastRun = sqlite3_column_int64(s, 0);
              look.LastRunOpen = sqlite3_column_int(s, 1) != 0;
          });
    sqlite3_close(db);
    return look;
}

class CliCheckKilled : public CliCheck {
protected:
    // Enough bytes that a full check lasts well beyond its first transaction.
    static constexpr int FileCount = 800;

    void MakeFiles() override
    {
        CliCheck::MakeFiles();
        const fs::path first = tree / "f0000.jpg";
        Put(first, Bytes(fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testorig.jpg") +
                       std::string(1 << 20, '\0'));
        for (int i = 1; i < FileCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%04d.jpg", i);
            fs::create_hard_link(first, tree / name);
        }
    }
};

// Killed (kill -9: nothing of the check runs after it) or stopped (Ctrl-C: it
// ends its batch and says so): either way the index is sound, the run is left
// open, and the next check reads only what the first had not recorded.
TEST_F(CliCheckKilled, AStoppedOrKilledCheckLeavesASoundIndexAndTheNextResumesIt)
{
    for (const int signal : {SIGKILL, SIGINT}) {
        SCOPED_TRACE(signal == SIGKILL ? "SIGKILL" : "SIGINT");
        RenewRoot();
        ASSERT_EQ(Check().Exit, 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execl(QUILLON_CLI_PATH, QUILLON_CLI_PATH, "check", tree.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Signalled once its first files are committed; bounded, so a check
        // that ends unseen fails the test instead of hanging it.
        for (int look = 0; look < 20000; ++look) {
            const TIndexLook seen = LookAt(Index());
            if (seen.LastRunOpen && seen.ReadInLastRun > 0)
                break;
            usleep(500);
        }
        kill(pid, signal);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (signal == SIGKILL)
            ASSERT_TRUE(WIFSIGNALED(status)) << "the check ended before it was killed";
        else
            ASSERT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 130) << "the check ended before it was stopped";

        const TIndexLook stopped = LookAt(Index());
        EXPECT_EQ(stopped.Integrity, "ok");
        EXPECT_TRUE(stopped.LastRunOpen);
        ASSERT_GT(stopped.ReadInLastRun, 0);
        ASSERT_LT(stopped.ReadInLastRun, FileCount);

        const TCheck resumed = Check();
        EXPECT_EQ(resumed.Exit, 0);
        EXPECT_EQ(resumed.Count("reread"), FileCount - stopped.ReadInLastRun);
        EXPECT_EQ(resumed.Count("unchanged"), FileCount - stopped.ReadInLastRun);
        EXPECT_EQ(resumed.Count("indexed"), FileCount);
        const TIndexLook after = LookAt(Index());
        EXPECT_EQ(after.Integrity, "ok");
        EXPECT_FALSE(after.LastRunOpen);
        // A check after a finished one reads everything again.
        EXPECT_EQ(Check().Count("reread"), FileCount);
    }
}

} // namespace

namespace {

// Lines of a list file, without the one that stamps when it was written.
std::vector<std::string> ListLines(const fs::path& file)
{
    std::vector<std::string> lines;
    for (const std::string& line : OutputLines(Bytes(file)))
        if (line.rfind("Generated at", 0) != 0 && line.rfind("; Generated", 0) != 0)
            lines.push_back(line);
    return lines;
}

// A list from the index is the list generate writes from the files, in every
// layout the index can feed, and it holds the good figures: written after a
// photo rotted, it still says what the photo was, since nothing is read.
TEST_F(CliCheck, AListFromTheIndexIsTheListOfTheFilesAsTheyWereGood)
{
    Photo(0, "2023/a.jpg");
    Photo(1, "2023/b.jpg");
    Photo(2, "2024/c.jpg");
    ASSERT_EQ(Check().Exit, 0);
    const fs::path lists = root / "lists";
    fs::create_directories(lists);
    for (const char* layout : {"text", "sfv", "sha256sum", "html-table"}) {
        SCOPED_TRACE(layout);
        // Both in the tree, where the hash list's paths start from.
        const fs::path fromFiles = tree / (std::string("files.") + layout);
        const fs::path fromIndex = tree / (std::string("index.") + layout);
        ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(fromFiles.string()) + " --layout " + layout + " " +
                                Quoted(tree.string()))
                      .ExitCode,
                  0);
        const TCliRun run = RunQuillonCli("generate --from-index " + Quoted(Index().string()) + " --out " +
                                          Quoted(fromIndex.string()) + " --layout " + layout);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_NE(run.Out.find("\"written\": 3"), std::string::npos) << run.Out;
        EXPECT_EQ(ListLines(fromIndex), ListLines(fromFiles));
        if (std::string(layout) == "sha256sum") {
            EXPECT_EQ(RunShellCommand("cd " + Quoted(tree.string()) +
                                      " && sha256sum -c --strict --quiet index.sha256sum >/dev/null 2>&1")
                          .ExitCode,
                      0);
        }
        fs::remove(fromFiles);
        fs::remove(fromIndex);
    }

    const fs::path before = lists / "before.sfv";
    ASSERT_EQ(RunQuillonCli("generate --from-index " + Quoted(Index().string()) + " --out " +
                            Quoted(before.string()) + " --layout sfv " + Quoted(tree.string()))
                  .ExitCode,
              0);
    {
        const fs::path file = tree / "2023/a.jpg";
        struct stat was {};
        ASSERT_EQ(::stat(file.c_str(), &was), 0);
        std::string bytes = Bytes(file);
        bytes[bytes.size() / 2] ^= 1;
        Put(file, bytes);
        const timespec times[2] = {was.st_atim, was.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    EXPECT_EQ(Check().Changes["2023/a.jpg"], "rot");
    const fs::path after = lists / "after.sfv";
    const TCliRun afterRun = RunQuillonCli("generate --from-index " + Quoted(Index().string()) + " --out " +
                                           Quoted(after.string()) + " --layout sfv " + Quoted(tree.string()));
    EXPECT_EQ(afterRun.ExitCode, 1);
    EXPECT_NE(afterRun.Out.find("\"not_good\": 1"), std::string::npos) << afterRun.Out;
    EXPECT_EQ(ListLines(before), ListLines(after));

    // A part of the collection, and layouts the index cannot feed.
    const fs::path part = lists / "part.sfv";
    const TCliRun partRun = RunQuillonCli("generate --from-index " + Quoted(Index().string()) + " --out " +
                                          Quoted(part.string()) + " --layout sfv " + Quoted((tree / "2024").string()));
    EXPECT_NE(partRun.Out.find("\"written\": 1"), std::string::npos) << partRun.Out;
    for (const char* refused : {"md5sum", "csv-results"})
        EXPECT_EQ(RunQuillonCli("generate --from-index " + Quoted(Index().string()) + " --out " +
                                Quoted((lists / "x").string()) + " --layout " + refused)
                      .ExitCode,
                  2)
            << refused;
}

} // namespace
