// Feeds arbitrary bytes to the deep check, once as one buffer and once in
// pieces whose sizes the input itself picks, and to the image-data CRC the
// same two ways, and two more: taken with the file's CRC and marker flags, as
// the examination takes it. Whatever the bytes, the decode must end in a verdict with a
// sane share of intact rows, in bounded time and memory (the fuzzer's limits
// watch both), and the pieces must not change the verdict. (Where and how the
// damage shows may: libjpeg-turbo decodes Huffman data by a fast path when
// enough bytes lie ready and by a careful one near the end of a piece, and
// the two meet corrupt data at different codes.)
#include "analysis/crc32.h"
#include "analysis/imagedatacrc.h"
#include "analysis/jpegdecodecheck.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The input in pieces of 1 to 64 bytes, sized by the bytes themselves, so
// that piece edges fall everywhere a marker or a fill run can stand.
class TPieces final : public TJPEGByteSource {
public:
    TPieces(const uint8_t* Data, size_t Size) : m_data(Data), m_size(Size) {}

    const uint8_t* Next(size_t& Length) override
    {
        Length = std::min<size_t>(m_size - m_at, 1 + (m_at < m_size ? m_data[m_at] % 64 : 0));
        const uint8_t* piece = m_data + m_at;
        m_at += Length;
        return Length > 0 ? piece : nullptr;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool Sane(const TDecodeResult& Result)
{
    if (Result.Verdict >= dvVerdictCount || Result.IntactRows < 0 || Result.IntactRows > Result.ImageRows)
        return false;
    if (Result.Verdict == dvClean || Result.Verdict == dvIrregular)
        return Result.IntactRows == Result.ImageRows;
    return Result.Verdict == dvDamaged || Result.IntactRows == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TDecodeResult whole = JPEGDecodeCheck::Decode(Data, Size);
    TPieces pieces(Data, Size);
    const TDecodeResult pieced = JPEGDecodeCheck::Decode(pieces);
    if (!Sane(whole) || !Sane(pieced) || whole.Verdict != pieced.Verdict)
        std::abort();

    TImageDataCRC oneBuffer;
    oneBuffer.Update(Data, Size);
    TImageDataCRC inPieces;
    TPieces crcPieces(Data, Size);
    size_t length = 0;
    while (const uint8_t* piece = crcPieces.Next(length))
        inPieces.Update(piece, length);
    if (oneBuffer.Known() != inPieces.Known() || oneBuffer.Value() != inPieces.Value())
        std::abort();

    // As the examination takes it: with the file's CRC and the kernel's
    // marker flags, whole and in the same pieces.
    std::vector<uint8_t> flags(Size / CheckFigures::MarkerFlagBlock + 1);
    uint32_t sum = 0;
    const uint32_t fileCrc = CheckFigures::Crc32WithWordSumAndFlags(0, sum, flags.data(), Data, Size);
    TImageDataCRC withFileCRC;
    withFileCRC.Update(Data, Size, flags.data(), 0, fileCrc);
    TImageDataCRC piecesWithFileCRC;
    TPieces flaggedPieces(Data, Size);
    uint32_t crc = 0;
    while (const uint8_t* piece = flaggedPieces.Next(length)) {
        const uint32_t before = crc;
        crc = CheckFigures::Crc32WithWordSumAndFlags(crc, sum, flags.data(), piece, length);
        piecesWithFileCRC.Update(piece, length, flags.data(), before, crc);
    }
    for (const TImageDataCRC* other : {&withFileCRC, &piecesWithFileCRC})
        if (other->Known() != oneBuffer.Known() || other->Value() != oneBuffer.Value())
            std::abort();
    return 0;
}
