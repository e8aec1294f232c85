// The CRC-32 folding kernel on 256-bit registers (VPCLMULQDQ with AVX2, as on
// CPUs that have the wide carry-less multiply but not AVX-512); built for
// those instructions alone, run only where the CPU has them.
#if defined(__x86_64__)

#include "analysis/crc32fold.h"

namespace CheckFigures::Detail {

namespace {

struct TYmm {
    static constexpr size_t Bytes = 32;
    static constexpr const uint64_t (&FoldFour)[2] = Crc32Tables::Fold1024;
    static constexpr const uint64_t (&FoldOne)[2] = Crc32Tables::Fold256;

    static __m256i Load(const uint8_t* Data) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Data)); }
    static void Store(uint8_t* Out, __m256i Value) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out), Value); }
    static __m256i Constants(const uint64_t (&Pair)[2])
    {
        const auto lo = int64_t(Pair[0]), hi = int64_t(Pair[1]);
        return _mm256_set_epi64x(hi, lo, hi, lo);
    }
    static __m256i FoldInto(__m256i Acc, __m256i K, __m256i Next)
    {
        return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(Acc, K, 0x00),
                                                 _mm256_clmulepi64_epi128(Acc, K, 0x11)),
                                Next);
    }
    static __m256i AddWords(__m256i Sums, __m256i Data) { return _mm256_add_epi32(Sums, Data); }
    static __m256i WithRegister(__m256i First, uint32_t Register)
    {
        return _mm256_xor_si256(First, _mm256_set_epi32(0, 0, 0, 0, 0, 0, 0, int(Register)));
    }
};

} // namespace

uint32_t FoldVpclmul256Raw(uint32_t Register, uint32_t* Sum, const uint8_t* Data, size_t Length)
{
    return FoldWideRaw<TYmm>(Register, Sum, Data, Length);
}

} // namespace CheckFigures::Detail

#endif
