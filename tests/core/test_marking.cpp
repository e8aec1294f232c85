// The actions on marked files, on real files in a temporary directory. What
// they guard against: renaming or deleting a file that is not bad, replacing
// another file with a renamed one, skipping the second of two adjacent deleted
// entries, and verification-list lines that name another file after a delete.
#include "lists/markfiles.h"
#include "workers/headlesshost.h"
#include "workers/markerthread.h"
#include "workers/oneshotthreads.h"

#include "core/scratchdir.h"
#include "model/asciicase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = std::map<std::string, std::string>;

const auto NeverTerminated = [] { return false; };

std::unique_ptr<TFileEntry> MakeEntry(const std::string& path, const std::string& name, uint8_t status)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = path;
    entry->Name = name;
    entry->Status = status;
    return entry;
}

std::vector<std::string> NamesOf(const TFileList& files)
{
    std::vector<std::string> names;
    for (const auto& entry : files)
        names.push_back(entry->Name);
    return names;
}

struct RenameCase {
    const char* label;
    TMarkAction action;
    const char* name;
    const char* renamed;  // the entry's name and the file's name afterwards
};

class MarkedName : public ::testing::TestWithParam<RenameCase> {};

TEST_P(MarkedName, RenamesTheBadFileOnDiskAndInItsEntry)
{
    const RenameCase& c = GetParam();
    ScratchDir dir;
    dir.Write(c.name, "bytes");
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), c.name, fsSizeDiffers));
    TCheckList checks;

    MarkFiles(files, checks, c.action, NeverTerminated);

    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Name, c.renamed);
    EXPECT_EQ(dir.Snapshot(), (Files{{c.renamed, "bytes"}}));
}

