#include "model/lists.h"

void ClearFileList(TFileList& files, TCheckList& checks)
{
    for (auto& line : checks)
        line.Entry->FileIndex = -1;
    // Freed from the last entry to the first, as the window always did.
    while (!files.empty())
        files.pop_back();
}

void ClearCheckList(TFileList& files, TCheckList& checks)
{
    for (auto& entry : files)
        entry->ListIndex = -1;
    checks.Clear();
}
