// The examination result of one file: size, the three check figures and what
// the JPEG header scan found. It is plain data so that every layer above the
// model (workers, lists, views) can read it; the scan that fills it lives in
// analysis/ (TJFIFParser). Once hung on a file entry it never changes.
#pragma once

#include "model/filehashes.h"
#include "model/fileidentity.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Outcome codes of the examination, one catalogue with their texts.
enum TJFIFStatus : uint8_t {
    jsHeaderOK = 0,
    jsNotJPEG = 1,
    jsPrematureEOF = 2,
    jsBadMarkerLength = 3,
    jsBogusSOFLength = 4,
    jsExpectedSOI = 5,
    jsStatusCount
};

// The catalogue: every status with its text exactly as the user sees it, in
// code order, so a status is its own index. The checks below make a status
// left without its text, or an entry out of order, a compile error.
struct TJFIFStatusMessage {
    TJFIFStatus Status;
    const char* Text;
};
inline constexpr TJFIFStatusMessage StatusMessages[] = {
    {jsHeaderOK, "File header OK"},
    {jsNotJPEG, "Not a JPEG file"},
    {jsPrematureEOF, "Premature EOF in JPEG file"},
    {jsBadMarkerLength, "Erroneous JPEG marker length"},
    {jsBogusSOFLength, "Bogus SOF marker length"},
    {jsExpectedSOI, "Expected SOI marker first"},
};
static_assert(std::size(StatusMessages) == jsStatusCount, "every status needs its text");
static_assert(
    [] {
        for (std::size_t code = 0; code < std::size(StatusMessages); ++code) {
            const TJFIFStatusMessage& entry = StatusMessages[code];
            if (static_cast<std::size_t>(entry.Status) != code || entry.Text == nullptr || *entry.Text == '\0')
                return false;
        }
        return true;
    }(),
    "StatusMessages lists every status once, in code order, each with a text");

// The two image-data CRCs a list line may carry.
enum TImageCRCKind : uint8_t {
    icImageData = 0,  // every byte but the metadata segments (APP1 to APP13, APP15, COM)
    icScanData = 1,   // the entropy-coded data alone, as lists of earlier versions carry it
};

// What decoding the image data found. A kind the decoder does not handle
// says nothing about damage; a file that is no JPEG file at all, where a
// photo was looked for, needs looking at but is no damaged photo.
enum TDecodeVerdict : uint8_t {
    dvClean = 0,         // decoded without a single warning
    dvIrregular = 1,     // only warnings that lose no picture data
    dvDamaged = 2,       // picture data lost: cut short, corrupt, a file breaking the rules of its kind
    dvNotDecodable = 3,  // a valid kind the decoder does not decode (12-bit, lossless, too large)
    dvNotJPEG = 4,       // not a JPEG file: empty, zero-filled, or some other kind of file
    dvVerdictCount
};

// "clean", "irregular", "damaged", "not decodable", "not a JPEG".
extern const char* const DecodeVerdictNames[dvVerdictCount];

// The outcome of decoding one file's image data.
struct TDecodeResult {
    uint8_t Verdict = dvNotDecodable;
    std::string Message;     // the decoder's own text of the warning or error that decided; empty when clean
    int32_t IntactRows = 0;  // rows from the top known whole, never more: ImageRows unless damaged
    int32_t ImageRows = 0;   // the frame's height; 0 when the header was never read

    const char* VerdictName() const;
    // "damaged from row 812 of 3000, 27% intact" for damaged files, else the verdict name.
    std::string Summary() const;
};

struct TJFIFHeader {
    std::string FFileName;
    uint8_t FStatus = jsNotJPEG;
    bool FJunkBeforeMarker = false;
    int32_t FHeight = 0;
    int32_t FWidth = 0;
    int32_t FComponents = 0;
    int32_t FPrecision = 0;
    uint8_t FProcess = 13;
    std::vector<std::string> FComments;   // raw bytes of each COM segment, up to 64 KiB of text in all
    bool FHasJFIF = false;
    bool FHasThumbnail = false;
    int32_t FThumbnailSize = 0;
    int32_t FDensityUnits = 0;
    int32_t FXDensity = 1;
    int32_t FYDensity = 1;
    bool FHasAdobe = false;
    int32_t FAdobeVersion = 0;
    int32_t FAdobeTransform = 0;
    int64_t FFileSize = 0;                // full 64-bit length; files of 2 GiB and more are real
    uint32_t FCRC32 = 0;
    uint32_t FChecksum = 0;
    uint32_t FChecksum32K = 0;
    // The strong hashes the examination was asked for, from the same read.
    TFileHashes FHashes;

    // True when the file could not be opened or read through (no access,
    // removed or replaced since the search, a failed read). Such a file has no
    // figures and no header fields: none of the values above may be shown,
    // compared or written. FReadError then names the cause.
    bool FUnreadable = false;
    std::string FReadError;
    // The file as it was while read; not known when it could not be opened.
    TFileIdentity FIdentity;

    // CRC-32 of every byte of the file but its metadata segments (APP1 to
    // APP13, APP15, COM; analysis/imagedatacrc.h), taken with the other
    // figures by every examination, for files that begin with SOI and reach a
    // scan. It stays the same when only metadata changes.
    bool FHasImageCRC = false;
    uint32_t FImageCRC32 = 0;
    // With it, the CRC-32 of the entropy-coded data alone, which lists of
    // earlier versions carry as their image-data CRC.
    uint32_t FScanDataCRC32 = 0;
    // Set only when the examination decoded the image data.
    bool FDecoded = false;
    TDecodeResult FDecode;

    // Decoded, and picture data was lost.
    bool Damaged() const { return FDecoded && FDecode.Verdict == dvDamaged; }
    // Decoded, and no JPEG file at all: not bad against a list (it may be a
    // sidecar the pattern matched) and never acted on, but not to be passed
    // over in silence either.
    bool NotJPEG() const { return FDecoded && FDecode.Verdict == dvNotJPEG; }
    // What the deep check found needs the user's attention.
    bool DecodeNeedsAttention() const { return Damaged() || NotJPEG(); }

    // The image-data CRC of Kind (TImageCRCKind); none when the file has none.
    std::optional<uint32_t> ImageCRC(uint8_t Kind) const
    {
        if (!FHasImageCRC || FUnreadable)
            return std::nullopt;
        return Kind == icScanData ? FScanDataCRC32 : FImageCRC32;
    }

    // The entry of StatusMessages for FStatus ("" for a code outside the table).
    const char* StatusText() const;
    // What the examination has to say of the file: FReadError for a file that
    // could not be read, else the text of FStatus.
    std::string Message() const;
};
