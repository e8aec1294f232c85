// TFontScale: the window's design sizes, fitted to the font it is shown in.
//
// The design's pixel figures (grid columns, status panels, window sizes)
// were chosen for the 8-point system font of 96 dpi desktops of its day, MS
// Sans Serif 8 pt: its letters are 6 pixels wide on average (the mean width
// of A-Z and a-z, the dialog base unit) and its lines 13 pixels high. Today's
// Linux desktops use wider and taller fonts (DejaVu Sans 9 pt at 96 dpi has
// letters of 7.4 pixels and lines of 14), which cut the texts the figures
// were meant to hold. So a width grows by the ratio of the mean letter width
// of the font to the reference's, a height by the ratio of the line heights.
// The design figure is the least a size ever gets: a smaller font keeps the
// design's layout.
#pragma once

#include <QSize>

class QFont;

class TFontScale final {
public:
    // The reference font's mean letter width and line height, in pixels.
    static constexpr int ReferenceLetterWidth = 6;
    static constexpr int ReferenceLineHeight = 13;

    explicit TFontScale(const QFont& font);

    double WidthRatio() const { return m_widthRatio; }
    double HeightRatio() const { return m_heightRatio; }

    // The design width or height in this font: scaled up, never below the design figure.
    int Width(int designWidth) const;
    int Height(int designHeight) const;
    QSize Size(QSize designSize) const { return {Width(designSize.width()), Height(designSize.height())}; }

private:
    double m_widthRatio = 1;
    double m_heightRatio = 1;
};
