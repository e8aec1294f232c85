// The texts of the status line's counters: panels 1 to 6 ("list: 3",
// "count: 120", ...), the red "unreadable: N" and "ambiguous: M" beside them, the "renamed: N"
// of files found under another name for the status line's hint, with the widest
// texts each must be able to show, so the panels can be made wide enough.
// Panel 4 reads "want: 0" at start and "miss: N" from the first refresh on.
#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

namespace StatusCounters {

constexpr int FirstPanel = 1;
constexpr int LastPanel = 6;
// The largest count the panels are made to show whole: files of a very large
// collection, with room to spare.
constexpr qint64 LargestCount = 10000000;

// The text of counter panel `panel` (1 to 6) showing value; empty for other panels.
QString Text(int panel, qint64 value);
// The text of a counter panel at start, before any refresh.
QString StartText(int panel);
QString UnreadableText(qint64 value);
// Status panel 0 after a stop, until the next search: "stopped: N of M examined".
QString StoppedText(qint64 examined, qint64 total);
// The red label's text for files that need a look though they are not bad:
// those of "unreadable: N", "ambiguous: M" and (after a stop) "not examined: K"
// whose count is not 0, joined by ", ".
QString AttentionText(qint64 unreadable, qint64 ambiguous, qint64 notExamined = 0);
// "renamed: N", and ", metadata changed: M" when M is not 0.
QString ReconciledText(qint64 renamed, qint64 metadataChanged);

// Texts at least as wide, in metrics' font, as any a panel shows for a count
// of up to LargestCount, the start text included (panel 4 counts list lines
// less verified files, so it may read negative).
QStringList WidestTexts(int panel, const QFontMetrics& metrics);
QString WidestUnreadableText(const QFontMetrics& metrics);

} // namespace StatusCounters
