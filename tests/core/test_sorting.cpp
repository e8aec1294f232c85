// The five orders of the file list. Names and paths fold only the ASCII
// letters, so the cases below pin down where a locale-aware or joined-path
// comparison would put entries elsewhere.
#include "workers/algorithms/sortorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// One file of a case; Status defaults to fsUnchecked, so only the status-order rows need to give
// it.
struct TFileSpec {
    const char* Path;
    const char* Name;
    int64_t Size;
    TFileStatus Status = fsUnchecked;
};

// Order is a plain uint8_t rather than a named order, so a row can pass a value outside the
// orders, as the row with 7 does.
struct TSortCase {
    const char* Title;
    uint8_t Order;
    std::vector<TFileSpec> Files;
    std::vector<std::string> Expected;  // Path/Name after the sort
};

// Lets gtest print a failing parameter by its title instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const TSortCase& c)
{
    return out << c.Title;
}

// Builds the entries in the listed order and sets only Path, Name, Size and Status, so every other
// field keeps its default and no comparer can be swayed by it.
TFileList MakeFiles(const std::vector<TFileSpec>& wanted)
{
    TFileList files;
    for (const TFileSpec& file : wanted) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = file.Path;
        entry->Name = file.Name;
        entry->Size = file.Size;
        entry->Status = file.Status;
        files.push_back(std::move(entry));
    }
    return files;
}

// The expected strings show FullPath joining Path and Name with "/", so "/D1" and "a.jpg" read
// back as "/D1/a.jpg".
std::vector<std::string> FullPaths(const TFileList& files)
{
    std::vector<std::string> paths;
    for (const auto& entry : files)
        paths.push_back(entry->FullPath());
    return paths;
}

