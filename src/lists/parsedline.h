// A line of a verification list as the readers of every layout give it: its
// name, size, dimensions, check figure or hash, image-data CRC and
// description. Each layout's reader (listline.h for the program's own lists,
// sfvline.h, hashsumline.h) fills one; all of them name the photo by one rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TParsedLine {
    std::string Name;          // in the line's own letter case, ".JPG" appended when it has no "."
    int64_t Size = 0;          // SizeNotListed when the list carries no sizes
    int32_t Width = 0;         // 0 when the list carries no dimensions or the line "0 x 0"
    int32_t Height = 0;
    uint32_t CheckFigure = 0;  // 0 when the list carries no check figure; a hash's leading 32 bits
    std::string Hash;          // a hash list's lower-case hash; empty in the other layouts
    bool HasImageCRC = false;  // the line carries an image-CRC field (imagecrcfield.h)
    uint32_t ImageCRC32 = 0;
    uint8_t ImageCRCKind = 0;  // which one (TImageCRCKind)
    std::string Description;   // trimmed; may be empty
};

// The name a line gives, as the list holds it: cut after ".JPG" (so marked
// names such as "PHOTO.JPG.BAD" name the photo), ".JPG" appended when it holds
// no dot at all; letter case kept.
std::string ListLineName(std::string_view name);
