// The widths of the file grid's columns in the window's font. Each column
// gets its design width scaled to the font (TFontScale), and more where that
// is still too narrow for the widest text the column must show whole: the
// largest size (999,999,999,999, with the locale's separators), any width and
// height or JFIF density a header can carry (16-bit figures, with the
// density's unit), any check figure, every status text, and each heading the
// column can carry. Cell texts are measured in bold, as coloured rows draw
// them. The name and comment columns hold texts of any length; they only scale.
#pragma once

#include <QStringList>

class QFont;
class QFontMetrics;
class QHeaderView;
class TFontScale;
struct TLocaleFormat;

namespace GridFit {

// The largest size the size column is made to show whole.
constexpr qint64 LargestSize = 999999999999;

// Texts at least as wide, in Metrics' font, as any text a cell of Column
// shows; empty for the name and comment columns.
QStringList WidestCellTexts(int Column, const QFontMetrics& Metrics, const TLocaleFormat& Locale);

// The column width that shows a text TextWidth pixels wide whole: the
// drawing margins and the grid line around it.
int CellWidthFor(int TextWidth);

// The width a section of Header needs to show Heading whole, in the header's
// font and style.
int HeadingWidth(const QHeaderView& Header, const QString& Heading);

// The width of Column: its design width scaled, widened to its widest cell
// text in CellFont made bold and to its widest heading.
int ColumnWidth(int Column, const TFontScale& Scale, const QFont& CellFont, const QHeaderView& Header,
                const TLocaleFormat& Locale);

} // namespace GridFit
