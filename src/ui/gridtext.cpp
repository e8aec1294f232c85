/*
 * Turns the grid's figures into display text by handing them to the list formatting helpers: sizes
 * with the locale's thousands separators, check figures, status texts and density unit
 * abbreviations.
 */
#include "ui/gridtext.h"

#include "lists/localeformat.h"
#include "model/fileentry.h"
#include "model/statustext.h"

namespace GridText {

QString SizeText(int64_t size, const TLocaleFormat& locale)
{
    return QString::fromStdString(PadLeft(FormatThousands(size, locale), 8));
}

QString CheckFigureText(uint32_t figure)
{
    return QString::fromStdString(FormatCheckFigure(figure));
}

const char* StatusText(uint8_t status, uint8_t listCheckKind)
{
    return FileStatusText(status, listCheckKind);
}

const char* DensityUnitAbbrev(int32_t units)
{
    static constexpr const char* abbrevs[] = {"un", "in", "cm", "er"};
    // Units 0, 1 and 2 get their own abbreviation; a negative unit or any unit above 2 gets the
    // fourth one.
    return (units >= 0 && units <= 2) ? abbrevs[units] : abbrevs[3];
}

} // namespace GridText
