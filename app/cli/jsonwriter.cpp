#include "jsonwriter.h"

#include "model/utf8text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// Whether any of the eight bytes of Word needs more than to be copied into a
// JSON string: a control byte, a quote, a backslash or a byte of 0x80 and up.
// Each test is exact (no byte is flagged that does not match it).
bool AnyByteNeedsCare(uint64_t Word)
{
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    const auto anyZero = [&](uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
    const bool anyBelowSpace = ((Word - 0x20 * ones) & ~Word & highs) != 0;
    return (Word & highs) != 0 || anyBelowSpace || anyZero(Word ^ ('"' * ones)) || anyZero(Word ^ ('\\' * ones));
}

// Length of the run at the start of Text that a JSON string holds as it
// stands: printable ASCII other than the quote and the backslash. Names and
// paths are mostly such runs, looked at eight bytes at a time.
size_t PlainRunLength(std::string_view Text)
{
    size_t length = 0;
    for (uint64_t word; length + 8 <= Text.size(); length += 8) {
        std::memcpy(&word, Text.data() + length, 8);
        if (AnyByteNeedsCare(word))
            break;
    }
    while (length < Text.size()) {
        const unsigned char c = static_cast<unsigned char>(Text[length]);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
            break;
        ++length;
    }
    return length;
}

// RFC 4648 base64: every three bytes become four characters, and a last group
// of one or two bytes is padded with "=" to four.
std::string Base64(std::string_view Bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((Bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < Bytes.size(); i += 3) {
        const size_t count = std::min<size_t>(3, Bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? static_cast<unsigned char>(Bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            text += k <= count ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

} // namespace

void TJsonWriter::AppendKey(std::string_view Key)
{
    if (!m_first)
        m_text += ", ";
    m_first = false;
    // Keys are this program's own names in plain ASCII: nothing to escape.
    m_text += '"';
    m_text += Key;
    m_text += "\": ";
}

void TJsonWriter::AppendQuoted(std::string_view Text)
{
    static const char digits[] = "0123456789abcdef";
    m_text += '"';
    while (!Text.empty()) {
        // Most text is plain ASCII: it goes in by runs, not byte by byte.
        if (const size_t run = PlainRunLength(Text); run != 0) {
            m_text.append(Text.substr(0, run));
            Text.remove_prefix(run);
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(Text[0]);
        size_t used = 1;
        if (c == '"' || c == '\\') {
            m_text += '\\';
            m_text += char(c);
        } else if (c < 0x20) {
            m_text += "\\u00";
            m_text += digits[c >> 4];
            m_text += digits[c & 15];
        } else if (const size_t length = Utf8Text::SequenceLength(Text); length != 0) {
            m_text.append(Text.substr(0, length));
            used = length;
        } else {
            m_text += Utf8Text::ReplacementCharacter;
        }
        Text.remove_prefix(used);
    }
    m_text += '"';
}

TJsonWriter& TJsonWriter::AddString(std::string_view Key, std::string_view Value)
{
    AppendKey(Key);
    AppendQuoted(Value);
    return *this;
}

TJsonWriter& TJsonWriter::AddName(std::string_view Key, std::string_view Value)
{
    AddString(Key, Value);
    if (!Utf8Text::IsValid(Value)) {
        AppendKey(std::string(Key) + "_bytes");
        AppendQuoted(Base64(Value));
    }
    return *this;
}

TJsonWriter& TJsonWriter::AddNumber(std::string_view Key, int64_t Value)
{
    AppendKey(Key);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, Value).ptr;
    m_text.append(digits, end);
    return *this;
}

TJsonWriter& TJsonWriter::AddBool(std::string_view Key, bool Value)
{
    AppendKey(Key);
    m_text += Value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::AddNull(std::string_view Key)
{
    AppendKey(Key);
    m_text += "null";
    return *this;
}

TJsonWriter& TJsonWriter::AddStringArray(std::string_view Key, const std::vector<std::string>& Values)
{
    AppendKey(Key);
    m_text += '[';
    for (size_t i = 0; i < Values.size(); ++i) {
        if (i != 0)
            m_text += ", ";
        AppendQuoted(Values[i]);
    }
    m_text += ']';
    return *this;
}
