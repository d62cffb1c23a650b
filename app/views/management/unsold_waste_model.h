#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

#include "models/product.h"

// The products that can be declared unsold (stocked, with a stock above 0.0001, by label) with
// the quantity typed for each, narrowed by a search on label or reference. The quantities of
// products the search hides are kept and counted.
class UnsoldWasteModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { LabelRole = Qt::UserRole + 1, StockTextRole, QuantityTextRole, QuantityRole, ProductIdRole };

    static constexpr double kMaxQuantity = 999999;

    explicit UnsoldWasteModel(const QList<Product>& products, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<Product>& eligible() const { return _eligible; }
    const Product& productAt(int row) const { return _eligible.at(_shown.at(row)); }
    void setSearch(const QString& query);

    QString quantityText(qint64 productId) const { return _texts.value(productId); }
    void setQuantityText(qint64 productId, const QString& text);
    // The typed quantity within 0 … 999999 (0 when nothing is typed).
    double quantityFor(qint64 productId) const;
    // Steps the quantity by `step`, kept within 0 … the product's stock; 0 empties the field.
    void stepQuantity(qint64 productId, int step);
    void fillWholeStock(qint64 productId);

    struct Summary {
        int count = 0;
        double quantity = 0;
        double costHt = 0;
    };
    // Over every eligible product, hidden or not.
    Summary summary() const;
    // The declared lines in the order of the products.
    QList<QPair<Product, double>> lines() const;

signals:
    void quantitiesChanged();

private:
    int rowOf(qint64 productId) const;

    QList<Product> _eligible;
    QList<int> _shown;
    QHash<qint64, QString> _texts;
};
