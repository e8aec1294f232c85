// CRC-32, from the definition to the kernels that run here.
//
// Definition. Read the file as one long polynomial over GF(2): bit 0 of byte 0
// is the coefficient of the highest power ("reflected" bit order). The CRC is
// the remainder of (message * x^32) divided by the generator polynomial
// P = x^32 + x^26 + x^23 + ... + 1 (0xEDB88320 when written reflected), taken
// with the register preset to all ones and complemented at the end.
//
// One byte at a time. Dividing bit by bit is a shift and a conditional XOR of
// the polynomial per bit. The eight steps for one byte depend only on the low
// byte of (register XOR data byte), so they are precomputed into a 256-entry
// table: reg = (reg >> 8) ^ CRCTable[(reg ^ byte) & 0xFF]. About one byte per
// cycle-and-a-half: the look-ups form one long dependency chain.
//
// Slicing by 8. Take eight bytes at once: XOR the register into the first four,
// then each byte's contribution is that byte followed by k zero bytes, k = 7..0;
// table Slice[k] holds exactly that. Eight independent look-ups XORed together
// replace eight dependent ones: several times faster, and it runs anywhere.
// This is the portable kernel and the one that finishes every tail.
//
// Folding. A CRC is linear: CRC(A * x^D + B) = CRC(A * (x^D mod P) + B). So a
// 128-bit block A lying D bits before block B can be replaced by a value of at
// most 96 bits that is congruent to A * x^D, XORed into B, without changing the
// CRC. Split A into its quadwords H (earlier bytes) and L: A * x^D =
// H * x^(D+64) + L * x^D, and each product is one carry-less multiplication of
// a quadword by a 32-bit constant (x^e mod P), which PCLMULQDQ does in one
// instruction. The reflected bit order shifts every product by one place and a
// 32-bit constant held in the low half of a quadword stands for itself times
// x^32, so the constants are x^(D+31) mod P and x^(D-33) mod P
// (scripts/gen_crc32_tables.py writes them and checks them against zlib).
//
// The kernels keep four independent accumulators, so four multiplications
// overlap: with 128-bit registers each one folds by D = 512 bits per 64-byte
// step; with VPCLMULQDQ on 512-bit registers each holds four blocks and folds
// by D = 2048 bits per 256-byte step. At the end the accumulators fold into one
// another and down to a single 128-bit block R. The CRC register of the whole
// input is then R * x^32 mod P, which is just the CRC (register 0, no
// complement) of R's sixteen bytes, done by the slicing kernel; the last few
// bytes of the input that fill no whole block follow the same way. The
// running CRC enters by XORing its register into the first four bytes.
//
// The word sum (wordsum.cpp) needs the same bytes, so the wide kernels can add
// them up from the registers they have loaded anyway (Crc32WithWordSum): one
// walk over a chunk instead of two. The 512-bit kernel also flags the blocks
// where a JPEG marker may begin (Crc32WithWordSumAndFlags), for the CRC of
// the image data (imagedatacrc.cpp): a few byte operations per register,
// next to the carry-less multiplications that bound the walk anyway.
//
// The fastest kernel is picked once, at run time, from what the CPU reports
// (__builtin_cpu_supports): 512-bit registers with AVX-512, 256-bit ones with
// AVX2 (CPUs with the wide carry-less multiply but no AVX-512), 128-bit ones
// with PCLMULQDQ, slicing anywhere else. Each x86 kernel lives in a file built
// for its own instruction set (src/CMakeLists.txt), so the rest of the program
// is built for the x86-64 baseline and runs on any x86-64 or other CPU.
#include "analysis/crc32.h"

#include "analysis/crc32kernels.h"
#include "analysis/wordsum.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace CheckFigures {

namespace Detail {

uint32_t SliceBy8Raw(uint32_t Register, const uint8_t* Data, size_t Length)
{
    using Crc32Tables::Slice;
    while (Length >= 8) {
        const uint32_t low = (uint32_t(Data[0]) | uint32_t(Data[1]) << 8 | uint32_t(Data[2]) << 16
                              | uint32_t(Data[3]) << 24) ^ Register;
        Register = Slice[7][low & 0xFF] ^ Slice[6][(low >> 8) & 0xFF] ^ Slice[5][(low >> 16) & 0xFF]
                 ^ Slice[4][low >> 24] ^ Slice[3][Data[4]] ^ Slice[2][Data[5]] ^ Slice[1][Data[6]]
                 ^ Slice[0][Data[7]];
        Data += 8;
        Length -= 8;
    }
    while (Length-- > 0)
        Register = (Register >> 8) ^ CRCTable[(Register ^ *Data++) & 0xFF];
    return Register;
}

#if defined(__x86_64__)
bool CpuHasPclmul()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}
#endif

} // namespace Detail

