// The 32-bit word sum behind the "checksum" and "32K checksum" figures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace CheckFigures {

// Sum, continued, plus every little-endian 32-bit word of Data[0, Length),
// modulo 2^32. The last Length mod 4 bytes fill no word and are not counted,
// so a caller taking a file in pieces hands over pieces of whole words.
uint32_t WordSum(uint32_t Sum, const uint8_t* Data, size_t Length);

} // namespace CheckFigures
