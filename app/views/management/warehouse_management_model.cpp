/*
 * Supplies the warehouse names to the list view and keeps the active warehouse's id beside the
 * rows. The id is stored before the rows go through the inherited replaceRows, so a view that
 * repaints during the replacement already sees the new mark.
 */
#include "views/management/warehouse_management_model.h"

WarehouseManagementModel::WarehouseManagementModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

void WarehouseManagementModel::setWarehouses(const QList<DolibarrWarehouse>& warehouses, qint64 activeId)
{
    const qint64 before = _activeId;
    _activeId = activeId;
    replaceRows(
        _rows, warehouses, [](const DolibarrWarehouse& a, const DolibarrWarehouse& b) { return a.id == b.id; },
        [](const DolibarrWarehouse& a, const DolibarrWarehouse& b) { return a.toMap() == b.toMap(); });
    // The mark is not part of a row's data, so replaceRows can't notice that it moved. Going from
    // active id 3 to 5 announces the rows holding 3 and 5; an id absent from the list matches
    // none.
    if (before == activeId)
        return;
    for (int row = 0; row < _rows.size(); ++row)
        if (_rows.at(row).id == before || _rows.at(row).id == activeId)
            emit dataChanged(index(row), index(row));
}

int WarehouseManagementModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant WarehouseManagementModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows.at(index.row()).displayName();
    return {};
}
