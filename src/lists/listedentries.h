// Which files a generated list names, and by which name. A list line must read
// back as the very file it was written for, so:
// - files the list does not know (unlisted) are not written, as always;
// - files that could not be read have no figures to write and are left out;
// - files the same run decoded and found damaged are left out: a list must
//   never vouch for a photo already known to have lost picture data;
// - a name a list line cannot hold (a line break or another control
//   character, which would start a line of its own or be cut by the reader)
//   is left out, and counted so the user is told (so is a name SFV would
//   read as a comment or as a path);
// - a name that another written file shares (by list key: IMG_0001.JPG in
//   2019/ and in 2020/) is written as its path below the common folder of the
//   searched directories, so each line names one file. All other names stay
//   bare, so a list of one folder reads exactly as it always has.
#pragma once

#include "model/fileentry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TListedEntry {
    const TFileEntry* Entry = nullptr;
    std::string Name;  // as the list writes it, before any HTML escaping
};

struct TListSelection {
    std::vector<TListedEntry> Entries;  // in file list order
    int64_t Unreadable = 0;             // left out: not read, so no figures
    int64_t NotExamined = 0;            // of those: never examined (a stopped examination)
    int64_t Unnameable = 0;             // left out: a name no list line can hold
    int64_t Damaged = 0;                // left out: decoded and found damaged
    int64_t WithoutHash = 0;            // left out of a hash list: examined without its hash
    // Set by the caller: folders the search could not read whole, whose files
    // are missing from the list without being counted above.
    int64_t UnsearchedFolders = 0;

    int64_t LeftOut() const { return Unreadable + Unnameable + Damaged + WithoutHash; }
    // The list names every file found in folders searched whole, and at least
    // one: only such a list may replace an existing one unasked.
    bool Complete() const { return LeftOut() == 0 && UnsearchedFolders == 0 && !Entries.empty(); }
};

// What names a layout's lines can hold.
enum TNameRule : uint8_t {
    nrLine = 0,     // no control character: it would end the line or separate fields
    nrHtmlCell = 1, // a tab too (the HTML table writes it as a character reference)
    nrSfvLine = 2,  // as nrLine, no ";" first, which would make the line a comment, and no
                    // backslash, which SFV readers take for a folder separator
    nrHashSumLine = 3, // no carriage return; a line break or backslash is escaped
};

TListSelection SelectListedEntries(const TFileList& files, std::string_view commonFolder, TNameRule rule);
