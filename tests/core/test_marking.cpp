// The actions on marked files, on real files in a temporary directory. What
// they guard against: renaming or deleting a file that is not bad, replacing
// another file with a renamed one, skipping the second of two adjacent deleted
// entries, verification-list lines that name another file after a delete, and
// acting on whatever a name holds now instead of the file that was examined,
// and acting on a verdict that no longer holds for the file as it is now.
#include "lists/markfiles.h"
#include "workers/passes/headlesshost.h"
#include "workers/passes/markerthread.h"
#include "workers/threads/oneshotthreads.h"

#include "core/examinedidentity.h"
#include "core/scratchdir.h"
#include "model/asciicase.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = std::map<std::string, std::string>;

// The stop callback MarkFiles polls during its walk; answering false every time lets it visit
// every entry, while the StopsWhenAsked test shows a true answer ends the walk early.
const auto NeverTerminated = [] { return false; };

// An entry as the examination and verification leave it for the file now on disk.
std::unique_ptr<TFileEntry> MakeEntry(const std::string& path, const std::string& name, TFileStatus status)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = path;
    entry->Name = name;
    entry->Status = status;
    // RecordIdentity captures the file as it is on disk now, so the file must already exist with
    // its final bytes; any change made after this call is what the stale-verdict and read-again
    // cases rely on MarkFiles to notice.
    RecordIdentity(*entry);
    return entry;
}

// Keeps list order, so comparisons check both which entries remain and that the survivors kept
// their relative order.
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

// The status fsSizeDiffers is one of the bad ones, so the entry is acted on; the check list is
// empty, leaving no lines to relink.
TEST_P(MarkedName, RenamesTheBadFileOnDiskAndInItsEntry)
{
    const RenameCase& c = GetParam();
    ScratchDir dir;
    dir.Write(c.name, "bytes");
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), c.name, fsSizeDiffers));
    TCheckList checks;

    MarkFiles(files, checks, c.action, lkCRC32, NeverTerminated);

    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Name, c.renamed);
    // Snapshot maps each name to its contents, so a single pair proves the file was moved with its
    // bytes and nothing stayed under the old name.
    EXPECT_EQ(dir.Snapshot(), (Files{{c.renamed, "bytes"}}));
}

