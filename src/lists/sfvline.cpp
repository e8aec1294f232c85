#include "lists/sfvline.h"

#include "lists/localeformat.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"
#include "model/checklist.h"

#include <algorithm>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanksBehind(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool ParseSfvLine(std::string_view line, TParsedLine& parsed)
{
    const std::string_view trimmed = TrimControls(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return false;
    // Leading blanks stay with the name; only the end of the line is trimmed
    // (a CR left by a line reader that split at LF only included).
    const std::string_view text = line.substr(0, size_t(trimmed.end() - line.begin()));
    const size_t lastBlank = text.find_last_of(" \t");
    if (lastBlank == std::string_view::npos)
        return false;
    const std::string figure = AsciiCase::ToUpper(text.substr(lastBlank + 1));
    if (figure.size() != 8 || !IsHexText(figure))
        return false;
    const std::string_view name = TrimBlanksBehind(text.substr(0, lastBlank));
    if (name.empty())
        return false;
    // SFV files made on Windows name files below folders with backslashes.
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    parsed.Name = ListLineName(path);
    parsed.Size = SizeNotListed;
    parsed.Width = 0;
    parsed.Height = 0;
    parsed.CheckFigure = ParseHexNumber(figure);
    parsed.Hash.clear();
    parsed.HasImageCRC = false;
    parsed.ImageCRC32 = 0;
    parsed.ImageCRCKind = 0;
    parsed.Description.clear();
    return true;
}

std::string SfvLine(std::string_view name, uint32_t crc)
{
    std::string line(name);
    line += ' ';
    line += FormatCheckFigure(crc);
    return line;
}
