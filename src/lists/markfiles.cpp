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
//
// The identity says the file was not written since its examination; reading
// it again says whether what made it bad still holds. Both are needed: a good
// copy restored over a bad one may carry the old times, and a line corrected
// since (or a verdict reached on a read that went wrong) leaves the identity
// as it was. A bad file is read whole once more before it goes; marking is
// rare and bad files are few, and a verdict that cost a read is worth one.
#include "lists/markfiles.h"

#include "analysis/jfifparser.h"
#include "analysis/readbuffer.h"
#include "analysis/streamhashes.h"
#include "lists/linehash.h"
#include "model/asciicase.h"
#include "platform/ioresult.h"
#include "platform/safefileops.h"
#include "platform/trash.h"

#include <cerrno>
#include <memory>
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
    "agrees with its line now",
    "decodes without damage now",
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
        && now.Size == examined.Size && now.ModifiedNs == examined.ModifiedNs
        && now.ChangedNs == examined.ChangedNs;
}

// Reading bad files again to see that their verdicts still hold.
class TVerdictCheck final {
public:
    TVerdictCheck(const TCheckList& checks, TListCheckKind figureKind)
        : m_checks(checks), m_figureKind(figureKind), m_hashes(HashKindsOf(figureKind))
    {
    }

    // Reads entry's file again. Returns mkNone when the verdict stands: the
    // file is the one examined and what made it bad still holds. Otherwise the
    // reason to leave it, with systemError set for mkSystemError.
    TMarkReason Confirm(const TFileEntry& entry, std::string& systemError)
    {
        if (!m_buffer)
            m_buffer = std::make_unique<TReadBuffer>();
        const bool damaged = entry.Status == fsDamaged;
        // A hash list's mismatch is confirmed by its hash, taken in the same read.
        const TJFIFParser reread(entry.FullPath(), *m_buffer, damaged, nullptr,
                                 m_hashes.Kinds() != 0 ? &m_hashes : nullptr);
        const TJFIFHeader& now = reread.Result;
        if (now.FUnreadable) {
            systemError = now.FReadError;
            return mkSystemError;
        }
        // Told first: a good copy put back is the likeliest change of all,
        // and the one the user most needs to hear of.
        if (damaged && !now.Damaged())
            return mkIntactNow;
        if (!damaged && AgreesWithLine(entry, now))
            return mkAgreesNow;
        return now.FIdentity == entry.Header->FIdentity ? mkNone : mkChangedSinceExamined;
    }

private:
    // Whether the figure that made entry a mismatch agrees with its line in
    // now; false when the line does not give that figure.
    bool AgreesWithLine(const TFileEntry& entry, const TJFIFHeader& now) const
    {
        if (!m_checks.ValidIndex(entry.ListIndex))
            return false;
        const TCheckEntry& line = m_checks.Entry(entry.ListIndex);
        switch (entry.Status) {
        case fsSizeDiffers:
            return line.Size != SizeNotListed && now.FFileSize == line.Size;
        case fsCheckDiffers:
            return CheckFigureOf(now, m_figureKind) == line.CheckFigure && LineHashAgrees(now, line);
        case fsDimensionDiffers:
            return line.Width > 0 && now.FWidth == line.Width && now.FHeight == line.Height;
        default:
            return false;
        }
    }

    const TCheckList& m_checks;
    TListCheckKind m_figureKind;
    TStreamHashes m_hashes;  // the list's hash, when it is a hash list
    std::unique_ptr<TReadBuffer> m_buffer;  // made for the first file read again
};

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