// maRenameToBad replaces the first ".jpg", in any letter case and anywhere in the name, with
// ".BAD" ("x.jpg.jpg" gives "x.BAD.jpg"), and appends ".BAD" when there is none ("photo.jpeg",
// "README"); maAddBad appends ".BAD" unless the name already ends in ".bad" in any case, so
// "photo.bad.jpg" still gains one.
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
// The label becomes the test name, so each label must be unique and made only of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Marking, MarkedName, ::testing::ValuesIn(RenameCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Every status with every action: only sizes, dimensions and check figures
// that differ count as bad; everything else stays where it was.
TEST(MarkFiles, TouchesOnlyFilesWhoseStatusIsBad)
{
    // Names are built from the numeric status, so the expected names below assume these six
    // statuses convert to 0 through 5 in the order listed.
    const TFileStatus statuses[] = {fsUnchecked, fsUnlisted, fsSizeDiffers, fsDimensionDiffers,
                                fsCheckDiffers, fsVerified};
    // Only s2, s3 and s4 (size, dimension and check figure differing) change; a delete drops their
    // entries and files and keeps the others in order.
    const std::map<TMarkAction, std::vector<std::string>> expected = {
        {maRenameToBad, {"s0.jpg", "s1.jpg", "s2.BAD", "s3.BAD", "s4.BAD", "s5.jpg"}},
        {maAddBad, {"s0.jpg", "s1.jpg", "s2.jpg.BAD", "s3.jpg.BAD", "s4.jpg.BAD", "s5.jpg"}},
        {maDelete, {"s0.jpg", "s1.jpg", "s5.jpg"}},
    };
    // A fresh directory per action, so a rename done for one action cannot leave a target that
    // changes the next.
    for (const auto& [action, names] : expected) {
        ScratchDir dir;
        TFileList files;
        for (const TFileStatus status : statuses) {
            const std::string name = "s" + std::to_string(status) + ".jpg";
            // Every file holds "x", so the snapshot comparison checks contents as well as names.
            dir.Write(name, "x");
            files.push_back(MakeEntry(dir.Path(), name, status));
        }
        TCheckList checks;
        MarkFiles(files, checks, action, lkCRC32, NeverTerminated);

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
    // Write with only a name stores the name itself as the contents, as the snapshots further down
    // show; here both possible targets already exist.
    dir.Write("photo.jpg");
    dir.Write("photo.BAD");
    dir.Write("photo.jpg.BAD");
    // Taken once: neither action may change anything, so the second action starts from the same
    // state and is held to the same snapshot.
    const Files before = dir.Snapshot();
    for (const TMarkAction action : {maRenameToBad, maAddBad}) {
        TFileList files;
        files.push_back(MakeEntry(dir.Path(), "photo.jpg", fsCheckDiffers));
        TCheckList checks;
        MarkFiles(files, checks, action, lkCRC32, NeverTerminated);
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
        const TFileStatus statuses[] = {fsVerified, fsSizeDiffers, fsCheckDiffers, fsUnlisted, fsVerified,
                                    fsDimensionDiffers};
        // Line i links to file i through FileIndex, so each line starts out on its own file.
        for (int i = 0; i < 6; ++i) {
            dir.Write(names[i]);
            files.push_back(MakeEntry(dir.Path(), names[i], statuses[i]));
            auto line = std::make_unique<TCheckEntry>();
            line->FileIndex = i;
            // Lines are keyed by the upper-case name, the same form Links reports and the relink
            // check compares against.
            checks.Append(AsciiCase::ToUpper(names[i]), std::move(line));
        }
        // Its FileIndex is left at the default, which the expectations below require to read -1.
        auto unlinked = std::make_unique<TCheckEntry>();
        checks.Append("NONE.JPG", std::move(unlinked));
        auto beyond = std::make_unique<TCheckEntry>();
        // Index 9 lies past the six files; after deletes it must shift down by the number of
        // entries removed before it, e.g. 9 - 3 = 6.
        beyond->FileIndex = 9;
        checks.Append("STALE.JPG", std::move(beyond));
        checks.Sort();
        // Not in the file list at all; every action must leave it on disk.
        dir.Write("unrelated.txt");
    }

    // Name to link for every line; a map orders by name, so the comparison ignores the list's own
    // order.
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
    // b, c and f are bad; deleting b must not make the walk skip its neighbour c, which slides
    // into b's place.
    MarkFiles(files, checks, maDelete, lkCRC32, NeverTerminated);

    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(dir.Snapshot(), (Files{{"a.jpg", "a.jpg"}, {"d.jpg", "d.jpg"}, {"e.jpg", "e.jpg"},
                                     {"unrelated.txt", "unrelated.txt"}}));
    // Survivors a, d, e become 0, 1, 2; lines of the deleted files and the unlinked line read -1.
    const std::map<std::string, int> expected = {
        {"A.JPG", 0}, {"B.JPG", -1}, {"C.JPG", -1}, {"D.JPG", 1}, {"E.JPG", 2}, {"F.JPG", -1},
        {"NONE.JPG", -1}, {"STALE.JPG", 6},  // beyond the list: down by the three removed
    };
    EXPECT_EQ(Links(), expected);
    for (const auto& line : checks) {
        const int f = line.Entry->FileIndex;
        // Only links inside the shortened list can be checked against a name, which leaves out -1
        // and the stale link.
        if (f >= 0 && size_t(f) < files.size()) {
            EXPECT_EQ(AsciiCase::ToUpper(files[size_t(f)]->Name), line.Name);
        }
    }
}

// A file that cannot go keeps its entry and its place; the walk goes on.
TEST_F(AdjacentDeletes, SkipsWriteProtectedAndVanishedFilesSilently)
{
    // On POSIX removing a file needs write access to its folder, not to the file, so b stays only
    // because MarkFiles declines a read-only file itself.
    ASSERT_EQ(chmod(dir.Full("b.jpg").c_str(), 0444), 0);
    // c vanishes after its entry was made; the walk must keep its entry and go on.
    ASSERT_EQ(unlink(dir.Full("c.jpg").c_str()), 0);

    MarkFiles(files, checks, maDelete, lkCRC32, NeverTerminated);

    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(dir.Snapshot(), (Files{{"a.jpg", "a.jpg"}, {"b.jpg", "b.jpg"}, {"d.jpg", "d.jpg"},
                                     {"e.jpg", "e.jpg"}, {"unrelated.txt", "unrelated.txt"}}));
    EXPECT_EQ(Links().at("B.JPG"), 1);
    EXPECT_EQ(Links().at("C.JPG"), 2);
    EXPECT_EQ(Links().at("F.JPG"), -1);
    // Only f was removed, and it lies before index 9, so the stale link drops by one: 9 - 1 = 8.
    EXPECT_EQ(Links().at("STALE.JPG"), 8);
}

TEST_F(AdjacentDeletes, RenamesSkipVanishedFilesSilently)
{
    // b cannot be renamed because it is gone; its entry keeps its old name while c and f still get
    // renamed.
    ASSERT_EQ(unlink(dir.Full("b.jpg").c_str()), 0);
    MarkFiles(files, checks, maRenameToBad, lkCRC32, NeverTerminated);
    EXPECT_EQ(NamesOf(files),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.BAD", "d.jpg", "e.jpg", "f.BAD"}));
}

TEST_F(AdjacentDeletes, UnwritableDirectoryChangesNothing)
{
    // MakeUnwritable can fail, for instance when running as root, and the test then has nothing to
    // check.
    if (!dir.MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
    const Files before = dir.Snapshot();
    const auto linksBefore = Links();
    // All three actions run on the same fixture; as none may change anything, each starts from the
    // same state.
    for (const TMarkAction action : {maRenameToBad, maAddBad, maDelete}) {
        MarkFiles(files, checks, action, lkCRC32, NeverTerminated);
        EXPECT_EQ(NamesOf(files),
                  (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}));
        EXPECT_EQ(Links(), linksBefore);
        EXPECT_EQ(dir.Snapshot(), before);
    }
}

TEST_F(AdjacentDeletes, StopsWhenAskedAndKeepsTheLinksOfWhatItDid)
{
    int asked = 0;
    // The third call answers true, so only a (verified, left alone) and b (deleted) are handled;
    // c, at index 2, then moves to 1 and f, at 5, to 4.
    MarkFiles(files, checks, maDelete, lkCRC32, [&] { return ++asked > 2; });  // visits a and b only

    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}));
    EXPECT_EQ(Links().at("B.JPG"), -1);
    EXPECT_EQ(Links().at("C.JPG"), 1);
    EXPECT_EQ(Links().at("F.JPG"), 4);
}

