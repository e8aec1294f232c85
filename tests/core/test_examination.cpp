// The examination worker: every entry gets its Header from the file, the
// gauge follows the one-thread rules even with files examined side by side,
// a stop leaves the files not reached without a Header, and files that went
// away or changed kind since the search still get a result (status 1).
#include "workers/examinationthread.h"
#include "workers/headlesshost.h"
#include "workers/passqueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Remembers every gauge change the owner was asked to show.
class TGaugeHost final : public THeadlessHost {
public:
    void UpdateGauge(bool visible, int percent) override
    {
        THeadlessHost::UpdateGauge(visible, percent);
        Changes.emplace_back(visible, percent);
    }
    std::vector<std::pair<bool, int>> Changes;
};

std::unique_ptr<TFileEntry> Entry(const std::string& dir, const std::string& name)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = dir;
    entry->Name = name;
    return entry;
}

struct Examination : ::testing::TestWithParam<unsigned> {
    TGaugeHost host;
    TPassQueue queue{host};
    TFileList files;
    int reports = 0;

    void SetUp() override
    {
        host.SetWorkerDoneHandler([this](int kind) { reports += kind == wkExamination; });
    }
    void Examine()
    {
        TExaminationThread worker(host, queue, GetParam());
        worker.Start(files);
        host.RunUntil([&] { return reports == 1 && queue.Idle(); });
    }
    // The percentages shown, in order, between the show and the hide.
    std::vector<int> Percents() const
    {
        std::vector<int> shown;
        for (const auto& [visible, percent] : host.Changes)
            if (visible)
                shown.push_back(percent);
        return shown;
    }
};

TEST_P(Examination, ExaminesEveryEntryFromItsFile)
{
    const std::string dir = std::string(QUILLON_TESTDATA_DIR) + "/libjpeg-turbo/testimages";
    size_t real = 0;
    for (const auto& item : fs::directory_iterator(dir))
        if (item.path().extension() == ".jpg" && real++ < 6)
            files.push_back(Entry(dir, item.path().filename().string()));
    ASSERT_GT(files.size(), 0u);
    files.push_back(Entry(dir, "no such file.jpg"));
    Examine();
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        ASSERT_TRUE(files[i]->Header);
        EXPECT_EQ(files[i]->Header->FStatus, jsHeaderOK) << files[i]->Name;
        EXPECT_EQ(files[i]->Header->FFileSize, int64_t(fs::file_size(files[i]->FullPath())));
        EXPECT_GT(files[i]->Header->FWidth, 0);
    }
    ASSERT_TRUE(files.back()->Header);
    EXPECT_EQ(files.back()->Header->FStatus, jsNotJPEG);
    EXPECT_EQ(host.BusyCount(), 0);
}

TEST_P(Examination, GaugeShowsEveryWholePercentageOnce)
{
    struct TGaugeCase {
        size_t Files;
        std::vector<int> Expected;
    };
    std::vector<int> everyPercent;
    for (int percent = 0; percent <= 100; ++percent)
        everyPercent.push_back(percent);
    const TGaugeCase cases[] = {{1, {0, 100}}, {3, {0, 33, 66, 100}}, {1000, everyPercent}};
    for (const TGaugeCase& c : cases) {
        files.clear();
        host.Changes.clear();
        reports = 0;
        for (size_t i = 0; i < c.Files; ++i)
            files.push_back(Entry("/nonexistent", "f" + std::to_string(i) + ".jpg"));
        Examine();
        EXPECT_EQ(Percents(), c.Expected) << c.Files << " files";
        ASSERT_FALSE(host.Changes.empty());
        EXPECT_EQ(host.Changes.back(), std::make_pair(false, 100)) << "hidden at the end";
        EXPECT_LE(host.Changes.size(), 102u);
    }
}

TEST_P(Examination, EmptyListReportsWithoutTheGauge)
{
    Examine();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(host.Changes.empty());
}

TEST_P(Examination, OverlongPathIsCutAndCannotBeOpened)
{
    char pattern[] = "/tmp/quillon-long-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::path dir = root;
    while (dir.string().size() < 260)
        dir /= std::string(40, 'd');
    fs::create_directories(dir);
    std::ofstream(dir / "x.jpg") << "\xff\xd8\xff\xd9";
    files.push_back(Entry(dir.string(), "x.jpg"));
    ASSERT_GT(files[0]->FullPath().size(), 255u);
    Examine();
    fs::remove_all(root);
    ASSERT_TRUE(files[0]->Header);
    EXPECT_EQ(files[0]->Header->FStatus, jsNotJPEG);
    EXPECT_EQ(files[0]->Header->FFileName.size(), 255u);
}

TEST_P(Examination, StopLeavesTheFilesNotReachedWithoutHeader)
{
    for (int i = 0; i < 200000; ++i)
        files.push_back(Entry("/nonexistent", "f.jpg"));
    {
        TExaminationThread worker(host, queue, GetParam());
        worker.Start(files);
        // Serve the gauge until the pass is under way, then stop it.
        host.RunUntil([&] { return host.Changes.size() >= 3; });
        worker.Stop();
    }
    host.RunPending();
    EXPECT_EQ(reports, 1);
    size_t examined = 0;
    while (examined < files.size() && files[examined]->Header)
        ++examined;
    EXPECT_GT(examined, 0u);
    EXPECT_LT(examined, files.size());
    // Files under way when the stop came are finished; none beyond them is.
    for (size_t i = examined + GetParam(); i < files.size(); ++i)
        ASSERT_FALSE(files[i]->Header) << i;
}

INSTANTIATE_TEST_SUITE_P(Examiners, Examination, ::testing::Values(1u, 2u));

} // namespace
