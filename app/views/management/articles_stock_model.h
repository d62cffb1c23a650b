#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

#include "models/product.h"

// The rows of the articles tab: the loaded catalogue in its loaded order, narrowed by one stock
// filter and a text search, with the counts of the filter chips taken over the whole catalogue.
//
// The model holds the loaded list (implicitly shared, never copied product by product) and the
// positions of the rows shown. A catalogue can be 100,000 articles: the stock state of each
// product is worked out once per load, and the lower-cased searchable text of every product is
// laid end to end in one string, built once per load at the first search, which a keystroke
// scans in one pass; a query that extends the previous one over few rows tests only those.
// UI thread only.
class ArticlesStockModel : public QAbstractListModel {
public:
    enum Role { ProductIdRole = Qt::UserRole + 1 };

    // The chips' figures; the search text plays no part in them.
    struct Counts {
        int all = 0;
        int stockBas = 0; // out of stock or below the product's own minimum
        int low = 0;      // 0 < stock <= threshold
        int out = 0;
    };

    // The colour a row's stock pill takes, by its state.
    enum class StockTone { red, amber, green };

    explicit ArticlesStockModel(QObject* parent = nullptr);

    // ----- stock states ----------------------------------------------------------------------
    // A service has no stock, whatever figure it carries.
    static bool isService(const Product& product) { return product.isService != 0; }
    static bool isOutOfStock(const Product& product);
    static bool isBelowOwnMinimum(const Product& product);
    static bool isLow(const Product& product, qint64 threshold);
    // `key` is one of "ALL", "STOCK_BAS", "LOW", "OUT"; an unknown key lets everything pass.
    static bool passesStockFilter(const Product& product, const QString& key, qint64 threshold);
    static StockTone stockTone(const Product& product, qint64 threshold);
    // "Service", or "Stock : " and the quantity (12, 2.50, -3).
    static QString stockPillText(const Product& product);
    // A whole number when the figure has no fraction, else two decimals with a point.
    static QString quantityText(double quantity);
    // The case-free form of a search text: each character to its lower case, one for one, so
    // that positions hold (a dotted capital I becomes a plain i).
    static QString searchFold(QStringView text);
    // Whether `foldedQuery` (a searchFold, not trimmed) is in the product's label, ref, category
    // or barcode, case ignored.
    static bool matchesSearch(const Product& product, const QString& foldedQuery);

    // ----- contents --------------------------------------------------------------------------
    // A new catalogue: counts and rows follow. Rows that stay the same are repainted in place
    // rather than reset, so a silent reload keeps the list where the manager left it.
    void setProducts(const QList<Product>& products);
    void setThreshold(qint64 threshold);
    void setStockFilter(const QString& key);
    void setSearchQuery(const QString& query);

    const QList<Product>& products() const { return _products; }
    qint64 threshold() const { return _threshold; }
    QString stockFilter() const { return _filter; }
    QString searchQuery() const { return _query; }
    Counts counts() const { return _counts; }

    // The product of a row shown (row in range).
    const Product& productAt(int row) const { return _products.at(_rows.at(row)); }
    // The row of the product with this id, or -1 when it is not shown.
    int rowOfId(qint64 id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void restate();
    quint8 filterMask() const;
    void refilter(bool contentChanged);
    void ensureHaystack();
    QStringView keyOf(int position) const;

    QList<Product> _products;
    qint64 _threshold = 5;
    QString _filter = QStringLiteral("ALL");
    QString _query;
    Counts _counts;
    QList<int> _rows;
    // Per product: its stock states as bits (out of stock, below its own minimum, low).
    std::vector<quint8> _states;
    // The lower-cased label, ref, category and barcode of every product, in catalogue order,
    // each field closed by a separator that no typed query holds (so a match never spans two
    // fields); product i's text starts at _starts[i], and _starts has one entry more.
    QString _haystack;
    std::vector<qsizetype> _starts;
    bool _haystackValid = false;
    // What _rows was last filtered with, to narrow instead of walking everything again.
    QString _rowsQuery;
    QString _rowsFilter;
    qint64 _rowsThreshold = -1;
};
