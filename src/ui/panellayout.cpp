/*
 * Lays panels out left to right in one row, each as tall as the area and given its size hint. When
 * the row is too narrow, the shortfall is taken in three rounds: first the panels marked by
 * SetGivesFirst, down to half their hint; then the others, down to their minimum; then the marked
 * panels, down to their minimum. The layout deletes the items it still holds when it is destroyed,
 * and takeAt hands an item back to the caller.
 */
#include "ui/panellayout.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

namespace {

// Takes up to shortfall pixels from the given items as evenly as their
// minimums allow; returns what is still short once they are all at them.
int TakeEvenly(std::vector<int>& widths, const std::vector<int>& least, const std::vector<size_t>& givers,
               int shortfall)
{
    while (shortfall > 0) {
        std::vector<size_t> able;
        for (size_t i : givers)
            if (widths[i] > least[i])
                able.push_back(i);
        // When no panel can give more, the remaining shortfall is returned for the next round.
        if (able.empty())
            break;
        // For example, a shortfall of 7 over 3 able panels gives share 2 and extra 1, so the
        // panels are asked for 3, 2 and 2. A panel with less room gives what it can, and the loop
        // runs again over those still above their floor.
        const int share = shortfall / int(able.size());
        int extra = shortfall % int(able.size());
        for (size_t i : able) {
            const int wanted = share + (extra > 0 ? 1 : 0);
            if (extra > 0)
                --extra;
            const int given = std::min(wanted, widths[i] - least[i]);
            widths[i] -= given;
            shortfall -= given;
        }
    }
    return shortfall;
}

} // namespace

TPanelLayout::TPanelLayout(QWidget* parent)
    : QLayout(parent)
{
}

TPanelLayout::~TPanelLayout()
{
    for (const TItem& item : m_items)
        delete item.Item;
}

void TPanelLayout::SetGivesFirst(const QWidget* panel, bool first)
{
    for (TItem& item : m_items)
        if (item.Item->widget() == panel && item.First != first) {
            item.First = first;
            invalidate();
        }
}

void TPanelLayout::addItem(QLayoutItem* item)
{
    m_items.push_back({item, false});
}

QLayoutItem* TPanelLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)].Item : nullptr;
}

QLayoutItem* TPanelLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = m_items[size_t(index)].Item;
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize TPanelLayout::Total(bool least) const
{
    int width = 0;
    int height = 0;
    for (const TItem& item : m_items) {
        const QSize size = least ? item.Item->minimumSize() : item.Item->sizeHint();
        width += size.width();
        height = std::max(height, size.height());
    }
    // Spacing lies only between panels, so n panels add n - 1 gaps, and an empty layout adds none.
    width += spacing() * std::max(count() - 1, 0);
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize TPanelLayout::sizeHint() const
{
    return Total(false);
}

QSize TPanelLayout::minimumSize() const
{
    return Total(true);
}

std::vector<int> TPanelLayout::Widths(int width) const
{
    std::vector<int> widths;
    std::vector<int> least;
    std::vector<size_t> first;
    std::vector<size_t> others;
    for (size_t i = 0; i < m_items.size(); ++i) {
        widths.push_back(m_items[i].Item->sizeHint().width());
        least.push_back(m_items[i].Item->minimumSize().width());
        (m_items[i].First ? first : others).push_back(i);
    }
    const int room = width - spacing() * std::max(count() - 1, 0);
    // A negative shortfall, meaning room to spare, makes every TakeEvenly call return at once and
    // leaves each panel at its hint.
    int shortfall = std::accumulate(widths.begin(), widths.end(), 0) - room;
    // Half of a first panel still shows the start of its text.
    std::vector<int> half(least);
    for (size_t i : first)
        half[i] = std::max(least[i], widths[i] / 2);
    shortfall = TakeEvenly(widths, half, first, shortfall);
    shortfall = TakeEvenly(widths, least, others, shortfall);
    TakeEvenly(widths, least, first, shortfall);
    return widths;
}

void TPanelLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const std::vector<int> widths = Widths(area.width());
    int left = area.left();
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].Item->setGeometry(QRect(left, area.top(), widths[i], area.height()));
        left += widths[i] + spacing();
    }
}
