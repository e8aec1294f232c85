// The carry-less-multiply CRC-32 kernels for x86-64 (crc32.cpp explains the
// folding). Each function carries the target attribute of the instructions it
// uses; crc32.cpp calls them only after the CPU has reported those features.
#include "analysis/crc32kernels.h"

#if defined(__x86_64__)

#include "analysis/crc32tables.h"

#include <immintrin.h>

namespace CheckFigures::Detail {

namespace {

#define QUILLON_TARGET_PCLMUL __attribute__((target("pclmul,sse4.1")))
#define QUILLON_TARGET_VPCLMUL __attribute__((target("pclmul,sse4.1,avx512f,vpclmulqdq")))

QUILLON_TARGET_PCLMUL inline __m128i Constants128(const uint64_t (&Pair)[2])
{
    return _mm_set_epi64x(int64_t(Pair[1]), int64_t(Pair[0]));
}

// Acc * x^D mod P (congruent, at most 96 bits), for the D of K.
QUILLON_TARGET_PCLMUL inline __m128i Fold(__m128i Acc, __m128i K)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(Acc, K, 0x00), _mm_clmulepi64_si128(Acc, K, 0x11));
}

QUILLON_TARGET_PCLMUL inline __m128i Load(const uint8_t* Data)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data));
}

// Folds 16-byte blocks into Acc while they last, then turns Acc and the
// remaining tail bytes into the register value.
QUILLON_TARGET_PCLMUL uint32_t Finish(__m128i Acc, const uint8_t* Data, size_t Length)
{
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    for (; Length >= 16; Data += 16, Length -= 16)
        Acc = _mm_xor_si128(Fold(Acc, k128), Load(Data));
    alignas(16) uint8_t block[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(block), Acc);
    return SliceBy8Raw(SliceBy8Raw(0, block, sizeof block), Data, Length);
}

// Acc * x^D mod P XOR Next, in one three-way XOR, four blocks at a time.
QUILLON_TARGET_VPCLMUL inline __m512i FoldInto(__m512i Acc, __m512i K, __m512i Next)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(Acc, K, 0x00),
                                     _mm512_clmulepi64_epi128(Acc, K, 0x11), Next, 0x96);
}

QUILLON_TARGET_VPCLMUL inline __m512i Load512(const uint8_t* Data)
{
    return _mm512_loadu_si512(Data);
}

QUILLON_TARGET_VPCLMUL inline __m512i Constants512(const uint64_t (&Pair)[2])
{
    const auto lo = int64_t(Pair[0]), hi = int64_t(Pair[1]);
    return _mm512_set_epi64(hi, lo, hi, lo, hi, lo, hi, lo);
}

} // namespace

QUILLON_TARGET_PCLMUL uint32_t FoldPclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length)
{
    if (Length < 64)
        return SliceBy8Raw(Register, Data, Length);
    __m128i x0 = _mm_xor_si128(Load(Data), _mm_cvtsi32_si128(int(Register)));
    __m128i x1 = Load(Data + 16);
    __m128i x2 = Load(Data + 32);
    __m128i x3 = Load(Data + 48);
    Data += 64;
    Length -= 64;
    const __m128i k512 = Constants128(Crc32Tables::Fold512);
    for (; Length >= 64; Data += 64, Length -= 64) {
        x0 = _mm_xor_si128(Fold(x0, k512), Load(Data));
        x1 = _mm_xor_si128(Fold(x1, k512), Load(Data + 16));
        x2 = _mm_xor_si128(Fold(x2, k512), Load(Data + 32));
        x3 = _mm_xor_si128(Fold(x3, k512), Load(Data + 48));
    }
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    x1 = _mm_xor_si128(Fold(x0, k128), x1);
    x2 = _mm_xor_si128(Fold(x1, k128), x2);
    x3 = _mm_xor_si128(Fold(x2, k128), x3);
    return Finish(x3, Data, Length);
}

QUILLON_TARGET_VPCLMUL uint32_t FoldVpclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length)
{
    // Below four 512-bit blocks the setup costs more than it saves.
    if (Length < 256)
        return FoldPclmulRaw(Register, Data, Length);
    __m512i z0 = _mm512_xor_si512(Load512(Data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(int(Register))));
    __m512i z1 = Load512(Data + 64);
    __m512i z2 = Load512(Data + 128);
    __m512i z3 = Load512(Data + 192);
    Data += 256;
    Length -= 256;
    const __m512i k2048 = Constants512(Crc32Tables::Fold2048);
    for (; Length >= 256; Data += 256, Length -= 256) {
        z0 = FoldInto(z0, k2048, Load512(Data));
        z1 = FoldInto(z1, k2048, Load512(Data + 64));
        z2 = FoldInto(z2, k2048, Load512(Data + 128));
        z3 = FoldInto(z3, k2048, Load512(Data + 192));
    }
    const __m512i k512 = Constants512(Crc32Tables::Fold512);
    z1 = FoldInto(z0, k512, z1);
    z2 = FoldInto(z1, k512, z2);
    z3 = FoldInto(z2, k512, z3);
    for (; Length >= 64; Data += 64, Length -= 64)
        z3 = FoldInto(z3, k512, Load512(Data));
    // The four 128-bit lanes of z3 are consecutive blocks, earliest first.
    alignas(64) uint8_t lanes[64];
    _mm512_store_si512(lanes, z3);
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    __m128i x = Load(lanes);
    x = _mm_xor_si128(Fold(x, k128), Load(lanes + 16));
    x = _mm_xor_si128(Fold(x, k128), Load(lanes + 32));
    x = _mm_xor_si128(Fold(x, k128), Load(lanes + 48));
    return Finish(x, Data, Length);
}

} // namespace CheckFigures::Detail

#endif
