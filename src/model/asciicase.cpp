/*
 * Folds letter case for the ASCII letters only. ToUpper and ToLower fold a copy byte by byte.
 * Compare and Find fold each byte as they compare it, so they make no folded copies.
 */
#include "model/asciicase.h"

namespace AsciiCase {

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = Upper(c);
    return out;
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

int Compare(std::string_view a, std::string_view b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        // Equal bytes are the common case in sorted names with shared prefixes.
        if (a[i] == b[i])
            continue;
        // Upper-cased bytes compare unsigned, so bytes above 127 sort after every letter. For
        // example, 'a' against 'B' compares 'A' with 'B' and gives -1.
        const auto x = static_cast<unsigned char>(Upper(a[i]));
        const auto y = static_cast<unsigned char>(Upper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // When one name is a prefix of the other, the shorter comes first: "ab" against "ABC" gives
    // -1.
    return a.size() < b.size() ? -1 : 1;
}

size_t Find(std::string_view haystack, std::string_view needle, size_t from)
{
    if (needle.size() > haystack.size())
        return std::string_view::npos;
    // The bound stops the window before the end of haystack. An empty needle is found at from when
    // from is within the text.
    for (size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Upper(haystack[i + k]) == Upper(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

} // namespace AsciiCase
