// Verification of the file list against a verification list: the list key
// that lets marked names ("Img01.BAD") find their line, the two-way links, the
// description copy, and the statuses in their order of precedence.
#include "model/listkey.h"
#include "workers/algorithms/verifyfiles.h"

#include <gtest/gtest.h>

namespace {

struct TKeyCase {
    const char* Name;
    const char* Key;  // nullptr: no key
};

class ListKeys : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(ListKeys, FollowTheTable)
{
    const TKeyCase& c = GetParam();
    std::string key = "unchanged";
    const bool found = ListKey(c.Name, key);
    if (c.Key) {
        EXPECT_TRUE(found);
        EXPECT_EQ(key, c.Key);
    } else {
        EXPECT_FALSE(found);
        EXPECT_EQ(key, "unchanged");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ListKeys,
                         ::testing::Values(TKeyCase{"Img01.jpg", "IMG01.JPG"},
                                           TKeyCase{"Img01.JPG.BAD", "IMG01.JPG"},
                                           TKeyCase{"Img01.BAD", "IMG01.JPG"},
                                           TKeyCase{"a.b.jpg", "A.B.JPG"},
                                           TKeyCase{"x.jpeg", "X.JPG"},
                                           TKeyCase{"README", nullptr},
                                           TKeyCase{".jpg", nullptr},
                                           TKeyCase{"\xe9t\xe9.jpg", "\xe9T\xe9.JPG"}));

std::unique_ptr<TFileEntry> File(const char* path, const char* name, int64_t size,
                                 uint32_t crc = 0, bool examined = true)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = path;
    entry->Name = name;
    entry->Size = size;
    if (examined) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FCRC32 = crc;
        header->FChecksum = crc + 1;
        header->FChecksum32K = crc + 2;
        entry->Header = std::move(header);
    }
    return entry;
}

void Line(TCheckList& checks, const char* name, int64_t size, uint32_t figure,
          const char* description = "")
{
    auto entry = std::make_unique<TCheckEntry>();
    entry->Size = size;
    entry->CheckFigure = figure;
    entry->Description = description;
    checks.Append(name, std::move(entry));
}

struct Verification : ::testing::Test {
    TFileList files;
    TCheckList checks;

    void Verify(bool compareSizes, TListCheckKind figureKind, bool compareFigures, std::string commonFolder = "/")
    {
        TVerifyOptions options;
        options.CompareSizes = compareSizes;
        options.FigureKind = figureKind;
        options.CompareFigures = compareFigures;
        options.CommonFolder = std::move(commonFolder);
        ResetStatuses(files, checks);
        VerifyFiles(files, checks, options);
    }
    uint8_t StatusOf(size_t i) const { return files[i]->Status; }
};

TEST_F(Verification, StatusesFollowTheirPrecedence)
{
    files.push_back(File("/d", "good.jpg", 10, 0xAA));
    files.push_back(File("/d", "size.jpg", 11, 0xAA));        // size and figure differ
    files.push_back(File("/d", "figure.jpg", 10, 0xBB));
    files.push_back(File("/d", "unlisted.jpg", 10, 0xAA));
    files.push_back(File("/d", "nodot", 10, 0xAA));
    files.push_back(File("/d", "Good.BAD", 10, 0xAA));        // marked, still finds its line
    Line(checks, "good.JPG", 10, 0xAA);
    Line(checks, "size.jpg", 10, 0xCC);
    Line(checks, "FIGURE.jpg", 10, 0xAA);
    checks.Sort();

    Verify(true, lkCRC32, true);
    EXPECT_EQ(StatusOf(0), fsVerified);
    EXPECT_EQ(StatusOf(1), fsSizeDiffers);
    EXPECT_EQ(StatusOf(2), fsCheckDiffers);
    EXPECT_EQ(StatusOf(3), fsUnlisted);
    EXPECT_EQ(StatusOf(4), fsUnlisted);
    EXPECT_EQ(StatusOf(5), fsVerified);

    // Before the examination has ended only names and sizes decide.
    Verify(true, lkNone, false);
    EXPECT_EQ(StatusOf(2), fsVerified);
    // Without the size check a size difference alone is no fault.
    Verify(false, lkCRC32, true);
    EXPECT_EQ(StatusOf(1), fsCheckDiffers);
    Verify(false, lkNone, false);
    EXPECT_EQ(StatusOf(1), fsVerified);
}

