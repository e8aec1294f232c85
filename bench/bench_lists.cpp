// Verification lists at a million entries: reading a text list and loading it
// sorted, and generating a list (goal for each: under 2 seconds).
#include "lists/listgenerator.h"
#include "lists/listreader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

constexpr int Entries = 1000000;

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("quillon-bench-") + std::to_string(::getpid()) +
                                                      "-" + name))
        .string();
}

// A million entries in random name order, as a search of a big collection gives.
TFileList MillionEntries()
{
    std::mt19937 random(42);
    TFileList files;
    files.reserve(Entries);
    for (int i = 0; i < Entries; ++i) {
        auto entry = std::make_unique<TFileEntry>();
        entry->Path = "/photos/2024";
        entry->Name = "IMG_" + std::to_string(random() % 100000000) + "_" + std::to_string(i) + ".jpg";
        entry->Size = 50000 + random() % 5000000;
        entry->Description = i % 3 ? "" : "Holiday at the beach";
        auto header = std::make_unique<TJFIFHeader>();
        header->FWidth = 4000;
        header->FHeight = 3000;
        header->FCRC32 = random();
        entry->Header = std::move(header);
        files.push_back(std::move(entry));
    }
    return files;
}

void BM_GenerateList(benchmark::State& state)
{
    const TFileList files = MillionEntries();
    const std::string target = TempPath("generated.crc");
    TListStamp stamp;
    stamp.Date = "Wed, 24 Sep 1997 19:29:26";
    for (auto _ : state) {
        // Choosing the entries (and their names) is part of writing a list.
        const TListSelection selection = SelectListedEntries(files, TGenerateOptions{}, "/photos");
        const TIoResult result = GenerateList(files, selection, target, TGenerateOptions{}, stamp, {});
        if (!result.Ok())
            state.SkipWithError(result.Message.c_str());
    }
    state.counters["entries/s"] = benchmark::Counter(double(Entries), benchmark::Counter::kIsIterationInvariantRate);
    std::remove(target.c_str());
}
BENCHMARK(BM_GenerateList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadListSorted(benchmark::State& state)
{
    const std::string list = TempPath("read.crc");
    {
        TListStamp stamp;
        const TFileList files = MillionEntries();
        GenerateList(files, SelectListedEntries(files, TGenerateOptions{}, "/photos"), list, TGenerateOptions{},
                     stamp, {});
    }
    for (auto _ : state) {
        TCheckList checks;
        const TListReadResult result = ReadVerificationList(list, TListOptions{}, checks);
        if (!result.Loaded() || checks.Count() != Entries)
            state.SkipWithError("list did not load whole");
        benchmark::DoNotOptimize(checks.Find("IMG_1_1.JPG"));
        state.PauseTiming();  // freeing the list is not part of loading it
        checks.Clear();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(double(Entries), benchmark::Counter::kIsIterationInvariantRate);
    std::remove(list.c_str());
}
BENCHMARK(BM_ReadListSorted)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
