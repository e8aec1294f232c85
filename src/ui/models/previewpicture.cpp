/*
 * Copies a decoded preview's packed RGB rows into a QImage. For a damaged photo, DamageRow maps
 * the full-size intact row count onto the preview height; every row below that line is dimmed to
 * ShadePercent and the line itself is painted in DamageLineColor.
 */
#include "ui/models/previewpicture.h"

#include <algorithm>

namespace PreviewPicture {

int DamageRow(int32_t IntactRows, int32_t ImageRows, int32_t Height)
{
    if (ImageRows <= 0)
        return -1;
    // Rounded down: a row the reduction merges with damaged ones is damaged.
    const int64_t row = int64_t(std::clamp(IntactRows, 0, ImageRows)) * Height / ImageRows;
    // With all rows intact the result would equal Height, so it is held to the last row.
    return int(std::min<int64_t>(row, std::max(Height - 1, 0)));
}

QImage Compose(const TPreviewImage& Image, bool Damaged, int32_t IntactRows, int32_t ImageRows)
{
    if (!Image.Ok())
        return {};
    QImage picture(Image.Width, Image.Height, QImage::Format_RGB888);
    const size_t rowBytes = size_t(Image.Width) * 3;
    for (int y = 0; y < Image.Height; ++y)
        std::copy_n(Image.Rgb.data() + rowBytes * size_t(y), rowBytes, picture.scanLine(y));
    if (!Damaged)
        return picture;
    const int line = DamageRow(IntactRows, ImageRows, Image.Height);
    if (line < 0)
        return picture;
    for (int y = line + 1; y < Image.Height; ++y) {
        uchar* row = picture.scanLine(y);
        for (size_t i = 0; i < rowBytes; ++i)
            row[i] = uchar(row[i] * ShadePercent / 100);
    }
    uchar* row = picture.scanLine(line);
    for (int x = 0; x < Image.Width; ++x) {
        row[x * 3] = uchar(DamageLineColor.red());
        row[x * 3 + 1] = uchar(DamageLineColor.green());
        row[x * 3 + 2] = uchar(DamageLineColor.blue());
    }
    return picture;
}

}  // namespace PreviewPicture
