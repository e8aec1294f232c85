/*
 * Builds the end-of-run sentences. Each nonzero count becomes "N word" in a fixed order, joined by
 * commas. Marking outcomes are split into changed and skipped, and the skipped ones are tallied
 * per reason text.
 */
#include "ui/models/runsummary.h"

#include <QStringList>

#include <map>
#include <string>

namespace RunSummary {

namespace {

// What happened to a changed file, by action, in tag order.
const char* const ChangedTexts[maTrash + 1] = {
    "renamed to *.BAD",
    "given .BAD",
    "deleted",
    "moved to the Trash",
};

void AddCount(QStringList& parts, qint64 count, const char* what)
{
    if (count != 0)
        parts << QStringLiteral("%1 %2").arg(count).arg(QLatin1String(what));
}

} // namespace

QString CountsText(const TCounts& counts)
{
    QStringList parts;
    AddCount(parts, counts.Verified, "verified");
    AddCount(parts, counts.Bad, "bad");
    AddCount(parts, counts.Missing, "missing");
    AddCount(parts, counts.Renamed, "renamed");
    AddCount(parts, counts.MetadataChanged, "with changed metadata");
    AddCount(parts, counts.Unreadable, "unreadable");
    AddCount(parts, counts.Ambiguous, "ambiguous");
    AddCount(parts, counts.Unlisted, "not in the list");
    // Files that no list was compared with are reported as "examined".
    AddCount(parts, counts.Unchecked, "examined");
    return parts.isEmpty() ? QStringLiteral("no files") : parts.join(QStringLiteral(", "));
}

QString MarkingText(TMarkAction action, const std::vector<TMarkOutcome>& outcomes)
{
    qint64 changed = 0;
    qint64 skipped = 0;
    // Ordered by text, so the same outcomes always read the same.
    std::map<std::string, qint64> reasons;
    for (const TMarkOutcome& outcome : outcomes) {
        // mrWouldChange is counted together with mrChanged, so the sentence does not tell the two
        // apart.
        if (outcome.Result == mrChanged || outcome.Result == mrWouldChange) {
            ++changed;
        } else {
            ++skipped;
            ++reasons[outcome.ReasonText()];
        }
    }
    QStringList parts;
    if (changed != 0)
        parts << QStringLiteral("%1 %2 %3")
                     .arg(changed)
                     .arg(changed == 1 ? QStringLiteral("file") : QStringLiteral("files"))
                     .arg(QLatin1String(ChangedTexts[action]));
    if (skipped != 0) {
        QStringList why;
        for (const auto& [reason, count] : reasons)
            why << (reasons.size() == 1 ? QString::fromStdString(reason)
                                        : QStringLiteral("%1 %2").arg(count).arg(QString::fromStdString(reason)));
        parts << QStringLiteral("%1 skipped (%2)").arg(skipped).arg(why.join(QStringLiteral(", ")));
    }
    return parts.isEmpty() ? QStringLiteral("no file changed") : parts.join(QStringLiteral(", "));
}

} // namespace RunSummary
