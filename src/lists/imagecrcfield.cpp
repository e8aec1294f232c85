#include "lists/imagecrcfield.h"

#include "lists/localeformat.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"

namespace {

constexpr std::string_view Prefix = "image:";

} // namespace

std::string ImageCRCField(uint32_t crc)
{
    return std::string(Prefix) + FormatCheckFigure(crc);
}

bool ReadImageCRCField(std::string_view field, uint32_t& crc)
{
    if (field.size() != ImageCRCFieldWidth || !AsciiCase::Equal(field.substr(0, Prefix.size()), Prefix))
        return false;
    const std::string digits = AsciiCase::ToUpper(field.substr(Prefix.size()));
    if (!IsHexText(digits))
        return false;
    crc = ParseHexNumber(digits);
    return true;
}
