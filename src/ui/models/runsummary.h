// The sentences that say what came of a run when it ends: the counts of a
// search or a verification ("312 verified, 4 bad, 1 missing, 2 renamed") and
// the outcome of a marking action ("4 files moved to the Trash, 1 skipped
// (changed since examined)"). Counts of zero are left out, so the sentence
// names only what the user has to look at.
#pragma once

#include "lists/markfiles.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace RunSummary {

// What the files and the list's lines came to, as the status counters count them.
struct TCounts {
    qint64 Verified = 0;
    qint64 Bad = 0;
    qint64 Missing = 0;          // lines no file matched
    qint64 Renamed = 0;
    qint64 MetadataChanged = 0;
    qint64 Unreadable = 0;
    qint64 Ambiguous = 0;
    qint64 Unlisted = 0;         // files the list has no line for
    qint64 Unchecked = 0;        // files no list was compared with
};

// "312 verified, 4 bad, 1 missing, 2 renamed"; "no files" when every count is 0.
QString CountsText(const TCounts& counts);

// "4 files moved to the Trash, 1 skipped (changed since examined)", the
// skipped files counted by reason; "no file changed" when there was nothing to do.
QString MarkingText(TMarkAction action, const std::vector<TMarkOutcome>& outcomes);

} // namespace RunSummary
