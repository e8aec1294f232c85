// The examination of one file: size and check figures first, for any file,
// then the JPEG marker stream from SOI up to the first SOS or EOI.
//
// Most of the care goes into stopping well. Any read of the scan may meet the
// end of the file, and any length field may be nonsense, so every step checks
// before it uses a value, and the first fault ends the examination at once
// with its status and leaves every field as far as it got. That end is a
// TAbort thrown from the step and caught by the construction, which lets
// nothing out.
//
// The scan tolerates what real files carry and names each case:
// - bytes other than 0xFF between segments are passed over (FJunkBeforeMarker);
// - any number of 0xFF fill bytes may stand before a marker code;
// - every code it does not read, even one the JPEG standard gives no length
//   (RSTn, TEM, a stray SOI, 0x00 after FF), is passed over by a length field;
// - segment bodies it does not need are passed over by moving the position,
//   unread; one that runs past the end shows at the next read;
// - comments are kept up to a budget (TJFIFParser::MaxCommentBytes of text,
//   MaxComments strings); the part of a comment beyond it is passed over like
//   any unread body, so a file of nothing but comments costs no more memory
//   than a small one and ends exactly as it would with every comment kept.
//
// The deep check decodes from the same open file, after the header scan, so
// the verdict is about the very bytes the figures were taken from. A file
// that does not begin with SOI (an empty one too) is "not a JPEG" whatever the
// decoder makes of its first bytes: it needs looking at, but a file the
// search pattern matched is never called a damaged photo for not being one.
//
// A file that cannot be read is another matter than a damaged one: a read
// that fails, or a file that shrinks under the reader, leaves no examination
// at all (FUnreadable, with the reader's message), never a status that would
// call the file damaged.
#include "analysis/jfifparser.h"

#include "analysis/filefigures.h"
#include "analysis/filemapping.h"
#include "analysis/imagedatasink.h"
#include "analysis/jpegdecodecheck.h"
#include "analysis/jpegmarkers.h"
#include "platform/ioresult.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// The silent end of an examination: the status is already set.
struct TAbort {};

// The marker walk over an open mapping, filling Result.
class TMarkerScan final {
public:
    TMarkerScan(TFileMapping& Mapping, TJFIFHeader& Result) : m_mapping(Mapping), m_result(Result) {}

    // Reads the header up to SOS or EOI; aborts on the first fault.
    void ScanHeader();

private:
    [[noreturn]] void Abort(TJFIFStatus Status)
    {
        m_result.FStatus = Status;
        throw TAbort{};
    }

    // Runs the mapping read Read; the end of the file aborts with "Premature
    // EOF", a read that fails otherwise goes on to the construction.
    template <typename TRead>
    auto Bounded(TRead Read) -> decltype(Read());
    // The next byte; the end of the file aborts with "Premature EOF".
    uint8_t ReadByte();
    // The next big-endian 16-bit value; the end of the file aborts likewise.
    uint16_t ReadWord();
    // The file must begin FF D8; otherwise it is no JPEG file (status 1 stays).
    void ReadSOI();
    // The next marker code, after junk and fill bytes.
    uint8_t FindMarker();
    // The bytes of the segment after its length field; a length below 2 aborts.
    int64_t ReadSegmentLength();
    void SkipSegment();
    void ReadFrameHeader(uint8_t Marker);
    void ReadAppSegment(uint8_t Marker);
    void ReadComment();

    TFileMapping& m_mapping;
    TJFIFHeader& m_result;
    size_t m_commentBytes = 0;  // text kept in FComments so far
};

template <typename TRead>
auto TMarkerScan::Bounded(TRead Read) -> decltype(Read())
{
    try {
        return Read();
    } catch (const TMappingError& error) {
        if (error.Kind != mfPastEnd)
            throw;
        Abort(jsPrematureEOF);
    }
}

uint8_t TMarkerScan::ReadByte()
{
    return Bounded([this] { return m_mapping.ReadByte(); });
}

uint16_t TMarkerScan::ReadWord()
{
    const uint16_t value = Bounded([this] { return m_mapping.ReadWord(); });
    return uint16_t(value >> 8 | value << 8);
}

void TMarkerScan::ReadSOI()
{
    // The mapping's own reads: a file too short for SOI is simply no JPEG file.
    const uint8_t first = m_mapping.ReadByte();
    const uint8_t second = m_mapping.ReadByte();
    if (first != jmFill || second != jmSOI)
        Abort(jsNotJPEG);
}

