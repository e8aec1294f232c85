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
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

struct TReference {
    bool Known = false;
    uint32_t ScanData = 0;  // the entropy-coded data alone
    uint32_t Image = 0;     // every byte but the metadata segments
};

bool IsMetadataCode(uint8_t Code)
{
    return (Code >= 0xE1 && Code <= 0xED) || Code == 0xEF || Code == 0xFE;
}

// Both CRCs found the slow and obvious way: the marker stream walked up to the
// first EOI, the scan data gathered into one CRC, and the metadata segments
// (from the FF before their code to the end of their body) cut out of the
// file for the other. An FF that ends the file where a marker code would
// follow is no byte of either.
TReference ReferenceCRCs(const TBytes& b)
{
    TReference result;
    if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8)
        return result;
    uLong scanData = crc32(0, nullptr, 0);
    std::vector<std::pair<size_t, size_t>> cut;  // [from, to) left out of the image CRC
    size_t at = 2;
    for (;;) {
        while (at < b.size() && b[at] != 0xFF)  // junk between segments
            ++at;
        while (at < b.size() && b[at] == 0xFF)  // fill
            ++at;
        if (at >= b.size()) {
            if (b.back() == 0xFF)
                cut.emplace_back(b.size() - 1, b.size());
            break;
        }
        const size_t codeAt = at;
        const uint8_t code = b[at++];
        if (code == 0xD9)
            break;
        if (code == 0xD8 || code == 0x01 || code == 0x00 || (code >= 0xD0 && code <= 0xD7))
            continue;
        const bool metadata = IsMetadataCode(code);
        if (at + 2 > b.size()) {
            if (metadata)
                cut.emplace_back(codeAt - 1, b.size());
            break;
        }
        const size_t length = size_t(b[at]) << 8 | b[at + 1];
        if (length < 2) {
            if (metadata)
                cut.emplace_back(codeAt - 1, at + 2);
            break;
        }
        at += length;
        if (metadata)
            cut.emplace_back(codeAt - 1, std::min(at, b.size()));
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
            scanData = crc32(scanData, b.data() + at, uInt(end - at));
            if (b.back() == 0xFF)
                cut.emplace_back(b.size() - 1, b.size());
            break;
        }
        scanData = crc32(scanData, b.data() + at, uInt(end - at));
        at = end;  // the marker's FF
    }
    uLong image = crc32(0, nullptr, 0);
    size_t from = 0;
    for (const auto& [cutFrom, cutTo] : cut) {
        image = crc32(image, b.data() + from, uInt(cutFrom - from));
        from = cutTo;
    }
    image = crc32(image, b.data() + from, uInt(b.size() - from));
    if (result.Known) {
        result.ScanData = uint32_t(scanData);
        result.Image = uint32_t(image);
    }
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
        const TReference reference = ReferenceCRCs(ReadBytes(path));
        const TJFIFHeader header = Examine(path);
        EXPECT_EQ(header.FHasImageCRC, reference.Known) << file["path"];
        EXPECT_EQ(header.FImageCRC32, reference.Image) << file["path"];
        EXPECT_EQ(header.FScanDataCRC32, reference.ScanData) << file["path"];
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
    // Metadata segments before, between and after scans, with fill before
    // their markers, and a second picture after the first EOI.
    TBytes metadata{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x04, 0xAA, 0xBB, 0xFF, 0xFF, 0xFE, 0x00, 0x03, 0xCC,
                    0xFF, 0xDB, 0x00, 0x03, 0x01, 0xFF, 0xDA, 0x00, 0x03, 0x01, 0x11, 0xFF, 0x00, 0x22,
                    0xFF, 0xE2, 0x00, 0x02, 0xFF, 0xDA, 0x00, 0x02, 0x44, 0xFF, 0xFF, 0xFE, 0x00, 0x02,
                    0xFF, 0xD9, 0x55, 0xFF, 0xE1, 0x00, 0x02, 0x66, 0xFF, 0xFF};
    std::vector<TBytes> inputs{crafted, metadata};
    for (const char* name : Originals)
        inputs.push_back(ReadBytes(ExpectedDir() + "/" + name));
    return inputs;
}

