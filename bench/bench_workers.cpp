// The background workers at scale, each measured in one run:
//   Duplicates/<mode>     detection over 1,000,000 entries with realistic name
//                         and size repeats (goal: under 1 s in both modes);
//   Examination/<n>       the examination worker with n examiners over the
//                         warm corpus named by QUILLON_BENCH_CORPUS (goal:
//                         2 examiners at least 1.6x one);
//   Reconcile             pairing 1,000,000 unlisted files with as many
//                         missing lines by size and CRC-32, every file under
//                         another name (goal: well under 1 s);
//   Verify                the whole verification pass (name pairing, then
//                         reconciling) over 1,000,000 listed files, one in a
//                         hundred swapped with its neighbour, one in a hundred
//                         changed, one in a thousand with a namesake in
//                         another folder (goal: well under 1 s);
//   Search/<n>, Find      the directory search with n listing threads over
//                         the tree named by QUILLON_BENCH_TREE, and `find DIR
//                         -iname '*.jpg*' -printf '%s %T@\n'` over the same
//                         warm tree (goal: the search no slower).
//   bench/make_corpus.py /tmp/corpus-5M 5M 200
//   bench/make_tree.sh /tmp/tree-100k 100000
//   QUILLON_BENCH_CORPUS=/tmp/corpus-5M QUILLON_BENCH_TREE=/tmp/tree-100k build/bench/bench_workers
#include "workers/algorithms/duplicatefinder.h"
#include "workers/passes/examinationthread.h"
#include "workers/passes/headlesshost.h"
#include "workers/threads/oneshotthreads.h"
#include "workers/threads/passqueue.h"
#include "workers/passes/readerthread.h"
#include "workers/algorithms/reconcile.h"
#include "workers/algorithms/verifyfiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

TFileList MillionEntries()
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> number(0, 400000), size(0, 300000);
    TFileList files;
    files.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = "/photos/2023/trip";
        entry->Name = (i % 2 ? "IMG_" : "img_") + std::to_string(number(random)) + ".jpg";
        entry->Size = 2000000 + size(random);
        files.push_back(std::move(entry));
    }
    return files;
}

void Duplicates(benchmark::State& state)
{
    static TFileList files = MillionEntries();
    int32_t count = 0;
    for (auto _ : state) {
        ResetDuplicates(files);
        count = DetectDuplicates(files, uint8_t(state.range(0)), {});
    }
    state.counters["duplicates"] = count;
}
BENCHMARK(Duplicates)->Arg(dmByName)->Arg(dmBySize)->Unit(benchmark::kMillisecond);

// Every file examined and renamed since the list: its line gives another name
// with the file's size and CRC-32, a few lines repeating a figure.
void Reconcile(benchmark::State& state)
{
    static TFileList files = MillionEntries();
    static TCheckList checks;
    if (checks.Empty()) {
        std::mt19937 random(2);
        for (size_t i = 0; i < files.size(); ++i) {
            auto header = std::make_unique<TJFIFHeader>();
            header->FCRC32 = uint32_t(random()) % 4000000000u;
            auto line = std::make_unique<TCheckEntry>();
            line->Size = files[i]->Size;
            line->CheckFigure = header->FCRC32;
            files[i]->Header = std::move(header);
            checks.Append("OLD_" + std::to_string(i) + ".JPG", std::move(line));
        }
        checks.Sort();
    }
    TVerifyOptions options;
    options.FigureKind = lkCRC32;
    options.CompareFigures = true;
    int paired = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& file : files) {
            file->Status = fsUnlisted;
            file->ListIndex = -1;
        }
        for (auto& line : checks)
            line.Entry->FileIndex = -1;
        state.ResumeTiming();
        paired = ReconcileFiles(files, checks, options);
    }
    state.counters["paired"] = paired;
}
BENCHMARK(Reconcile)->Unit(benchmark::kMillisecond);

