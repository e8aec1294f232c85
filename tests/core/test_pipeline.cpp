// The work pipeline, driven from a headless owner over real files: the worked
// run of one search step by step, the chains that start with an empty list,
// the remembered command states, files that change between the search and the
// examination, and a stress run of overlapping commands (run it under
// ThreadSanitizer: the owner's refresh reads every entry, so a pass working on
// the lists beside it would be reported as a race).
#include "scratchdir.h"

#include "workers/algorithms/duplicatefinder.h"
#include "workers/passes/headlesshost.h"
#include "workers/passes/pipeline.h"

#include "model/lists.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Logs what a window would see, and reads the lists on every refresh as a
// window's grid would.
class TRecordingHost final : public THeadlessHost {
public:
    void WMWorkerDone(int kind, TPassGeneration generation) override
    {
        Log.push_back("done " + std::to_string(kind));
        if (BeforeDone)
            BeforeDone(kind);
        THeadlessHost::WMWorkerDone(kind, generation);
    }
    void RefreshGrid() override
    {
        THeadlessHost::RefreshGrid();
        Log.push_back("refresh");
        if (Files)
            for (const auto& entry : *Files)
                Checksum += entry->Status + entry->DuplicateFlags + entry->Name.size()
                            + (entry->Header ? entry->Header->FCRC32 : 0);
    }
    void UpdateGauge(bool visible, int percent) override
    {
        if (visible != GaugeVisible)
            Log.push_back(visible ? "gauge shown" : "gauge hidden");
        THeadlessHost::UpdateGauge(visible, percent);
        if (OnGauge)
            OnGauge(percent);
    }
    void EnableCommands(bool value) override
    {
        THeadlessHost::EnableCommands(value);
        Log.push_back(value ? "commands on" : "commands off");
    }
    void SetPanelText(std::string_view text) override
    {
        THeadlessHost::SetPanelText(text);
        Log.push_back("panel " + std::string(text));
    }
    void ShowFixedCaption() override
    {
        THeadlessHost::ShowFixedCaption();
        Log.push_back("panel caption");
    }

    std::vector<std::string> Log;
    std::function<void(int)> BeforeDone;
    std::function<void(int)> OnGauge;
    const TFileList* Files = nullptr;
    uint64_t Checksum = 0;
};

// The ten steps of one search through the whole chain, as the owner sees its
// panel, commands, done-posts and gauge.
const std::vector<std::string> OneSearchSteps = {
    "panel searching directories", "commands off", "panel sorting files",  // 1-2
    "done 4",                                                              // 3-4
    "done 2",                                                              // 5-6
    "gauge shown", "gauge hidden", "done 5",                               // 7-8
    "commands on", "panel caption", "done 2"};                             // 8-10

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Files = &files;
        pipeline = std::make_unique<TPipeline>(host, files, checks, 2);
        host.SetWorkerDoneHandler(
            [this](int kind, TPassGeneration generation) { pipeline->WMWorkerDone(kind, generation); });
    }
    void TearDown() override
    {
        pipeline->Shutdown();
        host.Shutdown();
        ClearFileList(files, checks);
    }

    // Copies a shared JPEG file into the tree; returns its size.
    int64_t CopyJpeg(const fs::path& relative)
    {
        const fs::path source =
            fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testorig.jpg";
        fs::create_directories((root / relative).parent_path());
        fs::copy_file(source, root / relative);
        return int64_t(fs::file_size(source));
    }
    void AddLine(const std::string& name, int64_t size, uint32_t crc)
    {
        auto line = std::make_unique<TCheckEntry>();
        line->Size = size;
        line->CheckFigure = crc;
        checks.InsertSorted(name, std::move(line));
    }
    void Search(std::vector<std::string> dirs)
    {
        pipeline->MiPerformFileSearchClick(dirs, "*.JPG*");
    }
    void RunToRest()
    {
        host.RunUntil([&] { return pipeline->AtRest(); });
    }
    std::vector<std::string> Events(std::initializer_list<const char*> keep) const
    {
        std::vector<std::string> kept;
        for (const std::string& event : host.Log)
            for (const char* prefix : keep)
                if (event.rfind(prefix, 0) == 0)
                    kept.push_back(event);
        return kept;
    }
    const TFileEntry& Named(const std::string& name) const
    {
        for (const auto& entry : files)
            if (entry->Name == name)
                return *entry;
        throw std::runtime_error("no entry " + name);
    }

    ScratchDir scratch;
    fs::path root = scratch.Path();
    TRecordingHost host;
    TFileList files;
    TCheckList checks;
    std::unique_ptr<TPipeline> pipeline;
};

