// Pairing after verification: a renamed or moved photo is found by its content
// among the lines no file matched, only where the pair is unique both ways,
// and a file whose metadata alone changed is told from a damaged one by the
// CRC of its picture data. Each case is a small tree and list, verified as the
// worker verifies (VerifyFiles, then ReconcileFiles), with the status and the
// line every file ends up with.
#include "model/statustext.h"
#include "workers/algorithms/reconcile.h"
#include "workers/algorithms/verifyfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A side given this value gets HasImageCRC false and an ImageCRC32 of 0, so rows cannot express a
// real picture CRC of all ones.
constexpr uint32_t NoImageCRC = 0xFFFFFFFF;  // in the tables: the side carries none

// One file in a case; the defaults make a readable, intact JPEG of 640 by 480 with no picture CRC,
// so most rows give only name, size and CRC.
struct TGivenFile {
    const char* Name;
    int64_t Size;
    uint32_t Crc;
    // Lines default to 0 by 0 instead; UniquePair expects such a line to pair with a file of this
    // default size.
    int32_t Width = 640;
    int32_t Height = 480;
    uint32_t ImageCRC = NoImageCRC;
    // Sets both the decoded flag and a damaged verdict, which DamagedFilePairsButStaysDamaged
    // expects to show as damaged even once paired.
    bool Damaged = false;
    // An unreadable file keeps a default header apart from FUnreadable, so none of the other
    // fields given for it apply.
    bool Unreadable = false;
    bool NotJpeg = false;  // does not start with a JPEG start marker (a sidecar, a zeroed file)
};

struct TGivenLine {
    const char* Name;
    int64_t Size;
    uint32_t Crc;
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t ImageCRC = NoImageCRC;
};

struct TExpected {
    const char* Status;  // as FileStatusText spells it with CRC-32 lists ("" verified)
    const char* Line;    // the line the file is linked to; "" for none
};

// Missing stays -1 in rows that do not count unmatched lines, and is 0 or more where the count
// matters.
struct TReconcileCase {
    const char* Title;
    std::vector<TGivenFile> Files;
    std::vector<TGivenLine> Lines;
    std::vector<TExpected> Expected;  // one per file, in order
    int Missing = -1;                 // lines left without a file; -1: not checked
};

// Builds the file entry and a header as the examination would leave it, without reading any file.
std::unique_ptr<TFileEntry> MakeFile(const TGivenFile& given)
{
    // A name "2019/IMG_1.JPG" is a file in that folder below /photos.
    const std::string path = given.Name;
    // The last slash splits folder from name, so '2019/IMG_1.JPG' becomes folder /photos/2019 and
    // name IMG_1.JPG; a name without a slash lies in /photos itself.
    const size_t slash = path.rfind('/');
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = slash == std::string::npos ? "/photos" : "/photos/" + path.substr(0, slash);
    entry->Name = slash == std::string::npos ? path : path.substr(slash + 1);
    entry->Size = given.Size;
    auto header = std::make_unique<TJFIFHeader>();
    header->FUnreadable = given.Unreadable;
    // Only a readable file gets a status, CRC, dimensions, picture CRC and verdict.
    if (!given.Unreadable) {
        header->FStatus = given.NotJpeg ? jsNotJPEG : jsHeaderOK;
        header->FCRC32 = given.Crc;
        header->FWidth = given.Width;
        header->FHeight = given.Height;
        header->FHasImageCRC = given.ImageCRC != NoImageCRC;
        header->FImageCRC32 = header->FHasImageCRC ? given.ImageCRC : 0;
        // FDecoded follows Damaged, so in these cases only damaged files are marked decoded.
        header->FDecoded = given.Damaged;
        header->FDecode.Verdict = given.Damaged ? dvDamaged : dvClean;
    }
    entry->Header = std::move(header);
    return entry;
}

