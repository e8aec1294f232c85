// The check figure a verification list holds, and the one place that maps
// such a kind to the figure of an examined file. It lives in the model because
// every layer compares by it: verification and pairing by content, the list
// writers and editors, the status texts, the window's grid and details.
//
// The enum's values are the Tags of the window's read items and the codes the
// window stores, so they never change.
#pragma once

#include "model/filehashes.h"
#include "model/jfifheader.h"
#include "model/optioncode.h"

#include <cstdint>
#include <optional>

enum TListCheckKind : uint8_t {
    lkNone = 0,          // no list loaded, or a list without a check figure
    lkCRC32 = 1,
    lkChecksum = 2,
    lkChecksum32K = 3,
    lkMD5 = 4,           // the strong hashes of md5sum/sha*sum lists, in THashKind order
    lkSHA1 = 5,
    lkSHA256 = 6,
    lkSHA512 = 7,
    lkCount
};

constexpr std::optional<TListCheckKind> ListCheckKindFromCode(int code)
{
    return EnumFromCode(code, lkNone, lkSHA512);
}

// The hash kind stands for; nullopt for lkNone and the 32-bit figures.
constexpr std::optional<THashKind> HashKindOf(TListCheckKind kind)
{
    if (kind < lkMD5 || kind > lkSHA512)
        return std::nullopt;
    return THashKind(kind - lkMD5);
}

constexpr TListCheckKind ListCheckKindOf(THashKind kind)
{
    return TListCheckKind(int(lkMD5) + int(kind));
}

// The hashes an examination must take for a list of kind.
constexpr THashKinds HashKindsOf(TListCheckKind kind)
{
    const std::optional<THashKind> hash = HashKindOf(kind);
    return hash ? HashKindBit(*hash) : THashKinds(0);
}

// The figure of kind the header holds. CRC-32 for lkNone, as for a list of
// CRC-32s: lines added from the grid without a loaded list carry CRC-32s. For
// a hash kind, the hash's leading 32 bits: a key that finds the candidates,
// whose whole hashes still have to agree (HashPrefixFigure).
inline uint32_t CheckFigureOf(const TJFIFHeader& header, TListCheckKind kind)
{
    if (const std::optional<THashKind> hash = HashKindOf(kind))
        return HashPrefixFigure(header.FHashes.Hex[*hash]);
    switch (kind) {
    case lkChecksum: return header.FChecksum;
    case lkChecksum32K: return header.FChecksum32K;
    default: return header.FCRC32;
    }
}
