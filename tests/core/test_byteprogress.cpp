// The examination's progress by bytes as a user reads it, and the counters the
// examiners add to. The cases are the edges where such a line goes wrong: the
// first moments (nothing done, no time passed), the choice between MB and GB
// and its roundings, speeds across the unit boundaries, and times left that
// must not read as finished while bytes remain.
#include "workers/passes/byteprogress.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TTextCase {
    const char* Name;
    TByteSnapshot Bytes;
    const char* Text;
};

constexpr uint64_t MB = 1000000;
constexpr uint64_t GB = 1000000000;

const TTextCase TextCases[] = {
    {"the example", {3200 * MB, 41 * GB, 6.25, true}, "examining 3.2 of 41.0 GB, 512 MB/s, 1:14 left"},
    {"nothing done yet: no speed", {0, 41 * GB, 2.0, true}, "examining 0.0 of 41.0 GB"},
    {"no time passed: no division by zero", {5 * MB, 41 * GB, 0.0, true}, "examining 0.0 of 41.0 GB"},
    {"no bytes at all", {0, 0, 1.0, true}, "examining 0.0 of 0.0 MB"},
    {"below a gigabyte: MB", {120 * MB, 500 * MB, 1.0, true}, "examining 120.0 of 500.0 MB, 120 MB/s, 0:04 left"},
    {"a total rounding to 1000 MB reads as GB", {0, 999960000, 1.0, true}, "examining 0.0 of 1.0 GB"},
    {"done rounds down, never above the total", {40990 * MB, 40990 * MB + 1, 10.0, true},
     "examining 40.9 of 41.0 GB, 4.1 GB/s, 0:01 left"},
    {"done past the total (a grown file) is held at it", {42 * GB, 41 * GB, 41.0, true},
     "examining 41.0 of 41.0 GB, 1.0 GB/s, 0:00 left"},
    {"slow: a decimal below 10 MB/s", {3 * MB, 100 * MB, 1.0, true}, "examining 3.0 of 100.0 MB, 3.0 MB/s, 0:33 left"},
    {"9.96 MB/s reads as 10 MB/s", {9960000, 100 * MB, 1.0, true}, "examining 9.9 of 100.0 MB, 10 MB/s, 0:10 left"},
    {"999.6 MB/s reads as 1.0 GB/s", {999600000, 10 * GB, 1.0, true},
     "examining 0.9 of 10.0 GB, 1.0 GB/s, 0:10 left"},
    {"an hour or more: hours", {1 * GB, 100 * GB, 100.0, true}, "examining 1.0 of 100.0 GB, 10 MB/s, 2:45:00 left"},
    {"a part second left is a whole second", {999 * MB, 1000 * MB + 1, 1.0, true},
     "examining 0.9 of 1.0 GB, 999 MB/s, 0:01 left"},
};

class ByteProgressText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ByteProgressText, ReadsAsAUserPlansBy)
{
    EXPECT_EQ(ByteProgress::Text(GetParam().Bytes), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteProgressText, ::testing::ValuesIn(TextCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.Name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ByteProgressBar, MarksTheShareDoneRoundedDown)
{
    EXPECT_EQ(ByteProgress::Bar({0, 0, 0, true}, 4), "[....]");
    EXPECT_EQ(ByteProgress::Bar({0, 100, 0, true}, 4), "[....]");
    EXPECT_EQ(ByteProgress::Bar({49, 100, 0, true}, 4), "[#...]");
    EXPECT_EQ(ByteProgress::Bar({50, 100, 0, true}, 4), "[##..]");
    EXPECT_EQ(ByteProgress::Bar({100, 100, 0, true}, 4), "[####]");
    EXPECT_EQ(ByteProgress::Bar({200, 100, 0, true}, 4), "[####]");
    // No room: the brackets alone, never a count gone negative.
    EXPECT_EQ(ByteProgress::Bar({50, 100, 0, true}, 0), "[]");
    EXPECT_EQ(ByteProgress::Bar({50, 100, 0, true}, -3), "[]");
}

TEST(ByteProgressCounters, CountEveryExaminersBytesAndRestBetweenPasses)
{
    TByteProgress progress;
    EXPECT_FALSE(progress.Snapshot().Running);

    progress.Begin(4 * 1000 * 3);
    std::vector<std::jthread> examiners;
    for (int examiner = 0; examiner < 4; ++examiner)
        examiners.emplace_back([&] {
            for (int file = 0; file < 1000; ++file)
                progress.Add(3);
        });
    examiners.clear();
    const TByteSnapshot running = progress.Snapshot();
    EXPECT_TRUE(running.Running);
    EXPECT_EQ(running.Done, running.Total);
    EXPECT_GE(running.Seconds, 0.0);

    progress.End();
    EXPECT_FALSE(progress.Snapshot().Running);
    // A new pass starts from nothing done.
    progress.Begin(10);
    EXPECT_EQ(progress.Snapshot().Done, 0u);
}

} // namespace