TEST_F(Verification, ComparesTheFigureOfTheListsKind)
{
    files.push_back(File("/d", "a.jpg", 10, 0x10));  // CRC 0x10, checksum 0x11, 32K 0x12
    Line(checks, "a.jpg", 10, 0x11);
    const std::pair<TListCheckKind, uint8_t> kinds[] = {
        {lkNone, fsCheckDiffers}, {lkCRC32, fsCheckDiffers}, {lkChecksum, fsVerified}, {lkChecksum32K, fsCheckDiffers}};
    for (const auto& [kind, status] : kinds) {
        Verify(true, kind, true);
        EXPECT_EQ(StatusOf(0), status) << "figure kind " << int(kind);
    }
    checks.Entry(0).CheckFigure = 0x10;
    Verify(true, lkNone, true);  // kind 0 with comparison on: CRC-32
    EXPECT_EQ(StatusOf(0), fsVerified);
}

TEST_F(Verification, FileWithoutHeaderDoesNotFailThePass)
{
    files.push_back(File("/d", "a.jpg", 10, 0, false));
    files.push_back(File("/d", "b.jpg", 10, 0x10));
    Line(checks, "a.jpg", 10, 0x10);
    Line(checks, "b.jpg", 10, 0x10);
    Verify(true, lkCRC32, true);
    EXPECT_EQ(StatusOf(0), fsUnchecked);
    EXPECT_EQ(StatusOf(1), fsVerified);
}

TEST_F(Verification, LinksBothWaysAndTheLineNamesTheLastFile)
{
    files.push_back(File("/a", "pic.jpg", 10));
    files.push_back(File("/b", "PIC.JPG", 10));
    files.push_back(File("/c", "other.jpg", 10));
    Line(checks, "Pic.Jpg", 10, 0);
    Line(checks, "missing.jpg", 10, 0);
    checks.Sort();
    checks.Entry(checks.Find("missing.jpg")).FileIndex = 2;  // a stale link of an earlier pass

    Verify(true, lkNone, false);
    const int line = checks.Find("pic.jpg");
    EXPECT_EQ(files[0]->ListIndex, line);
    EXPECT_EQ(files[1]->ListIndex, line);
    EXPECT_EQ(checks.Entry(line).FileIndex, 1);
    EXPECT_EQ(files[2]->ListIndex, -1);
    EXPECT_EQ(checks.Entry(checks.Find("missing.jpg")).FileIndex, -1);
}

TEST_F(Verification, DescriptionsAreCopiedKeptOrCleared)
{
    files.push_back(File("/d", "described.jpg", 10));
    files.push_back(File("/d", "plain.jpg", 10));
    files.push_back(File("/d", "gone.jpg", 10));
    files.push_back(File("/d", "README", 10));
    for (auto& f : files)
        f->Description = "typed";
    Line(checks, "described.jpg", 10, 0, "from list");
    Line(checks, "plain.jpg", 10, 0, "");
    checks.Sort();

    Verify(true, lkNone, false);
    EXPECT_EQ(files[0]->Description, "from list");
    EXPECT_EQ(files[1]->Description, "typed");  // an empty line description keeps the file's
    EXPECT_EQ(files[2]->Description, "");       // no line: the description goes
    EXPECT_EQ(files[3]->Description, "typed");  // no key: nothing else of the entry changes
}

// A file that could not be read has no figures: it is neither bad nor
// verified, whatever the list says, and it stays "unreadable" through every
// reset, list or none.
TEST_F(Verification, AnUnreadableFileIsNeverBadNorVerified)
{
    files.push_back(File("/d", "listed.jpg", 10, 0xAA));
    files.push_back(File("/d", "unlisted.jpg", 10, 0xAA));
    files.push_back(File("/d", "nodot", 10, 0xAA));
    for (auto& file : files) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FUnreadable = true;
        file->Header = std::move(header);
    }
    Line(checks, "listed.jpg", 99, 0xBB);
    for (const bool examined : {true, false}) {
        Verify(true, examined ? lkCRC32 : lkNone, examined);
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(StatusOf(i), fsUnreadable) << i;
        // The line has its file: it is not missing, only unreadable.
        EXPECT_EQ(checks.Entry(0).FileIndex, 0);
    }
}

