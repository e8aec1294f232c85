// Editing the loaded verification list from the grid: adding a line for an
// unlisted file, overwriting a bad file's line with the file's own values, and
// dropping the whole list. Only the lists in memory change; no list file is
// written. The questions and messages around these steps belong to the window.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

#include <cstdint>
#include <string>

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
// `listCheckKind` (2 checksum, 3 32K checksum, otherwise CRC-32) and
// `description`, at its place in name order (also when the name is listed
// already); the entry becomes verified. Returns the new line's index, or -1
// when nothing was added. Every file's ListIndex is stale afterwards until the
// next verification.
int AddLine(TFileList& files, TCheckList& checks, int index, std::string description,
            uint8_t listCheckKind);

TForceCheck CheckForce(const TFileList& files, const TCheckList& checks, int index);

// When CheckForce gives fcReady: overwrites size, dimensions and check figure
// of the line the entry at `index` is linked to with the file's own values,
// keeping the line's name and description, and marks the entry verified.
// Returns false, changing nothing, otherwise.
bool ForceLine(TFileList& files, TCheckList& checks, int index, uint8_t listCheckKind);

// Marks every file unchecked and drops every line, unlinking all files.
void UncheckAndClear(TFileList& files, TCheckList& checks);

} // namespace CheckListEdit
