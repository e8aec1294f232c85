// The directory search: which names the pattern takes, which entries are
// skipped, what each file entry records, and the file system's awkward cases
// (symbolic-link cycles, unreadable or missing directories, names that are
// not valid UTF-8, things that are not regular files). Each test builds its
// own small tree in a temporary directory. Random trees check that listing
// directories on several threads gives exactly the list, in the order, that
// a plain one-thread walk gives, and that a stop or an abandoned walk leaves
// no thread behind.
#include "workers/io/directorylister.h"
#include "workers/passes/headlesshost.h"
#include "workers/threads/oneshotthreads.h"
#include "workers/threads/passqueue.h"
#include "workers/passes/readerthread.h"
#include "workers/io/searchlookahead.h"
#include "workers/algorithms/wildcard.h"

#include "platform/dosdatetime.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>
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
    void MakeFile(const fs::path& relative, size_t size = 3)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << std::string(size, 'x');
    }

    // Runs one search to its completion; returns the entries as relative paths.
    std::vector<std::string> Run(const std::vector<std::string>& dirs, const std::string& pattern = "*.JPG*",
                                 bool recursive = true,
                                 unsigned listingThreads = TReaderThread::DefaultListingThreads())
    {
        files.clear();
        unreadable.clear();
        bool completed = false;
        THeadlessHost host;
        TPassQueue queue(host);
        TOneShotThreads threads(host, queue);
        threads.Launch(std::make_unique<TReaderThread>(dirs, files, unreadable, pattern, recursive, listingThreads),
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

    ScratchDir scratch;  // unlocks what a test locked before it removes the tree
    fs::path root = scratch.Path();
    TFileList files;
    std::vector<TReaderThread::TUnreadableDirectory> unreadable;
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

TEST_F(Search, EachFolderIsSearchedOnceWhateverTheListHolds)
{
    MakeFile("top/a.jpg");
    MakeFile("top/sub/b.jpg");
    MakeFile("top/sub/deep/c.jpg");
    fs::create_directory_symlink(root / "top" / "sub", root / "link");
    const std::string top = (root / "top").string();
    const std::string sub = (root / "top" / "sub").string();
    const std::vector<std::string> all{"top/a.jpg", "top/sub/b.jpg", "top/sub/deep/c.jpg"};
    const struct {
        const char* Case;
        std::vector<std::string> Dirs;
    } cases[] = {
        {"folder then its subfolder", {top, sub}},
        {"subfolder then its folder", {sub, top}},
        {"the same folder twice", {top, top + "/"}},
        {"a subfolder through a link", {top, (root / "link").string()}},
        {"a folder through dot-dot", {top, sub + "/.."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunSorted(c.Dirs), all) << c.Case;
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

// A plain recursive walk, the reference for the search's order: the matching
// regular files of a directory in readdir order (links looked through), then
// its subdirectories in readdir order (links to directories not entered),
// dot names skipped, a folder met before (by device and inode, in seen)
// not walked again. Each file as "full path, size".
void ReferenceWalk(const std::string& dir, const std::string& pattern, std::vector<std::string>& out,
                   std::set<std::pair<dev_t, ino_t>>& seen)
{
    struct stat self {};
    if (stat(dir.empty() ? "/" : dir.c_str(), &self) != 0 || !seen.emplace(self.st_dev, self.st_ino).second)
        return;
    DIR* stream = opendir(dir.empty() ? "/" : dir.c_str());
    if (!stream)
        return;
    std::vector<std::string> subdirectories;
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        const std::string path = dir + '/' + name;
        struct stat own {};
        if (name[0] == '.' || lstat(path.c_str(), &own) != 0)
            continue;
        struct stat target {};
        if (S_ISDIR(own.st_mode))
            subdirectories.push_back(path);
        else if (WildcardMatch(pattern, name) && stat(path.c_str(), &target) == 0
                 && S_ISREG(target.st_mode))
            out.push_back(path + ", " + std::to_string(target.st_size));
    }
    closedir(stream);
    for (const std::string& subdirectory : subdirectories)
        ReferenceWalk(subdirectory, pattern, out, seen);
}

std::vector<std::string> Described(const TFileList& files)
{
    std::vector<std::string> described;
    for (const auto& entry : files)
        described.push_back(entry->FullPath() + ", " + std::to_string(entry->Size));
    return described;
}

// A random tree below root: nested and wide directories (wider than the
// look-ahead), names that match, names that do not, dot names, names that are
// not valid UTF-8, links to files, dangling links, links to directories and
// links back up (cycles). Every file's size is its own number, so a file
// listed under the wrong name shows.
// A directory that cannot be listed is not silently a directory without
// photos: the search names it with the system's error and goes on.
TEST_F(Search, DirectoriesThatCannotBeListedAreNamed)
{
    MakeFile("open/a.jpg");
    MakeFile("closed/b.jpg");
    const std::string closed = (root / "closed").string();
    // Root lists every directory whatever its mode; the gone one still fails.
    const bool canClose = ::geteuid() != 0 && ::chmod(closed.c_str(), 0) == 0;
    std::vector<std::string> found = Run({root.string(), (root / "gone").string()});
    ::chmod(closed.c_str(), 0755);
    std::sort(found.begin(), found.end());
    std::vector<std::pair<std::string, int>> failed;
    for (const auto& directory : unreadable)
        failed.emplace_back(directory.Dir, directory.Error);
    std::vector<std::pair<std::string, int>> expected{{(root / "gone").string(), ENOENT}};
    if (canClose) {
        expected.insert(expected.begin(), {closed, EACCES});
        EXPECT_EQ(found, std::vector<std::string>{"open/a.jpg"});
    }
    EXPECT_EQ(failed, expected);
}

class RandomTree final {
public:
    RandomTree(const fs::path& root, unsigned seed) : m_random(seed)
    {
        Fill(root, 0);
        // One directory wider than the look-ahead reaches.
        for (size_t i = 0; i < TSearchLookAhead::LookAhead + 8; ++i)
            Fill(root / ("wide" + std::to_string(i)), 3);
    }

private:
    void Fill(const fs::path& dir, int depth)
    {
        fs::create_directories(dir);
        static const char* const fileNames[] = {"f%.jpg", "F%.JPG", "g%.jpg.bad", "n%.txt",
                                                ".h%.jpg", "\xff%.jpg", "caf\xe9%.JPG"};
        for (int i = Below(8); i > 0; --i)
            MakeFile(dir / Named(fileNames[Below(7)]));
        if (Below(3) == 0 && !m_files.empty())
            fs::create_symlink(m_files[Below(int(m_files.size()))], dir / Named("l%.jpg"));
        if (Below(4) == 0)
            fs::create_symlink(dir / "nowhere", dir / Named("x%.jpg"));
        if (Below(3) == 0)
            fs::create_directory_symlink("..", dir / Named("up%"));  // a cycle
        if (Below(3) == 0 && !m_dirs.empty())
            fs::create_directory_symlink(m_dirs[Below(int(m_dirs.size()))], dir / Named("ld%.jpg"));
        m_dirs.push_back(dir);
        if (depth >= 4)
            return;
        static const char* const dirNames[] = {"d%", "e%.jpg", ".dot%", "\xfe%"};
        for (int i = Below(5 - depth); i > 0; --i)
            Fill(dir / Named(dirNames[Below(4)]), depth + 1);
    }
    void MakeFile(const fs::path& path)
    {
        std::ofstream(path, std::ios::binary) << std::string(size_t(m_serial), 'x');
        m_files.push_back(path);
    }
    // The template with "%" replaced by a number used once in the tree.
    std::string Named(std::string pattern)
    {
        return pattern.replace(pattern.find('%'), 1, std::to_string(++m_serial));
    }
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    std::mt19937 m_random;
    int m_serial = 0;
    std::vector<fs::path> m_files;
    std::vector<fs::path> m_dirs;
};

class SearchThreads : public Search, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SearchThreads, RandomTreeGivesThePlainWalksListInItsOrder)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        fs::remove_all(root / "tree");
        RandomTree(root / "tree", seed);
        fs::create_directory_symlink(root / "tree" / "wide1", root / "linked");
        // A listed link is searched, and the folder it names is not searched
        // again below its parent; a subdirectory listed beside its parent is
        // searched once; a missing directory yields nothing.
        const std::vector<std::string> dirs{(root / "linked").string(), (root / "tree").string(),
                                            (root / "missing").string(),
                                            (root / "tree" / "wide2").string()};
        std::vector<std::string> expected;
        std::set<std::pair<dev_t, ino_t>> seen;
        for (const std::string& dir : dirs)
            ReferenceWalk(dir, "*.JPG*", expected, seen);
        ASSERT_GT(expected.size(), 100u);

        Run(dirs, "*.JPG*", true, GetParam());
        EXPECT_EQ(Described(files), expected);
        fs::remove(root / "linked");
    }
}

TEST_P(SearchThreads, EntriesMatchTheOneThreadSearchFieldByField)
{
    RandomTree(root, 4);
    Run({root.string()}, "*", true, 1);
    const TFileList single = std::move(files);
    Run({root.string()}, "*", true, GetParam());
    ASSERT_EQ(files.size(), single.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i]->Path, single[i]->Path);
        EXPECT_EQ(files[i]->Name, single[i]->Name);
        EXPECT_EQ(files[i]->Size, single[i]->Size);
        EXPECT_EQ(files[i]->Time, single[i]->Time);
        EXPECT_EQ(files[i]->Attr, single[i]->Attr);
    }
}