const RenameCase RenameCases[] = {
    {"jpg_becomes_BAD", maRenameToBad, "photo.jpg", "photo.BAD"},
    {"upper_case_JPG", maRenameToBad, "PHOTO.JPG", "PHOTO.BAD"},
    {"mixed_case_Jpg", maRenameToBad, "Photo.Jpg", "Photo.BAD"},
    {"jpeg_has_no_dot_JPG", maRenameToBad, "photo.jpeg", "photo.jpeg.BAD"},
    {"JPG_inside_the_name", maRenameToBad, "a.jpg.old", "a.BAD.old"},
    {"first_JPG_only", maRenameToBad, "x.jpg.jpg", "x.BAD.jpg"},
    {"no_dot_at_all", maRenameToBad, "README", "README.BAD"},
    {"add_to_jpg", maAddBad, "photo.jpg", "photo.jpg.BAD"},
    {"add_to_jpeg", maAddBad, "photo.jpeg", "photo.jpeg.BAD"},
    {"lower_bad_left_alone", maAddBad, "photo.jpg.bad", "photo.jpg.bad"},
    {"BAD_left_alone", maAddBad, "photo.BAD", "photo.BAD"},
    {"bad_inside_is_not_the_end", maAddBad, "photo.bad.jpg", "photo.bad.jpg.BAD"},
};
INSTANTIATE_TEST_SUITE_P(Marking, MarkedName, ::testing::ValuesIn(RenameCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Every status with every action: only sizes, dimensions and check figures
// that differ count as bad; everything else stays where it was.
TEST(MarkFiles, TouchesOnlyFilesWhoseStatusIsBad)
{
    const uint8_t statuses[] = {fsUnchecked, fsUnlisted, fsSizeDiffers, fsDimensionDiffers,
                                fsCheckDiffers, fsVerified};
    const std::map<TMarkAction, std::vector<std::string>> expected = {
        {maRenameToBad, {"s0.jpg", "s1.jpg", "s2.BAD", "s3.BAD", "s4.BAD", "s5.jpg"}},
        {maAddBad, {"s0.jpg", "s1.jpg", "s2.jpg.BAD", "s3.jpg.BAD", "s4.jpg.BAD", "s5.jpg"}},
        {maDelete, {"s0.jpg", "s1.jpg", "s5.jpg"}},
    };
    for (const auto& [action, names] : expected) {
        ScratchDir dir;
        TFileList files;
        for (const uint8_t status : statuses) {
            const std::string name = "s" + std::to_string(status) + ".jpg";
            dir.Write(name, "x");
            files.push_back(MakeEntry(dir.Path(), name, status));
        }
        TCheckList checks;
        MarkFiles(files, checks, action, NeverTerminated);

        EXPECT_EQ(NamesOf(files), names) << "action " << int(action);
        Files onDisk;
        for (const auto& name : names)
            onDisk[name] = "x";
        EXPECT_EQ(dir.Snapshot(), onDisk) << "action " << int(action);
    }
}

TEST(MarkFiles, RenameOntoAnExistingNameLeavesBothFiles)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    dir.Write("photo.BAD");
    dir.Write("photo.jpg.BAD");
    const Files before = dir.Snapshot();
    for (const TMarkAction action : {maRenameToBad, maAddBad}) {
        TFileList files;
        files.push_back(MakeEntry(dir.Path(), "photo.jpg", fsCheckDiffers));
        TCheckList checks;
        MarkFiles(files, checks, action, NeverTerminated);
        EXPECT_EQ(files[0]->Name, "photo.jpg");
        EXPECT_EQ(dir.Snapshot(), before);
    }
}

// Files a..f with b, c (adjacent) and f bad, each linked from its own line,
// plus lines without a link and with a link beyond the list.
struct AdjacentDeletes : ::testing::Test {
    ScratchDir dir;
    TFileList files;
    TCheckList checks;

    void SetUp() override
    {
        const char* names[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
        const uint8_t statuses[] = {fsVerified, fsSizeDiffers, fsCheckDiffers, fsUnlisted, fsVerified,
                                    fsDimensionDiffers};
        for (int i = 0; i < 6; ++i) {
            dir.Write(names[i]);
            files.push_back(MakeEntry(dir.Path(), names[i], statuses[i]));
            auto line = std::make_unique<TCheckEntry>();
            line->FileIndex = i;
            checks.Append(AsciiCase::ToUpper(names[i]), std::move(line));
        }
        auto unlinked = std::make_unique<TCheckEntry>();
        checks.Append("NONE.JPG", std::move(unlinked));
        auto beyond = std::make_unique<TCheckEntry>();
        beyond->FileIndex = 9;
        checks.Append("STALE.JPG", std::move(beyond));
        checks.Sort();
        dir.Write("unrelated.txt");
    }

    std::map<std::string, int> Links() const
    {
        std::map<std::string, int> links;
        for (const auto& line : checks)
            links[line.Name] = line.Entry->FileIndex;
        return links;
    }
};

TEST_F(AdjacentDeletes, DeletesBothAndKeepsEveryLineOnItsFile)
{
    MarkFiles(files, checks, maDelete, NeverTerminated);

    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(dir.Snapshot(), (Files{{"a.jpg", "a.jpg"}, {"d.jpg", "d.jpg"}, {"e.jpg", "e.jpg"},
                                     {"unrelated.txt", "unrelated.txt"}}));
    const std::map<std::string, int> expected = {
        {"A.JPG", 0}, {"B.JPG", -1}, {"C.JPG", -1}, {"D.JPG", 1}, {"E.JPG", 2}, {"F.JPG", -1},
        {"NONE.JPG", -1}, {"STALE.JPG", 6},  // beyond the list: down by the three removed
    };
    EXPECT_EQ(Links(), expected);
    for (const auto& line : checks) {
        const int f = line.Entry->FileIndex;
        if (f >= 0 && size_t(f) < files.size()) {
            EXPECT_EQ(AsciiCase::ToUpper(files[size_t(f)]->Name), line.Name);
        }
    }
}

// A file that cannot go keeps its entry and its place; the walk goes on.
TEST_F(AdjacentDeletes, SkipsWriteProtectedAndVanishedFilesSilently)
{
    ASSERT_EQ(chmod(dir.Full("b.jpg").c_str(), 0444), 0);
    ASSERT_EQ(unlink(dir.Full("c.jpg").c_str()), 0);

    MarkFiles(files, checks, maDelete, NeverTerminated);

    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(dir.Snapshot(), (Files{{"a.jpg", "a.jpg"}, {"b.jpg", "b.jpg"}, {"d.jpg", "d.jpg"},
                                     {"e.jpg", "e.jpg"}, {"unrelated.txt", "unrelated.txt"}}));
    EXPECT_EQ(Links().at("B.JPG"), 1);
    EXPECT_EQ(Links().at("C.JPG"), 2);
    EXPECT_EQ(Links().at("F.JPG"), -1);
    EXPECT_EQ(Links().at("STALE.JPG"), 8);
}

TEST_F(AdjacentDeletes, RenamesSkipVanishedFilesSilently)
{
    ASSERT_EQ(unlink(dir.Full("b.jpg").c_str()), 0);
    MarkFiles(files, checks, maRenameToBad, NeverTerminated);
    EXPECT_EQ(NamesOf(files),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.BAD", "d.jpg", "e.jpg", "f.BAD"}));
}

TEST_F(AdjacentDeletes, UnwritableDirectoryChangesNothing)
{
    if (!dir.MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
    const Files before = dir.Snapshot();
    const auto linksBefore = Links();
    for (const TMarkAction action : {maRenameToBad, maAddBad, maDelete}) {
        MarkFiles(files, checks, action, NeverTerminated);
        EXPECT_EQ(NamesOf(files),
                  (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}));
        EXPECT_EQ(Links(), linksBefore);
        EXPECT_EQ(dir.Snapshot(), before);
    }
}

TEST_F(AdjacentDeletes, StopsWhenAskedAndKeepsTheLinksOfWhatItDid)
{
    int asked = 0;
    MarkFiles(files, checks, maDelete, [&] { return ++asked > 2; });  // visits a and b only

    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}));
    EXPECT_EQ(Links().at("B.JPG"), -1);
    EXPECT_EQ(Links().at("C.JPG"), 1);
    EXPECT_EQ(Links().at("F.JPG"), 4);
}

