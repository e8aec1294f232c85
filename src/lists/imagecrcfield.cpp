/*
 * Writes an image CRC as a field with the "image2:" prefix and reads such fields back. Reading
 * accepts "image2:" for image-data CRCs or "image:" for scan-data ones and reports which through
 * kind.
 */
#include "lists/imagecrcfield.h"

#include "lists/localeformat.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"
#include "model/jfifheader.h"

namespace {

constexpr std::string_view Prefix = "image2:";
constexpr std::string_view ScanDataPrefix = "image:";
constexpr size_t Digits = 8;

} // namespace

std::string ImageCRCField(uint32_t crc)
{
    return std::string(Prefix) + FormatCheckFigure(crc);
}

bool ReadImageCRCField(std::string_view field, uint32_t& crc, uint8_t& kind)
{
    // The field must be longer than the 8 hex digits. The prefix is whatever precedes the last
    // eight characters and is compared without regard to case.
    if (field.size() <= Digits)
        return false;
    const std::string_view prefix = field.substr(0, field.size() - Digits);
    const bool current = AsciiCase::Equal(prefix, Prefix);
    if (!current && !AsciiCase::Equal(prefix, ScanDataPrefix))
        return false;
    // The digits are upper-cased before they are checked and parsed, so lower-case hex is
    // accepted.
    const std::string digits = AsciiCase::ToUpper(field.substr(prefix.size()));
    if (!IsHexText(digits))
        return false;
    crc = ParseHexNumber(digits);
    kind = current ? icImageData : icScanData;
    return true;
}
