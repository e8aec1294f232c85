// The deep check over libjpeg.
//
// libjpeg reports through an error manager: error_exit for a fault it cannot
// go past, emit_message for warnings and traces. Ours turns both into a
// verdict. error_exit notes the message and jumps back to the decode (the
// library's way out; it must not return). emit_message sorts each warning by
// its code: the few that lose no picture data (extraneous bytes before a
// marker, an unknown JFIF revision or Adobe transform, a bad ICC chunk) make
// a file "irregular" and the decode goes on; every other warning means lost
// data, which settles the verdict, so the decode stops there and a damaged
// file costs no more than its intact part. That is also what bounds time and
// memory: a file claiming 65535 x 65535 pixels either fails the library's
// dimension check, hits the memory limit, or runs out of data at the first
// rows it cannot fill.
//
// Where the damage lies is told in rows of the full-size picture, from the
// row of MCUs the entropy decoder was reading when the first loss showed
// (input_iMCU_row), never from the output position, which runs behind it by
// the rows the upsampler holds back. Corrupt entropy data is found some codes
// after the corruption began, so for those warnings the damage is taken to
// start one MCU row earlier, or the whole restart interval earlier when the
// decoder had to resynchronise; a premature end of the file is exact.
//
// A file of several scans (progressive, or one scan per component) holds
// every row in every scan, and the library reads all scans before it puts
// out a row. A loss at row r of a scan leaves the rows above r whole only if
// no later scan still has to add to them: for a progressive file, when this
// scan brings every coefficient of every component to its final precision
// (coef_bits all 0); for one scan per component, when it is the scan of the
// last component. Otherwise no row is whole and the intact share is 0.
//
// The check decodes at 1/8 of the size. The entropy decoder still reads every
// coefficient of every block (that is where damage shows), but the inverse
// DCT and colour conversion, most of a full decode's time, shrink to one
// value per block.
#include "analysis/jpegdecodecheck.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// The warnings after which every picture sample the file holds still decodes.
bool LosesNoData(int Code)
{
    switch (Code) {
    case JWRN_EXTRANEOUS_DATA:  // junk between segments, skipped by the marker reader
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
        return true;
    default:
        return false;
    }
}

// The errors that say the library does not decode this kind of file, as
// opposed to a file of a kind it knows that is broken.
bool IsUnsupported(int Code)
{
    switch (Code) {
    case JERR_NO_SOI:            // not a JPEG file at all
    case JERR_BAD_PRECISION:     // 12-bit and other precisions
    case JERR_SOF_UNSUPPORTED:   // lossless, hierarchical
    case JERR_NOT_COMPILED:
    case JERR_ARITH_NOTIMPL:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_IMAGE_TOO_BIG:     // beyond the library's largest dimension
    case JERR_NO_BACKING_STORE:  // needs more memory than MaxMemory
    case JERR_OUT_OF_MEMORY:
        return true;
    default:
        return false;
    }
}

// Everything one decode changes, outside the frame that calls setjmp so that
// its values are defined after the jump.
struct TDecodeState {
    jpeg_error_mgr Errors;  // first: the library hands back a pointer to it
    jpeg_progress_mgr Progress;
    jpeg_source_mgr Source;
    jpeg_decompress_struct Info;
    std::jmp_buf Jump;
    TJPEGByteSource* Pieces = nullptr;
    const uint8_t* Rest = nullptr;  // what the decoder has not been handed of the current piece
    size_t RestLength = 0;
    std::exception_ptr ReadFailure;
    unsigned ScaleDenom = 8;
    bool HeaderRead = false;
    TDecodeResult Result;
};

TDecodeState& StateOf(j_common_ptr Info)
{
    return *reinterpret_cast<TDecodeState*>(Info->err);
}

void KeepMessage(j_common_ptr Info, TDecodeResult& Result)
{
    char text[JMSG_LENGTH_MAX];
    Info->err->format_message(Info, text);
    Result.Message = text;
}

// Rows of the full-size picture per row of MCUs.
int RowsPerMCURow(const jpeg_decompress_struct& Info)
{
    return Info.max_v_samp_factor * DCTSIZE;
}