// Builds a list line; its name goes separately to Append, so the line itself carries only size,
// figure, dimensions and picture CRC.
std::unique_ptr<TCheckEntry> MakeLine(const TGivenLine& given)
{
    auto line = std::make_unique<TCheckEntry>();
    line->Size = given.Size;
    line->CheckFigure = given.Crc;
    line->Width = given.Width;
    line->Height = given.Height;
    line->HasImageCRC = given.ImageCRC != NoImageCRC;
    line->ImageCRC32 = line->HasImageCRC ? given.ImageCRC : 0;
    return line;
}

// Parameterised fixture shared by the pairing, metadata and candidate tables below.
class Reconcile : public ::testing::TestWithParam<TReconcileCase> {};

TEST_P(Reconcile, PairsOnlyWhatIsUnique)
{
    const TReconcileCase& c = GetParam();
    TFileList files;
    for (const TGivenFile& given : c.Files)
        files.push_back(MakeFile(given));
    TCheckList checks;
    for (const TGivenLine& given : c.Lines)
        checks.Append(given.Name, MakeLine(given));
    // Lines are appended in table order, which the OtherOrder and TheWrongFirst rows vary, and
    // sorted before any verification, so the indexes VerifyFiles stores refer to the sorted list.
    checks.Sort();

    TVerifyOptions options;
    // CRC-32 figures are compared; the common folder matches MakeFile's root, so a path line such
    // as '2019/IMG_1.JPG' names a file below /photos.
    options.FigureKind = lkCRC32;
    options.CompareFigures = true;
    options.CommonFolder = "/photos";
    // Twice: a second pass over the statuses and links of the first must
    // come to the same result.
    for (int pass = 0; pass < 2; ++pass) {
        // Reset comes first in each pass, then VerifyFiles before ReconcileFiles, the order the
        // worker keeps.
        ResetStatuses(files, checks);
        VerifyFiles(files, checks, options);
        ReconcileFiles(files, checks, options);
        // Asserted rather than expected, because the loop below indexes Expected by file position.
        ASSERT_EQ(files.size(), c.Expected.size());
        for (size_t i = 0; i < files.size(); ++i) {
            const TFileEntry& file = *files[i];
            SCOPED_TRACE(file.Name + " in pass " + std::to_string(pass));
            EXPECT_STREQ(FileStatusText(file.Status, lkCRC32), c.Expected[i].Status);
            // A file with no valid list index counts as linked to the line named ''.
            const std::string line = checks.ValidIndex(file.ListIndex) ? checks.Name(file.ListIndex) : "";
            EXPECT_EQ(line, c.Expected[i].Line);
            // Counts the files holding the same list index; ambiguous rows link two files to one
            // line, and only a sole holder is required to be linked back from that line.
            const auto sharing = std::count_if(files.begin(), files.end(), [&](const auto& other) {
                return other->ListIndex == file.ListIndex;
            });
            if (!line.empty() && sharing == 1) {
                // The line's FileIndex must be this file's position in the list.
                EXPECT_EQ(checks.Entry(file.ListIndex).FileIndex, int32_t(i)) << "the line links back";
            }
        }
        if (c.Missing >= 0) {
            // A line counts as missing when its FileIndex is -1: in RenumberedAfterADeletion four
            // lines and three files leave only the IMG_0001 line, so Missing is 1.
            const auto missing = std::count_if(checks.begin(), checks.end(),
                                               [](const TCheckList::TLine& l) { return l.Entry->FileIndex == -1; });
            EXPECT_EQ(missing, c.Missing) << "lines without a file in pass " << pass;
        }
    }
}

