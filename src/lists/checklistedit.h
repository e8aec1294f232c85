// Editing the loaded verification list from the grid: adding a line for an
// unlisted file, overwriting a bad file's line with the file's own values,
// giving the lines of renamed files their new names, and dropping the whole
// list. Only the lists in memory change; no list file is
// written. The questions and messages around these steps belong to the window.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/listcheckkind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CheckListEdit {

// What "force to verification list" may do with the file at an index.
enum TForceCheck {
    fcNoFile,       // the index names no entry (the file list changed since)
    fcBrokenLink,   // the file's line does not name the file back
    fcNotExamined,  // the file has no examination result to take values from
    fcReady,
};

// The entry at `index` when a line may be added for it: it exists, has no line
// yet and has been examined; nullptr otherwise.
TFileEntry* FileToAdd(TFileList& files, int index);

// Adds a line for the entry at `index` when FileToAdd allows it: named as the
// entry spells its Name, with its size, dimensions, the check figure of
// `listCheckKind` (CheckFigureOf) and
// `description`, at its place in name order (also when the name is listed
// already); the entry becomes verified. Returns the new line's index, or -1
// when nothing was added. Every file's ListIndex is stale afterwards until the
// next verification.
int AddLine(TFileList& files, TCheckList& checks, int index, std::string description,
            TListCheckKind listCheckKind);

TForceCheck CheckForce(const TFileList& files, const TCheckList& checks, int index);

// When CheckForce gives fcReady: overwrites size, dimensions and check figure
// of the line the entry at `index` is linked to with the file's own values,
// keeping the line's name and description, and marks the entry verified.
// Returns false, changing nothing, otherwise.
bool ForceLine(TFileList& files, TCheckList& checks, int index, TListCheckKind listCheckKind);

// The files verification paired with a line by content or found with their
// metadata changed (renamed, metadata changed) whose line links back to them,
// in list order; with `only` >= 0, that one file when it is such a file.
std::vector<int32_t> PairedFiles(const TFileList& files, const TCheckList& checks, int32_t only = -1);

// For each file of `indices` (as PairedFiles gives them) its line takes the
// file's current name, as a list writes it (a path below `commonFolder` when
// the line named a path), its size (unless the line gives none), dimensions,
// the figure of `listCheckKind` and, when the line carries one, the file's
// picture-data CRC; the file becomes verified. The list is sorted again, so
// every ListIndex is stale until the next verification. Returns the number of
// lines updated.
int UpdateListToFiles(TFileList& files, TCheckList& checks, const std::vector<int32_t>& indices,
                      TListCheckKind listCheckKind, std::string_view commonFolder);

// Marks every file unchecked and drops every line, unlinking all files.
void UncheckAndClear(TFileList& files, TCheckList& checks);

} // namespace CheckListEdit
