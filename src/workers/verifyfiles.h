// The matching of the file list against the verification list: each file is
// looked up by its list key (listkey.h), the two are linked both ways, the
// line's description is copied to the file, and the file gets its status.
// Statuses in order of precedence: unreadable (the file could not be read:
// nothing is known of its bytes, so it is neither bad nor verified), unlisted
// (no key, or no line), size differs (when sizes are compared), check figure
// differs (when figures are compared), verified.
//
// Names repeat across folders (every camera counts IMG_0001.JPG again), so a
// list may name a file by its path below the common folder of the searched
// directories ("2019/IMG_0001.JPG"). A file is looked up by that path first,
// then by its bare key. When several files meet one line (a bare name, or two
// names of one folder that a list spells alike, "a.jpg" and "a.jpg.orig.jpg"),
// a file that agrees with the line is verified and the others are unlisted:
// they are other photos of the same name, not damaged copies of this one.
// Only when none agrees are they all compared with the line.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>
#include <string>

struct TVerifyOptions {
    bool CompareSizes = true;
    // Which figure of the file's Header is compared: 1 CRC-32, 2 checksum,
    // 3 32K checksum. 0 names none; lines added from the grid without a loaded
    // list carry CRC-32 figures, so with comparison on, 0 compares CRC-32.
    uint8_t FigureKind = 0;
    bool CompareFigures = false;
    // The folder the searched directories share (CommonPath::Of); lines that
    // name a path are paths below it.
    std::string CommonFolder;
};

// Every status := the file's unverified status (fsUnchecked, or fsUnreadable),
// and every line's FileIndex := -1, so that a line no file matches any more is
// not left naming whatever entry a sort or a new search put at its old index.
void ResetStatuses(TFileList& files, TCheckList& checks);

// Matches the files in list order; a line matched by several files names the
// last of them (the last that agrees with it, when some agree and others only
// share its name). A file without Header while figures are compared keeps
// fsUnchecked: there is nothing to verify it by.
void VerifyFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options);
