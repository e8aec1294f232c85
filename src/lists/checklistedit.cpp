/*
 * Changes the in-memory file list and check list together: adding a line for an examined file that
 * has none, overwriting a linked line with its file's values, renaming and refreshing paired
 * lines, and clearing everything. Files link to lines by ListIndex and lines link back by
 * FileIndex. The functions check that the links agree before they touch a line, and they mark each
 * changed file fsVerified. TakeLineValues is the shared step that copies size, dimensions, check
 * figure and the hash of the list's kind from a file's header.
 */
#include "lists/checklistedit.h"

#include "lists/listoptions.h"
#include "lists/textcolumns.h"
#include "model/commonpath.h"
#include "model/lists.h"

#include <memory>

namespace CheckListEdit {
namespace {

bool ValidFileIndex(const TFileList& files, int index)
{
    // A negative index fails before the size_t cast, which would otherwise turn it into a huge
    // value.
    return index >= 0 && size_t(index) < files.size();
}

void TakeLineValues(TCheckEntry& line, const TFileEntry& entry, TListCheckKind listCheckKind)
{
    line.Size = entry.Size;
    // Header must be set; every caller checks this first.
    line.Width = entry.Header->FWidth;
    line.Height = entry.Header->FHeight;
    line.CheckFigure = CheckFigureOf(*entry.Header, listCheckKind);
    const std::optional<THashKind> hash = HashKindOf(listCheckKind);
    // The hash is left empty when the list's check kind has no hash kind.
    line.Hash = hash ? entry.Header->FHashes.Hex[*hash] : std::string();
}

} // namespace

TFileEntry* FileToAdd(TFileList& files, int index)
{
    if (!ValidFileIndex(files, index))
        return nullptr;
    TFileEntry& entry = *files[size_t(index)];
    // A file already linked to a line (ListIndex >= 0), one not examined, or one that is
    // unreadable gets no new line.
    if (entry.ListIndex >= 0 || !entry.Header || entry.Header->FUnreadable)
        return nullptr;
    return &entry;
}

int AddLine(TFileList& files, TCheckList& checks, int index, std::string description,
            TListCheckKind listCheckKind)
{
    TFileEntry* const file = FileToAdd(files, index);
    if (!file)
        return -1;
    TFileEntry& entry = *file;
    auto line = std::make_unique<TCheckEntry>();
    TakeLineValues(*line, entry, listCheckKind);
    line->Description = std::move(description);
    // InsertSorted places the line by name and returns its index. The lines after it shift, which
    // is why ListIndex values go stale.
    const int added = checks.InsertSorted(entry.Name, std::move(line));
    entry.Status = fsVerified;
    return added;
}

TForceCheck CheckForce(const TFileList& files, const TCheckList& checks, int index)
{
    if (!ValidFileIndex(files, index))
        return fcNoFile;
    const TFileEntry& entry = *files[size_t(index)];
    // Both links must agree: the entry's line must exist and must name this entry as its
    // FileIndex.
    if (!checks.ValidIndex(entry.ListIndex) || checks.Entry(entry.ListIndex).FileIndex != index)
        return fcBrokenLink;
    return entry.Header ? fcReady : fcNotExamined;
}

bool ForceLine(TFileList& files, TCheckList& checks, int index, TListCheckKind listCheckKind)
{
    if (CheckForce(files, checks, index) != fcReady)
        return false;
    TFileEntry& entry = *files[size_t(index)];
    TakeLineValues(checks.Entry(entry.ListIndex), entry, listCheckKind);
    entry.Status = fsVerified;
    return true;
}

std::vector<int32_t> PairedFiles(const TFileList& files, const TCheckList& checks, int32_t only)
{
    auto paired = [&](int32_t index) {
        const TFileEntry& entry = *files[size_t(index)];
        return IsReconciledStatus(entry.Status) && checks.ValidIndex(entry.ListIndex)
            && checks.Entry(entry.ListIndex).FileIndex == index;
    };
    std::vector<int32_t> indices;
    // With only >= 0, just that index is tested, and an out-of-range one gives an empty vector.
    if (only >= 0) {
        if (ValidFileIndex(files, only) && paired(only))
            indices.push_back(only);
        return indices;
    }
    for (int32_t i = 0; size_t(i) < files.size(); ++i)
        if (paired(i))
            indices.push_back(i);
    return indices;
}

int UpdateListToFiles(TFileList& files, TCheckList& checks, const std::vector<int32_t>& indices,
                      TListCheckKind listCheckKind, std::string_view commonFolder)
{
    int updated = 0;
    for (const int32_t index : indices) {
        if (!ValidFileIndex(files, index))
            continue;
        TFileEntry& entry = *files[size_t(index)];
        if (!entry.Header || entry.Header->FUnreadable || !checks.ValidIndex(entry.ListIndex))
            continue;
        // The line is reached through begin() because its name lives on the TLine, not on the
        // TCheckEntry.
        TCheckList::TLine& line = *(checks.begin() + entry.ListIndex);
        TCheckEntry& values = *line.Entry;
        // A line listed without a size keeps none: TakeLineValues overwrites the size, so
        // SizeNotListed is put back.
        const bool hadSize = values.Size != SizeNotListed;
        TakeLineValues(values, entry, listCheckKind);
        if (!hadSize)
            values.Size = SizeNotListed;
        // A pair's picture data is the listed one: a file without an
        // image-data CRC leaves the line's as it is; one with it gives the
        // line the current kind.
        if (values.HasImageCRC && entry.Header->FHasImageCRC) {
            values.ImageCRC32 = entry.Header->FImageCRC32;
            values.ImageCRCKind = icImageData;
        }
        std::string name(ListedName(entry.Name));
        const std::string_view below = CommonPath::Below(entry.Path, commonFolder);
        // Only a name that already held a folder gets the file's path below commonFolder. For
        // example, "a/x.jpg" for a file now at common/b/y.jpg becomes "b/y.jpg", while a flat name
        // stays flat.
        if (line.Name.find('/') != std::string::npos && !below.empty())
            name = std::string(below) + '/' + name;
        line.Name = std::move(name);
        entry.Status = fsVerified;
        ++updated;
    }
    // Sorting waits until every line is updated, since each step finds its line by the file's
    // ListIndex and sorting moves lines.
    if (updated > 0)
        checks.Sort();
    return updated;
}

void UncheckAndClear(TFileList& files, TCheckList& checks)
{
    // Each file's status is reset before the list is cleared.
    for (auto& entry : files)
        entry->Status = entry->UnverifiedStatus();
    ClearCheckList(files, checks);
}

} // namespace CheckListEdit
