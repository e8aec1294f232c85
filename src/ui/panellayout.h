// TPanelLayout: status panels side by side, each at the width it asks for.
// When the room is short a box layout takes the same number of pixels from
// every item, so a counter loses its number while the caption beside it
// still has room to spare, and every panel moves whenever one reaches its
// least width. This layout takes the room in turn instead: first half the
// width of the panels that give way first, then evenly from the others, then
// the rest of the first ones, none below its minimum width. So the others
// keep their place while the first ones change their text, and give way only
// as far as their own minimum (a counter's number) allows.
#pragma once

#include <QLayout>

#include <vector>

class TPanelLayout final : public QLayout {
    Q_DISABLE_COPY_MOVE(TPanelLayout)

public:
    explicit TPanelLayout(QWidget* parent);
    ~TPanelLayout() override;

    // Panel gives way before the others when first is set, else with them.
    void SetGivesFirst(const QWidget* panel, bool first);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct TItem {
        QLayoutItem* Item;
        bool First;
    };
    // The widths of the items in rect's width, taken in turn as above.
    std::vector<int> Widths(int width) const;
    QSize Total(bool least) const;

    std::vector<TItem> m_items;
};
