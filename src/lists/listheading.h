// The column heading of a verification list: the line that names the columns
// the entry lines carry ("Filename  Filesize  W x H  CRC-32  Description" in
// text lists, the heading row "File name", "Size (bytes)", "Width X Height",
// "Checksum", ... of HTML tables, or the same titles as CSV or tab fields).
// A list that names its columns is read by them, not by the reader's options:
// it says whether it carries sizes and dimensions and which check figure its
// eighth-digit column holds, so a list read as the wrong kind cannot make
// every photo bad, and a list written without sizes reads back.
//
// A heading is recognised only whole: a name title first, then at least one
// other known title, each at most once and in the order every writer puts
// them; anything else on the line makes it no heading, so a file name or a
// description that happens to begin with "Filename" is never taken for one.
#pragma once

#include "lists/listoptions.h"

#include <optional>
#include <string>
#include <string_view>

struct TListHeading {
    bool Size = false;
    bool Dimension = false;
    TListCheckKind Kind = lkNone;  // lkNone: no check figure column
    bool ImageCRC = false;
    bool Description = false;
};

// The heading a line of a list in format names (the raw line, as it stands in
// the file); nothing when the line is no column heading. SFV lists have none.
std::optional<TListHeading> ReadListHeading(std::string_view line, TListFormat format);

// The refusal of a list whose heading names the check figure listed, read as
// chosen: «The list's heading names Checksum figures, but CRC-32 was chosen».
std::string KindConflictMessage(TListCheckKind listed, TListCheckKind chosen);
