#pragma once

#include <QAbstractListModel>
#include <QList>

#include "models/product.h"

// The dishes a kiosk list shows (the catalogue grid, the suggestions), one row each.
class KioskCatalogModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ProductIdRole = Qt::UserRole + 1 };

    explicit KioskCatalogModel(QObject* parent = nullptr);

    void setProducts(const QList<Product>& products);
    const QList<Product>& products() const { return _products; }
    const Product* productAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Product> _products;
};
