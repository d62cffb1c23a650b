/*
 * Holds the figures of an inventory in two hashes keyed by product id, theoretical and counted,
 * next to the full product list. The rows a view sees are a list of indices into that product
 * list, rebuilt by refilter when products or filters change. setProducts empties both hashes,
 * setBaseline fills them with the same figures and setCounted then moves single counts away.
 * countsChanged follows each of these, so totals can be redrawn even when the row concerned is
 * hidden.
 */
#include "views/management/stock_audit_model.h"

#include <cmath>

#include "views/management/stock_audit_rules.h"

StockAuditModel::StockAuditModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int StockAuditModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: an item has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant StockAuditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _shown.size())
        return {};
    const Product& p = productAt(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return p.label;
    if (role == Qt::UserRole)
        return p.id;
    return {};
}

Qt::ItemFlags StockAuditModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

void StockAuditModel::setProducts(const QList<Product>& products)
{
    beginResetModel();
    _products = products;
    _baseline.clear();
    _counted.clear();
    _editing.reset();
    endResetModel();
    refilter();
    emit countsChanged();
}

void StockAuditModel::setBaseline(const QHash<qint64, double>& theoretical)
{
    _baseline = theoretical;
    _counted = theoretical;
    _editing.reset();
    // With no row shown there is no valid index to announce.
    if (!_shown.isEmpty())
        emit dataChanged(index(0), index(int(_shown.size()) - 1));
    emit countsChanged();
}

void StockAuditModel::setFilters(const QString& category, const QString& text)
{
    if (category == _category && text == _filter)
        return;
    _category = category;
    _filter = text;
    refilter();
}

void StockAuditModel::refilter()
{
    // Row numbers are positions in this list: if products 1 and 3 of four match, it holds {1, 3}
    // and row 1 is product 3.
    QList<int> shown;
    for (int i = 0; i < _products.size(); ++i)
        if (StockAuditRules::isShown(_products.at(i), _category, _filter))
            shown.append(i);
    // An unchanged set of rows skips the reset, which would make a view drop its selection and
    // open editors.
    if (shown == _shown)
        return;
    // The filter changes which rows exist, not their contents: a reset is the honest signal.
    beginResetModel();
    _shown = shown;
    endResetModel();
}

const Product& StockAuditModel::productAt(int row) const
{
    // The row must come from the current filter, as at() requires a position in range; the
    // reference lasts until setProducts replaces the list.
    return _products.at(_shown.at(row));
}

int StockAuditModel::rowOf(qint64 productId) const
{
    for (int row = 0; row < _shown.size(); ++row)
        if (_products.at(_shown.at(row)).id == productId)
            return row;
    return -1;
}

double StockAuditModel::theoretical(const Product& product) const
{
    return _baseline.value(product.id, 0);
}

double StockAuditModel::counted(const Product& product) const
{
    // Asking contains first keeps a count of 0 apart from a product with no count, which falls
    // back to its theoretical quantity.
    return _counted.contains(product.id) ? _counted.value(product.id) : theoretical(product);
}

void StockAuditModel::setCounted(qint64 productId, double counted)
{
    _counted.insert(productId, counted);
    changedRow(productId);
    emit countsChanged();
}

void StockAuditModel::setEditingId(std::optional<qint64> productId)
{
    // Both rows are announced, the one that stops being edited and the one that starts.
    const std::optional<qint64> before = _editing;
    _editing = productId;
    if (before)
        changedRow(*before);
    if (productId)
        changedRow(*productId);
}

void StockAuditModel::changedRow(qint64 productId)
{
    const int row = rowOf(productId);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

int StockAuditModel::differenceCount() const
{
    int count = 0;
    for (const Product& p : _products)
        if (counted(p) - theoretical(p) != 0)
            ++count;
    return count;
}

double StockAuditModel::netValue() const
{
    double value = 0;
    for (const Product& p : _products) {
        const double difference = counted(p) - theoretical(p);
        // Gains and losses offset each other: 2 missing at 3.00 and 1 extra at 10.00 give +4.00.
        if (difference != 0)
            value += difference * p.costPriceHt;
    }
    return value;
}

QList<StockAuditModel::Adjustment> StockAuditModel::adjustments() const
{
    QList<Adjustment> list;
    for (const Product& p : _products)
        if (std::abs(counted(p) - theoretical(p)) > StockAuditRules::kRecordedDifference)
            list.append({p, theoretical(p), counted(p)});
    return list;
}