TEST(ImageDataCRC, PiecesOfAnySizeGiveTheSameCRC)
{
    std::mt19937 random(14);
    for (const TBytes& input : PieceInputs()) {
        const TReference reference = ReferenceCRCs(input);
        ASSERT_TRUE(reference.Known);
        TImageDataCRC whole;
        whole.Update(input.data(), input.size());
        EXPECT_EQ(whole.Value(), reference.Image);
        EXPECT_EQ(whole.ScanDataValue(), reference.ScanData);
        for (size_t largest = 1; largest <= 40; ++largest) {
            TImageDataCRC pieces;
            for (size_t at = 0; at < input.size();) {
                const size_t piece = std::min(input.size() - at, 1 + random() % largest);
                pieces.Update(input.data() + at, piece);
                at += piece;
            }
            EXPECT_EQ(pieces.Value(), reference.Image) << largest;
            EXPECT_EQ(pieces.ScanDataValue(), reference.ScanData) << largest;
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
        const TReference reference = ReferenceCRCs(input);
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
            EXPECT_EQ(pieces.Value(), reference.Image) << largest;
            EXPECT_EQ(pieces.ScanDataValue(), reference.ScanData) << largest;
            if (input.size() > 100000 && largest < 40)
                break;  // a large file in small pieces once is enough
        }
    }
}

// Offset of the first segment with marker Code before the first scan data
// (the FF of its marker); the test files have one of each kind asked for.
size_t SegmentAt(const TBytes& b, uint8_t Code)
{
    size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF && b[at + 1] != Code && b[at + 1] != 0xDA)
        at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
    if (at + 4 > b.size() || b[at + 1] != Code)
        throw std::runtime_error("no such segment");
    return at;
}

// The copy with one byte of the body of the first Code segment changed.
TBytes WithSegmentByteChanged(const TBytes& b, uint8_t Code, size_t Offset)
{
    TBytes copy = b;
    copy[SegmentAt(b, Code) + 4 + Offset] ^= 0x01;
    return copy;
}

// Whether a change may leave the image-data CRC as it was: only metadata
// segments were added or changed.
enum TChange { chMetadata, chPicture };

struct TCopyCase {
    const char* Name;
    TBytes (*Make)(const TBytes&);
    TChange Change;
};

const TCopyCase CopyCases[] = {
    {"exif_added", [](const TBytes& b) { return Inserted(b, 2, Segment(0xE1, std::string("Exif\0\0MM*", 10))); },
     chMetadata},
    {"xmp_added",
     [](const TBytes& b) {
         return Inserted(b, SecondSegment(b), Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 34)));
     },
     chMetadata},
    {"icc_added",
     [](const TBytes& b) { return Inserted(b, 2, Segment(0xE2, std::string("ICC_PROFILE\0\1\1abc", 17))); },
     chMetadata},
    {"iptc_added", [](const TBytes& b) { return Inserted(b, 2, Segment(0xED, "Photoshop 3.0")); }, chMetadata},
    {"comment_added", [](const TBytes& b) { return Inserted(b, SecondSegment(b), Segment(0xFE, "edited")); },
     chMetadata},
    {"comment_edited",
     [](const TBytes& b) {
         TBytes copy = Inserted(b, SecondSegment(b), Segment(0xFE, "edited"));
         copy[SecondSegment(b) + 5] = 'E';
         return copy;
     },
     chMetadata},
    {"junk_before_marker", [](const TBytes& b) { return Inserted(b, SecondSegment(b), TBytes{1, 2, 3}); },
     chPicture},
    {"quantization_table", [](const TBytes& b) { return WithSegmentByteChanged(b, 0xDB, 5); }, chPicture},
    {"huffman_table", [](const TBytes& b) { return WithSegmentByteChanged(b, 0xC4, 20); }, chPicture},
    {"frame_header", [](const TBytes& b) { return WithSegmentByteChanged(b, 0xC0, 1); }, chPicture},
    {"scan_header", [](const TBytes& b) { return WithSegmentByteChanged(b, 0xDA, 2); }, chPicture},
    {"adobe_transform", [](const TBytes& b) { return WithSegmentByteChanged(b, 0xEE, 11); }, chPicture},
    {"scan_overwritten",
     [](const TBytes& b) {
         TBytes copy = b;
         for (size_t i = copy.size() * 3 / 4; i < copy.size() * 3 / 4 + 32; ++i)
             copy[i] = uint8_t(i * 37);
         return copy;
     },
     chPicture},
    {"cut", [](const TBytes& b) { return TBytes(b.begin(), b.begin() + long(b.size() * 4 / 5)); }, chPicture},
    {"second_picture_appended", [](const TBytes& b) { return Inserted(b, b.size(), b); }, chPicture},
};

