// The word sum behind both checksum figures: the worked examples, and the
// vector path against a plain reference at every length and alignment, since
// its bulk loop and its scalar remainder meet at lengths that vary with both.
#include "analysis/wordsum.h"
#include "randombytes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using CheckFigures::WordSum;

struct TWordSumCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    uint32_t Sum;
};

class WordSumExample : public ::testing::TestWithParam<TWordSumCase> {};

TEST_P(WordSumExample, GivesTheWorkedSum)
{
    const auto& bytes = GetParam().Bytes;
    EXPECT_EQ(WordSum(0, bytes.data(), bytes.size()), GetParam().Sum);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WordSumExample,
    ::testing::Values(
        // 0x64636261 + 0x68676665
        TWordSumCase{"LettersAToH", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 0xCCCAC8C6},
        // a ninth byte fills no word and is not counted
        TWordSumCase{"NinthByteIgnored", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}, 0xCCCAC8C6},
        TWordSumCase{"ShorterThanAWord", {1, 2, 3}, 0},
        TWordSumCase{"Nothing", {}, 0},
        // 0xFFFFFFFF + 0x00000002 wraps to 0x00000001
        TWordSumCase{"WrapsAround", {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}, 0x00000001},
        // little-endian: the first byte is the low one
        TWordSumCase{"LowByteFirst", {0x01, 0x00, 0x00, 0x80}, 0x80000001}),
    [](const auto& info) { return std::string(info.param.Name); });

uint32_t ReferenceSum(uint32_t Sum, const uint8_t* Data, size_t Length)
{
    for (size_t i = 0; i + 4 <= Length; i += 4)
        Sum += uint32_t(Data[i]) | uint32_t(Data[i + 1]) << 8 | uint32_t(Data[i + 2]) << 16
             | uint32_t(Data[i + 3]) << 24;
    return Sum;
}

TEST(WordSum, MatchesTheReferenceAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> bytes = RandomBytes(1100, 7);
    std::mt19937 rng(8);
    for (size_t align = 0; align < 16; ++align)
        for (size_t length = 0; length + align <= bytes.size(); ++length) {
            const uint32_t start = rng();
            ASSERT_EQ(WordSum(start, bytes.data() + align, length),
                      ReferenceSum(start, bytes.data() + align, length))
                << "length " << length << " alignment " << align;
        }
}

TEST(WordSum, PiecesOfWholeWordsAddUp)
{
    std::vector<uint8_t> bytes(4096 + 3, 0xA5);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 31 + 7);
    const uint32_t whole = WordSum(0, bytes.data(), bytes.size());
    for (size_t split = 0; split <= bytes.size(); split += 4)
        ASSERT_EQ(WordSum(WordSum(0, bytes.data(), split), bytes.data() + split, bytes.size() - split), whole)
            << "split at " << split;
}

} // namespace
