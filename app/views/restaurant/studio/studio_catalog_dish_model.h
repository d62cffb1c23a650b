#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>

#include "models/product.h"

// The dish rows of the catalogue tab: the products shown and the badge each carries in the
// studio's draft.
class StudioCatalogDishModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { productIdRole = Qt::UserRole + 1, badgeKeyRole, subtitleRole, imagePathRole, categoryRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<Product>& products, const QMap<qint64, QString>& badges);
    const Product& productAt(int row) const { return _products.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Product> _products;
    QMap<qint64, QString> _badges;
};
