// Number and date texts as lists, reports and the grid print them, with the
// locale's thousands separator and day and month abbreviations. One helper for
// every front end, so the window and the command line write the same bytes.
// The locale is read once into a TLocaleFormat value (the C library's locale
// calls are not meant for use from several threads at once) and handed on.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

struct TLocaleFormat {
    std::string ThousandsSeparator = ",";
    std::array<std::string, 7> ShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 12> ShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    // The C library's current locale (setlocale). A locale that names no
    // thousands separator (the POSIX locale) keeps ",", as lists always carried one.
    static TLocaleFormat Current();
};

// The thousands separator lists are written with under a locale that groups
// with localeSeparator, in codeset (nl_langinfo(CODESET)): the locale's own,
// but a blank, which would cut a size into two fields of a text list, becomes
// the no-break space it stands for (or "," where the codeset has none). The
// reader takes every separator written so, whatever the locale it runs under.
std::string WrittenThousandsSeparator(std::string_view localeSeparator, std::string_view codeset);

// The value with the thousands separator and no decimals ("%.0n").
std::string FormatThousands(int64_t value, const TLocaleFormat& locale);

// The date and time as "ddd, d mmm yyyy hh:nn:ss", lower-cased and then with
// every word capitalised: «Wed, 24 Sep 1997 19:29:26».
std::string FormatListDate(const std::tm& time, const TLocaleFormat& locale);
// FormatListDate of the current local time.
std::string FormatListDateNow(const TLocaleFormat& locale);

// A check figure as eight upper-case hexadecimal digits with leading zeros.
std::string FormatCheckFigure(uint32_t figure);

// text padded with blanks to width, behind it ("%-Ns") or in front ("%Ns"); never cut.
std::string PadRight(std::string_view text, size_t width);
std::string PadLeft(std::string_view text, size_t width);
