// Bringing file names into line with the verification list: every file linked
// from a line whose name differs from the line's name in the part up to the
// first dot (mostly in letter case) gets that part from the line; the rest of
// the file's name stays.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

// Walks the lines of `checks` in list order and renames the file each line's
// FileIndex names, when that index lies inside `files`. A line whose name
// before its first dot holds a "/" or a NUL, or that would make the new name
// empty, "." or "..", is skipped, so a list cannot move a file out of its
// directory. A rename never replaces another file; a failed one changes
// nothing. Returns the number of files renamed.
int RenameToList(TFileList& files, const TCheckList& checks);