TEST(MarkFiles, EmptyListIsNoWork)
{
    TFileList files;
    TCheckList checks;
    // No entries and no lines: the call must simply return with the list still empty.
    MarkFiles(files, checks, maDelete, lkCRC32, NeverTerminated);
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
    // The queue and the one-shot launcher both run on the headless host, which stands in for the
    // owner thread's event loop.
    TPassQueue queue{host};
    TOneShotThreads oneShots(host, queue);
    std::vector<int> completions;
    // One outcome vector per launch; each thread fills only its own.
    std::vector<TMarkOutcome> outcomes[2];

    oneShots.Launch(std::make_unique<TMarkerThread>(files, checks, maAddBad, lkCRC32, outcomes[0]),
                    [&] { completions.push_back(1); });
    // A run over an empty list must still complete and call its completion step.
    oneShots.Launch(std::make_unique<TMarkerThread>(none, checks, maDelete, lkCRC32, outcomes[1]),
                    [&] { completions.push_back(2); });
    // Pumps the host until both completion steps have run and the queue has nothing left.
    host.RunUntil([&] { return completions.size() == 2 && queue.Idle(); });

    // Completions ran once each, in launch order.
    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"a.jpg.BAD", "b.jpg"}));
    // a.jpg.BAD holds "a.jpg" because Write stored the original name as contents; the verified b
    // is untouched.
    EXPECT_EQ(dir.Snapshot(), (Files{{"a.jpg.BAD", "a.jpg"}, {"b.jpg", "b.jpg"}}));
    // Each run hands its outcomes to its owner: one per bad file.
    ASSERT_EQ(outcomes[0].size(), 1u);
    EXPECT_EQ(outcomes[0][0].Result, mrChanged);
    EXPECT_TRUE(outcomes[1].empty());
    // No busy cursor is left held once both runs are done.
    EXPECT_EQ(host.BusyCount(), 0);
    EXPECT_TRUE(oneShots.Empty());
}