// A pair forms only when the content matches one file and one line alone: two files on one line,
// one file on two lines, a size or dimension mismatch or an unreadable file each leave the file
// unlisted, and a line already matched by name is no partner.
const TReconcileCase ReconcileCases[] = {
    {"UniquePair",
     {{"holiday.jpg", 100, 0xAA}, {"b.jpg", 200, 0xBB}},
     {{"IMG_1.JPG", 100, 0xAA}, {"b.jpg", 200, 0xBB}},
     {{"renamed", "IMG_1.JPG"}, {"", "b.jpg"}}},
    {"TwoFilesOneLine",
     {{"copy1.jpg", 100, 0xAA}, {"copy2.jpg", 100, 0xAA}},
     {{"IMG_1.JPG", 100, 0xAA}},
     {{"unlisted", ""}, {"unlisted", ""}}},
    {"OneFileTwoLines",
     {{"x.jpg", 100, 0xAA}},
     {{"IMG_1.JPG", 100, 0xAA}, {"IMG_2.JPG", 100, 0xAA}},
     {{"unlisted", ""}}},
    {"AFileOfTwoLinesSpoilsTheOtherFilesPairToo",
     {{"x.jpg", 100, 0xAA}, {"y.jpg", 100, 0xAA, 800, 600}},
     {{"IMG_1.JPG", 100, 0xAA}, {"IMG_2.JPG", 100, 0xAA, 640, 480}},
     {{"unlisted", ""}, {"unlisted", ""}}},
    {"DimensionsDisagree",
     {{"x.jpg", 100, 0xAA, 640, 480}},
     {{"IMG_1.JPG", 100, 0xAA, 480, 640}},
     {{"unlisted", ""}}},
    {"DimensionsSettleWhichLine",
     {{"x.jpg", 100, 0xAA, 640, 480}},
     {{"IMG_1.JPG", 100, 0xAA, 480, 640}, {"IMG_2.JPG", 100, 0xAA, 640, 480}},
     {{"renamed", "IMG_2.JPG"}}},
    {"SizeDiffers",
     {{"x.jpg", 101, 0xAA}},
     {{"IMG_1.JPG", 100, 0xAA}},
     {{"unlisted", ""}}},
    {"LineWithoutSizeMatchesOnTheFigure",
     {{"x.jpg", 100, 0xAA}},
     {{"IMG_1.JPG", SizeNotListed, 0xAA}},
     {{"renamed", "IMG_1.JPG"}}},
    {"SizedAndUnsizedLineOfOneFigure",
     {{"x.jpg", 100, 0xAA}},
     {{"IMG_1.JPG", SizeNotListed, 0xAA}, {"IMG_2.JPG", 100, 0xAA}},
     {{"unlisted", ""}}},
    {"UnreadableFileNeverPairs",
     {{"x.jpg", 100, 0xAA, 640, 480, NoImageCRC, false, true}},
     {{"IMG_1.JPG", 100, 0xAA}},
     {{"unreadable", ""}}},
    {"AMatchedLineIsNoPartner",
     {{"IMG_1.jpg", 100, 0xAA}, {"copy.jpg", 100, 0xAA}},
     {{"IMG_1.JPG", 100, 0xAA}},
     {{"", "IMG_1.JPG"}, {"unlisted", ""}}},
    {"DamagedFilePairsButStaysDamaged",
     {{"x.jpg", 100, 0xAA, 640, 480, NoImageCRC, true}},
     {{"IMG_1.JPG", 100, 0xAA}},
     {{"damaged", "IMG_1.JPG"}}},
    {"MovedToAnotherFolderPairsByThePathLine",
     {{"IMG_9.jpg", 100, 0xAA}},
     {{"2019/IMG_1.JPG", 100, 0xAA}, {"2020/IMG_1.JPG", 200, 0xBB}},
     {{"renamed", "2019/IMG_1.JPG"}}},
};

// Instances are named by Title, so titles must be unique within each table and valid gtest
// parameter names; DimensionsDisagree may repeat across tables because each table has its own
// prefix.
INSTANTIATE_TEST_SUITE_P(Pairing, Reconcile, ::testing::ValuesIn(ReconcileCases),
                         [](const auto& info) { return std::string(info.param.Title); });

