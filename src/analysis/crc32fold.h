// The carry-less-multiply folding shared by the x86 CRC-32 kernels
// (crc32.cpp explains the folding). Only the kernel files include this, each
// built for the instruction set of its kernel; everything here has internal
// linkage, so no copy built for one instruction set can stand in for another.
#pragma once

#if !defined(__x86_64__) || !defined(__PCLMUL__) || !defined(__SSE4_1__)
#error "crc32fold.h belongs to the x86 kernels, built with PCLMULQDQ and SSE4.1"
#endif

#include "analysis/crc32.h"
#include "analysis/crc32kernels.h"
#include "analysis/crc32tables.h"
#include "analysis/wordsum.h"

#include <immintrin.h>

#include <cstring>

namespace CheckFigures::Detail {
namespace {

inline __m128i Constants128(const uint64_t (&Pair)[2])
{
    return _mm_set_epi64x(int64_t(Pair[1]), int64_t(Pair[0]));
}

// Acc * x^D mod P (congruent, at most 96 bits), for the D of K.
inline __m128i Fold(__m128i Acc, __m128i K)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(Acc, K, 0x00), _mm_clmulepi64_si128(Acc, K, 0x11));
}

inline __m128i Load(const uint8_t* Data)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data));
}

// Folds 16-byte blocks into Acc while they last, then turns Acc and the
// remaining tail bytes into the register value.
inline uint32_t Finish(__m128i Acc, const uint8_t* Data, size_t Length)
{
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    for (; Length >= 16; Data += 16, Length -= 16)
        Acc = _mm_xor_si128(Fold(Acc, k128), Load(Data));
    alignas(16) uint8_t block[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(block), Acc);
    return SliceBy8Raw(SliceBy8Raw(0, block, sizeof block), Data, Length);
}

// The folding kernel on registers wider than one block. V describes the
// register: Vector holds Bytes / 16 consecutive 128-bit blocks; FoldFour and
// FoldOne are the constants that fold a register forward by four registers
// and by one; Load, Store, Constants (a pair in every block), FoldInto (Acc *
// x^D mod P XOR Next), AddWords and WithRegister (the running CRC XORed into
// the first four bytes) do the work. WithSum adds the word sum of the same
// bytes to *Sum from the registers the CRC has loaded anyway. WithFlags also
// sets one flag per step of four registers (MarkerFlagBlock bytes) from
// V::MarkerAt, which looks at the next byte of each too, so a step is
// flagged only when a byte after it is there to be read; the steps left at
// the end are flagged unseen.
template <typename V, bool WithSum, bool WithFlags = false>
uint32_t FoldWide(uint32_t Register, uint32_t* Sum, uint8_t* Flags, const uint8_t* Data, size_t Length)
{
    constexpr size_t Bytes = V::Bytes, Step = 4 * Bytes, Lookahead = WithFlags ? 1 : 0;
    static_assert(!WithFlags || Step == MarkerFlagBlock, "one flag per step");
    // Below four registers' worth the setup costs more than it saves.
    if (Length < Step + Lookahead) {
        if constexpr (WithFlags)
            std::memset(Flags, 1, (Length + Step - 1) / Step);
        if constexpr (WithSum)
            *Sum = WordSum(*Sum, Data, Length);
        return FoldPclmulRaw(Register, Data, Length);
    }
    auto d0 = V::Load(Data), d1 = V::Load(Data + Bytes), d2 = V::Load(Data + 2 * Bytes),
         d3 = V::Load(Data + 3 * Bytes);
    if constexpr (WithFlags)
        *Flags++ = V::MarkerAt(Data, d0, d1, d2, d3);
    auto s0 = d0, s1 = d1, s2 = d2, s3 = d3;
    auto z0 = V::WithRegister(d0, Register), z1 = d1, z2 = d2, z3 = d3;
    Data += Step;
    Length -= Step;
    const auto kFour = V::Constants(V::FoldFour);
    for (; Length >= Step + Lookahead; Data += Step, Length -= Step) {
        d0 = V::Load(Data), d1 = V::Load(Data + Bytes), d2 = V::Load(Data + 2 * Bytes),
        d3 = V::Load(Data + 3 * Bytes);
        if constexpr (WithFlags)
            *Flags++ = V::MarkerAt(Data, d0, d1, d2, d3);
        z0 = V::FoldInto(z0, kFour, d0);
        z1 = V::FoldInto(z1, kFour, d1);
        z2 = V::FoldInto(z2, kFour, d2);
        z3 = V::FoldInto(z3, kFour, d3);
        if constexpr (WithSum) {
            s0 = V::AddWords(s0, d0), s1 = V::AddWords(s1, d1), s2 = V::AddWords(s2, d2),
            s3 = V::AddWords(s3, d3);
        }
    }
    if constexpr (WithFlags)
        std::memset(Flags, 1, (Length + Step - 1) / Step);
    const auto kOne = V::Constants(V::FoldOne);
    z1 = V::FoldInto(z0, kOne, z1);
    z2 = V::FoldInto(z1, kOne, z2);
    z3 = V::FoldInto(z2, kOne, z3);
    for (; Length >= Bytes; Data += Bytes, Length -= Bytes) {
        d0 = V::Load(Data);
        z3 = V::FoldInto(z3, kOne, d0);
        if constexpr (WithSum)
            s0 = V::AddWords(s0, d0);
    }
    if constexpr (WithSum) {
        alignas(64) uint32_t lanes[Bytes / 4];
        V::Store(reinterpret_cast<uint8_t*>(lanes), V::AddWords(V::AddWords(s0, s1), V::AddWords(s2, s3)));
        for (const uint32_t lane : lanes)
            *Sum += lane;
        *Sum = WordSum(*Sum, Data, Length);  // the words of the tail
    }
    // The blocks of z3 are consecutive, earliest first.
    alignas(64) uint8_t blocks[Bytes];
    V::Store(blocks, z3);
    const __m128i k128 = Constants128(Crc32Tables::Fold128);
    __m128i x = Load(blocks);
    for (size_t block = 16; block < Bytes; block += 16)
        x = _mm_xor_si128(Fold(x, k128), Load(blocks + block));
    return Finish(x, Data, Length);
}

// The wide kernel on V, adding the word sum to *Sum when Sum is given.
template <typename V>
uint32_t FoldWideRaw(uint32_t Register, uint32_t* Sum, const uint8_t* Data, size_t Length)
{
    return Sum ? FoldWide<V, true>(Register, Sum, nullptr, Data, Length)
               : FoldWide<V, false>(Register, nullptr, nullptr, Data, Length);
}

} // namespace
} // namespace CheckFigures::Detail
