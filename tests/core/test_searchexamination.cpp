// Files examined while the search still lists them (searchexamination.h):
// every file gets exactly the figures an examination of the finished list
// gives it, whatever order the caller takes the files in and however many
// examiners there are; a stop at any point ends every thread, the files
// listed are the start of the walk, and each then has all its figures or none.
#include "workers/algorithms/sortorder.h"
#include "workers/io/filesearch.h"
#include "workers/passes/searchexamination.h"

#include "analysis/jfifparser.h"
#include "analysis/readbuffer.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int FilesPerFolder = 40;

class SearchExamination : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folder names whose walk order is no list order; hard links keep the
        // many files small on disk, a cut copy and a text file vary the results.
        const fs::path images = fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages";
        const char* const folders[] = {"a", "a b", "a-2", "a/sub", "c"};
        const char* const pictures[] = {"testorig.jpg", "testimgint.jpg", "testimgari.jpg"};
        for (size_t f = 0; f < std::size(folders); ++f) {
            const fs::path folder = root / folders[f];
            fs::create_directories(folder);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const fs::path file = folder / ("p" + std::to_string(i) + ".jpg");
                if (i < int(std::size(pictures)))
                    fs::copy_file(images / pictures[i], file);
                else
                    fs::create_hard_link(folder / ("p" + std::to_string(i % std::size(pictures)) + ".jpg"), file);
            }
        }
        fs::copy_file(images / "testorig.jpg", root / "c/cut.jpg");
        fs::resize_file(root / "c/cut.jpg", fs::file_size(root / "c/cut.jpg") / 3);
        std::ofstream(root / "a/notes.jpg") << "not a jpeg";
        fs::create_directories(root / "empty");
    }

    TSearchRequest Request() const { return {{root.string()}, "*", true, 2}; }

    // The walk of one search, on one thread, without examining anything.
    std::vector<std::string> Walk() const
    {
        TFileList files;
        std::vector<TUnreadableDirectory> unreadable;
        SearchDirectories(Request(), [] { return false; }, files, unreadable);
        std::vector<std::string> paths;
        for (const auto& entry : files)
            paths.push_back(entry->FullPath());
        return paths;
    }

    // What examining entry's file on its own gives, against what it holds.
    static void ExpectExaminedAsAlone(const TFileEntry& entry)
    {
        ASSERT_TRUE(entry.Header) << entry.FullPath();
        TReadBuffer buffer;
        const TJFIFHeader alone = TJFIFParser(entry.FullPath(), buffer, true).Result;
        EXPECT_EQ(entry.Header->FStatus, alone.FStatus) << entry.FullPath();
        EXPECT_EQ(entry.Header->FCRC32, alone.FCRC32) << entry.FullPath();
        EXPECT_EQ(entry.Header->FChecksum, alone.FChecksum) << entry.FullPath();
        EXPECT_EQ(entry.Header->FImageCRC32, alone.FImageCRC32) << entry.FullPath();
        EXPECT_EQ(entry.Header->FDecode.Verdict, alone.FDecode.Verdict) << entry.FullPath();
        EXPECT_EQ(entry.Size, alone.FFileSize) << entry.FullPath();
        EXPECT_EQ(entry.Status, entry.UnverifiedStatus()) << entry.FullPath();
    }

    ScratchDir scratch;
    fs::path root = scratch.Path();
};

TEST_F(SearchExamination, EveryFileIsExaminedAsAloneInAnyOrderTaken)
{
    const std::vector<std::string> walk = Walk();
    ASSERT_EQ(walk.size(), 5u * FilesPerFolder + 2);
    const TReadPlan plan{{}, 8, true};
    for (const unsigned examiners : {1u, 2u, 4u})
        for (const int order : {0, int(soFullPath), int(soSizeDescending)}) {
            SCOPED_TRACE(testing::Message() << examiners << " examiners, order " << order);
            TFileList files;
            std::vector<TUnreadableDirectory> unreadable;
            TSearchExamination examination(Request(), files, unreadable, plan, {true, 0, examiners}, {});
            examination.WaitForSearch();
            ASSERT_EQ(files.size(), walk.size());
            for (size_t i = 0; i < files.size(); ++i)
                ASSERT_EQ(files[i]->FullPath(), walk[i]) << "the list is the walk";
            std::vector<size_t> positions(files.size());
            std::iota(positions.begin(), positions.end(), size_t(0));
            if (order != 0)
                positions = SortedPositions(files, TSortOrder(order));
            examination.ExamineRestInOrder(positions);
            for (const size_t position : positions) {
                ASSERT_TRUE(examination.Take(position));
                ExpectExaminedAsAlone(*files[position]);
            }
            EXPECT_TRUE(unreadable.empty());
        }
}

// Stopped from another thread at some point, or from the caller's own wait:
// the search ends with a start of the walk, each file taken has all its
// figures, each file not taken has none, and every thread is joined.
TEST_F(SearchExamination, StopAtAnyPointLeavesWholeEntriesOrNone)
{
    const std::vector<std::string> walk = Walk();
    for (const int delayUs : {-1, 0, 300, 3000}) {
        SCOPED_TRACE(delayUs);
        TFileList files;
        std::vector<TUnreadableDirectory> unreadable;
        TSearchExamination* self = nullptr;
        std::atomic<int> waits{0};
        // With no delay given, the caller stops at its first wait.
        TSearchExamination examination(Request(), files, unreadable, {{}, 4, true}, {true, 0, 2}, [&] {
            if (++waits == 1 && delayUs < 0)
                self->Stop();
        });
        self = &examination;
        std::thread stopper;
        if (delayUs >= 0)
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                examination.Stop();
            });
        examination.WaitForSearch();
        ASSERT_LE(files.size(), walk.size());
        for (size_t i = 0; i < files.size(); ++i)
            ASSERT_EQ(files[i]->FullPath(), walk[i]);
        size_t taken = 0;
        for (size_t position = 0; position < files.size(); ++position)
            if (examination.Take(position)) {
                ++taken;
                ExpectExaminedAsAlone(*files[position]);
            } else {
                EXPECT_FALSE(files[position]->Header) << files[position]->FullPath();
            }
        if (stopper.joinable())
            stopper.join();
        EXPECT_LE(taken, files.size());
    }
}

TEST_F(SearchExamination, AnEmptyOrMissingFolderGivesNothingToTake)
{
    for (const char* folder : {"empty", "missing"}) {
        SCOPED_TRACE(folder);
        TFileList files;
        std::vector<TUnreadableDirectory> unreadable;
        TSearchExamination examination({{(root / folder).string()}, "*", true, 2}, files, unreadable, {{}, 8, true},
                                       {false, 0, 2}, {});
        examination.WaitForSearch();
        EXPECT_TRUE(files.empty());
        EXPECT_FALSE(examination.Take(0));
    }
}

} // namespace