// Rows are chosen where a wrong comparison moves entries. "a.jpg" and "A.JPG" fold equal, so
// directory /D1 decides before /D2. "AB" precedes "A_B" because '_' (0x5F) lies above 'B' (0x42).
// "/A" precedes "/A B" since the directory is compared on its own; joined, "/A B/" would win,
// because ' ' (0x20) is below '/' (0x2F). 5<<30 and 3<<30 exceed 32 bits, so their order shows
// sizes compared in full width. A status of fsStatusCount ranks after fsUnchecked. Order 7 leaves
// the list as given.
const TSortCase SortCases[] = {
    {"EqualNamesOrderedByDirectory", soNameThenPath,
     {{"/D1", "b.jpg", 1}, {"/D2", "A.JPG", 1}, {"/D1", "a.jpg", 1}},
     {"/D1/a.jpg", "/D2/A.JPG", "/D1/b.jpg"}},
    {"SizeAscendingThenName", soSizeAscending,
     {{"/d", "x.jpg", 10}, {"/d", "b.jpg", 5}, {"/d", "a.jpg", 5}},
     {"/d/a.jpg", "/d/b.jpg", "/d/x.jpg"}},
    {"SizeDescendingKeepsNamesAscending", soSizeDescending,
     {{"/d", "a.jpg", 5}, {"/d", "x.jpg", 10}, {"/d", "b.jpg", 5}},
     {"/d/x.jpg", "/d/a.jpg", "/d/b.jpg"}},
    {"UnderscoreSortsAfterLetters", soNameThenPath,
     {{"/d", "A_B.JPG", 1}, {"/d", "AB.JPG", 1}},
     {"/d/AB.JPG", "/d/A_B.JPG"}},
    {"NonAsciiLettersCompareByByte", soNameThenPath,
     {{"/d", "\xc3\xa9.jpg", 1}, {"/d", "\xc3\x89.jpg", 1}},
     {"/d/\xc3\x89.jpg", "/d/\xc3\xa9.jpg"}},
    {"DirectoryBeforeLongerDirectoryName", soFullPath,
     {{"/A B", "a.jpg", 1}, {"/A", "z.jpg", 1}, {"/A", "b.jpg", 1}},
     {"/A/b.jpg", "/A/z.jpg", "/A B/a.jpg"}},
    {"PathCaseIgnored", soFullPath,
     {{"/b", "x.jpg", 1}, {"/A", "y.jpg", 1}, {"/a", "x.jpg", 1}},
     {"/a/x.jpg", "/A/y.jpg", "/b/x.jpg"}},
    {"LargeFilesTakeTheirTruePlace", soSizeAscending,
     {{"/d", "big.jpg", int64_t(5) << 30}, {"/d", "mid.jpg", int64_t(3) << 30},
      {"/d", "small.jpg", 100}},
     {"/d/small.jpg", "/d/mid.jpg", "/d/big.jpg"}},
    {"StatusProblemsFirst", soStatus,
     {{"/d", "unchecked.jpg", 1, fsUnchecked},
      {"/d", "verified.jpg", 1, fsVerified},
      {"/d", "unlisted.jpg", 1, fsUnlisted},
      {"/d", "metadata.jpg", 1, fsMetadataChanged},
      {"/d", "renamed.jpg", 1, fsRenamed},
      {"/d", "ambiguous.jpg", 1, fsAmbiguous},
      {"/d", "unreadable.jpg", 1, fsUnreadable},
      {"/d", "dimension.jpg", 1, fsDimensionDiffers},
      {"/d", "size.jpg", 1, fsSizeDiffers},
      {"/d", "check.jpg", 1, fsCheckDiffers},
      {"/d", "damaged.jpg", 1, fsDamaged}},
     {"/d/damaged.jpg", "/d/check.jpg", "/d/size.jpg", "/d/dimension.jpg", "/d/unreadable.jpg",
      "/d/ambiguous.jpg", "/d/renamed.jpg", "/d/metadata.jpg", "/d/unlisted.jpg", "/d/verified.jpg",
      "/d/unchecked.jpg"}},
    {"StatusTiesByPathThenName", soStatus,
     {{"/b", "a.jpg", 1, fsCheckDiffers}, {"/A", "z.jpg", 1, fsVerified}, {"/a", "y.jpg", 1, fsCheckDiffers},
      {"/A B", "a.jpg", 1, fsCheckDiffers}, {"/a", "x.jpg", 1, fsCheckDiffers}},
     {"/a/x.jpg", "/a/y.jpg", "/A B/a.jpg", "/b/a.jpg", "/A/z.jpg"}},
    {"StatusOutsideTheTableComesLast", soStatus,
     {{"/d", "odd.jpg", 1, fsStatusCount}, {"/d", "plain.jpg", 1, fsUnchecked}},
     {"/d/plain.jpg", "/d/odd.jpg"}},
    {"OrderOutsideTheTableSortsNothing", 7,
     {{"/d", "b.jpg", 1}, {"/d", "a.jpg", 1}},
     {"/d/b.jpg", "/d/a.jpg"}},
    {"EmptyList", soFullPath, {}, {}},
};

// Runs the one test below once for every row of SortCases.
class SortOrders : public ::testing::TestWithParam<TSortCase> {};

// Sorts a fresh list built from the row and compares the resulting paths in order, so both the
// order and the entry count must match.
TEST_P(SortOrders, PutEntriesInTheExpectedOrder)
{
    const TSortCase& c = GetParam();
    TFileList files = MakeFiles(c.Files);
    SortFileList(files, c.Order);
    EXPECT_EQ(FullPaths(files), c.Expected);
}

// Each row's Title becomes its test name, so titles must stay unique and free of characters gtest
// rejects in names.
INSTANTIATE_TEST_SUITE_P(Table, SortOrders, ::testing::ValuesIn(SortCases),
                         [](const auto& info) { return std::string(info.param.Title); });

// The list holds names that fold equal ("x.jpg", "X.JPG") and equal sizes, so ties are hit; every
// pair, each entry with itself included, must give opposite signs both ways and zero only both
// ways.
TEST(SortComparers, AreConsistentOpposites)
{
    TFileList files = MakeFiles({{"/a", "x.jpg", 3}, {"/b", "X.JPG", 3}, {"/a", "y.jpg", 4}});
    for (auto compare : {CompareNameThenPath, ComparePathThenName, CompareSizeAscending,
                         CompareSizeDescending, CompareStatus}) {
        for (const auto& a : files)
            for (const auto& b : files) {
                const int ab = compare(*a, *b);
                const int ba = compare(*b, *a);
                EXPECT_EQ(ab < 0, ba > 0);
                EXPECT_EQ(ab == 0, ba == 0);
            }
    }
}

