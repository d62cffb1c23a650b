#pragma once

#include <QList>

#include "app/models/purchase_order.h"
#include "views/management/management_list_tab.h"

// The order cards of the purchase-order history, in loaded order (newest first). A reload is
// applied row by row, so that only the cards that changed are repainted.
class PurchaseOrderHistoryModel : public ManagementCardListModel {
    Q_OBJECT

public:
    explicit PurchaseOrderHistoryModel(QObject* parent = nullptr);

    void setOrders(const QList<PurchaseOrder>& orders);
    PurchaseOrder orderAt(int row) const { return _rows.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<PurchaseOrder> _rows;
};
