// Every CRC-32 kernel this CPU can run must give zlib's crc32 for any length,
// any start alignment, any start value and any way of cutting the input into
// pieces: the folding kernels have separate paths for head, bulk, the fold-down
// and the tail, and a fault in any of them shows only at some lengths.
#include "analysis/crc32.h"
#include "analysis/wordsum.h"
#include "randombytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

using CheckFigures::TCrc32Kernel;

uint32_t Zlib(uint32_t Crc, const uint8_t* Data, size_t Length)
{
    return uint32_t(crc32_z(Crc, Data, Length));
}

class Crc32Kernel : public ::testing::TestWithParam<TCrc32Kernel> {};

// "vpclmulqdq-avx2" as "vpclmulqdq_avx2".
std::string KernelTestName(const ::testing::TestParamInfo<TCrc32Kernel>& info)
{
    std::string name = info.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

TEST_P(Crc32Kernel, GivesTheCheckValue)
{
    const char* nine = "123456789";
    EXPECT_EQ(GetParam().Update(0, reinterpret_cast<const uint8_t*>(nine), 9), 0xCBF43926u);
    EXPECT_EQ(GetParam().Update(0, nullptr, 0), 0u);
}

TEST_P(Crc32Kernel, MatchesZlibAtEveryLengthAndAlignment)
{
    constexpr size_t MaxLength = 4096, Alignments = 64;
    const auto bytes = RandomBytes(MaxLength + Alignments, 1);
    std::mt19937 rng(2);
    for (size_t align = 0; align < Alignments; ++align) {
        const uint8_t* data = bytes.data() + align;
        const uint32_t start = rng();
        // zlib one byte further each time gives the reference for every length.
        uint32_t expected = start;
        for (size_t length = 0; length <= MaxLength; ++length) {
            ASSERT_EQ(GetParam().Update(start, data, length), expected)
                << "length " << length << " alignment " << align;
            if (length < MaxLength)
                expected = Zlib(expected, data + length, 1);
        }
    }
}

TEST_P(Crc32Kernel, MatchesZlibOnLargeBuffers)
{
    const auto bytes = RandomBytes((8 << 20) + 77, 3);
    for (size_t length : {size_t(1) << 20, (size_t(1) << 20) + 13, bytes.size() - 5, bytes.size()})
        EXPECT_EQ(GetParam().Update(0x12345678, bytes.data() + bytes.size() - length, length),
                  Zlib(0x12345678, bytes.data() + bytes.size() - length, length))
            << "length " << length;
}

TEST_P(Crc32Kernel, GivesTheSameResultInPiecesAsInOnePass)
{
    const auto bytes = RandomBytes(2048, 4);
    const uint32_t whole = Zlib(0, bytes.data(), bytes.size());
    for (size_t split = 0; split <= bytes.size(); ++split) {
        const uint32_t first = GetParam().Update(0, bytes.data(), split);
        ASSERT_EQ(GetParam().Update(first, bytes.data() + split, bytes.size() - split), whole)
            << "split at " << split;
    }
    // Three uneven pieces, as chunks of a file are.
    const size_t a = 1000, b = 333;
    uint32_t crc = GetParam().Update(0, bytes.data(), a);
    crc = GetParam().Update(crc, bytes.data() + a, b);
    EXPECT_EQ(GetParam().Update(crc, bytes.data() + a + b, bytes.size() - a - b), whole);
}

// A kernel's one-walk form must give both figures exactly as the separate
// functions, whatever the length and alignment (its bulk, its register steps
// and its tail each add words).
class Crc32FusedKernel : public ::testing::TestWithParam<TCrc32Kernel> {};

TEST_P(Crc32FusedKernel, WithWordSumGivesBothFiguresAtEveryLengthAndAlignment)
{
    const auto bytes = RandomBytes(4096 + 64, 6);
    std::mt19937 rng(8);
    for (size_t align = 0; align < 64; align += 3)
        for (size_t length = 0; length <= 4096; ++length) {
            const uint8_t* data = bytes.data() + align;
            const uint32_t crc = rng(), sum = rng();
            uint32_t fusedSum = sum;
            ASSERT_EQ(GetParam().UpdateWithSum(crc, fusedSum, data, length), Zlib(crc, data, length))
                << "length " << length << " alignment " << align;
            ASSERT_EQ(fusedSum, CheckFigures::WordSum(sum, data, length))
                << "length " << length << " alignment " << align;
        }
}

// Stuffed scan-like bytes: every FF followed by 00, but for possible markers
// (FF and another byte) planted at the edges of the flag blocks and inside.
std::vector<uint8_t> StuffedBytesWithMarkers(size_t Length)
{
    auto bytes = RandomBytes(Length, 18);
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF)
            bytes[++i] = 0x00;
    for (const size_t at : {size_t(255), size_t(256), size_t(1000), size_t(3 * 256 + 255), size_t(4095)})
        if (at + 1 < bytes.size()) {
            bytes[at] = 0xFF;
            bytes[at + 1] = 0xD9;
        }
    if (!bytes.empty())
        bytes.back() = 0xFF;  // no byte after it: no marker in these bytes
    return bytes;
}

