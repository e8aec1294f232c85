// The actions on marked files: every file whose verification found it bad
// (size, dimension or check figure differs) is renamed to *.BAD, has ".BAD"
// appended, or is deleted. Files of any other status are never touched, and a
// file that cannot be renamed or deleted keeps its entry as it was.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>
#include <functional>

// The window's choice of action, as the radio items' tags number it.
enum TMarkAction : uint8_t {
    maRenameToBad = 0,
    maAddBad = 1,
    maDelete = 2,
};

// Walks `files` from the first entry and acts on each entry whose status is
// bad at the moment it is reached, until the walk ends or `terminated` returns
// true. A renamed entry gets its new Name at once. Deleted entries leave the
// list; the lines of `checks` linked to one lose the link (FileIndex -1), and
// links to later entries follow them, so no line names another file than
// before. Duplicate chains and grid rows go stale until their next refresh.
void MarkFiles(TFileList& files, TCheckList& checks, TMarkAction action,
               const std::function<bool()>& terminated);
