#pragma once

#include <QAbstractListModel>
#include <QList>

#include "models/sale_order.h"

// The recent tickets offered in the refund dialog's empty state, in the order given.
class RefundRecentModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        RefRole = Qt::UserRole + 1,
        CustomerLineRole, // customer • dd/MM/yyyy HH:mm
        ArticlesRole,     // "Articles achetés (n) : 2x A • 1x B"
        TotalRole,        // app format
    };

    using QAbstractListModel::QAbstractListModel;

    void setOrders(const QList<SaleOrder>& orders);
    const QList<SaleOrder>& orders() const { return _orders; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<SaleOrder> _orders;
};