namespace {

template <uint32_t (*Raw)(uint32_t, const uint8_t*, size_t)>
uint32_t Complemented(uint32_t Crc, const uint8_t* Data, size_t Length)
{
    return ~Raw(~Crc, Data, Length);
}

// A wide kernel without its word sum, and with it.
template <uint32_t (*Raw)(uint32_t, uint32_t*, const uint8_t*, size_t)>
uint32_t CrcOnly(uint32_t Crc, const uint8_t* Data, size_t Length)
{
    return ~Raw(~Crc, nullptr, Data, Length);
}

template <uint32_t (*Raw)(uint32_t, uint32_t*, const uint8_t*, size_t)>
uint32_t CrcWithSum(uint32_t Crc, uint32_t& Sum, const uint8_t* Data, size_t Length)
{
    return ~Raw(~Crc, &Sum, Data, Length);
}

template <uint32_t (*Raw)(uint32_t, uint32_t&, uint8_t*, const uint8_t*, size_t)>
uint32_t CrcWithSumAndFlags(uint32_t Crc, uint32_t& Sum, uint8_t* Flags, const uint8_t* Data, size_t Length)
{
    return ~Raw(~Crc, Sum, Flags, Data, Length);
}

#if defined(__x86_64__)
// What the CPU offers; the checks also ask that the operating system saves the
// wide registers.
using Detail::CpuHasPclmul;

bool CpuHasVpclmul256()
{
    return CpuHasPclmul() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
}

bool CpuHasVpclmul512()
{
    return CpuHasPclmul() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("vpclmulqdq");
}
#endif

// The Function of the fastest kernel that has one (the kernels are listed
// slowest first), or null: UpdateWithSum, the fused word sum, or
// UpdateWithSumAndFlags, which also sets the marker flags.
template <auto TCrc32Kernel::*Function>
auto FastestWith()
{
    std::remove_cvref_t<decltype(std::declval<const TCrc32Kernel&>().*Function)> fastest = nullptr;
    for (const TCrc32Kernel& kernel : Crc32Kernels())
        if (kernel.*Function)
            fastest = kernel.*Function;
    return fastest;
}

} // namespace

uint32_t Crc32ByteWise(uint32_t Crc, const uint8_t* Data, size_t Length)
{
    uint32_t reg = ~Crc;
    while (Length-- > 0)
        reg = (reg >> 8) ^ CRCTable[(reg ^ *Data++) & 0xFF];
    return ~reg;
}

std::vector<TCrc32Kernel> Crc32Kernels()
{
    std::vector<TCrc32Kernel> kernels{{"byte-wise", Crc32ByteWise},
                                      {"slice-by-8", Complemented<Detail::SliceBy8Raw>}};
#if defined(__x86_64__)
    using namespace Detail;
    if (CpuHasPclmul())
        kernels.push_back({"pclmulqdq", Complemented<FoldPclmulRaw>});
    if (CpuHasVpclmul256())
        kernels.push_back({"vpclmulqdq-avx2", CrcOnly<FoldVpclmul256Raw>, CrcWithSum<FoldVpclmul256Raw>});
    if (CpuHasVpclmul512())
        kernels.push_back({"vpclmulqdq-avx512", CrcOnly<FoldVpclmul512Raw>, CrcWithSum<FoldVpclmul512Raw>,
                           CrcWithSumAndFlags<FoldVpclmul512FlagsRaw>});
#endif
    return kernels;
}

uint32_t Crc32(uint32_t Crc, const uint8_t* Data, size_t Length)
{
    static const TCrc32Function best = Crc32Kernels().back().Update;
    return best(Crc, Data, Length);
}

uint32_t Crc32WithWordSum(uint32_t Crc, uint32_t& Sum, const uint8_t* Data, size_t Length)
{
    static const TCrc32SumFunction fused = FastestWith<&TCrc32Kernel::UpdateWithSum>();
    if (fused)
        return fused(Crc, Sum, Data, Length);
    Sum = WordSum(Sum, Data, Length);
    return Crc32(Crc, Data, Length);
}

uint32_t Crc32WithWordSumAndFlags(uint32_t Crc, uint32_t& Sum, uint8_t* Flags, const uint8_t* Data, size_t Length)
{
    static const TCrc32FlagsFunction flagging = FastestWith<&TCrc32Kernel::UpdateWithSumAndFlags>();
    if (flagging)
        return flagging(Crc, Sum, Flags, Data, Length);
    std::memset(Flags, 1, (Length + MarkerFlagBlock - 1) / MarkerFlagBlock);
    return Crc32WithWordSum(Crc, Sum, Data, Length);
}

} // namespace CheckFigures
