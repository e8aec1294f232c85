// The actions on marked files: every file whose verification found it bad
// (size, dimension or check figure differs) is renamed to *.BAD, has ".BAD"
// appended, is moved to the user's Trash (from where the desktop can put it
// back), or is deleted for good. Files of any other status are never touched, and a
// file that cannot be renamed or deleted keeps its entry as it was.
//
// A verdict is only as good as the file it was reached on: between the
// examination and the action the user may have put a good copy back, or a
// folder may have been swapped for a link to another one. So each bad file is
// acted on only while its name still holds the very file that was examined,
// unwritten since, and only once reading it again has shown that the figure
// that made it bad still differs.
#pragma once

#include "lists/listoptions.h"
#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/optioncode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The window's choice of action, as the radio items' tags number it.
enum TMarkAction : uint8_t {
    maRenameToBad = 0,
    maAddBad = 1,
    maDelete = 2,
    maTrash = 3,
};

constexpr std::optional<TMarkAction> MarkActionFromCode(int code)
{
    return EnumFromCode(code, maRenameToBad, maTrash);
}

// Whether the walk acts or only tells what it would do.
enum TMarkMode : uint8_t {
    mmAct = 0,
    mmDryRun = 1,
};

// What became of one bad file.
enum TMarkResult : uint8_t {
    mrChanged = 0,      // renamed, moved to the Trash or deleted
    mrWouldChange = 1,  // a dry run found nothing in the way
    mrUnchanged = 2,    // its name already says it is bad (".BAD" appended before)
    mrSkipped = 3,      // left as it was; Reason says why
};

// Why a bad file was left as it was, one catalogue with its texts.
enum TMarkReason : uint8_t {
    mkNone = 0,
    mkAlreadyMarked = 1,      // "name already ends in .BAD"
    mkNotExamined = 2,        // "not examined": no identity to compare with
    mkChangedSinceExamined = 3,  // "changed since examined"
    mkRemoved = 4,            // "renamed away or removed"
    mkFolderChanged = 5,      // "folder changed since examined": now a link or not a folder
    mkTargetExists = 6,       // "target name exists"
    mkWriteProtected = 7,     // "write-protected"
    mkSystemError = 8,        // the system's text for the error
    mkAgreesNow = 9,          // "agrees with its line now": read again, the figure that made it bad agrees
    mkIntactNow = 10,         // "decodes without damage now": decoded again, no picture data is lost
    mkNameHasControl = 11,    // "name holds a control character"
    mkNameHasOverride = 12,   // "name holds a text direction override"
    mkNameHidden = 13,        // "name starts with a dot"
    mkNameNotSearched = 14,   // "name does not fit the search pattern"
    mkReasonCount
};

// Texts indexed by TMarkReason ("" for mkNone and mkSystemError).
extern const char* const MarkReasonTexts[mkReasonCount];

struct TMarkOutcome {
    std::string Path;     // the file's directory, as its entry has it
    std::string Name;     // the name the file had when the walk reached it
    std::string NewName;  // the name a rename gives (or would give); empty for a delete or the Trash
    TMarkResult Result = mrSkipped;
    TMarkReason Reason = mkNone;
    std::string SystemError;  // the system's text, for mkSystemError

    // The reason as the user reads it: its catalogue text or the system's text.
    std::string ReasonText() const;
};

// The fewest files that, all differing from their lines, make a list suspect.
inline constexpr int64_t MinSuspectMismatches = 3;

// A list read as the wrong kind or layout makes every file differ from its
// line, and marking would then take every intact photo for a bad one. Returns
// the number of examined files with a line when each of them differs from it
// (size, dimensions or check figure) and there are at least
// MinSuspectMismatches; else 0. A file that agrees with its line in any way
// (verified, found renamed, metadata changed) clears the suspicion.
int64_t WholeListMismatch(const TFileList& files);

// Renames the file of `entry` to newName, a bare name in the same directory,
// under the rules MarkFiles keeps for its renames: only while the name still
// holds the examined file, never in place of another file. mmDryRun tells
// what would happen. The entry itself is left as it is; the caller gives it
// its new Name when the outcome is mrChanged.
TMarkOutcome RenameExaminedFile(const TFileEntry& entry, std::string newName, TMarkMode mode);

// Walks `files` from the first entry and handles each entry whose status is
// bad at the moment it is reached, until the walk ends or `terminated` returns
// true. An entry is acted on only when its directory still opens (a link in
// its place is not followed) and its name there still holds a regular file
// with the device, inode, size, modification and status-change times its
// examination saw; an entry without them is skipped. Before that the file is
// read again: one whose size, figure of figureKind (the kind verification
// compared) or dimensions, whichever made it bad, now agrees with its line, or
// a damaged one that now decodes without loss, is skipped (mkAgreesNow,
// mkIntactNow). A figure its line does not give cannot agree; the identity
// alone then vouches for the verdict. Returns one outcome per bad entry
// reached, in list order.
//
// mmAct: a renamed entry gets its new Name at once. Deleted and trashed
// entries leave the list; the lines of `checks` linked to one lose the link (FileIndex -1), and
// links to later entries follow them, so no line names another file than
// before. Duplicate chains and grid rows go stale until their next refresh.
// mmDryRun: nothing on disk or in the lists changes; each outcome says what
// acting would have done, as far as can be told beforehand.
std::vector<TMarkOutcome> MarkFiles(TFileList& files, TCheckList& checks, TMarkAction action,
                                    TListCheckKind figureKind, const std::function<bool()>& terminated,
                                    TMarkMode mode = mmAct);
