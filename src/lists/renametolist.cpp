#include "lists/renametolist.h"

#include "lists/checklistedit.h"
#include "platform/ioresult.h"
#include "platform/safefileops.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

struct TPlannedRename {
    int32_t Index;
    std::string NewName;
};

// The UTF-8 forms of U+202A-202E (E2 80 AA-AE) and U+2066-2069 (E2 81 A6-A9).
bool HasDirectionOverride(std::string_view name)
{
    for (size_t at = name.find('\xE2'); at != std::string_view::npos && at + 2 < name.size();
         at = name.find('\xE2', at + 1)) {
        const auto second = static_cast<unsigned char>(name[at + 1]);
        const auto third = static_cast<unsigned char>(name[at + 2]);
        if ((second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9))
            return true;
    }
    return false;
}

TMarkReason RefusedName(std::string_view name, const TSearchedName& searched)
{
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return mkNameHasControl;
    if (HasDirectionOverride(name))
        return mkNameHasOverride;
    if (name.front() == '.')
        return mkNameHidden;
    if (!searched(name))
        return mkNameNotSearched;
    return mkNone;
}

TMarkOutcome Refused(const TFileEntry& entry, const std::string& newName, TMarkReason reason)
{
    TMarkOutcome outcome;
    outcome.Path = entry.Path;
    outcome.Name = entry.Name;
    outcome.NewName = newName;
    outcome.Result = mrSkipped;
    outcome.Reason = reason;
    return outcome;
}

// A name in the file's folder that no photo holds: hidden, and numbered by
// the file's index so that files stepping aside together never meet.
std::string TemporaryName(int32_t index)
{
    return ".quillon-rename-" + std::to_string(index) + ".tmp";
}

// Completes a rename begun by stepping aside to a temporary name: the file
// takes newName, or goes back to its old name when that fails; the outcome
// tells which. Returns the temporary name when neither could be had (the
// outcome then says the file was kept under it), else "".
std::string FinishAside(TMarkOutcome& outcome, const std::string& newName, TMarkMode mode)
{
    const std::string temporary = outcome.NewName;
    outcome.NewName = newName;
    if (outcome.Result != mrChanged || mode != mmAct)
        return {};
    const std::string folder = outcome.Path + '/';
    const int error = SafeFileOps::RenameNoReplace(folder + temporary, folder + newName);
    if (error == 0)
        return {};
    outcome.Result = mrSkipped;
    outcome.Reason = error == EEXIST ? mkTargetExists : mkSystemError;
    outcome.SystemError = TIoResult::FromErrno(error).Message;
    if (const int back = SafeFileOps::RenameNoReplace(folder + temporary, folder + outcome.Name); back != 0) {
        outcome.Reason = mkSystemError;
        outcome.SystemError = "kept as " + temporary + ": " + TIoResult::FromErrno(back).Message;
        return temporary;
    }
    return {};
}

// The name up to and including its first dot; the whole name without one.
std::string_view UpToFirstDot(std::string_view name)
{
    const size_t dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot + 1);
}

// The stem-mending rename keeps the rest of the name, so the pattern that
// found the file still finds it; the other refusals hold as for list names.
bool SafeNewName(std::string_view stem, std::string_view newName)
{
    return stem.find('/') == std::string_view::npos && stem.find('\0') == std::string_view::npos
        && !newName.empty() && newName != "." && newName != ".."
        && RefusedName(newName, [](std::string_view) { return true; }) == mkNone;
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
                                            const std::vector<int32_t>& indices, const TSearchedName& searched,
                                            TMarkMode mode)
{
    std::vector<TPlannedRename> plan;
    for (const int32_t index : indices) {
        if (index < 0 || size_t(index) >= files.size())
            continue;
        const TFileEntry& entry = *files[size_t(index)];
        if (!checks.ValidIndex(entry.ListIndex))
            continue;
        std::string name = LineFileName(checks.Name(entry.ListIndex));
        if (!name.empty())
            plan.push_back({index, std::move(name)});
    }
    std::vector<TMarkOutcome> outcomes(plan.size());
    std::vector<bool> refused(plan.size(), false);
    std::unordered_set<std::string> leaving;  // full names the renames free
    for (size_t i = 0; i < plan.size(); ++i) {
        const TFileEntry& entry = *files[size_t(plan[i].Index)];
        if (const TMarkReason reason = RefusedName(plan[i].NewName, searched); reason != mkNone) {
            outcomes[i] = Refused(entry, plan[i].NewName, reason);
            refused[i] = true;
        } else {
            leaving.insert(entry.FullPath());
        }
    }
    std::vector<size_t> aside;  // in plan, those whose target another of them holds
    std::vector<size_t> direct;
    for (size_t i = 0; i < plan.size(); ++i)
        if (!refused[i])
            (leaving.count(files[size_t(plan[i].Index)]->Path + '/' + plan[i].NewName) != 0 ? aside : direct)
                .push_back(i);
    for (const size_t i : aside)
        outcomes[i] = RenameExaminedFile(*files[size_t(plan[i].Index)], TemporaryName(plan[i].Index), mode);
    for (const size_t i : direct)
        outcomes[i] = RenameExaminedFile(*files[size_t(plan[i].Index)], plan[i].NewName, mode);
    for (const size_t i : aside) {
        const std::string keptAs = FinishAside(outcomes[i], plan[i].NewName, mode);
        if (!keptAs.empty())
            files[size_t(plan[i].Index)]->Name = keptAs;
    }
    for (size_t i = 0; i < plan.size(); ++i)
        if (mode == mmAct && outcomes[i].Result == mrChanged)
            files[size_t(plan[i].Index)]->Name = outcomes[i].NewName;
    return outcomes;
}