// Whether a marker may begin in block Block of Data[0, Length).
bool MayHoldMarker(const uint8_t* Data, size_t Length, size_t Block)
{
    const size_t first = Block * CheckFigures::MarkerFlagBlock;
    for (size_t i = first; i < first + CheckFigures::MarkerFlagBlock && i + 1 < Length; ++i)
        if (Data[i] == 0xFF && Data[i + 1] != 0x00)
            return true;
    return false;
}

// A kernel that flags must give both figures as the others do, never leave a
// block that may hold a marker unflagged, and clear the flag of every block it
// looked at whole (a following byte there to be read) and found without one.
class Crc32FlaggingKernel : public ::testing::TestWithParam<TCrc32Kernel> {};

TEST_P(Crc32FlaggingKernel, GivesTheFiguresAndFlagsExactlyTheBlocksWithMarkers)
{
    const auto bytes = StuffedBytesWithMarkers(4096 + 600);
    std::vector<uint8_t> flags(bytes.size() / CheckFigures::MarkerFlagBlock + 2);
    for (const size_t start : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(257)})
        for (size_t length = 0; start + length <= bytes.size(); length += length < 600 ? 1 : 37) {
            const uint8_t* data = bytes.data() + start;
            const uint32_t crc = 0x5EED, sum = 77;
            uint32_t fusedSum = sum;
            // Flags left 0 where the kernel forgot them, and one past the end
            // that must stay as it is.
            const size_t blocks = (length + CheckFigures::MarkerFlagBlock - 1) / CheckFigures::MarkerFlagBlock;
            std::fill(flags.begin(), flags.end(), 0);
            flags[blocks] = 0xAA;
            ASSERT_EQ(GetParam().UpdateWithSumAndFlags(crc, fusedSum, flags.data(), data, length),
                      Zlib(crc, data, length)) << "start " << start << " length " << length;
            ASSERT_EQ(fusedSum, CheckFigures::WordSum(sum, data, length));
            for (size_t block = 0; block < blocks; ++block) {
                const bool lookedAtWhole = (block + 1) * CheckFigures::MarkerFlagBlock < length;
                if (MayHoldMarker(data, length, block)) {
                    ASSERT_NE(flags[block], 0) << "start " << start << " length " << length << " block " << block;
                } else if (lookedAtWhole) {
                    ASSERT_EQ(flags[block], 0) << "start " << start << " length " << length << " block " << block;
                }
            }
            ASSERT_EQ(flags[blocks], 0xAA) << "a flag past the end was written";
        }
}

