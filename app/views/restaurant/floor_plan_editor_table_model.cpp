/*
 * Serves the editor's tables to a list view, one row per table, turning seats, shape and shown
 * status into the texts and raw values the roles ask for. setRows replaces the whole list and
 * announces it; data and rowOf only read it afterwards. No row is edited in place, so a change of
 * one table arrives as a new list.
 */
#include "views/restaurant/floor_plan_editor_table_model.h"

#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/widgets/form_look.h"

QString FloorPlanEditorTableModel::seatText(qint64 seats)
{
    return seats <= 1 ? QStringLiteral("1 couvert") : QString::number(seats) + QStringLiteral(" couverts");
}

QString FloorPlanEditorTableModel::statusLabel(TableStatus status)
{
    return FloorPlanCard::statusLabelOf(status);
}

void FloorPlanEditorTableModel::setRows(QList<Row> rows)
{
    // The sizes are compared first, so at(i) stays inside both lists; the same ids in another
    // order count as a different list.
    bool sameTables = rows.size() == _rows.size();
    for (qsizetype i = 0; sameTables && i < rows.size(); ++i)
        sameTables = rows.at(i).table.id == _rows.at(i).table.id;
    if (!sameTables) {
        // The swap must lie between begin and end, as a reset makes the view drop its current item
        // and its indexes.
        beginResetModel();
        _rows = std::move(rows);
        endResetModel();
        return;
    }
    _rows = std::move(rows);
    // The view repaints only the cards on screen.
    if (!_rows.isEmpty())
        emit dataChanged(index(0), index(int(_rows.size()) - 1));
}

int FloorPlanEditorTableModel::rowOf(const QString& tableId) const
{
    for (qsizetype i = 0; i < _rows.size(); ++i)
        if (_rows.at(i).table.id == tableId)
            return int(i);
    return -1;
}

int FloorPlanEditorTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant FloorPlanEditorTableModel::data(const QModelIndex& index, int role) const
{
    // A row past the end gives an empty value instead of reading outside the list.
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Row& row = _rows.at(index.row());
    const RestaurantTable& table = row.table;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return QStringLiteral("Table ") + table.name;
    case Qt::AccessibleTextRole:
        // Reuses DetailRole, so the spoken text follows any change to it: name, then shape and
        // seats, then status.
        return QStringLiteral("Table ") + table.name + QStringLiteral(", ") + data(index, DetailRole).toString() + QStringLiteral(", ")
            + statusLabel(row.shownStatus);
    case TableIdRole:
        return table.id;
    case DetailRole:
        return TableFormLook::shapeLabel(table.shape) + QStringLiteral(" • ") + seatText(table.seats);
    case SeatCountRole:
        return QString::number(table.seats) + QStringLiteral(" pl.");
    case SeatsRole:
        return table.seats;
    case ShapeRole:
        return int(table.shape);
    case StatusRole:
        return int(row.shownStatus);
    case StatusLabelRole:
        return statusLabel(row.shownStatus);
    case MinusEnabledRole:
        return table.seats > 1;
    default:
        return {};
    }
}