TEST_F(Pipeline, OneSearchFollowsTheTenSteps)
{
    const int64_t size = CopyJpeg("one/good.jpg");
    CopyJpeg("one/wrongcrc.jpg");
    CopyJpeg("two/bigger.jpg");
    CopyJpeg("two/unlisted.jpg");
    host.Settings.FListCheckKind = lkCRC32;
    AddLine("good.jpg", size, 0);  // the CRC is filled in below from an examination
    AddLine("wrongcrc.jpg", size, 0x12345678);
    AddLine("bigger.jpg", size + 1, 0);

    std::vector<std::pair<uint8_t, uint8_t>> statesAtReports;  // exam state, status of good.jpg
    std::vector<uint8_t> statusesBeforeExamination;
    host.BeforeDone = [&](int kind) {
        if (kind == wkVerification && pipeline->ExamState() == esNotStarted)
            for (const auto& entry : files)
                statusesBeforeExamination.push_back(entry->Status);
    };

    Search({(root / "one").string(), (root / "two").string()});
    // Step 1: at once, before any thread has reported.
    EXPECT_EQ(host.PanelText, "searching directories");
    EXPECT_TRUE(pipeline->Busy());
    EXPECT_EQ(pipeline->ExamState(), esNotStarted);
    EXPECT_FALSE(host.CommandsEnabled);
    EXPECT_EQ(host.DuplicateCount, 0);
    RunToRest();

    EXPECT_EQ(Events({"panel", "commands", "done", "gauge"}), OneSearchSteps);
    EXPECT_EQ(pipeline->ExamState(), esDone);
    EXPECT_FALSE(pipeline->Busy());
    EXPECT_TRUE(host.CommandsEnabled);
    EXPECT_FALSE(host.GaugeVisible);
    EXPECT_EQ(host.BusyCount(), 0);

    // Sorted by full path; names and sizes decided before the examination.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0]->Name, "good.jpg");
    EXPECT_EQ(statusesBeforeExamination,
              (std::vector<uint8_t>{fsVerified, fsVerified, fsSizeDiffers, fsUnlisted}));
    // After it, the check figures too.
    EXPECT_EQ(Named("wrongcrc.jpg").Status, fsCheckDiffers);
    EXPECT_EQ(Named("bigger.jpg").Status, fsSizeDiffers);
    EXPECT_EQ(Named("unlisted.jpg").Status, fsUnlisted);
    EXPECT_EQ(Named("good.jpg").Status, fsCheckDiffers);  // the line's CRC is still 0
    for (const auto& entry : files)
        ASSERT_TRUE(entry->Header);

    // Loading the right figure and verifying while idle uses the figures at once.
    checks.Entry(checks.Find("good.jpg")).CheckFigure = Named("good.jpg").Header->FCRC32;
    pipeline->StartVerification();
    RunToRest();
    EXPECT_EQ(Named("good.jpg").Status, fsVerified);
}

// "&Check filesizes" starts a verification at once; a search right after it
// begins before that pass has reported. Its report belongs to no step of the
// search: taken for the first verification of the new chain, it would start
// the examination before the sort and end the chain twice.
TEST_F(Pipeline, CheckFilesizesJustBeforeASearchLeavesTheTenStepsOfOneSearch)
{
    const int64_t size = CopyJpeg("one/good.jpg");
    AddLine("good.jpg", size, 0);
    host.Settings.FCheckSizes = !host.Settings.FCheckSizes;
    pipeline->CheckFilesizesChanged();
    Search({(root / "one").string()});
    RunToRest();

    std::vector<std::string> expected = OneSearchSteps;
    // The toggle's verification reports between the search's first steps, as
    // a step of none of them.
    expected.insert(expected.begin() + 2, "done 2");
    EXPECT_EQ(Events({"panel", "commands", "done", "gauge"}), expected);
    EXPECT_EQ(pipeline->ExamState(), esDone);
    EXPECT_FALSE(pipeline->Busy());
    EXPECT_TRUE(host.CommandsEnabled);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Status, fsCheckDiffers);  // verified with figures at the end
}

