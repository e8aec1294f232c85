#include "ui/models/gridtext.h"

#include "lists/localeformat.h"
#include "model/checklist.h"
#include "model/fileentry.h"
#include "model/statustext.h"

namespace GridText {

QString SizeText(int64_t size, const TLocaleFormat& locale)
{
    // A list line of a layout without sizes (SFV) has none to show.
    const std::string text = size == SizeNotListed ? std::string() : FormatThousands(size, locale);
    return QString::fromStdString(PadLeft(text, 8));
}

QString CheckFigureText(uint32_t figure)
{
    return QString::fromStdString(FormatCheckFigure(figure));
}

const char* StatusText(uint8_t status, TListCheckKind listCheckKind)
{
    // A row's code past the file statuses (a missing line, the empty row) has no text.
    return status < fsStatusCount ? FileStatusText(TFileStatus(status), listCheckKind) : "";
}

QString DimensionText(int32_t width, int32_t height)
{
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

QString DensityText(int32_t xDensity, int32_t yDensity, int32_t units)
{
    return QStringLiteral("%1 x %2 %3").arg(xDensity).arg(yDensity).arg(QLatin1String(DensityUnitAbbrev(units)));
}

const char* DensityUnitAbbrev(int32_t units)
{
    static constexpr const char* abbrevs[] = {"un", "in", "cm", "er"};
    return (units >= 0 && units <= 2) ? abbrevs[units] : abbrevs[3];
}

} // namespace GridText
