/*
 * Picks and orders the suggestions for a typed query, then holds the list a view shows.
 * filteredMatches is static and touches no model state: it filters through the catalogue, ranks
 * the hits, sorts them and cuts the result. That result reaches the view when a caller passes it
 * to setRows, which swaps the rows and the chosen id inside one model reset.
 */
#include "views/management/product_search_field_model.h"

#include <algorithm>

#include "providers/catalog_provider.h"

namespace {

int rankOf(const Product& product, const QString& q)
{
    // A product without a barcode compares as an empty string, which cannot equal q because
    // filteredMatches has already returned on a blank query.
    const QString barcode = product.barcode.value_or(QString()).toLower();
    const QString ref = product.ref.toLower();
    const QString label = product.label.toLower();
    if (barcode == q || ref == q)
        return 0;
    if (label == q)
        return 1;
    if (label.startsWith(q) || ref.startsWith(q))
        return 2;
    return 3;
}

} // namespace

QList<Product> ProductSearchFieldModel::filteredMatches(const QList<Product>& products, const QString& query, CatalogProvider& catalog)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return products.mid(0, kEmptyQueryRows);
    const QString q = trimmed.toLower();
    struct Ranked {
        int rank;
        QString label;
        qsizetype position;
    };
    QList<Ranked> kept;
    for (qsizetype i = 0; i < products.size(); ++i)
        if (catalog.matchesProductSearch(products.at(i), trimmed, QStringLiteral("All")))
            kept.append({rankOf(products.at(i), q), products.at(i).label.toLower(), i});
    std::stable_sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.label < b.label;
    });
    QList<Product> result;
    // The cut comes after the sort, so of 40 hits the 10 dropped are the last in rank and label,
    // not the last in the catalogue.
    for (qsizetype i = 0; i < kept.size() && i < kMatchRows; ++i)
        result.append(products.at(kept.at(i).position));
    return result;
}

void ProductSearchFieldModel::setRows(const QList<Product>& rows, std::optional<qint64> selectedId)
{
    // A new query gives a new list: its rows have nothing to do with those it replaces.
    beginResetModel();
    _rows = rows;
    _selectedId = selectedId;
    endResetModel();
}

int ProductSearchFieldModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ProductSearchFieldModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return _rows.at(index.row()).label;
    return {};
}
