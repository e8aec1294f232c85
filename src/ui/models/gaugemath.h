// The two pieces of arithmetic the progress gauge rests on: turning a
// position within a range into a whole percentage, and a percentage into a
// length in pixels. Both truncate toward zero, so a bar never shows more than
// has been done.
#pragma once

namespace GaugeMath {

// The whole percentage that Part is of Whole, truncated toward zero; 0 when
// Whole is 0. The product Part * 100 is formed in 64 bits, so ranges beyond
// 21 million steps give the right figure instead of a wrapped one. Callers
// pass differences of 32-bit values, so nothing here overflows. The result is
// not clamped: callers clamp to 0..100 where they need to.
long long PercentOf(long long Part, long long Whole);

// Percent per cent of Length, truncated toward zero. The factor 0.01 is taken
// in extended precision, as the gauge has always measured its bars.
int ShareOf(int Percent, int Length);

}  // namespace GaugeMath
