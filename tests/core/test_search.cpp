// The directory search: which names the pattern takes, which entries are
// skipped, what each file entry records, and the file system's awkward cases
// (symbolic-link cycles, unreadable or missing directories, names that are
// not valid UTF-8, things that are not regular files). Each test builds its
// own small tree in a temporary directory.
#include "workers/headlesshost.h"
#include "workers/oneshotthreads.h"
#include "workers/passqueue.h"
#include "workers/readerthread.h"
#include "workers/wildcard.h"

#include "platform/dosdatetime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TWildcardCase {
    const char* Pattern;
    const char* Name;
    bool Matches;
};

class Wildcards : public ::testing::TestWithParam<TWildcardCase> {};

TEST_P(Wildcards, MatchNamesIgnoringAsciiCase)
{
    const TWildcardCase& c = GetParam();
    EXPECT_EQ(WildcardMatch(c.Pattern, c.Name), c.Matches) << c.Pattern << " ~ " << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Table, Wildcards,
                         ::testing::Values(TWildcardCase{"*.JPG*", "a.jpg", true},
                                           TWildcardCase{"*.JPG*", "B.JPG", true},
                                           TWildcardCase{"*.JPG*", "c.jpg.bad", true},
                                           TWildcardCase{"*.JPG*", "d.jpeg", false},
                                           TWildcardCase{"?.jpg", "a.jpg", true},
                                           TWildcardCase{"?.jpg", "ab.jpg", false},
                                           TWildcardCase{"?.jpg", ".jpg", false},
                                           TWildcardCase{"a*b*c", "aXbYbZc", true},
                                           TWildcardCase{"a*b*c", "aXbYc.", false},
                                           TWildcardCase{"*", "", true},
                                           TWildcardCase{"", "a", false},
                                           TWildcardCase{"*.jpg", "\xff\xfe.JPG", true},
                                           TWildcardCase{"\xe9*", "\xc9.jpg", false}));

TEST(DosDateTime, PacksTheLocalTime)
{
    struct tm local {};
    local.tm_year = 2001 - 1900;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const int32_t packed = DosDateTime(mktime(&local));
    const uint32_t date = uint32_t(packed) >> 16;
    const uint32_t time = uint32_t(packed) & 0xFFFF;
    EXPECT_EQ(date, 3u | 2u << 5 | 21u << 9);
    EXPECT_EQ(time, 3u | 5u << 5 | 4u << 11);
    EXPECT_EQ(DosDateTime(0), 0);  // 1970 lies before the format's first year
}

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon-search-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        for (const auto& locked : lockedDirs)
            chmod(locked.c_str(), 0755);
        fs::remove_all(root);
    }

    void MakeFile(const fs::path& relative, size_t size = 3)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << std::string(size, 'x');
    }

    // Runs one search to its completion; returns the entries as relative paths.
    std::vector<std::string> Run(const std::vector<std::string>& dirs, const std::string& pattern = "*.JPG*",
                                 bool recursive = true)
    {
        files.clear();
        bool completed = false;
        THeadlessHost host;
        TPassQueue queue(host);
        TOneShotThreads threads(host, queue);
        threads.Launch(std::make_unique<TReaderThread>(dirs, files, pattern, recursive),
                       [&] { completed = true; });
        host.RunUntil([&] { return completed; });
        EXPECT_EQ(host.BusyCount(), 0);
        std::vector<std::string> found;
        for (const auto& entry : files)
            found.push_back(fs::path(entry->FullPath()).lexically_relative(root).string());
        return found;
    }
    std::vector<std::string> RunSorted(const std::vector<std::string>& dirs,
                                       const std::string& pattern = "*.JPG*", bool recursive = true)
    {
        auto found = Run(dirs, pattern, recursive);
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path root;
    TFileList files;
    std::vector<fs::path> lockedDirs;
};

TEST_F(Search, PatternAndDotNamesDecideWhatIsListed)
{
    for (const char* name : {"a.jpg", "B.JPG", "c.jpg.bad", "d.jpeg", ".x.jpg", "sub/e.jpg",
                             ".hidden/f.jpg", "sub/.g.jpg"})
        MakeFile(name);
    EXPECT_EQ(RunSorted({root.string()}),
              (std::vector<std::string>{"B.JPG", "a.jpg", "c.jpg.bad", "sub/e.jpg"}));
    EXPECT_EQ(RunSorted({root.string()}, "*.JPG*", false),
              (std::vector<std::string>{"B.JPG", "a.jpg", "c.jpg.bad"}));
    EXPECT_EQ(RunSorted({root.string()}, "?.jpeg"), (std::vector<std::string>{"d.jpeg"}));
    // With nothing matching here, the subdirectories are still searched.
    EXPECT_EQ(RunSorted({root.string()}, "e.*"), (std::vector<std::string>{"sub/e.jpg"}));
}

