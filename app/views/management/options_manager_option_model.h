#pragma once

#include <QList>
#include <QString>

#include "models/restaurant/product_modifier.h"
#include "views/management/management_list_tab.h"

// The options of the selected group, in their order. Another group, or a reload, is applied
// row by row.
class OptionsManagerOptionModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        PaidRole,      // bool: price_delta > 0
        DefaultRole,   // bool
        MaxQtyRole,    // qint64
        PriceTextRole  // "+5,00 DH" or "Inclus (0,00 DH)"
    };

    explicit OptionsManagerOptionModel(QObject* parent = nullptr);

    void setOptions(const QList<ProductModifier>& options);
    ProductModifier optionAt(int row) const { return _rows.value(row); }

    static QString priceText(const ProductModifier& option);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ProductModifier> _rows;
};