// Files whose whole-file CRC differs from the line's: the same picture CRC gives 'metadata
// changed', a different one or disagreeing dimensions give 'CRC', a list without picture CRC
// leaves the status 'size', and damage still wins.
const TReconcileCase MetadataCases[] = {
    {"EditedTagsKeepThePictureData",
     {{"IMG_1.jpg", 120, 0xA1, 640, 480, 0x5555}},
     {{"IMG_1.JPG", 100, 0xAA, 0, 0, 0x5555}},
     {{"metadata changed", "IMG_1.JPG"}}},
    {"OtherPictureDataIsBad",
     {{"IMG_1.jpg", 100, 0xA1, 640, 480, 0x5556}},
     {{"IMG_1.JPG", 100, 0xAA, 0, 0, 0x5555}},
     {{"CRC", "IMG_1.JPG"}}},
    {"ListWithoutImageCRCStaysBad",
     {{"IMG_1.jpg", 120, 0xA1, 640, 480, 0x5555}},
     {{"IMG_1.JPG", 100, 0xAA}},
     {{"size", "IMG_1.JPG"}}},
    {"FileNotDecodedStaysBad",
     {{"IMG_1.jpg", 100, 0xA1}},
     {{"IMG_1.JPG", 100, 0xAA, 0, 0, 0x5555}},
     {{"CRC", "IMG_1.JPG"}}},
    {"DimensionsDisagree",
     {{"IMG_1.jpg", 100, 0xA1, 640, 480, 0x5555}},
     {{"IMG_1.JPG", 100, 0xAA, 480, 640, 0x5555}},
     {{"CRC", "IMG_1.JPG"}}},
    {"DamageStillWins",
     {{"IMG_1.jpg", 100, 0xA1, 640, 480, 0x5555, true}},
     {{"IMG_1.JPG", 100, 0xAA, 0, 0, 0x5555}},
     {{"damaged", "IMG_1.JPG"}}},
    {"MovedAndRetagged",
     {{"holiday.jpg", 130, 0xA1, 640, 480, 0x5555}},
     {{"IMG_1.JPG", 100, 0xAA, 640, 480, 0x5555}},
     {{"metadata changed", "IMG_1.JPG"}}},
    {"MovedAndRetaggedTwiceStaysApart",
     {{"a.jpg", 130, 0xA1, 640, 480, 0x5555}, {"b.jpg", 140, 0xA2, 640, 480, 0x5555}},
     {{"IMG_1.JPG", 100, 0xAA, 640, 480, 0x5555}},
     {{"unlisted", ""}, {"unlisted", ""}}},
    {"UnchangedFileStaysVerified",
     {{"IMG_1.jpg", 100, 0xAA, 640, 480, 0x5555}},
     {{"IMG_1.JPG", 100, 0xAA, 0, 0, 0x5555}},
     {{"", "IMG_1.JPG"}}},
};

// MovedAndRetaggedTwiceStaysApart shows the picture CRC pairs only when unique too: two retagged
// files with one picture CRC both stay unlisted.
INSTANTIATE_TEST_SUITE_P(MetadataChanged, Reconcile, ::testing::ValuesIn(MetadataCases),
                         [](const auto& info) { return std::string(info.param.Title); });