// What a user or another program may do between the examination that found
// a file bad and the confirmed action. The layout: top/album/photo.jpg is the
// bad file; elsewhere/album/photo.jpg is another file under the same name, of
// the same size, where a link could lead.
struct StaleCase {
    const char* label;
    // Runs after MakeEntry has recorded the identity, so whatever it alters lies between
    // examination and action.
    void (*change)(const ScratchDir& dir, TFileEntry& entry);
    TMarkReason reason;
};

constexpr const char* Examined = "examined bytes";
constexpr const char* SameLength = "restored bytes";

// Sets the modification time of path to seconds.nanoseconds.
void SetModified(const std::string& path, time_t seconds, long nanoseconds)
{
    // UTIME_OMIT leaves the access time as it is; AT_SYMLINK_NOFOLLOW sets the time on a link
    // itself rather than its target.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

const StaleCase StaleCases[] = {
    {"replaced_by_another_file_of_the_same_size_and_time",
     [](const ScratchDir& dir, TFileEntry& entry) {
         // Only the inode tells it apart: a good copy put back over the bad one.
         dir.Write("top/album/copy.jpg", SameLength);
         // ModifiedNs is split into whole seconds and the rest, e.g. 5000000007 gives 5 s and 7
         // ns, so the copy carries the recorded time exactly.
         SetModified(dir.Full("top/album/copy.jpg"), time_t(entry.Header->FIdentity.ModifiedNs / 1000000000),
                     long(entry.Header->FIdentity.ModifiedNs % 1000000000));
         // The rename swaps in a new inode under the same name, with the same size and time as the
         // examined file.
         ASSERT_EQ(rename(dir.Full("top/album/copy.jpg").c_str(), dir.Full("top/album/photo.jpg").c_str()), 0);
     },
     mkChangedSinceExamined},
    {"rewritten_in_place_at_the_same_size",
     [](const ScratchDir& dir, TFileEntry&) {
         // Same name, same inode and same size; only the bytes and the modification time differ
         // from what was examined.
         dir.Write("top/album/photo.jpg", SameLength);
         SetModified(dir.Full("top/album/photo.jpg"), 1234567890, 0);
     },
     mkChangedSinceExamined},
    {"grown", [](const ScratchDir& dir, TFileEntry&) { dir.Write("top/album/photo.jpg", "examined bytes and more"); },
     mkChangedSinceExamined},
    {"name_now_a_link_to_the_examined_file",
     [](const ScratchDir& dir, TFileEntry&) {
         // The name now leads through a link to the very bytes examined; the expected verdict is
         // still a change since examination.
         ASSERT_EQ(rename(dir.Full("top/album/photo.jpg").c_str(), dir.Full("top/album/kept.jpg").c_str()), 0);
         ASSERT_EQ(symlink("kept.jpg", dir.Full("top/album/photo.jpg").c_str()), 0);
     },
     mkChangedSinceExamined},
    {"folder_swapped_for_a_link_to_another_folder",
     [](const ScratchDir& dir, TFileEntry&) {
         // The folder becomes a link to elsewhere/album, which holds a photo.jpg of the same size;
         // this is reported as a changed folder.
         ASSERT_EQ(rename(dir.Full("top/album").c_str(), dir.Full("top/album.old").c_str()), 0);
         ASSERT_EQ(symlink("../elsewhere/album", dir.Full("top/album").c_str()), 0);
     },
     mkFolderChanged},
    {"folder_above_swapped_for_a_link",
     [](const ScratchDir& dir, TFileEntry&) {
         // Swapping the folder above the parent for a link is reported as the file having changed,
         // not as the folder.
         ASSERT_EQ(rename(dir.Full("top").c_str(), dir.Full("top.old").c_str()), 0);
         ASSERT_EQ(symlink("elsewhere", dir.Full("top").c_str()), 0);
     },
     mkChangedSinceExamined},
    {"folder_now_a_file",
     [](const ScratchDir& dir, TFileEntry&) {
         // Where the folder was there is now a regular file.
         ASSERT_EQ(rename(dir.Full("top/album").c_str(), dir.Full("top/album.old").c_str()), 0);
         dir.Write("top/album");
     },
     mkFolderChanged},
    {"removed", [](const ScratchDir& dir, TFileEntry&) { ASSERT_EQ(unlink(dir.Full("top/album/photo.jpg").c_str()), 0); },
     mkRemoved},
    {"folder_renamed_away",
     [](const ScratchDir& dir, TFileEntry&) {
         // Nothing is left at the folder's path, so the verdict is that the file was removed.
         ASSERT_EQ(rename(dir.Full("top/album").c_str(), dir.Full("top/album.old").c_str()), 0);
     },
     mkRemoved},
    {"never_examined", [](const ScratchDir&, TFileEntry& entry) { entry.Header.reset(); }, mkNotExamined},
    {"examined_without_identity",
     [](const ScratchDir&, TFileEntry& entry) { entry.Header = std::make_unique<TJFIFHeader>(); },
     mkNotExamined},
};

class StaleVerdict : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleVerdict, LeavesEveryFileAloneAndSaysWhy)
{
    const StaleCase& c = GetParam();
    for (const TMarkAction action : {maRenameToBad, maAddBad, maDelete}) {
        // Dry runs must meet the same checks and return the same reasons as acting.
        for (const TMarkMode mode : {mmAct, mmDryRun}) {
            SCOPED_TRACE("action " + std::to_string(action) + " mode " + std::to_string(mode));
            ScratchDir dir;
            // Parents come before children, so each MakeDirectory call finds its parent already
            // there.
            for (const char* folder : {"top", "top/album", "elsewhere", "elsewhere/album"})
                dir.MakeDirectory(folder);
            dir.Write("top/album/photo.jpg", Examined);
            dir.Write("elsewhere/album/photo.jpg", SameLength);
            TFileList files;
            // The entry records the album folder's full path; the outcome must report that path
            // even when it now leads elsewhere.
            files.push_back(MakeEntry(dir.Full("top/album"), "photo.jpg", fsCheckDiffers));
            c.change(dir, *files[0]);
            // Taken after the change, so only what MarkFiles does is compared.
            const Files before = dir.Snapshot();
            TCheckList checks;

            // The mode goes in as the sixth argument; calls without it elsewhere in these tests
            // act.
            const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, action, lkCRC32, NeverTerminated, mode);

            EXPECT_EQ(dir.Snapshot(), before);
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(files[0]->Name, "photo.jpg");
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].Result, mrSkipped);
            EXPECT_EQ(outcomes[0].Reason, c.reason) << outcomes[0].ReasonText();
            EXPECT_EQ(outcomes[0].Path, dir.Full("top/album"));
            EXPECT_EQ(outcomes[0].Name, "photo.jpg");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Marking, StaleVerdict, ::testing::ValuesIn(StaleCases),
                         [](const auto& info) { return std::string(info.param.label); });

