#pragma once

#include <QList>

#include "app/models/dolibarr_warehouse.h"
#include "views/management/management_list_tab.h"

// The warehouse cards, in the order given, with the station's active warehouse marked. A new
// list or a new active warehouse repaints only the cards that changed.
class WarehouseManagementModel : public ManagementCardListModel {
    Q_OBJECT

public:
    explicit WarehouseManagementModel(QObject* parent = nullptr);

    void setWarehouses(const QList<DolibarrWarehouse>& warehouses, qint64 activeId);
    DolibarrWarehouse warehouseAt(int row) const { return _rows.value(row); }
    bool isActive(int row) const { return row >= 0 && row < _rows.size() && _rows.at(row).id == _activeId; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<DolibarrWarehouse> _rows;
    qint64 _activeId = 0;
};
