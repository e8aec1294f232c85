// The strong hashes an examination can take besides the 32-bit figures: MD5,
// SHA-1, SHA-256 and SHA-512, the hashes of the checksum files other tools
// keep. Each is held as lower-case hexadecimal text, the form every such file
// and the JSON lines use, and is empty when it was not asked for or the file
// could not be read: an empty text is "no hash", never the hash of nothing.
#pragma once

#include "model/optioncode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum THashKind : uint8_t {
    hkMD5 = 0,
    hkSHA1 = 1,
    hkSHA256 = 2,
    hkSHA512 = 3,
    hkCount
};

// A set of hash kinds, one bit per kind.
using THashKinds = uint8_t;

constexpr THashKinds HashKindBit(THashKind kind)
{
    return THashKinds(1u << kind);
}

// The lower-case names the command line, the JSON keys and the list layouts
// ("md5" for the md5sum layout) use, in kind order.
inline constexpr const char* HashNames[hkCount] = {"md5", "sha1", "sha256", "sha512"};
// The names the tagged ("SHA256 (name) = hash") lines give, in kind order.
inline constexpr const char* HashTags[hkCount] = {"MD5", "SHA1", "SHA256", "SHA512"};
// Digest lengths in bytes, in kind order.
inline constexpr size_t HashBytes[hkCount] = {16, 20, 32, 64};

// The kind numbered code (the Tags of the window's hash list items).
constexpr std::optional<THashKind> HashKindFromCode(int code)
{
    return EnumFromCode(code, hkMD5, hkSHA512);
}

constexpr std::optional<THashKind> HashKindNamed(std::string_view name)
{
    for (int kind = 0; kind < hkCount; ++kind)
        if (name == HashNames[kind])
            return THashKind(kind);
    return std::nullopt;
}

// The kind whose hexadecimal digest has length digits; nullopt for none.
constexpr std::optional<THashKind> HashKindOfHexLength(size_t digits)
{
    for (int kind = 0; kind < hkCount; ++kind)
        if (digits == 2 * HashBytes[kind])
            return THashKind(kind);
    return std::nullopt;
}

struct TFileHashes {
    std::array<std::string, hkCount> Hex;

    bool Has(THashKind kind) const { return !Hex[kind].empty(); }
};

// The first eight hexadecimal digits of hex as a number, the 32-bit figure a
// hash stands as where figures are keys; 0 for a text shorter than that.
constexpr uint32_t HashPrefixFigure(std::string_view hex)
{
    if (hex.size() < 8)
        return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 8; ++i) {
        const char c = hex[i];
        const uint32_t digit = c >= '0' && c <= '9' ? uint32_t(c - '0')
                               : c >= 'a' && c <= 'f' ? uint32_t(c - 'a' + 10)
                               : c >= 'A' && c <= 'F' ? uint32_t(c - 'A' + 10)
                                                      : 0;
        value = value << 4 | digit;
    }
    return value;
}
