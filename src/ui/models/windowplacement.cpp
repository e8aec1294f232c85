/*
 * Sizes the window rectangle to the screen and the minimum, then centres it on the available area.
 */
#include "ui/models/windowplacement.h"

#include <algorithm>

namespace WindowPlacement {

QRect Place(QSize Wanted, QSize Minimum, const QRect& Available)
{
    const QSize size = Wanted.boundedTo(Available.size()).expandedTo(Minimum);
    // A window larger than the area gives a negative offset; max pins its corner to the area's
    // edge instead.
    const int left = std::max(Available.left(), Available.left() + (Available.width() - size.width()) / 2);
    const int top = std::max(Available.top(), Available.top() + (Available.height() - size.height()) / 2);
    return {QPoint(left, top), size};
}

} // namespace WindowPlacement
