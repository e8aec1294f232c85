// How a verification list is laid out and which columns it carries: the
// reader's options, mirrored from the window's list option menu items, and the
// codes of the check figure a list carries.
//
// Two numberings of the check figure meet here: a list that is read knows
// "none" and the strong hashes as well (TListCheckKind, model/listcheckkind.h),
// a list that is written in the tool's own layouts always has one of the three
// 32-bit figures (TGeneratedKind). ListCheckKindOf and GeneratedKindOf are the
// bridges between them.
#pragma once

#include "model/listcheckkind.h"
#include "model/optioncode.h"

#include <cstdint>
#include <optional>

// Layouts of lists that are read.
enum TListFormat : uint8_t {
    lfText = 0,          // the tool's own text layout or free-format text, blank separated
    lfHtmlTable = 1,     // one table row per line
    lfCsv = 2,           // comma-separated values
    lfTabDelimited = 3,  // tab-separated fields
    lfSfv = 4,           // simple file verification: name and CRC-32, no size
    lfHashSum = 5,       // md5sum/sha*sum lines, plain or tagged: a hash and a path, no size
    lfBag = 6,           // a BagIt bag's folder: the lines of its strongest payload manifest
    lfCount
};

// The check figure a list is written with (the generate items' Tags).
enum TGeneratedKind : uint8_t {
    gkCRC32 = 0,
    gkChecksum = 1,
    gkChecksum32K = 2,
    gkCount
};

constexpr std::optional<TListFormat> ListFormatFromCode(int code)
{
    return EnumFromCode(code, lfText, lfBag);
}

constexpr std::optional<TGeneratedKind> GeneratedKindFromCode(int code)
{
    return EnumFromCode(code, gkCRC32, gkChecksum32K);
}

// The kind a list written with kind reads back as.
constexpr TListCheckKind ListCheckKindOf(TGeneratedKind kind)
{
    switch (kind) {
    case gkChecksum: return lkChecksum;
    case gkChecksum32K: return lkChecksum32K;
    default: return lkCRC32;
    }
}

// The kind a list of kind is written with: CRC-32 for a kind no written
// list holds (none, the hashes).
constexpr TGeneratedKind GeneratedKindOf(TListCheckKind kind)
{
    switch (kind) {
    case lkChecksum: return gkChecksum;
    case lkChecksum32K: return gkChecksum32K;
    default: return gkCRC32;
    }
}

struct TListOptions {
    TListFormat Format = lfText;   // SFV, hash lists and bags have fixed columns (WithFixedColumns)
    bool AllowSpacedNames = true;  // text lists: names may hold blanks when they hold ".JPG"
    bool HasSize = true;           // a size column follows the name
    bool HasDimensions = true;     // a "W x H" column follows the size
    bool HasCheckFigure = true;    // an eight-digit hexadecimal column follows
    bool DecodeEntities = false;   // the file is HTML: decode entities in names and descriptions
    // The check figure the user chose to read; lkNone when none was chosen,
    // which takes the one a column heading names, else CRC-32.
    TListCheckKind CheckKind = lkNone;
    // A column heading named the columns (listheading.h), so every line that
    // fits them is a file's line, sizes of 100 bytes and less included. In a
    // list without one, such small numbers are taken for the page numbers,
    // counts and dates of free text and the line is dropped.
    bool ColumnsNamed = false;
};

// The options a list of options.Format is read with: an SFV line is a name and
// a CRC-32, a hash list's line (and a bag manifest's) a name and a hash,
// whatever the column items, --kind or --no-check-figure say. The one home of
// that rule; other formats come back as given.
constexpr TListOptions WithFixedColumns(TListOptions options)
{
    if (options.Format == lfSfv)
        options.CheckKind = lkCRC32;
    if (options.Format == lfSfv || options.Format == lfHashSum || options.Format == lfBag) {
        options.HasDimensions = false;
        options.HasCheckFigure = true;
    }
    return options;
}