// A file whose picture data the deep check found damaged reads "damaged"
// with no list, unlisted or verified, and keeps any list mismatch, which says
// more; a line it agrees with is still its own against a namesake.
TEST_F(Verification, DamagedPictureDataIsBadUnlessItReadsWorse)
{
    files.push_back(File("/d", "agrees.jpg", 10, 0xAA));
    files.push_back(File("/d", "figure.jpg", 10, 0xBB));
    files.push_back(File("/d", "unlisted.jpg", 10, 0xDD));
    files.push_back(File("/d", "clean.jpg", 10, 0xAA));
    files.push_back(File("/e", "agrees.jpg", 10, 0xCC));  // a namesake that does not agree
    for (size_t i = 0; i < 3; ++i) {
        auto header = std::make_unique<TJFIFHeader>(*files[i]->Header);
        header->FDecoded = true;
        header->FDecode.Verdict = dvDamaged;
        files[i]->Header = std::move(header);
    }
    Line(checks, "agrees.jpg", 10, 0xAA);
    Line(checks, "figure.jpg", 10, 0xAA);
    Line(checks, "clean.jpg", 10, 0xAA);
    checks.Sort();

    ResetStatuses(files, checks);
    EXPECT_EQ(StatusOf(0), fsDamaged);
    EXPECT_EQ(StatusOf(3), fsUnchecked);
    Verify(true, lkCRC32, true);
    EXPECT_EQ(StatusOf(0), fsDamaged);
    EXPECT_EQ(StatusOf(1), fsCheckDiffers);
    EXPECT_EQ(StatusOf(2), fsDamaged);
    EXPECT_EQ(StatusOf(3), fsVerified);
    EXPECT_EQ(StatusOf(4), fsUnlisted);
    EXPECT_EQ(checks.Entry(checks.Find("agrees.jpg")).FileIndex, 0);
    for (const TFileStatus status : {fsDamaged, fsCheckDiffers})
        EXPECT_TRUE(IsBadStatus(status));
}

// Lines may name a file by its path below the common folder, so that photos
// of the same name in several folders each find their own line.
TEST_F(Verification, PathLinesMatchThePathBelowTheCommonFolder)
{
    files.push_back(File("/Photos/2019", "IMG_0001.JPG", 10, 0x19));
    files.push_back(File("/photos/2020", "img_0001.jpg", 20, 0x20));
    files.push_back(File("/photos/2021", "IMG_0001.BAD", 30, 0x99));  // marked, changed
    files.push_back(File("/photos/2022", "IMG_0001.JPG", 40, 0x40));  // no line of its own
    Line(checks, "2019/IMG_0001.JPG", 10, 0x19);
    Line(checks, "2020/Img_0001.jpg", 20, 0x20);
    Line(checks, "2021/IMG_0001.JPG", 30, 0x21);
    checks.Sort();

    Verify(true, lkCRC32, true, "/photos");
    EXPECT_EQ(StatusOf(0), fsVerified);
    EXPECT_EQ(StatusOf(1), fsVerified);
    EXPECT_EQ(StatusOf(2), fsCheckDiffers);
    EXPECT_EQ(StatusOf(3), fsUnlisted);
    EXPECT_EQ(checks.Entry(checks.Find("2020/IMG_0001.JPG")).FileIndex, 1);
}

// Several files meet one bare line: the one that agrees with it is its file,
// the others are other photos of that name. When none agrees, the line goes
// to the file that fits it best, and files that fit it equally well are
// ambiguous: neither is called bad.
TEST_F(Verification, NamesakesOfABareLineAreUnlistedWhenOneAgrees)
{
    files.push_back(File("/a", "IMG_0001.JPG", 10, 0x01));
    files.push_back(File("/b", "IMG_0001.JPG", 10, 0x02));
    files.push_back(File("/c", "IMG_0001.JPG", 12, 0x03));
    Line(checks, "IMG_0001.JPG", 10, 0x02, "beach");
    Verify(true, lkCRC32, true);
    EXPECT_EQ(StatusOf(0), fsUnlisted);
    EXPECT_EQ(StatusOf(1), fsVerified);
    EXPECT_EQ(StatusOf(2), fsUnlisted);
    EXPECT_EQ(files[0]->ListIndex, -1);
    EXPECT_EQ(files[0]->Description, "");
    EXPECT_EQ(files[1]->Description, "beach");
    EXPECT_EQ(checks.Entry(0).FileIndex, 1);

    checks.Entry(0).CheckFigure = 0x04;
    Verify(true, lkCRC32, true);
    EXPECT_EQ(StatusOf(0), fsAmbiguous);
    EXPECT_EQ(StatusOf(1), fsAmbiguous);
    EXPECT_EQ(StatusOf(2), fsUnlisted);
    EXPECT_FALSE(IsBadStatus(fsAmbiguous));

    checks.Entry(0).Size = 12;
    Verify(true, lkCRC32, true);
    EXPECT_EQ(StatusOf(0), fsUnlisted);
    EXPECT_EQ(StatusOf(1), fsUnlisted);
    EXPECT_EQ(StatusOf(2), fsCheckDiffers);
    EXPECT_EQ(checks.Entry(0).FileIndex, 2);
}

} // namespace
