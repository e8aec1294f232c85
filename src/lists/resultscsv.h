// The results of a search as comma-separated values for a spreadsheet or
// another program: a heading row, one row per file and one per list line no
// file was found for, quoted as RFC 4180 has it (a field holding a comma, a
// double quote, CR or LF is put in double quotes, its double quotes doubled),
// lines ending with CR LF. Every cell is UTF-8: a byte of a name that starts no
// valid UTF-8 sequence is shown as U+FFFD, as the command line's JSON shows it
// (utf8text.h). A path or name that begins with "=", "+", "-", "@", a tab or a
// CR gets a leading apostrophe, so that a spreadsheet shows a name such as
// "=HYPERLINK(...).jpg" as text instead of running it as a formula (the other
// cells hold numbers, figures and the program's own words).
//
// A value nobody measured is an empty field, never 0: a file that could not be
// read, or was never examined, has a size but no dimensions or figures, and a
// missing line has only what the list gives.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/listcheckkind.h"
#include "platform/ioresult.h"

#include <cstdint>
#include <string>
#include <string_view>

// The heading row's field names, in column order.
inline constexpr const char* ResultsCsvHeadings[] = {"path",        "name",         "size",   "width",
                                                     "height",      "CRC-32",       "checksum",
                                                     "32K checksum", "status",      "decode verdict"};

// text as one CSV field: made valid UTF-8, then quoted when it holds a comma,
// a double quote, CR or LF.
std::string CsvField(std::string_view text);

// text with an apostrophe in front when a spreadsheet would take it for a
// formula: when it begins with "=", "+", "-", "@", a tab or a CR.
std::string SpreadsheetText(std::string_view text);

// One row per file of files, in their order, with the grid's status text for
// a list of listCheckKind; then one row per line of checks
// that no file claims (FileIndex -1), with an empty path and the status
// "missing", its check figure in the column of listCheckKind.
std::string ResultsCsv(const TFileList& files, const TCheckList& checks, TListCheckKind listCheckKind);

// Writes ResultsCsv's text to target; an existing file is replaced only by a
// complete one. Returns the system's error when it cannot be written.
TIoResult WriteResultsCsv(const std::string& target, const TFileList& files, const TCheckList& checks,
                          TListCheckKind listCheckKind);
