/*
 * Escapes text for HTML lists and decodes it again. EscapeHtml replaces the four special
 * characters, and EscapeHtmlCell also turns tabs and edge blanks into numeric references.
 * DecodeHtmlEntities scans for '&' and accepts only the four named entities and numeric references
 * whose ';' falls within a short window. Numeric references are written out as UTF-8, so decoding
 * an escaped text gives back the original.
 */
#include "lists/htmlentities.h"

#include "model/asciicase.h"

#include <cstdint>

namespace {

// Longest reference decoded: "&#x10FFFF;" and "&#1114111;" are 10.
constexpr size_t MaxEntityLength = 10;

void AppendUtf8(std::string& out, uint32_t code)
{
    // UTF-8 takes one to four bytes by range; for example, 0xE9 gives 0xC3 0xA9. The only caller
    // passes values from 1 to 0x10FFFF.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The code point of a numeric reference body ("#60", "#x3C"), or -1.
int64_t NumericReference(std::string_view body)
{
    if (body.size() < 2 || body[0] != '#')
        return -1;
    // A body of just "#x" leaves no digits and fails.
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return -1;
    int64_t value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * (hex ? 16 : 10) + digit;
        // The range is checked after each digit, so a long digit string is refused before it can
        // overflow.
        if (value > 0x10FFFF)
            return -1;
    }
    // NUL and the UTF-16 surrogates name no character.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    return value;
}

} // namespace

std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string DecodeHtmlEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        i = amp + 1;
        // The search for ';' covers only the nine characters after the '&', so a stray '&' does
        // not scan the rest of the text; "&#x10FFFF;" just fits, with its ';' at amp + 9.
        const size_t semicolon = text.substr(0, amp + MaxEntityLength).find(';', i);
        if (semicolon == std::string_view::npos) {
            // With no ';' in reach, the '&' is kept and scanning resumes right after it.
            out += '&';
            continue;
        }
        const std::string_view body = text.substr(i, semicolon - i);
        if (AsciiCase::Equal(body, "amp"))
            out += '&';
        else if (AsciiCase::Equal(body, "lt"))
            out += '<';
        else if (AsciiCase::Equal(body, "gt"))
            out += '>';
        else if (AsciiCase::Equal(body, "quot"))
            out += '"';
        else if (const int64_t code = NumericReference(body); code > 0)
            AppendUtf8(out, uint32_t(code));
        else {
            out += '&';  // not an entity: keep the text and look on after the "&"
            continue;
        }
        i = semicolon + 1;
    }
    return out;
}

std::string EscapeHtmlCell(std::string_view text)
{
    // For an all-blank text, leading is the whole length and trailing is zero, so each blank is
    // escaped once; "  a " gives two leading blanks and one trailing.
    const size_t first = text.find_first_not_of(' ');
    const size_t leading = first == std::string_view::npos ? text.size() : first;
    const size_t last = text.find_last_not_of(' ');
    const size_t trailing = last == std::string_view::npos ? 0 : text.size() - 1 - last;
    std::string cell;
    for (size_t i = 0; i < leading; ++i)
        cell += "&#32;";
    for (const char c : EscapeHtml(text.substr(leading, text.size() - leading - trailing))) {
        // Tabs are replaced after EscapeHtml, which leaves them alone. Inner blanks stay as they
        // are.
        if (c == '\t')
            cell += "&#9;";
        else
            cell += c;
    }
    for (size_t i = 0; i < trailing; ++i)
        cell += "&#32;";
    return cell;
}
