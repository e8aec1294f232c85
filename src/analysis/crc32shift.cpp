// Moving a CRC-32 along the message by multiplication (crc32.h): the CRC of A
// followed by B is CRC(A) * x^(8|B|) + CRC(B) modulo the generator P, which
// holds for the preset and complemented form as well (zlib's crc32_combine).
//
// Polynomials below P are held as the register holds them, reflected: bit 31
// is x^0 and bit 0 is x^31. A product is a carry-less multiplication and a
// reduction (Detail::ReduceProduct); the powers x^(8n) come from a table of x^(8 d 16^k) for each
// hexadecimal digit d of n, so a shift costs at most eight products, and one
// of x^(-8 d 16^k) for shifting back, so that going back a few bytes (over a
// marker at the end of a chunk) costs a product or two as well.
#include "analysis/crc32.h"

#include "analysis/crc32kernels.h"

namespace CheckFigures {

namespace {

constexpr uint32_t One = 0x80000000u;
constexpr uint32_t XToTheEighth = One >> 8;

// A * B mod P, a bit at a time; the tables are made with it at compile time.
constexpr uint32_t MultiplyModP(uint32_t A, uint32_t B)
{
    uint64_t product = 0;
    for (int i = 0; i < 32; ++i)
        product ^= (uint64_t(B) << i) & (0 - uint64_t(A >> i & 1));
    return Detail::ReduceProduct(product);
}

// The same, by the CPU's carry-less multiplication where it has one.
uint32_t MultiplyModPFast(uint32_t A, uint32_t B)
{
#if defined(__x86_64__)
    static const bool pclmul = Detail::CpuHasPclmul();
    if (pclmul)
        return Detail::MultiplyModPPclmul(A, B);
#endif
    return MultiplyModP(A, B);
}

// Of[k][d] = Base^(d 16^k) mod P.
struct TPowers {
    uint32_t Of[8][16];
};

constexpr TPowers MakePowers(uint32_t Base)
{
    TPowers powers{};
    uint32_t base = Base;  // Base^(16^k)
    for (auto& row : powers.Of) {
        row[0] = One;
        for (int d = 1; d < 16; ++d)
            row[d] = MultiplyModP(row[d - 1], base);
        for (int square = 0; square < 4; ++square)
            base = MultiplyModP(base, base);
    }
    return powers;
}

// Powers^N mod P.
template <uint32_t (*Multiply)(uint32_t, uint32_t) = MultiplyModP>
constexpr uint32_t Power(const TPowers& Powers, uint32_t N)
{
    uint32_t power = One;
    for (int digit = 0; N != 0; ++digit, N >>= 4)
        if ((N & 15) != 0)
            power = Multiply(power, Powers.Of[digit][N & 15]);
    return power;
}

constexpr TPowers Forwards = MakePowers(XToTheEighth);

// x^8 comes back to 1 after this many steps (x does, for this P), so any
// shift, forwards or backwards, is one below it, and x^-8 = x^(8 (Period - 1)).
constexpr int64_t Period = 0xFFFFFFFF;
static_assert(Power(Forwards, uint32_t(Period)) == One, "x^8 must have a period dividing 2^32 - 1");
static_assert(Power(Forwards, 1) == XToTheEighth && MultiplyModP(One, 0x12345678u) == 0x12345678u);

constexpr TPowers Backwards = MakePowers(Power(Forwards, uint32_t(Period - 1)));
static_assert(MultiplyModP(Power(Backwards, 1), XToTheEighth) == One);

} // namespace

uint32_t Crc32Shift(uint32_t Crc, int64_t Bytes)
{
    const int64_t steps = Bytes % Period;
    if (steps == 0)
        return Crc;
    const uint32_t power = steps > 0 ? Power<MultiplyModPFast>(Forwards, uint32_t(steps))
                                     : Power<MultiplyModPFast>(Backwards, uint32_t(-steps));
    return MultiplyModPFast(Crc, power);
}

uint32_t Crc32Combine(uint32_t CrcA, uint32_t CrcB, int64_t LengthB)
{
    return Crc32Shift(CrcA, LengthB) ^ CrcB;
}

} // namespace CheckFigures
