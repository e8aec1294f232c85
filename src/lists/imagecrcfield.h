// The optional column that carries a file's image-data CRC-32 (every byte but
// the metadata segments, analysis/imagedatacrc.h, which stays the same when
// only metadata changes). It is written as one field, "image2:" and eight
// hexadecimal digits, right after the check figure. Lists of earlier versions
// carry "image:" and eight digits there: the CRC of the entropy-coded data
// alone, which is read back with that meaning (icScanData), so such a list
// keeps telling metadata edits from damage.
//
// The prefix is what lets a reader tell the field from every other column
// without an option: no size, dimension or check figure starts with a letter
// and a colon, so a list without the column reads as it always has. Only a
// description that itself begins with exactly such a field would be taken
// for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "image2:" followed by the CRC as eight upper-case hexadecimal digits.
std::string ImageCRCField(uint32_t crc);

// The width of ImageCRCField's text, for padding a line without one.
inline constexpr size_t ImageCRCFieldWidth = 15;

// True, with crc and kind (TImageCRCKind) set, when field is exactly an
// image-CRC field of either kind ("image2:" or "image:" in any letter case and
// eight hexadecimal digits in any letter case); false and both unchanged
// otherwise.
bool ReadImageCRCField(std::string_view field, uint32_t& crc, uint8_t& kind);
