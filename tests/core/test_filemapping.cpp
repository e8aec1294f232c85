// TFileMapping: the three opening failures with their exact messages and no
// descriptor left open, bounded reads at and around the end of a tiny file,
// every byte fed once and in order to each sink, the figures for sizes around
// the word, 32K and chunk boundaries, reads that reach beyond the chunk kept
// in memory, and a file of more than 2 GiB.
#include "analysis/crc32.h"
#include "analysis/filefigures.h"
#include "analysis/filemapping.h"
#include "opendescriptors.h"
#include "randombytes.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int64_t Chunk = int64_t(TReadBuffer::ChunkSize);

uint32_t ReferenceSum(const std::vector<uint8_t>& Bytes, size_t Limit)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= std::min(Limit, Bytes.size()); i += 4)
        sum += uint32_t(Bytes[i]) | uint32_t(Bytes[i + 1]) << 8 | uint32_t(Bytes[i + 2]) << 16
             | uint32_t(Bytes[i + 3]) << 24;
    return sum;
}

// ---- opening

struct TOpenCase {
    const char* Name;
    std::string (*MakePath)(const ScratchDir& Dir);
    TMappingFailure Kind;
    const char* Before;  // the message is Before + path + After
    const char* After;
};

class OpeningFails : public ::testing::TestWithParam<TOpenCase> {};

