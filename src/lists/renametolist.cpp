#include "lists/renametolist.h"

#include "lists/checklistedit.h"
#include "platform/safefileops.h"

#include <string>
#include <string_view>

namespace {

// The name up to and including its first dot; the whole name without one.
std::string_view UpToFirstDot(std::string_view name)
{
    const size_t dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot + 1);
}

bool SafeNewName(std::string_view stem, std::string_view newName)
{
    return stem.find('/') == std::string_view::npos && stem.find('\0') == std::string_view::npos
        && !newName.empty() && newName != "." && newName != "..";
}

} // namespace

int RenameToList(TFileList& files, const TCheckList& checks)
{
    int count = 0;
    for (const auto& line : checks) {
        const int32_t index = line.Entry->FileIndex;
        if (index < 0 || size_t(index) >= files.size())
            continue;
        TFileEntry& entry = *files[size_t(index)];
        if (IsReconciledStatus(entry.Status))
            continue;
        const std::string_view listStem = UpToFirstDot(line.Name);
        const std::string_view fileStem = UpToFirstDot(entry.Name);
        if (listStem == fileStem)
            continue;
        const std::string newName = std::string(listStem) + entry.Name.substr(fileStem.size());
        if (!SafeNewName(listStem, newName))
            continue;
        if (SafeFileOps::RenameNoReplace(entry.FullPath(), entry.Path + '/' + newName) == 0) {
            entry.Name = newName;
            ++count;
        }
    }
    return count;
}

std::string LineFileName(std::string_view lineName)
{
    const size_t slash = lineName.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? lineName : lineName.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        return {};
    return std::string(name);
}

std::vector<int32_t> FilesToRenameToList(const TFileList& files, const TCheckList& checks, int32_t only)
{
    std::vector<int32_t> indices = CheckListEdit::PairedFiles(files, checks, only);
    std::erase_if(indices, [&](int32_t index) {
        const TFileEntry& entry = *files[size_t(index)];
        const std::string name = LineFileName(checks.Name(entry.ListIndex));
        return name.empty() || name == entry.Name;
    });
    return indices;
}

std::vector<TMarkOutcome> RenameToListNames(TFileList& files, const TCheckList& checks,
                                            const std::vector<int32_t>& indices, TMarkMode mode)
{
    std::vector<TMarkOutcome> outcomes;
    for (const int32_t index : indices) {
        if (index < 0 || size_t(index) >= files.size())
            continue;
        TFileEntry& entry = *files[size_t(index)];
        if (!checks.ValidIndex(entry.ListIndex))
            continue;
        std::string name = LineFileName(checks.Name(entry.ListIndex));
        if (name.empty())
            continue;
        outcomes.push_back(RenameExaminedFile(entry, std::move(name), mode));
        if (mode == mmAct && outcomes.back().Result == mrChanged)
            entry.Name = outcomes.back().NewName;
    }
    return outcomes;
}
