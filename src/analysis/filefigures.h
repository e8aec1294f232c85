// TFileFigures: the three check figures of a file, folded over its chunks as
// the reader passes them: the CRC-32, the word sum of the whole file and the
// word sum of its first PrefixLimit bytes (the "32K checksum"), all in one
// walk over each chunk (CheckFigures::Crc32WithWordSumAndFlags).
//
// The same walk flags the blocks of the chunk where a JPEG marker may begin;
// the image-data CRC (imagedatasink.h), fed the chunk next, reads those flags
// and the CRC before and after the chunk, so that it folds no byte again.
#pragma once

#include "analysis/chunksink.h"
#include "analysis/crc32.h"
#include "analysis/readbuffer.h"

#include <cstdint>

class TFileFigures final : public TChunkSink {
public:
    // The first bytes whose word sum is the "32K checksum".
    static constexpr int64_t Checksum32KLimit = 32768;

    // PrefixLimit: the bytes whose whole words make the prefix word sum.
    explicit TFileFigures(int64_t PrefixLimit = Checksum32KLimit);

    void Begin() override;
    void Update(const uint8_t* Data, size_t Length) override;

    // CRC-32 of the bytes taken.
    uint32_t CRC32() const { return m_crc; }
    // Sum modulo 2^32 of the little-endian 32-bit words of the bytes taken;
    // trailing bytes that fill no word are not counted.
    uint32_t WordSum() const { return m_sum; }
    // The same within the first min(PrefixLimit, bytes taken) bytes.
    uint32_t PrefixWordSum() const { return m_prefixDone ? m_prefixSum : m_sum; }

    // Of the last chunk taken: the CRC before it, and one flag per
    // CheckFigures::MarkerFlagBlock bytes of it, 0 where no marker can begin.
    uint32_t CRC32Before() const { return m_crcBefore; }
    const uint8_t* MarkerFlags() const { return m_markerFlags; }

private:
    int64_t m_prefixEnd;  // the end of the prefix's last whole word
    int64_t m_taken = 0;
    uint32_t m_crc = 0;
    uint32_t m_crcBefore = 0;
    uint32_t m_sum = 0;
    uint32_t m_prefixSum = 0;
    bool m_prefixDone = false;
    uint8_t m_markerFlags[TReadBuffer::ChunkSize / CheckFigures::MarkerFlagBlock];
};
