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
#pragma once

#include <cstddef>
#include <cstdint>

class TImageDataCRC final {
public:
    // Takes the next Length bytes of the file.
    void Update(const uint8_t* Data, size_t Length);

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

    // Consumes entropy-coded data from Data; returns the bytes used (up to the
    // marker code after the ending FF, or all of them).
    size_t ScanData(const uint8_t* Data, size_t Length);
    // The marker Code read: what follows it.
    void Marker(uint8_t Code);

    TState m_state = stSOI1;
    bool m_sawScan = false;
    bool m_segmentIsScan = false;  // the segment being skipped is a scan header
    uint32_t m_crc = 0;
    uint32_t m_remaining = 0;      // bytes left of the segment body, or its length's high byte
    uint32_t m_pendingFF = 0;      // FF bytes at the end of the last piece, not yet taken
};
