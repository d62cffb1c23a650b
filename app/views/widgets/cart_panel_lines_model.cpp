/*
 * Keeps a private copy of the ticket's lines for a list view and tells the view which rows differ.
 * sync() does the work: it trims the equal rows at both ends, overwrites what it can of the
 * middle, then inserts or removes the remainder. data() and line() read the same copy, so they
 * show the state of the last sync, not of the cart.
 */
#include "views/widgets/cart_panel_lines_model.h"

#include <algorithm>

namespace {

// Label and stock are compared beside the map, so a change in either counts as a changed row.
bool sameLine(const CartItem& a, const CartItem& b)
{
    return a.toMap() == b.toMap() && a.product.label == b.product.label && a.product.stockReel == b.product.stockReel;
}

} // namespace

CartPanelLinesModel::CartPanelLinesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CartPanelLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_lines.size());
}

QVariant CartPanelLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(_lines.size()))
        return QVariant();
    const CartItem& item = _lines.at(size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return item.product.label;
    case SelectedRole:
        return index.row() == _selected;
    case RowKeyRole:
        return rowKey(item, index.row());
    default:
        return QVariant();
    }
}

// The pointer goes into _lines and may dangle after the next sync(); use it at once.
const CartItem* CartPanelLinesModel::line(int row) const
{
    if (row < 0 || row >= int(_lines.size()))
        return nullptr;
    return &_lines.at(size_t(row));
}

// Product 12 without a serial at row 3 gives "cart_row_12__3".
QString CartPanelLinesModel::rowKey(const CartItem& line, int index)
{
    return QStringLiteral("cart_row_%1_%2_%3").arg(line.product.id).arg(line.serialNumber().value_or(QString())).arg(index);
}

bool CartPanelLinesModel::sync(const QList<CartItem>& lines, int selectedIndex, const Flags& flags)
{
    if (flags != _flags) {
        // Captions and chips of every row depend on these settings.
        beginResetModel();
        _lines.assign(lines.cbegin(), lines.cend());
        _selected = selectedIndex;
        _flags = flags;
        endResetModel();
        return true;
    }
    const int oldCount = int(_lines.size());
    const int newCount = int(lines.size());
    int head = 0;
    while (head < oldCount && head < newCount && sameLine(_lines.at(size_t(head)), lines.at(head)))
        ++head;
    int tail = 0;
    // Subtracting head keeps the two runs from overlapping: going from A A to A gives head 1 and
    // tail 0, so row 1 is removed.
    while (tail < oldCount - head && tail < newCount - head
           && sameLine(_lines.at(size_t(oldCount - 1 - tail)), lines.at(newCount - 1 - tail)))
        ++tail;
    bool changed = false;
    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    // From A B C to A X, head is 1 and common is 1: row 1 is overwritten and row 2 removed.
    const int common = std::min(oldMiddle, newMiddle);
    for (int i = 0; i < common; ++i)
        _lines[size_t(head + i)] = lines.at(head + i);
    if (common > 0) {
        emit dataChanged(index(head), index(head + common - 1));
        changed = true;
    }
    if (oldMiddle > common) {
        // Qt needs the begin and end calls around the change of _lines itself.
        beginRemoveRows(QModelIndex(), head + common, head + oldMiddle - 1);
        _lines.erase(_lines.begin() + head + common, _lines.begin() + head + oldMiddle);
        endRemoveRows();
        changed = true;
    } else if (newMiddle > common) {
        beginInsertRows(QModelIndex(), head + common, head + newMiddle - 1);
        _lines.insert(_lines.begin() + head + common, lines.cbegin() + head + common, lines.cbegin() + head + newMiddle);
        endInsertRows();
        changed = true;
    }
    // Rows after an insert or removal carry another index in their key: repaint them.
    if (oldMiddle != newMiddle && head + newMiddle < newCount) {
        emit dataChanged(index(head + newMiddle), index(newCount - 1));
    }
    if (selectedIndex != _selected) {
        const int previous = _selected;
        _selected = selectedIndex;
        // The row selected before may have just been removed, so it is checked against the new
        // count.
        if (previous >= 0 && previous < newCount)
            emit dataChanged(index(previous), index(previous));
        if (selectedIndex >= 0 && selectedIndex < newCount)
            emit dataChanged(index(selectedIndex), index(selectedIndex));
        changed = true;
    }
    return changed;
}