// The same failures whether or not the path was listed as a small file: what
// the one-call read meets instead is looked at the careful way.
TEST_P(OpeningFails, WithItsMessageAndNothingLeftOpen)
{
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    const std::string path = GetParam().MakePath(dir);
    const TFileIdentity listedSmall{1, 2, 10, 3};
    for (const TFileIdentity* listed : {static_cast<const TFileIdentity*>(nullptr), &listedSmall}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        const size_t descriptors = OpenDescriptorCount();
        try {
            TFileMapping mapping(path, buffer, listed);
            FAIL() << "opening succeeded";
        } catch (const TMappingError& error) {
            EXPECT_EQ(error.Kind, GetParam().Kind);
            EXPECT_EQ(error.what(), GetParam().Before + path + GetParam().After);
            // Only a file that was opened (the empty one) is known, by its own status.
            EXPECT_EQ(error.Identity.Known(), GetParam().Kind == mfNoMapping);
            EXPECT_NE(error.Identity, listedSmall);
        }
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningFails,
    ::testing::Values(
        TOpenCase{"MissingFile", [](const ScratchDir& d) { return d.Path() + "/missing.jpg"; }, mfNotFound, "File ",
                  " not found"},
        // a file where a directory of the path should be: gone as well
        TOpenCase{"FileAsDirectory", [](const ScratchDir& d) { return d.WriteBytes("plain", {1}) + "/x.jpg"; },
                  mfNotFound, "File ", " not found"},
        TOpenCase{"Directory", [](const ScratchDir& d) { return d.Path(); }, mfNotFound, "File ",
                  " could not be opened: Is a directory"},
        TOpenCase{"DevNull", [](const ScratchDir&) { return std::string("/dev/null"); }, mfNotFound, "File ",
                  " could not be opened: Not a regular file"},
        // endless: read in one call, it gives more than any listed size
        TOpenCase{"DevZero", [](const ScratchDir&) { return std::string("/dev/zero"); }, mfNotFound, "File ",
                  " could not be opened: Not a regular file"},
        // a named pipe must neither block the open nor be read
        TOpenCase{"NamedPipe",
                  [](const ScratchDir& d) {
                      const std::string path = d.Path() + "/pipe";
                      ::mkfifo(path.c_str(), 0600);
                      return path;
                  },
                  mfNotFound, "File ", " could not be opened: Not a regular file"},
        TOpenCase{"EmptyFile", [](const ScratchDir& d) { return d.WriteBytes("empty.jpg", {}); }, mfNoMapping,
                  "Could not create mapping for ", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FileMapping, IdentityIsTheOpenedFile)
{
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    const std::string path = dir.WriteBytes("f", {1, 2, 3, 4, 5});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const TFileMapping mapping(path, buffer);
    const TFileIdentity expected{uint64_t(info.st_dev), uint64_t(info.st_ino), 5,
                                 int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                                 int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
    EXPECT_EQ(mapping.Identity(), expected);
}

// A small file the search listed is read in one call, and its listed status
// stands for it only when the read ends at exactly the listed size; the
// figures are those of the bytes on disk either way.
TEST(FileMapping, AListedSmallFileKeepsItsListingOnlyWhenItEndsThere)
{
    const struct {
        const char* Case;
        int64_t Actual;
        int64_t Listed;
        bool ListingStands;
    } cases[] = {
        {"as listed", 1000, 1000, true},
        {"grown since", 1000, 999, false},
        {"shrunk since", 1000, 1001, false},
        {"one byte below a chunk", Chunk - 1, Chunk - 1, true},
        {"a chunk: no byte to spare", Chunk, Chunk, false},
    };
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::vector<uint8_t> bytes = RandomBytes(size_t(c.Actual), uint32_t(c.Actual));
        const std::string path = dir.WriteBytes("f", bytes);
        const TFileIdentity listed{7, 8, c.Listed, 9, 10};
        const size_t descriptors = OpenDescriptorCount();
        {
            const TFileMapping careful(path, buffer);
            TFileFigures figures;
            const TFileMapping mapping(path, buffer, &listed, {&figures});
            EXPECT_EQ(mapping.Size(), c.Actual);
            EXPECT_EQ(figures.CRC32(), uint32_t(crc32(0, bytes.data(), uInt(bytes.size()))));
            EXPECT_EQ(mapping.Identity(), c.ListingStands ? listed : careful.Identity());
        }
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

// A file of /sys claims a page in its size and gives a few bytes: the reader
// meets a file that is shorter than it was when opened, the very thing a file
// shrinking under the examination looks like.
TEST(FileMapping, AFileEndingBeforeItsSizeCannotBeRead)
{
    const std::string path = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_size <= 64)
        GTEST_SKIP() << path << " is not there to shrink under the reader";
    TReadBuffer buffer;
    const size_t descriptors = OpenDescriptorCount();
    try {
        TFileMapping mapping(path, buffer);
        FAIL() << "reading succeeded";
    } catch (const TMappingError& error) {
        EXPECT_EQ(error.Kind, mfNoView);
        EXPECT_EQ(error.what(), "Could not map view for " + path + ": the file shrank while it was read");
        EXPECT_EQ(error.Identity.Size, int64_t(info.st_size));
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

// ---- bounded reads on a one-byte and a three-byte file

enum TReadKind { rkByte, rkWord, rkCheck3 };

struct TReadCase {
    const char* Name;
    size_t FileSize;
    int64_t Position;
    TReadKind Kind;
    bool Succeeds;
};

class BoundedRead : public ::testing::TestWithParam<TReadCase> {};

TEST_P(BoundedRead, SucceedsUpToTheEndAndLeavesPositionOnFailure)
{
    const TReadCase& c = GetParam();
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    const std::vector<uint8_t> bytes{0x41, 0x42, 0x43};
    TFileMapping mapping(dir.WriteBytes("f", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c.FileSize))),
                         buffer);
    mapping.Position = c.Position;
    auto read = [&]() -> int64_t {
        switch (c.Kind) {
        case rkByte: return mapping.ReadByte();
        case rkWord: return mapping.ReadWord();
        case rkCheck3: mapping.CheckRead(3); return 0;
        }
        return -1;
    };
    if (c.Succeeds) {
        const int64_t value = read();
        if (c.Kind == rkByte) {
            EXPECT_EQ(value, bytes[size_t(c.Position)]);
        } else if (c.Kind == rkWord) {  // low byte first
            EXPECT_EQ(value, bytes[size_t(c.Position)] | bytes[size_t(c.Position) + 1] << 8);
        }
        const int64_t step = c.Kind == rkByte ? 1 : c.Kind == rkWord ? 2 : 0;
        EXPECT_EQ(mapping.Position, c.Position + step);
    } else {
        try {
            read();
            FAIL() << "read succeeded";
        } catch (const TMappingError& error) {
            EXPECT_EQ(error.Kind, mfPastEnd);
            EXPECT_STREQ(error.what(), "Would read past End Of File");
        }
        EXPECT_EQ(mapping.Position, c.Position);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedRead,
    ::testing::Values(TReadCase{"OneByteFirstByte", 1, 0, rkByte, true},
                      TReadCase{"OneByteSecondByte", 1, 1, rkByte, false},
                      TReadCase{"OneByteWord", 1, 0, rkWord, false},
                      TReadCase{"WordEndingAtLastByte", 3, 1, rkWord, true},
                      TReadCase{"WordOneBytePastEnd", 3, 2, rkWord, false},
                      TReadCase{"CheckExactlyToEnd", 3, 0, rkCheck3, true},
                      TReadCase{"CheckOneBytePastEnd", 3, 1, rkCheck3, false},
                      TReadCase{"PositionFarBeyondSize", 3, 70000, rkByte, false},
                      TReadCase{"NegativePosition", 3, -1, rkByte, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FileMapping, ReadsFailAfterClose)
{
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    TFileMapping mapping(dir.WriteBytes("f", {1, 2, 3}), buffer);
    mapping.Close();
    mapping.Close();
    EXPECT_THROW(mapping.ReadByte(), TMappingError);
}

// ---- sinks

// What a sink was given: the bytes in order, and every chunk's length.
class TRecordingSink final : public TChunkSink {
public:
    void Begin() override
    {
        ++Begun;
        Bytes.clear();
        Chunks.clear();
    }
    void Update(const uint8_t* Data, size_t Length) override
    {
        Bytes.insert(Bytes.end(), Data, Data + Length);
        Chunks.push_back(Length);
    }

    int Begun = 0;
    std::vector<uint8_t> Bytes;
    std::vector<size_t> Chunks;
};

// Each sink gets the whole file once, in order, whichever way it is read, in
// chunks that fit the buffer and, but the last, start the next on a flag
// block; a null sink is passed over.
TEST(FileMapping, FeedsEverySinkEveryByteOnceInOrder)
{
    const struct {
        const char* Case;
        size_t Size;
        bool Listed;
    } cases[] = {
        {"small, listed", 1000, true},
        {"small", 1000, false},
        {"one chunk", size_t(Chunk), false},
        {"chunks and a tail", 3 * size_t(Chunk) + 5, false},
        {"listed but too large for one call", size_t(Chunk) + 1, true},
    };
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const std::vector<uint8_t> bytes = RandomBytes(c.Size, uint32_t(c.Size));
        const std::string path = dir.WriteBytes("f", bytes);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        const TFileIdentity listed{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(c.Size), 1, 2};
        TRecordingSink first, second;
        const TFileMapping mapping(path, buffer, c.Listed ? &listed : nullptr, {&first, nullptr, &second});
        for (const TRecordingSink* sink : {&first, &second}) {
            EXPECT_EQ(sink->Begun, 1);
            EXPECT_EQ(sink->Bytes, bytes);
            for (size_t i = 0; i < sink->Chunks.size(); ++i) {
                EXPECT_LE(sink->Chunks[i], TReadBuffer::ChunkSize);
                const bool last = i + 1 == sink->Chunks.size();
                EXPECT_TRUE(last || sink->Chunks[i] % CheckFigures::MarkerFlagBlock == 0) << "chunk " << i;
            }
        }
    }
}

// ---- figures

class Figures : public ::testing::TestWithParam<size_t> {};

TEST_P(Figures, MatchZlibAndTheWordSumDefinition)
{
    const size_t size = GetParam();
    const auto bytes = RandomBytes(size, uint32_t(size));
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    const std::string path = dir.WriteBytes("f", bytes);
    {
        TFileFigures figures;
        TFileMapping mapping(path, buffer, nullptr, {&figures});
        EXPECT_EQ(mapping.Size(), int64_t(size));
        EXPECT_EQ(figures.CRC32(), uint32_t(crc32_z(0, bytes.data(), size)));
        EXPECT_EQ(figures.WordSum(), ReferenceSum(bytes, size));
        EXPECT_EQ(figures.PrefixWordSum(), ReferenceSum(bytes, 32768));
        EXPECT_EQ(mapping.Position, 0);
    }
    // Prefixes other than the 32K checksum's, ending inside a chunk, past
    // one, or past the file.
    for (int64_t limit : {int64_t(0), int64_t(5), int64_t(size) / 2 + 3, Chunk + 6, 2 * Chunk + 3}) {
        TFileFigures figures(limit);
        const TFileMapping mapping(path, buffer, nullptr, {&figures});
        EXPECT_EQ(figures.PrefixWordSum(), ReferenceSum(bytes, size_t(limit))) << "limit " << limit;
        EXPECT_EQ(figures.CRC32(), uint32_t(crc32_z(0, bytes.data(), size))) << "limit " << limit;
        EXPECT_EQ(figures.WordSum(), ReferenceSum(bytes, size)) << "limit " << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Figures,
                         ::testing::Values(1, 3, 4, 5, 9, 32767, 32768, 32771, 32772, 32773, size_t(Chunk) - 1,
                                           size_t(Chunk), size_t(Chunk) + 1, size_t(Chunk) + 4,
                                           3 * size_t(Chunk) + 5));

TEST(FileMapping, TheChecksumsDifferFrom32772BytesOn)
{
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    for (size_t size : {32768, 32769, 32770, 32771, 32772}) {
        TFileFigures figures;
        TFileMapping mapping(dir.WriteBytes("f", std::vector<uint8_t>(size, 1)), buffer, nullptr, {&figures});
        EXPECT_EQ(figures.WordSum() == figures.PrefixWordSum(), size < 32772) << size;
    }
}

TEST(FileMapping, ReadsBeyondTheKeptChunkGiveTheFileBytes)
{
    const auto bytes = RandomBytes(3 * size_t(Chunk) + 5, 11);
    ScratchDir dir{spMemory};
    TReadBuffer buffer;
    TFileMapping mapping(dir.WriteBytes("f", bytes), buffer);
    for (int64_t at : {int64_t(0), Chunk - 1, Chunk, 2 * Chunk + 7, int64_t(bytes.size()) - 2, Chunk - 1}) {
        mapping.Position = at;
        EXPECT_EQ(mapping.ReadWord(), bytes[size_t(at)] | bytes[size_t(at) + 1] << 8) << "at " << at;
    }
    mapping.Position = Chunk - 10;
    EXPECT_EQ(mapping.ReadBytes(Chunk + 20),
              std::string(bytes.begin() + Chunk - 10, bytes.begin() + 2 * Chunk + 10));
    EXPECT_EQ(mapping.Position, 2 * Chunk + 10);
    mapping.Position = int64_t(bytes.size()) - 1;
    EXPECT_THROW(mapping.ReadWord(), TMappingError);
    EXPECT_THROW(mapping.ReadBytes(2), TMappingError);
    EXPECT_EQ(mapping.Position, int64_t(bytes.size()) - 1);
}

// A sparse file just over 2 GiB: the size must stay whole and the figures must
// cover every byte (the tail words lie beyond 2^31). On tmpfs, reading the
// hole costs no disk and little time.
TEST(FileMapping, FilesOfMoreThanTwoGiBKeepTheirSizeAndFigures)
{
    ScratchDir dir{spMemory};
    const std::string path = dir.Path() + "/big";
    const int64_t size = (int64_t(1) << 31) + 12;
    const std::vector<uint8_t> tail{1, 0, 0, 0, 2, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(size - int64_t(tail.size()))), ssize_t(tail.size()));
        ::close(fd);
    }
    // zlib's own combination gives the CRC of 2 GiB of zeros without reading them.
    std::vector<uint8_t> zeros(1 << 20, 0);
    const uLong megabyte = crc32_z(0, zeros.data(), zeros.size());
    uLong crc = megabyte;
    for (int i = 1; i < 2048; ++i)
        crc = crc32_combine(crc, megabyte, long(zeros.size()));
    crc = crc32_combine(crc, crc32_z(0, tail.data(), tail.size()), long(tail.size()));

    TReadBuffer buffer;
    TFileFigures figures;
    TFileMapping mapping(path, buffer, nullptr, {&figures});
    EXPECT_EQ(mapping.Size(), size);
    EXPECT_EQ(figures.CRC32(), uint32_t(crc));
    EXPECT_EQ(figures.WordSum(), 0xDDCCBBAAu + 3);
    EXPECT_EQ(figures.PrefixWordSum(), 0u);
    mapping.Position = size - 4;
    EXPECT_EQ(mapping.ReadWord(), 0xBBAA);
}

} // namespace
