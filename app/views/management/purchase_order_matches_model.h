#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>

#include "models/product.h"

// The products the new order's search offers (at most eight): "label (ref)", the stock, orange
// when at or below the product's own alert.
class PurchaseOrderMatchesModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PurchaseOrderMatchesModel(QObject* parent = nullptr);

    void setProducts(const QList<Product>& products, const QColor& lowColour);
    Product productAt(int row) const { return _rows.value(row); }
    QList<Product> products() const { return _rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Product> _rows;
    QColor _low;
};
