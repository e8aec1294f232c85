/*
 * Checks UTF-8 one sequence at a time: SequenceLength decodes the sequence at the front of a view,
 * and IsValid and Repaired walk the text by the lengths it returns, with Repaired stepping one
 * byte on where it returns 0.
 */
#include "model/utf8text.h"

#include <cstdint>

namespace Utf8Text {

size_t SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t min = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000;
    else
        return 0;
    if (text.size() < length)
        return 0;
    // 0x7F >> length keeps the lead's payload bits: for E2 82 AC, length 3 gives mask 0x0F and
    // code 0x2, then 0x20AC after both continuation bytes.
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // min rejects overlong forms such as E0 80 80, which decodes to 0.
    return code >= min && code <= 0x10FFFF && !surrogate ? length : 0;
}

bool IsValid(std::string_view text)
{
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string Repaired(std::string_view text)
{
    std::string repaired;
    repaired.reserve(text.size());
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            repaired += ReplacementCharacter;
            text.remove_prefix(1);
        } else {
            repaired += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return repaired;
}

} // namespace Utf8Text
