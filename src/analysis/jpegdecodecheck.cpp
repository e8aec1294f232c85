// The deep check over libjpeg.
//
// libjpeg reports through an error manager: error_exit for a fault it cannot
// go past, emit_message for warnings and traces. Ours turns both into a
// verdict. error_exit notes the message and jumps back to the decode (the
// library's way out; it must not return). An error says the file breaks the
// rules of JPEG (damaged), is no JPEG file at all, or is of a valid kind the
// library does not decode (not decodable: 12-bit, lossless, too large).
// emit_message sorts each warning by its code: the few that lose no picture
// data (junk between the segments of the header, an unknown JFIF revision or
// Adobe transform, a bad ICC chunk) make a file "irregular" and the decode
// goes on; every other warning means lost data, which settles the verdict, so
// the decode stops there and a damaged file costs no more than its intact
// part. Bytes left over after a scan are such a loss: the decoder ended the
// scan before its data did, out of step or told too few rows by the frame
// header. That is also what bounds time and memory: a file claiming 65535 x
// 65535 pixels either fails the library's dimension check, hits the memory
// limit, or runs out of data at the first rows it cannot fill.
//
// The end of the data is the one warning that waits for what follows. A file
// cut short lets the Huffman decoder ask for bits past its end, and that loss
// settles it. But the decoder reads a little ahead, so it meets the end of a
// file that lacks only its EOI marker too, and then needs no bit more: every
// row decodes, and the file is irregular, not damaged. (The arithmetic decoder
// never says that it wanted more, so for it the end settles the verdict.)
//
// Where the damage lies is told in rows of the full-size picture, from the
// row of MCUs the entropy decoder was reading when the first loss showed
// (input_iMCU_row), never from the output position, which runs behind it by
// the rows the upsampler holds back. A premature end of the file is exact.
// Corrupt entropy data is found some codes, often many rows, after the
// corruption began. With restart markers the decoder finds its step again at
// each one, so the damage lies in the restart interval where it was found:
// it is taken to start a whole interval earlier. Without them the blocks
// decoded up to the loss still show where the picture broke
// (analysis/damagestart.h). Reading them takes a second pass over the file
// that stops at the loss, with the entropy decoder alone: only a file found
// damaged this way pays for it. The damage is taken to start a margin of MCUs
// before the break, and the message says that it may start earlier still.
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
#include <string>
#include <vector>

#include "analysis/damagestart.h"

#include <jerror.h>
#include <jpeglib.h>

