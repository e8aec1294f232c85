#include "lists/hashsumline.h"

#include "model/asciicase.h"
#include "model/checklist.h"

namespace {

// Undoes the escaping of an escaped line's name: "\\" and "\n" are the only
// escapes; any other backslash makes the line malformed (nullopt).
std::optional<std::string> Unescape(std::string_view name)
{
    std::string plain;
    plain.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            plain += name[i];
            continue;
        }
        if (++i == name.size())
            return std::nullopt;
        if (name[i] == '\\')
            plain += '\\';
        else if (name[i] == 'n')
            plain += '\n';
        else
            return std::nullopt;
    }
    return plain;
}

// The hash of a line when it is one of the kind (or sets the kind); lower case.
std::optional<std::string> TakeHash(std::string_view hex, std::optional<THashKind>& kind)
{
    const std::optional<THashKind> ofLength = HashKindOfHexLength(hex.size());
    if (!ofLength || (kind && *kind != *ofLength))
        return std::nullopt;
    std::string hash = AsciiCase::ToLower(hex);
    if (hash.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    kind = ofLength;
    return hash;
}

// "SHA256 (name) = hash": the name and hash, or false. The tag must be the
// kind's (or sets it).
bool SplitTagged(std::string_view line, std::optional<THashKind>& kind, std::string_view& name,
                 std::string_view& hash)
{
    const size_t open = line.find(" (");
    const size_t close = line.rfind(") = ");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2)
        return false;
    const std::string_view tag = line.substr(0, open);
    std::optional<THashKind> tagged;
    for (int candidate = 0; candidate < hkCount; ++candidate)
        if (tag == HashTags[candidate])
            tagged = THashKind(candidate);
    if (!tagged || (kind && *kind != *tagged))
        return false;
    name = line.substr(open + 2, close - open - 2);
    hash = line.substr(close + 4);
    return HashKindOfHexLength(hash.size()) == tagged;
}

// "hash  name" or "hash *name": the name and hash, or false.
bool SplitPlain(std::string_view line, std::string_view& name, std::string_view& hash)
{
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 2 > line.size() || (line[blank + 1] != ' ' && line[blank + 1] != '*'))
        return false;
    hash = line.substr(0, blank);
    name = line.substr(blank + 2);
    return true;
}

} // namespace

bool ParseHashSumLine(std::string_view line, std::optional<THashKind>& kind, TParsedLine& parsed)
{
    // A CR left by a line reader that split at LF only.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
        return false;
    const bool escaped = line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    std::string_view name;
    std::string_view hex;
    std::optional<THashKind> lineKind = kind;
    if (!SplitTagged(line, lineKind, name, hex) && !SplitPlain(line, name, hex))
        return false;
    const std::optional<std::string> hash = TakeHash(hex, lineKind);
    if (!hash)
        return false;
    std::optional<std::string> path = escaped ? Unescape(name) : std::string(name);
    if (!path)
        return false;
    std::string_view relative = *path;
    while (relative.size() > 2 && relative.substr(0, 2) == "./")
        relative.remove_prefix(2);
    if (relative.empty())
        return false;
    kind = lineKind;
    parsed.Name = ListLineName(relative);
    parsed.Size = SizeNotListed;
    parsed.Width = 0;
    parsed.Height = 0;
    parsed.Hash = *hash;
    parsed.CheckFigure = HashPrefixFigure(parsed.Hash);
    parsed.HasImageCRC = false;
    parsed.ImageCRC32 = 0;
    parsed.Description.clear();
    return true;
}

std::string HashSumLine(THashKind kind, std::string_view hash, std::string_view name, bool tagged)
{
    std::string escapedName;
    bool escaped = false;
    for (const char c : name) {
        if (c == '\\' || c == '\n') {
            escapedName += c == '\\' ? "\\\\" : "\\n";
            escaped = true;
        } else {
            escapedName += c;
        }
    }
    std::string line = escaped ? "\\" : "";
    if (tagged)
        line += std::string(HashTags[kind]) + " (" + escapedName + ") = " + std::string(hash);
    else
        line += std::string(hash) + "  " + escapedName;
    return line;
}
