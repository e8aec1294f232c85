// The two lists and their links: clearing one list must reset every link that
// points into it, and the verification list must find names whatever their
// letter case while keeping the list file's own spelling.
#include "model/asciicase.h"
#include "model/commonpath.h"
#include "model/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets only path, name and size; every other field keeps the value a fresh entry starts with, so
// ListIndex starts at -1 until the fixture links it.
std::unique_ptr<TFileEntry> MakeFile(std::string path, std::string name, int64_t size)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = std::move(path);
    entry->Name = std::move(name);
    entry->Size = size;
    return entry;
}

std::unique_ptr<TCheckEntry> MakeLine(int64_t size)
{
    auto entry = std::make_unique<TCheckEntry>();
    entry->Size = size;
    return entry;
}

// Two files whose names differ only in letter case, both linked to the single line "Pic.JPG", plus
// a second line that no file links to.
struct LinkedLists : ::testing::Test {
    TFileList files;
    TCheckList checks;

    void SetUp() override
    {
        files.push_back(MakeFile("/a", "pic.jpg", 10));
        files.push_back(MakeFile("/b", "PIC.JPG", 10));
        checks.Append("Pic.JPG", MakeLine(10));
        checks.Append("other.jpg", MakeLine(20));
        // Lookups here happen only after Sort, since Find is the sorted lookup.
        checks.Sort();
        // Each pass overwrites the line's FileIndex, so after the loop it holds 1 while both files
        // still point at the line.
        for (int i = 0; i < 2; ++i) {
            files[size_t(i)]->ListIndex = checks.Find("PIC.JPG");
            checks.Entry(checks.Find("pic.jpg")).FileIndex = i;
        }
    }
};

TEST_F(LinkedLists, ClearingFilesResetsEveryLineLink)
{
    // The lines hold indices into the file list, which would point at nothing once it is emptied,
    // so clearing files also has to reach into checks.
    ClearFileList(files, checks);
    EXPECT_TRUE(files.empty());
    // ASSERT rather than EXPECT: if the lines had been removed as well, the loop below would pass
    // with nothing to check.
    ASSERT_EQ(checks.Count(), 2);
    for (const auto& line : checks)
        EXPECT_EQ(line.Entry->FileIndex, -1);
}

TEST_F(LinkedLists, ClearingChecksResetsEveryFileLink)
{
    ClearCheckList(files, checks);
    EXPECT_TRUE(checks.Empty());
    ASSERT_EQ(files.size(), 2u);
    for (const auto& entry : files)
        EXPECT_EQ(entry->ListIndex, -1);
}

TEST_F(LinkedLists, BothFilesNameTheLineAndTheLineNamesTheLater)
{
    const int line = checks.Find("pic.jpg");
    // A result of -1 would make the index comparisons below meaningless, so the test stops here.
    ASSERT_GE(line, 0);
    EXPECT_EQ(checks.Name(line), "Pic.JPG");
    EXPECT_EQ(files[0]->ListIndex, line);
    EXPECT_EQ(files[1]->ListIndex, line);
    // 1 is the later file, because the fixture's second pass overwrote the 0 written by the first.
    EXPECT_EQ(checks.Entry(line).FileIndex, 1);
}

TEST(CheckList, SortedLookupFoldsOnlyAsciiLetters)
{
    TCheckList checks;
    for (const char* name : {"b.jpg", "A_B.JPG", "AB.JPG", "\xC3\xA9.jpg", "c.jpg"})
        checks.Append(name, MakeLine(1));
    checks.Sort();
    // '_' sorts after the letters once a-z are folded to upper case.
    EXPECT_EQ(checks.Name(0), "AB.JPG");
    // After folding, the second characters compare as 'B' (0x42) against '_' (0x5F), so "AB.JPG"
    // comes first.
    EXPECT_EQ(checks.Name(1), "A_B.JPG");
    EXPECT_GE(checks.Find("ab.jpg"), 0);
    // Only the ASCII tail differs in case here, so the stored name is still found.
    EXPECT_GE(checks.Find("\xC3\xA9.JPG"), 0);
    EXPECT_EQ(checks.Find("\xC3\x89.jpg"), -1);  // É is not é
    EXPECT_EQ(checks.Find("d.jpg"), -1);
    // An empty list answers -1 rather than failing.
    EXPECT_EQ(TCheckList().Find("x"), -1);
}

TEST(CheckList, InsertKeepsNameOrder)
{
    TCheckList checks;
    for (const char* name : {"a.jpg", "c.jpg", "e.jpg"})
        checks.Append(name, MakeLine(1));
    checks.Sort();
    // Each call returns where the name landed: "D.JPG" goes between c and e at 2, "0.jpg" goes
    // before every letter at 0, and "z.jpg" goes at the end of the six names at 5.
    EXPECT_EQ(checks.InsertSorted("D.JPG", MakeLine(2)), 2);
    EXPECT_EQ(checks.InsertSorted("0.jpg", MakeLine(2)), 0);
    EXPECT_EQ(checks.InsertSorted("z.jpg", MakeLine(2)), 5);
    // The whole list must stay non-decreasing under the same comparison after the three inserts.
    for (int i = 1; i < checks.Count(); ++i)
        EXPECT_LE(AsciiCase::Compare(checks.Name(i - 1), checks.Name(i)), 0);
}

// A fresh entry against the design's values at creation, one line per field,
// so that one comparison names every field that differs.
TEST(FileEntry, FreshEntryHasNoHeaderNorLinks)
{
    const TFileEntry entry;
    const std::vector<std::string> fresh = {
        "Description=" + entry.Description,
        "Status=" + std::to_string(entry.Status),
        "ListIndex=" + std::to_string(entry.ListIndex),
        "Row=" + std::to_string(entry.Row),
        "NextDuplicate=" + std::to_string(entry.NextDuplicate),
        "PrevDuplicate=" + std::to_string(entry.PrevDuplicate),
        "DuplicateFlags=" + std::to_string(entry.DuplicateFlags),
        std::string("Header=") + (entry.Header ? "some" : "none"),
    };
    const std::vector<std::string> design = {"Description=",     "Status=0",         "ListIndex=-1",
                                             "Row=-1",           "NextDuplicate=-1", "PrevDuplicate=-1",
                                             "DuplicateFlags=0", "Header=none"};
    EXPECT_EQ(fresh, design);
}

} // namespace

namespace {

struct TBelowCase {
    const char* Path;
    const char* Common;
    const char* Below;
};

class PathBelowCommonFolder : public ::testing::TestWithParam<TBelowCase> {};

TEST_P(PathBelowCommonFolder, FollowsTheTable)
{
    const TBelowCase& c = GetParam();
    // From the table: case is folded ("/Photos" matches), a trailing slash leaves nothing,
    // "/photos2" is not below "/photos" so only its leading slash goes, and an empty or root
    // common folder just drops the leading slash.
    EXPECT_EQ(CommonPath::Below(c.Path, c.Common), c.Below);
}

INSTANTIATE_TEST_SUITE_P(Table, PathBelowCommonFolder,
                         ::testing::Values(TBelowCase{"/photos/2019", "/photos", "2019"},
                                           TBelowCase{"/Photos/2019/may", "/photos", "2019/may"},
                                           TBelowCase{"/photos", "/photos", ""},
                                           TBelowCase{"/photos/", "/photos", ""},
                                           TBelowCase{"/photos2/x", "/photos", "photos2/x"},
                                           TBelowCase{"/a/b", "", "a/b"},
                                           TBelowCase{"/a/b", "/", "a/b"}));

} // namespace
