#include "analysis/imagedatacrc.h"

#include "analysis/crc32.h"
#include "analysis/jpegmarkers.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// After an FF inside a scan: stuffing (00), a restart marker or more fill keep
// the scan going; any other code ends it.
bool EndsScan(uint8_t Code)
{
    return Code != 0x00 && Code != jmFill && (Code & 0xF8) != jmRST0;
}

// The segments a metadata editor rewrites: APP1 to APP13, APP15 and COM.
// APP0 (JFIF) and APP14 (Adobe) say how the samples are to be read.
bool IsMetadata(uint8_t Code)
{
    return (Code > jmAPP0 && Code < jmAPP14) || Code == jmAPP15 || Code == jmCOM;
}

#if defined(__SSE2__)
// Per byte of the 16 at Data: 0xFF where an FF is followed by a code that ends
// the scan (Data[16] is read for the last one).
inline __m128i ScanEnds(const uint8_t* Data)
{
    const __m128i fill = _mm_set1_epi8(char(0xFF));
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + 1));
    const __m128i goesOn =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, _mm_setzero_si128()), _mm_cmpeq_epi8(next, fill)),
                     _mm_cmpeq_epi8(_mm_and_si128(next, _mm_set1_epi8(char(0xF8))), _mm_set1_epi8(char(jmRST0))));
    return _mm_andnot_si128(goesOn, _mm_cmpeq_epi8(here, fill));
}
#endif

// Index of the first FF below Length - 1 whose next byte ends the scan;
// Length when there is none. An FF is common in a scan, an end is not: 64
// bytes are tested without a branch, and only a block holding an end is
// looked at again.
size_t FindScanEnd(const uint8_t* Data, size_t Length)
{
    size_t at = 0;
#if defined(__SSE2__)
    for (; at + 65 <= Length; at += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(ScanEnds(Data + at), ScanEnds(Data + at + 16)),
                                         _mm_or_si128(ScanEnds(Data + at + 32), ScanEnds(Data + at + 48)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; at + 17 <= Length; at += 16) {
        const int ends = _mm_movemask_epi8(ScanEnds(Data + at));
        if (ends != 0)
            return at + size_t(__builtin_ctz(unsigned(ends)));
    }
#endif
    for (; at + 1 < Length; ++at)
        if (Data[at] == jmFill && EndsScan(Data[at + 1]))
            return at;
    return Length;
}

// FindScanEnd over the blocks Flags marks (CheckFigures::MarkerFlagBlock
// bytes each from Data) from From on: an unflagged block holds no FF followed
// by anything but 00, so no end.
size_t FindFlaggedScanEnd(const uint8_t* Data, size_t From, size_t Length, const uint8_t* Flags)
{
    constexpr size_t Block = CheckFigures::MarkerFlagBlock;
    const size_t blocks = (Length + Block - 1) / Block;
    for (size_t block = From / Block; block < blocks;) {
        // Inside a scan nearly every flag is 0: eight at a time.
        uint64_t eight = 0;
        if (block + 8 <= blocks && (std::memcpy(&eight, Flags + block, 8), eight == 0)) {
            block += 8;
            continue;
        }
        if (Flags[block] != 0) {
            // The byte after the block too, for the code after its last byte.
            const size_t at = std::max(From, block * Block), to = std::min(Length, (block + 1) * Block + 1);
            const size_t end = FindScanEnd(Data + at, to - at);
            if (end < to - at)
                return at + end;
        }
        ++block;
    }
    return Length;
}

uint32_t Crc32OfFill(uint32_t Crc, uint32_t Count)
{
    static const uint8_t fill[64] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    while (Count > 0) {
        const uint32_t piece = std::min<uint32_t>(Count, sizeof fill);
        Crc = CheckFigures::Crc32(Crc, fill, piece);
        Count -= piece;
    }
    return Crc;
}

} // namespace

