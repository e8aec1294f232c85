/*
 * Turns the text of a bag's manifests into checked lines. The file name gives the hash kind, and
 * each line splits into a lower-cased hex hash and a percent-decoded path. The path is refused
 * unless its letters keep it in the bag, and the decoding runs before that check, so the check
 * sees the path as it will be opened.
 */
#include "lists/bagmanifest.h"

namespace {

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

// The name must hold at least one letter between prefix and ".txt": "manifest-sha256.txt" passes
// "sha256" to HashKindNamed, while "manifest-.txt" (13 letters, 9 + 4) is refused.
std::optional<THashKind> BagManifestKind(std::string_view fileName, std::string_view prefix)
{
    constexpr std::string_view suffix = ".txt";
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.substr(0, prefix.size()) != prefix
        || fileName.substr(fileName.size() - suffix.size()) != suffix)
        return std::nullopt;
    return HashKindNamed(fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size()));
}

std::string DecodeBagPath(std::string_view encoded)
{
    std::string path;
    path.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i) {
        // Only the three encodings named turn into a byte; any other "%" and what follows is
        // copied as it stands, so "a%41" stays "a%41" while "a%25b" becomes "a%b".
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            const char high = encoded[i + 1];
            const char low = LowerAscii(encoded[i + 2]);
            const char decoded = high == '0' && low == 'd' ? '\r'
                                 : high == '0' && low == 'a' ? '\n'
                                 : high == '2' && low == '5' ? '%'
                                                             : '\0';
            if (decoded != '\0') {
                path += decoded;
                i += 2;
                continue;
            }
        }
        path += encoded[i];
    }
    return path;
}

bool BagPathStaysInside(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    for (;;) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // An empty part catches "a//b" and a trailing "/", as in "data/", whose last part is
        // empty.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

std::string ParseBagManifestLine(std::string_view text, THashKind kind, TBagManifestLine& line)
{
    size_t at = 0;
    while (at < text.size() && IsHexDigit(text[at]))
        ++at;
    // The hex run is counted whole, so a hash one digit too long fails as surely as one too short.
    if (at != 2 * HashBytes[kind])
        return "no " + std::string(HashTags[kind]) + " hash at its start";
    line.Hash.resize(at);
    for (size_t i = 0; i < at; ++i)
        line.Hash[i] = LowerAscii(text[i]);
    // The hash and the path are parted by blanks (spaces or tabs); the path
    // itself keeps every blank it holds.
    const size_t pathStart = text.find_first_not_of(" \t", at);
    if (pathStart == at || pathStart == std::string_view::npos)
        return "no path after the hash";
    line.Path = DecodeBagPath(text.substr(pathStart));
    if (!BagPathStaysInside(line.Path))
        return "the path " + line.Path + " leaves the bag";
    return {};
}