TEST(MarkFiles, EmptyListIsNoWork)
{
    TFileList files;
    TCheckList checks;
    MarkFiles(files, checks, maDelete, NeverTerminated);
    EXPECT_TRUE(files.empty());
}

// The thread runs the walk in its turn and its completion step runs once on
// the owner thread, also for an empty list, with the busy cursor released.
TEST(MarkerThread, WalksInItsTurnAndCompletesOnce)
{
    ScratchDir dir;
    dir.Write("a.jpg");
    dir.Write("b.jpg");
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), "a.jpg", fsCheckDiffers));
    files.push_back(MakeEntry(dir.Path(), "b.jpg", fsVerified));
    TFileList none;
    TCheckList checks;
    THeadlessHost host;
    TPassQueue queue{host};
    TOneShotThreads oneShots(host, queue);
    std::vector<int> completions;

    oneShots.Launch(std::make_unique<TMarkerThread>(files, checks, maAddBad), [&] { completions.push_back(1); });
    oneShots.Launch(std::make_unique<TMarkerThread>(none, checks, maDelete), [&] { completions.push_back(2); });
    host.RunUntil([&] { return completions.size() == 2 && queue.Idle(); });

    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg.BAD", "b.jpg"}));
    EXPECT_EQ(dir.Snapshot(), (Files{{"a.jpg.BAD", "a.jpg"}, {"b.jpg", "b.jpg"}}));
    EXPECT_EQ(host.BusyCount(), 0);
    EXPECT_TRUE(oneShots.Empty());
}

} // namespace
