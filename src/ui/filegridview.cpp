/*
 * Overrides scrollTo so that a partly visible cell keeps the horizontal scroll position. After the
 * table itself is drawn, it paints the empty hint over the viewport.
 */
#include "ui/filegridview.h"

#include "ui/models/filegridmodel.h"

#include <QPainter>
#include <QScrollBar>

TFileGridView::TFileGridView(QWidget* parent)
    : QTableView(parent)
{
}

void TFileGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Visibility is judged before scrolling, while the cell's rectangle is still in the
    // coordinates of the current viewport.
    const QRect cell = visualRect(index);
    const bool partlyInView = cell.right() >= 0 && cell.left() < viewport()->width();
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (partlyInView)
        horizontalScrollBar()->setValue(horizontal);
}

void TFileGridView::SetEmptyHint(const QString& text)
{
    if (text == m_emptyHint)
        return;
    m_emptyHint = text;
    viewport()->update();
}

void TFileGridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The model keeps one blank row when it has none, as the grid always showed.
    const auto* files = qobject_cast<const TFileGridModel*>(model());
    if (m_emptyHint.isEmpty() || !files || files->Rows().Count() > 0)
        return;
    // Drawn after the table so that the hint lies on top of the blank row.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, m_emptyHint);
}
