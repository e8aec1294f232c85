// The grid's display choices that are codes rather than check marks: which
// check figure the figure column shows and how much of a path the name column
// shows. The codes are the Tags of their radio items.
#pragma once

#include "lists/listoptions.h"
#include "model/optioncode.h"

#include <cstdint>
#include <optional>

// The check figure the grid shows (Tags of "Show CRC", "Show Checksum",
// "Show 32K Checksum"), and the index of its column heading.
enum TShownFigure : uint8_t {
    sfCRC32 = 0,
    sfChecksum = 1,
    sfChecksum32K = 2,
    sfCount
};

// How the grid shows a file's path (Tags of the three path display items).
enum TPathDisplay : uint8_t {
    pdFullPath = 0,
    pdNameOnly = 1,
    pdHideCommonParts = 2,  // the common folder of the listed directories is left out
    pdCount
};

constexpr std::optional<TShownFigure> ShownFigureFromCode(int code)
{
    return EnumFromCode(code, sfCRC32, sfChecksum32K);
}

constexpr std::optional<TPathDisplay> PathDisplayFromCode(int code)
{
    return EnumFromCode(code, pdFullPath, pdHideCommonParts);
}

// The figure to show for a list of kind; nullopt for lkNone, which names
// none, and for the hashes, which the grid does not show.
constexpr std::optional<TShownFigure> ShownFigureOf(TListCheckKind kind)
{
    switch (kind) {
    case lkCRC32: return sfCRC32;
    case lkChecksum: return sfChecksum;
    case lkChecksum32K: return sfChecksum32K;
    default: return std::nullopt;
    }
}

// The list check kind of the figure shown, which CheckFigureOf takes from a header.
constexpr TListCheckKind ListCheckKindOf(TShownFigure figure)
{
    switch (figure) {
    case sfChecksum: return lkChecksum;
    case sfChecksum32K: return lkChecksum32K;
    default: return lkCRC32;
    }
}
