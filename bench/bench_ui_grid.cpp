// RefreshGrid over a million file entries: the time of one refresh (all rows
// shown, paths with the common part hidden, half the files examined), the
// memory the grid keeps per row, and the time to scroll to the last row and
// draw it. The window runs headless on the offscreen platform.
#include "offscreenbenchmarkmain.h"
#include "ui/models/filegridmodel.h"
#include "ui/frmrecurdir.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int EntryCount = 1'000'000;

TFrmRecurDir* Window()
{
    static TFrmRecurDir* window = [] {
        auto* w = new TFrmRecurDir;
        w->FCommonPath = "/home/user/photos";
        w->FFileList.reserve(EntryCount);
        char name[32];
        for (int i = 0; i < EntryCount; ++i) {
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = "/home/user/photos/2024/album_" + std::to_string(i / 1000);
            std::snprintf(name, sizeof name, "IMG_%07d.JPG", i);
            entry->Name = name;
            entry->Size = 1'000'000 + i;
            entry->Status = TFileStatus(i % 6);
            if (i % 2 == 0) {
                auto header = std::make_unique<TJFIFHeader>();
                header->FWidth = 4000;
                header->FHeight = 3000;
                header->FCRC32 = uint32_t(i) * 2654435761u;
                entry->Header = std::move(header);
            }
            w->FFileList.push_back(std::move(entry));
        }
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return window;
}

// Heap bytes in use, small blocks and mapped ones alike.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_RefreshGrid(benchmark::State& state)
{
    TFrmRecurDir* window = Window();
    const size_t before = HeapInUse();
    for (auto _ : state) {
        window->RefreshGrid();
        QCoreApplication::processEvents();
    }
    const size_t after = HeapInUse();
    state.counters["rows"] = window->SgFilesModel->rowCount();
    state.counters["bytes_per_row"] = double(after - before) / EntryCount;
    state.counters["model_bytes_per_row"] = double(window->SgFilesModel->Rows().MemoryUsed()) / EntryCount;
}
BENCHMARK(BM_RefreshGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollToRow(benchmark::State& state)
{
    TFrmRecurDir* window = Window();
    window->RefreshGrid();
    int row = 0;
    for (auto _ : state) {
        row = (row + 333'331) % EntryCount;
        window->SgFiles->scrollTo(window->SgFilesModel->index(row, 0));
        benchmark::DoNotOptimize(window->SgFiles->viewport()->grab());
    }
}
BENCHMARK(BM_ScrollToRow)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
