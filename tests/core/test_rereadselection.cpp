// Which unchanged files a check reads again. The promise that matters over
// years: runs of --percent N read every file once before any file twice, for
// any number of files; --older-than takes exactly those not read for that
// long; a resumed check counts what it had read before towards its share.
#include "index/rereadselection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int64_t Day = 86'400'000'000'000;

std::vector<TIndexRecord> Records(int count)
{
    std::vector<TIndexRecord> records(size_t(count), TIndexRecord{});
    for (int i = 0; i < count; ++i) {
        // Numbers of one width, so that their order is that of the paths.
        records[size_t(i)].Path = std::to_string(10000 + i);
        records[size_t(i)].LastReadNs = 0;
    }
    return records;
}

std::vector<const TRecordHead*> All(const std::vector<TIndexRecord>& records)
{
    std::vector<const TRecordHead*> all;
    for (const TIndexRecord& record : records)
        all.push_back(&record);
    return all;
}

TEST(RereadSelection, PercentRunsReadEveryFileOnceBeforeAnyTwice)
{
    for (const int count : {1, 7, 10, 99, 101, 1234}) {
        for (const int percent : {1, 10, 33}) {
            SCOPED_TRACE(std::to_string(count) + " files, " + std::to_string(percent) + "%");
            std::vector<TIndexRecord> records = Records(count);
            std::map<std::string, int> reads;
            for (const TIndexRecord& record : records)
                reads[record.Path] = 0;
            int64_t now = Day;
            const int runs = (100 + percent - 1) / percent;
            for (int run = 0; run < runs; ++run) {
                TRereadPolicy policy;
                policy.Kind = TRereadPolicy::rkPercent;
                policy.Percent = percent;
                const auto picked = SelectRereads(All(records), policy, count, 0, now);
                EXPECT_EQ(int64_t(picked.size()), std::min<int64_t>(count, (int64_t(percent) * count + 99) / 100));
                for (const TRecordHead* record : picked) {
                    ++reads[record->Path];
                    const_cast<TRecordHead*>(record)->LastReadNs = now;
                }
                now += Day;
                // No file is read a second time while another waits for its first.
                const auto [least, most] = std::minmax_element(
                    reads.begin(), reads.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
                EXPECT_LE(most->second - least->second, 1) << "after run " << run;
            }
            for (const auto& [path, times] : reads)
                EXPECT_GE(times, 1) << path;
        }
    }
}

TEST(RereadSelection, ZeroPercentReadsNothingAndAllReadsAllOldestFirst)
{
    std::vector<TIndexRecord> records = Records(5);
    records[3].LastReadNs = -Day;
    TRereadPolicy none;
    none.Kind = TRereadPolicy::rkPercent;
    none.Percent = 0;
    EXPECT_TRUE(SelectRereads(All(records), none, 5, 0, Day).empty());
    const auto all = SelectRereads(All(records), TRereadPolicy{}, 5, 0, Day);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front()->Path, "10003");
}

TEST(RereadSelection, OlderThanTakesExactlyTheFilesNotReadForThatLong)
{
    std::vector<TIndexRecord> records = Records(4);
    const int64_t now = 100 * Day;
    records[0].LastReadNs = now - 31 * Day;
    records[1].LastReadNs = now - 30 * Day;  // exactly the age: due
    records[2].LastReadNs = now - 29 * Day;
    records[3].LastReadNs = now;
    TRereadPolicy policy;
    policy.Kind = TRereadPolicy::rkOlderThan;
    policy.AgeNs = 30 * Day;
    const auto picked = SelectRereads(All(records), policy, 4, 0, now);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0]->Path, "10000");
    EXPECT_EQ(picked[1]->Path, "10001");
}

TEST(RereadSelection, AResumedCheckCountsWhatItHadReadTowardsItsShare)
{
    std::vector<TIndexRecord> records = Records(100);
    TRereadPolicy policy;
    policy.Kind = TRereadPolicy::rkPercent;
    policy.Percent = 10;
    EXPECT_EQ(SelectRereads(All(records), policy, 100, 4, Day).size(), 6u);
    EXPECT_TRUE(SelectRereads(All(records), policy, 100, 12, Day).empty());
}

} // namespace
