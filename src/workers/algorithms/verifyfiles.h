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
// then by its bare key. The files and lines of one name form a group: several
// files (a bare name in several folders, "IMG_1.JPG" beside "img_1.jpg", a
// sidecar "IMG_1.JPG.xmp" beside its photo), several lines (a list with a
// name twice), or both. A line never goes to a file merely because it was met
// first: within a group
// 1. a file that agrees with a line is verified and linked to it;
// 2. a file that agrees with no line of its name but whose size and figure
//    equal exactly one line that no file agrees with (of any name) is that
//    line's photo, renamed (swapped or renumbered names); one whose size and
//    figure equal several such lines (a photo kept twice) is never bad: in
//    pass 3 it is ambiguous where it differs from the line it gets;
// 3. each line still without a file goes to the candidate that agrees with it
//    on most, the fields ranked: picture-data CRC, size, dimensions, folder
//    below the common folder, the name in its exact letter case, and last a
//    JPEG start marker. That file is compared with the line (size or figure
//    differs); a tie at the top leaves every tied file "ambiguous". A file
//    without a JPEG start marker is never bad where a JPEG photo also claims
//    the line: where it ranks first, it and the best JPEG are ambiguous.
//    Files left over are unlisted: other photos of the same name.
// A group of one file and one line, the common case, is simply compared.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/listcheckkind.h"

#include <cstdint>
#include <string>

struct TVerifyOptions {
    bool CompareSizes = true;
    // Which figure of the file's Header is compared (CheckFigureOf). lkNone
    // names none; lines added from the grid without a loaded list carry
    // CRC-32 figures, so with comparison on, lkNone compares CRC-32.
    TListCheckKind FigureKind = lkNone;
    bool CompareFigures = false;
    // The folder the searched directories share (CommonPath::Of); lines that
    // name a path are paths below it.
    std::string CommonFolder;
};

// Every status := the file's unverified status (fsUnchecked, or fsUnreadable),
// and every line's FileIndex := -1, so that a line no file matches any more is
// not left naming whatever entry a sort or a new search put at its old index.
void ResetStatuses(TFileList& files, TCheckList& checks);

// Matches the files as above, after ResetStatuses. A line agreed with by
// several files (copies of one photo) names the last of them in list order;
// a line whose files tie names the last tied file. A file that cannot be
// judged (unreadable, or without Header while figures are compared) is linked
// to the first line of its name and keeps fsUnreadable or fsUnchecked; that
// line names it only when no other file took it. Runs in time linear in the
// files and lines, but for groups whose files and lines agree with none of
// each other, which cost their product.
void VerifyFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options);
