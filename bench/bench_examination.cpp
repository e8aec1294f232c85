// The examination's hot path, measured in one run over the same warm files:
//   Examination   TJFIFParser over every file with one reused buffer (what a
//                 worker does per file);
//   PlainRead     open, read() into a reused buffer of the same chunk size
//                 while summing the bytes (as words), close: the bandwidth
//                 limit;
//   Crc32/<name>  each CRC-32 kernel on a 64 KiB buffer in cache; "byte-wise"
//                 is the one-table-look-up-per-byte CRC the others are held to;
//   DeepCheck/*   the deep check of the corpus's first photo in memory, whole,
//                 and with a sector a third of the way in read back as zeros:
//                 damage found with no restart marker to bound it, which is
//                 traced on a second reading up to the loss.
// The corpus comes from bench/make_corpus.py, named by QUILLON_BENCH_CORPUS:
//   bench/make_corpus.py /tmp/corpus-5M 5M 200
//   QUILLON_BENCH_CORPUS=/tmp/corpus-5M build/bench/bench_examination
#include "analysis/crc32.h"
#include "analysis/jfifparser.h"
#include "analysis/jpegdecodecheck.h"
#include "analysis/wordsum.h"
#include "platform/readonlyfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct TCorpus {
    std::vector<std::string> Files;
    int64_t Bytes = 0;
};

const TCorpus& Corpus()
{
    static const TCorpus corpus = [] {
        TCorpus c;
        const char* dir = std::getenv("QUILLON_BENCH_CORPUS");
        if (!dir)
            return c;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file()) {
                c.Files.push_back(entry.path().string());
                c.Bytes += int64_t(entry.file_size());
            }
        return c;
    }();
    return corpus;
}

// Reads File whole into Buffer and returns the sum of its 32-bit words (the
// cheapest pass that touches every byte), or 0 when it cannot be opened.
uint32_t ReadAndSum(const std::string& File, uint8_t* Buffer, size_t Capacity)
{
    TReadOnlyFile file;
    if (!file.Open(File).Ok())
        return 0;
    uint32_t sum = 0;
    for (int64_t got; (got = file.Read(Buffer, Capacity)) > 0;) {
        sum = CheckFigures::WordSum(sum, Buffer, size_t(got));
        if (got < int64_t(Capacity))
            break;
    }
    return sum;
}

bool HaveCorpus(benchmark::State& State)
{
    if (Corpus().Files.empty()) {
        State.SkipWithError("set QUILLON_BENCH_CORPUS to a folder made by bench/make_corpus.py");
        return false;
    }
    return true;
}

void Report(benchmark::State& State)
{
    State.SetBytesProcessed(State.iterations() * Corpus().Bytes);
    State.SetItemsProcessed(State.iterations() * int64_t(Corpus().Files.size()));
}

void Examination(benchmark::State& State)
{
    if (!HaveCorpus(State))
        return;
    TReadBuffer buffer;
    for (auto _ : State)
        for (const auto& file : Corpus().Files) {
            const TJFIFParser parser(file, buffer);
            benchmark::DoNotOptimize(parser.Result.FCRC32);
        }
    Report(State);
}

void PlainRead(benchmark::State& State)
{
    if (!HaveCorpus(State))
        return;
    TReadBuffer buffer;
    for (auto _ : State)
        for (const auto& file : Corpus().Files)
            benchmark::DoNotOptimize(ReadAndSum(file, buffer.Data(), TReadBuffer::ChunkSize));
    Report(State);
}

void Crc32Kernel(benchmark::State& State, CheckFigures::TCrc32Function Update)
{
    std::vector<uint8_t> bytes(64 * 1024);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 2654435761u >> 24);
    uint32_t crc = 0;
    for (auto _ : State) {
        crc = Update(crc, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(crc);
    }
    State.SetBytesProcessed(State.iterations() * int64_t(bytes.size()));
}

void DeepCheck(benchmark::State& State, bool Damaged)
{
    if (!HaveCorpus(State))
        return;
    std::ifstream in(Corpus().Files.front(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (Damaged) {
        const size_t sector = bytes.size() / 3 / 512 * 512;
        std::fill(bytes.begin() + long(sector), bytes.begin() + long(std::min(sector + 512, bytes.size())), 0);
    }
    TDecodeResult result;
    for (auto _ : State) {
        result = JPEGDecodeCheck::Decode(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(result.IntactRows);
    }
    State.SetBytesProcessed(State.iterations() * int64_t(bytes.size()));
    State.SetLabel(std::string(result.VerdictName()) + ", " + std::to_string(result.IntactRows) + " rows intact");
}

// Reads the corpus once so that every measurement finds it in the page cache.
void WarmUp()
{
    TReadBuffer buffer;
    for (const auto& file : Corpus().Files)
        ReadAndSum(file, buffer.Data(), TReadBuffer::ChunkSize);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    WarmUp();
    benchmark::RegisterBenchmark("Examination", Examination)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("PlainRead", PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("DeepCheck/Whole", DeepCheck, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DeepCheck/Damaged", DeepCheck, true)->Unit(benchmark::kMillisecond);
    for (const auto& kernel : CheckFigures::Crc32Kernels())
        benchmark::RegisterBenchmark((std::string("Crc32/") + kernel.Name).c_str(), Crc32Kernel, kernel.Update);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
