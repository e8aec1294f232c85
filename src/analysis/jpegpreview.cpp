// The preview decode over libjpeg.
//
// The library reports a fault it cannot go past through error_exit, which
// must not return: ours jumps back to the decode, which then keeps the rows
// already put out. Warnings (a file cut short, corrupt data) are let pass, as
// a viewer lets them pass; the library then fills what it lacks itself.
//
// A request can be overtaken by a newer one while a large file decodes, so
// the caller's Cancelled is asked from the library's progress monitor, which
// it calls for every row of MCUs, the reading of all scans of a progressive
// file before its first row included.
//
// Photos in CMYK (Adobe's, mostly) are put out as CMYK, which the library
// does not convert to RGB, and turned into RGB here. Adobe writes the inks
// inverted, so its values are the amounts of light already.
#include "analysis/jpegpreview.h"

#include "analysis/jpegdecodecheck.h"
#include "platform/readonlyfile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr size_t SourceChunk = 64 * 1024;
// What the source hands the decoder once the file has no more bytes: an end
// marker, so the decoder ends the picture where the file does.
constexpr JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};

// Everything one decode changes, outside the frame that calls setjmp so that
// its values are defined after the jump.
struct TPreviewState {
    jpeg_error_mgr Errors;  // first: the library hands back a pointer to it
    jpeg_progress_mgr Progress;
    jpeg_source_mgr Source;
    jpeg_decompress_struct Info;
    std::jmp_buf Jump;
    const std::function<bool()>* Cancelled = nullptr;
    TReadOnlyFile* File = nullptr;
    std::vector<JOCTET> Chunk;
    std::vector<JSAMPLE> Inks;  // one row of a CMYK photo, before it turns RGB
    TPreviewImage Image;
};

TPreviewState& StateOf(j_common_ptr Info)
{
    return *reinterpret_cast<TPreviewState*>(Info->err);
}