// The same toggle while the search lists: its verification belongs to the
// search's generation and reports before the sort. It is still no step of the
// chain: taken for the first verification, it would start the examination
// before the verification by names and sizes, which would then run after it.
TEST_F(Pipeline, CheckFilesizesWhileTheSearchListsLeavesTheTenStepsOfOneSearch)
{
    const int64_t size = CopyJpeg("one/good.jpg");
    AddLine("good.jpg", size, 0);
    Search({(root / "one").string()});
    host.Settings.FCheckSizes = !host.Settings.FCheckSizes;
    pipeline->CheckFilesizesChanged();
    RunToRest();

    std::vector<std::string> expected = OneSearchSteps;
    // Queued behind the search, it reports just after the search has ended.
    expected.insert(expected.begin() + 3, "done 2");
    EXPECT_EQ(Events({"panel", "commands", "done", "gauge"}), expected);
    EXPECT_EQ(pipeline->ExamState(), esDone);
    EXPECT_TRUE(pipeline->AtRest());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Status, fsCheckDiffers);
}

TEST_F(Pipeline, SearchWithoutListEndsIdleWithEveryStatusUnchecked)
{
    CopyJpeg("a.jpg");
    CopyJpeg("sub/b.JPG");
    Search({root.string()});
    RunToRest();
    ASSERT_EQ(files.size(), 2u);
    for (const auto& entry : files) {
        EXPECT_EQ(entry->Status, fsUnchecked);
        ASSERT_TRUE(entry->Header);
        EXPECT_EQ(entry->Header->FStatus, jsHeaderOK);
    }
    EXPECT_TRUE(host.CommandsEnabled);
    EXPECT_FALSE(pipeline->Busy());
    EXPECT_EQ(host.PanelText, THeadlessHost::FixedCaption);
    EXPECT_EQ(host.DuplicateCount, 0);
}

