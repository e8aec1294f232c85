// TGridMouseWatcher: turns the mouse moving over a table view into grid cell
// coordinates, as a string grid reports them (row 0 is the heading row, -1
// outside every cell), and shows the grid's one hint text as the tooltip of
// the cells and the headings. The view draws its headings in a separate
// header, itself a scroll area: mouse events reach the viewports of the two,
// never the header widget, so the two viewports are watched.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTableView;

class TGridMouseWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TGridMouseWatcher)

public:
    using TMoveHandler = std::function<void(int Column, int Row)>;
    using THintSource = std::function<QString()>;

    // Watches Grid (which becomes the parent) from now on.
    TGridMouseWatcher(QTableView* Grid, TMoveHandler OnMove, THintSource Hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    TMoveHandler m_onMove;
    THintSource m_hint;
};