// Photos under another line's name, and the files and lines of one name: a
// line belongs to the file that agrees with it, a photo whose content is
// another line's is that line's, and what is left goes by the best fit, a tie
// being ambiguous. No intact photo may come out bad.
const TReconcileCase CandidateCases[] = {
    {"SwappedNames",
     {{"IMG_0003.JPG", 400, 0x44}, {"IMG_0004.JPG", 300, 0x33}},
     {{"IMG_0003.JPG", 300, 0x33}, {"IMG_0004.JPG", 400, 0x44}},
     {{"renamed", "IMG_0004.JPG"}, {"renamed", "IMG_0003.JPG"}},
     0},
    {"RenumberedAfterADeletion",
     {{"IMG_0001.JPG", 200, 0x22}, {"IMG_0002.JPG", 300, 0x33}, {"IMG_0004.JPG", 400, 0x44}},
     {{"IMG_0001.JPG", 100, 0x11}, {"IMG_0002.JPG", 200, 0x22}, {"IMG_0003.JPG", 300, 0x33},
      {"IMG_0004.JPG", 400, 0x44}},
     {{"renamed", "IMG_0002.JPG"}, {"renamed", "IMG_0003.JPG"}, {"", "IMG_0004.JPG"}},
     1},
    // An intact copy of its photo turned up under another name: this one is
    // still judged by its own line, and the copy is the line's photo.
    {"ADamagedPhotoBesideAnIntactCopyStaysBad",
     {{"IMG_0001.JPG", 100, 0xAB}, {"copy.jpg", 100, 0xAA}},
     {{"IMG_0001.JPG", 100, 0xAA}},
     {{"CRC", "IMG_0001.JPG"}, {"renamed", "IMG_0001.JPG"}},
     0},
    {"SwappedAndOneDamagedTheDamagedIsStillBad",
     {{"IMG_0003.JPG", 400, 0x44}, {"IMG_0004.JPG", 300, 0x3F}},
     {{"IMG_0003.JPG", 300, 0x33}, {"IMG_0004.JPG", 400, 0x44}},
     {{"renamed", "IMG_0004.JPG"}, {"size", "IMG_0004.JPG"}},
     1},
    // Its own line's photo is intact elsewhere: this file lost its picture.
    {"OverwrittenByACopyOfAnotherPhotoStaysBad",
     {{"IMG_0001.JPG", 200, 0x22}, {"IMG_0002.JPG", 200, 0x22}},
     {{"IMG_0001.JPG", 100, 0x11}, {"IMG_0002.JPG", 200, 0x22}},
     {{"size", "IMG_0001.JPG"}, {"", "IMG_0002.JPG"}}},
    {"BareLineOneFolderDamagedTheOtherAnotherPhoto",
     {{"2019/IMG_0001.JPG", 100, 0xAB}, {"2020/IMG_0001.JPG", 150, 0xCC, 800, 600}},
     {{"IMG_0001.JPG", 100, 0xAA, 640, 480}},
     {{"CRC", "IMG_0001.JPG"}, {"unlisted", ""}}},
    {"PictureDataOutranksSize",
     {{"2019/IMG_0001.JPG", 130, 0xA1, 640, 480, 0x55}, {"2020/IMG_0001.JPG", 100, 0xAC, 640, 480, 0x66}},
     {{"IMG_0001.JPG", 100, 0xAA, 640, 480, 0x55}},
     {{"metadata changed", "IMG_0001.JPG"}, {"unlisted", ""}}},
    {"FilesThatFitEquallyAreAmbiguous",
     {{"2019/IMG_0001.JPG", 100, 0xAB}, {"2020/IMG_0001.JPG", 100, 0xAC}},
     {{"IMG_0001.JPG", 100, 0xAA, 640, 480}},
     {{"ambiguous", "IMG_0001.JPG"}, {"ambiguous", "IMG_0001.JPG"}},
     0},
    {"TheFileInTheListsOwnFolderFitsBetter",
     {{"IMG_0001.JPG", 100, 0xAB}, {"copies/IMG_0001.JPG", 100, 0xAC}},
     {{"IMG_0001.JPG", 100, 0xAA}},
     {{"CRC", "IMG_0001.JPG"}, {"unlisted", ""}}},
    {"CaseVariantsEachListed",
     {{"IMG_0001.JPG", 100, 0xAB}, {"img_0001.jpg", 200, 0xBB}},
     {{"IMG_0001.JPG", 100, 0xAA}, {"img_0001.jpg", 200, 0xBB}},
     {{"CRC", "IMG_0001.JPG"}, {"", "img_0001.jpg"}},
     0},
    {"CaseVariantsEachListedOtherOrder",
     {{"IMG_0001.JPG", 100, 0xAB}, {"img_0001.jpg", 200, 0xBB}},
     {{"img_0001.jpg", 200, 0xBB}, {"IMG_0001.JPG", 100, 0xAA}},
     {{"CRC", "IMG_0001.JPG"}, {"", "img_0001.jpg"}},
     0},
    {"CaseVariantsOneLineGoesToTheExactName",
     {{"IMG_0001.JPG", 100, 0xAB}, {"img_0001.jpg", 100, 0xCD}},
     {{"IMG_0001.JPG", 100, 0xAA}},
     {{"CRC", "IMG_0001.JPG"}, {"unlisted", ""}}},
    {"OneFileMatchesItsLineInAnyCase",
     {{"img_0001.jpg", 100, 0xAA}},
     {{"IMG_0001.JPG", 100, 0xAA}},
     {{"", "IMG_0001.JPG"}}},
    {"SidecarBesideARetaggedPhoto",
     {{"IMG_0002.JPG", 130, 0xA1, 640, 480, 0x55},
      {.Name = "IMG_0002.JPG.xmp", .Size = 4000, .Crc = 0x77, .Width = 0, .Height = 0, .NotJpeg = true}},
     {{"IMG_0002.JPG", 100, 0xAA, 640, 480, 0x55}},
     {{"metadata changed", "IMG_0002.JPG"}, {"unlisted", ""}}},
    {"SidecarBesideARetaggedPhotoListedWithoutPictureCRC",
     {{"IMG_0002.JPG", 130, 0xA1},
      {.Name = "IMG_0002.JPG.xmp", .Size = 4000, .Crc = 0x77, .Width = 0, .Height = 0, .NotJpeg = true}},
     {{"IMG_0002.JPG", SizeNotListed, 0xAA}},
     {{"CRC", "IMG_0002.JPG"}, {"unlisted", ""}}},
    {"ANonJpegThatFitsBetterIsNeverBadBesideAJpeg",
     {{"IMG_0002.JPG", 130, 0xA1},
      {.Name = "IMG_0002.JPG.xmp", .Size = 100, .Crc = 0x77, .Width = 0, .Height = 0, .NotJpeg = true}},
     {{"IMG_0002.JPG", 100, 0xAA}},
     {{"ambiguous", "IMG_0002.JPG"}, {"ambiguous", "IMG_0002.JPG"}}},
    {"ANonJpegAloneIsComparedAsEver",
     {{.Name = "IMG_0002.JPG", .Size = 100, .Crc = 0, .Width = 0, .Height = 0, .NotJpeg = true}},
     {{"IMG_0002.JPG", 100, 0xAA}},
     {{"CRC", "IMG_0002.JPG"}}},
    {"TwoLinesForOneNameTheWrongFirst",
     {{"A.JPG", 100, 0xAA}},
     {{"A.JPG", 100, 0x11111111}, {"A.JPG", 100, 0xAA}},
     {{"", "A.JPG"}},
     1},
    {"TwoLinesForOneNameTheRightFirst",
     {{"A.JPG", 100, 0xAA}},
     {{"A.JPG", 100, 0xAA}, {"A.JPG", 100, 0x11111111}},
     {{"", "A.JPG"}},
     1},
    {"TwoLinesForOneNameNeitherAgrees",
     {{"A.JPG", 100, 0xAB}},
     {{"A.JPG", 100, 0x11111111}, {"A.JPG", 100, 0xAA}},
     {{"CRC", "A.JPG"}},
     1},
    // The photo was kept twice and both copies listed; one copy was renamed,
    // the other damaged since. The renamed one is intact whichever line is
    // its own, so it is never bad.
    {"RenumberedBesideADamagedCopyOfItsPhoto",
     {{"IMG_0002.JPG", 300, 0x33}, {"other/table.JPG", 300, 0x3F}},
     {{"IMG_0002.JPG", 200, 0x22}, {"IMG_0003.JPG", 300, 0x33}, {"other/table.JPG", 300, 0x33}},
     {{"ambiguous", "IMG_0002.JPG"}, {"CRC", "other/table.JPG"}},
     1},
    {"SwappedBesideAnEmptiedCopyOfOneOfThem",
     {{"IMG_0003.JPG", 400, 0x44}, {"IMG_0004.JPG", 300, 0x33}, {"other/empty.JPG", 0, 0}},
     {{"IMG_0003.JPG", 300, 0x33}, {"IMG_0004.JPG", 400, 0x44}, {"other/empty.JPG", 400, 0x44}},
     {{"ambiguous", "IMG_0003.JPG"}, {"renamed", "IMG_0003.JPG"}, {"size", "other/empty.JPG"}},
     1},
    {"TwoCopiesTwoLinesOfOnePhoto",
     {{"2019/A.JPG", 100, 0xAA}, {"2020/A.JPG", 100, 0xAA}},
     {{"A.JPG", 100, 0xAA}, {"A.JPG", 100, 0xAA}},
     {{"", "A.JPG"}, {"", "A.JPG"}},
     0},
};

