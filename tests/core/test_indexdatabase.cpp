// The index's SQLite file as a check uses it between its batches: what the
// first look at every record gives, what confirming an unchanged file writes
// and leaves, and that looking up a record leaves the write-ahead log free to
// be folded into the file.
#include "scratchdir.h"

#include "index/indexdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string Digest = "cee75abaf67a6267dd01d1bc4ba3b75d0435167a434fdf7a9792e1e66cdcfa2f";

TIndexRecord Recorded(const std::string& path)
{
    TIndexRecord r;
    r.Path = path;
    r.Stat = {2049, 77, 50000, 1'700'000'000'000'000'000, 1'700'000'000'000'000'001};
    r.Figures.CRC32 = 0xfffffff0u;  // above 2^31: stored as a positive integer, read back whole
    r.Figures.Checksum = 2;
    r.Figures.Checksum32K = 3;
    r.Figures.ImageCRC32 = 4;
    r.Figures.SHA256 = Digest;
    r.Figures.HeaderStatus = 1;
    r.Figures.Width = 640;
    r.Figures.Height = 480;
    r.Figures.Decode = 0;
    r.FirstRecordedNs = 10;
    r.LastReadNs = 20;
    r.LastGoodNs = 20;
    r.LastChange = "edited";
    r.LastChangeNs = 15;
    r.ReadRun = 1;
    return r;
}

TEST(IndexDatabase, AFullCheckFirstLookGivesTheFiguresAndDigestThatConfirmAFile)
{
    const ScratchDir dir;
    TIndexDatabase index(dir.Full("index.sqlite"));
    TIndexRecord whole = Recorded("b/whole.jpg");
    TIndexRecord noImage = Recorded("a/no-image.jpg");
    noImage.Figures.ImageCRC32.reset();
    TIndexRecord odd = Recorded("c/odd-digest.jpg");
    odd.Figures.SHA256 = "abc";  // no digest a check could report in its place
    index.Begin();
    for (const TIndexRecord* r : {&whole, &noImage, &odd})
        index.Put(*r);
    index.Commit();

    std::vector<TRecordHead> heads;
    std::vector<TRecordedContent> contents;
    index.ForEachHeadAndContent([&](TRecordHead&& head, const TRecordedContent& content) {
        heads.push_back(std::move(head));
        contents.push_back(content);
    });
    std::vector<TRecordHead> headsAlone;
    index.ForEachHead([&](TRecordHead&& head) { headsAlone.push_back(std::move(head)); });
    ASSERT_EQ(heads.size(), 3u);
    ASSERT_EQ(headsAlone.size(), 3u);
    struct TExpected {
        const TIndexRecord* Record;
        std::string Digest;
    };
    const TExpected expected[] = {{&noImage, Digest}, {&whole, Digest}, {&odd, std::string(64, '\0')}};
    for (size_t i = 0; i < heads.size(); ++i) {
        const TIndexRecord& r = *expected[i].Record;
        SCOPED_TRACE(r.Path);
        for (const TRecordHead* head : {&heads[i], &headsAlone[i]}) {
            EXPECT_EQ(head->Path, r.Path);
            EXPECT_EQ(head->Stat.Inode, r.Stat.Inode);
            EXPECT_EQ(head->Stat.ChangedNs, r.Stat.ChangedNs);
            EXPECT_EQ(head->ReadRun, r.ReadRun);
        }
        EXPECT_TRUE(contents[i].Figures.SameFiguresAtOnePath(r.Figures));
        EXPECT_EQ(contents[i].Figures.CRC32, r.Figures.CRC32);
        EXPECT_EQ(contents[i].Figures.ImageCRC32, r.Figures.ImageCRC32);
        EXPECT_EQ(std::string(contents[i].SHA256.begin(), contents[i].SHA256.end()), expected[i].Digest);
    }
}

TEST(IndexDatabase, ConfirmWritesWhatAReReadLearnsAndKeepsTheRest)
{
    const ScratchDir dir;
    TIndexDatabase index(dir.Full("index.sqlite"));
    const TIndexRecord before = Recorded("2025/june/a.jpg");
    index.Begin();
    index.Put(before);
    index.Commit();

    // The disk mounted elsewhere, decoded this time, read by check 7; the
    // fields a re-read does not learn hold other values, which must not land.
    TIndexRecord read = before;
    read.Stat.Device = 2050;
    read.Figures.HeaderStatus = 0;
    read.Figures.Width = 641;
    read.Figures.Height = 481;
    read.Figures.Decode = 2;
    read.LastReadNs = 90;
    read.LastGoodNs = 90;
    read.ReadRun = 7;
    read.Figures.SHA256 = std::string(64, '0');
    read.Figures.CRC32 = 99;
    read.FirstRecordedNs = 0;
    read.LastChange = "unchanged";
    read.LastChangeNs = 0;
    read.State = isRot;
    index.Begin();
    EXPECT_TRUE(index.Confirm(read));
    TIndexRecord nowhere = read;
    nowhere.Path = "2025/june/gone.jpg";
    EXPECT_FALSE(index.Confirm(nowhere));
    index.Commit();

    const std::optional<TIndexRecord> after = index.Record(before.Path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Stat.Device, 2050u);
    EXPECT_EQ(after->Figures.HeaderStatus, 0);
    EXPECT_EQ(after->Figures.Width, 641);
    EXPECT_EQ(after->Figures.Height, 481);
    EXPECT_EQ(after->Figures.Decode, std::optional<uint8_t>(2));
    EXPECT_EQ(after->LastReadNs, 90);
    EXPECT_EQ(after->LastGoodNs, 90);
    EXPECT_EQ(after->ReadRun, 7);
    EXPECT_EQ(after->Stat.Inode, before.Stat.Inode);
    EXPECT_EQ(after->Figures.SHA256, before.Figures.SHA256);
    EXPECT_EQ(after->Figures.CRC32, before.Figures.CRC32);
    EXPECT_EQ(after->FirstRecordedNs, before.FirstRecordedNs);
    EXPECT_EQ(after->LastChange, before.LastChange);
    EXPECT_EQ(after->LastChangeNs, before.LastChangeNs);
    EXPECT_EQ(after->State, before.State);
    EXPECT_FALSE(index.Record(nowhere.Path));
    EXPECT_EQ(index.RecordCount(), 1);
}

TEST(IndexDatabase, ALookedUpRecordLeavesTheLogFreeToBeFoldedIn)
{
    const ScratchDir dir;
    const std::string file = dir.Full("index.sqlite");
    TIndexDatabase index(file);
    index.Begin();
    index.Put(Recorded("a.jpg"));
    index.Commit();
    // A batch of a check: a record looked up, the file's record written.
    index.Begin();
    ASSERT_TRUE(index.Record("a.jpg"));
    index.Put(Recorded("b.jpg"));
    index.Commit();
    index.Begin();
    index.Put(Recorded("c.jpg"));
    index.Commit();

    // SQLite folds the log into the file after a commit once it has grown:
    // a record looked up must not hold a read open that keeps every later
    // batch in the log until the index is closed.
    EXPECT_NO_THROW(index.Execute("PRAGMA wal_checkpoint(TRUNCATE)"));
    EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
}

} // namespace
