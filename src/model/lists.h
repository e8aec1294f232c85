// Clearing the two lists the window owns. Each clear first resets the links
// that point into the list being cleared, so no link ever names a freed record.
#pragma once

#include "model/checklist.h"
#include "model/fileentry.h"

// Sets every line's FileIndex to -1, then frees all file entries.
void ClearFileList(TFileList& files, TCheckList& checks);
// Sets every file's ListIndex to -1, then frees all list lines.
void ClearCheckList(TFileList& files, TCheckList& checks);
