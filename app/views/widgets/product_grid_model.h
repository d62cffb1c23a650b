#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>

#include "models/product.h"

class CatalogProvider;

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
//
// The catalogue is read in the holder's own list, never copied: a copy kept here would make
// the holder's next in-place change (a sale's re-read) copy all of it on the UI thread. The
// model keeps its positions in that list, the id at each, and the card figures of the rows
// shown (what it compares for repaint). Positions hold only while the holder's layout is the
// one they were taken in: after an insertion, a removal or a reload, and until the model is
// given the new positions, its product cells are empty and no tap picks a product.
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

    // Replaces the list with one of the model's own (not the catalogue's). The same ids in the
    // same order only repaint the shown products whose card figures changed; any other list
    // resets the model.
    void setProducts(QList<Product> products);
    // The same, for the products at `positions` of the catalogue's list, read in place: a
    // keystroke over a large catalogue copies no product. The catalogue must outlive the model
    // or be given up before (a catalogue gone leaves the cells empty).
    void setCatalogPositions(const CatalogProvider& catalog, QList<qsizetype> positions);
    // Copies of the products listed (none while the catalogue's positions are out of date).
    QList<Product> products() const;
    // Whether the cells read what was last given: false after a change of the catalogue's
    // layout that the model was not given yet.
    bool isCurrent() const { return list() != nullptr; }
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
    // What a card shows of its product, compared for repaint.
    struct CardFigures {
        double stockReel = 0;
        double priceTtc = 0;
        double priceWholesale = 0;
        qint64 isService = 0;
        bool is86 = false;
        bool hasVariants = false;
        bool trackLots = false;
        bool trackImei = false;
        QString label;
        QString ref;
        QString category;
        std::optional<QString> imagePath;
        bool operator==(const CardFigures&) const = default;
    };
    static CardFigures figuresOf(const Product& product);

    void emitCell(const QModelIndex& index, const QList<int>& roles);
    void ensureIdIndex() const;
    // The list the positions index, none while they are out of date.
    const QList<Product>* list() const;
    // The product at a position, none when the list moved or holds another product there.
    const Product* productAtPosition(int position) const;
    const Product* servedProductAt(int position) const;
    // Takes a new list (the catalogue's, or `owned` when `catalog` is none) and positions.
    void take(const CatalogProvider* catalog, QList<Product> owned, QList<qsizetype> positions);
    // The catalogue changed only in place: compares the shown cards at these positions.
    bool takeChangesInPlace(const QList<int>& positions);
    // Compares the figures of the shown cards at `positions` (all shown when none) with the
    // list, repaints those that differ and returns how many did.
    int repaintDiffering(const std::optional<QList<int>>& positions);
    // Sizes the shown figures to the shown rows.
    void followShown();
    bool anyPictureIn(const QList<Product>& list, const QList<qsizetype>& positions) const;

    QPointer<const CatalogProvider> _catalog;
    bool _fromCatalogue = false;
    quint64 _layout = 0;
    quint64 _revision = 0;
    QList<Product> _owned;
    QList<qsizetype> _positions;
    QList<qint64> _ids;
    // Whether _positions rise (a filtered selection in catalogue order): a catalogue position
    // is then found among them by a binary search.
    bool _positionsRise = true;
    QList<CardFigures> _figures;
    // A paint or a lookup found the cells out of date: the next update repaints every card.
    mutable bool _servedStale = false;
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
