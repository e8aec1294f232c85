// The word sum adds the file's little-endian 32-bit words modulo 2^32. Addition
// is associative, so the order does not matter: the SSE2 path (part of every
// x86-64 CPU) keeps four vectors of four lane sums and adds the sixteen lanes
// together at the end; the scalar loop takes what is left, and all of it
// elsewhere.
#include "analysis/wordsum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CheckFigures {

uint32_t WordSum(uint32_t Sum, const uint8_t* Data, size_t Length)
{
    size_t words = Length / 4;
#if defined(__SSE2__)
    if (words >= 16) {
        __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0;
        const auto* block = reinterpret_cast<const __m128i*>(Data);
        for (; words >= 16; words -= 16, block += 4) {
            a0 = _mm_add_epi32(a0, _mm_loadu_si128(block));
            a1 = _mm_add_epi32(a1, _mm_loadu_si128(block + 1));
            a2 = _mm_add_epi32(a2, _mm_loadu_si128(block + 2));
            a3 = _mm_add_epi32(a3, _mm_loadu_si128(block + 3));
        }
        const __m128i all = _mm_add_epi32(_mm_add_epi32(a0, a1), _mm_add_epi32(a2, a3));
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
        Sum += lanes[0] + lanes[1] + lanes[2] + lanes[3];
        Data = reinterpret_cast<const uint8_t*>(block);
    }
#endif
    for (; words > 0; --words, Data += 4)
        Sum += uint32_t(Data[0]) | uint32_t(Data[1]) << 8 | uint32_t(Data[2]) << 16 | uint32_t(Data[3]) << 24;
    return Sum;
}

} // namespace CheckFigures