[[noreturn]] void ErrorExit(j_common_ptr Info)
{
    TPreviewState& state = StateOf(Info);
    char text[JMSG_LENGTH_MAX];
    Info->err->format_message(Info, text);
    if (state.Image.Error.empty())
        state.Image.Error = text;
    std::longjmp(state.Jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

void WatchProgress(j_common_ptr Info)
{
    TPreviewState& state = StateOf(Info);
    if (*state.Cancelled && (*state.Cancelled)()) {
        state.Image.Cancelled = true;
        std::longjmp(state.Jump, 1);
    }
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillFromFile(j_decompress_ptr Info)
{
    TPreviewState& state = StateOf(reinterpret_cast<j_common_ptr>(Info));
    const int64_t got = state.File->Read(state.Chunk.data(), state.Chunk.size());
    if (got <= 0) {
        // The library's own answer to a file cut short: warn, and end it.
        WARNMS(Info, JWRN_JPEG_EOF);
        state.Source.next_input_byte = EndOfImage;
        state.Source.bytes_in_buffer = sizeof EndOfImage;
        return TRUE;
    }
    state.Source.next_input_byte = state.Chunk.data();
    state.Source.bytes_in_buffer = size_t(got);
    return TRUE;
}

void SkipFromFile(j_decompress_ptr Info, long Count)
{
    jpeg_source_mgr& source = *Info->src;
    while (Count > long(source.bytes_in_buffer)) {
        Count -= long(source.bytes_in_buffer);
        source.bytes_in_buffer = 0;
        source.fill_input_buffer(Info);
    }
    if (Count > 0) {
        source.next_input_byte += Count;
        source.bytes_in_buffer -= size_t(Count);
    }
}

uint8_t Light(int Ink, int Black, bool Inverted)
{
    return Inverted ? uint8_t(Ink * Black / 255) : uint8_t((255 - Ink) * (255 - Black) / 255);
}

// Decodes from the source Setup gives the decoder (which may fail, as
// jpeg_mem_src does on no bytes). Returns with the rows put out before any
// error or cancellation.
template <typename TSetup>
void DecodeInto(TPreviewState& State, int32_t Side, TSetup Setup)
{
    jpeg_decompress_struct& info = State.Info;
    State.Progress.progress_monitor = WatchProgress;
    info.progress = &State.Progress;
    if (setjmp(State.Jump) != 0)
        return;
    Setup(State);
    info.mem->max_memory_to_use = JPEGDecodeCheck::MaxMemory;
    jpeg_read_header(&info, TRUE);
    State.Image.ImageWidth = int32_t(info.image_width);
    State.Image.ImageHeight = int32_t(info.image_height);
    info.scale_num = JPEGPreview::ScaleNum(State.Image.ImageWidth, State.Image.ImageHeight, Side);
    info.scale_denom = 8;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    TPreviewImage& image = State.Image;
    image.Width = int32_t(info.output_width);
    image.Height = int32_t(info.output_height);
    const size_t rowBytes = size_t(image.Width) * 3;
    image.Rgb.assign(rowBytes * size_t(image.Height), JPEGPreview::MissingGrey);
    State.Inks.resize(cmyk ? size_t(image.Width) * 4 : 0);
    while (info.output_scanline < info.output_height) {
        JSAMPLE* row = image.Rgb.data() + rowBytes * info.output_scanline;
        JSAMPROW target = cmyk ? State.Inks.data() : row;
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            break;
        if (cmyk) {
            for (int32_t x = 0; x < image.Width; ++x) {
                const JSAMPLE* pixel = &State.Inks[size_t(x) * 4];
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + size_t(c)] = Light(pixel[c], pixel[3], info.saw_Adobe_marker);
            }
        }
        image.RowsDecoded = int32_t(info.output_scanline);
    }
    jpeg_finish_decompress(&info);
}

// Sets the error manager up, runs the decode from Setup's source, and
// cleans up on every way out.
template <typename TSetup>
TPreviewImage Run(int32_t Side, const std::function<bool()>& Cancelled, TSetup Setup)
{
    TPreviewState state;
    state.Cancelled = &Cancelled;
    state.Info.err = jpeg_std_error(&state.Errors);
    state.Errors.error_exit = ErrorExit;
    state.Errors.emit_message = IgnoreMessage;
    jpeg_create_decompress(&state.Info);
    DecodeInto(state, Side, Setup);
    jpeg_destroy_decompress(&state.Info);
    return std::move(state.Image);
}

} // namespace

namespace JPEGPreview {

unsigned ScaleNum(int32_t Width, int32_t Height, int32_t Side)
{
    const int64_t longer = std::max(Width, Height);
    for (unsigned num = 1; num < 8; ++num)
        if (longer * num >= int64_t(Side) * 8)
            return num;
    return 8;
}

TPreviewImage Decode(const std::string& Path, int32_t Side, const std::function<bool()>& Cancelled)
{
    TReadOnlyFile file;
    if (const TIoResult opened = file.Open(Path); !opened.Ok()) {
        TPreviewImage failed;
        failed.Error = opened.Message;
        return failed;
    }
    file.AdviseSequential();
    return Run(Side, Cancelled, [&file](TPreviewState& state) {
        state.File = &file;
        state.Chunk.resize(SourceChunk);
        state.Source.init_source = InitSource;
        state.Source.fill_input_buffer = FillFromFile;
        state.Source.skip_input_data = SkipFromFile;
        state.Source.resync_to_restart = jpeg_resync_to_restart;
        state.Source.term_source = TermSource;
        state.Source.next_input_byte = nullptr;
        state.Source.bytes_in_buffer = 0;  // the first bytes are read when the decoder asks
        state.Info.src = &state.Source;
    });
}

TPreviewImage Decode(const uint8_t* Data, size_t Length, int32_t Side, const std::function<bool()>& Cancelled)
{
    return Run(Side, Cancelled, [Data, Length](TPreviewState& state) {
        jpeg_mem_src(&state.Info, Data, static_cast<unsigned long>(Length));
    });
}

} // namespace JPEGPreview
