// How a verification list is laid out and which columns it carries: the
// reader's options, mirrored from the window's list option menu items.
#pragma once

#include <cstdint>

// Layouts of lists that are read.
enum TListFormat : uint8_t {
    lfText = 0,          // the tool's own text layout or free-format text, blank separated
    lfHtmlTable = 1,     // one table row per line
    lfCsv = 2,           // comma-separated values
    lfTabDelimited = 3,  // tab-separated fields
    lfCount
};

struct TListOptions {
    TListFormat Format = lfText;
    bool AllowSpacedNames = true;  // text lists: names may hold blanks when they hold ".JPG"
    bool HasDimensions = true;     // a "W x H" column follows the size
    bool HasCheckFigure = true;    // an eight-digit hexadecimal column follows
    bool DecodeEntities = false;   // the file is HTML: decode entities in names and descriptions
};