// Renames the entry's file to outcome.NewName, or when that is empty moves it
// to the Trash (maTrash) or deletes it, once the directory and the name are
// seen to hold the examined file and, given a verdict check, its verdict is
// seen to stand.
TMarkOutcome& ActOnExamined(TMarkOutcome& outcome, const TFileEntry& entry, TMarkAction action, TMarkMode mode,
                            TVerdictCheck* verdict)
{
    if (!entry.Header || !entry.Header->FIdentity.Known())
        return Leave(outcome, mrSkipped, mkNotExamined);

    SafeFileOps::TDirectory directory;
    if (const int error = directory.Open(entry.Path); error != 0)
        return SkipFor(outcome, error == ELOOP ? ENOTDIR : error, mkFolderChanged, ENOTDIR);
    SafeFileOps::TNameStat now;
    if (const int error = directory.Stat(entry.Name, now); error != 0)
        return SkipFor(outcome, error, mkRemoved, ENOENT);
    if (!now.Regular)
        return Leave(outcome, mrSkipped, mkChangedSinceExamined);
    if (verdict) {
        if (const TMarkReason reason = verdict->Confirm(entry, outcome.SystemError); reason != mkNone)
            return Leave(outcome, mrSkipped, reason);
        // The name once more, as near the action as can be: the read above
        // went through the path, and the name may have changed hands meanwhile.
        if (const int error = directory.Stat(entry.Name, now); error != 0)
            return SkipFor(outcome, error, mkRemoved, ENOENT);
    }
    if (!IsExaminedFile(now, entry.Header->FIdentity))
        return Leave(outcome, mrSkipped, mkChangedSinceExamined);

    if (mode == mmDryRun)
        return Foresee(outcome, directory, now);
    if (!outcome.NewName.empty()) {
        if (const int error = directory.RenameNoReplace(entry.Name, outcome.NewName); error != 0)
            return SkipFor(outcome, error, mkTargetExists, EEXIST);
    } else if (now.WriteProtected) {
        // Kept like the read-only attribute elsewhere, whether it would go
        // for good or to the Trash.
        return Leave(outcome, mrSkipped, mkWriteProtected);
    } else if (action == maTrash) {
        Trash::TTrashPlace place;
        if (const int error = Trash::MoveToTrash(directory, entry.Name, place); error != 0)
            return SkipFor(outcome, error, mkRemoved, ENOENT);
    } else if (const int error = directory.DeleteFile(entry.Name); error != 0) {
        return SkipFor(outcome, error, mkWriteProtected, EACCES);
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

TMarkOutcome MarkOne(const TFileEntry& entry, TMarkAction action, TMarkMode mode, TVerdictCheck& verdict)
{
    TMarkOutcome outcome = StartOutcome(entry);
    if (action == maRenameToBad || action == maAddBad) {
        const std::optional<std::string> renamed = MarkedName(entry.Name, action);
        if (!renamed)
            return Leave(outcome, mrUnchanged, mkAlreadyMarked);
        outcome.NewName = *renamed;
    }
    return ActOnExamined(outcome, entry, action, mode, &verdict);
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

int64_t WholeListMismatch(const TFileList& files)
{
    int64_t mismatches = 0;
    for (const auto& entry : files) {
        if (entry->ListIndex < 0 || !entry->Header || entry->Unreadable())
            continue;
        if (!IsListMismatch(entry->Status))
            return 0;
        ++mismatches;
    }
    return mismatches >= MinSuspectMismatches ? mismatches : 0;
}

TMarkOutcome RenameExaminedFile(const TFileEntry& entry, std::string newName, TMarkMode mode)
{
    TMarkOutcome outcome = StartOutcome(entry);
    outcome.NewName = std::move(newName);
    return ActOnExamined(outcome, entry, maRenameToBad, mode, nullptr);
}

std::vector<TMarkOutcome> MarkFiles(TFileList& files, TCheckList& checks, TMarkAction action,
                                    TListCheckKind figureKind, const std::function<bool()>& terminated,
                                    TMarkMode mode)
{
    TVerdictCheck verdict(checks, figureKind);
    std::vector<TMarkOutcome> outcomes;
    std::vector<bool> deleted;
    for (size_t i = 0; i < files.size() && !terminated(); ++i) {
        TFileEntry& entry = *files[i];
        if (!IsBadStatus(entry.Status))
            continue;
        outcomes.push_back(MarkOne(entry, action, mode, verdict));
        if (outcomes.back().Result != mrChanged)
            continue;
        if (!outcomes.back().NewName.empty()) {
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
