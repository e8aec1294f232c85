// Marking walks the file list once. Renames change only the entry's Name.
// Deletion is the delicate part: removing an entry moves every later entry up
// by one, and each verification-list line that links to a file by index must
// keep naming the same file. Done entry by entry that costs a shift of the list
// and a pass over the lines per deleted file; here the walk only notes which
// entries went, and one compaction afterwards removes them and renumbers the
// links, with the same outcome as removing them one at a time.
#include "lists/markfiles.h"

#include "model/asciicase.h"
#include "platform/safefileops.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view BadSuffix = ".BAD";

bool EndsWithBad(const std::string& name)
{
    return name.size() >= BadSuffix.size()
        && AsciiCase::Equal(std::string_view(name).substr(name.size() - BadSuffix.size()), BadSuffix);
}

// The name a marked file gets, or none when the action leaves its name alone.
std::optional<std::string> MarkedName(const std::string& name, TMarkAction action)
{
    if (action == maRenameToBad) {
        const size_t dot = AsciiCase::Find(name, ".JPG");
        if (dot == std::string::npos)
            return name + std::string(BadSuffix);
        std::string renamed = name;
        renamed.replace(dot + 1, 3, "BAD");
        return renamed;
    }
    if (action == maAddBad && !EndsWithBad(name))
        return name + std::string(BadSuffix);
    return std::nullopt;
}

void RenameMarked(TFileEntry& entry, TMarkAction action)
{
    const std::optional<std::string> renamed = MarkedName(entry.Name, action);
    if (!renamed)
        return;
    if (SafeFileOps::RenameNoReplace(entry.FullPath(), entry.Path + '/' + *renamed) == 0)
        entry.Name = *renamed;
}

// Drops the entries flagged in `deleted` and renumbers the lines' links: a line
// linked to a dropped entry loses its link, a line linked to a kept entry
// follows it, and a link beyond the list moves down by the number dropped.
void RemoveDeleted(TFileList& files, TCheckList& checks, const std::vector<bool>& deleted)
{
    const auto count = static_cast<int32_t>(files.size());
    std::vector<int32_t> newIndex(files.size(), -1);
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (deleted[size_t(i)])
            continue;
        newIndex[size_t(i)] = kept;
        files[size_t(kept)] = std::move(files[size_t(i)]);
        ++kept;
    }
    files.resize(size_t(kept));
    const int32_t removed = count - kept;
    for (auto& line : checks) {
        int32_t& link = line.Entry->FileIndex;
        if (link >= count)
            link -= removed;
        else if (link >= 0)
            link = newIndex[size_t(link)];
    }
}

} // namespace

void MarkFiles(TFileList& files, TCheckList& checks, TMarkAction action,
               const std::function<bool()>& terminated)
{
    std::vector<bool> deleted;
    for (size_t i = 0; i < files.size() && !terminated(); ++i) {
        TFileEntry& entry = *files[i];
        if (!IsBadStatus(entry.Status))
            continue;
        if (action != maDelete) {
            RenameMarked(entry, action);
            continue;
        }
        if (SafeFileOps::DeleteFile(entry.FullPath()) != 0)
            continue;
        if (deleted.empty())
            deleted.resize(files.size(), false);
        deleted[i] = true;
    }
    if (!deleted.empty())
        RemoveDeleted(files, checks, deleted);
}