// Whether the scan under way is the last one any row needs.
bool IsFinalScan(const jpeg_decompress_struct& Info)
{
    if (Info.progressive_mode) {
        if (Info.coef_bits == nullptr)
            return false;
        for (int c = 0; c < Info.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (Info.coef_bits[c][k] != 0)
                    return false;
        return true;
    }
    if (Info.comps_in_scan == Info.num_components)
        return true;
    // Between scans, or a scan header that never got read whole.
    if (Info.comps_in_scan < 1 || Info.cur_comp_info[Info.comps_in_scan - 1] == nullptr)
        return false;
    return Info.cur_comp_info[Info.comps_in_scan - 1]->component_index == Info.num_components - 1;
}

// The first full-size row the loss announced by Code may have touched, within
// the frame the decode began with: a second frame header read before the
// library refuses it may already have changed the frame's height in Info.
int32_t FirstLostRow(const TDecodeState& State, int Code)
{
    const jpeg_decompress_struct& info = State.Info;
    if (!State.HeaderRead || State.Result.ImageRows == 0)
        return 0;
    const int rowsPerMCURow = RowsPerMCURow(info);
    int64_t mcuRow = info.input_iMCU_row;
    if (Code != JWRN_JPEG_EOF) {
        mcuRow -= 1;
        if (Code == JWRN_MUST_RESYNC && info.restart_interval != 0 && info.MCUs_per_row != 0)
            mcuRow -= (int64_t(info.restart_interval) + info.MCUs_per_row - 1) / info.MCUs_per_row;
    }
    const bool severalScans = info.progressive_mode || info.comps_in_scan < info.num_components;
    if (severalScans && !IsFinalScan(info))
        return 0;
    return int32_t(std::clamp<int64_t>(mcuRow * rowsPerMCURow, 0, State.Result.ImageRows));
}

[[noreturn]] void Stop(TDecodeState& State)
{
    std::longjmp(State.Jump, 1);
}

void EmitMessage(j_common_ptr Info, int Level)
{
    if (Level >= 0)
        return;  // a trace, not a warning
    TDecodeState& state = StateOf(Info);
    const int code = Info->err->msg_code;
    if (LosesNoData(code)) {
        if (state.Result.Verdict == dvClean) {
            state.Result.Verdict = dvIrregular;
            KeepMessage(Info, state.Result);
        }
        return;
    }
    state.Result.Verdict = dvDamaged;
    KeepMessage(Info, state.Result);
    state.Result.IntactRows = FirstLostRow(state, code);
    Stop(state);
}

void ErrorExit(j_common_ptr Info)
{
    TDecodeState& state = StateOf(Info);
    const int code = Info->err->msg_code;
    state.Result.Verdict = IsUnsupported(code) ? dvNotDecodable : dvDamaged;
    KeepMessage(Info, state.Result);
    state.Result.IntactRows = state.Result.Verdict == dvDamaged ? FirstLostRow(state, JWRN_JPEG_EOF) : 0;
    Stop(state);
}

void WatchScans(j_common_ptr Info)
{
    TDecodeState& state = StateOf(Info);
    if (state.Info.input_scan_number <= JPEGDecodeCheck::MaxScans)
        return;
    state.Result.Verdict = dvDamaged;
    state.Result.Message = "Corrupt JPEG data: more than " + std::to_string(JPEGDecodeCheck::MaxScans) + " scans";
    state.Result.IntactRows = 0;
    Stop(state);
}

// The source manager over a TJPEGByteSource, shaped like the library's own
// file source: at the end it warns and hands out a fake EOI, so the decoder
// ends its scan the way it does on a cut file.
//
// It hands the decoder a few hundred bytes at a time, whatever the pieces.
// libjpeg-turbo decodes Huffman data by a fast path while enough bytes lie
// ready (512 per block of an MCU) and by a careful one otherwise, and only the
// careful one reports a bad code: the fast one takes it as 0 and reads on out
// of step. Kept below that threshold, every file is read the careful way, so
// corrupt data is reported where it is met, and the verdict does not depend on
// how the file happened to be read.
const JOCTET FakeEOI[2] = {0xFF, JPEG_EOI};
constexpr size_t MaxHandOut = 256;

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr Info)
{
    TDecodeState& state = StateOf(reinterpret_cast<j_common_ptr>(Info));
    if (state.RestLength == 0) {
        try {
            state.Rest = state.Pieces->Next(state.RestLength);
        } catch (...) {
            state.ReadFailure = std::current_exception();
        }
        // Outside the handler: a jump out of it would skip its end.
        if (state.ReadFailure)
            Stop(state);
        if (state.Rest == nullptr)
            state.RestLength = 0;
    }
    if (state.RestLength == 0) {
        WARNMS(Info, JWRN_JPEG_EOF);
        Info->src->next_input_byte = FakeEOI;
        Info->src->bytes_in_buffer = sizeof FakeEOI;
        return TRUE;
    }
    const size_t length = std::min(state.RestLength, MaxHandOut);
    Info->src->next_input_byte = state.Rest;
    Info->src->bytes_in_buffer = length;
    state.Rest += length;
    state.RestLength -= length;
    return TRUE;
}