// Baseline files with one segment of each kind the cases change.
const char* const TableOriginals[] = {
    "libjxl-testdata/flower/flower.png.im_q85_rgb.jpg",  // several read chunks
    "Pillow/Tests/images/rgb.jpg",                       // restart markers
};

TEST(ImageDataCRC, ChangesWithEveryByteButTheMetadata)
{
    ScratchDir dir{spMemory};
    for (const char* name : TableOriginals) {
        const TBytes original = ReadBytes(ExpectedDir() + "/" + name);
        const TJFIFHeader before = Examine(dir.WriteBytes("original.jpg", original));
        ASSERT_TRUE(before.FHasImageCRC) << name;
        for (const TCopyCase& change : CopyCases) {
            const TBytes copy = change.Make(original);
            const TJFIFHeader after = Examine(dir.WriteBytes("copy.jpg", copy));
            const TReference reference = ReferenceCRCs(copy);
            ASSERT_TRUE(after.FHasImageCRC) << name << " " << change.Name;
            EXPECT_NE(after.FCRC32, before.FCRC32) << name << " " << change.Name;
            EXPECT_EQ(after.FImageCRC32, reference.Image) << name << " " << change.Name;
            EXPECT_EQ(after.FScanDataCRC32, reference.ScanData) << name << " " << change.Name;
            if (change.Change == chMetadata) {
                EXPECT_EQ(after.FImageCRC32, before.FImageCRC32) << name << " " << change.Name;
                EXPECT_EQ(after.FScanDataCRC32, before.FScanDataCRC32) << name << " " << change.Name;
            } else {
                EXPECT_NE(after.FImageCRC32, before.FImageCRC32) << name << " " << change.Name;
            }
        }
    }
}

// A file holding a second picture after its first EOI (an MPO saved as .JPG,
// or a motion photo's video): every byte of the second part counts, its
// metadata segments too, and metadata of the first picture still does not.
TEST(ImageDataCRC, CountsEveryByteAfterTheFirstEndOfImage)
{
    const TBytes first = ReadBytes(ExpectedDir() + "/" + TableOriginals[1]);
    const TBytes second = Inserted(ReadBytes(ExpectedDir() + "/" + TableOriginals[0]), 2,
                                   Segment(0xE1, std::string("Exif\0\0MM*", 10)));
    const TBytes both = Inserted(first, first.size(), second);
    auto imageCRC = [](const TBytes& b) {
        TImageDataCRC crc;
        crc.Update(b.data(), b.size());
        return crc.Value();
    };
    const uint32_t whole = imageCRC(both);
    EXPECT_EQ(whole, ReferenceCRCs(both).Image);
    const size_t secondAt = first.size();
    for (const size_t at : {secondAt + 2 + 4 + 3,                    // the second picture's EXIF
                            secondAt + SegmentAt(second, 0xDB) + 6,  // its quantization table
                            secondAt + second.size() / 2,            // its scan data
                            both.size() - 1}) {                      // its EOI
        TBytes copy = both;
        copy[at] ^= 0x10;
        EXPECT_NE(imageCRC(copy), whole) << at;
    }
    const TBytes retagged = Inserted(both, 2, Segment(0xFE, "first picture's comment"));
    EXPECT_EQ(imageCRC(retagged), whole);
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
    EXPECT_EQ(notJPEG.FDecode.Verdict, dvNotJPEG);
    EXPECT_TRUE(notJPEG.DecodeNeedsAttention());
    EXPECT_FALSE(notJPEG.Damaged());
    EXPECT_FALSE(notJPEG.FHasImageCRC);

    const TJFIFHeader missing = Examine(dir.Path() + "/missing.jpg", true);
    EXPECT_TRUE(missing.FUnreadable);
    EXPECT_FALSE(missing.FDecoded);
    EXPECT_FALSE(missing.FHasImageCRC);
}

} // namespace
