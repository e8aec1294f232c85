// TFileGridView: the file grid's table view. It differs from Qt's in two
// places. A cell the user reaches that is already in view, even in part, does
// not scroll the grid sideways: clicking a comment, the widest and last
// column, would otherwise scroll the file names out of view while the comment
// is edited, and the user could no longer see which file the comment is for.
// And an empty grid can say how to fill it, where a newcomer looks first.
#pragma once

#include <QTableView>

class TFileGridView final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFileGridView)

public:
    explicit TFileGridView(QWidget* parent = nullptr);

    // As QTableView::scrollTo, but the horizontal position stays when any of
    // index's cell is in view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Text drawn in the middle of the grid while its model shows no row;
    // empty for none.
    QString EmptyHint() const { return m_emptyHint; }
    void SetEmptyHint(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emptyHint;
};