// Many entries whose names and paths clash: drawn from a small alphabet,
// they differ only in case or in bytes above "Z", paths are prefixes of
// others, sizes are equal (some above 32 bits), and statuses of every kind
// are shared by many.
TFileList ClashingFiles()
{
    // A fixed seed makes the 3000 entries the same on every run, so a failure repeats.
    std::mt19937 rng(16);
    // text picks single bytes from this string, so the two-byte sequence may appear whole, split,
    // or with its bytes in either order.
    const std::string letters = "aAbB_\xc3\xa9 ";
    const auto text = [&](size_t most) {
        std::string t;
        // Each text has between 1 and `most` characters.
        for (size_t n = 1 + rng() % most; n > 0; --n)
            t += letters[rng() % letters.size()];
        return t;
    };
    TFileList files;
    for (int i = 0; i < 3000; ++i) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = "/" + text(4);
        entry->Name = text(3);
        // Sizes run from 0 to 3, shifted left by 33 half the time; for example, 2 becomes 2<<33.
        // Many entries therefore share a size, and some sizes exceed 32 bits.
        entry->Size = int64_t(rng() % 4) << (rng() % 2 ? 33 : 0);
        // Statuses run from 0 to fsStatusCount - 1, so the out-of-table value never appears here.
        entry->Status = TFileStatus(rng() % fsStatusCount);
        files.push_back(std::move(entry));
    }
    return files;
}

// The sort gives the very order the comparers define, down to the order of
// entries that compare equal.
TEST(SortFileList, OrdersAsTheComparersWithTheSameTies)
{
    // Pairs each sort order with the comparer that is meant to define it.
    const struct {
        uint8_t Order;
        int (*Compare)(const TFileEntry&, const TFileEntry&);
    } orders[] = {{soNameThenPath, CompareNameThenPath}, {soFullPath, ComparePathThenName},
                  {soSizeAscending, CompareSizeAscending}, {soSizeDescending, CompareSizeDescending},
                  {soStatus, CompareStatus}};
    for (const auto& order : orders) {
        TFileList files = ClashingFiles();
        std::vector<const TFileEntry*> expected;
        for (const auto& entry : files)
            expected.push_back(entry.get());
        // The expected order comes from std::sort over the comparer, applied to the entries in
        // their original order.
        std::sort(expected.begin(), expected.end(),
                  [&](const TFileEntry* a, const TFileEntry* b) { return order.Compare(*a, *b) < 0; });
        SortFileList(files, order.Order);
        std::vector<const TFileEntry*> actual;
        for (const auto& entry : files)
            actual.push_back(entry.get());
        // Entries are compared by address, so entries that compare equal must also land in the
        // same positions.
        EXPECT_EQ(actual, expected) << "order " << int(order.Order);
    }
}

// A verification after the sort may change statuses: the list then reads as
// out of status order until it is sorted again.
TEST(SortFileList, StatusOrderIsToldFromTheStatusesAsTheyStand)
{
    TFileList files = ClashingFiles();
    SortFileList(files, soStatus);
    EXPECT_TRUE(InStatusOrder(files));
    // All in-table statuses occur among 3000 random draws, and fsUnchecked ranks last, so a
    // status-sorted list ends with one.
    ASSERT_EQ(files.back()->Status, fsUnchecked);
    // fsDamaged ranks first, so placing it at the end breaks the order without moving any entry.
    files.back()->Status = fsDamaged;
    EXPECT_FALSE(InStatusOrder(files));
    SortFileList(files, soStatus);
    EXPECT_TRUE(InStatusOrder(files));
    // An empty list counts as being in status order.
    EXPECT_TRUE(InStatusOrder(TFileList{}));
}

} // namespace
