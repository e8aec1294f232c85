// The layout a generated list is written in, as one interface: the lines
// before the entries, one line per entry, the lines after them. The generator
// chooses a layout once and then only walks the entries; everything that
// differs between plain text, pre-formatted HTML and an HTML table lives in
// that layout's own file. A new layout is a new implementation of TListLayout,
// a TListLayoutKind for it (listgenerator.h), its case in the generator's
// choice and in the names its lines can hold, and the words that choose it
// (the window's generate items, the command line's --layout).
//
// The parts two layouts share (the HTML head, the text column block) are
// helpers here, so no layout copies another's lines.
#pragma once

#include "lists/listgenerator.h"
#include "lists/textcolumns.h"
#include "platform/atomicfile.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Sends lines to the file, each ended with ending (CR LF unless told);
// after the first failure it writes nothing more.
class TLineOutput final {
public:
    explicit TLineOutput(TAtomicFile& file, std::string_view ending = "\r\n") : m_file(file), m_ending(ending) {}

    void Line(std::string_view text);

private:
    TAtomicFile& m_file;
    std::string_view m_ending;
};

// What every layout writes from. Columns holds the widths over all entries
// (those left out included) and the columns the options ask for.
struct TListLayoutInput {
    const TGenerateOptions& Options;
    TGeneratedKind Kind;
    const TListStamp& Stamp;
    const TTextColumns& Columns;
    TLineOutput& Out;
    std::string_view ListFolder;  // the absolute folder the list is written into
};

class TListLayout {
public:
    virtual ~TListLayout() = default;

    // The lines before the first entry: title block and column headings.
    virtual void Head() = 0;
    // One entry's line; name is the name the list gives it, unescaped.
    virtual void Entry(const TFileEntry& entry, std::string_view name, uint32_t figure) = 0;
    // The lines after the last entry written: the notice of a stop request
    // (stopped), the totals over the entries written, the closing lines.
    virtual void Tail(bool stopped, int64_t count, int64_t total) = 0;
};

namespace ListLayout {

// The title block both HTML layouts open with, up to "Find it at: ".
void WriteHtmlHead(TLineOutput& out, const TListStamp& stamp);
// The lines that close both HTML layouts.
void WriteHtmlEnd(TLineOutput& out);
// Heading and rule of the text columns.
void WriteColumnHeadings(TLineOutput& out, const TTextColumns& columns);
// The closing rule, an empty line and the two totals lines of the text columns.
void WriteColumnTotals(TLineOutput& out, const TTextColumns& columns, int64_t count, int64_t total,
                       const TLocaleFormat& locale);

// The image-data CRC the header carries, if any.
inline std::optional<uint32_t> ImageCRCOf(const TJFIFHeader& header)
{
    return header.FHasImageCRC ? std::optional<uint32_t>(header.FImageCRC32) : std::nullopt;
}

inline constexpr const char* StopNotice = "*** thread has been terminated";

} // namespace ListLayout