TEST_F(Search, WalksDepthFirstInListOrder)
{
    for (const char* name : {"one/a.jpg", "one/x/b.jpg", "one/x/y/c.jpg", "one/z/d.jpg", "two/e.jpg",
                             "one/f.jpg"})
        MakeFile(name);
    const auto found = Run({(root / "two").string(), (root / "one").string()});
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0], "two/e.jpg");
    auto position = [&](const std::string& path) {
        return std::find(found.begin(), found.end(), path) - found.begin();
    };
    // A directory's own files come before anything below it, and a subtree
    // is finished before the next subdirectory starts.
    EXPECT_LT(std::max(position("one/a.jpg"), position("one/f.jpg")),
              std::min(position("one/x/b.jpg"), position("one/z/d.jpg")));
    EXPECT_EQ(std::abs(position("one/x/b.jpg") - position("one/x/y/c.jpg")), 1);
}

TEST_F(Search, EntriesCarrySizeTimeAndAttributes)
{
    MakeFile("w.jpg", 1234);
    MakeFile("r.jpg", 5);
    chmod((root / "r.jpg").c_str(), 0444);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // 2001-09-09
    utimensat(AT_FDCWD, (root / "w.jpg").c_str(), times, 0);

    Run({root.string() + "/"});  // a trailing separator is not kept in Path
    ASSERT_EQ(files.size(), 2u);
    for (const auto& entry : files) {
        EXPECT_EQ(entry->Path, root.string());
        EXPECT_EQ(entry->Status, fsUnchecked);
        EXPECT_EQ(entry->ListIndex, -1);
        EXPECT_EQ(entry->Row, -1);
        EXPECT_EQ(entry->NextDuplicate, -1);
        EXPECT_EQ(entry->PrevDuplicate, -1);
        EXPECT_EQ(entry->DuplicateFlags, 0);
        EXPECT_FALSE(entry->Header);
        if (entry->Name == "w.jpg") {
            EXPECT_EQ(entry->Size, 1234);
            EXPECT_EQ(entry->Attr, 32);
            EXPECT_EQ(entry->Time, DosDateTime(1000000000));
        } else {
            EXPECT_EQ(entry->Attr, 32 | 1);
        }
    }
}

TEST_F(Search, EmptyListMissingAndUnreadableDirectoriesYieldNothing)
{
    EXPECT_TRUE(Run({}).empty());
    EXPECT_TRUE(Run({""}).empty());
    EXPECT_TRUE(Run({(root / "missing").string()}).empty());
    MakeFile("locked/a.jpg");
    MakeFile("open/b.jpg");
    MakeFile("file.jpg");
    chmod((root / "locked").c_str(), 0);
    lockedDirs.push_back(root / "locked");
    const auto found = RunSorted({(root / "file.jpg").string(), root.string()});
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every directory";
    EXPECT_EQ(found, (std::vector<std::string>{"file.jpg", "open/b.jpg"}));
}

TEST_F(Search, SymbolicLinkCycleEndsAndLinkedDirectoriesAreNotEntered)
{
    MakeFile("top/a.jpg");
    MakeFile("elsewhere/b.jpg");
    fs::create_directory_symlink("..", root / "top" / "up");
    fs::create_directory_symlink(root / "elsewhere", root / "top" / "linked");
    fs::create_symlink(root / "elsewhere" / "b.jpg", root / "top" / "link.jpg");
    fs::create_symlink(root / "nowhere.jpg", root / "top" / "dangling.jpg");
    EXPECT_EQ(RunSorted({(root / "top").string()}),
              (std::vector<std::string>{"top/a.jpg", "top/link.jpg"}));
    // A listed directory that is itself a link is searched.
    EXPECT_EQ(RunSorted({(root / "top" / "linked").string()}),
              (std::vector<std::string>{"top/linked/b.jpg"}));
}

TEST_F(Search, NamesThatAreNotUtf8AreFoundAsBytes)
{
    const std::string odd = "caf\xe9-\xff.JPG";
    MakeFile(odd);
    MakeFile("d\xe9j\xe0/x.jpg");
    EXPECT_EQ(RunSorted({root.string()}),
              (std::vector<std::string>{odd, "d\xe9j\xe0/x.jpg"}));
}

TEST_F(Search, ThingsThatAreNotRegularFilesAreNotListed)
{
    ASSERT_EQ(mkfifo((root / "pipe.jpg").c_str(), 0644), 0);
    fs::create_directory(root / "folder.jpg");
    MakeFile("real.jpg");
    EXPECT_EQ(RunSorted({root.string()}, "*.jpg", false), (std::vector<std::string>{"real.jpg"}));
}

} // namespace
