#include "workers/verifyfiles.h"

#include "lists/linehash.h"
#include "lists/listoptions.h"

#include "model/listkey.h"

#include "model/commonpath.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

uint8_t StatusOf(const TFileEntry& file, const TCheckEntry& line, const TVerifyOptions& options)
{
    if (file.Unreadable())
        return fsUnreadable;
    // A layout without sizes (SFV) leaves the check figure alone to judge.
    if (options.CompareSizes && line.Size != SizeNotListed && file.Size != line.Size)
        return fsSizeDiffers;
    if (!options.CompareFigures)
        return fsVerified;
    if (!file.Header || !LineHashTaken(*file.Header, line))
        return fsUnchecked;
    return CheckFigureOf(*file.Header, options.FigureKind) == line.CheckFigure && LineHashAgrees(*file.Header, line)
               ? fsVerified
               : fsCheckDiffers;
}

bool HasPathLines(const TCheckList& checks)
{
    return std::any_of(checks.begin(), checks.end(),
                       [](const TCheckList::TLine& line) { return line.Name.find('/') != std::string::npos; });
}

// The folder of a file as the lines name it: below the list's own folder,
// absolute, when the list has one, else below the searched directories'
// common folder, as searched.
std::string_view FolderBelow(const TFileEntry& file, const TCheckList& checks, const TVerifyOptions& options,
                             std::string& absolute)
{
    if (checks.Folder().empty())
        return CommonPath::Below(file.Path, options.CommonFolder);
    std::error_code ignored;
    absolute = std::filesystem::absolute(file.Path, ignored).lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return CommonPath::Below(absolute, checks.Folder());
}

void MarkUnlisted(TFileEntry& file)
{
    file.Status = file.Unreadable() ? fsUnreadable : fsUnlisted;
    file.ListIndex = -1;
    file.Description.clear();
}

// How many files met one line, and whether one of them agrees with it.
struct TLineMatches {
    uint32_t Count = 0;
    bool AnyAgrees = false;
};

// Where several files met a line and one of them agrees with it, the others
// are other files of the same name: unlisted, and the line names the last
// file that agrees.
void SeparateNamesakes(TFileList& files, TCheckList& checks, const std::vector<TLineMatches>& lines)
{
    for (size_t i = 0; i < files.size(); ++i) {
        TFileEntry& file = *files[i];
        const int32_t line = file.ListIndex;
        if (line < 0)
            continue;
        const TLineMatches& matches = lines[size_t(line)];
        if (matches.Count < 2 || !matches.AnyAgrees)
            continue;
        if (file.Status == fsVerified)
            checks.Entry(line).FileIndex = int32_t(i);
        else if (file.Status != fsUnreadable)
            MarkUnlisted(file);
    }
}

} // namespace

void ResetStatuses(TFileList& files, TCheckList& checks)
{
    for (auto& file : files)
        file->Status = file->UnverifiedStatus();
    for (auto& line : checks)
        line.Entry->FileIndex = -1;
}

void VerifyFiles(TFileList& files, TCheckList& checks, const TVerifyOptions& options)
{
    const bool pathLines = HasPathLines(checks);
    std::vector<TLineMatches> lines(size_t(checks.Count()));
    bool namesakes = false;
    std::string key;
    std::string pathKey;
    std::string absolute;
    for (size_t i = 0; i < files.size(); ++i) {
        TFileEntry& file = *files[i];
        if (!ListKey(file.Name, key)) {
            // The link goes too: the file may have been paired by content
            // with a line in an earlier pass.
            file.Status = file.Unreadable() ? fsUnreadable : fsUnlisted;
            file.ListIndex = -1;
            continue;
        }
        int found = -1;
        if (pathLines) {
            const std::string_view below = FolderBelow(file, checks, options, absolute);
            if (!below.empty()) {
                pathKey.assign(below);
                pathKey += '/';
                pathKey += key;
                found = checks.Find(pathKey);
            }
        }
        if (found < 0)
            found = checks.Find(key);
        if (found < 0) {
            MarkUnlisted(file);
            continue;
        }
        TCheckEntry& line = checks.Entry(found);
        file.ListIndex = found;
        line.FileIndex = int32_t(i);
        if (!line.Description.empty())
            file.Description = line.Description;
        file.Status = StatusOf(file, line, options);
        TLineMatches& matches = lines[size_t(found)];
        matches.Count = std::min<uint32_t>(matches.Count + 1, 2);
        matches.AnyAgrees |= file.Status == fsVerified;
        namesakes |= matches.Count > 1;
    }
    if (namesakes)
        SeparateNamesakes(files, checks, lines);
    // Last, so that a damaged file that agrees with its line still claims it
    // from namesakes above.
    for (auto& file : files)
        file->Status = file->WithDamage(file->Status);
}
