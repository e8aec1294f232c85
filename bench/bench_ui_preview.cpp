// The details pane's preview of a 24-megapixel photo (6000 x 4000): the
// reduced decode alone (1/8, analysis/jpegpreview.h) with the picture made
// of it, and the whole way from asking the pane for a new row to the preview
// drawn on its widget, background thread and queued delivery included. The
// goal is a preview on screen within 300 ms.
//
// The photo is written once by libjpeg-turbo's compressor: smooth shading
// under a fine grain, at quality 92, so that its size and its entropy-coded
// data, which is what the reduced decode still has to read whole, are a
// camera photo's (about 10 MB). The window runs headless on the offscreen platform.
#include "analysis/jpegpreview.h"
#include "offscreenbenchmarkmain.h"
#include "ui/models/detailfacts.h"
#include "ui/detailspane.h"
#include "ui/fileactions.h"
#include "ui/models/previewpicture.h"
#include "ui/previewview.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int PhotoWidth = 6000;
constexpr int PhotoHeight = 4000;

// Writes the photo to Path; false when the file cannot be written.
bool WritePhoto(const std::string& Path)
{
    FILE* out = std::fopen(Path.c_str(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = PhotoWidth;
    info.image_height = PhotoHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(PhotoWidth) * 3);
    uint32_t grain = 12345;
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < PhotoWidth; ++x) {
            grain = grain * 1103515245u + 12345u;
            const int noise = int((grain >> 16) % 33) - 16;
            const int base[3] = {x * 255 / PhotoWidth, y * 255 / PhotoHeight, ((x + y) / 40) % 2 ? 200 : 60};
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = JSAMPLE(std::clamp(base[c] + noise, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

const std::string& PhotoPath()
{
    static QTemporaryDir dir;
    static const std::string path = [] {
        const std::string made = QDir(dir.path()).filePath(QStringLiteral("photo24mp.jpg")).toStdString();
        if (!WritePhoto(made))
            std::abort();
        return made;
    }();
    return path;
}

void BM_PreviewDecode24MP(benchmark::State& state)
{
    const std::string& path = PhotoPath();
    for (auto _ : state) {
        const TPreviewImage image = JPEGPreview::Decode(path, TDetailsPane::PreviewSide);
        if (!image.Ok())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(PreviewPicture::Compose(image, false, 0, 0));
    }
    state.counters["file_MB"] = double(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
}
BENCHMARK(BM_PreviewDecode24MP)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the pane's Show to the preview painted on its widget.
void BM_PreviewOnScreen24MP(benchmark::State& state)
{
    const std::string& path = PhotoPath();
    TFileActions actions;
    TDetailsPane pane(actions);
    pane.resize(400, 600);
    pane.show();
    TDetailFacts facts;
    facts.Known = true;
    facts.FilePath = path;
    QEventLoop loop;
    QObject::connect(&pane, &TDetailsPane::PreviewShown, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        pane.Show(facts);
        loop.exec();
        pane.Preview->repaint();
        state.PauseTiming();
        pane.Clear();  // so the next Show decodes again
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewOnScreen24MP)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
