// Colour decisions for the cells of the file grid.
#include "ui/models/cellhighlight.h"

#include "model/fileentry.h"

namespace CellHighlight {

void ApplyHighlight(TCellLook& Look, const QColor& TextColor, const QColor& BackgroundColor,
                    const THighlightOptions& Options)
{
    // Without colour highlighting the look stays at its defaults: invalid colours and normal
    // weight, so palette colours are used.
    if (!Options.UseColors)
        return;
    // Exactly one of the two colours is set, so with the background option on, the text keeps its
    // palette colour.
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
    // The early return also skips the duplicate background, so selected cells and empty rows are
    // never shown as yellow.
    if (Selected || Row.Reference == 0)
        return look;
    // A negative reference is a list line with no file.
    if (Row.Reference < 0) {
        ApplyHighlight(look, clPurple, clFuchsia, Options);
        return look;
    }
    // A row that shows a file carries that file's status.
    const auto status = TFileStatus(Row.Status);
    if (status == fsUnlisted)
        ApplyHighlight(look, clGreen, clLime, Options);
    else if (IsBadStatus(status) || status == fsUnreadable || status == fsAmbiguous)
        ApplyHighlight(look, clRed, clRed, Options);
    else if (status == fsRenamed)
        ApplyHighlight(look, clTeal, clAqua, Options);
    else if (status == fsMetadataChanged)
        ApplyHighlight(look, clBlue, clSkyBlue, Options);
    // This is applied after the status colours and regardless of the options, so it replaces any
    // background the status set while keeping its text colour.
    if (Row.DuplicateFlags != 0)
        look.Background = clYellow;
    return look;
}

}  // namespace CellHighlight
