// Editing the verification list from the grid, and renaming files after it.
// The faults these catch: a line added or forced with the wrong figure kind, a
// broken link followed, a rename that replaces another file, and a crafted
// list name that would move a file out of its directory.
#include "lists/checklistedit.h"
#include "lists/markfiles.h"
#include "lists/renametolist.h"

#include "core/examinedidentity.h"
#include "core/scratchdir.h"
#include "model/asciicase.h"
#include "workers/algorithms/wildcard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Files = std::map<std::string, std::string>;
using namespace CheckListEdit;

std::unique_ptr<TFileEntry> MakeEntry(const std::string& path, const std::string& name,
                                      bool examined = true)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = path;
    entry->Name = name;
    entry->Size = 5000000000;  // beyond 32 bits: sizes stay whole
    entry->Status = fsUnlisted;
    if (examined) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FWidth = 640;
        header->FHeight = 480;
        header->FCRC32 = 0xC0C0C0C0;
        header->FChecksum = 0x5555AAAA;
        header->FChecksum32K = 0x32323232;
        entry->Header = std::move(header);
    }
    return entry;
}

void AddLinkedLine(TCheckList& checks, const std::string& name, int fileIndex,
                   const std::string& description = {})
{
    auto line = std::make_unique<TCheckEntry>();
    line->FileIndex = fileIndex;
    line->Size = 1;
    line->CheckFigure = 1;
    line->Description = description;
    checks.Append(name, std::move(line));
}

// Links file `index` to the line of that name (as verification does).
void Link(TFileList& files, TCheckList& checks, int index, const std::string& lineName)
{
    const int line = checks.Find(lineName);
    files[size_t(index)]->ListIndex = line;
    checks.Entry(line).FileIndex = index;
}

TEST(AddLine, RefusesFilesThatAreMissingListedOrNotExamined)
{
    TFileList files;
    files.push_back(MakeEntry("/d", "listed.jpg"));
    files[0]->ListIndex = 0;
    files.push_back(MakeEntry("/d", "unexamined.jpg", false));
    files.push_back(MakeEntry("/d", "fresh.jpg"));
    TCheckList checks;

    EXPECT_EQ(FileToAdd(files, -1), nullptr);
    EXPECT_EQ(FileToAdd(files, 3), nullptr);
    EXPECT_EQ(FileToAdd(files, 0), nullptr);
    EXPECT_EQ(FileToAdd(files, 1), nullptr);
    EXPECT_EQ(FileToAdd(files, 2), files[2].get());
    for (int index : {-1, 0, 1, 3})
        EXPECT_EQ(AddLine(files, checks, index, "", lkCRC32), -1);
    EXPECT_TRUE(checks.Empty());
    EXPECT_EQ(files[1]->Status, fsUnlisted);
}

struct FigureCase {
    TListCheckKind listCheckKind;
    uint32_t figure;
};

class LineFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(LineFigure, AddAndForceTakeTheFigureOfTheListsKind)
{
    const FigureCase c = GetParam();
    TFileList files;
    files.push_back(MakeEntry("/d", "A.JPG"));
    files.push_back(MakeEntry("/d", "b.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, "B.JPG", 1, "kept");
    files[1]->ListIndex = 0;
    files[1]->Status = fsCheckDiffers;

    const int added = AddLine(files, checks, 0, "sunset", c.listCheckKind);
    ASSERT_EQ(added, 0);  // A.JPG sorts before B.JPG
    EXPECT_EQ(checks.Name(0), "A.JPG");
    const TCheckEntry& line = checks.Entry(0);
    EXPECT_EQ(line.Size, 5000000000);
    EXPECT_EQ(line.Width, 640);
    EXPECT_EQ(line.Height, 480);
    EXPECT_EQ(line.CheckFigure, c.figure);
    EXPECT_EQ(line.Description, "sunset");
    EXPECT_EQ(line.FileIndex, -1);
    EXPECT_EQ(files[0]->Status, fsVerified);

    // The insertion moved B.JPG; verification would relink it, as here.
    Link(files, checks, 1, "B.JPG");
    ASSERT_EQ(CheckForce(files, checks, 1), fcReady);
    ASSERT_TRUE(ForceLine(files, checks, 1, c.listCheckKind));
    const TCheckEntry& forced = checks.Entry(1);
    EXPECT_EQ(checks.Name(1), "B.JPG");
    EXPECT_EQ(forced.Description, "kept");
    EXPECT_EQ(forced.Size, 5000000000);
    EXPECT_EQ(forced.Width, 640);
    EXPECT_EQ(forced.CheckFigure, c.figure);
    EXPECT_EQ(files[1]->Status, fsVerified);
}

INSTANTIATE_TEST_SUITE_P(ListEditing, LineFigure,
                         ::testing::Values(FigureCase{lkNone, 0xC0C0C0C0}, FigureCase{lkCRC32, 0xC0C0C0C0},
                                           FigureCase{lkChecksum, 0x5555AAAA}, FigureCase{lkChecksum32K, 0x32323232}));

TEST(AddLine, KeepsTheEntrysSpellingAndAddsBesideAnEqualName)
{
    TFileList files;
    files.push_back(MakeEntry("/d", "x.jpeg"));
    files.push_back(MakeEntry("/e", "Photo.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, "PHOTO.JPG", -1);
    AddLinkedLine(checks, "Z.JPG", -1);

    EXPECT_EQ(AddLine(files, checks, 0, "", lkCRC32), 1);
    EXPECT_EQ(checks.Name(1), "x.jpeg");
    EXPECT_GE(AddLine(files, checks, 1, "", lkCRC32), 0);
    ASSERT_EQ(checks.Count(), 4);
    EXPECT_EQ(AsciiCase::Compare(checks.Name(0), "photo.jpg"), 0);
    EXPECT_EQ(AsciiCase::Compare(checks.Name(1), "photo.jpg"), 0);
    for (int i = 1; i < checks.Count(); ++i)
        EXPECT_LE(AsciiCase::Compare(checks.Name(i - 1), checks.Name(i)), 0);
}

// Each way a link can fail: no line, a line index beyond the list, and a line
// that names another file.
TEST(ForceLine, FollowsOnlySoundLinks)
{
    TFileList files;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
        files.push_back(MakeEntry("/d", name));
    files[4]->Header.reset();
    TCheckList checks;
    AddLinkedLine(checks, "A.JPG", 3);  // names d, not a
    AddLinkedLine(checks, "D.JPG", 3);
    AddLinkedLine(checks, "E.JPG", 4);
    files[0]->ListIndex = 0;
    files[1]->ListIndex = -1;
    files[2]->ListIndex = 7;
    files[3]->ListIndex = 1;
    files[4]->ListIndex = 2;

    EXPECT_EQ(CheckForce(files, checks, 5), fcNoFile);
    EXPECT_EQ(CheckForce(files, checks, -1), fcNoFile);
    EXPECT_EQ(CheckForce(files, checks, 0), fcBrokenLink);
    EXPECT_EQ(CheckForce(files, checks, 1), fcBrokenLink);
    EXPECT_EQ(CheckForce(files, checks, 2), fcBrokenLink);
    EXPECT_EQ(CheckForce(files, checks, 3), fcReady);
    EXPECT_EQ(CheckForce(files, checks, 4), fcNotExamined);
    for (int index : {0, 1, 2, 4})
        EXPECT_FALSE(ForceLine(files, checks, index, lkCRC32));
    for (const auto& line : checks)
        EXPECT_EQ(line.Entry->Size, 1);
}

TEST(UncheckAndClear, UnlinksAndUnchecksEveryFile)
{
    TFileList files;
    files.push_back(MakeEntry("/d", "a.jpg"));
    files.push_back(MakeEntry("/d", "b.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, "A.JPG", 0);
    Link(files, checks, 0, "A.JPG");
    files[0]->Status = fsVerified;
    files[1]->Status = fsCheckDiffers;

    UncheckAndClear(files, checks);
    EXPECT_TRUE(checks.Empty());
    for (const auto& entry : files) {
        EXPECT_EQ(entry->Status, fsUnchecked);
        EXPECT_EQ(entry->ListIndex, -1);
    }
}

struct RenameCase {
    const char* label;
    const char* lineName;
    const char* fileName;
    const char* renamed;  // the file's name afterwards; equal to fileName when untouched
};

class RenameToListCase : public ::testing::TestWithParam<RenameCase> {};

// One linked file in a directory with a subdirectory and a file beside it;
// afterwards only the linked file may have changed, and only its name.
TEST_P(RenameToListCase, RenamesOnlyWithinTheDirectory)
{
    const RenameCase& c = GetParam();
    ScratchDir dir;
    dir.MakeDirectory("sub");
    dir.MakeDirectory("sub/inner");
    dir.Write("sub/inner/beside.jpg");
    const std::string where = dir.Full("sub/inner");
    dir.Write(std::string("sub/inner/") + c.fileName, "bytes");
    TFileList files;
    files.push_back(MakeEntry(where, c.fileName));
    TCheckList checks;
    AddLinkedLine(checks, c.lineName, 0);

    Files expected = dir.Snapshot();
    expected.erase(std::string("sub/inner/") + c.fileName);
    expected[std::string("sub/inner/") + c.renamed] = "bytes";

    const int count = RenameToList(files, checks);
    EXPECT_EQ(count, std::string(c.renamed) != c.fileName ? 1 : 0);
    EXPECT_EQ(files[0]->Name, c.renamed);
    EXPECT_EQ(dir.Snapshot(), expected);
}

const RenameCase RenameCases[] = {
    {"case_of_the_stem", "PHOTO.JPG", "photo.jpg", "PHOTO.jpg"},
    {"stem_already_equal", "Photo.JPG", "Photo.jpg", "Photo.jpg"},
    {"rest_after_first_dot_kept", "A.JPG", "a.b", "A.b"},
    {"only_up_to_the_first_dot", "IMG.JPG", "img.jpg.BAD", "IMG.jpg.BAD"},
    {"different_stem", "other.JPG", "a.jpg", "other.jpg"},
    // Crafted names: none may leave the directory or name it or its parent.
    // A stem of a lone dot would hide the file: refused.
    {"dot_first_would_hide", "../x.JPG", "x.jpg", "x.jpg"},
    {"control_character_in_stem", "a\tb.JPG", "x.jpg", "x.jpg"},
    {"direction_override_in_stem", "a\xE2\x80\xAE" "b.JPG", "x.jpg", "x.jpg"},
    {"separator_in_stem", "inner/x.JPG", "x.jpg", "x.jpg"},
    {"parent_in_stem", "sub/../../x.", "x.jpg", "x.jpg"},
    {"absolute_stem", "/tmp/x.", "x.jpg", "x.jpg"},
    {"makes_dot", "../x.", "a.", "a."},
    {"makes_dot_dot", "../x.", "a..", "a.."},
    {"makes_dot_from_undotted_name", "..", "abc", "abc"},
};
INSTANTIATE_TEST_SUITE_P(ListEditing, RenameToListCase, ::testing::ValuesIn(RenameCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RenameToList, SkipsANulInTheListName)
{
    ScratchDir dir;
    dir.Write("x.jpg");
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), "x.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, std::string("a\0b.JPG", 7), 0);
    EXPECT_EQ(RenameToList(files, checks), 0);
    EXPECT_EQ(dir.Snapshot(), (Files{{"x.jpg", "x.jpg"}}));
}

TEST(RenameToList, NeverReplacesAnotherFile)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    dir.Write("PHOTO.jpg");
    const Files before = dir.Snapshot();
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), "photo.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, "PHOTO.JPG", 0);

    EXPECT_EQ(RenameToList(files, checks), 0);
    EXPECT_EQ(files[0]->Name, "photo.jpg");
    EXPECT_EQ(dir.Snapshot(), before);
}

TEST(RenameToList, SkipsLinksOutsideTheListAndVanishedFiles)
{
    ScratchDir dir;
    dir.Write("b.jpg");
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), "a.jpg"));  // removed behind the tool's back
    files.push_back(MakeEntry(dir.Path(), "b.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, "A.JPG", 0);
    AddLinkedLine(checks, "B.JPG", 1);
    AddLinkedLine(checks, "C.JPG", 2);
    AddLinkedLine(checks, "D.JPG", -1);

    EXPECT_EQ(RenameToList(files, checks), 1);
    EXPECT_EQ(files[0]->Name, "a.jpg");
    EXPECT_EQ(files[1]->Name, "B.jpg");
    EXPECT_EQ(dir.Snapshot(), (Files{{"B.jpg", "b.jpg"}}));
}

TEST(RenameToList, UnwritableDirectoryChangesNothing)
{
    ScratchDir dir;
    dir.Write("photo.jpg");
    TFileList files;
    files.push_back(MakeEntry(dir.Path(), "photo.jpg"));
    TCheckList checks;
    AddLinkedLine(checks, "PHOTO.JPG", 0);
    if (!dir.MakeUnwritable(dir.Path()))
        GTEST_SKIP() << "cannot make a directory unwritable here (no immutable flag, running as root)";

    EXPECT_EQ(RenameToList(files, checks), 0);
    EXPECT_EQ(files[0]->Name, "photo.jpg");
    EXPECT_EQ(dir.Snapshot(), (Files{{"photo.jpg", "photo.jpg"}}));
}

// After a delete the lines of the deleted files lose their links, so renaming
// after the list afterwards cannot reach the files that moved up in their place.
TEST(RenameToList, AfterDeletingNeverRenamesAnotherFileAfterAFreedLine)
{
    ScratchDir dir;
    TFileList files;
    TCheckList checks;
    const char* names[] = {"a.jpg", "b.jpg", "c.jpg"};
    for (int i = 0; i < 3; ++i) {
        dir.Write(names[i]);
        files.push_back(MakeEntry(dir.Path(), names[i]));
    }
    AddLinkedLine(checks, "A.JPG", 0);
    AddLinkedLine(checks, "B.JPG", 1);
    AddLinkedLine(checks, "Zed.JPG", 2);  // would rename c.jpg
    for (int i = 0; i < 3; ++i)
        files[size_t(i)]->ListIndex = i;
    files[0]->Status = fsSizeDiffers;
    files[1]->Status = fsCheckDiffers;
    for (const auto& entry : files)
        RecordIdentity(*entry);

    MarkFiles(files, checks, maDelete, lkCRC32, [] { return false; });
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(RenameToList(files, checks), 1);
    EXPECT_EQ(dir.Snapshot(), (Files{{"Zed.jpg", "c.jpg"}}));
}

// Renaming files paired with a line of another name. Each case is one paired
// file in a folder with another file beside it; afterwards only the paired
// file may have changed, and only to its line's name in that same folder.
struct PairRenameCase {
    const char* label;
    const char* lineName;
    const char* renamed;  // the file's name afterwards; "x.jpg" when untouched
    TMarkReason refused = mkNone;  // the reason a name is refused with
};

// As the search finds files with its default pattern.
bool Searched(std::string_view name)
{
    return WildcardMatch("*.JPG*", name);
}

class RenameToListNamesCase : public ::testing::TestWithParam<PairRenameCase> {};

TEST_P(RenameToListNamesCase, GivesTheLineNameInTheFilesOwnFolder)
{
    const PairRenameCase& c = GetParam();
    ScratchDir dir;
    dir.MakeDirectory("sub");
    dir.Write("sub/taken.jpg", "other");
    dir.Write("sub/x.jpg", "bytes");
    TFileList files;
    files.push_back(MakeEntry(dir.Full("sub"), "x.jpg"));
    files[0]->Status = fsRenamed;
    RecordIdentity(*files[0]);
    TCheckList checks;
    AddLinkedLine(checks, c.lineName, 0);
    files[0]->ListIndex = 0;

    Files expected = dir.Snapshot();
    expected.erase("sub/x.jpg");
    expected[std::string("sub/") + c.renamed] = "bytes";
    const bool renames = std::string(c.renamed) != "x.jpg";

    const std::vector<int32_t> due = FilesToRenameToList(files, checks);
    EXPECT_EQ(due.size(), std::string(c.lineName) == "taken.jpg" || renames || c.refused != mkNone ? 1u : 0u);
    const std::vector<TMarkOutcome> outcomes = RenameToListNames(files, checks, due, Searched);
    EXPECT_EQ(files[0]->Name, c.renamed);
    EXPECT_EQ(dir.Snapshot(), expected);
    if (!outcomes.empty()) {
        EXPECT_EQ(outcomes[0].Result, renames ? mrChanged : mrSkipped);
    }
    if (c.refused != mkNone) {
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].Reason, c.refused);
        EXPECT_NE(outcomes[0].ReasonText(), "");
    }
}

const PairRenameCase PairRenameCases[] = {
    {"line_name", "IMG_0001.JPG", "IMG_0001.JPG"},
    {"path_line_stays_in_the_folder", "2019/IMG_0001.JPG", "IMG_0001.JPG"},
    {"never_replaces_a_file", "taken.jpg", "x.jpg"},
    {"already_so_named", "x.jpg", "x.jpg"},
    // A name with a separator gives only its last part; nothing that names
    // a folder is taken.
    {"ends_in_a_separator", "sub/", "x.jpg"},
    {"parent", "a/..", "x.jpg"},
    {"dot", ".", "x.jpg"},
    // Names that would mislead or lose the photo are refused with a reason.
    {"control_character", "IMG\x01.JPG", "x.jpg", mkNameHasControl},
    {"delete_character", "IMG\x7F.JPG", "x.jpg", mkNameHasControl},
    {"line_break", "IMG\n.JPG", "x.jpg", mkNameHasControl},
    {"right_to_left_override", "IMG\xE2\x80\xAEGPJ.exe", "x.jpg", mkNameHasOverride},
    {"first_strong_isolate", "IMG\xE2\x81\xA8.JPG", "x.jpg", mkNameHasOverride},
    {"leading_dot", ".IMG_0001.JPG", "x.jpg", mkNameHidden},
    {"outside_the_search_pattern", "IMG_0001.png", "x.jpg", mkNameNotSearched},
    // Other characters of the same ranges are names like any other.
    {"narrow_no_break_space", "IMG\xE2\x80\xAF" "1.JPG", "IMG\xE2\x80\xAF" "1.JPG"},
};
INSTANTIATE_TEST_SUITE_P(ListEditing, RenameToListNamesCase, ::testing::ValuesIn(PairRenameCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RenameToListNames, OnlyPairsAndOnlyTheExaminedFile)
{
    ScratchDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        dir.Write(name);
    TFileList files;
    TCheckList checks;
    const TFileStatus statuses[] = {fsRenamed, fsMetadataChanged, fsCheckDiffers, fsRenamed};
    const char* lineNames[] = {"A1.JPG", "B1.JPG", "C1.JPG", "D1.JPG"};
    for (int i = 0; i < 4; ++i) {
        files.push_back(MakeEntry(dir.Path(), std::string(1, char('a' + i)) + ".jpg"));
        files.back()->Status = statuses[i];
        files.back()->ListIndex = i;
        RecordIdentity(*files.back());
        AddLinkedLine(checks, lineNames[i], i);
    }
    dir.Write("d.jpg", "replaced since the examination");

    const std::vector<int32_t> due = FilesToRenameToList(files, checks);
    EXPECT_EQ(due, (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(FilesToRenameToList(files, checks, 2), std::vector<int32_t>{});
    EXPECT_EQ(FilesToRenameToList(files, checks, 1), std::vector<int32_t>{1});

    const std::vector<TMarkOutcome> outcomes = RenameToListNames(files, checks, due, Searched);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[2].Reason, mkChangedSinceExamined);
    EXPECT_EQ(dir.Snapshot(), (Files{{"A1.JPG", "a.jpg"},
                                     {"B1.JPG", "b.jpg"},
                                     {"c.jpg", "c.jpg"},
                                     {"d.jpg", "replaced since the examination"}}));
    // The stem-mending rename takes only the file matched by name; the pair
    // it could not rename is left to this one.
    EXPECT_EQ(RenameToList(files, checks), 1);
    EXPECT_EQ(files[2]->Name, "C1.jpg");
    EXPECT_EQ(files[3]->Name, "d.jpg");
}

// Photos whose names were swapped or renumbered each want a name another of
// them holds: they step aside through a temporary name, and a step that
// fails leaves every file under its old name or its new one.
struct ChainRenameCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> renames;  // file, its line's name
    std::vector<const char*> strangers;                           // other files in the folder
    Files after;                                                  // name -> content (the old name)
    std::vector<TMarkResult> results;                             // one per rename
};

class RenameChains : public ::testing::TestWithParam<ChainRenameCase> {};

TEST_P(RenameChains, NoFileIsLostOrReplaced)
{
    const ChainRenameCase& c = GetParam();
    ScratchDir dir;
    for (const char* name : c.strangers)
        dir.Write(name);
    TFileList files;
    TCheckList checks;
    for (const auto& [name, lineName] : c.renames) {
        dir.Write(name);
        files.push_back(MakeEntry(dir.Path(), name));
        files.back()->Status = fsRenamed;
        files.back()->ListIndex = checks.Count();
        RecordIdentity(*files.back());
        AddLinkedLine(checks, lineName, int(files.size()) - 1);
    }

    for (const TMarkMode mode : {mmDryRun, mmAct}) {
        const std::vector<TMarkOutcome> outcomes =
            RenameToListNames(files, checks, FilesToRenameToList(files, checks), Searched, mode);
        ASSERT_EQ(outcomes.size(), c.results.size());
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(outcomes[i].Name);
            EXPECT_EQ(outcomes[i].NewName, c.renames[i].second);
            if (mode == mmAct) {
                EXPECT_EQ(outcomes[i].Result, c.results[i]);
            } else {
                // A dry run sees only the file in the way that stays.
                const bool blocked = std::any_of(c.strangers.begin(), c.strangers.end(), [&](const char* name) {
                    return outcomes[i].NewName == name;
                });
                EXPECT_EQ(outcomes[i].Result, blocked ? mrSkipped : mrWouldChange);
            }
            const bool renamed = mode == mmAct && outcomes[i].Result == mrChanged;
            EXPECT_EQ(files[i]->Name, renamed ? c.renames[i].second : c.renames[i].first);
        }
    }
    EXPECT_EQ(dir.Snapshot(), c.after);
}

const ChainRenameCase ChainRenameCases[] = {
    {"swap",
     {{"IMG_0003.JPG", "IMG_0004.JPG"}, {"IMG_0004.JPG", "IMG_0003.JPG"}},
     {},
     {{"IMG_0003.JPG", "IMG_0004.JPG"}, {"IMG_0004.JPG", "IMG_0003.JPG"}},
     {mrChanged, mrChanged}},
    {"renumbered",
     {{"IMG_0001.JPG", "IMG_0002.JPG"}, {"IMG_0002.JPG", "IMG_0003.JPG"}},
     {"IMG_0004.JPG"},
     {{"IMG_0002.JPG", "IMG_0001.JPG"}, {"IMG_0003.JPG", "IMG_0002.JPG"}, {"IMG_0004.JPG", "IMG_0004.JPG"}},
     {mrChanged, mrChanged}},
    {"three_in_a_ring",
     {{"a.jpg", "b.jpg"}, {"b.jpg", "c.jpg"}, {"c.jpg", "a.jpg"}},
     {},
     {{"a.jpg", "c.jpg"}, {"b.jpg", "a.jpg"}, {"c.jpg", "b.jpg"}},
     {mrChanged, mrChanged, mrChanged}},
    // The end of the chain is held by a file that stays: nothing moves.
    {"blocked_chain_goes_back",
     {{"IMG_0001.JPG", "IMG_0002.JPG"}, {"IMG_0002.JPG", "IMG_0003.JPG"}},
     {"IMG_0003.JPG"},
     {{"IMG_0001.JPG", "IMG_0001.JPG"}, {"IMG_0002.JPG", "IMG_0002.JPG"}, {"IMG_0003.JPG", "IMG_0003.JPG"}},
     {mrSkipped, mrSkipped}},
};
INSTANTIATE_TEST_SUITE_P(ListEditing, RenameChains, ::testing::ValuesIn(ChainRenameCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(UpdateListToFiles, LinesTakeTheFilesNamesAndFigures)
{
    TFileList files;
    files.push_back(MakeEntry("/photos/2020", "holiday.jpg"));
    files.push_back(MakeEntry("/photos/2021", "tagged.jpg"));
    files[0]->Status = fsRenamed;
    files[1]->Status = fsMetadataChanged;
    auto header = std::make_unique<TJFIFHeader>(*files[1]->Header);
    header->FHasImageCRC = true;
    header->FImageCRC32 = 0x1234;
    files[1]->Header = std::move(header);
    TCheckList checks;
    AddLinkedLine(checks, "2019/IMG_1.JPG", 0, "kept");
    AddLinkedLine(checks, "IMG_2.JPG", 1);
    checks.Entry(1).Size = SizeNotListed;
    checks.Entry(1).HasImageCRC = true;
    checks.Entry(1).ImageCRC32 = 0x1234;
    files[0]->ListIndex = 0;
    files[1]->ListIndex = 1;

    const std::vector<int32_t> paired = PairedFiles(files, checks);
    ASSERT_EQ(paired, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(UpdateListToFiles(files, checks, paired, lkChecksum, "/photos"), 2);
    ASSERT_EQ(checks.Count(), 2);
    EXPECT_EQ(checks.Name(0), "2020/holiday.jpg");  // a path line stays a path line
    EXPECT_EQ(checks.Entry(0).Size, 5000000000);
    EXPECT_EQ(checks.Entry(0).CheckFigure, 0x5555AAAAu);
    EXPECT_EQ(checks.Entry(0).Description, "kept");
    EXPECT_EQ(checks.Name(1), "tagged.jpg");
    EXPECT_EQ(checks.Entry(1).Size, SizeNotListed);  // the layout has no size
    EXPECT_EQ(checks.Entry(1).Width, 640);
    EXPECT_TRUE(checks.Entry(1).HasImageCRC);
    EXPECT_EQ(files[0]->Status, fsVerified);
    EXPECT_EQ(files[1]->Status, fsVerified);
}

} // namespace
