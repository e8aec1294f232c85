// The header scan on input built field by field, one fault per case, then the
// outcomes that need a real file around them: files that cannot be read, a
// header reaching beyond the chunk the reader keeps, and every truncation of
// real headers read through a buffer fenced by guard pages.
#include "analysis/jfifparser.h"
#include "expectedfiles.h"
#include "tempfiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <sstream>
#include <sys/mman.h>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes operator+(TBytes a, const TBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TBytes Text(const std::string& s)
{
    return TBytes(s.begin(), s.end());
}

const TBytes SOI{0xFF, 0xD8};
const TBytes EOI{0xFF, 0xD9};
const TBytes SOS{0xFF, 0xDA};

// FF Marker, a big-endian length field of Length, then Payload.
TBytes SegmentWithLength(uint8_t Marker, uint16_t Length, const TBytes& Payload)
{
    return TBytes{0xFF, Marker, uint8_t(Length >> 8), uint8_t(Length)} + Payload;
}

// A segment whose length field is true: the payload plus the field itself.
TBytes Segment(uint8_t Marker, const TBytes& Payload)
{
    return SegmentWithLength(Marker, uint16_t(Payload.size() + 2), Payload);
}

TBytes JFIF(uint8_t Units, uint16_t XDensity, uint16_t YDensity, uint8_t ThumbWidth = 0, uint8_t ThumbHeight = 0)
{
    return Segment(0xE0, Text(std::string("JFIF\0", 5)) + TBytes{1, 2} // identifier, version 1.02
                             + TBytes{Units}
                             + TBytes{uint8_t(XDensity >> 8), uint8_t(XDensity)}
                             + TBytes{uint8_t(YDensity >> 8), uint8_t(YDensity)}
                             + TBytes{ThumbWidth, ThumbHeight}
                             + TBytes(size_t(3) * ThumbWidth * ThumbHeight, 0x80));  // thumbnail pixels
}

TBytes Adobe(uint16_t Version, uint8_t Transform)
{
    return Segment(0xEE, Text("Adobe") + TBytes{uint8_t(Version >> 8), uint8_t(Version)}
                             + TBytes{0x80, 0x00, 0x00, 0x00}  // the two flag words
                             + TBytes{Transform});
}

// Frame header: precision, height, width, component count, then three bytes
// per component; Length overrides the true length 8 + 3 * components.
TBytes Frame(uint8_t Marker, uint16_t Height, uint16_t Width, uint8_t Components, int Length = -1)
{
    TBytes payload{8, uint8_t(Height >> 8), uint8_t(Height), uint8_t(Width >> 8), uint8_t(Width), Components};
    for (uint8_t i = 0; i < Components; ++i)
        payload = payload + TBytes{uint8_t(i + 1), 0x11, 0};
    const uint16_t length = Length < 0 ? uint16_t(payload.size() + 2) : uint16_t(Length);
    return SegmentWithLength(Marker, length, payload);
}

// Every scan field, printed, so a failing case shows all differences at once.
std::string Print(const TJFIFHeader& h)
{
    std::ostringstream out;
    out << "status " << int(h.FStatus) << ", junk " << h.FJunkBeforeMarker << ", " << h.FWidth << "x" << h.FHeight
        << ", components " << h.FComponents << ", precision " << h.FPrecision << ", process " << int(h.FProcess)
        << ", jfif " << h.FHasJFIF << " units " << h.FDensityUnits << " density " << h.FXDensity << "/"
        << h.FYDensity << " thumbnail " << h.FHasThumbnail << " " << h.FThumbnailSize << ", adobe " << h.FHasAdobe
        << " " << h.FAdobeVersion << " " << h.FAdobeTransform << ", comments [";
    for (const auto& comment : h.FComments)
        out << Hex(comment) << ";";
    out << "]";
    return out.str();
}

struct TScanCase {
    const char* Name;
    TBytes Bytes;
    std::function<void(TJFIFHeader&)> Expect;  // changes from the values of a fresh result
};

class HeaderScan : public ::testing::TestWithParam<TScanCase> {};

TEST_P(HeaderScan, EndsWithTheStatusAndFieldsOfItsCase)
{
    TTempDir dir;
    const TJFIFParser parser(dir.Write("case.jpg", GetParam().Bytes));
    TJFIFHeader expected;
    GetParam().Expect(expected);
    EXPECT_EQ(Print(parser.Result), Print(expected));
    EXPECT_EQ(parser.Result.FFileSize, int64_t(GetParam().Bytes.size()));
    EXPECT_FALSE(parser.OpenFailed());
}

