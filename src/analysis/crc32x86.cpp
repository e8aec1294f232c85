// The carry-less-multiply CRC-32 kernels for x86-64 (crc32.cpp explains the
// folding), and the 512-bit one that also adds up the word sum of the bytes it
// loads, so that a chunk is walked once for both figures. Each function carries the target attribute of the instructions it
// uses; crc32.cpp calls them only after the CPU has reported those features.
#include "analysis/crc32kernels.h"

#if defined(__x86_64__)

#include "analysis/crc32tables.h"
#include "analysis/wordsum.h"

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

namespace {

QUILLON_TARGET_VPCLMUL inline __m512i AddWords(__m512i Sums, __m512i Data)
{
    return _mm512_add_epi32(Sums, Data);
}

// The 512-bit folding kernel; WithSum adds the word sum of the same bytes to
// *Sum from the registers the CRC has loaded anyway.
template <bool WithSum>
QUILLON_TARGET_VPCLMUL uint32_t FoldVpclmul(uint32_t Register, uint32_t* Sum, const uint8_t* Data, size_t Length)
{
    // Below four 512-bit blocks the setup costs more than it saves.
    if (Length < 256) {
        if constexpr (WithSum)
            *Sum = WordSum(*Sum, Data, Length);
        return FoldPclmulRaw(Register, Data, Length);
    }
    __m512i d0 = Load512(Data), d1 = Load512(Data + 64), d2 = Load512(Data + 128), d3 = Load512(Data + 192);
    __m512i s0 = d0, s1 = d1, s2 = d2, s3 = d3;
    __m512i z0 = _mm512_xor_si512(d0, _mm512_zextsi128_si512(_mm_cvtsi32_si128(int(Register))));
    __m512i z1 = d1, z2 = d2, z3 = d3;
    Data += 256;
    Length -= 256;
    const __m512i k2048 = Constants512(Crc32Tables::Fold2048);
    for (; Length >= 256; Data += 256, Length -= 256) {
        d0 = Load512(Data), d1 = Load512(Data + 64), d2 = Load512(Data + 128), d3 = Load512(Data + 192);
        z0 = FoldInto(z0, k2048, d0);
        z1 = FoldInto(z1, k2048, d1);
        z2 = FoldInto(z2, k2048, d2);
        z3 = FoldInto(z3, k2048, d3);
        if constexpr (WithSum) {
            s0 = AddWords(s0, d0), s1 = AddWords(s1, d1), s2 = AddWords(s2, d2), s3 = AddWords(s3, d3);
        }
    }
    const __m512i k512 = Constants512(Crc32Tables::Fold512);
    z1 = FoldInto(z0, k512, z1);
    z2 = FoldInto(z1, k512, z2);
    z3 = FoldInto(z2, k512, z3);
    for (; Length >= 64; Data += 64, Length -= 64) {
        d0 = Load512(Data);
        z3 = FoldInto(z3, k512, d0);
        if constexpr (WithSum)
            s0 = AddWords(s0, d0);
    }
    if constexpr (WithSum) {
        alignas(64) uint32_t lanes[16];
        _mm512_store_si512(lanes, AddWords(AddWords(s0, s1), AddWords(s2, s3)));
        for (const uint32_t lane : lanes)
            *Sum += lane;
        *Sum = WordSum(*Sum, Data, Length);  // the words of the tail
    }
    // The four 128-bit lanes of z3 are consecutive blocks, earliest first.
    alignas(64) uint8_t blocks[64];
    _mm512_store_si512(blocks, z3);
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    __m128i x = Load(blocks);
    x = _mm_xor_si128(Fold(x, k128), Load(blocks + 16));
    x = _mm_xor_si128(Fold(x, k128), Load(blocks + 32));
    x = _mm_xor_si128(Fold(x, k128), Load(blocks + 48));
    return Finish(x, Data, Length);
}

} // namespace

uint32_t FoldVpclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length)
{
    return FoldVpclmul<false>(Register, nullptr, Data, Length);
}

uint32_t FoldVpclmulSumRaw(uint32_t Register, uint32_t& Sum, const uint8_t* Data, size_t Length)
{
    return FoldVpclmul<true>(Register, &Sum, Data, Length);
}

bool CpuHasPclmul()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

bool CpuHasVpclmul()
{
    return CpuHasPclmul() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
}

} // namespace CheckFigures::Detail

#endif
