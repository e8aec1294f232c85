// CRC-32 of ISO 3309 / ITU-T V.42 (the zlib, PNG and Ethernet CRC: reflected
// polynomial 0xEDB88320, initial value and final complement 0xFFFFFFFF).
// Every function continues a running CRC: pass 0 to start, pass the previous
// result to go on with the next piece, so a file can be taken in chunks.
#pragma once

#include "analysis/crc32tables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The one-byte-at-a-time table: entry n is the register change for byte n.
inline constexpr const uint32_t (&CRCTable)[256] = Crc32Tables::Slice[0];

namespace CheckFigures {

using TCrc32Function = uint32_t (*)(uint32_t Crc, const uint8_t* Data, size_t Length);
using TCrc32SumFunction = uint32_t (*)(uint32_t Crc, uint32_t& Sum, const uint8_t* Data, size_t Length);
using TCrc32FlagsFunction = uint32_t (*)(uint32_t Crc, uint32_t& Sum, uint8_t* Flags, const uint8_t* Data,
                                         size_t Length);

struct TCrc32Kernel {
    const char* Name;
    TCrc32Function Update;
    // The same walk adding the word sum of Data to Sum, for the kernels whose
    // registers hold whole words anyway; null for the others.
    TCrc32SumFunction UpdateWithSum = nullptr;
    // And setting the marker flags (Crc32WithWordSumAndFlags); null for the
    // kernels that do not.
    TCrc32FlagsFunction UpdateWithSumAndFlags = nullptr;
};

// The bytes of Data that one marker flag stands for.
inline constexpr size_t MarkerFlagBlock = 256;

// The CRC of Data[0, Length) continued from Crc, with the fastest kernel this
// CPU runs (chosen once, on first use).
uint32_t Crc32(uint32_t Crc, const uint8_t* Data, size_t Length);

// The CRC as Crc32 gives it and, in the same walk over the bytes, the word sum
// of Data added to Sum as WordSum (wordsum.h) gives it.
uint32_t Crc32WithWordSum(uint32_t Crc, uint32_t& Sum, const uint8_t* Data, size_t Length);

// Crc multiplied by x^(8 Bytes) modulo the generator: the part a CRC of some
// data contributes to the CRC of that data followed by Bytes more bytes. A
// negative Bytes undoes the shift of as many bytes.
uint32_t Crc32Shift(uint32_t Crc, int64_t Bytes);

// The CRC of A followed by B, from the CRC of each and the length of B (as
// zlib's crc32_combine gives it): Crc32Shift(CrcA, LengthB) XOR CrcB. So a
// CRC can be put together from the CRCs of pieces taken apart.
uint32_t Crc32Combine(uint32_t CrcA, uint32_t CrcB, int64_t LengthB);

// Crc32WithWordSum, and in the same walk one flag for each MarkerFlagBlock
// bytes of Data, in Flags[0, ceil(Length / MarkerFlagBlock)): 0 only when no
// byte FF of the block is followed, inside Data, by a byte other than 00.
// Inside the entropy-coded data of a JPEG file an FF is nearly always a
// stuffed FF 00, so the blocks flagged are the few where a marker may begin
// (analysis/imagedatacrc.h). A flag that is set means only "look here": a
// kernel that does not look sets them all.
uint32_t Crc32WithWordSumAndFlags(uint32_t Crc, uint32_t& Sum, uint8_t* Flags, const uint8_t* Data, size_t Length);

// The CRC with one table look-up per byte: the reference form, slow.
uint32_t Crc32ByteWise(uint32_t Crc, const uint8_t* Data, size_t Length);

// Every kernel this CPU can run, slowest first; the last is the one Crc32 uses.
std::vector<TCrc32Kernel> Crc32Kernels();

} // namespace CheckFigures