const auto Status = [](TJFIFStatus s) { return [s](TJFIFHeader& h) { h.FStatus = s; }; };

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderScan,
    ::testing::Values(
        TScanCase{"SoiEoi", SOI + EOI, Status(jsHeaderOK)},
        TScanCase{"SoiAlone", SOI, Status(jsPrematureEOF)},
        TScanCase{"OneByte", {0xFF}, Status(jsNotJPEG)},
        TScanCase{"EoiFirst", EOI + SOI + EOI, Status(jsNotJPEG)},
        TScanCase{"TextFile", Text("GIF89a, not a JPEG"), Status(jsNotJPEG)},
        // bytes other than FF before a marker are passed over and noted
        TScanCase{"JunkBeforeMarker", SOI + Text("xy") + EOI,
                  [](TJFIFHeader& h) { h.FStatus = jsHeaderOK; h.FJunkBeforeMarker = true; }},
        // fill bytes before a marker code are legal and note nothing
        TScanCase{"FillBytes", SOI + TBytes{0xFF, 0xFF, 0xFF} + EOI, Status(jsHeaderOK)},
        // junk to the end: the end is met before an FF, and no marker follows
        TScanCase{"JunkToEnd", SOI + Text("abc"), Status(jsPrematureEOF)},
        // FF 00 is taken as marker 0x00 with a length field, like every code not read
        TScanCase{"StuffedZeroSkipped", SOI + SegmentWithLength(0x00, 4, {0xAA, 0xBB}) + EOI, Status(jsHeaderOK)},
        TScanCase{"RestartMarkerSkipped", SOI + SegmentWithLength(0xD0, 2, {}) + EOI, Status(jsHeaderOK)},
        TScanCase{"DhtJpgDacAreNoFrames",
                  SOI + Segment(0xC4, {1, 2, 3, 4, 5, 6}) + Segment(0xC8, {1, 2, 3, 4, 5, 6})
                      + Segment(0xCC, {1, 2, 3, 4, 5, 6}) + EOI,
                  Status(jsHeaderOK)},
        TScanCase{"Baseline3Components", SOI + Frame(0xC0, 480, 640, 3) + SOS,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK; h.FHeight = 480; h.FWidth = 640; h.FComponents = 3;
                      h.FPrecision = 8; h.FProcess = 0;
                  }},
        // length 17 for 3 components is right; 18 is one too many
        TScanCase{"FrameLength17Accepted", SOI + Frame(0xC2, 2, 3, 3, 17) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK; h.FHeight = 2; h.FWidth = 3; h.FComponents = 3;
                      h.FPrecision = 8; h.FProcess = 2;
                  }},
        TScanCase{"FrameLength18Bogus", SOI + Frame(0xC1, 2, 3, 3, 18) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsBogusSOFLength; h.FHeight = 2; h.FWidth = 3; h.FComponents = 3;
                      h.FPrecision = 8; h.FProcess = 1;
                  }},
        TScanCase{"TwoFramesLastWins", SOI + Frame(0xC0, 1, 1, 1) + Frame(0xCF, 7, 9, 1) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK; h.FHeight = 7; h.FWidth = 9; h.FComponents = 1;
                      h.FPrecision = 8; h.FProcess = 15;
                  }},
        TScanCase{"FrameCutShort", SOI + TBytes{0xFF, 0xC0, 0x00, 0x11, 8, 0x01},
                  [](TJFIFHeader& h) { h.FStatus = jsPrematureEOF; h.FPrecision = 8; }},
        TScanCase{"SegmentLength0", SOI + SegmentWithLength(0xDB, 0, {}) + EOI, Status(jsBadMarkerLength)},
        TScanCase{"SegmentLength1", SOI + SegmentWithLength(0xDB, 1, {}) + EOI, Status(jsBadMarkerLength)},
        // one byte of the length field left at the end
        TScanCase{"LengthFieldCut", SOI + TBytes{0xFF, 0xDB, 0x00}, Status(jsPrematureEOF)},
        // a skipped segment longer than the file shows at the next read
        TScanCase{"SegmentRunsPastEnd", SOI + SegmentWithLength(0xDB, 100, {1, 2, 3}), Status(jsPrematureEOF)},
        TScanCase{"JfifDotsPerInch", SOI + JFIF(1, 300, 200) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK; h.FHasJFIF = true; h.FDensityUnits = 1;
                      h.FXDensity = 300; h.FYDensity = 200;
                  }},
        TScanCase{"JfifUnits5Become3", SOI + JFIF(5, 1, 1) + EOI,
                  [](TJFIFHeader& h) { h.FStatus = jsHeaderOK; h.FHasJFIF = true; h.FDensityUnits = 3; }},
        TScanCase{"JfifThumbnail0x5", SOI + JFIF(0, 1, 1, 0, 5) + EOI,
                  [](TJFIFHeader& h) { h.FStatus = jsHeaderOK; h.FHasJFIF = true; h.FHasThumbnail = true; }},
        TScanCase{"JfifThumbnail2x3", SOI + JFIF(2, 10, 20, 2, 3) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK; h.FHasJFIF = true; h.FDensityUnits = 2; h.FXDensity = 10;
                      h.FYDensity = 20; h.FHasThumbnail = true; h.FThumbnailSize = 18;
                  }},
        // length 15: too short for the 14 bytes after the length, passed over whole
        TScanCase{"App0BelowLength16Ignored", SOI + Segment(0xE0, Text(std::string("JFIF\0\1\2\1\0\2\0\3", 13))) + EOI,
                  Status(jsHeaderOK)},
        TScanCase{"App0OtherIdentifierIgnored", SOI + Segment(0xE0, Text("JFXX\0 and some more bytes")) + EOI,
                  Status(jsHeaderOK)},
        TScanCase{"JfifCutInside", SOI + TBytes{0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I'}, Status(jsPrematureEOF)},
        TScanCase{"AdobeTransform2", SOI + Adobe(101, 2) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK; h.FHasAdobe = true; h.FAdobeVersion = 101; h.FAdobeTransform = 2;
                  }},
        TScanCase{"AdobeTooShortIgnored", SOI + Segment(0xEE, Text("Adobe\0\x64\0\0\0")) + EOI, Status(jsHeaderOK)},
        TScanCase{"CommentsInOrderWithZeros",
                  SOI + Segment(0xFE, Text(std::string("a\0b\r\nc", 6))) + Segment(0xFE, {}) + EOI,
                  [](TJFIFHeader& h) {
                      h.FStatus = jsHeaderOK;
                      h.FComments = {std::string("a\0b\r\nc", 6), ""};
                  }},
        // a comment cut by the end adds nothing; earlier ones stay
        TScanCase{"CommentPastEnd", SOI + Segment(0xFE, Text("kept")) + SegmentWithLength(0xFE, 50, Text("cut")),
                  [](TJFIFHeader& h) { h.FStatus = jsPrematureEOF; h.FComments = {"kept"}; }},
        TScanCase{"NothingReadAfterSos", SOI + SOS + SegmentWithLength(0xDB, 0, {}) + Frame(0xC0, 5, 5, 1),
                  Status(jsHeaderOK)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JFIFParser, NonJpegFileStillGetsSizeAndFigures)
{
    TTempDir dir;
    TBytes bytes = Text("Not a JPEG file at all, but it has figures.");
    const TJFIFParser parser(dir.Write("text.jpg", bytes));
    EXPECT_EQ(parser.Result.FStatus, jsNotJPEG);
    EXPECT_STREQ(parser.StatusText(), "Not a JPEG file");
    EXPECT_EQ(parser.Result.FFileSize, int64_t(bytes.size()));
    EXPECT_EQ(parser.Result.FCRC32, uint32_t(crc32_z(0, bytes.data(), bytes.size())));
    EXPECT_NE(parser.Result.FChecksum, 0u);
    EXPECT_EQ(parser.Result.FChecksum, parser.Result.FChecksum32K);
}

struct TUnreadableCase {
    const char* Name;
    bool Empty;  // an existing empty file, which opens
};

class UnreadableFile : public ::testing::TestWithParam<TUnreadableCase> {};

TEST_P(UnreadableFile, GivesStatus1AndNothingElse)
{
    TTempDir dir;
    const std::string name = GetParam().Name;
    const std::string path = name == "Directory" ? dir.Path()
                           : GetParam().Empty    ? dir.Write("empty.jpg", {})
                                                 : dir.Path() + "/" + name;
    const TJFIFParser parser(path);
    EXPECT_EQ(Print(parser.Result), Print(TJFIFHeader{}));
    EXPECT_EQ(parser.Result.FFileName, path);
    EXPECT_EQ(parser.Result.FFileSize, 0);
    EXPECT_EQ(parser.Result.FCRC32 | parser.Result.FChecksum | parser.Result.FChecksum32K, 0u);
    EXPECT_EQ(parser.OpenFailed(), !GetParam().Empty);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile,
                         ::testing::Values(TUnreadableCase{"Missing", false}, TUnreadableCase{"Directory", false},
                                           TUnreadableCase{"Empty", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A header longer than the chunk the reader keeps: three full APP1 segments,
// then a comment across the next chunk border, then the frame.
TBytes LongHeader()
{
    TBytes bytes = SOI + JFIF(1, 72, 72);
    for (int i = 0; i < 3; ++i)
        bytes = bytes + Segment(0xE1, TBytes(65533, uint8_t(i)));
    const size_t border = 2 * TReadBuffer::ChunkSize;
    bytes = bytes + Segment(0xE2, TBytes(border - bytes.size() - 4 - 6, 0x55));  // comment starts 6 before border
    return bytes + Segment(0xFE, Text("across the border")) + Frame(0xC0, 1000, 2000, 3) + SOS + TBytes(5000, 0x33)
         + EOI;
}

TEST(JFIFParser, ReadsHeaderBeyondTheKeptChunk)
{
    TTempDir dir;
    TReadBuffer buffer;
    const TJFIFParser parser(dir.Write("long.jpg", LongHeader()), buffer);
    TJFIFHeader expected;
    expected.FStatus = jsHeaderOK;
    expected.FHasJFIF = true;
    expected.FDensityUnits = 1;
    expected.FXDensity = expected.FYDensity = 72;
    expected.FComments = {"across the border"};
    expected.FHeight = 1000;
    expected.FWidth = 2000;
    expected.FComponents = 3;
    expected.FPrecision = 8;
    expected.FProcess = 0;
    EXPECT_EQ(Print(parser.Result), Print(expected));
}

// Two read chunks of memory fenced by inaccessible pages, so that a read
// before or after the buffer faults at once.
class TGuardedMemory final {
public:
    TGuardedMemory()
    {
        m_base = static_cast<uint8_t*>(
            ::mmap(nullptr, Capacity + 2 * Page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (m_base == MAP_FAILED || ::mprotect(m_base + Page, Capacity, PROT_READ | PROT_WRITE) != 0)
            throw std::runtime_error("no guarded memory");
    }
    ~TGuardedMemory() { ::munmap(m_base, Capacity + 2 * Page); }
    TGuardedMemory(const TGuardedMemory&) = delete;
    TGuardedMemory& operator=(const TGuardedMemory&) = delete;

    uint8_t* Data() { return m_base + Page; }

    // Fills the buffer with FF D9 pairs: a scan that read stale bytes past the
    // end of a file would find EOI there and report success.
    void Poison()
    {
        for (size_t i = 0; i < Capacity; i += 2) {
            Data()[i] = 0xFF;
            Data()[i + 1] = 0xD9;
        }
    }

    static constexpr size_t Capacity = 2 * TReadBuffer::ChunkSize;
    static constexpr size_t Page = 4096;

private:
    uint8_t* m_base = nullptr;
};

// Every cut of a header ends with status 1 below two bytes, 2 before the SOS
// marker is complete, and with the full result from there on; the poisoned
// buffer shows any read past the cut, the guard pages any read past the buffer.
void CheckEveryTruncation(const TBytes& Whole, size_t Step)
{
    TTempDir dir;
    TGuardedMemory memory;
    TReadBuffer buffer(memory.Data(), TGuardedMemory::Capacity);
    memory.Poison();
    const std::string path = dir.Write("whole.jpg", Whole);
    const TJFIFParser full(path, buffer);
    ASSERT_EQ(full.Result.FStatus, jsHeaderOK);
    size_t sosEnd = 0;
    for (size_t i = 2; i + 1 < Whole.size() && !sosEnd; ++i)
        if (Whole[i] == 0xFF && (Whole[i + 1] == 0xDA || Whole[i + 1] == 0xD9))
            sosEnd = i + 2;
    for (size_t length = 0; length <= sosEnd + 2 && length <= Whole.size(); length += (length + Step < sosEnd ? Step : 1)) {
        memory.Poison();
        const std::string cut = dir.Write("cut.jpg", TBytes(Whole.begin(), Whole.begin() + long(length)));
        const TJFIFParser parser(cut, buffer);
        const uint8_t expected = length < 2 ? jsNotJPEG : length < sosEnd ? jsPrematureEOF : jsHeaderOK;
        ASSERT_EQ(parser.Result.FStatus, expected) << "cut at " << length;
        if (expected == jsHeaderOK) {
            ASSERT_EQ(Print(parser.Result), Print(full.Result)) << "cut at " << length;
        }
    }
}

TEST(JFIFParser, EveryTruncationOfARealHeaderStopsAtTheCut)
{
    for (const char* name : {"Pillow/Tests/images/hopper.jpg", "crafted/jfif_dpcm_thumb2x3.jpg",
                             "crafted/two_frames_last_wins.jpg"}) {
        SCOPED_TRACE(name);
        std::ifstream in(ExpectedDir() + "/" + name, std::ios::binary);
        const TBytes whole((std::istreambuf_iterator<char>(in)), {});
        CheckEveryTruncation(whole, 1);
    }
}

TEST(JFIFParser, EveryTruncationOfALongHeaderStopsAtTheCut)
{
    // Cuts every 997 bytes through the long segments, then byte by byte
    // around the frame header.
    CheckEveryTruncation(LongHeader(), 997);
}

} // namespace