uint8_t TMarkerScan::FindMarker()
{
    int64_t junk = 0;
    while (ReadByte() != jmFill)
        ++junk;
    uint8_t code = ReadByte();
    while (code == jmFill)
        code = ReadByte();
    if (junk != 0)
        m_result.FJunkBeforeMarker = true;
    return code;
}

int64_t TMarkerScan::ReadSegmentLength()
{
    const uint16_t length = ReadWord();
    if (length < 2)
        Abort(jsBadMarkerLength);
    return int64_t(length) - 2;
}

void TMarkerScan::SkipSegment()
{
    m_mapping.Position += ReadSegmentLength();
}

void TMarkerScan::ReadFrameHeader(uint8_t Marker)
{
    const int64_t length = ReadSegmentLength();
    m_result.FPrecision = ReadByte();
    m_result.FHeight = ReadWord();
    m_result.FWidth = ReadWord();
    m_result.FComponents = ReadByte();
    m_result.FProcess = uint8_t(Marker - jmSOF0);
    if (length != 3 * int64_t(m_result.FComponents) + 6)
        Abort(jsBogusSOFLength);
    // The component specifications are not needed.
    m_mapping.Position += 3 * int64_t(m_result.FComponents);
}

void TMarkerScan::ReadAppSegment(uint8_t Marker)
{
    int64_t length = ReadSegmentLength();
    if (Marker == jmAPP0 && length >= 14) {
        uint8_t b[14];
        for (uint8_t& byte : b)
            byte = ReadByte();
        length -= 14;
        if (std::memcmp(b, "JFIF\0", 5) == 0) {
            m_result.FHasJFIF = true;  // the version bytes b[5], b[6] are not kept
            m_result.FDensityUnits = b[7] > 2 ? 3 : b[7];
            m_result.FXDensity = b[8] * 256 + b[9];
            m_result.FYDensity = b[10] * 256 + b[11];
            m_result.FHasThumbnail = b[12] != 0 || b[13] != 0;
            m_result.FThumbnailSize = b[12] * b[13] * 3;
        }
    } else if (Marker == jmAPP14 && length >= 12) {
        uint8_t b[12];
        for (uint8_t& byte : b)
            byte = ReadByte();
        length -= 12;
        if (std::memcmp(b, "Adobe", 5) == 0) {  // no terminating zero is required
            m_result.FAdobeVersion = b[5] * 256 + b[6];
            m_result.FAdobeTransform = b[11];  // the flag words b[7] to b[10] are not kept
            m_result.FHasAdobe = true;
        }
    }
    // The rest of the segment, or all of it when too short or not ours.
    m_mapping.Position += length;
}

void TMarkerScan::ReadComment()
{
    const int64_t length = ReadSegmentLength();
    // A comment cut by the end of the file adds nothing, whether or not it
    // would have been kept.
    Bounded([&] { m_mapping.CheckRead(length); });
    const size_t budget = TJFIFParser::MaxCommentBytes - m_commentBytes;
    if (budget == 0 || m_result.FComments.size() == TJFIFParser::MaxComments) {
        m_mapping.Position += length;
        return;
    }
    const int64_t kept = std::min(length, int64_t(budget));
    m_result.FComments.push_back(Bounded([&] { return m_mapping.ReadBytes(kept); }));
    m_commentBytes += size_t(kept);
    m_mapping.Position += length - kept;
}

void TMarkerScan::ScanHeader()
{
    ReadSOI();
    for (;;) {
        const uint8_t marker = FindMarker();
        switch (marker) {
        case jmSOF0: case jmSOF1: case jmSOF2: case jmSOF3:
        case jmSOF5: case jmSOF6: case jmSOF7:
        case jmSOF9: case jmSOF10: case jmSOF11:
        case jmSOF13: case jmSOF14: case jmSOF15:
            ReadFrameHeader(marker);
            break;
        case jmSOS:
        case jmEOI:
            return;
        case jmAPP0:
        case jmAPP14:
            ReadAppSegment(marker);
            break;
        case jmCOM:
            ReadComment();
            break;
        default:
            // Also a code that carries no length (CarriesLength): the
            // departure the marker table names.
            SkipSegment();
            break;
        }
    }
}

// The file's bytes from its start, for the decoder, piece by piece.
class TMappingSource final : public TJPEGByteSource {
public:
    explicit TMappingSource(TFileMapping& Mapping) : m_mapping(Mapping) { m_mapping.Position = 0; }

