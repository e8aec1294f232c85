// Option codes cross the program's borders as plain numbers: a menu item's
// Tag, a command-line word, a caller's field. Each option enum converts such a
// number once, where it comes in, through its own named converter built on
// EnumFromCode; past that point the code is typed and needs no range check.
// The enum's numeric values are the codes themselves, so a code written out
// (a Tag, a JSON field) reads back as the same option.
#pragma once

#include <optional>

// The enum value numbered code, or nullopt when code lies outside first..last.
template <typename TEnum>
constexpr std::optional<TEnum> EnumFromCode(int code, TEnum first, TEnum last)
{
    if (code < static_cast<int>(first) || code > static_cast<int>(last))
        return std::nullopt;
    return static_cast<TEnum>(code);
}
