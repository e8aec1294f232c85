#include "lists/tokenizer.h"

#include "model/asciicase.h"

#include <cstring>

namespace {

constexpr auto npos = std::string_view::npos;

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Offset of the first blank or tab at or after from, or npos.
size_t FindBlankOrTab(std::string_view text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (IsBlankOrTab(text[i]))
            return i;
    return npos;
}

size_t SkipBlanksAndTabs(std::string_view text, size_t from)
{
    while (from < text.size() && IsBlankOrTab(text[from]))
        ++from;
    return from;
}

// Returns the first length characters of line and removes them.
std::string_view TakeFront(std::string_view& line, size_t length)
{
    const std::string_view field = line.substr(0, length);
    line.remove_prefix(length);
    return field;
}

// The field ends at end (npos: the whole line); the blanks and tabs after it go too.
std::string_view TakeUpToBlank(std::string_view& line, size_t end)
{
    if (end == npos)
        return TakeFront(line, line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(SkipBlanksAndTabs(line, end));
    return field;
}

} // namespace

EHexDigitError::EHexDigitError(char digit)
    : std::invalid_argument(std::string("Not a hexadecimal digit: ") + digit)
{
}

std::string_view TakeDelimitedField(std::string_view text, size_t& position, char separator)
{
    const bool keepSeparator = position == 0;
    const size_t start = keepSeparator ? 1 : position;
    size_t i = start;
    while (i <= text.size() && text[i - 1] != separator)
        ++i;
    const bool onSeparator = i <= text.size();
    const size_t fieldStart = start - 1;
    size_t fieldEnd = i - 1;
    if (onSeparator) {
        ++i;
        if (keepSeparator)
            ++fieldEnd;
    }
    position = i;
    if (fieldStart >= text.size())
        return {};
    return text.substr(fieldStart, fieldEnd - fieldStart);
}

std::string CenterText(std::string_view text, size_t width)
{
    if (width < text.size())
        return std::string(text.substr(0, width));
    const size_t blanks = width - text.size();
    const size_t front = blanks - blanks / 2;
    std::string out(front, ' ');
    out += text;
    out.append(blanks / 2, ' ');
    return out;
}

std::string_view CutAfterSuffix(std::string_view text, std::string_view suffix)
{
    const size_t at = AsciiCase::Find(text, suffix);
    if (at == npos || at + suffix.size() >= text.size())
        return text;
    return text.substr(0, at + suffix.size());
}

std::string_view NamePart(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == npos ? path : path.substr(slash + 1);
}

std::string_view TakeHtmlToken(std::string_view& line)
{
    size_t nextClose = line.find('>');
    return TakeHtmlToken(line, nextClose);
}

std::string_view TakeHtmlToken(std::string_view& line, size_t& nextClose)
{
    size_t length;
    if (line.size() >= 4 && line[0] == '<' && !IsBlankOrTab(line[1]) && nextClose != npos) {
        length = nextClose + 1;  // a tag, up to and including its first ">"
    } else if (line.empty() || line[0] != '<') {
        length = line.find('<');  // a run of text up to the next "<", or the rest
        if (length == npos)
            length = line.size();
    } else {
        length = 1;  // a "<" that starts no tag is text of its own
    }
    const std::string_view token = TakeFront(line, length);
    if (nextClose != npos) {
        nextClose = nextClose >= length ? nextClose - length : line.find('>');
    }
    return token;
}

std::string_view TakeSpacedName(std::string_view& line, std::string_view suffix)
{
    size_t scanFrom = suffix.empty() ? npos : AsciiCase::Find(line, suffix);
    if (scanFrom == npos)
        scanFrom = 0;
    return TakeUpToBlank(line, FindBlankOrTab(line, scanFrom));
}

std::string_view TakeBlankField(std::string_view& line)
{
    return TakeUpToBlank(line, FindBlankOrTab(line, 0));
}

std::string_view TakeTabField(std::string_view& line)
{
    const size_t tab = line.find('\t');
    if (tab == npos)
        return TakeFront(line, line.size());
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    return field;
}

std::string_view TakeCsvField(std::string_view& line)
{
    line.remove_prefix(SkipBlanksAndTabs(line, 0));
    if (line.empty())
        return {};
    if (line[0] != '"') {
        const size_t comma = line.find(',');
        if (comma == npos)
            return TakeFront(line, line.size());
        const std::string_view field = line.substr(0, comma);
        line.remove_prefix(comma + 1);
        return field;
    }
    line.remove_prefix(1);
    const size_t closing = line.find('"');
    if (closing == npos)
        return TakeFront(line, line.size());
    const std::string_view field = line.substr(0, closing);
    // Whatever stands between the closing quote and the next comma is lost.
    const size_t comma = line.find(',', closing + 1);
    line.remove_prefix(comma == npos ? line.size() : comma + 1);
    return field;
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the thousands separator at the start of text that only
// groups digits: a blank, a no-break space (U+00A0, also as the lone Latin-1
// byte), a narrow no-break space (U+202F) or a right single quotation mark
// (U+2019, the typographic apostrophe), each followed by exactly three
// digits; 0 when none stands there. These are what locales group with
// besides the "'", "," and "." that CleanNumber skips wherever they stand.
size_t GroupingSeparatorLength(std::string_view text)
{
    static constexpr std::string_view separators[] = {" ", "\xC2\xA0", "\xA0", "\xE2\x80\xAF", "\xE2\x80\x99"};
    for (const std::string_view separator : separators) {
        if (text.substr(0, separator.size()) != separator)
            continue;
        const std::string_view group = text.substr(separator.size());
        const bool threeDigits = group.size() >= 3 && IsDigit(group[0]) && IsDigit(group[1]) && IsDigit(group[2])
                                 && (group.size() == 3 || !IsDigit(group[3]));
        return threeDigits ? separator.size() : 0;
    }
    return 0;
}

} // namespace

void CleanNumber(std::string& text)
{
    size_t read = 0;
    while (read < text.size() && !IsDigit(text[read]))
        ++read;
    size_t write = 0;
    while (read < text.size()) {
        const char c = text[read];
        if (IsDigit(c)) {
            text[write++] = c;
            ++read;
        } else if (c == '\'' || c == ',' || c == '.') {
            ++read;
        } else if (const size_t separator = GroupingSeparatorLength(std::string_view(text).substr(read))) {
            read += separator;
        } else {
            break;  // anything else ends the number
        }
    }
    text.resize(write);
}

bool IsHexText(std::string_view text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

int HexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    throw EHexDigitError(digit);
}

uint32_t ParseHexNumber(std::string_view text)
{
    // Read from the right, as place values; digits beyond the eighth shift out
    // of 32 bits but are still checked.
    uint32_t value = 0;
    uint32_t place = 1;
    for (size_t i = text.size(); i-- > 0;) {
        value += static_cast<uint32_t>(HexDigitValue(text[i])) * place;
        place <<= 4;
    }
    return value;
}

std::string ZeroFillBlanks(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == ' ')
            c = '0';
    return out;
}

std::string CapitalizeWords(std::string_view text)
{
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        if (wordStart) {
            if (c >= 'a' && c <= 'z') {
                c = AsciiCase::Upper(c);
                wordStart = false;
            }
        } else if (c == ' ' || c == ',') {
            wordStart = true;
        }
    }
    return out;
}

std::string_view TrimControls(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}