void Verify(benchmark::State& state)
{
    constexpr int Count = 1000000;
    static TFileList files;
    static TCheckList checks;
    if (checks.Empty()) {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> size(2000000, 2300000);
        for (int i = 0; i < Count; ++i) {
            auto line = std::make_unique<TCheckEntry>();
            line->Size = size(random);
            line->CheckFigure = uint32_t(random());
            line->Width = 4000;
            line->Height = 3000;
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = "/photos/" + std::to_string(i / 1000);
            entry->Name = "IMG_" + std::to_string(i) + ".JPG";
            auto header = std::make_unique<TJFIFHeader>();
            header->FStatus = jsHeaderOK;
            header->FWidth = 4000;
            header->FHeight = 3000;
            header->FCRC32 = i % 100 == 50 ? ~line->CheckFigure : line->CheckFigure;
            entry->Size = line->Size;
            entry->Header = std::move(header);
            checks.Append(entry->Name, std::move(line));
            files.push_back(std::move(entry));
        }
        for (int i = 0; i + 1 < Count; i += 100)
            std::swap(files[size_t(i)]->Name, files[size_t(i + 1)]->Name);
        for (int i = 0; i < Count; i += 1000) {
            auto copy = std::make_unique<TFileEntry>();
            copy->Path = "/photos/copies";
            copy->Name = "IMG_" + std::to_string(i + 7) + ".JPG";
            copy->Size = 1000;
            auto header = std::make_unique<TJFIFHeader>();
            header->FStatus = jsHeaderOK;
            copy->Header = std::move(header);
            files.push_back(std::move(copy));
        }
        checks.Sort();
    }
    TVerifyOptions options;
    options.FigureKind = lkCRC32;
    options.CompareFigures = true;
    options.CommonFolder = "/photos";
    int renamed = 0;
    for (auto _ : state) {
        ResetStatuses(files, checks);
        VerifyFiles(files, checks, options);
        ReconcileFiles(files, checks, options);
        renamed = int(std::count_if(files.begin(), files.end(), [](const auto& file) { return file->Status == fsRenamed; }));
    }
    state.counters["renamed"] = renamed;
}
BENCHMARK(Verify)->Unit(benchmark::kMillisecond);

void Examination(benchmark::State& state)
{
    const char* dir = std::getenv("QUILLON_BENCH_CORPUS");
    if (!dir) {
        state.SkipWithError("QUILLON_BENCH_CORPUS is not set");
        return;
    }
    TFileList files;
    int64_t bytes = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir))
        if (item.is_regular_file()) {
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = item.path().parent_path().string();
            entry->Name = item.path().filename().string();
            bytes += int64_t(item.file_size());
            files.push_back(std::move(entry));
        }
    THeadlessHost host;
    TPassQueue queue(host);
    TExaminationThread worker(host, queue, unsigned(state.range(0)));
    int reports = 0;
    host.SetWorkerDoneHandler([&](int, TPassGeneration) { ++reports; });
    for (auto _ : state) {
        worker.Start(files);
        host.RunUntil([&] { return reports > 0 && queue.Idle(); });
        reports = 0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * int64_t(files.size()));
}
BENCHMARK(Examination)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* Tree(benchmark::State& state)
{
    const char* dir = std::getenv("QUILLON_BENCH_TREE");
    if (!dir)
        state.SkipWithError("QUILLON_BENCH_TREE is not set");
    return dir;
}

void Search(benchmark::State& state)
{
    const char* dir = Tree(state);
    if (!dir)
        return;
    size_t found = 0;
    for (auto _ : state) {
        TFileList files;
        std::vector<TReaderThread::TUnreadableDirectory> unreadable;
        THeadlessHost host;
        TPassQueue queue(host);
        TOneShotThreads threads(host, queue);
        bool done = false;
        threads.Launch(std::make_unique<TReaderThread>(std::vector<std::string>{dir}, files, unreadable, "*.JPG*",
                                                       true, unsigned(state.range(0))),
                       [&] { done = true; });
        host.RunUntil([&] { return done; });
        found = files.size();
    }
    state.counters["files"] = double(found);
}
BENCHMARK(Search)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void Find(benchmark::State& state)
{
    const char* dir = Tree(state);
    if (!dir)
        return;
    const std::string command = std::string("find '") + dir + "' -iname '*.jpg*' -printf '%s %T@\\n' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("find failed");
}
BENCHMARK(Find)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
