// The widest form of a number's text in a given font. Figures take many
// values, and a column or panel must hold the widest of them: in most fonts
// the digits share one width, but not in all, so a text is widened by writing
// every digit as the font's widest one. The result bounds every text of the
// same shape with as many digits or fewer.
#pragma once

#include <QString>
#include <QStringView>

class QFontMetrics;

namespace WidestText {

// The character of candidates with the largest advance in metrics' font (the
// first such); a null character for no candidates.
QChar WidestOf(const QFontMetrics& metrics, QStringView candidates);

// text with every decimal digit replaced by the widest digit of the font.
QString WithWidestDigits(QString text, const QFontMetrics& metrics);

} // namespace WidestText
