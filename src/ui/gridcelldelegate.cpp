// Painting of the file grid's cells.
#include "ui/gridcelldelegate.h"

#include "ui/models/filegridmodel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QPainter>

// The three actions are stored as pointers and their check marks are read at every paint, so the
// actions must outlive the delegate.
TGridCellDelegate::TGridCellDelegate(const QAction* UseColors, const QAction* UseBoldFonts,
                                     const QAction* UseBackground, QObject* parent)
    : QStyledItemDelegate(parent), m_useColors(UseColors), m_useBoldFonts(UseBoldFonts),
      m_useBackground(UseBackground)
{
}

THighlightOptions TGridCellDelegate::Options() const
{
    // The values are in THighlightOptions' field order: colours, bold, background.
    return {m_useColors->isChecked(), m_useBoldFonts->isChecked(), m_useBackground->isChecked()};
}

int TGridCellDelegate::TextLeft(int Column, const QRect& Cell, int TextWidth)
{
    switch (Column) {
    case TFileGridModel::gcSize:
        // Example: for a cell at left 100 and width 80, a text 40 wide starts at 100 + 80 - 40 - 3
        // = 137, so it ends at 177, three pixels before the edge at 180.
        return Cell.left() + Cell.width() - TextWidth - RightMargin;
    case TFileGridModel::gcDimension:
    case TFileGridModel::gcCheckFigure:
        // For the same cell and text: 100 + 40 - 20 = 120. Both halves are integer divisions, so
        // an odd width loses its half pixel.
        return Cell.left() + Cell.width() / 2 - TextWidth / 2;
    default:
        return Cell.left() + LeftMargin;
    }
}

QString TGridCellDelegate::ShownText(int Column, const QString& Text, const QFontMetrics& Metrics, const QRect& Cell)
{
    // A text too wide for its cell is cut with an ellipsis, never silently at
    // the cell's edge. A size keeps its leading digits (cut at its left it
    // would read as a smaller number); a file name keeps its end, where the
    // name stands after its folders.
    const Qt::TextElideMode mode = Column == TFileGridModel::gcFileName ? Qt::ElideMiddle : Qt::ElideRight;
    // The room is the cell width less both margins, e.g. 80 - 2 - 3 = 75 pixels; a text that fits
    // is returned unchanged.
    return Metrics.elidedText(Text, mode, Cell.width() - LeftMargin - RightMargin);
}

bool TGridCellDelegate::InCurrentRow(const QModelIndex& index, const QWidget* view)
{
    const auto* table = qobject_cast<const QAbstractItemView*>(view);
    // A widget that is not an item view, or has no current index, gets no frame. Only rows are
    // compared, so every column of the current row is framed.
    return table && table->currentIndex().isValid() && table->currentIndex().row() == index.row();
}

void TGridCellDelegate::FrameCurrentRow(QPainter& painter, const QStyleOptionViewItem& cell, bool first, bool last,
                                        const QColor& color)
{
    // Lines inside the cell, so the grid lines beside them stay as they are.
    const QRect r = cell.rect;
    const int w = CurrentRowLine;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), color);
    // QRect::bottom() is the last pixel row inside the cell (top + height - 1), so with w = 2 the
    // band covers the cell's last two rows.
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), color);
    if (first)
        painter.fillRect(QRect(r.left(), r.top(), w, r.height()), color);
    if (last)
        painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), color);
}

void TGridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A copy filled by initStyleOption gives this index its text, font, palette and features. The
    // base class's drawing is not used; the cell is drawn by hand below.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool selected = cell.state & QStyle::State_Selected;
    const TRowFacts row{index.data(TFileGridModel::RowReferenceRole).toInt(),
                        uint8_t(index.data(TFileGridModel::StatusRole).toInt()),
                        index.data(TFileGridModel::DuplicateFlagsRole).toInt()};
    // Any colour CellLook leaves invalid falls back to the palette colour picked just below.
    const TCellLook look = CellHighlight::CellLook(selected, row, Options());

    // A disabled widget takes precedence; otherwise the active or inactive group follows the
    // window state.
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole plainBackground = selected ? QPalette::Highlight
                                                : cell.features & QStyleOptionViewItem::Alternate
                                                    ? QPalette::AlternateBase
                                                    : QPalette::Base;
    // The palette fallback is the selection colour, the alternate-row colour or the plain base
    // colour.
    const QColor background = look.Background.isValid() ? look.Background : cell.palette.color(group, plainBackground);
    const QColor text = look.Text.isValid() ? look.Text
                                            : cell.palette.color(group, selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text);
    QFont font = cell.font;
    font.setBold(look.Bold);
    // The metrics come from the font actually drawn, so a bold text, which is wider, is elided and
    // placed by its own width.
    const QFontMetrics metrics(font);

    painter->save();
    // The clip keeps an elided or wide text inside this cell. The save and restore keep the clip,
    // font and pen from carrying over into later cells.
    painter->setClipRect(cell.rect);
    painter->fillRect(cell.rect, background);
    painter->setFont(font);
    painter->setPen(text);
    const QString shown = ShownText(index.column(), cell.text, metrics, cell.rect);
    const int x = TextLeft(index.column(), cell.rect, metrics.horizontalAdvance(shown));
    // The baseline lies one pixel plus the ascent below the cell's top, so the tallest glyphs
    // start one pixel under the edge.
    painter->drawText(x, cell.rect.top() + 1 + metrics.ascent(), shown);
    if (InCurrentRow(index, cell.widget))
        FrameCurrentRow(*painter, cell, index.column() == 0, index.column() + 1 == index.model()->columnCount(),
                        cell.palette.color(group, QPalette::Highlight));
    painter->restore();
}