INSTANTIATE_TEST_SUITE_P(Candidates, Reconcile, ::testing::ValuesIn(CandidateCases),
                         [](const auto& info) { return std::string(info.param.Title); });

// With options left at their defaults, a file whose size and CRC match a line under another name
// is not paired by figure.
TEST(ReconcileFiles, NoPairingByFigureBeforeFiguresAreCompared)
{
    TFileList files;
    files.push_back(MakeFile({"x.jpg", 100, 0xAA}));
    TCheckList checks;
    checks.Append("IMG_1.JPG", MakeLine({"IMG_1.JPG", 100, 0xAA}));
    TVerifyOptions options;  // sizes only, as before the examination ends
    ResetStatuses(files, checks);
    VerifyFiles(files, checks, options);
    // ReconcileFiles returns 0 here, and neither the file nor the line is linked.
    EXPECT_EQ(ReconcileFiles(files, checks, options), 0);
    EXPECT_EQ(files[0]->Status, fsUnlisted);
    EXPECT_EQ(checks.Entry(0).FileIndex, -1);
}

// A file paired by content in one run must lose that link in the next once it no longer matches
// anything.
TEST(ReconcileFiles, APairedFileRenamedToANameWithoutKeyLosesItsLink)
{
    TFileList files;
    files.push_back(MakeFile({"x.jpg", 100, 0xAA}));
    TCheckList checks;
    checks.Append("IMG_1.JPG", MakeLine({"IMG_1.JPG", 100, 0xAA}));
    checks.Append("IMG_2.JPG", MakeLine({"IMG_2.JPG", 200, 0xBB}));
    checks.Sort();
    TVerifyOptions options;
    options.FigureKind = lkCRC32;
    options.CompareFigures = true;
    ResetStatuses(files, checks);
    VerifyFiles(files, checks, options);
    ReconcileFiles(files, checks, options);
    // The first run pairs x.jpg with IMG_1.JPG by size and CRC.
    ASSERT_EQ(files[0]->Status, fsRenamed);

    // Its content changes too, so it pairs with nothing this time.
    files[0]->Name = "README";
    // A size of 300 matches neither line, 100 or 200, so content can no longer pair it.
    files[0]->Size = 300;
    ResetStatuses(files, checks);
    VerifyFiles(files, checks, options);
    ReconcileFiles(files, checks, options);
    EXPECT_EQ(files[0]->Status, fsUnlisted);
    // The link from the first run is gone: ListIndex is -1.
    EXPECT_EQ(files[0]->ListIndex, -1);
}

} // namespace
