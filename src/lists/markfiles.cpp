// Marking walks the file list once. Renames change only the entry's Name.
// Deletion is the delicate part: removing an entry moves every later entry up
// by one, and each verification-list line that links to a file by index must
// keep naming the same file. Done entry by entry that costs a shift of the list
// and a pass over the lines per deleted file; here the walk only notes which
// entries went, and one compaction afterwards removes them and renumbers the
// links, with the same outcome as removing them one at a time.
//
// Each action goes through the file's directory held open (TDirectory): the
// directory is opened without following a link in its place, the name is
// looked up there and compared with the identity the examination recorded,
// and the rename or delete is made on that same descriptor. A folder swapped
// for a link after the search is therefore never entered, and a link higher up
// that now leads elsewhere finds another file, which the identity refuses.
// What cannot be closed is the moment between the look-up and the action; a
// file replaced within it is as good as replaced after the action.
#include "lists/markfiles.h"

#include "model/asciicase.h"
#include "platform/ioresult.h"
#include "platform/safefileops.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

const char* const MarkReasonTexts[mkReasonCount] = {
    "",
    "name already ends in .BAD",
    "not examined",
    "changed since examined",
    "renamed away or removed",
    "folder changed since examined",
    "target name exists",
    "write-protected",
    "",
    "name holds a control character",
    "name holds a text direction override",
    "name starts with a dot",
    "name does not fit the search pattern",
};

std::string TMarkOutcome::ReasonText() const
{
    return Reason == mkSystemError ? SystemError : std::string(MarkReasonTexts[Reason]);
}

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

bool IsExaminedFile(const SafeFileOps::TNameStat& now, const TFileIdentity& examined)
{
    return now.Regular && now.Device == examined.Device && now.Inode == examined.Inode
        && now.Size == examined.Size && now.ModifiedNs == examined.ModifiedNs;
}

TMarkOutcome& Leave(TMarkOutcome& outcome, TMarkResult result, TMarkReason reason)
{
    outcome.Result = result;
    outcome.Reason = reason;
    return outcome;
}

// A failed call as the reason to skip: the named cases, else the system's text.
TMarkOutcome& SkipFor(TMarkOutcome& outcome, int error, TMarkReason named, int namedError)
{
    if (error == namedError)
        return Leave(outcome, mrSkipped, named);
    if (error == ENOENT)
        return Leave(outcome, mrSkipped, mkRemoved);
    outcome.SystemError = TIoResult::FromErrno(error).Message;
    return Leave(outcome, mrSkipped, mkSystemError);
}

// What acting would run into, told from what the directory holds now.
TMarkOutcome& Foresee(TMarkOutcome& outcome, const SafeFileOps::TDirectory& directory,
                      const SafeFileOps::TNameStat& file)
{
    if (outcome.NewName.empty())
        return Leave(outcome, file.WriteProtected ? mrSkipped : mrWouldChange,
                     file.WriteProtected ? mkWriteProtected : mkNone);
    SafeFileOps::TNameStat target;
    const bool taken = directory.Stat(outcome.NewName, target) == 0
        && !(target.Device == file.Device && target.Inode == file.Inode);  // a case-folding file system
    return Leave(outcome, taken ? mrSkipped : mrWouldChange, taken ? mkTargetExists : mkNone);
}

// Renames the entry's file to outcome.NewName, or deletes it when that is
// empty, once the directory and the name are seen to hold the examined file.
TMarkOutcome& ActOnExamined(TMarkOutcome& outcome, const TFileEntry& entry, TMarkMode mode)
{
    if (!entry.Header || !entry.Header->FIdentity.Known())
        return Leave(outcome, mrSkipped, mkNotExamined);

    SafeFileOps::TDirectory directory;
    if (const int error = directory.Open(entry.Path); error != 0)
        return SkipFor(outcome, error == ELOOP ? ENOTDIR : error, mkFolderChanged, ENOTDIR);
    SafeFileOps::TNameStat now;
    if (const int error = directory.Stat(entry.Name, now); error != 0)
        return SkipFor(outcome, error, mkRemoved, ENOENT);
    if (!IsExaminedFile(now, entry.Header->FIdentity))
        return Leave(outcome, mrSkipped, mkChangedSinceExamined);

    if (mode == mmDryRun)
        return Foresee(outcome, directory, now);
    if (outcome.NewName.empty()) {
        if (const int error = directory.DeleteFile(entry.Name); error != 0)
            return SkipFor(outcome, error, mkWriteProtected, EACCES);
    } else if (const int error = directory.RenameNoReplace(entry.Name, outcome.NewName); error != 0) {
        return SkipFor(outcome, error, mkTargetExists, EEXIST);
    }
    return Leave(outcome, mrChanged, mkNone);
}

TMarkOutcome StartOutcome(const TFileEntry& entry)
{
    TMarkOutcome outcome;
    outcome.Path = entry.Path;
    outcome.Name = entry.Name;
    return outcome;
}

TMarkOutcome MarkOne(const TFileEntry& entry, TMarkAction action, TMarkMode mode)
{
    TMarkOutcome outcome = StartOutcome(entry);
    if (action != maDelete) {
        const std::optional<std::string> renamed = MarkedName(entry.Name, action);
        if (!renamed)
            return Leave(outcome, mrUnchanged, mkAlreadyMarked);
        outcome.NewName = *renamed;
    }
    return ActOnExamined(outcome, entry, mode);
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

TMarkOutcome RenameExaminedFile(const TFileEntry& entry, std::string newName, TMarkMode mode)
{
    TMarkOutcome outcome = StartOutcome(entry);
    outcome.NewName = std::move(newName);
    return ActOnExamined(outcome, entry, mode);
}

std::vector<TMarkOutcome> MarkFiles(TFileList& files, TCheckList& checks, TMarkAction action,
                                    const std::function<bool()>& terminated, TMarkMode mode)
{
    std::vector<TMarkOutcome> outcomes;
    std::vector<bool> deleted;
    for (size_t i = 0; i < files.size() && !terminated(); ++i) {
        TFileEntry& entry = *files[i];
        if (!IsBadStatus(entry.Status))
            continue;
        outcomes.push_back(MarkOne(entry, action, mode));
        if (outcomes.back().Result != mrChanged)
            continue;
        if (action != maDelete) {
            entry.Name = outcomes.back().NewName;
            continue;
        }
        if (deleted.empty())
            deleted.resize(files.size(), false);
        deleted[i] = true;
    }
    if (!deleted.empty())
        RemoveDeleted(files, checks, deleted);
    return outcomes;
}
