// The matching of the file list against the verification list: each file is
// looked up by its list key (listkey.h), the two are linked both ways, the
// line's description is copied to the file, and the file gets its status.
// Statuses in order of precedence: unlisted (no key, or no line), size differs
// (when sizes are compared), check figure differs (when figures are compared),
// verified.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>

struct TVerifyOptions {
    bool CompareSizes = true;
    // Which figure of the file's Header is compared: 1 CRC-32, 2 checksum,
    // 3 32K checksum. 0 names none; lines added from the grid without a loaded
    // list carry CRC-32 figures, so with comparison on, 0 compares CRC-32.
    uint8_t FigureKind = 0;
    bool CompareFigures = false;
};

// Every status := fsUnchecked, and every line's FileIndex := -1, so that a line
// no file matches any more is not left naming whatever entry a sort or a new
// search put at its old index.
void ResetStatuses(TFileList& files, TCheckList& checks);

// Matches the files in list order; a line matched by several files names the
// last of them. A file without Header while figures are compared keeps
// fsUnchecked: there is nothing to verify it by.
void VerifyFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options);
