// The image-data CRC and the deep check as the examination runs them on real
// files. The CRC is compared with a plain reference walk (one buffer, one
// byte at a time, zlib's crc32), on every test file and on copies whose
// metadata was rewritten (same picture CRC, other file CRC) or whose picture
// was damaged (other picture CRC); and fed in pieces of every small size, so
// that a scan's end split across two reads is found as in one.
#include "analysis/crc32.h"
#include "analysis/imagedatacrc.h"
#include "analysis/jfifparser.h"
#include "expectedfiles.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

struct TReference {
    bool Known = false;
    uint32_t Crc = 0;
};

// The entropy-coded data of every scan, found the slow and obvious way.
TReference ReferenceImageCRC(const TBytes& b)
{
    TReference result;
    if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8)
        return result;
    uLong crc = crc32(0, nullptr, 0);
    size_t at = 2;
    for (;;) {
        while (at < b.size() && b[at] != 0xFF)  // junk between segments
            ++at;
        while (at < b.size() && b[at] == 0xFF)  // fill
            ++at;
        if (at >= b.size())
            break;
        const uint8_t code = b[at++];
        if (code == 0xD9)
            break;
        if (code == 0xD8 || code == 0x01 || code == 0x00 || (code >= 0xD0 && code <= 0xD7))
            continue;
        if (at + 2 > b.size())
            break;
        const size_t length = size_t(b[at]) << 8 | b[at + 1];
        if (length < 2)
            break;
        at += length;
        if (code != 0xDA)
            continue;
        if (at > b.size())
            break;
        result.Known = true;
        auto endsScan = [&](size_t i) {
            return b[i] == 0xFF && b[i + 1] != 0x00 && b[i + 1] != 0xFF && (b[i + 1] & 0xF8) != 0xD0;
        };
        size_t end = at;
        while (end + 1 < b.size() && !endsScan(end))
            ++end;
        if (end + 1 >= b.size()) {
            // No marker after the data: all of it counts but trailing FF bytes,
            // which a marker code might still have followed.
            end = b.size();
            while (end > at && b[end - 1] == 0xFF)
                --end;
            crc = crc32(crc, b.data() + at, uInt(end - at));
            break;
        }
        crc = crc32(crc, b.data() + at, uInt(end - at));
        at = end;  // the marker's FF
    }
    result.Crc = uint32_t(crc);
    return result;
}

TJFIFHeader Examine(const std::string& Path, bool Decode = true)
{
    TReadBuffer buffer;
    TJFIFParser parser(Path, buffer, Decode);
    return parser.Result;
}

TBytes Inserted(TBytes b, size_t At, const TBytes& Piece)
{
    b.insert(b.begin() + long(At), Piece.begin(), Piece.end());
    return b;
}

// An APPn or COM segment carrying Text.
TBytes Segment(uint8_t Marker, const std::string& Text)
{
    TBytes segment(4 + Text.size());
    segment[0] = 0xFF;
    segment[1] = Marker;
    segment[2] = uint8_t((Text.size() + 2) >> 8);
    segment[3] = uint8_t(Text.size() + 2);
    std::copy(Text.begin(), Text.end(), segment.begin() + 4);
    return segment;
}

size_t SecondSegment(const TBytes& b)
{
    return 4 + (size_t(b[4]) << 8 | b[5]);
}

const char* const Originals[] = {
    "libjxl-testdata/flower/flower.png.im_q85_rgb.jpg",                  // several read chunks
    "Pillow/Tests/images/rgb.jpg",                                       // restart markers
    "libjxl-testdata/flower/flower.png.im_q85_420_progr.jpg",            // scans with tables between
    "libjxl-testdata/flower/flower_small.q85_420_non_interleaved.jpg",
};

TEST(ImageDataCRC, EveryTestFileAgreesWithTheReference)
{
    int known = 0;
    for (const TExpectedFile& file : ReadExpectedFiles()) {
        const std::string path = ExpectedDir() + "/" + file["path"];
        const TReference reference = ReferenceImageCRC(ReadBytes(path));
        const TJFIFHeader header = Examine(path);
        EXPECT_EQ(header.FHasImageCRC, reference.Known) << file["path"];
        if (reference.Known) {
            EXPECT_EQ(header.FImageCRC32, reference.Crc) << file["path"];
        }
        known += reference.Known;
    }
    EXPECT_GT(known, 250);
}

