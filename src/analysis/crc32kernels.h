// The CRC-32 kernels behind CheckFigures::Crc32, shared between the portable
// code (crc32.cpp) and the x86 carry-less-multiply code (crc32x86.cpp). They
// work on the raw register (the running CRC complemented), so kernels can hand
// a piece of work on to each other without complementing in between.
#pragma once

#include <cstddef>
#include <cstdint>

namespace CheckFigures::Detail {

// Eight bytes per step through the eight slicing tables; any length.
uint32_t SliceBy8Raw(uint32_t Register, const uint8_t* Data, size_t Length);

#if defined(__x86_64__)
// 128-bit folding with PCLMULQDQ; needs pclmul and SSE4.1. Any length.
uint32_t FoldPclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length);
// 512-bit folding with VPCLMULQDQ on AVX-512 registers; needs avx512f and
// vpclmulqdq as well. Any length.
uint32_t FoldVpclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length);
// The same, adding the word sum of Data (CheckFigures::WordSum) to Sum.
uint32_t FoldVpclmulSumRaw(uint32_t Register, uint32_t& Sum, const uint8_t* Data, size_t Length);

// What the CPU offers: the first kernel's instructions; both kernels'.
bool CpuHasPclmul();
bool CpuHasVpclmul();
#endif

} // namespace CheckFigures::Detail
