#include "lists/renametolist.h"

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