namespace {

// What the message of a file that lacks only its EOI marker says.
const char* const NoEndMarker = "The file ends without its end marker (EOI)";

// The warnings after which every picture sample the file holds still decodes;
// HeaderRead: the first scan header was read, so junk before a marker is data
// left over after a scan.
bool LosesNoData(int Code, bool HeaderRead)
{
    switch (Code) {
    case JWRN_EXTRANEOUS_DATA:  // junk between the segments of the header
        return !HeaderRead;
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
    // The source ran out: the rows from EndRow on may lack data, should the
    // decoder still need any.
    bool RanOut = false;
    int32_t EndRow = 0;
    bool EndInLastScan = false;  // ... while reading the last scan any row needs
    // The loss was noticed in this row of MCUs, with no restart marker to
    // bound it: where it starts is traced on a second reading.
    bool NeedsTracing = false;
    int64_t NoticedMCURow = 0;
    // ... when the decoder ran into the end of the data: it read every code
    // before in step, so the damage may be faint and lie far above.
    bool NoticedAtEnd = false;
    // The second reading, which only gathers the blocks' coefficients; Starved
    // once it met the loss: from there on the decoder gets no more data.
    bool Tracing = false;
    bool Starved = false;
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

// The verdict of the error Code: the library stops at it.
uint8_t VerdictOfError(const jpeg_decompress_struct& Info, int Code)
{
    if (Code == JERR_NO_SOI)
        return dvNotJPEG;
    // 12 bits is a precision of every DCT process but the baseline one, and one
    // this library does not decode; any other is a broken frame header.
    if (Code == JERR_BAD_PRECISION)
        return Info.err->msg_parm.i[0] == 12 ? dvNotDecodable : dvDamaged;
    return IsUnsupported(Code) ? dvNotDecodable : dvDamaged;
}

// The first full-size row the loss announced by Code may have touched, within
// the frame the decode began with: a second frame header read before the
// library refuses it may already have changed the frame's height in Info.
// Sets Uncertain when the damage may start above the row it was noticed in
// (the row returned, 0, stands until it is traced).
int32_t FirstLostRow(const TDecodeState& State, int Code, bool& Uncertain)
{
    const jpeg_decompress_struct& info = State.Info;
    Uncertain = false;
    if (!State.HeaderRead || State.Result.ImageRows == 0)
        return 0;
    const int rowsPerMCURow = RowsPerMCURow(info);
    const bool severalScans = info.progressive_mode || info.comps_in_scan < info.num_components;
    if (severalScans && !IsFinalScan(info))
        return 0;
    int64_t mcuRow = info.input_iMCU_row;
    if (Code != JWRN_JPEG_EOF) {
        if (info.restart_interval != 0 && info.MCUs_per_row != 0) {
            mcuRow -= (int64_t(info.restart_interval) + info.MCUs_per_row - 1) / info.MCUs_per_row;
        } else if (severalScans) {
            // Nothing of the picture is decoded before its last scan is read.
            return 0;
        } else {
            Uncertain = true;
            return 0;
        }
    }
    return int32_t(std::clamp<int64_t>(mcuRow * rowsPerMCURow, 0, State.Result.ImageRows));
}

// The noticed row of a loss, for a message that says the row told is an estimate.
int32_t NoticedRow(const TDecodeState& State)
{
    const jpeg_decompress_struct& info = State.Info;
    return int32_t(std::clamp<int64_t>(int64_t(info.input_iMCU_row) * RowsPerMCURow(info), 0,
                                       State.Result.ImageRows));
}

[[noreturn]] void Stop(TDecodeState& State)
{
    std::longjmp(State.Jump, 1);
}

// Settles a file damaged by the loss Code, which the library just announced.
[[noreturn]] void Damaged(TDecodeState& State, int Code)
{
    TDecodeResult& result = State.Result;
    result.Verdict = dvDamaged;
    if (State.RanOut) {
        // Whatever the decoder says now, it says for want of the bytes that
        // the file lacks.
        result.Message = "Premature end of JPEG file";
        result.IntactRows = State.EndRow;
        Stop(State);
    }
    KeepMessage(reinterpret_cast<j_common_ptr>(&State.Info), result);
    bool uncertain = false;
    result.IntactRows = FirstLostRow(State, Code, uncertain);
    if (uncertain) {
        result.Message += " (damage noticed at row " + std::to_string(NoticedRow(State)) + "; it may start earlier)";
        State.NeedsTracing = true;
        State.NoticedMCURow = State.Info.input_iMCU_row;
        State.NoticedAtEnd = Code == JWRN_HIT_MARKER;
    }
    Stop(State);
}

void EmitMessage(j_common_ptr Info, int Level)
{
    if (Level >= 0)
        return;  // a trace, not a warning
    TDecodeState& state = StateOf(Info);
    const int code = Info->err->msg_code;
    if (state.Tracing) {
        state.Starved = state.Starved || !LosesNoData(code, state.HeaderRead);
        return;
    }
    if (LosesNoData(code, state.HeaderRead)) {
        if (state.Result.Verdict == dvClean) {
            state.Result.Verdict = dvIrregular;
            KeepMessage(Info, state.Result);
        }
        return;
    }
    // The arithmetic decoder reads zeros past the end without a word: only
    // the Huffman decoder tells whether it needed the bytes that are missing.
    if (code == JWRN_JPEG_EOF && !state.RanOut && !state.Info.arith_code) {
        // The decoder may have all it needs: see whether it asks for more.
        bool uncertain = false;
        state.RanOut = true;
        state.EndRow = FirstLostRow(state, code, uncertain);
        const jpeg_decompress_struct& info = state.Info;
        state.EndInLastScan = !(info.progressive_mode || info.comps_in_scan < info.num_components) || IsFinalScan(info);
        return;
    }
    Damaged(state, code);
}

void ErrorExit(j_common_ptr Info)
{
    TDecodeState& state = StateOf(Info);
    if (state.Tracing)
        Stop(state);
    const int code = Info->err->msg_code;
    const uint8_t verdict = VerdictOfError(state.Info, code);
    if (verdict == dvDamaged)
        Damaged(state, JWRN_JPEG_EOF);  // the rows above the one being read are whole
    state.Result.Verdict = verdict;
    KeepMessage(Info, state.Result);
    state.Result.IntactRows = 0;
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
// how the file happened to be read. That costs about a seventh of the decode's
// time, and it is not saved by a fast first reading that trusts a clean
// result: a stream can fall back in step after a bad code and end where it
// should, and then nothing but the careful path's report betrays the damage.
const JOCTET FakeEOI[2] = {0xFF, JPEG_EOI};
constexpr size_t MaxHandOut = 256;

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr Info)
{
    TDecodeState& state = StateOf(reinterpret_cast<j_common_ptr>(Info));
    if (state.RestLength == 0 && !state.Starved) {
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
    if (state.RestLength == 0 || state.Starved) {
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
    // The rows are read and dropped: the verdict is in what the decoder says.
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
        TDecodeResult& result = State.Result;
        if (State.RanOut && !State.EndInLastScan) {
            // A later scan is missing whole: every row lacks its data.
            result.Verdict = dvDamaged;
            result.Message = "Premature end of JPEG file";
            result.IntactRows = 0;
            return;
        }
        if (State.RanOut && result.Verdict == dvClean) {
            result.Verdict = dvIrregular;
            result.Message = NoEndMarker;
        }
        result.IntactRows = result.ImageRows;
    }
}

// Bytes in memory, as one piece: an empty buffer ends the same way as an
// empty file read piece by piece.
class TMemorySource final : public TJPEGByteSource {
public:
    TMemorySource(const uint8_t* Data, size_t Length) : m_data(Data), m_length(Length) {}

    const uint8_t* Next(size_t& Length) override
    {
        Length = m_given ? 0 : m_length;
        m_given = true;
        return Length > 0 ? m_data : nullptr;
    }

    bool Rewind() override
    {
        m_given = false;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_length;
    bool m_given = false;
};

// Sets up State to decode the bytes Pieces gives.
void Begin(TDecodeState& State, TJPEGByteSource& Pieces)
{
    State.Info.err = jpeg_std_error(&State.Errors);
    State.Errors.error_exit = ErrorExit;
    State.Errors.emit_message = EmitMessage;
    jpeg_create_decompress(&State.Info);
    State.Info.mem->max_memory_to_use = JPEGDecodeCheck::MaxMemory;
    State.Progress = {};
    State.Progress.progress_monitor = WatchScans;
    State.Info.progress = &State.Progress;
    UsePieces(State, Pieces);
}

// Copies the levels of the blocks in the first MCURows rows of MCUs out of
// the coefficients read.
void CopyLevels(TDecodeState& State, jvirt_barray_ptr* Coefficients, JDIMENSION MCURows,
                std::vector<DamageStart::TComponentLevels>& Components)
{
    jpeg_decompress_struct& info = State.Info;
    const j_common_ptr common = reinterpret_cast<j_common_ptr>(&info);
    Components.resize(size_t(info.num_components));
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        DamageStart::TComponentLevels& levels = Components[size_t(c)];
        levels.H = component.h_samp_factor;
        levels.V = component.v_samp_factor;
        // The stored blocks fill whole MCUs, in rows of V at a time.
        const JDIMENSION v = JDIMENSION(component.v_samp_factor);
        levels.Width = (component.width_in_blocks + JDIMENSION(levels.H) - 1) / JDIMENSION(levels.H) * JDIMENSION(levels.H);
        const JDIMENSION rows = std::min((component.height_in_blocks + v - 1) / v, MCURows) * v;
        // A component that no scan reached yet has no table, nor any coefficient.
        static const uint16_t Unquantized[DCTSIZE2] = {};
        const uint16_t* quanta = component.quant_table != nullptr ? component.quant_table->quantval : Unquantized;
        levels.Quantum = component.quant_table != nullptr ? component.quant_table->quantval[0] : 1;
        levels.Levels.reserve(levels.Width * rows);
        for (JDIMENSION row = 0; row < rows; row += v) {
            JBLOCKARRAY blocks = (*info.mem->access_virt_barray)(common, Coefficients[c], row, v, FALSE);
            for (JDIMENSION y = 0; y < v; ++y)
                for (size_t x = 0; x < levels.Width; ++x) {
                    levels.Levels.push_back(int32_t(blocks[y][x][0]) * levels.Quantum);
                    levels.Filled.push_back(std::find(blocks[y][x] + 1, blocks[y][x] + DCTSIZE2, 0) == blocks[y][x] + DCTSIZE2);
                    DamageStart::AddEdges(blocks[y][x], quanta, levels.Edges);
                }
        }
    }
}

// Reads the coefficients of every block with State, up to the first loss, and
// copies out the levels of the first MCURows rows of MCUs; false when the
// library gave up.
bool ReadLevels(TDecodeState& State, JDIMENSION MCURows, std::vector<DamageStart::TComponentLevels>& Components)
{
    if (setjmp(State.Jump) != 0)
        return false;
    jpeg_read_header(&State.Info, TRUE);
    State.HeaderRead = true;
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&State.Info);
    if (coefficients == nullptr)
        return false;
    CopyLevels(State, coefficients, MCURows, Components);
    return true;
}

// How many MCUs before the break in the levels the damage is taken to start:
// the break is placed to a block or two, and a row of MCUs counts as intact
// only when all of it is. A misreading in the last MCU of a row may change
// only its lower blocks and show from the next row's third MCU on.
constexpr size_t TracingMargin = 4;

// The rows above the damage that the decode just found in the row of MCUs
// NoticedMCURow, read again from Pieces and traced back to where its blocks
// break away (analysis/damagestart.h); 0 when that cannot be told. AtEnd:
// the decoder noticed the loss only at the end of the data, having read on
// in step, which the faintest damage does; there a break that nothing but a
// shift of the levels shows vouches for no row above it.
int32_t TracedIntactRows(TJPEGByteSource& Pieces, int64_t NoticedMCURow, bool AtEnd, int32_t ImageRows)
{
    TDecodeState state;
    state.Tracing = true;
    Begin(state, Pieces);
    std::vector<DamageStart::TComponentLevels> components;
    int64_t intact = 0;
    if (ReadLevels(state, JDIMENSION(NoticedMCURow + 1), components) && components[0].Width > 0) {
        // In MCUs of every component's H x V blocks, the rows of MCUs the
        // decoder counts, also where a scan of one component codes block by block.
        const size_t perRow = components[0].Width / size_t(components[0].H);
        const DamageStart::TBreak broken = DamageStart::FirstBrokenMCU(components, perRow, size_t(NoticedMCURow) + 1);
        const size_t first = AtEnd && !broken.Confirmed ? 0 : broken.MCU;
        const int64_t mcuRow = int64_t((first > TracingMargin ? first - TracingMargin : 0) / perRow);
        // A loss noticed early in a row may have been read at the end of the
        // row before: with no break traced above, that row counts as lost too.
        intact = std::max<int64_t>(0, std::min(mcuRow, NoticedMCURow - 1)) * RowsPerMCURow(state.Info);
    }
    jpeg_destroy_decompress(&state.Info);
    // A second reading that fails leaves nothing vouched for.
    return state.ReadFailure ? 0 : int32_t(std::clamp<int64_t>(intact, 0, ImageRows));
}

} // namespace

namespace JPEGDecodeCheck {

TDecodeResult Decode(TJPEGByteSource& Pieces, unsigned ScaleDenom)
{
    TDecodeState state;
    state.ScaleDenom = ScaleDenom;
    state.Result.Verdict = dvClean;
    Begin(state, Pieces);
    RunDecode(state);
    jpeg_destroy_decompress(&state.Info);
    if (state.ReadFailure)
        std::rethrow_exception(state.ReadFailure);
    if (state.NeedsTracing && Pieces.Rewind())
        state.Result.IntactRows = TracedIntactRows(Pieces, state.NoticedMCURow, state.NoticedAtEnd,
                                                   state.Result.ImageRows);
    return std::move(state.Result);
}

TDecodeResult Decode(const uint8_t* Data, size_t Length, unsigned ScaleDenom)
{
    TMemorySource memory(Data, Length);
    return Decode(memory, ScaleDenom);
}

} // namespace JPEGDecodeCheck
