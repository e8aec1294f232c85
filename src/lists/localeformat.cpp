/*
 * Turns numbers, dates and check figures into the texts lists are written with. Current reads the
 * C library's locale once into a TLocaleFormat; the formatting functions only read the value they
 * are handed. The padding helpers never shorten their text.
 */
#include "lists/localeformat.h"

#include "lists/tokenizer.h"
#include "model/asciicase.h"

#include <clocale>
#include <cstdio>
#include <langinfo.h>

TLocaleFormat TLocaleFormat::Current()
{
    TLocaleFormat format;
    // A null or empty separator keeps the default ",".
    if (const std::lconv* conventions = std::localeconv();
        conventions && conventions->thousands_sep && *conventions->thousands_sep)
        format.ThousandsSeparator = WrittenThousandsSeparator(conventions->thousands_sep, ::nl_langinfo(CODESET));
    // ABDAY_1 and ABMON_1 start at Sunday and January, the order of ShortDays, ShortMonths and
    // tm_wday, tm_mon. An empty name keeps the English default.
    for (int day = 0; day < 7; ++day)
        if (const char* name = ::nl_langinfo(nl_item(ABDAY_1 + day)); name && *name)
            format.ShortDays[size_t(day)] = name;
    for (int month = 0; month < 12; ++month)
        if (const char* name = ::nl_langinfo(nl_item(ABMON_1 + month)); name && *name)
            format.ShortMonths[size_t(month)] = name;
    return format;
}

std::string WrittenThousandsSeparator(std::string_view localeSeparator, std::string_view codeset)
{
    // Only a single blank is replaced; every other separator, multi-byte ones included, is written
    // as the locale gives it.
    if (localeSeparator != " ")
        return std::string(localeSeparator);
    const bool utf8 = AsciiCase::Equal(codeset, "UTF-8") || AsciiCase::Equal(codeset, "utf8");
    return utf8 ? "\xC2\xA0" : ",";
}

std::string FormatThousands(int64_t value, const TLocaleFormat& locale)
{
    // Negated in unsigned arithmetic, so the smallest int64_t gives 2^63 without overflow.
    const uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before digit i when the digits from i onwards are a multiple of three:
        // for 1234567, before i=1 (6 left) and i=4 (3 left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += locale.ThousandsSeparator;
        out += digits[i];
    }
    return out;
}

std::string FormatListDate(const std::tm& time, const TLocaleFormat& locale)
{
    char clock[32];
    // The modulo keeps a too large tm_wday or tm_mon inside the arrays.
    std::string text = locale.ShortDays[size_t(time.tm_wday % 7)];
    text += ", ";
    text += std::to_string(time.tm_mday);
    text += ' ';
    text += locale.ShortMonths[size_t(time.tm_mon % 12)];
    std::snprintf(clock, sizeof clock, " %04d %02d:%02d:%02d", time.tm_year + 1900, time.tm_hour,
                  time.tm_min, time.tm_sec);
    text += clock;
    // Lower-casing first makes upper-case locale abbreviations come out as "Wed" and "Sep" too.
    return CapitalizeWords(AsciiCase::ToLower(text));
}

std::string FormatListDateNow(const TLocaleFormat& locale)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return FormatListDate(local, locale);
}

std::string FormatCheckFigure(uint32_t figure)
{
    char text[16];
    // "%8X" pads with blanks, which become zeros: 0xABC gives "     ABC" and then "00000ABC".
    std::snprintf(text, sizeof text, "%8X", figure);
    return ZeroFillBlanks(text);
}

std::string PadRight(std::string_view text, size_t width)
{
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

std::string PadLeft(std::string_view text, size_t width)
{
    // Text at or above width comes back whole.
    std::string out = text.size() < width ? std::string(width - text.size(), ' ') : std::string();
    out += text;
    return out;
}
