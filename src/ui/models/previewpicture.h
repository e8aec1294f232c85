// The picture the details pane shows of a photo: the reduced decode
// (analysis/jpegpreview.h) as a QImage and, for a damaged photo, a line across
// the first row the deep check found damaged, with everything below it shaded,
// so the eye goes to where the photo breaks, and is not misled by rows a
// decoder filled in from data it read out of step.
#pragma once

#include "analysis/jpegpreview.h"

#include <QColor>
#include <QImage>

#include <cstdint>

namespace PreviewPicture {

inline const QColor DamageLineColor{255, 0, 0};
// How much of a shaded row's light is left.
inline constexpr int ShadePercent = 40;

// The row of a picture Height rows high at which the full-size row
// IntactRows of ImageRows lies; -1 when ImageRows is not positive.
int DamageRow(int32_t IntactRows, int32_t ImageRows, int32_t Height);

// Image as a QImage; a null QImage when it holds no picture. With Damaged,
// row DamageRow(IntactRows, ImageRows, height) becomes the line and the rows
// below it are shaded.
QImage Compose(const TPreviewImage& Image, bool Damaged, int32_t IntactRows, int32_t ImageRows);

}  // namespace PreviewPicture
