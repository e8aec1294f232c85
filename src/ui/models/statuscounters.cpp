/*
 * Builds the status line's counter texts from one caption table indexed by panel number, plus the
 * attention, stopped and renamed labels. The Widest functions run each panel's text at
 * LargestCount through WidestText, so a panel can be sized to fit any count up to that.
 */
#include "ui/models/statuscounters.h"

#include "ui/models/widesttext.h"

#include <array>

namespace StatusCounters {
namespace {

// Index 0 is empty so a panel number indexes the table directly; panel 4 reads "miss: " here, and
// StartText substitutes "want: 0".
constexpr std::array<const char*, LastPanel + 1> Captions{"", "list: ", "count: ", "bad: ", "miss: ", "other: ",
                                                          "dupes: "};

bool IsCounter(int panel)
{
    return panel >= FirstPanel && panel <= LastPanel;
}

} // namespace

QString Text(int panel, qint64 value)
{
    if (!IsCounter(panel))
        return {};
    // Panels outside 1 to 6 were turned away above, so the index stays inside Captions.
    return QLatin1String(Captions[size_t(panel)]) + QString::number(value);
}

QString StartText(int panel)
{
    // Before the first refresh nothing is verified, so every listed line is still wanted.
    if (panel == 4)
        return QStringLiteral("want: 0");
    return Text(panel, 0);
}

QString UnreadableText(qint64 value)
{
    return QStringLiteral("unreadable: %1").arg(value);
}

QString StoppedText(qint64 examined, qint64 total)
{
    return QStringLiteral("stopped: %1 of %2 examined").arg(examined).arg(total);
}

QString AttentionText(qint64 unreadable, qint64 ambiguous, qint64 notExamined)
{
    QStringList parts;
    if (unreadable != 0)
        parts << UnreadableText(unreadable);
    if (ambiguous != 0)
        parts << QStringLiteral("ambiguous: %1").arg(ambiguous);
    if (notExamined != 0)
        parts << QStringLiteral("not examined: %1").arg(notExamined);
    // Nothing to tell: the label is hidden, at the width of its usual text.
    return parts.isEmpty() ? UnreadableText(0) : parts.join(QStringLiteral(", "));
}

QString ReconciledText(qint64 renamed, qint64 metadataChanged)
{
    QString text = QStringLiteral("renamed: %1").arg(renamed);
    if (metadataChanged != 0)
        text += QStringLiteral(", metadata changed: %1").arg(metadataChanged);
    return text;
}

QStringList WidestTexts(int panel, const QFontMetrics& metrics)
{
    if (!IsCounter(panel))
        return {};
    // The start text is listed as well, because for panel 4 its caption differs from the counting
    // one.
    QStringList texts{StartText(panel), WidestText::WithWidestDigits(Text(panel, LargestCount), metrics)};
    // Panel 4 may read negative, so the text with a minus sign is added too.
    if (panel == 4)
        texts << WidestText::WithWidestDigits(Text(panel, -LargestCount), metrics);
    return texts;
}

QString WidestUnreadableText(const QFontMetrics& metrics)
{
    return WidestText::WithWidestDigits(UnreadableText(LargestCount), metrics);
}

} // namespace StatusCounters
