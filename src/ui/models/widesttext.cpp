/*
 * Finds the font's widest digit by comparing each candidate's advance, then rewrites every digit
 * of a text with it and leaves other characters as they are.
 */
#include "ui/models/widesttext.h"

#include <QFontMetrics>

namespace WidestText {

QChar WidestOf(const QFontMetrics& metrics, QStringView candidates)
{
    QChar widest;
    int widestAdvance = -1;
    for (const QChar c : candidates) {
        const int advance = metrics.horizontalAdvance(c);
        // The test is strictly greater, so a tie keeps the earlier candidate.
        if (advance > widestAdvance) {
            widest = c;
            widestAdvance = advance;
        }
    }
    return widest;
}

QString WithWidestDigits(QString text, const QFontMetrics& metrics)
{
    const QChar digit = WidestOf(metrics, u"0123456789");
    for (QChar& c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = digit;
    return text;
}

} // namespace WidestText