// Chains over an empty file list come back to idle, and the commands are
// switched on again only when the pipeline switched them off.
TEST_F(Pipeline, ChainsOverAnEmptyListComeBackToIdle)
{
    struct TCase {
        const char* Title;
        std::function<void()> Start;
        std::vector<std::string> Commands;
    };
    const TCase cases[] = {
        {"search finding nothing", [&] { Search({(root / "empty").string()}); },
         {"commands off", "commands on"}},
        {"sort order changed before any search", [&] { pipeline->SortOrderChosen(soFullPath, soNameThenPath); },
         {"commands off", "commands on"}},
        {"list loaded before any search", [&] { pipeline->StartVerification(); }, {}},
        {"current sort order chosen", [&] { pipeline->SortOrderChosen(soFullPath, soFullPath); }, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        pipeline->Shutdown();
        host.Log.clear();
        host.CommandsEnabled = true;
        pipeline = std::make_unique<TPipeline>(host, files, checks, 2);
        AddLine("x.jpg", 1, 1);
        c.Start();
        RunToRest();
        EXPECT_EQ(Events({"commands"}), c.Commands);
        EXPECT_TRUE(host.CommandsEnabled);
        EXPECT_FALSE(pipeline->Busy());
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(Pipeline, DuplicateModeRunsBesideThePipelineAndASearchResetsIt)
{
    CopyJpeg("a/same.jpg");
    CopyJpeg("b/SAME.JPG");
    CopyJpeg("c/same.jpg");
    Search({root.string()});
    pipeline->DuplicateModeChosen(dmByName);  // stays enabled while the chain runs
    RunToRest();
    EXPECT_EQ(host.DuplicateCount, 2);
    int flagged = 0;
    for (const auto& entry : files)
        flagged += entry->DuplicateFlags != 0;
    EXPECT_EQ(flagged, 3);

    Search({root.string()});
    RunToRest();
    EXPECT_EQ(host.DuplicateCount, 0);
    for (const auto& entry : files)
        EXPECT_EQ(entry->DuplicateFlags, 0);
}

// Files that change between the search and the examination still get a
// result, status 1, and the chain goes on.
TEST_F(Pipeline, FilesChangedAfterTheSearchGetStatusOne)
{
    for (const char* name : {"deleted.jpg", "directory.jpg", "unreadable.jpg", "kept.jpg"})
        CopyJpeg(name);
    host.BeforeDone = [&](int kind) {
        if (kind != wkSort)
            return;
        fs::remove(root / "deleted.jpg");
        fs::remove(root / "directory.jpg");
        fs::create_directory(root / "directory.jpg");
        chmod((root / "unreadable.jpg").c_str(), 0);
    };
    Search({root.string()});
    RunToRest();
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(Named("kept.jpg").Header->FStatus, jsHeaderOK);
    EXPECT_EQ(Named("deleted.jpg").Header->FStatus, jsNotJPEG);
    EXPECT_EQ(Named("directory.jpg").Header->FStatus, jsNotJPEG);
    if (geteuid() != 0) {
        EXPECT_EQ(Named("unreadable.jpg").Header->FStatus, jsNotJPEG);
    }
    EXPECT_EQ(pipeline->ExamState(), esDone);
}

TEST_F(Pipeline, NamesThatAreNotUtf8AreExamined)
{
    CopyJpeg("\xff\xfe dir/caf\xe9.jpg");
    Search({root.string()});
    RunToRest();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Name, "caf\xe9.jpg");
    EXPECT_EQ(files[0]->Header->FStatus, jsHeaderOK);
}

// Commands fired at random while passes run. Every refresh reads all entries,
// so under ThreadSanitizer a pass touching the lists beside the owner is a
// reported race; without it the test still catches lost or doubled entries,
// a stuck busy count and a pipeline that never comes to rest.
TEST_F(Pipeline, OverlappingCommandsNeitherRaceNorLoseEntries)
{
    for (int i = 0; i < 40; ++i)
        CopyJpeg("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".jpg");
    AddLine("f1.jpg", 1, 1);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> command(0, 6);
    for (int round = 0; round < 150; ++round) {
        switch (command(random)) {
        case 0:
            if (host.CommandsEnabled)
                Search({root.string()});
            break;
        case 1:
            if (host.CommandsEnabled) {
                const TSortOrder old = host.Settings.FSortOrder;
                host.Settings.FSortOrder = TSortOrder(1 + round % 4);
                pipeline->SortOrderChosen(old, host.Settings.FSortOrder);
            }
            break;
        case 2: pipeline->DuplicateModeChosen(TDuplicateMode(round % 3)); break;
        case 3:
            host.Settings.FCheckSizes = !host.Settings.FCheckSizes;
            pipeline->CheckFilesizesChanged();
            break;
        case 4:
            // A display toggle: the grid refresh waits for the passes.
            pipeline->RunExclusive([&] { host.RefreshGrid(); });
            break;
        case 5:
            // "Clear directory list" while passes may run: queued behind them.
            if (host.CommandsEnabled)
                pipeline->RunExclusive([&] { ClearFileList(files, checks); });
            break;
        default:
            host.RunPending();
            break;
        }
        host.RunPending();
    }
    Search({root.string()});
    RunToRest();
    EXPECT_EQ(files.size(), 40u);
    for (const auto& entry : files)
        ASSERT_TRUE(entry->Header) << entry->Name;
    EXPECT_EQ(host.BusyCount(), 0);
    EXPECT_EQ(pipeline->ExamState(), esDone);
    EXPECT_TRUE(host.CommandsEnabled);
}

// The names of this process's threads, as a debugger or top shows them.
std::multiset<std::string> ThreadNames()
{
    std::multiset<std::string> names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name))
            names.insert(name);
    }
    return names;
}

TEST_F(Pipeline, WorkerThreadsCarryTheirNames)
{
    const auto named = [] {
        const std::multiset<std::string> names = ThreadNames();
        for (const char* worker : {"duplicates", "verify", "sort", "examination"})
            if (names.count(worker) == 0)
                return false;
        return true;
    };
    // Each thread names itself as its first act: wait for it, within bounds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!named() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(named());
}

// The user's stop ends the chain as its own end does: at rest, the commands
// back, the gauge hidden, and every entry examined whole or not at all.
class PipelineStop : public Pipeline {
protected:
    static constexpr int FileCount = 1500;

