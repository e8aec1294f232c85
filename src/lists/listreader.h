// Loads a verification list file into a TCheckList. The file is read in
// batches of lines, each batch converted to tab-separated lines (HTML tables,
// CSV), parsed, and only the accepted lines kept, so memory follows the
// accepted lines and not the size of the file: binary garbage or a list of
// ten million rejected lines costs one batch. The list is sorted once at the end.
#pragma once

#include "lists/listheading.h"
#include "lists/listoptions.h"
#include "model/checklist.h"
#include "platform/ioresult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Parses every line (already tab separated unless text) and appends each
// accepted one to list as its name with a new TCheckEntry (FileIndex -1).
void BuildCheckEntries(const std::vector<std::string>& lines, const TListOptions& options,
                       TCheckList& list);

// How a read of a verification list ended.
enum TListReadOutcome : uint8_t {
    lrLoaded = 0,      // at least one line was accepted
    lrNoLines = 1,     // the file was read through but no line fits (empty, binary, another layout)
    lrUnreadable = 2,  // the file could not be opened or read (or is no regular file)
    lrKindConflict = 3, // the column heading names another check figure than the one chosen
};

struct TListReadResult {
    TListReadOutcome Outcome = lrLoaded;
    TIoResult Io;                         // the system's error when Outcome is lrUnreadable
    std::optional<TListHeading> Heading;  // the column heading the list names its columns in, if any
    TListOptions Options;                 // the columns the lines were read with: the heading's, if any
    TListCheckKind Kind = lkCRC32;        // the check figure the list holds: the heading's, else the chosen one

    bool Loaded() const { return Outcome == lrLoaded; }
};

// Replaces the lines of list by the accepted lines of the file at path, sorted
// by name ignoring letter case; a hash list's folder becomes list's Folder(),
// where its paths start. A UTF-8 byte-order mark at the start of the
// file is skipped. When the file is an HTML document (htmldocument.h),
// entities in names and descriptions are decoded whatever the layout
// (options.DecodeEntities is ignored). A column heading above the entries
// sets the columns (listheading.h); options says them for a list without one,
// but for the fixed columns of SFV, hash lists and bags (WithFixedColumns).
// A heading that names another check figure than options.CheckKind (when one
// was chosen) gives lrKindConflict: read as the wrong kind, every intact photo
// would be bad. Unless the outcome is lrLoaded, list is
// left empty: a file without a single list line is no list to verify against,
// and callers keep what they had. Links into list (file entries' ListIndex)
// are the caller's to reset before. A path that is a BagIt bag's folder
// (bagreader.h) reads as its strongest payload manifest, whose paths start
// from the bag's folder; a bag that cannot be read gives lrUnreadable with
// the reason (file and line) as the message.
TListReadResult ReadVerificationList(const std::string& path, TListOptions options, TCheckList& list);