void SkipInput(j_decompress_ptr Info, long Count)
{
    jpeg_source_mgr& source = *Info->src;
    while (Count > long(source.bytes_in_buffer)) {
        Count -= long(source.bytes_in_buffer);
        FillInput(Info);
    }
    if (Count > 0) {
        source.next_input_byte += Count;
        source.bytes_in_buffer -= size_t(Count);
    }
}

void UsePieces(TDecodeState& State, TJPEGByteSource& Pieces)
{
    State.Pieces = &Pieces;
    jpeg_source_mgr& source = State.Source;
    source.init_source = InitSource;
    source.fill_input_buffer = FillInput;
    source.skip_input_data = SkipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = TermSource;
    source.next_input_byte = nullptr;
    source.bytes_in_buffer = 0;
    State.Info.src = &source;
}

// Reads the whole picture at the state's scale; returns normally only when it decoded
// to the end. Jumps back to Decode on a loss or error.
void DecodeAll(TDecodeState& State)
{
    jpeg_decompress_struct& info = State.Info;
    jpeg_read_header(&info, TRUE);
    State.HeaderRead = true;
    State.Result.ImageRows = int32_t(info.image_height);
    info.scale_num = 1;
    info.scale_denom = State.ScaleDenom;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
    // Colour needs every component's samples through upsampling and
    // conversion; luminance alone does not, while the entropy decoder still
    // reads every component's coefficients.
    if (info.jpeg_color_space == JCS_YCbCr)
        info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    const JDIMENSION rowLength = info.output_width * JDIMENSION(info.output_components);
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowLength,
                                                JDIMENSION(info.rec_outbuf_height));
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, JDIMENSION(info.rec_outbuf_height));
    jpeg_finish_decompress(&info);
}

void RunDecode(TDecodeState& State)
{
    if (setjmp(State.Jump) == 0) {
        DecodeAll(State);
        if (State.Result.Verdict == dvClean || State.Result.Verdict == dvIrregular)
            State.Result.IntactRows = State.Result.ImageRows;
    }
}

// Bytes in memory, as one piece: an empty buffer ends the same way as an
// empty file read piece by piece.
class TMemorySource final : public TJPEGByteSource {
public:
    TMemorySource(const uint8_t* Data, size_t Length) : m_data(Data), m_length(Length) {}

    const uint8_t* Next(size_t& Length) override
    {
        Length = m_length;
        m_length = 0;
        return Length > 0 ? m_data : nullptr;
    }

private:
    const uint8_t* m_data;
    size_t m_length;
};

} // namespace

namespace JPEGDecodeCheck {

TDecodeResult Decode(TJPEGByteSource& Pieces, unsigned ScaleDenom)
{
    TDecodeState state;
    state.ScaleDenom = ScaleDenom;
    state.Result.Verdict = dvClean;
    state.Info.err = jpeg_std_error(&state.Errors);
    state.Errors.error_exit = ErrorExit;
    state.Errors.emit_message = EmitMessage;
    jpeg_create_decompress(&state.Info);
    state.Info.mem->max_memory_to_use = MaxMemory;
    state.Progress = {};
    state.Progress.progress_monitor = WatchScans;
    state.Info.progress = &state.Progress;
    UsePieces(state, Pieces);
    RunDecode(state);
    jpeg_destroy_decompress(&state.Info);
    if (state.ReadFailure)
        std::rethrow_exception(state.ReadFailure);
    return std::move(state.Result);
}

TDecodeResult Decode(const uint8_t* Data, size_t Length, unsigned ScaleDenom)
{
    TMemorySource memory(Data, Length);
    return Decode(memory, ScaleDenom);
}

} // namespace JPEGDecodeCheck
