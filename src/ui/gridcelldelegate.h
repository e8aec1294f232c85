// TGridCellDelegate: draws the cells of the file grid. Each cell is filled
// with its background and its text placed by the column's alignment: file
// name, error and comment from the left edge + 2, the size ending 3 pixels
// before the right edge, dimension and check figure centred. A text too wide
// for its cell is cut with an ellipsis: a size at its end (never at its
// leading digits), a file name in its middle. Colours and
// weight come from CellHighlight, with the three colour options read from the
// check marks of their popup items at every paint, since those marks are
// where the options live. The row of the view's current cell is framed in the
// highlight colour, so the keyboard's place shows whatever the cells' colours.
#pragma once

#include "ui/models/cellhighlight.h"

#include <QStyledItemDelegate>

class QAction;
class QFontMetrics;

class TGridCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGridCellDelegate)

public:
    TGridCellDelegate(const QAction* UseColors, const QAction* UseBoldFonts, const QAction* UseBackground,
                      QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The options as the popup items are checked now.
    THighlightOptions Options() const;

    // A left-aligned text starts LeftMargin pixels after the cell's left
    // edge; the right-aligned size ends RightMargin pixels before its right edge.
    static constexpr int LeftMargin = 2;
    static constexpr int RightMargin = 3;

    // The x position of a text TextWidth pixels wide in a cell of Column.
    static int TextLeft(int Column, const QRect& Cell, int TextWidth);
    // What is drawn of Text in Cell of Column with Metrics' font: the text
    // itself, or when it is too wide for the cell, the text cut with an
    // ellipsis (in the middle for a file name, else at the end).
    static QString ShownText(int Column, const QString& Text, const QFontMetrics& Metrics, const QRect& Cell);

    // The width of the current row's frame lines.
    static constexpr int CurrentRowLine = 2;

private:
    // Whether index lies in the row of view's current cell.
    static bool InCurrentRow(const QModelIndex& index, const QWidget* view);
    // Draws the part of the current row's frame that lies in cell: its top
    // and bottom, the left end in the first column, the right in the last.
    static void FrameCurrentRow(QPainter& painter, const QStyleOptionViewItem& cell, bool first, bool last,
                                const QColor& color);

    const QAction* m_useColors;
    const QAction* m_useBoldFonts;
    const QAction* m_useBackground;
};
