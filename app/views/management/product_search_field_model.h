#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QList>

#include "models/product.h"

class CatalogProvider;

// The suggestions under the product search field, in the order shown, and which of them is the
// product its owner holds as chosen (its row is tinted).
class ProductSearchFieldModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kEmptyQueryRows = 25;
    static constexpr int kMatchRows = 30;

    using QAbstractListModel::QAbstractListModel;

    // The suggestions for `query`: the first 25 offered products when it is blank; otherwise
    // those the catalogue's search takes ("All" fields, AZERTY scanner reading included),
    // an exact barcode or reference first, then an exact label, then a label or reference that
    // starts with the query, then the rest, each group by lower-case label; at most 30.
    static QList<Product> filteredMatches(const QList<Product>& products, const QString& query, CatalogProvider& catalog);

    void setRows(const QList<Product>& rows, std::optional<qint64> selectedId);
    const Product& productAt(int row) const { return _rows.at(row); }
    bool isSelectedRow(int row) const { return _selectedId && _rows.at(row).id == *_selectedId; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Product> _rows;
    std::optional<qint64> _selectedId;
};
