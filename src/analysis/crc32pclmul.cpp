// The 128-bit CRC-32 folding kernel (PCLMULQDQ, SSE4.1); built for those
// instructions alone, run only where the CPU has them.
#if defined(__x86_64__)

#include "analysis/crc32fold.h"

namespace CheckFigures::Detail {

uint32_t FoldPclmulRaw(uint32_t Register, const uint8_t* Data, size_t Length)
{
    // Under 64 bytes there is no full step of four blocks, so slicing does it all.
    if (Length < 64)
        return SliceBy8Raw(Register, Data, Length);
    // The running register enters as the first four bytes XORed, in the low lane.
    __m128i x0 = _mm_xor_si128(Load(Data), _mm_cvtsi32_si128(int(Register)));
    __m128i x1 = Load(Data + 16);
    __m128i x2 = Load(Data + 32);
    __m128i x3 = Load(Data + 48);
    Data += 64;
    Length -= 64;
    const __m128i k512 = Constants128(Crc32Tables::Fold512);
    // Four independent accumulators, each folded forward 512 bits and XORed with its block of the
    // next 64 bytes.
    for (; Length >= 64; Data += 64, Length -= 64) {
        x0 = _mm_xor_si128(Fold(x0, k512), Load(Data));
        x1 = _mm_xor_si128(Fold(x1, k512), Load(Data + 16));
        x2 = _mm_xor_si128(Fold(x2, k512), Load(Data + 32));
        x3 = _mm_xor_si128(Fold(x3, k512), Load(Data + 48));
    }
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    // Each accumulator folds 128 bits into the next, earliest first; Finish takes x3 with any
    // 16-byte blocks and tail left.
    x1 = _mm_xor_si128(Fold(x0, k128), x1);
    x2 = _mm_xor_si128(Fold(x1, k128), x2);
    x3 = _mm_xor_si128(Fold(x2, k128), x3);
    return Finish(x3, Data, Length);
}

uint32_t MultiplyModPPclmul(uint32_t A, uint32_t B)
{
    const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi32_si128(int(A)), _mm_cvtsi32_si128(int(B)), 0x00);
    return ReduceProduct(uint64_t(_mm_cvtsi128_si64(product)));
}

} // namespace CheckFigures::Detail

#endif
