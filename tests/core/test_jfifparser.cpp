// The header scan on input built field by field, one fault per case, then the
// outcomes that need a real file around them: files that cannot be read, a
// header reaching beyond the chunk the reader keeps, and every truncation of
// real headers read through a buffer fenced by guard pages.
#include "analysis/jfifparser.h"
#include "expectedfiles.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <grp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ScratchDir dir{spMemory};
    const TJFIFParser parser(dir.WriteBytes("case.jpg", GetParam().Bytes));
    TJFIFHeader expected;
    GetParam().Expect(expected);
    EXPECT_EQ(Print(parser.Result), Print(expected));
    EXPECT_EQ(parser.Result.FFileSize, int64_t(GetParam().Bytes.size()));
    EXPECT_FALSE(parser.Result.FUnreadable);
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
    ScratchDir dir{spMemory};
    TBytes bytes = Text("Not a JPEG file at all, but it has figures.");
    const TJFIFParser parser(dir.WriteBytes("text.jpg", bytes));
    EXPECT_EQ(parser.Result.FStatus, jsNotJPEG);
    EXPECT_STREQ(parser.StatusText(), "Not a JPEG file");
    EXPECT_EQ(parser.Result.FFileSize, int64_t(bytes.size()));
    EXPECT_EQ(parser.Result.FCRC32, uint32_t(crc32_z(0, bytes.data(), bytes.size())));
    EXPECT_NE(parser.Result.FChecksum, 0u);
    EXPECT_EQ(parser.Result.FChecksum, parser.Result.FChecksum32K);
}

// What a test looks at in the result of a file that cannot be read, in a
// form that also crosses a pipe from a child process.
struct TSeen {
    std::string Fields;  // Print() of the result
    bool Unreadable = false;
    bool IdentityKnown = false;
    int64_t Figures = 0;  // size | CRC | checksums: all must be 0
    std::string Message;

    static TSeen Of(const TJFIFHeader& h)
    {
        return {Print(h), h.FUnreadable, h.FIdentity.Known(),
                h.FFileSize | h.FCRC32 | h.FChecksum | h.FChecksum32K, h.Message()};
    }
    std::string Serialized() const
    {
        return std::to_string(Unreadable) + std::to_string(IdentityKnown) + std::to_string(Figures) + "\n" + Fields
             + "\n" + Message;
    }
};

TSeen ExamineHere(const std::string& Path)
{
    return TSeen::Of(TJFIFParser(Path).Result);
}

