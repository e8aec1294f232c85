// Bringing file names into line with the verification list. RenameToList
// mends names matched to their line that differ from it in the part up to the
// first dot (mostly in letter case); the rest of the file's name stays.
// RenameToListNames gives files that verification paired with a line of
// another name (renamed, moved, re-tagged) that line's name, in the folder
// where each file now is.
//
// Photos whose names were swapped or renumbered each want a name another of
// them still holds, and a rename never replaces a file. Those files first
// step aside to a temporary name of their own in their folder, the others are
// renamed directly, and then the temporary names take their targets. A step
// that fails puts the file back under its old name, so every file ends under
// its old name or its new one; only when even that is taken meanwhile does
// it stay under the temporary name, and its outcome names it.
#pragma once

#include "lists/markfiles.h"
#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Walks the lines of `checks` in list order and renames the file each line's
// FileIndex names, when that index lies inside `files`. A line whose name
// before its first dot holds a "/" or a NUL, or that would make the new name
// empty, "." or "..", or one RenameToListNames refuses, is skipped, so a list cannot move a file out of its
// directory. Files paired by content (renamed, metadata changed) are left to
// RenameToListNames. A rename never replaces another file; a failed one
// changes nothing. Returns the number of files renamed.
int RenameToList(TFileList& files, const TCheckList& checks);

// The name a paired file takes from its line: the line's name after its last
// "/" (a line names a path below the common folder; the file stays where it
// is). Empty when that part is empty, "." or "..", or holds a NUL.
std::string LineFileName(std::string_view lineName);

// Of the files PairedFiles gives (checklistedit.h), with `only` >= 0 that one,
// those whose name differs from their line's LineFileName, that not empty.
std::vector<int32_t> FilesToRenameToList(const TFileList& files, const TCheckList& checks, int32_t only = -1);

// Whether the directory search would still find a file of this name.
using TSearchedName = std::function<bool(std::string_view name)>;

// Renames each file of `indices` to its line's LineFileName with
// RenameExaminedFile: only the examined file, never in place of another. A
// name is refused, with its reason, when it holds a control character or a
// text direction override (U+202A-202E, U+2066-2069, which make a name read
// as another), starts with a dot (the file would hide), or is one `searched`
// rejects (the photo would read missing after the next search). A renamed
// entry takes its new Name (mmAct). Returns one outcome per index that names
// a file linked to a line, in the order given.
std::vector<TMarkOutcome> RenameToListNames(TFileList& files, const TCheckList& checks,
                                            const std::vector<int32_t>& indices, const TSearchedName& searched,
                                            TMarkMode mode = mmAct);
