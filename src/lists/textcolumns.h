// The column layout of plain-text lists, shared by the generated text lists,
// the pre-formatted block of HTML lists and the clipboard reports: a heading
// line, a rule line, one line per entry and the two totals lines. Columns are
// separated by two blanks; the name column is padded to the widest name and
// never cut, so a short list's heading can be wider than its rule.
#pragma once

#include "lists/localeformat.h"
#include "model/listcheckkind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TTextColumns {
    size_t NameWidth = 0;
    size_t DescriptionWidth = 0;  // the length of the description rule
    bool Size = true;
    bool Dimension = true;
    bool CheckFigure = true;
    std::string CheckTitle;       // "CRC-32", "Checksum", "32K CSum"; empty: the heading has none
    bool ImageCRC = false;        // the image-CRC field after the check figure (imagecrcfield.h)
    bool Description = true;

    std::string HeadingLine() const;
    std::string RuleLine() const;
    // A size of SizeNotListed leaves the size cell blank; so does an imageCRC
    // of none the image-CRC cell.
    std::string EntryLine(std::string_view name, int64_t size, int32_t width, int32_t height,
                          uint32_t figure, std::string_view description, const TLocaleFormat& locale,
                          std::optional<uint32_t> imageCRC = std::nullopt) const;
};

// The heading of the check figure column of a list of kind: "CRC-32",
// "Checksum", "32K CSum"; empty for lkNone and the hashes, which no text
// column holds.
constexpr const char* CheckColumnTitle(TListCheckKind kind)
{
    switch (kind) {
    case lkCRC32: return "CRC-32";
    case lkChecksum: return "Checksum";
    case lkChecksum32K: return "32K CSum";
    default: return "";
    }
}

// "%4d x %4d" of width and height; "   0 x    0" when either is not above 0
// (a header that gave no frame size, or one with a height of 0), which is
// how a reader tells a file without dimensions from a malformed line.
std::string DimensionText(int32_t width, int32_t height);

// "Count of files: " and "Total of sizes: " lines, padded behind to 4 and 10 places.
std::string CountOfFilesLine(int64_t count, const TLocaleFormat& locale);
std::string TotalOfSizesLine(int64_t total, const TLocaleFormat& locale);

// The ".JPG" cut that lists apply to every name they print.
std::string_view ListedName(std::string_view name);