// Files to cut into pieces: scan ends, stuffing, restart markers and fill
// runs at every offset of a piece boundary, and the originals.
std::vector<TBytes> PieceInputs()
{
    TBytes crafted{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x03, 0x01, 0x11, 0xFF, 0x00, 0x22, 0xFF, 0xD3, 0x33,
                   0xFF, 0xFF, 0xFF, 0xC4, 0x00, 0x02, 0xFF, 0xDA, 0x00, 0x02, 0x44, 0xFF, 0xFF, 0xD9};
    std::vector<TBytes> inputs{crafted};
    for (const char* name : Originals)
        inputs.push_back(ReadBytes(ExpectedDir() + "/" + name));
    return inputs;
}

TEST(ImageDataCRC, PiecesOfAnySizeGiveTheSameCRC)
{
    std::mt19937 random(14);
    for (const TBytes& input : PieceInputs()) {
        const TReference reference = ReferenceImageCRC(input);
        ASSERT_TRUE(reference.Known);
        TImageDataCRC whole;
        whole.Update(input.data(), input.size());
        EXPECT_EQ(whole.Value(), reference.Crc);
        for (size_t largest = 1; largest <= 40; ++largest) {
            TImageDataCRC pieces;
            for (size_t at = 0; at < input.size();) {
                const size_t piece = std::min(input.size() - at, 1 + random() % largest);
                pieces.Update(input.data() + at, piece);
                at += piece;
            }
            EXPECT_EQ(pieces.Value(), reference.Crc) << largest;
            if (input.size() > 100000)
                break;  // a large file once is enough at each size
        }
    }
}

// As the examination takes it: each piece folded into the file's CRC with its
// marker flags, and the image-data CRC worked out from the file's. Pieces of
// a few bytes put scan ends and held-back FF bytes at every boundary; larger
// ones hold several scans, or a scan's end with a tail of other segments.
TEST(ImageDataCRC, PiecesTakenWithTheFileCRCGiveTheSameCRC)
{
    std::mt19937 random(15);
    for (const TBytes& input : PieceInputs()) {
        const TReference reference = ReferenceImageCRC(input);
        const uint32_t fileCrc = uint32_t(crc32(0, input.data(), uInt(input.size())));
        for (const size_t largest : {1, 2, 3, 7, 40, 300, 1000, 5000, 70000, 1 << 20}) {
            TImageDataCRC pieces;
            uint32_t crc = 0, sum = 0;
            std::vector<uint8_t> flags;
            for (size_t at = 0; at < input.size();) {
                const size_t piece = std::min(input.size() - at, 1 + random() % largest);
                flags.assign(piece / CheckFigures::MarkerFlagBlock + 1, 0);
                const uint32_t before = crc;
                crc = CheckFigures::Crc32WithWordSumAndFlags(crc, sum, flags.data(), input.data() + at, piece);
                pieces.Update(input.data() + at, piece, flags.data(), before, crc);
                at += piece;
            }
            ASSERT_EQ(crc, fileCrc);
            EXPECT_EQ(pieces.Known(), reference.Known) << largest;
            EXPECT_EQ(pieces.Value(), reference.Crc) << largest;
            if (input.size() > 100000 && largest < 40)
                break;  // a large file in small pieces once is enough
        }
    }
}

enum TChange { chMetadata, chPicture };

struct TCopyCase {
    const char* Name;
    TBytes (*Make)(const TBytes&);
    TChange Change;
};

