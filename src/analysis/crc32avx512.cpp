// The CRC-32 folding kernel on 512-bit registers (VPCLMULQDQ with AVX-512F,
// and BW for the marker flags);
// built for those instructions alone, run only where the CPU has them.
#if defined(__x86_64__)

#include "analysis/crc32fold.h"

namespace CheckFigures::Detail {

namespace {

struct TZmm {
    static constexpr size_t Bytes = 64;
    static constexpr const uint64_t (&FoldFour)[2] = Crc32Tables::Fold2048;
    static constexpr const uint64_t (&FoldOne)[2] = Crc32Tables::Fold512;

    static __m512i Load(const uint8_t* Data) { return _mm512_loadu_si512(Data); }
    static void Store(uint8_t* Out, __m512i Value) { _mm512_storeu_si512(Out, Value); }
    static __m512i Constants(const uint64_t (&Pair)[2])
    {
        const auto lo = int64_t(Pair[0]), hi = int64_t(Pair[1]);
        return _mm512_set_epi64(hi, lo, hi, lo, hi, lo, hi, lo);
    }
    // Both products and Next in one three-way XOR.
    static __m512i FoldInto(__m512i Acc, __m512i K, __m512i Next)
    {
        return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(Acc, K, 0x00),
                                         _mm512_clmulepi64_epi128(Acc, K, 0x11), Next, 0x96);
    }
    static __m512i AddWords(__m512i Sums, __m512i Data) { return _mm512_add_epi32(Sums, Data); }
    static __m512i WithRegister(__m512i First, uint32_t Register)
    {
        return _mm512_xor_si512(First, _mm512_zextsi128_si512(_mm_cvtsi32_si128(int(Register))));
    }
    // Per byte of Here (the register loaded from At): nonzero where an FF is
    // followed by anything but 00. FF - FE saturates to 1 and anything else
    // to 0; the minimum with the next byte keeps that 1 only when the next
    // byte is not 0.
    static __m512i MarkerCandidates(const uint8_t* At, __m512i Here)
    {
        return _mm512_min_epu8(_mm512_subs_epu8(Here, _mm512_set1_epi8(char(0xFE))), _mm512_loadu_si512(At + 1));
    }
    // 1 when any of the four registers from At holds a possible marker.
    static uint8_t MarkerAt(const uint8_t* At, __m512i D0, __m512i D1, __m512i D2, __m512i D3)
    {
        const __m512i any = _mm512_or_si512(
            _mm512_or_si512(MarkerCandidates(At, D0), MarkerCandidates(At + Bytes, D1)),
            _mm512_or_si512(MarkerCandidates(At + 2 * Bytes, D2), MarkerCandidates(At + 3 * Bytes, D3)));
        return _mm512_test_epi64_mask(any, any) != 0;
    }
};

} // namespace

uint32_t FoldVpclmul512Raw(uint32_t Register, uint32_t* Sum, const uint8_t* Data, size_t Length)
{
    return FoldWideRaw<TZmm>(Register, Sum, Data, Length);
}

uint32_t FoldVpclmul512FlagsRaw(uint32_t Register, uint32_t& Sum, uint8_t* Flags, const uint8_t* Data, size_t Length)
{
    return FoldWide<TZmm, true, true>(Register, &Sum, Flags, Data, Length);
}

} // namespace CheckFigures::Detail

#endif
