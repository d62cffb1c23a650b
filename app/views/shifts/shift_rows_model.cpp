/*
 * Keeps a flat list of rows whose texts are already formatted. data() serves the texts by role,
 * while row() gives the whole struct, colours and frame included.
 */
#include "views/shifts/shift_rows_model.h"

void ShiftRowsModel::setRows(std::vector<ShiftListRow> rows)
{
    // Rows only change all together (a new load), so the whole list is replaced.
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

int ShiftRowsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ShiftRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const ShiftListRow& r = _rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return r.title;
    case DetailRole:
        return r.detail;
    case ValueRole:
        return r.value;
    case NoteRole:
        return r.note;
    case KeyRole:
        return r.key;
    case Qt::AccessibleTextRole:
        // Gives assistive tools the whole row as one text.
        return QStringList{r.title, r.detail, r.value, r.note}.join(QStringLiteral(" — "));
    default:
        return {};
    }
}
