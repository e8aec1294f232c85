// Colour decisions for the cells of the file grid.
#include "ui/cellhighlight.h"

#include "model/fileentry.h"

namespace CellHighlight {

// Leaves Look untouched when colours are off; otherwise sets either the background or, without
// backgrounds, the text colour, and can only add bold, never clear it.
void ApplyHighlight(TCellLook& Look, const QColor& TextColor, const QColor& BackgroundColor,
                    const THighlightOptions& Options)
{
    if (!Options.UseColors)
        return;
    if (Options.UseBackground)
        Look.Background = BackgroundColor;
    else
        Look.Text = TextColor;
    if (Options.UseBoldFonts)
        Look.Bold = true;
}

TCellLook CellLook(bool Selected, const TRowFacts& Row, const THighlightOptions& Options)
{
    TCellLook look;
    // A selected row, or one whose Reference is 0, keeps the plain look.
    if (Selected || Row.Reference == 0)
        return look;
    // A negative Reference takes purple or fuchsia and returns at once, skipping the status
    // colours and the duplicate background.
    if (Row.Reference < 0) {
        ApplyHighlight(look, clPurple, clFuchsia, Options);
        return look;
    }
    if (Row.Status == fsUnlisted)
        ApplyHighlight(look, clGreen, clLime, Options);
    else if (IsBadStatus(Row.Status) || Row.Status == fsUnreadable || Row.Status == fsAmbiguous)
        ApplyHighlight(look, clRed, clRed, Options);
    else if (Row.Status == fsRenamed)
        ApplyHighlight(look, clTeal, clAqua, Options);
    else if (Row.Status == fsMetadataChanged)
        ApplyHighlight(look, clBlue, clSkyBlue, Options);
    // Any duplicate flag puts yellow over whatever background was chosen above, even when colours
    // are off.
    if (Row.DuplicateFlags != 0)
        look.Background = clYellow;
    return look;
}

}  // namespace CellHighlight