void TImageDataCRC::Marker(uint8_t Code, size_t At)
{
    if (Code == jmEOI) {
        m_state = stDone;  // what follows is all image data: nothing more to tell apart
    } else if (!CarriesLength(Code)) {
        m_state = stBetween;  // nothing to pass over
    } else {
        m_segmentIsScan = Code == jmSOS;
        m_segmentIsMetadata = IsMetadata(Code);
        // The marker's FF is left out with the segment; at the start of a
        // piece it was held back from the last one and is dropped.
        if (m_segmentIsMetadata)
            TakeImageUpTo(At == 0 ? 0 : At - 1);
        m_state = stLengthHigh;
    }
}

void TImageDataCRC::Take(TStretchCRC& Target, size_t At, size_t Length)
{
    if (Length == 0)
        return;
    if (m_flags == nullptr) {
        Target.Crc = CheckFigures::Crc32(Target.Crc, m_data + At, Length);
        return;
    }
    FoldHeld(Target);
    Target.HeldAt = At;
    Target.HeldLength = Length;
}

void TImageDataCRC::TakeFill(TStretchCRC& Target, uint32_t Count)
{
    FoldHeld(Target);
    Target.Crc = Crc32OfFill(Target.Crc, Count);
}

void TImageDataCRC::FoldHeld(TStretchCRC& Target)
{
    if (Target.HeldLength == 0)
        return;
    Target.Crc = CheckFigures::Crc32(Target.Crc, m_data + Target.HeldAt, Target.HeldLength);
    Target.HeldLength = 0;
}

void TImageDataCRC::TakeImageUpTo(size_t End)
{
    if (End > m_imageFrom)
        Take(m_image, m_imageFrom, End - m_imageFrom);
    m_imageFrom = End;
}

// The bytes are a prefix A, a held stretch S and a tail B. The file's CRC
// went from FileCrcBefore through A, S and B to FileCrcAfter; with the CRCs
// of A and B folded again (most often nothing: a piece taken whole) its value
// after S follows by shifting back over B, and from it the CRC of S alone,
// which moves a CRC over S:
//   after S      = shift(after - crc(B), -|B|)     (after = shift(after S, |B|) + crc(B))
//   crc(S)       = after S - shift(after A, |S|)
//   the CRC      = shift(the CRC, |S|) + crc(S)
// (+ and - are both XOR.) When A and B together are longer than S (a scan
// that ends early in the piece, a piece mostly of metadata), folding S again
// costs less. Both CRCs nearly always hold the same stretch, the whole piece:
// its CRC is then worked out once.
void TImageDataCRC::DeriveHeld(uint32_t FileCrcBefore, uint32_t FileCrcAfter)
{
    using namespace CheckFigures;
    size_t doneAt = 0, doneLength = 0;
    uint32_t doneCrc = 0;
    for (TStretchCRC* target : {&m_image, &m_scanData}) {
        const size_t at = target->HeldAt, length = target->HeldLength;
        const size_t tailAt = at + length, tail = m_length - tailAt;
        if (length == 0 || length <= at + tail) {
            FoldHeld(*target);
            continue;
        }
        if (length != doneLength || at != doneAt) {
            const uint32_t afterPrefix = Crc32(FileCrcBefore, m_data, at);
            const uint32_t afterStretch = Crc32Shift(FileCrcAfter ^ Crc32(0, m_data + tailAt, tail), -int64_t(tail));
            doneCrc = afterStretch ^ Crc32Shift(afterPrefix, int64_t(length));
            doneAt = at;
            doneLength = length;
        }
        target->Crc = Crc32Combine(target->Crc, doneCrc, int64_t(length));
        target->HeldLength = 0;
    }
}

size_t TImageDataCRC::ScanData(size_t At)
{
    const uint8_t* data = m_data + At;
    const size_t length = m_length - At;
    const size_t end = m_flags ? FindFlaggedScanEnd(m_data, At, m_length, m_flags) - At : FindScanEnd(data, length);
    if (end < length) {
        Take(m_scanData, At, end);
        Marker(data[end + 1], At + end + 1);
        return end + 2;
    }
    // FF bytes at the end of the piece are taken when the next piece tells
    // whether they begin a marker.
    size_t kept = length;
    while (kept > 0 && data[kept - 1] == jmFill)
        --kept;
    Take(m_scanData, At, kept);
    m_pendingFF = uint32_t(length - kept);
    if (m_pendingFF > 0)
        m_state = stScanFF;
    return length;
}

