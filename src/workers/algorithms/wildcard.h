// The file pattern of the directory search: "*" matches any run of bytes (also
// none), "?" any single byte, every other byte itself with the ASCII letters
// matched ignoring case. Names are bytes, so a pattern works the same on names
// that are not valid UTF-8.
#pragma once

#include <string_view>

bool WildcardMatch(std::string_view pattern, std::string_view name);
