// One line of a verification list, cut into its columns: name, size, optional
// width and height, optional check figure, description. The reader is
// forgiving by dropping, not by guessing: a line that breaks any rule (a size
// field without digits, a malformed "W x H", a check figure that is not eight
// hexadecimal digits) is rejected, which is also what disposes of headings,
// rule lines, totals and HTML markup.
#pragma once

#include "lists/listoptions.h"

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

// The next field of a line in the given layout: blank separated for text
// lists, tab separated for the others (whose lines the converters made tab
// separated). Advances line past it.
std::string_view TakeNextField(std::string_view& line, TListFormat format);

// Cuts line into columns as options say (an SFV line as sfvline.h reads it, a
// hash list's line as hashsumline.h does, of options.CheckKind's hash or any). Returns true and fills parsed when
// the line is accepted; false when a rule rejects it (parsed is then unspecified).
bool ParseListLine(std::string_view line, const TListOptions& options, TParsedLine& parsed);
