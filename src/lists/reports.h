// The clipboard reports: which listed files are bad (found but failing the
// verification), missing (no file found) or wanted (both). A report is built
// from the verification list's own entries (their listed size, dimension,
// figure and description), in the list's name order, with the column layout
// of plain-text lists; lines end with CR LF.
#pragma once

#include "lists/listsettings.h"
#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/listcheckkind.h"

#include <cstdint>
#include <string>

enum TReportKind : uint8_t {
    rpBad = 0,
    rpMissing = 1,
    rpWanted = 2,
};

struct TReportOptions {
    bool IncludeSize = true;          // the generator's "Include filesize"
    bool IncludeDescriptions = true;  // the generator's "Include descriptions"
    bool ListHasDimensions = true;    // as the list was read
    bool ListHasCheckFigure = true;
    TListCheckKind ListCheckKind = lkNone;  // the loaded list's figure, the title of its column
    std::string CheckListFile;        // name part of the list file; empty when none was read
};

// Whether a list entry belongs in a report of kind: an entry no file was
// matched to is missing; one whose file has a bad status is bad; both are
// wanted. An entry whose file link lies outside files belongs in none.
bool ReportIncludes(const TCheckEntry& entry, const TFileList& files, TReportKind kind);

// The whole report text.
std::string BuildReport(TReportKind kind, const TCheckList& checks, const TFileList& files,
                        const TReportOptions& options, const TListStamp& stamp);