    const uint8_t* Next(size_t& Length) override
    {
        int64_t length = 0;
        const uint8_t* piece = m_mapping.ReadPiece(length);
        Length = size_t(length);
        return piece;
    }

    bool Rewind() override
    {
        m_mapping.Position = 0;
        return true;
    }

private:
    TFileMapping& m_mapping;
};

} // namespace

TJFIFParser::TJFIFParser(const std::string& FileName)
{
    std::unique_ptr<TReadBuffer> buffer;
    try {
        buffer = std::make_unique<TReadBuffer>();
    } catch (...) {
        // No memory to read into: nothing could be read.
        Result.FUnreadable = true;
        try {
            Result.FFileName = FileName;
            Result.FReadError = "Could not map view for " + FileName + ": " + TIoResult::FromErrno(ENOMEM).Message;
        } catch (...) {
            // Not even for the texts: the flag alone tells.
        }
        return;
    }
    Examine(FileName, *buffer, false, nullptr, nullptr);
}

TJFIFParser::TJFIFParser(const std::string& FileName, TReadBuffer& Buffer, bool DecodeImage,
                         const TFileIdentity* Listed, TStreamHashes* Hashes)
{
    Examine(FileName, Buffer, DecodeImage, Listed, Hashes);
}

void TJFIFParser::Examine(const std::string& FileName, TReadBuffer& Buffer, bool DecodeImage,
                          const TFileIdentity* Listed, TStreamHashes* Hashes) noexcept
{
    try {
        Result.FFileName = FileName;
        TFileFigures figures;
        TImageDataSink imageData(figures);
        TFileMapping mapping(FileName, Buffer, Listed, {&figures, &imageData, Hashes});
        if (Hashes)
            Hashes->Finish(Result.FHashes);
        Result.FIdentity = mapping.Identity();
        Result.FFileSize = mapping.Size();
        Result.FCRC32 = figures.CRC32();
        Result.FChecksum = figures.WordSum();
        Result.FChecksum32K = figures.PrefixWordSum();
        Result.FHasImageCRC = imageData.CRC().Known();
        Result.FImageCRC32 = imageData.CRC().Value();
        Result.FScanDataCRC32 = imageData.CRC().ScanDataValue();
        try {
            TMarkerScan(mapping, Result).ScanHeader();
            Result.FStatus = jsHeaderOK;
        } catch (const TAbort&) {
            // The status tells how far the scan got; the decode still runs.
        }
        if (DecodeImage) {
            TMappingSource source(mapping);
            Result.FDecode = JPEGDecodeCheck::Decode(source);
            if (Result.FStatus == jsNotJPEG)
                MarkNotJPEG();
            Result.FDecoded = true;
        }
    } catch (const TMappingError& error) {
        // From opening (an empty file: status 1 stays), from the two SOI reads
        // (too short: status 1 stays), or a read that failed.
        if (error.Identity.Known())
            Result.FIdentity = error.Identity;
        if (error.Kind == mfNotFound || error.Kind == mfNoView) {
            MarkUnreadable(error.what());
        } else {
            if (error.Kind == mfNoMapping && Hashes)
                // An empty file was read through: its hashes are those of no bytes.
                Hashes->Finish(Result.FHashes);
            if (DecodeImage) {
                MarkNotJPEG();
                Result.FDecoded = true;
            }
        }
    } catch (...) {
        // No memory for a comment or the decode: the status tells how far it got.
    }
}

void TJFIFParser::MarkNotJPEG() noexcept
{
    Result.FDecode.Verdict = dvNotJPEG;
    Result.FDecode.IntactRows = 0;
    if (Result.FFileSize == 0 || Result.FDecode.Message.empty()) {
        try {
            Result.FDecode.Message = Result.FFileSize == 0 ? "Not a JPEG file: the file is empty" : "Not a JPEG file";
        } catch (...) {
            // No memory for the text: the verdict alone tells.
        }
    }
}

void TJFIFParser::MarkUnreadable(const char* Message) noexcept
{
    // Whatever was read before the failure describes bytes that could not all
    // be read: only the name and the identity of the file stay.
    TJFIFHeader unreadable;
    unreadable.FFileName = std::move(Result.FFileName);
    unreadable.FIdentity = Result.FIdentity;
    unreadable.FUnreadable = true;
    try {
        unreadable.FReadError = Message;
    } catch (...) {
        // No memory even for the message: the flag alone still tells.
    }
    Result = std::move(unreadable);
}
