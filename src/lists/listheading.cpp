/*
 * Recognises a list's column heading line and reports which columns it names. ReadListHeading
 * screens the line cheaply for its format and turns CSV and HTML rows into tab fields. It then
 * hands them to ReadTitles, which matches titles from the fixed table in column order and fills in
 * the heading's flags and check kind. KindConflictMessage words the refusal when the heading's
 * check kind differs from the chosen one.
 */
#include "lists/listheading.h"

#include "lists/lineconverters.h"
#include "lists/tokenizer.h"
#include "model/asciicase.h"

#include <string>

namespace {

// The columns in the order every layout writes them.
enum TColumn : uint8_t { ctName, ctSize, ctDimension, ctCheckFigure, ctImageCRC, ctDescription };

struct TTitle {
    std::string_view Text;
    TColumn Column;
    // Only check-figure titles set Kind; all others keep lkNone.
    TListCheckKind Kind = lkNone;
};

// The text layout's titles and the HTML table's, which say the same at length.
constexpr TTitle Titles[] = {
    {"Filename", ctName},
    {"File name", ctName},
    {"Filesize", ctSize},
    {"Size (bytes)", ctSize},
    {"W x H", ctDimension},
    {"Width X Height", ctDimension},
    {"CRC-32", ctCheckFigure, lkCRC32},
    {"Checksum", ctCheckFigure, lkChecksum},
    {"32K CSum", ctCheckFigure, lkChecksum32K},
    {"32K Checksum", ctCheckFigure, lkChecksum32K},
    {"Image CRC", ctImageCRC},
    {"Description", ctDescription},
};

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t';
}

// The title that line begins with, followed by a blank, a tab or the end.
const TTitle* TitleAt(std::string_view line)
{
    // Titles are tried in table order and the first that fits wins. Because a separator or the end
    // must follow, "Filenames" matches no title.
    for (const TTitle& title : Titles) {
        const std::string_view text = title.Text;
        if (line.size() >= text.size() && AsciiCase::Equal(line.substr(0, text.size()), text)
            && (line.size() == text.size() || IsSeparator(line[text.size()])))
            return &title;
    }
    return nullptr;
}

std::optional<TListHeading> ReadTitles(std::string_view fields)
{
    TListHeading heading;
    int previous = -1;
    int titles = 0;
    for (;;) {
        while (!fields.empty() && IsSeparator(fields.front()))
            fields.remove_prefix(1);
        if (fields.empty())
            break;
        const TTitle* title = TitleAt(fields);
        // Requiring a strictly higher column number rejects both wrong order and repeats. In
        // "Filename CRC-32 Filesize", Filesize fails because ctSize (1) is not above ctCheckFigure
        // (3). The first title must be a name title.
        if (!title || int(title->Column) <= previous || (previous < 0 && title->Column != ctName))
            return std::nullopt;
        previous = title->Column;
        ++titles;
        fields.remove_prefix(title->Text.size());
        switch (title->Column) {
        case ctSize: heading.Size = true; break;
        case ctDimension: heading.Dimension = true; break;
        case ctCheckFigure: heading.Kind = title->Kind; break;
        case ctImageCRC: heading.ImageCRC = true; break;
        case ctDescription: heading.Description = true; break;
        case ctName: break;
        }
    }
    // A name title alone is no heading: "Filename" by itself gives titles = 1 and nothing.
    if (titles < 2)
        return std::nullopt;
    return heading;
}

} // namespace

std::optional<TListHeading> ReadListHeading(std::string_view line, TListFormat format)
{
    // Most lines are entries: only a line that mentions a name title at all
    // is cut into fields.
    const std::string_view trimmed = TrimControls(line);
    switch (format) {
    case lfText:
    case lfTabDelimited:
        // Only lines beginning with "File" in any letter case go on; both name titles start that
        // way.
        if (!AsciiCase::Equal(trimmed.substr(0, 4), "File"))
            return std::nullopt;
        return ReadTitles(trimmed);
    case lfCsv:
        // For CSV the only test before converting the line is whether an F or f appears anywhere
        // in it.
        if (trimmed.find('F') == std::string_view::npos && trimmed.find('f') == std::string_view::npos)
            return std::nullopt;
        return ReadTitles(CsvLineToTabLine(trimmed));
    case lfHtmlTable:
        if (const std::optional<std::string> row = HtmlRowToTabLine(trimmed))
            return ReadTitles(*row);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::string KindConflictMessage(TListCheckKind listed, TListCheckKind chosen)
{
    // Every kind other than the two checksums, lkNone included, is worded as CRC-32.
    const auto title = [](TListCheckKind kind) -> std::string {
        switch (kind) {
        case lkChecksum: return "Checksum";
        case lkChecksum32K: return "32K checksum";
        default: return "CRC-32";
        }
    };
    return "The list's heading names " + title(listed) + " figures, but " + title(chosen) + " was chosen";
}
