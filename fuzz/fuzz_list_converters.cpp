// Feeds arbitrary text to the HTML row and CSV converters, one line at a time
// and as a list of lines. The converted lines must agree with the one-line
// forms, and a converted line is never longer than what it came from (CSV) or
// than twice it (HTML: a field and its tab per character at most).
#include "lists/lineconverters.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }

    std::vector<std::string> rows = lines;
    HtmlRowsToTabLines(rows);
    size_t kept = 0;
    for (const std::string& line : lines) {
        const auto row = HtmlRowToTabLine(line);
        if (!row)
            continue;
        if (kept >= rows.size() || rows[kept++] != *row || row->size() > 2 * line.size())
            std::abort();
    }
    if (kept != rows.size())
        std::abort();

    std::vector<std::string> csv = lines;
    CsvLinesToTabLines(csv);
    if (csv.size() != lines.size())
        std::abort();
    for (size_t i = 0; i < lines.size(); ++i)
        if (csv[i] != CsvLineToTabLine(lines[i]) || csv[i].size() > lines[i].size())
            std::abort();
    return 0;
}
