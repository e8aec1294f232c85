#include "ui/filegridview.h"

#include <QScrollBar>

TFileGridView::TFileGridView(QWidget* parent)
    : QTableView(parent)
{
}

void TFileGridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect cell = visualRect(index);
    const bool partlyInView = cell.right() >= 0 && cell.left() < viewport()->width();
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (partlyInView)
        horizontalScrollBar()->setValue(horizontal);
}
