#include "lists/checklistedit.h"

#include "model/lists.h"

#include <memory>

namespace CheckListEdit {
namespace {

bool ValidFileIndex(const TFileList& files, int index)
{
    return index >= 0 && size_t(index) < files.size();
}

// The figure a line of a list of `listCheckKind` carries for this file.
uint32_t FigureOfKind(const TJFIFHeader& header, uint8_t listCheckKind)
{
    switch (listCheckKind) {
    case 2:
        return header.FChecksum;
    case 3:
        return header.FChecksum32K;
    default:
        return header.FCRC32;
    }
}

void TakeLineValues(TCheckEntry& line, const TFileEntry& entry, uint8_t listCheckKind)
{
    line.Size = entry.Size;
    line.Width = entry.Header->FWidth;
    line.Height = entry.Header->FHeight;
    line.CheckFigure = FigureOfKind(*entry.Header, listCheckKind);
}

} // namespace

TFileEntry* FileToAdd(TFileList& files, int index)
{
    if (!ValidFileIndex(files, index))
        return nullptr;
    TFileEntry& entry = *files[size_t(index)];
    if (entry.ListIndex >= 0 || !entry.Header || entry.Header->FUnreadable)
        return nullptr;
    return &entry;
}

int AddLine(TFileList& files, TCheckList& checks, int index, std::string description,
            uint8_t listCheckKind)
{
    TFileEntry* const file = FileToAdd(files, index);
    if (!file)
        return -1;
    TFileEntry& entry = *file;
    auto line = std::make_unique<TCheckEntry>();
    TakeLineValues(*line, entry, listCheckKind);
    line->Description = std::move(description);
    const int added = checks.InsertSorted(entry.Name, std::move(line));
    entry.Status = fsVerified;
    return added;
}

TForceCheck CheckForce(const TFileList& files, const TCheckList& checks, int index)
{
    if (!ValidFileIndex(files, index))
        return fcNoFile;
    const TFileEntry& entry = *files[size_t(index)];
    if (!checks.ValidIndex(entry.ListIndex) || checks.Entry(entry.ListIndex).FileIndex != index)
        return fcBrokenLink;
    return entry.Header ? fcReady : fcNotExamined;
}

bool ForceLine(TFileList& files, TCheckList& checks, int index, uint8_t listCheckKind)
{
    if (CheckForce(files, checks, index) != fcReady)
        return false;
    TFileEntry& entry = *files[size_t(index)];
    TakeLineValues(checks.Entry(entry.ListIndex), entry, listCheckKind);
    entry.Status = fsVerified;
    return true;
}

void UncheckAndClear(TFileList& files, TCheckList& checks)
{
    for (auto& entry : files)
        entry->Status = entry->UnverifiedStatus();
    ClearCheckList(files, checks);
}

} // namespace CheckListEdit
