// TImageDataCRC: the CRC-32 of a JPEG file's entropy-coded data alone, taken
// piece by piece while the file streams past for its other check figures
// (when the examination decodes: analysis/jfifparser.h).
//
// The picture of a JPEG file is the entropy-coded data that follows each scan
// header, up to the next marker other than a restart marker; everything else
// is segments with a length (tables, APPn, COM) that a photo tool may rewrite
// without touching a pixel. So this CRC stays the same when only metadata
// changes, and tells "pixels intact, metadata changed" from damage.
//
// What makes it hard is speed: it has to find the end of each scan in data
// that is nearly all of the file, at no visible cost next to a CRC that folds
// tens of gigabytes a second. Inside a scan a 0xFF byte is common (about one
// byte in 200) but is nearly always followed by 0x00 (stuffing), a restart
// code, or another 0xFF (fill); a marker that ends the scan is 0xFF followed by
// anything else, and that test is done 64 bytes at a time without a branch. Stuffed bytes,
// restart markers and fill bytes before the ending marker stay in the data, as
// stored. Segments between scans are passed over by their length fields.
//
// In the examination the file's CRC has folded the same bytes already, and
// its kernel has flagged the few blocks where an FF is followed by anything
// but 00: the end of a scan is sought only there, and the CRC of the scan
// data is worked out from the file's CRC by CRC arithmetic, so every byte is
// folded once.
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
    // in the flagged blocks alone, and the CRC of the scan data is worked out
    // from the file's CRC rather than folded again.
    void Update(const uint8_t* Data, size_t Length, const uint8_t* Flags, uint32_t FileCrcBefore,
                uint32_t FileCrcAfter);

    // The file began with SOI and a scan header was read through.
    bool Known() const { return m_sawScan; }
    // The CRC of the entropy-coded data seen so far; 0 when not Known.
    uint32_t Value() const { return m_crc; }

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
        stDone,        // EOI, or no JPEG file
    };

    // Walks the bytes m_data[0, m_length).
    void Walk();
    // Consumes entropy-coded data from m_data[At, m_length); returns the
    // bytes used (up to the marker code after the ending FF, or all of them).
    size_t ScanData(size_t At);
    // The marker Code read: what follows it.
    void Marker(uint8_t Code);
    // Scan data at m_data[At, At + Length) and Count fill bytes FF, in file
    // order, into the CRC.
    void TakeStretch(size_t At, size_t Length);
    void TakeFill(uint32_t Count);
    // With flags, the last stretch of the bytes is held back (m_held) and
    // its CRC worked out from the file's once the bytes are walked.
    void FoldHeldStretch();
    void DeriveHeldStretch(uint32_t FileCrcBefore, uint32_t FileCrcAfter);

    TState m_state = stSOI1;
    bool m_sawScan = false;
    bool m_segmentIsScan = false;  // the segment being skipped is a scan header
    uint32_t m_crc = 0;
    uint32_t m_remaining = 0;      // bytes left of the segment body, or its length's high byte
    uint32_t m_pendingFF = 0;      // FF bytes at the end of the last piece, not yet taken

    // The bytes of the Update under way.
    const uint8_t* m_data = nullptr;
    size_t m_length = 0;
    const uint8_t* m_flags = nullptr;  // null: search every byte, fold every stretch
    size_t m_heldAt = 0;
    size_t m_heldLength = 0;           // 0: no stretch held back
};
