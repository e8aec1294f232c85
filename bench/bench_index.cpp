// The integrity index at a million files (synthetic rows): its size on disk
// (goal: under 300 MB) and the selection of a --percent 1 check, which loads
// every record as the check does and picks the 1% verified longest ago (goal:
// under a second). The check loads each record's head alone (path, stat,
// state, when last read), as here, and fetches the rest for the files it reads.
#include "index/indexdatabase.h"
#include "index/rereadselection.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Files = 1000000;
constexpr int64_t Day = 86'400'000'000'000;
constexpr int64_t Now = 1'780'000'000'000'000'000;

std::string IndexPath()
{
    return (std::filesystem::temp_directory_path() / ("quillon-bench-" + std::to_string(::getpid()) + "-index.sqlite"))
        .string();
}

// A collection of a million photos in folders by year and event, each read
// on one of the last 100 nights, as checks of 1% a night leave it.
const std::string& MillionRowIndex()
{
    static const std::string path = [] {
        const std::string file = IndexPath();
        TIndexDatabase index(file);
        std::mt19937_64 random(42);
        const char hex[] = "0123456789abcdef";
        index.Begin();
        TIndexRecord record;
        for (int i = 0; i < Files; ++i) {
            record.Path = std::to_string(2000 + i % 25) + "/event-" + std::to_string(i % 997) + "/IMG_" +
                          std::to_string(100000 + i) + ".JPG";
            record.Stat = {2049, uint64_t(1000 + i), int64_t(3000000 + random() % 4000000),
                           Now - int64_t(random() % (3650 * Day)), Now - int64_t(random() % (3650 * Day))};
            record.Figures.CRC32 = uint32_t(random());
            record.Figures.Checksum = uint32_t(random());
            record.Figures.Checksum32K = uint32_t(random());
            record.Figures.ImageCRC32 = uint32_t(random());
            record.Figures.SHA256.clear();
            for (int d = 0; d < 64; ++d)
                record.Figures.SHA256 += hex[random() % 16];
            record.Figures.HeaderStatus = 0;
            record.Figures.Width = 6000;
            record.Figures.Height = 4000;
            record.FirstRecordedNs = Now - 3650 * Day;
            record.LastReadNs = Now - int64_t(random() % 100) * Day;
            record.LastGoodNs = record.LastReadNs;
            record.LastChange = "new";
            record.LastChangeNs = record.FirstRecordedNs;
            record.ReadRun = 1 + i % 100;
            index.Put(record);
        }
        index.Commit();
        // The size the index keeps once its write-ahead log is folded in.
        index.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        return file;
    }();
    return path;
}

void BM_IndexSize(benchmark::State& state)
{
    const std::string& file = MillionRowIndex();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::filesystem::file_size(file));
    state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
    state.counters["bytes_per_file"] = double(std::filesystem::file_size(file)) / Files;
}
BENCHMARK(BM_IndexSize)->Iterations(1);

void BM_PercentOneSelection(benchmark::State& state)
{
    const std::string& file = MillionRowIndex();
    for (auto _ : state) {
        TIndexDatabase index(file);
        std::vector<TRecordHead> heads;
        heads.reserve(size_t(index.RecordCount()));
        index.ForEachHead([&](TRecordHead&& head) { heads.push_back(std::move(head)); });
        std::vector<const TRecordHead*> candidates;
        candidates.reserve(heads.size());
        for (const TRecordHead& head : heads)
            candidates.push_back(&head);
        TRereadPolicy policy;
        policy.Kind = TRereadPolicy::rkPercent;
        policy.Percent = 1;
        const auto picked = SelectRereads(std::move(candidates), policy, Files, 0, Now);
        benchmark::DoNotOptimize(picked.data());
        state.PauseTiming();
        // Freeing a million records is the process's exit's work, not the selection's.
        heads = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PercentOneSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(IndexPath() + suffix);
    return 0;
}
