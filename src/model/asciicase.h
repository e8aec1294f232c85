// Letter-case rules that fold only the ASCII letters a-z / A-Z. Every name
// comparison of the tool uses these, so that names which are not valid text in
// any encoding still compare, sort and match the same way everywhere.
#pragma once

#include <string>
#include <string_view>

namespace AsciiCase {

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Byte-wise comparison after upper-casing a-z; bytes compare unsigned; a string
// that ends where the other goes on comes first. Returns <0, 0 or >0.
int Compare(std::string_view a, std::string_view b);

inline bool Equal(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Compare(a, b) == 0;
}

// Position of the first occurrence of needle in haystack ignoring ASCII case,
// or npos. An empty needle is found at 0.
size_t Find(std::string_view haystack, std::string_view needle, size_t from = 0);

} // namespace AsciiCase
