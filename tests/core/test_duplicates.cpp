// Duplicate detection. The fast detection groups by key; the walk it must
// reproduce compares each free entry with the tail of a growing chain. The
// reference below is that walk, written out plainly, and random lists full of
// case variants, repeated sizes and missing headers must give the same chains,
// flags and count under both.
#include "workers/algorithms/duplicatefinder.h"

#include "model/asciicase.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The pairwise walk, as plainly as it can be written (test oracle only).
int32_t PairwiseDuplicates(TFileList& files, uint8_t mode)
{
    // Reference walk: each entry with zero flags starts a chain, and every later free entry is
    // compared with the chain's current tail, not its head. A chain can therefore grow through
    // neighbours that agree pairwise even when its ends differ.
    int32_t count = 0;
    const size_t n = files.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // A nonzero flag means the entry was already linked into an earlier chain, so it can
        // neither start nor join another.
        if (files[i]->DuplicateFlags != 0)
            continue;
        size_t tail = i;
        for (size_t j = i + 1; j < n; ++j) {
            if (files[j]->DuplicateFlags != 0)
                continue;
            int32_t flags = DuplicateFlagsOf(*files[tail], *files[j]);
            // Name mode keeps a pair only if dfName is set and size mode only if dfSize is set;
            // agreement on other bits alone counts as no match.
            if ((mode == dmByName && !(flags & dfName)) || (mode == dmBySize && !(flags & dfSize)))
                flags = 0;
            files[j]->DuplicateFlags = flags;
            if (flags == 0)
                continue;
            // The count is of links, so a chain of three entries adds two.
            ++count;
            files[tail]->NextDuplicate = int32_t(j);
            // The head takes the flags of its first pair only, and each later member holds the
            // flags of the pair it forms with its predecessor.
            if (files[tail]->DuplicateFlags == 0)
                files[tail]->DuplicateFlags = flags;
            files[j]->PrevDuplicate = int32_t(tail);
            tail = j;
        }
    }
    return count;
}

// Every entry gets the path "/d" and a header only when examined; height is set equal to width.
std::unique_ptr<TFileEntry> Entry(const std::string& name, int64_t size, bool examined = false,
                                  uint32_t crc = 0, int32_t width = 0, int32_t xDensity = 1)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = "/d";
    entry->Name = name;
    entry->Size = size;
    if (examined) {
        auto header = std::make_unique<TJFIFHeader>();
        header->FCRC32 = crc;
        header->FWidth = width;
        header->FHeight = width;
        header->FXDensity = xDensity;
        entry->Header = std::move(header);
    }
    return entry;
}

// A snapshot of the three chain fields of one entry, so that whole lists can be compared with a
// single equality.
struct TChainState {
    int32_t Next, Prev, Flags;
    bool operator==(const TChainState&) const = default;
};

std::vector<TChainState> Chains(const TFileList& files)
{
    std::vector<TChainState> state;
    for (const auto& e : files)
        state.push_back({e->NextDuplicate, e->PrevDuplicate, e->DuplicateFlags});
    return state;
}

TFileList RandomList(std::mt19937& random, size_t count)
{
    // Stems include case variants of one name and two stems that differ only in bytes outside
    // ASCII.
    const char* stems[] = {"img", "IMG", "Img", "pic", "PIC", "\xc9t\xe9", "\xe9t\xe9", "a_b"};
    // Narrow ranges make collisions common: seven numbers, five sizes, and three values each for
    // CRC, width and density.
    std::uniform_int_distribution<int> pick(0, 7), number(0, 6), size(0, 4), coin(0, 3), small(0, 2);
    TFileList files;
    for (size_t i = 0; i < count; ++i) {
        std::string name = std::string(stems[pick(random)]) + std::to_string(number(random))
                           + (coin(random) ? ".jpg" : ".JPG");
        // Three draws in four give an examined entry with a header, so entries without headers are
        // mixed in.
        files.push_back(Entry(name, 100 + size(random), coin(random) != 0, uint32_t(small(random)),
                              small(random), small(random)));
    }
    return files;
}

TEST(DuplicateDetection, GroupingGivesThePairwiseWalksChainsFlagsAndCount)
{
    // The fixed seed, together with the round and mode in each failure message, makes a failure
    // reproducible.
    std::mt19937 random(20240917);
    for (int round = 0; round < 300; ++round) {
        // Counts cycle through 0 to 39, so empty and one-entry lists are covered.
        const size_t count = size_t(round % 40);
        for (uint8_t mode : {uint8_t(dmByName), uint8_t(dmBySize)}) {
            // The engine is copied before drawing so both lists are identical; afterwards only the
            // original has advanced, so the next mode gets a new list.
            std::mt19937 copy = random;
            TFileList fast = RandomList(random, count);
            TFileList plain = RandomList(copy, count);
            // The empty third argument is the stop check.
            const int32_t fastCount = DetectDuplicates(fast, mode, {});
            const int32_t plainCount = PairwiseDuplicates(plain, mode);
            ASSERT_EQ(fastCount, plainCount) << "round " << round << " mode " << int(mode);
            ASSERT_EQ(Chains(fast), Chains(plain)) << "round " << round << " mode " << int(mode);
        }
    }
}

