// Mouse positions over the file grid as cell coordinates, and its tooltip.
#include "ui/gridmousewatcher.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

TGridMouseWatcher::TGridMouseWatcher(QTableView* Grid, TMoveHandler OnMove, THintSource Hint)
    : QObject(Grid), m_grid(Grid), m_onMove(std::move(OnMove)), m_hint(std::move(Hint))
{
    // Moves without a button pressed are reported only with tracking on.
    for (QWidget* watched : {m_grid->viewport(), m_grid->horizontalHeader()->viewport()}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

bool TGridMouseWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Other events reach the filter also while the grid is being destroyed,
    // when it is no longer a QTableView: they must not touch it.
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::ToolTip)
        return false;
    const bool onHeading = watched == m_grid->horizontalHeader()->viewport();
    if (event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (onHeading) {
            m_onMove(m_grid->horizontalHeader()->logicalIndexAt(position.x()), 0);
        } else {
            const int column = m_grid->columnAt(position.x());
            const int row = m_grid->rowAt(position.y());
            m_onMove(column, row < 0 ? -1 : row + 1);
        }
    } else if (event->type() == QEvent::ToolTip) {
        // The hint keeps the CR LF of its two lines; a tooltip breaks at LF.
        QString text = m_hint();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, static_cast<QWidget*>(watched));
        return true;
    }
    return false;
}