    void SetUp() override
    {
        Pipeline::SetUp();
        // Links are cheap to make and each is examined as a file of its own.
        const fs::path first = root / "f0000.jpg";
        fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testorig.jpg", first);
        for (int i = 1; i < FileCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%04d.jpg", i);
            fs::create_hard_link(first, root / name);
        }
        fileSize = int64_t(fs::file_size(first));
    }
    void ExpectAtRestAndUsable()
    {
        EXPECT_TRUE(pipeline->AtRest());
        EXPECT_FALSE(pipeline->StopAllowed());
        EXPECT_FALSE(host.StopEnabled);
        EXPECT_TRUE(host.CommandsEnabled);
        EXPECT_FALSE(host.GaugeVisible);
        EXPECT_EQ(host.PanelText, THeadlessHost::FixedCaption);
        EXPECT_FALSE(pipeline->ExaminationBytes().Running);
    }
    // Entries with all their figures; fails on any with some of them.
    int Examined()
    {
        int examined = 0;
        uint32_t crc = 0;
        for (const auto& entry : files) {
            if (!entry->Header) {
                EXPECT_EQ(entry->Status, fsUnchecked) << entry->Name;
                continue;
            }
            EXPECT_FALSE(entry->Header->FUnreadable) << entry->Name;
            EXPECT_EQ(entry->Header->FFileSize, fileSize) << entry->Name;
            if (examined++ == 0)
                crc = entry->Header->FCRC32;
            EXPECT_EQ(entry->Header->FCRC32, crc) << entry->Name;
        }
        return examined;
    }
    void ExpectANewSearchExaminesAll()
    {
        Search({root.string()});
        EXPECT_TRUE(host.StopEnabled);
        RunToRest();
        ExpectAtRestAndUsable();
        EXPECT_EQ(files.size(), size_t(FileCount));
        EXPECT_EQ(Examined(), FileCount);
    }

    int64_t fileSize = 0;
};

TEST_F(PipelineStop, MidExaminationKeepsWholeEntriesAndComesToRest)
{
    // On a busy machine the examiners may finish every file before the owner
    // serves the first gauge call; such a run says nothing of a stop in the
    // middle, so the search is run again, a few times at most.
    int examined = FileCount;
    for (int attempt = 0; attempt < 5 && examined == FileCount; ++attempt) {
        host.Log.clear();
        bool stopped = false;
        host.OnGauge = [&](int percent) {
            // Inside the gauge's synchronized call, while the examiners go on.
            if (percent > 0 && !stopped)
                stopped = pipeline->Stop();
        };
        Search({root.string()});
        RunToRest();
        ASSERT_TRUE(stopped);
        host.OnGauge = nullptr;
        ExpectAtRestAndUsable();
        EXPECT_EQ(pipeline->ExamState(), esDone);
        EXPECT_EQ(files.size(), size_t(FileCount));
        examined = Examined();
        EXPECT_GT(examined, 0);
        // The chain was ended once: no second examination, no second caption.
        EXPECT_EQ(Events({"gauge"}), (std::vector<std::string>{"gauge shown", "gauge hidden"}));
        EXPECT_FALSE(pipeline->Stop());
    }
    EXPECT_LT(examined, FileCount);

    ExpectANewSearchExaminesAll();
}

TEST_F(PipelineStop, DuringTheSearchEndsWithNothingExamined)
{
    Search({root.string()});
    ASSERT_TRUE(pipeline->Stop());
    EXPECT_FALSE(host.StopEnabled);
    RunToRest();
    ExpectAtRestAndUsable();
    EXPECT_EQ(Examined(), 0);
    EXPECT_EQ(Events({"gauge"}), std::vector<std::string>{});

    ExpectANewSearchExaminesAll();
}

TEST_F(Pipeline, ClosingMidPassStopsEveryThreadBeforeTheListsGo)
{
    for (int i = 0; i < 30; ++i)
        CopyJpeg('f' + std::to_string(i) + ".jpg");
    Search({root.string()});
    pipeline->DuplicateModeChosen(dmBySize);
    host.RunPending();
    pipeline->Shutdown();  // the owner serves no call meanwhile
    host.Shutdown();
    ClearFileList(files, checks);
    SUCCEED();
}

} // namespace
