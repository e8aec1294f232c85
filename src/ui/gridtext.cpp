#include "ui/gridtext.h"

#include "model/fileentry.h"

#include <QLocale>

namespace GridText {

QString SizeText(int64_t size, const QLocale& locale)
{
    return locale.toString(qlonglong(size)).rightJustified(8, QLatin1Char(' '));
}

QString CheckFigureText(uint32_t figure)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    char text[8];
    for (int i = 7; i >= 0; --i) {
        text[i] = digits[figure & 0xF];
        figure >>= 4;
    }
    return QString::fromLatin1(text, 8);
}

const char* StatusText(uint8_t status, uint8_t listCheckKind)
{
    switch (status) {
    case fsUnchecked:
        return "-";
    case fsUnlisted:
        return "unlisted";
    case fsSizeDiffers:
        return "size";
    case fsDimensionDiffers:
        return "dimension";
    case fsCheckDiffers:
        switch (listCheckKind) {
        case 1:
            return "CRC";
        case 2:
            return "checksum";
        case 3:
            return "32K checksum";
        default:
            return "";
        }
    default:
        return "";
    }
}

const char* DensityUnitAbbrev(int32_t units)
{
    static constexpr const char* abbrevs[] = {"un", "in", "cm", "er"};
    return (units >= 0 && units <= 2) ? abbrevs[units] : abbrevs[3];
}

} // namespace GridText
