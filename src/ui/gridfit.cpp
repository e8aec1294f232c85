/*
 * Works out the pixel width of each file grid column. ColumnWidth starts from the column's design
 * width scaled by TFontScale and only ever widens it: first to fit sample texts from
 * WidestCellTexts, measured in the cell font made bold, then to fit every heading the column can
 * carry, as the header's style lays it out. CellWidthFor turns a text width into a column width
 * using the same margins that TGridCellDelegate draws with, so a text that passes here is drawn
 * whole there.
 */
#include "ui/gridfit.h"

#include "lists/listoptions.h"
#include "lists/localeformat.h"
#include "model/fileentry.h"
#include "ui/models/filegridmodel.h"
#include "ui/models/fontscale.h"
#include "ui/gridcelldelegate.h"
#include "ui/models/gridtext.h"
#include "ui/models/widesttext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace GridFit {
namespace {

// JPEG and JFIF keep dimensions and densities in 16 bits.
constexpr int32_t LargestFigure = 65535;
// The status codes, each list check kind, and the list line without a file.
constexpr uint8_t LastStatus = fsStatusCount - 1;
// Density texts are sampled for every unit from 0 up to and including this value.
constexpr int32_t LastDensityUnit = 3;

} // namespace

QStringList WidestCellTexts(int Column, const QFontMetrics& Metrics, const TLocaleFormat& Locale)
{
    using WidestText::WithWidestDigits;
    QStringList texts;
    switch (Column) {
    case TFileGridModel::gcDimension:
        // The largest 16-bit figure in both places gives the longest digit strings a dimension or
        // density can show.
        texts << QStringLiteral("---") << WithWidestDigits(GridText::DimensionText(LargestFigure, LargestFigure), Metrics);
        for (int32_t unit = 0; unit <= LastDensityUnit; ++unit)
            texts << WithWidestDigits(GridText::DensityText(LargestFigure, LargestFigure, unit), Metrics);
        break;
    case TFileGridModel::gcSize:
        texts << WithWidestDigits(GridText::SizeText(LargestSize, Locale), Metrics);
        break;
    case TFileGridModel::gcCheckFigure:
        // Eight copies of whichever of the sixteen hexadecimal digits is widest in this font, so
        // no eight-digit hex figure can measure wider.
        texts << QStringLiteral("---") << QString(8, WidestText::WidestOf(Metrics, u"0123456789ABCDEF"));
        break;
    case TFileGridModel::gcError:
        texts << QStringLiteral("missing");
        // Every status is paired with every list check kind, since the status text depends on
        // both.
        for (uint8_t status = 0; status <= LastStatus; ++status)
            for (int kind = lkNone; kind < lkCount; ++kind)
                texts << QLatin1String(GridText::StatusText(status, TListCheckKind(kind)));
        break;
    default:
        break;
    }
    return texts;
}

int CellWidthFor(int TextWidth)
{
    constexpr int GridLine = 1;
    // Example: a text 60 pixels wide needs 60 + 2 + 3 + 1 = 66 pixels.
    return TextWidth + TGridCellDelegate::LeftMargin + TGridCellDelegate::RightMargin + GridLine;
}

int HeadingWidth(const QHeaderView& Header, const QString& Heading)
{
    QStyleOptionHeader option;
    option.initFrom(&Header);
    option.orientation = Header.orientation();
    option.textAlignment = Header.defaultAlignment();
    option.text = Heading;
    // An empty contents size is passed, so the width is what the style itself needs around the
    // heading text in the header's font.
    return Header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &Header).width();
}

int ColumnWidth(int Column, const TFontScale& Scale, const QFont& CellFont, const QHeaderView& Header,
                const TLocaleFormat& Locale)
{
    QFont bold = CellFont;
    bold.setBold(true);
    // Measured in fractions of a pixel and rounded up: the size's ellipsis
    // cuts a text whose exact width exceeds the room, however little.
    const QFontMetricsF metrics(bold);
    int width = Scale.Width(TFileGridModel::ColumnWidths[size_t(Column)]);
    // Integer metrics are only used to pick the widest digits; the fractional ones do the
    // measuring. Example: a sample of 65.2 pixels rounds up to 66, which gives a cell of 72.
    for (const QString& text : WidestCellTexts(Column, QFontMetrics(bold), Locale))
        width = std::max(width, CellWidthFor(static_cast<int>(std::ceil(metrics.horizontalAdvance(text)))));
    for (const QString& heading : TFileGridModel::Headings(Column))
        width = std::max(width, HeadingWidth(Header, heading));
    return width;
}

} // namespace GridFit