const TCopyCase CopyCases[] = {
    {"exif_added", [](const TBytes& b) { return Inserted(b, 2, Segment(0xE1, std::string("Exif\0\0MM*", 10))); },
     chMetadata},
    {"comment_added", [](const TBytes& b) { return Inserted(b, SecondSegment(b), Segment(0xFE, "edited")); },
     chMetadata},
    {"junk_before_marker", [](const TBytes& b) { return Inserted(b, SecondSegment(b), TBytes{1, 2, 3}); },
     chMetadata},
    {"scan_overwritten",
     [](const TBytes& b) {
         TBytes copy = b;
         for (size_t i = copy.size() * 3 / 4; i < copy.size() * 3 / 4 + 32; ++i)
             copy[i] = uint8_t(i * 37);
         return copy;
     },
     chPicture},
    {"cut", [](const TBytes& b) { return TBytes(b.begin(), b.begin() + long(b.size() * 4 / 5)); }, chPicture},
};

TEST(ImageDataCRC, TellsMetadataChangesFromPictureChanges)
{
    ScratchDir dir{spMemory};
    for (const char* name : Originals) {
        const TBytes original = ReadBytes(ExpectedDir() + "/" + name);
        const TJFIFHeader before = Examine(dir.WriteBytes("original.jpg", original));
        for (const TCopyCase& change : CopyCases) {
            const TBytes copy = change.Make(original);
            const TJFIFHeader after = Examine(dir.WriteBytes("copy.jpg", copy));
            ASSERT_TRUE(after.FHasImageCRC) << name << " " << change.Name;
            EXPECT_NE(after.FCRC32, before.FCRC32) << name << " " << change.Name;
            EXPECT_EQ(after.FImageCRC32, ReferenceImageCRC(copy).Crc) << name << " " << change.Name;
            if (change.Change == chMetadata) {
                EXPECT_EQ(after.FImageCRC32, before.FImageCRC32) << name << " " << change.Name;
            } else {
                EXPECT_NE(after.FImageCRC32, before.FImageCRC32) << name << " " << change.Name;
            }
        }
    }
}

// The examination decodes only when asked (the image-data CRC it takes
// always), from the file it read, and a file
// it could not read or that is no JPEG file is never called damaged.
TEST(DeepExamination, DecodesOnlyWhenAskedAndNeverCallsTheUnreadableDamaged)
{
    ScratchDir dir{spMemory};
    const TBytes original = ReadBytes(ExpectedDir() + "/" + Originals[0]);
    const std::string whole = dir.WriteBytes("whole.jpg", original);
    const std::string cut = dir.WriteBytes("cut.jpg", TBytes(original.begin(), original.begin() + long(original.size() / 3)));
    const std::string text = dir.WriteBytes("text.jpg", TBytes{'n', 'o', ' ', 'p', 'h', 'o', 't', 'o'});

    const TJFIFHeader undecoded = Examine(cut, false);
    EXPECT_FALSE(undecoded.FDecoded);
    EXPECT_TRUE(undecoded.FHasImageCRC);  // taken by every examination

    const TJFIFHeader clean = Examine(whole, true);
    ASSERT_TRUE(clean.FDecoded);
    EXPECT_EQ(clean.FDecode.Verdict, dvClean);
    EXPECT_EQ(clean.FDecode.IntactRows, clean.FHeight);
    EXPECT_EQ(clean.FDecode.ImageRows, clean.FHeight);

    const TJFIFHeader damaged = Examine(cut, true);
    ASSERT_TRUE(damaged.Damaged());
    EXPECT_GT(damaged.FDecode.IntactRows, 0);
    EXPECT_LT(damaged.FDecode.IntactRows, damaged.FHeight);
    EXPECT_EQ(damaged.FDecode.Message, "Premature end of JPEG file");
    EXPECT_EQ(damaged.FCRC32, undecoded.FCRC32);
    EXPECT_EQ(damaged.FImageCRC32, undecoded.FImageCRC32);

    const TJFIFHeader notJPEG = Examine(text, true);
    EXPECT_EQ(notJPEG.FDecode.Verdict, dvNotDecodable);
    EXPECT_FALSE(notJPEG.FHasImageCRC);

    const TJFIFHeader missing = Examine(dir.Path() + "/missing.jpg", true);
    EXPECT_TRUE(missing.FUnreadable);
    EXPECT_FALSE(missing.FDecoded);
    EXPECT_FALSE(missing.FHasImageCRC);
}

} // namespace