// Stopped at whatever point it has reached, the search ends, its helpers are
// joined (StopAll returns), and what it listed is the start of the full list.
TEST_P(SearchThreads, StopEndsTheSearchWithAStartOfTheList)
{
    for (unsigned seed : {5u, 6u})
        RandomTree(root / std::to_string(seed), seed);
    std::vector<std::string> expected;
    std::set<std::pair<dev_t, ino_t>> seen;
    ReferenceWalk(root.string(), "*", expected, seen);
    for (int delayUs : {0, 200, 1000, 3000}) {
        SCOPED_TRACE(delayUs);
        files.clear();
        bool completed = false;
        {
            THeadlessHost host;
            TPassQueue queue(host);
            TOneShotThreads threads(host, queue);
            threads.Launch(std::make_unique<TReaderThread>(std::vector<std::string>{root.string()},
                                                           files, unreadable, "*", true, GetParam()),
                           [&] { completed = true; });
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            threads.StopAll();
            host.RunPending();
        }
        EXPECT_FALSE(completed);
        const auto found = Described(files);
        ASSERT_LE(found.size(), expected.size());
        EXPECT_TRUE(std::equal(found.begin(), found.end(), expected.begin()));
    }
}

// A walk that gives up with listings under way and directories still ahead
// (as when an exception leaves it) joins every helper on the way out.
TEST_P(SearchThreads, AbandonedWalkJoinsItsHelpers)
{
    RandomTree(root, 7);
    const TDirectoryLister lister("*", true);
    for (int takes : {0, 1, 5, 40}) {
        TSearchLookAhead ahead(lister, GetParam() - 1, [] { return false; });
        ahead.VisitListed(root.string());
        for (int i = 0; i < takes && !ahead.Empty(); ++i) {
            const TDirectoryListing listing = ahead.TakeNext();
            ahead.VisitSubdirectories(listing.Dir, listing.Subdirectories);
        }
        EXPECT_FALSE(ahead.Empty());
    }
}

INSTANTIATE_TEST_SUITE_P(ListingThreads, SearchThreads, ::testing::Values(1u, 2u, 4u));

} // namespace