// Examines Path in a child process running as user and group 65534, so that
// permission bits count even when the tests run as root. Returns nothing when
// the child cannot take that user.
std::optional<std::string> ExamineAsNobody(const std::string& Path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        std::string out = "cannot change user";
        if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0
            && ::setresuid(65534, 65534, 65534) == 0)
            out = ExamineHere(Path).Serialized();
        const ssize_t written = ::write(fds[1], out.data(), out.size());
        ::_exit(written == ssize_t(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string in;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;)
        in.append(chunk, size_t(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (in == "cannot change user")
        return std::nullopt;
    return in;
}

struct TUnreadableCase {
    const char* Name;
    // Makes the file and returns its path; "" when this system cannot.
    std::string (*MakePath)(const ScratchDir& Dir);
    const char* Before;  // the message is Before + path + After
    const char* After;
    bool Opened;         // the file was opened before the failure: its identity is known
};

class UnreadableFile : public ::testing::TestWithParam<TUnreadableCase> {};

// However the file cannot be read, the result tells it with the reader's
// message naming the cause, and carries nothing a damaged file would: no
// status of its own, no fields, no figures.
TEST_P(UnreadableFile, IsToldApartFromADamagedFile)
{
    ScratchDir dir{spMemory};
    const TUnreadableCase& c = GetParam();
    const std::string path = c.MakePath(dir);
    if (path.empty())
        GTEST_SKIP() << "this system cannot make the case";
    TSeen expected;
    expected.Fields = Print(TJFIFHeader{});
    expected.Unreadable = true;
    expected.IdentityKnown = c.Opened;
    expected.Message = c.Before + path + c.After;

    if (std::string(c.Name) != "NoReadAccess") {
        EXPECT_EQ(ExamineHere(path).Serialized(), expected.Serialized());
        EXPECT_EQ(TJFIFParser(path).Result.FFileName, path);
        return;
    }
    if (::geteuid() != 0) {
        EXPECT_EQ(ExamineHere(path).Serialized(), expected.Serialized());
        return;
    }
    const std::optional<std::string> seen = ExamineAsNobody(path);
    if (!seen)
        GTEST_SKIP() << "cannot run a child as user 65534";
    EXPECT_EQ(*seen, expected.Serialized());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    ::testing::Values(
        // removed since the search
        TUnreadableCase{"Missing", [](const ScratchDir& d) { return d.Path() + "/gone.jpg"; }, "File ", " not found",
                        false},
        TUnreadableCase{"DirectoryNamedLikeAPhoto",
                        [](const ScratchDir& d) {
                            ::mkdir((d.Path() + "/folder.jpg").c_str(), 0700);
                            return d.Path() + "/folder.jpg";
                        },
                        "File ", " could not be opened: Is a directory", false},
        TUnreadableCase{"PipeNamedLikeAPhoto",
                        [](const ScratchDir& d) {
                            ::mkfifo((d.Path() + "/pipe.jpg").c_str(), 0600);
                            return d.Path() + "/pipe.jpg";
                        },
                        "File ", " could not be opened: Not a regular file", false},
        // the folder is open to all, the file to its owner (root) only
        TUnreadableCase{"NoReadAccess",
                        [](const ScratchDir& d) {
                            const std::string path = d.WriteBytes("private.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
                            ::chmod(d.Path().c_str(), 0755);
                            ::chmod(path.c_str(), ::geteuid() == 0 ? 0600 : 0);
                            return path;
                        },
                        "File ", " could not be opened: Permission denied", false},
        // a file that gives fewer bytes than its size, as one shrinking while read
        TUnreadableCase{"EndsBeforeItsSize",
                        [](const ScratchDir&) {
                            const std::string path = "/sys/kernel/mm/transparent_hugepage/enabled";
                            struct stat info {};
                            return ::stat(path.c_str(), &info) == 0 && info.st_size > 64 ? path : std::string();
                        },
                        "Could not map view for ", ": the file shrank while it was read", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// An empty file opens: it is no JPEG file of size 0, read like any other.
TEST(JFIFParser, EmptyFileIsReadAndNotAJpeg)
{
    ScratchDir dir{spMemory};
    const TJFIFParser parser(dir.WriteBytes("empty.jpg", {}));
    EXPECT_EQ(Print(parser.Result), Print(TJFIFHeader{}));
    EXPECT_FALSE(parser.Result.FUnreadable);
    EXPECT_EQ(parser.Result.Message(), "Not a JPEG file");
    EXPECT_EQ(parser.Result.FIdentity.Size, 0);
}

TEST(JFIFParser, IdentityIsThatOfTheFileRead)
{
    ScratchDir dir{spMemory};
    const std::string path = dir.WriteBytes("photo.jpg", SOI + EOI);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const TJFIFParser parser(path);
    EXPECT_EQ(parser.Result.FIdentity.Device, uint64_t(info.st_dev));
    EXPECT_EQ(parser.Result.FIdentity.Inode, uint64_t(info.st_ino));
    EXPECT_EQ(parser.Result.FIdentity.Size, 4);
    EXPECT_EQ(parser.Result.FIdentity.ModifiedNs, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    EXPECT_EQ(parser.Result.FIdentity.ChangedNs, int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec);
}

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
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    const TJFIFParser parser(dir.WriteBytes("long.jpg", LongHeader()), buffer);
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

// The largest COM segment: FF FE, length 65535, then 65533 bytes of text.
TBytes LargestComment(uint8_t Fill)
{
    return Segment(0xFE, TBytes(65533, Fill));
}

// The comment text kept is bounded, and the scan goes on past the comments not
// kept exactly as it would with every one of them kept.
TEST(JFIFParser, CommentsAreKeptUpToTheirBudget)
{
    struct TCase {
        const char* Name;
        TBytes Bytes;
        uint8_t Status;
        std::vector<std::string> Comments;
    };
    const TBytes frame = Frame(0xC0, 10, 20, 1);
    TBytes manyEmpty = SOI;
    for (int i = 0; i < 2000; ++i)
        manyEmpty = manyEmpty + Segment(0xFE, {});
    const TCase cases[] = {
        // 64 KiB = 65533 + 3: the second comment is cut, the third not kept
        {"TextBudget", SOI + LargestComment('a') + LargestComment('b') + LargestComment('c') + frame + EOI,
         jsHeaderOK, {std::string(65533, 'a'), "bbb"}},
        // a comment not kept still ends the scan when it runs past the end
        {"CommentNotKeptRunsPastEnd",
         SOI + LargestComment('a') + LargestComment('b') + SegmentWithLength(0xFE, 50, Text("cut")), jsPrematureEOF,
         {std::string(65533, 'a'), "bbb"}},
        // empty comments cost a string each: their number is bounded too
        {"ManyEmptyComments", manyEmpty + frame + EOI, jsHeaderOK, std::vector<std::string>(1024)},
    };
    ScratchDir dir{spMemory};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TJFIFParser parser(dir.WriteBytes("comments.jpg", c.Bytes));
        EXPECT_EQ(parser.Result.FStatus, c.Status);
        EXPECT_TRUE(parser.Result.FComments == c.Comments) << parser.Result.FComments.size() << " comments";
        EXPECT_EQ(parser.Result.FWidth, c.Status == jsHeaderOK ? 20 : 0);
        EXPECT_EQ(parser.Result.FFileSize, int64_t(c.Bytes.size()));
        EXPECT_EQ(parser.Result.FCRC32, uint32_t(crc32_z(0, c.Bytes.data(), c.Bytes.size())));
    }
}

// A crafted file of 256 MiB of comments (sparse: only the first two comments'
// text and the markers are written) keeps 64 KiB of their text, whatever the
// rest holds, and still has its frame, size and CRC-32.
TEST(JFIFParser, AFileOfCommentsKeeps64KiBOfThem)
{
    ScratchDir dir{spMemory};
    const std::string path = dir.Path() + "/comments.jpg";
    const int64_t segment = int64_t(LargestComment(0).size());
    const int64_t segments = (int64_t(256) << 20) / segment;
    const TBytes tail = Frame(0xC0, 600, 800, 3) + SOS + EOI;
    const int64_t size = 2 + segments * segment + int64_t(tail.size());
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        auto put = [&](const TBytes& bytes, int64_t at) {
            ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(at)), ssize_t(bytes.size()));
        };
        put(SOI, 0);
        put(LargestComment('a') + LargestComment('b'), 2);
        for (int64_t i = 2; i < segments; ++i)
            put(TBytes{0xFF, 0xFE, 0xFF, 0xFF}, 2 + i * segment);
        put(tail, size - int64_t(tail.size()));
        ::close(fd);
    }
    uLong crc = crc32_z(0, nullptr, 0);
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> chunk(1 << 20);
        while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0)
            crc = crc32_z(crc, reinterpret_cast<const Bytef*>(chunk.data()), size_t(in.gcount()));
    }

    TReadBuffer buffer;
    const TJFIFParser parser(path, buffer);
    const TJFIFHeader& h = parser.Result;
    EXPECT_EQ(h.FStatus, jsHeaderOK);
    size_t kept = 0;
    for (const std::string& comment : h.FComments)
        kept += comment.size();
    EXPECT_EQ(kept, 65536u);
    ASSERT_EQ(h.FComments.size(), 2u);
    EXPECT_EQ(h.FComments[0], std::string(65533, 'a'));
    EXPECT_EQ(h.FComments[1], "bbb");
    EXPECT_EQ(h.FWidth, 800);
    EXPECT_EQ(h.FHeight, 600);
    EXPECT_EQ(h.FFileSize, size);
    EXPECT_EQ(h.FCRC32, uint32_t(crc));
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
    ScratchDir dir{spMemory};
    TGuardedMemory memory;
    TReadBuffer buffer(memory.Data(), TGuardedMemory::Capacity);
    memory.Poison();
    const std::string path = dir.WriteBytes("whole.jpg", Whole);
    const TJFIFParser full(path, buffer);
    ASSERT_EQ(full.Result.FStatus, jsHeaderOK);
    size_t sosEnd = 0;
    for (size_t i = 2; i + 1 < Whole.size() && !sosEnd; ++i)
        if (Whole[i] == 0xFF && (Whole[i + 1] == 0xDA || Whole[i + 1] == 0xD9))
            sosEnd = i + 2;
    for (size_t length = 0; length <= sosEnd + 2 && length <= Whole.size(); length += (length + Step < sosEnd ? Step : 1)) {
        memory.Poison();
        const std::string cut = dir.WriteBytes("cut.jpg", TBytes(Whole.begin(), Whole.begin() + long(length)));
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