// What each bad file's outcome tells, acting and in a dry run: the dry run
// foresees what acting meets and changes nothing.
struct OutcomeCase {
    const char* label;
    TMarkAction action;
    const char* name;
    const char* existing;  // another file in the folder, or null
    // Set to 0444 before the entry is made, so the recorded identity describes the protected file.
    bool writeProtected;
    TMarkResult result;    // when acting; a dry run says mrWouldChange for mrChanged
    TMarkReason reason;
    const char* newName;
};

// A read-only file may still be renamed, since that needs only the folder's permission, but it is
// not deleted; an already marked name gives mrUnchanged with an empty new name.
const OutcomeCase OutcomeCases[] = {
    {"renamed", maRenameToBad, "photo.jpg", nullptr, false, mrChanged, mkNone, "photo.BAD"},
    {"rename_target_taken", maRenameToBad, "photo.jpg", "photo.BAD", false, mrSkipped, mkTargetExists, "photo.BAD"},
    {"added", maAddBad, "photo.jpg", nullptr, false, mrChanged, mkNone, "photo.jpg.BAD"},
    {"add_target_taken", maAddBad, "photo.jpg", "photo.jpg.BAD", false, mrSkipped, mkTargetExists, "photo.jpg.BAD"},
    {"already_marked", maAddBad, "photo.jpg.bad", nullptr, false, mrUnchanged, mkAlreadyMarked, ""},
    {"write_protected_file_renamed", maRenameToBad, "photo.jpg", nullptr, true, mrChanged, mkNone, "photo.BAD"},
    {"deleted", maDelete, "photo.jpg", nullptr, false, mrChanged, mkNone, ""},
    {"write_protected_not_deleted", maDelete, "photo.jpg", nullptr, true, mrSkipped, mkWriteProtected, ""},
};

class MarkOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(MarkOutcome, TellsWhatBecameOfTheFile)
{
    const OutcomeCase& c = GetParam();
    for (const TMarkMode mode : {mmAct, mmDryRun}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ScratchDir dir;
        // The contents are the name, so after a rename the file under the new name must hold the
        // old name.
        dir.Write(c.name);
        if (c.existing)
            dir.Write(c.existing);
        if (c.writeProtected) {
            ASSERT_EQ(chmod(dir.Full(c.name).c_str(), 0444), 0);
        }
        TFileList files;
        files.push_back(MakeEntry(dir.Path(), c.name, fsSizeDiffers));
        // Verified, so MarkFiles gives no outcome for it and leaves it alone.
        files.push_back(MakeEntry(dir.Path(), "good.jpg", fsVerified));  // no outcome for it
        TCheckList checks;
        const Files before = dir.Snapshot();

        const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, c.action, lkCRC32, NeverTerminated, mode);

        ASSERT_EQ(outcomes.size(), 1u);
        const bool acted = mode == mmAct && c.result == mrChanged;
        // A dry run reports mrWouldChange where acting would change; skips and unchanged results
        // read the same in both modes, so it detects taken targets and protection without acting.
        const TMarkResult expected = mode == mmDryRun && c.result == mrChanged ? mrWouldChange : c.result;
        EXPECT_EQ(outcomes[0].Result, expected);
        EXPECT_EQ(outcomes[0].Reason, c.reason) << outcomes[0].ReasonText();
        // ReasonText is the table text indexed by the reason.
        EXPECT_EQ(outcomes[0].ReasonText(), MarkReasonTexts[c.reason]);
        EXPECT_EQ(outcomes[0].Name, c.name);
        EXPECT_EQ(outcomes[0].NewName, c.newName);
        if (!acted) {
            EXPECT_EQ(dir.Snapshot(), before);
            EXPECT_EQ(files.size(), 2u);
            EXPECT_EQ(files[0]->Name, c.name);
        } else if (c.action == maDelete) {
            EXPECT_EQ(files.size(), 1u);
            EXPECT_EQ(dir.Snapshot().count(c.name), 0u);
        } else {
            EXPECT_EQ(files[0]->Name, c.newName);
            EXPECT_EQ(dir.Snapshot().at(c.newName), c.name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Marking, MarkOutcome, ::testing::ValuesIn(OutcomeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MarkOutcome, CarriesTheSystemsTextForOtherFailures)
{
    ScratchDir dir;
    dir.MakeDirectory("locked");
    dir.Write("locked/photo.jpg");
    TFileList files;
    files.push_back(MakeEntry(dir.Full("locked"), "photo.jpg", fsCheckDiffers));
    // Made unwritable after the entry was recorded, so the rename itself fails with an error from
    // the system.
    if (!dir.MakeUnwritable(dir.Full("locked")))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";
    TCheckList checks;
    const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, maRenameToBad, lkCRC32, NeverTerminated);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Result, mrSkipped);
    EXPECT_EQ(outcomes[0].Reason, mkSystemError);
    EXPECT_FALSE(outcomes[0].ReasonText().empty());
    // For a system failure the reason text is the system's own message, which must not be empty.
    EXPECT_EQ(outcomes[0].ReasonText(), outcomes[0].SystemError);
}

// What `cp -p` of a backup over path does: the bytes replaced in the same
// inode, the modification time put back as it was. Only the status-change
// time moves; the clock that stamps it may be coarse, so the write is made
// again until it has.
void RestoreKeepingTimes(const std::string& path, const std::string& bytes)
{
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Truncating in place keeps the same inode, unlike writing a new file and renaming it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // Puts back the access and modification times read before the write.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);
        // Returns once the status-change time differs; at most 200 tries with 5 ms sleeps between
        // them, about one second in all.
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FAIL() << "the status-change time of " << path << " never moved";
}

uint32_t Crc32Of(const std::string& bytes)
{
    // A seed of 0 gives the plain CRC-32 of the bytes, the figure a list line holds.
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

constexpr const char* GoodBytes = "good bytes";  // what the line lists

// A bad file read again just before the action: what happened to it (or to
// its line) since its examination decides whether the verdict still holds.
struct RereadCase {
    const char* label;
    TFileStatus status;
    const char* examined;  // the bytes the examination saw
    // Applied after the entry is recorded; it may change the file at path, the line, or neither.
    void (*change)(const std::string& path, TCheckEntry& line);
    TMarkResult result;  // when acting; a dry run says mrWouldChange for mrChanged
    TMarkReason reason;
};

// "bad  bytes" has two spaces so it is 10 bytes like "good bytes": only the CRC differs, while
// "bad" (3 bytes) also differs in size. Putting back other bad bytes with the old times changes
// only the status-change time and contents, giving mkChangedSinceExamined.
const RereadCase RereadCases[] = {
    {"good_copy_put_back_with_its_times", fsCheckDiffers, "bad  bytes",
     [](const std::string& path, TCheckEntry&) { RestoreKeepingTimes(path, GoodBytes); }, mrSkipped, mkAgreesNow},
    {"good_copy_of_the_listed_size_put_back", fsSizeDiffers, "bad",
     [](const std::string& path, TCheckEntry&) { RestoreKeepingTimes(path, GoodBytes); }, mrSkipped, mkAgreesNow},
    {"line_corrected_since", fsCheckDiffers, "bad  bytes",
     [](const std::string&, TCheckEntry& line) { line.CheckFigure = Crc32Of("bad  bytes"); }, mrSkipped,
     mkAgreesNow},
    {"another_bad_copy_put_back_with_its_times", fsCheckDiffers, "bad  bytes",
     [](const std::string& path, TCheckEntry&) { RestoreKeepingTimes(path, "BAD  BYTES"); }, mrSkipped,
     mkChangedSinceExamined},
    {"unchanged_and_still_bad", fsCheckDiffers, "bad  bytes", [](const std::string&, TCheckEntry&) {}, mrChanged,
     mkNone},
    {"size_still_differs", fsSizeDiffers, "bad", [](const std::string&, TCheckEntry&) {}, mrChanged, mkNone},
};

class ReadAgain : public ::testing::TestWithParam<RereadCase> {};

TEST_P(ReadAgain, ActsOnlyWhileTheVerdictStillHolds)
{
    const RereadCase& c = GetParam();
    for (const TMarkAction action : {maRenameToBad, maAddBad, maDelete}) {
        for (const TMarkMode mode : {mmAct, mmDryRun}) {
            SCOPED_TRACE("action " + std::to_string(action) + " mode " + std::to_string(mode));
            ScratchDir dir;
            const std::string path = dir.Write("photo.jpg", c.examined);
            TFileList files;
            files.push_back(MakeEntry(dir.Path(), "photo.jpg", c.status));
            files[0]->ListIndex = 0;
            TCheckList checks;
            auto line = std::make_unique<TCheckEntry>();
            // The listed size is 10, the length of GoodBytes.
            line->Size = int64_t(std::string(GoodBytes).size());
            line->CheckFigure = Crc32Of(GoodBytes);
            line->FileIndex = 0;
            checks.Append("PHOTO.JPG", std::move(line));
            // The line is changed in place through the list, after the examination was recorded.
            c.change(path, checks.Entry(0));
            const Files before = dir.Snapshot();

            const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, action, lkCRC32, NeverTerminated, mode);

            ASSERT_EQ(outcomes.size(), 1u);
            const TMarkResult expected = mode == mmDryRun && c.result == mrChanged ? mrWouldChange : c.result;
            EXPECT_EQ(outcomes[0].Result, expected);
            EXPECT_EQ(outcomes[0].Reason, c.reason) << outcomes[0].ReasonText();
            if (mode == mmDryRun || c.result != mrChanged) {
                EXPECT_EQ(dir.Snapshot(), before);
                ASSERT_EQ(files.size(), 1u);
                EXPECT_EQ(files[0]->Name, "photo.jpg");
            } else {
                // Acting with any of the three actions leaves nothing under the old name.
                EXPECT_EQ(dir.Snapshot().count("photo.jpg"), 0u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Marking, ReadAgain, ::testing::ValuesIn(RereadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Against a hash list the figure that made a file bad is its hash: read
// again, the file is judged by the whole hash, as verification judged it.
TEST(ReadAgain, JudgesAHashListByItsHash)
{
    const std::string badHash = "35951fb7df84a6b2e329806d46e4346b9826cb2f8a0063ef6a384e9249930bf8";  // "bad  bytes"
    const std::string goodHash = "d6004ba597d097dfd95ac55076dbf03325b89d41b94fe8366c310a779ae57be5";  // "good bytes"
    for (const bool corrected : {true, false}) {
        SCOPED_TRACE(corrected ? "line corrected since" : "line as it was");
        ScratchDir dir;
        dir.Write("photo.jpg", "bad  bytes");
        TFileList files;
        files.push_back(MakeEntry(dir.Path(), "photo.jpg", fsCheckDiffers));
        files[0]->ListIndex = 0;
        TCheckList checks;
        auto line = std::make_unique<TCheckEntry>();
        // With no size listed, only the hash can decide.
        line->Size = SizeNotListed;
        line->Hash = corrected ? badHash : goodHash;
        // The line carries the full hash and the figure taken from its prefix; with lkSHA256 the
        // file read again is compared with the whole hash.
        line->CheckFigure = HashPrefixFigure(line->Hash);
        line->FileIndex = 0;
        checks.Append("PHOTO.JPG", std::move(line));

        const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, maDelete, lkSHA256, NeverTerminated);

        ASSERT_EQ(outcomes.size(), 1u);
        // With the corrected line the file agrees now and stays; with the old line it is still bad
        // and is deleted.
        EXPECT_EQ(outcomes[0].Result, corrected ? mrSkipped : mrChanged);
        EXPECT_EQ(outcomes[0].Reason, corrected ? mkAgreesNow : mkNone) << outcomes[0].ReasonText();
        EXPECT_EQ(dir.Snapshot().count("photo.jpg"), corrected ? 1u : 0u);
    }
}

// A file found damaged by the deep check is decoded again: one that now
// decodes whole (a good copy put back) stays, one still damaged goes.
TEST(ReadAgain, DecodesADamagedFileAgain)
{
    const std::filesystem::path photo =
        std::filesystem::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testorig.jpg";
    std::ifstream in(photo, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 1000u);
    ScratchDir dir;
    // Half the bytes of a real JPEG, so it cannot decode whole.
    const std::string damaged = whole.substr(0, whole.size() / 2);
    dir.Write("restored.jpg", damaged);
    dir.Write("damaged.jpg", damaged);
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), "damaged.jpg", fsDamaged));
    files.push_back(MakeEntry(dir.Path(), "restored.jpg", fsDamaged));
    // Both were recorded with the damaged bytes; restored.jpg then gets the whole file with its
    // times kept, so only the decode tells it apart.
    RestoreKeepingTimes(dir.Full("restored.jpg"), whole);
    TCheckList checks;

    const std::vector<TMarkOutcome> outcomes = MarkFiles(files, checks, maDelete, lkCRC32, NeverTerminated);

    // Outcomes come in list order: damaged.jpg first, deleted; restored.jpg second, kept as intact
    // now.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].Result, mrChanged) << outcomes[0].ReasonText();
    EXPECT_EQ(outcomes[1].Result, mrSkipped);
    EXPECT_EQ(outcomes[1].Reason, mkIntactNow) << outcomes[1].ReasonText();
    EXPECT_EQ(NamesOf(files), (std::vector<std::string>{"restored.jpg"}));
    EXPECT_EQ(dir.Snapshot(), (Files{{"restored.jpg", whole}}));
}

} // namespace
