// The texts a user expects to see for a photo, worked out from the test
// folder's figures on their own, not with the program's formatting code.
#pragma once

#include "photocollection.h"

#include <QString>

namespace SeenTexts {

// 1234567 as "1,234,567".
inline QString Thousands(int64_t value)
{
    QString digits = QString::number(value);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// A check figure as eight upper-case hexadecimal digits.
inline QString Hex8(uint32_t figure)
{
    return QStringLiteral("%1").arg(figure, 8, 16, QLatin1Char('0')).toUpper();
}

// The grid's file name with the common part of the albums hidden: "AlbumA/A01.JPG".
inline QString ShownName(const TPhotoCollection& photos, const TPhoto& photo)
{
    return photo.Path().mid(photos.Root().size() + 1);
}

inline QString Dimension(const TPhoto& photo)
{
    return QStringLiteral("%1 x %2").arg(photo.Width).arg(photo.Height);
}

// The hint over a photo whose header scan passed: its name, the scan's
// message and, on a second line, the JFIF density.
inline QString FileHint(const TPhoto& photo)
{
    const char* const units[] = {"unknown", "inch", "cm", "error"};
    return QStringLiteral("%1: File header OK\r\ndensity is X = %2 by Y = %3 dots per %4")
        .arg(photo.Name)
        .arg(photo.XDensity)
        .arg(photo.YDensity)
        .arg(QLatin1String(units[photo.DensityUnits >= 0 && photo.DensityUnits <= 2 ? photo.DensityUnits : 3]));
}

} // namespace SeenTexts
