#include "model/commonpath.h"

#include "model/asciicase.h"

#include <algorithm>

namespace CommonPath {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

// True when `text` ends after n characters or goes on with a separator.
bool EndsOrSeparatesAt(std::string_view text, size_t n)
{
    return text.size() == n || IsSeparator(text[n]);
}

} // namespace

std::string Of(const std::vector<std::string>& directories)
{
    std::string common = directories.front();
    for (size_t line = 1; line < directories.size(); ++line) {
        const std::string& directory = directories[line];
        const size_t limit = std::min(common.size(), directory.size());
        size_t n = 0;
        while (n < limit && AsciiCase::Upper(common[n]) == AsciiCase::Upper(directory[n]))
            ++n;
        if (EndsOrSeparatesAt(common, n) && EndsOrSeparatesAt(directory, n)) {
            common.resize(n);
            continue;
        }
        size_t cut = n;
        while (cut > 0 && !IsSeparator(common[cut - 1]))
            --cut;
        // cut is one past the last separator among the first n characters;
        // the part ends before that separator, or is empty without one.
        common.resize(cut > 0 ? cut - 1 : 0);
    }
    return common;
}

std::string_view Below(std::string_view path, std::string_view common)
{
    std::string_view rest = path;
    const bool separates = !common.empty() && common.back() == '/';
    if (common.size() <= path.size() && AsciiCase::Equal(path.substr(0, common.size()), common)
        && (separates || EndsOrSeparatesAt(path, common.size())))
        rest.remove_prefix(common.size());
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    return rest;
}

} // namespace CommonPath
