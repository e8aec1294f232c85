// What colours and weight a cell of the file grid is drawn in. A row is
// coloured by what it stands for: a verification-list line with no file, an
// unlisted file, a bad file (and, alike, one that could not be read or that
// other files fit its line as well as it does), a file found under another name (renamed) or with
// other metadata, neither of them bad; a duplicate always gets a yellow background. Three
// popup options switch colouring on, move the colour from the text to the
// background, and make coloured text bold. Kept apart from the painting so the
// whole decision can be checked without a window.
#pragma once

#include <QColor>

#include <cstdint>

// The checked states of the grid's three colour items.
struct THighlightOptions {
    bool UseColors = true;      // "use color highlighting"
    bool UseBoldFonts = true;   // "use bold fonts when colored"
    bool UseBackground = false; // "use background for colors"
};

// How one cell is drawn. An invalid colour means the grid's own colour for the
// cell (window, alternate row or selection colours).
struct TCellLook {
    QColor Text;
    QColor Background;
    bool Bold = false;

    bool operator==(const TCellLook&) const = default;
};

// What the model knows of a row: its reference (file entry index + 1, or
// -(verification-list line index + 1) for a line with no file, or 0 for none),
// the status of the file it shows, and that file's duplicate flags.
struct TRowFacts {
    int32_t Reference = 0;
    uint8_t Status = 0;
    int32_t DuplicateFlags = 0;
};

namespace CellHighlight {

inline const QColor clPurple{128, 0, 128};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clGreen{0, 128, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clTeal{0, 128, 128};
inline const QColor clAqua{0, 255, 255};
inline const QColor clBlue{0, 0, 255};
inline const QColor clSkyBlue{166, 202, 240};

// Applies one colour pair to Look as the options say: nothing without colour
// highlighting; else the background (with "use background for colors") or the
// text takes its colour, and the font turns bold if asked.
void ApplyHighlight(TCellLook& Look, const QColor& TextColor, const QColor& BackgroundColor,
                    const THighlightOptions& Options);

// The look of a cell of the given row. A selected cell and a row that stands
// for nothing are drawn plain; a duplicate's background is yellow whatever
// the options and whatever colour the status chose.
TCellLook CellLook(bool Selected, const TRowFacts& Row, const THighlightOptions& Options);

}  // namespace CellHighlight
