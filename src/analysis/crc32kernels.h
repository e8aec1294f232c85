// The CRC-32 kernels behind CheckFigures::Crc32, shared between the portable
// code (crc32.cpp) and the x86 carry-less-multiply kernels (crc32pclmul.cpp,
// crc32avx2.cpp, crc32avx512.cpp). They work on the raw register (the running
// CRC complemented), so kernels can hand a piece of work on to each other
// without complementing in between.
#pragma once

#include "analysis/crc32tables.h"

#include <cstddef>
#include <cstdint>

namespace CheckFigures::Detail {

// The carry-less product of two polynomials held as the register holds them
// (bit 31 is x^0), taken modulo P. Product has bit i+j set for bits i and j of
// the factors, which stand for x^(31-i) and x^(31-j); one place up, bit m
// stands for x^(63-m). The high half is then below x^32 already; the low half
// is a polynomial times x^32, which is the register taken through four zero
// bytes.
constexpr uint32_t ReduceProduct(uint64_t Product)
{
    using Crc32Tables::Slice;
    Product <<= 1;
    const uint32_t low = uint32_t(Product);
    return uint32_t(Product >> 32) ^ Slice[3][low & 0xFF] ^ Slice[2][low >> 8 & 0xFF] ^ Slice[1][low >> 16 & 0xFF]
         ^ Slice[0][low >> 24];
}

// Eight bytes per step through the eight slicing tables; any length.
uint32_t SliceBy8Raw(uint32_t Register, const uint8_t* Data, size_t Length);

#if defined(__x86_64__)
// The x86 kernels, each in a file of its own built for its instructions;
// call one only when the CPU has them (crc32.cpp asks). Any length.
// Whether the CPU has PCLMULQDQ and SSE4.1.
bool CpuHasPclmul();
// 128-bit folding: PCLMULQDQ and SSE4.1.
uint32_t FoldPclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length);
// A * B mod P (crc32shift.cpp) with one PCLMULQDQ.
uint32_t MultiplyModPPclmul(uint32_t A, uint32_t B);
// The wide kernels, which also add the word sum of Data (CheckFigures::WordSum)
// to *Sum in the same walk when Sum is given:
// 256-bit folding, VPCLMULQDQ and AVX2 as well;
uint32_t FoldVpclmul256Raw(uint32_t Register, uint32_t* Sum, const uint8_t* Data, size_t Length);
// 512-bit folding, VPCLMULQDQ and AVX-512F and BW as well;
uint32_t FoldVpclmul512Raw(uint32_t Register, uint32_t* Sum, const uint8_t* Data, size_t Length);
// the same with the word sum and the marker flags (CheckFigures::Crc32WithWordSumAndFlags).
uint32_t FoldVpclmul512FlagsRaw(uint32_t Register, uint32_t& Sum, uint8_t* Flags, const uint8_t* Data, size_t Length);
#endif

} // namespace CheckFigures::Detail
