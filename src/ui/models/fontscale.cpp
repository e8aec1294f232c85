/*
 * Measures the font once into width and height ratios against the reference font; Width and Height
 * apply them to design figures.
 */
#include "ui/models/fontscale.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Rounded up: a figure a fraction of a pixel short would cut a text again.
int ScaleUp(int design, double ratio)
{
    // The 1e-9 stops floating-point error from pushing a whole product up a pixel. For example,
    // 177 at ratio 7.4/6 gives ceil(218.3) = 219.
    return std::max(design, static_cast<int>(std::ceil(design * ratio - 1e-9)));
}

} // namespace

TFontScale::TFontScale(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double letterWidth = metrics.horizontalAdvance(QLatin1String(Letters)) / (sizeof(Letters) - 1);
    m_widthRatio = letterWidth / ReferenceLetterWidth;
    m_heightRatio = metrics.height() / ReferenceLineHeight;
}

int TFontScale::Width(int designWidth) const
{
    return ScaleUp(designWidth, m_widthRatio);
}

int TFontScale::Height(int designHeight) const
{
    return ScaleUp(designHeight, m_heightRatio);
}
