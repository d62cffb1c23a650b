#pragma once

#include <QHash>
#include <QList>

#include "models/product.h"
#include "models/product_lot.h"
#include "views/management/management_list_tab.h"

// The lot cards of the lots tab, in the order the store gave them.
class LotsExpiryModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DaysRole,       // int: days until expiry
        LotNumberRole,
        ExpiryTextRole, // "DLC : dd/MM/yyyy"
        QuantityTextRole,
        CostRole,       // double
    };

    using ManagementCardListModel::ManagementCardListModel;

    void setLots(const QList<ProductLot>& lots, const QHash<qint64, Product>& products);
    ProductLot lotAt(int row) const { return _rows.at(row).lot; }
    QList<ProductLot> lots() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        ProductLot lot;
        QString title;
    };
    QList<Row> _rows;
};
