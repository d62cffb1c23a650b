#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <optional>

#include "models/product.h"

// The cells of the catalogue grid: the displayed products laid out row by row over a number of
// columns, with an optional back tile in the first cell. One model for any number of products:
// the view asks only for the cells it paints, and nothing is built per product. A long list
// (a one-letter search over a large catalogue) is shown a few screenfuls at a time: the view
// fetches the next rows as it scrolls to the end, while productCount() gives the whole count.
//
// What the cart adds to a card (the quantity on the ticket and the price record) is held here
// by product id, so that a cart change repaints only the cards whose figures changed
// (dataChanged on their cells), and a new list of the same products in the same order (a
// stock or price change read back from the database) repaints only the products that differ.
class ProductGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        ProductRole = Qt::UserRole + 1, // Product
        KindRole,                       // CellKind as int
        QuantityRole,                   // double, quantity on the ticket
        EffectivePriceRole,             // double
        IsWholesaleRole,                // bool
        PositionRole,                   // int, position in the product list
    };
    enum class CellKind { empty, backTile, product };

    struct PriceRecord {
        double effectivePrice = 0;
        bool isWholesale = false;
        bool operator==(const PriceRecord&) const = default;
    };
    using PriceSource = std::function<PriceRecord(const Product&)>;

    explicit ProductGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Products shown in rows so far (at most productCount()).
    int shownProductCount() const { return int(std::min<qsizetype>(_shown, _positions.size())); }
    // Shows the rows up to the product at `position` (a keyboard jump to the end, say).
    void showUpTo(int position);
    // Products shown at once after a new list: many screenfuls of the largest grid.
    static constexpr int kFirstShownRows = 60;
    // For a view that takes the height of all its rows and never scrolls alone (it would never
    // ask for more): every product is a row at once.
    void setShowsAllRows(bool all);

    // Replaces the list. The same ids in the same order only repaint the products whose card
    // figures changed; any other list resets the model.
    void setProducts(QList<Product> products);
    // The same, for the products at `positions` of a shared list (the catalogue's own), so that
    // a keystroke over a large catalogue copies no product.
    void setProductPositions(QList<Product> all, QList<qsizetype> positions);
    QList<Product> products() const;
    int productCount() const { return int(_positions.size()); }
    bool anyPicture() const { return _anyPicture; }

    void setBackTile(bool backTile);
    bool hasBackTile() const { return _backTile; }
    void setColumns(int columns);
    int columns() const { return _columns; }

    CellKind kindAt(const QModelIndex& index) const;
    // The product of a cell, none for the back tile and empty cells.
    std::optional<Product> productAt(const QModelIndex& index) const;
    int positionAt(const QModelIndex& index) const;
    QModelIndex indexOfPosition(int position) const;
    // Cells of a product id (a product listed twice has two).
    QList<QModelIndex> indexesOfProduct(qint64 productId) const;

    // The quantities on the ticket, by product id; repaints the cards whose quantity changed.
    void setQuantities(const QHash<qint64, double>& quantities);
    double quantityOf(qint64 productId) const { return _quantities.value(productId, 0); }
    // The price source and a key of what it depends on (customer, pricing rules); a new key
    // repaints the price of every card.
    void setPriceSource(PriceSource source, const QString& key);

    // Whether the card figures of two versions of a product differ.
    static bool cardDiffers(const Product& a, const Product& b);
    static bool hasPicture(const Product& product);

signals:
    // Emitted with the cells that changed (tests follow the rebuild scope with it).
    void cellsRepainted(int count);

private:
    void emitCell(const QModelIndex& index, const QList<int>& roles);
    void ensureIdIndex() const;

    const Product& productAtPosition(int position) const { return _all.at(_positions.at(position)); }

    QList<Product> _all;
    QList<qsizetype> _positions;
    qsizetype _shown = 0;
    bool _showsAllRows = false;
    bool _backTile = false;
    int _columns = 1;
    bool _anyPicture = false;
    QHash<qint64, double> _quantities;
    PriceSource _priceSource;
    QString _priceKey;
    mutable bool _idIndexValid = false;
    mutable QHash<qint64, QList<int>> _positionsById;
};
