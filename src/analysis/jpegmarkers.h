// JPEG marker codes: the byte that follows 0xFF in the marker stream.
#pragma once

#include <cstdint>

enum TJPEGMarker : uint8_t {
    // Frame headers, non-differential, Huffman coding
    jmSOF0 = 0xc0,  // baseline
    jmSOF1 = 0xc1,  // extended sequential
    jmSOF2 = 0xc2,  // progressive
    jmSOF3 = 0xc3,  // lossless
    // Frame headers, differential, Huffman coding
    jmSOF5 = 0xc5,
    jmSOF6 = 0xc6,
    jmSOF7 = 0xc7,
    // Frame headers, non-differential, arithmetic coding
    jmSOF9 = 0xc9,
    jmSOF10 = 0xca,
    jmSOF11 = 0xcb,
    // Frame headers, differential, arithmetic coding
    jmSOF13 = 0xcd,
    jmSOF14 = 0xce,
    jmSOF15 = 0xcf,

    // Tables and other codes sharing the frame header range
    jmDHT = 0xc4,
    jmJPG = 0xc8,
    jmDAC = 0xcc,

    // Restart markers
    jmRST0 = 0xd0,
    jmRST7 = 0xd7,

    // Image delimiters and segments of the header
    jmSOI = 0xd8,
    jmEOI = 0xd9,
    jmSOS = 0xda,
    jmDQT = 0xdb,
    jmDNL = 0xdc,
    jmDRI = 0xdd,
    jmDHP = 0xde,
    jmEXP = 0xdf,

    // Application segments
    jmAPP0 = 0xe0,   // JFIF
    jmAPP14 = 0xee,  // Adobe
    jmAPP15 = 0xef,

    jmCOM = 0xfe,
    jmTEM = 0x01,

    // Not a marker: the byte that introduces one, also used as fill
    jmFill = 0xff,
};

// Whether a two-byte length follows the code, as the JPEG standard has it:
// not after SOI, EOI, the restart markers and TEM. 0x00 after an FF is no
// code at all but stuffing inside entropy-coded data.
//
// The header scan tolerates one departure (jfifparser.cpp): a code met where
// only segments may stand is passed over by a length field whatever this
// says, as the header scan always has; the image-data CRC, which must find
// where each segment ends in any file, follows the standard.
constexpr bool CarriesLength(uint8_t Code)
{
    return Code != 0x00 && Code != jmSOI && Code != jmEOI && Code != jmTEM && (Code & 0xF8) != jmRST0;
}
