// The text operations every list layout rests on: cutting a line into fields
// (blank, tab, comma and HTML separated), reading numbers written with any
// thousands separator, reading eight-digit hexadecimal check figures, and the
// small layout helpers the writers use for their columns.
//
// Texts are 8-bit byte strings; letter case means the ASCII letters only.
// The "take" operations work on a line passed in and out as a view: they
// return the field and advance the view past it and the separator they
// consume, so a loop over a line costs time in proportion to the line however
// many fields it holds. A returned view points into the caller's text and is
// valid as long as that text is. Only HexDigitValue and ParseHexNumber fail;
// every other operation accepts any text, the empty text included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A character that is not a hexadecimal digit; what() is
// "Not a hexadecimal digit: " followed by the character.
class EHexDigitError final : public std::invalid_argument {
public:
    explicit EHexDigitError(char digit);
};

// The field from the 1-based position up to the next separator; position moves
// one past that separator (or past the end). A position of 0 scans as from 1,
// but the field then keeps its separator: «Pic001.JPG» with "." gives «Pic001.»
// from 0 and «Pic001» from 1, position 8 both times.
std::string_view TakeDelimitedField(std::string_view text, size_t& position, char separator);

// The text padded with blanks to exactly width characters, alternately in front
// and behind (the odd one in front), or cut to its first width characters.
std::string CenterText(std::string_view text, size_t width);

// The text up to and including the first occurrence of suffix (ignoring case)
// when at least one character follows it; otherwise the text unchanged.
std::string_view CutAfterSuffix(std::string_view text, std::string_view suffix);

// The characters after the last "/", the whole text when there is none.
std::string_view NamePart(std::string_view path);

// The next tag ("<" ... first ">") or run of text from an HTML line. A "<" that
// cannot start a tag (line shorter than four characters, blank or tab after it,
// no ">" left) is a one-character text token, so every call makes progress.
std::string_view TakeHtmlToken(std::string_view& line);
// The same, for a caller that loops over one line: nextClose is the offset of
// the first ">" in line (npos when there is none) and is kept current, so the
// line is searched for ">" only once in all.
std::string_view TakeHtmlToken(std::string_view& line, size_t& nextClose);

// A file name that may hold blanks as long as it holds suffix: everything up to
// the first blank or tab after the suffix's first occurrence (ignoring case);
// the blanks and tabs after it are skipped. Without the suffix, TakeBlankField.
std::string_view TakeSpacedName(std::string_view& line, std::string_view suffix);

// Everything before the first blank or tab; the run of blanks and tabs after
// it is skipped. A line that starts with a blank gives an empty field.
std::string_view TakeBlankField(std::string_view& line);

// The text before the first tab, which is consumed; nothing is trimmed.
std::string_view TakeTabField(std::string_view& line);

// One comma-separated field: leading blanks and tabs skipped; a field opened by
// a double quote runs to the next double quote (no escapes) and everything up
// to and including the next comma is consumed; otherwise the field runs to the
// next comma, which is consumed. The field is not trimmed.
std::string_view TakeCsvField(std::string_view& line);

// Reduces text to the digits of the first number in it, dropping the
// thousands separators of every locale inside it: "'", "," and "." wherever
// they stand, and a blank, a no-break space, a narrow no-break space or a
// typographic apostrophe (U+2019) where three digits follow. «1.234.567 bytes»
// gives «1234567», «9 395» and «9\u202F395» give «9395», «12 3» gives «12»,
// «640x480» gives «640», «abc» gives an empty text.
void CleanNumber(std::string& text);

// True when every character is 0-9 or A-F (upper case only); true when empty.
bool IsHexText(std::string_view text);

// 0-15 for "0"-"9" and "A"-"F"; throws EHexDigitError for anything else.
int HexDigitValue(char digit);

// The value of a hexadecimal text in wrapping 32-bit arithmetic (only the last
// eight digits count, every digit must be valid); 0 for an empty text.
// Throws EHexDigitError on the first invalid digit.
uint32_t ParseHexNumber(std::string_view text);

// The text with every blank replaced by "0" (for "%8X" output).
std::string ZeroFillBlanks(std::string_view text);

// Upper-cases the first lower-case letter at the start and after each blank or
// comma; other characters leave a word start pending: «1st place» → «1St Place».
std::string CapitalizeWords(std::string_view text);

// The text without leading and trailing characters of code 32 or below.
std::string_view TrimControls(std::string_view text);