// Expected holds one {Next, Prev, Flags} per file in list order, with -1 meaning no link.
struct TDuplicateCase {
    const char* Title;
    uint8_t Mode;
    std::vector<std::pair<std::string, int64_t>> Files;
    int32_t Count;
    std::vector<TChainState> Expected;
};

// Lets gtest print a failing parameter by its title instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const TDuplicateCase& c) { return out << c.Title; }

class DuplicateCases : public ::testing::TestWithParam<TDuplicateCase> {};

TEST_P(DuplicateCases, FollowTheWalk)
{
    const TDuplicateCase& c = GetParam();
    TFileList files;
    for (const auto& [name, size] : c.Files)
        files.push_back(Entry(name, size));
    EXPECT_EQ(DetectDuplicates(files, c.Mode, {}), c.Count);
    EXPECT_EQ(Chains(files), c.Expected);
}

constexpr int32_t NS = dfName | dfSize;

// Test names come from the titles, so each title must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Table, DuplicateCases,
    ::testing::Values(
        TDuplicateCase{"ThreeOfOneNameChainInOrder", dmByName,
                       {{"a.jpg", 1}, {"A.JPG", 2}, {"a.Jpg", 3}}, 2,
                       {{1, -1, dfName}, {2, 0, dfName}, {-1, 1, dfName}}},
        TDuplicateCase{"SizesTwoPairs", dmBySize,
                       {{"a", 10}, {"b", 10}, {"c", 20}, {"d", 20}}, 2,
                       {{1, -1, dfSize}, {-1, 0, dfSize}, {3, -1, dfSize}, {-1, 2, dfSize}}},
        TDuplicateCase{"SizesAroundAnother", dmBySize,
                       {{"a", 10}, {"b", 20}, {"c", 10}}, 1,
                       {{2, -1, dfSize}, {-1, -1, 0}, {-1, 0, dfSize}}},
        TDuplicateCase{"NameAndSizeFlaggedTogether", dmByName,
                       {{"x.jpg", 5}, {"X.JPG", 5}}, 1,
                       {{1, -1, NS}, {-1, 0, NS}}},
        TDuplicateCase{"OneFile", dmByName, {{"a.jpg", 1}}, 0, {{-1, -1, 0}}},
        TDuplicateCase{"NonAsciiCaseDiffers", dmByName,
                       {{"\xc9.jpg", 1}, {"\xe9.jpg", 2}}, 0,
                       {{-1, -1, 0}, {-1, -1, 0}}},
        TDuplicateCase{"ModeNoneFindsNothing", dmNone,
                       {{"a.jpg", 1}, {"a.jpg", 1}}, 0,
                       {{-1, -1, 0}, {-1, -1, 0}}}),
    [](const auto& info) { return std::string(info.param.Title); });

// Files 0 and 1 agree on every field. File 2 is compared with tail 1: the name and the 640 width
// match, but size, CRC and density differ, giving dfName | dfDimensions.
TEST(DuplicateDetection, FlagsDescribeNeighbouringPairs)
{
    TFileList files;
    files.push_back(Entry("copy.jpg", 50, true, 7, 640, 72));
    files.push_back(Entry("COPY.jpg", 50, true, 7, 640, 72));
    files.push_back(Entry("copy.jpg", 60, true, 9, 640, 96));
    EXPECT_EQ(DetectDuplicates(files, dmByName, {}), 2);
    const int32_t all = dfName | dfSize | dfCrc | dfDimensions | dfDensity;
    EXPECT_EQ(files[0]->DuplicateFlags, all);
    EXPECT_EQ(files[1]->DuplicateFlags, all);
    EXPECT_EQ(files[2]->DuplicateFlags, dfName | dfDimensions);
}

TEST(DuplicateDetection, ResetClearsEveryChain)
{
    TFileList files;
    files.push_back(Entry("a.jpg", 1));
    files.push_back(Entry("a.jpg", 1));
    DetectDuplicates(files, dmByName, {});
    ResetDuplicates(files);
    // After a reset, each entry is back to no links and no flags.
    EXPECT_EQ(Chains(files), (std::vector<TChainState>{{-1, -1, 0}, {-1, -1, 0}}));
}

TEST(DuplicateDetection, StopKeepsTheChainsFoundSoFar)
{
    TFileList files;
    for (int i = 0; i < 10000; ++i)
        files.push_back(Entry("same.jpg", i));
    // A stop check that returns true at once ends the walk before any link is made, so nothing is
    // counted or linked.
    const int32_t count = DetectDuplicates(files, dmByName, [] { return true; });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(files.back()->PrevDuplicate, -1);
}

} // namespace
