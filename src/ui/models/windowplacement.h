// Where the main window opens: whole on the screen it starts on, frame
// included, centred there. A window manager adds the frame only once the
// window is shown, and a screen may be smaller than the design size (a small
// laptop, or any screen at a large scale factor), so the place is computed
// again whenever the frame or the size wanted changes.
#pragma once

#include <QRect>
#include <QSize>

namespace WindowPlacement {

// The outer rectangle (frame included) for a window that wants Wanted and
// cannot be smaller than Minimum (both outer sizes), on a screen whose free
// area is Available: Wanted, shrunk only where Available is smaller though
// never below Minimum, centred on Available. A window larger than the screen
// even so keeps its top left corner on it, so its title bar and menus stay
// in reach.
QRect Place(QSize Wanted, QSize Minimum, const QRect& Available);

} // namespace WindowPlacement