TEST(Crc32, FlagsFromTheFastestKernelMissNoMarker)
{
    const auto bytes = StuffedBytesWithMarkers(100000);
    std::vector<uint8_t> flags(bytes.size() / CheckFigures::MarkerFlagBlock + 1);
    uint32_t sum = 3;
    EXPECT_EQ(CheckFigures::Crc32WithWordSumAndFlags(7, sum, flags.data(), bytes.data(), bytes.size()),
              Zlib(7, bytes.data(), bytes.size()));
    EXPECT_EQ(sum, CheckFigures::WordSum(3, bytes.data(), bytes.size()));
    for (size_t block = 0; block < flags.size(); ++block) {
        if (MayHoldMarker(bytes.data(), bytes.size(), block)) {
            ASSERT_NE(flags[block], 0) << block;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AvailableKernels, Crc32Kernel, ::testing::ValuesIn(CheckFigures::Crc32Kernels()),
                         KernelTestName);

std::vector<TCrc32Kernel> FusedKernels()
{
    std::vector<TCrc32Kernel> fused;
    for (const TCrc32Kernel& kernel : CheckFigures::Crc32Kernels())
        if (kernel.UpdateWithSum)
            fused.push_back(kernel);
    return fused;
}

// CPUs without the wide kernels have none.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Crc32FusedKernel);
INSTANTIATE_TEST_SUITE_P(AvailableKernels, Crc32FusedKernel, ::testing::ValuesIn(FusedKernels()),
                         KernelTestName);

std::vector<TCrc32Kernel> FlaggingKernels()
{
    std::vector<TCrc32Kernel> flagging;
    for (const TCrc32Kernel& kernel : CheckFigures::Crc32Kernels())
        if (kernel.UpdateWithSumAndFlags)
            flagging.push_back(kernel);
    return flagging;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Crc32FlaggingKernel);
INSTANTIATE_TEST_SUITE_P(AvailableKernels, Crc32FlaggingKernel, ::testing::ValuesIn(FlaggingKernels()),
                         KernelTestName);

// A CRC put together from the CRCs of pieces, as zlib combines them: lengths
// at the edges of the kernels' blocks, lengths beyond 32 bits (the power of x
// wraps around its period), and files cut at random into pieces.
TEST(Crc32Combine, AgreesWithZlibAtEveryLength)
{
    const auto bytes = RandomBytes(5000, 12);
    const uint32_t a = Zlib(0, bytes.data(), 300);
    for (const int64_t length : {0, 1, 15, 16, 63, 64, 65, 255, 256, 4095}) {
        const uint8_t* b = bytes.data() + 300;
        EXPECT_EQ(CheckFigures::Crc32Combine(a, Zlib(0, b, size_t(length)), length), Zlib(a, b, size_t(length)))
            << "length " << length;
    }
    const int64_t period = 0xFFFFFFFF;
    for (const int64_t huge : {int64_t(1) << 32, period, period + 1, 3 * period + 7, int64_t(1) << 62}) {
        const uint32_t b = Zlib(0, bytes.data(), 17);
        EXPECT_EQ(CheckFigures::Crc32Combine(a, b, huge), uint32_t(crc32_combine(a, b, z_off_t(huge))))
            << "length " << huge;
    }
}

TEST(Crc32Combine, PiecesCutAtRandomGiveTheWholeCRC)
{
    const auto bytes = RandomBytes(200000, 13);
    const uint32_t whole = Zlib(0, bytes.data(), bytes.size());
    std::mt19937 rng(15);
    for (int round = 0; round < 50; ++round) {
        uint32_t crc = 0;
        for (size_t at = 0; at < bytes.size();) {
            const size_t piece = std::min<size_t>(bytes.size() - at, rng() % (round < 25 ? 70 : 70000));
            crc = CheckFigures::Crc32Combine(crc, Zlib(0, bytes.data() + at, piece), int64_t(piece));
            at += piece;
        }
        ASSERT_EQ(crc, whole) << "round " << round;
    }
}

TEST(Crc32Shift, ShiftingBackUndoesShifting)
{
    std::mt19937 rng(16);
    const int64_t period = 0xFFFFFFFF;
    for (const int64_t bytes : {int64_t(0), int64_t(1), int64_t(2), int64_t(131072), period - 1, period, period + 1,
                                int64_t(1) << 40}) {
        const uint32_t crc = rng();
        EXPECT_EQ(CheckFigures::Crc32Shift(CheckFigures::Crc32Shift(crc, bytes), -bytes), crc) << bytes;
        EXPECT_EQ(CheckFigures::Crc32Shift(CheckFigures::Crc32Shift(crc, -bytes), bytes), crc) << bytes;
    }
    // Shifting back is what taking the last bytes off needs: from the CRC of
    // A followed by zero bytes to the CRC of A.
    const auto bytes = RandomBytes(1000, 17);
    std::vector<uint8_t> padded(bytes);
    padded.resize(1000 + 333);
    const uint32_t zeros = Zlib(0, padded.data() + 1000, 333);
    EXPECT_EQ(CheckFigures::Crc32Shift(Zlib(0, padded.data(), padded.size()) ^ zeros, -333),
              Zlib(0, bytes.data(), bytes.size()));
}

TEST(Crc32, TableFollowsTheShiftAndXorRule)
{
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        ASSERT_EQ(CRCTable[n], c) << "entry " << n;
    }
}

TEST(Crc32, UsesTheFastestKernel)
{
    const auto bytes = RandomBytes(100000, 5);
    EXPECT_EQ(CheckFigures::Crc32(7, bytes.data(), bytes.size()), Zlib(7, bytes.data(), bytes.size()));
    uint32_t sum = 9;
    EXPECT_EQ(CheckFigures::Crc32WithWordSum(7, sum, bytes.data(), bytes.size()), Zlib(7, bytes.data(), bytes.size()));
    EXPECT_EQ(sum, CheckFigures::WordSum(9, bytes.data(), bytes.size()));
    std::printf("fastest CRC-32 kernel here: %s\n", CheckFigures::Crc32Kernels().back().Name);
}

} // namespace
