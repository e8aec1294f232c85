#include "lists/listline.h"

#include "lists/hashsumline.h"
#include "lists/htmlentities.h"
#include "lists/imagecrcfield.h"
#include "lists/sfvline.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"
#include "model/checklist.h"

#include <limits>

namespace {

// The decimal value of a field after CleanNumber; a value beyond limit counts
// as 0, as does an empty text. Sizes take the whole signed 64-bit range (files
// of 2 GiB and more are real), dimensions the signed 32-bit one.
int64_t CleanDecimal(std::string_view field, int64_t limit)
{
    std::string digits(field);
    CleanNumber(digits);
    int64_t value = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        if (value > (limit - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

// True when CleanDecimal's 0 stands for digits that are not all zeros: a
// value beyond its limit.
bool BeyondLimit(int64_t value, std::string_view digits)
{
    return value == 0 && digits.find_first_not_of('0') != std::string_view::npos;
}

// The dimension the next blank-separated field gives; false when it holds no
// digits or a value beyond 32 bits.
bool TakeDimension(std::string_view& from, int32_t& value)
{
    std::string digits(TakeBlankField(from));
    CleanNumber(digits);
    const int64_t number = CleanDecimal(digits, std::numeric_limits<int32_t>::max());
    value = int32_t(number);
    return !digits.empty() && !BeyondLimit(number, digits);
}

// Width, "x" or "*", height, each blank separated; both above 0, or both
// exactly 0: "0 x 0" is how lists write a file whose header gave no size
// (no JPEG at all, an empty file, a file cut before its frame header).
bool TakeDimensions(std::string_view& from, int32_t& width, int32_t& height)
{
    if (!TakeDimension(from, width))
        return false;
    const std::string_view by = TakeBlankField(from);
    if (!AsciiCase::Equal(by, "X") && by != "*")
        return false;
    if (!TakeDimension(from, height))
        return false;
    return (width > 0 && height > 0) || (width == 0 && height == 0);
}

std::string Decoded(std::string_view text, bool decode)
{
    return decode ? DecodeHtmlEntities(text) : std::string(text);
}

// Takes the image-CRC field when it is the next field of rest; leaves rest
// as it was otherwise, for the description.
void TakeImageCRC(std::string_view& rest, bool text, TParsedLine& parsed)
{
    std::string_view after = rest;
    const std::string_view field = text ? TakeBlankField(after) : TrimControls(TakeTabField(after));
    parsed.HasImageCRC = ReadImageCRCField(field, parsed.ImageCRC32, parsed.ImageCRCKind);
    if (parsed.HasImageCRC) {
        rest = after;
    } else {
        parsed.ImageCRC32 = 0;
        parsed.ImageCRCKind = 0;
    }
}

} // namespace

std::string_view TakeNextField(std::string_view& line, TListFormat format)
{
    return format == lfText ? TakeBlankField(line) : TakeTabField(line);
}

bool ParseListLine(std::string_view line, const TListOptions& options, TParsedLine& parsed)
{
    if (options.Format == lfSfv)
        return ParseSfvLine(line, parsed);
    if (options.Format == lfHashSum) {
        std::optional<THashKind> kind = HashKindOf(options.CheckKind);
        return ParseHashSumLine(line, kind, parsed);
    }
    parsed.Hash.clear();
    const bool text = options.Format == lfText;
    std::string_view rest = line;

    const std::string_view nameField = text && options.AllowSpacedNames
                                           ? TakeSpacedName(rest, ".JPG")
                                           : TakeNextField(rest, options.Format);
    parsed.Name = ListLineName(Decoded(nameField, options.DecodeEntities));

    parsed.Size = SizeNotListed;
    if (options.HasSize) {
        std::string size(TakeNextField(rest, options.Format));
        CleanNumber(size);
        if (size.empty())
            return false;
        parsed.Size = CleanDecimal(size, std::numeric_limits<int64_t>::max());
        if (BeyondLimit(parsed.Size, size) || (parsed.Size <= 100 && !options.ColumnsNamed))
            return false;
    }

    parsed.Width = 0;
    parsed.Height = 0;
    if (options.HasDimensions) {
        if (text) {
            if (!TakeDimensions(rest, parsed.Width, parsed.Height))
                return false;
        } else {
            // Whatever follows the height inside the cell is ignored.
            std::string_view cell = TrimControls(TakeTabField(rest));
            if (!TakeDimensions(cell, parsed.Width, parsed.Height))
                return false;
        }
    }

    parsed.CheckFigure = 0;
    if (options.HasCheckFigure) {
        const std::string figure = AsciiCase::ToUpper(TakeNextField(rest, options.Format));
        if (figure.size() != 8 || !IsHexText(figure))
            return false;
        parsed.CheckFigure = ParseHexNumber(figure);
    }
    TakeImageCRC(rest, text, parsed);

    const std::string_view description = text ? TrimControls(rest) : TrimControls(TakeTabField(rest));
    parsed.Description = Decoded(description, options.DecodeEntities);
    return true;
}
