#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>

#include "models/product.h"
#include "models/product_variant.h"

// The variant matrix: row 0 is the header row (corner "Taille", then the colours), every other
// row a size whose first column is its label; the other cells are the variants.
class VariantMatrixModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Cell {
        std::optional<ProductVariant> variant;
        double inCart = 0;
        double freeStock = 0;
        bool outOfStock = false;
        bool blocked = false;
        bool low = false;
        bool hasOverride = false;
        QString badge;
        QString price;
        QString identity;
    };

    enum Role { CellIdentityRole = Qt::UserRole + 1, SwatchRole, BlockedRole, KindRole };
    enum Kind { corner, colourHeader, sizeHeader, cell };

    explicit VariantMatrixModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Inputs: the product, its variants and, per variant, the quantity already on the ticket.
    struct Inputs {
        Product product;
        QList<ProductVariant> variants;
        std::function<double(const ProductVariant&)> inCart;
        bool negativeStockForbidden = false;
        qint64 lowStockThreshold = 5;
    };
    void rebuild(const Inputs& inputs);

    QStringList sizes() const { return _sizes; }
    QStringList colours() const { return _colours; }
    bool isEmpty() const { return _cells.isEmpty(); }
    // Size row (0-based, without the header row) and colour column (0-based).
    std::optional<Cell> cellAt(int sizeRow, int colourColumn) const;
    QColor swatch(int colourColumn) const;

private:
    QStringList _sizes;
    QStringList _colours;
    QList<QColor> _swatches;
    QHash<QString, Cell> _cells;
};
