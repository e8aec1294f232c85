// TImageDataCRC: the CRC-32 of what a JPEG file holds besides its metadata,
// taken piece by piece while the file streams past for its other check
// figures (analysis/imagedatasink.h feeds it from the file reader).
//
// A photo tool that edits metadata rewrites the APP1 to APP13 and APP15
// segments (EXIF, XMP, ICC, IPTC, ...) and the COM segments, and leaves every
// other byte alone. Everything else is what the picture, or the file's other
// content, depends on: the tables, frame and scan headers, restart intervals,
// APP0 and APP14 (colour space), the entropy-coded data, and every byte after
// the first EOI (the second picture of an MPO file, a motion photo's video).
// So the image-data CRC is the CRC of the file with the metadata segments
// (their marker, length and body) left out: it stays the same when only
// metadata changes, and a change of a single other byte changes it.
//
// Lists written before this definition carry the CRC of the entropy-coded
// data alone (what follows each scan header up to the next marker other than
// a restart marker), which is taken in the same walk (ScanDataValue), so such
// a list still tells "only metadata changed".
//
// What makes it hard is speed. The walk has to follow the marker stream
// through data that is nearly all of the file, at no visible cost next to a
// CRC that folds tens of gigabytes a second. Inside a scan a 0xFF byte is
// common (about one byte in 200) but is nearly always followed by 0x00
// (stuffing), a restart code, or another 0xFF (fill); a marker that ends the
// scan is 0xFF followed by anything else, and that test is done 64 bytes at
// a time without a branch. Segments are passed over by their length fields.
//
// In the examination the file's CRC has folded the same bytes already, and
// its kernel has flagged the few blocks where an FF is followed by anything
// but 00: the end of a scan is sought only there, and the CRC of a long
// stretch (nearly always a whole piece) is worked out from the file's CRC by
// CRC arithmetic, so every byte is folded once.
#pragma once

#include <cstddef>
#include <cstdint>

class TImageDataCRC final {
public:
    // Takes the next Length bytes of the file.
    void Update(const uint8_t* Data, size_t Length);
    // Takes the next Length bytes of the file from a caller that has folded
    // the file's CRC over them with CheckFigures::Crc32WithWordSumAndFlags:
    // FileCrcBefore and FileCrcAfter are the file's CRC before and after
    // them, Flags the flags that call set. The end of a scan is then sought
    // in the flagged blocks alone, and the CRC of a long stretch is worked out
    // from the file's CRC rather than folded again.
    void Update(const uint8_t* Data, size_t Length, const uint8_t* Flags, uint32_t FileCrcBefore,
                uint32_t FileCrcAfter);

    // The file began with SOI and a scan header was read through: a file
    // without one has no picture to tell apart from its metadata.
    bool Known() const { return m_sawScan; }
    // The CRC of every byte taken so far but the metadata segments; 0 when not
    // Known. Meaningful once the whole file is taken.
    uint32_t Value() const { return m_sawScan ? m_image.Crc : 0; }
    // The CRC of the entropy-coded data alone, as older lists carry it; 0 when
    // not Known.
    uint32_t ScanDataValue() const { return m_sawScan ? m_scanData.Crc : 0; }

private:
    enum TState : uint8_t {
        stSOI1,        // the first byte must be FF
        stSOI2,        // then D8
        stBetween,     // between segments: junk or the FF of a marker
        stCode,        // after FF: fill or a marker code
        stLengthHigh,  // the first byte of a segment's length field
        stLengthLow,
        stSkip,        // inside a segment body
        stScan,        // entropy-coded data
        stScanFF,      // entropy-coded data that ended with FF bytes, not yet taken
        stDone,        // after the first EOI, or no JPEG file
    };

    // A CRC over some stretches of the file in order. With flags, the last
    // stretch of the bytes is held back and its CRC worked out from the
    // file's once the bytes are walked.
    struct TStretchCRC {
        uint32_t Crc = 0;
        size_t HeldAt = 0;
        size_t HeldLength = 0;  // 0: no stretch held back
    };

    // Walks the bytes m_data[0, m_length).
    void Walk();
    // Consumes entropy-coded data from m_data[At, m_length); returns the
    // bytes used (up to the marker code after the ending FF, or all of them).
    size_t ScanData(size_t At);
    // The marker Code read at m_data[At]: what follows it.
    void Marker(uint8_t Code, size_t At);
    // Stretch m_data[At, At + Length), or Count fill bytes FF, into Target.
    void Take(TStretchCRC& Target, size_t At, size_t Length);
    void TakeFill(TStretchCRC& Target, uint32_t Count);
    void FoldHeld(TStretchCRC& Target);
    // Settles the held stretches from the file's CRC before and after the bytes.
    void DeriveHeld(uint32_t FileCrcBefore, uint32_t FileCrcAfter);
    // The kept bytes m_data[m_imageFrom, End) into the image-data CRC.
    void TakeImageUpTo(size_t End);
    void EndPiece();

    TState m_state = stSOI1;
    bool m_sawScan = false;
    bool m_segmentIsScan = false;      // the segment being skipped is a scan header
    bool m_segmentIsMetadata = false;  // ... is a metadata segment, left out of the image-data CRC
    uint32_t m_remaining = 0;          // bytes left of the segment body, or its length's high byte
    uint32_t m_pendingFF = 0;          // FF bytes at the end of the last piece, not yet taken as scan data
    // The last byte of the last piece was an FF that may begin a metadata
    // marker: taken into the image-data CRC only once the code after it is known.
    bool m_imageFFHeld = false;

    TStretchCRC m_image;     // every byte but the metadata segments
    TStretchCRC m_scanData;  // the entropy-coded data alone

    // The bytes of the Update under way.
    const uint8_t* m_data = nullptr;
    size_t m_length = 0;
    const uint8_t* m_flags = nullptr;  // null: search every byte, fold every stretch
    size_t m_imageFrom = 0;            // where the bytes kept in the image-data CRC resume
};
