/*
 * Builds a file's history text: HistoryText looks the path up in the snapshot and formats both
 * stored times through TimeText.
 */
#include "ui/models/indexhints.h"

#include "index/indexsnapshot.h"

#include <QDateTime>

namespace IndexHints {

QString TimeText(int64_t Ns)
{
    // Integer division turns nanoseconds into milliseconds, so any fraction of a millisecond is
    // dropped.
    return QDateTime::fromMSecsSinceEpoch(Ns / 1000000).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString HistoryText(const TIndexSnapshot* Index, const std::string& FullPath)
{
    const TIndexFacts* facts = Index ? Index->Find(FullPath) : nullptr;
    if (!facts)
        return {};
    // A LastVerifiedNs of 0 or less reads as never verified.
    QString text = facts->LastVerifiedNs > 0 ? QStringLiteral("last verified %1").arg(TimeText(facts->LastVerifiedNs))
                                             : QStringLiteral("never verified");
    if (!facts->LastChange.empty())
        text += QStringLiteral(", last change: %1 %2")
                    .arg(QString::fromStdString(facts->LastChange), TimeText(facts->LastChangeNs));
    return text;
}

}  // namespace IndexHints