void TImageDataCRC::Update(const uint8_t* Data, size_t Length)
{
    if (Length == 0)
        return;
    m_data = Data;
    m_length = Length;
    m_flags = nullptr;
    Walk();
}

void TImageDataCRC::Update(const uint8_t* Data, size_t Length, const uint8_t* Flags, uint32_t FileCrcBefore,
                           uint32_t FileCrcAfter)
{
    if (Length == 0)
        return;
    m_data = Data;
    m_length = Length;
    m_flags = Flags;
    Walk();
    DeriveHeld(FileCrcBefore, FileCrcAfter);
}

void TImageDataCRC::EndPiece()
{
    if (m_segmentIsMetadata)
        return;  // the piece ends inside a metadata segment
    // An FF last may be the first byte of a metadata marker.
    const bool lastMayBeMarker = m_state == stCode || m_state == stScanFF;
    TakeImageUpTo(m_length - (lastMayBeMarker ? 1 : 0));
    m_imageFFHeld = lastMayBeMarker;
}

void TImageDataCRC::Walk()
{
    const uint8_t* const Data = m_data;
    const size_t Length = m_length;
    m_imageFrom = 0;
    if (m_imageFFHeld) {
        // The FF held back from the last piece is image data unless this
        // piece begins with a metadata marker's code.
        m_imageFFHeld = false;
        if (!((m_state == stCode || m_state == stScanFF) && IsMetadata(Data[0])))
            TakeFill(m_image, 1);
    }
    size_t at = 0;
    while (at < Length) {
        switch (m_state) {
        case stSOI1:
            m_state = Data[at++] == jmFill ? stSOI2 : stDone;
            break;
        case stSOI2:
            m_state = Data[at++] == jmSOI ? stBetween : stDone;
            break;
        case stBetween: {
            // Junk before a marker is passed over, as the header scan does.
            const void* fill = std::memchr(Data + at, jmFill, Length - at);
            if (fill == nullptr) {
                at = Length;
                break;
            }
            at = size_t(static_cast<const uint8_t*>(fill) - Data) + 1;
            m_state = stCode;
            break;
        }
        case stCode: {
            const uint8_t code = Data[at];
            if (code != jmFill)
                Marker(code, at);
            ++at;
            break;
        }
        case stLengthHigh:
            m_remaining = Data[at++];
            m_state = stLengthLow;
            break;
        case stLengthLow: {
            const uint32_t length = m_remaining << 8 | Data[at++];
            if (length < 2) {
                // No way to tell where the segment ends: the rest is image data.
                m_state = stDone;
                if (m_segmentIsMetadata) {
                    m_segmentIsMetadata = false;
                    m_imageFrom = at;
                }
                break;
            }
            m_remaining = length - 2;
            m_state = stSkip;
            [[fallthrough]];
        }
        case stSkip: {
            const size_t passed = std::min<size_t>(m_remaining, Length - at);
            at += passed;
            m_remaining -= uint32_t(passed);
            if (m_remaining == 0) {
                m_sawScan |= m_segmentIsScan;
                m_state = m_segmentIsScan ? stScan : stBetween;
                if (m_segmentIsMetadata) {
                    m_segmentIsMetadata = false;
                    m_imageFrom = at;
                }
            }
            break;
        }
        case stScan:
            at += ScanData(at);
            break;
        case stScanFF: {
            const uint8_t next = Data[at];
            if (next == jmFill) {
                ++m_pendingFF;
                ++at;
            } else if (!EndsScan(next)) {
                TakeFill(m_scanData, m_pendingFF);
                m_state = stScan;
            } else {
                // The last FF belongs to the marker; those before it are fill.
                TakeFill(m_scanData, m_pendingFF - 1);
                Marker(next, at);
                ++at;
            }
            if (m_state != stScanFF)
                m_pendingFF = 0;
            break;
        }
        case stDone:
            at = Length;
            break;
        }
    }
    EndPiece();
}
