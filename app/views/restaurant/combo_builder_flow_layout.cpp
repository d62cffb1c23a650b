/*
 * Lays items out in rows, and a single routine, _place, serves both measuring and positioning.
 * heightForWidth runs it without moving anything, and setGeometry runs it again to apply the
 * rectangles, so the height asked for matches the rows drawn at that width.
 */
#include "views/restaurant/combo_builder_flow_layout.h"

#include <algorithm>

#include <QStyle>
#include <QWidget>

ComboBuilderFlowLayout::ComboBuilderFlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ComboBuilderFlowLayout::~ComboBuilderFlowLayout()
{
    // The layout owns its items, and takeAt returns null once the list is empty, which ends the
    // loop. Deleting a widget's item leaves the widget to its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ComboBuilderFlowLayout::addItem(QLayoutItem* item)
{
    _items.append(item);
}

// Null for an index out of range is part of the contract: Qt walks a layout by asking for items
// until it gets null.
QLayoutItem* ComboBuilderFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* ComboBuilderFlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int ComboBuilderFlowLayout::heightForWidth(int width) const
{
    return _place(QRect(0, 0, width, 0), false);
}

QSize ComboBuilderFlowLayout::minimumSize() const
{
    // As narrow as its widest item, which is itself cut to the room it gets.
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ComboBuilderFlowLayout::sizeHint() const
{
    return minimumSize();
}

void ComboBuilderFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    _place(rect, true);
}

// In a width of 100 with a gap of 8, three items of 40 by 20 start at 0, 48 and, on a second line
// at y 28, at 0 again; the returned height is 48 plus margins.
int ComboBuilderFlowLayout::_place(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        // An item wider than the area is cut to it, but not below its own minimum width.
        size.setWidth(std::min(size.width(), std::max(area.width(), item->minimumSize().width())));
        // The first item on a line never wraps, however wide, which avoids an empty line above it.
        if (x > area.x() && x + size.width() > area.x() + area.width()) {
            x = area.x();
            y += lineHeight + _gap;
            lineHeight = 0;
        }
        // Positions are computed left to right, and visualRect mirrors them within the area for a
        // right-to-left parent.
        if (apply)
            item->setGeometry(QStyle::visualRect(direction, area, QRect(QPoint(x, y), size)));
        x += size.width() + _gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}
