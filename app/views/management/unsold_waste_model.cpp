/*
 * Keeps the texts typed per product and derives the quantities, lines and totals from them on
 * demand. _eligible is fixed at construction, _shown lists the positions in it that pass the
 * search, and _texts is keyed by product id, so a search never touches what was typed. Every
 * change of quantity passes through setQuantityText(), which notifies the view and the listeners
 * of the totals.
 */
#include "views/management/unsold_waste_model.h"

#include <algorithm>

#include "views/management/bakery_text.h"

UnsoldWasteModel::UnsoldWasteModel(const QList<Product>& products, QObject* parent)
    : QAbstractListModel(parent)
{
    for (const Product& product : products)
        if (product.isService == 0 && product.stockReel > 0.0001)
            _eligible << product;
    // The sort ignores case and is stable, so products whose labels differ only in case keep their
    // incoming order.
    std::stable_sort(_eligible.begin(), _eligible.end(), [](const Product& a, const Product& b) { return a.label.toLower() < b.label.toLower(); });
    for (int i = 0; i < _eligible.size(); ++i)
        _shown << i;
}

int UnsoldWasteModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant UnsoldWasteModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _shown.size())
        return {};
    const Product& product = productAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return product.label;
    case StockTextRole:
        return QStringLiteral("Stock dispo : ") + BakeryText::quantity(product.stockReel);
    case Qt::EditRole:
    case QuantityTextRole:
        // The raw text is returned, not the parsed number, so that a half-typed entry is not
        // rewritten under the user's cursor.
        return _texts.value(product.id);
    case QuantityRole:
        return quantityFor(product.id);
    case ProductIdRole:
        return product.id;
    default:
        return {};
    }
}

bool UnsoldWasteModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setQuantityText(productAt(index.row()).id, value.toString());
    return true;
}

Qt::ItemFlags UnsoldWasteModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

void UnsoldWasteModel::setSearch(const QString& query)
{
    const QString needle = query.trimmed().toLower();
    // The whole set of rows may change, hence a full reset; indexes held from before it are no
    // longer valid.
    beginResetModel();
    _shown.clear();
    for (int i = 0; i < _eligible.size(); ++i) {
        const Product& product = _eligible.at(i);
        if (needle.isEmpty() || product.label.toLower().contains(needle) || product.ref.toLower().contains(needle))
            _shown << i;
    }
    endResetModel();
}

int UnsoldWasteModel::rowOf(qint64 productId) const
{
    for (int row = 0; row < _shown.size(); ++row)
        if (productAt(row).id == productId)
            return row;
    return -1;
}

void UnsoldWasteModel::setQuantityText(qint64 productId, const QString& text)
{
    // Handing over a text already stored is silent. An open editor committing what its keystrokes
    // have sent thus triggers no second round of signals.
    if (_texts.value(productId) == text)
        return;
    _texts.insert(productId, text);
    const int row = rowOf(productId);
    // A product hidden by the search has no row to repaint, but its quantity still counts, so
    // quantitiesChanged goes out regardless.
    if (row >= 0)
        emit dataChanged(index(row), index(row));
    emit quantitiesChanged();
}

double UnsoldWasteModel::quantityFor(qint64 productId) const
{
    return std::clamp(BakeryText::parseNumber(_texts.value(productId)), 0.0, kMaxQuantity);
}

void UnsoldWasteModel::stepQuantity(qint64 productId, int step)
{
    const auto found = std::find_if(_eligible.cbegin(), _eligible.cend(), [productId](const Product& p) { return p.id == productId; });
    if (found == _eligible.cend())
        return;
    // With a stock of 2.5, a plus from 2 gives 2.5, not 3; a minus from 0.5 gives 0, which empties
    // the text.
    const double next = std::clamp(quantityFor(productId) + step, 0.0, found->stockReel);
    setQuantityText(productId, next <= 0 ? QString() : BakeryText::quantity(next));
}

void UnsoldWasteModel::fillWholeStock(qint64 productId)
{
    const auto found = std::find_if(_eligible.cbegin(), _eligible.cend(), [productId](const Product& p) { return p.id == productId; });
    if (found != _eligible.cend())
        setQuantityText(productId, BakeryText::quantity(found->stockReel));
}

UnsoldWasteModel::Summary UnsoldWasteModel::summary() const
{
    Summary s;
    // Built on lines(), so the totals cover exactly the lines that would be declared.
    for (const auto& [product, qty] : lines()) {
        ++s.count;
        s.quantity += qty;
        s.costHt += qty * product.costPriceHt;
    }
    return s;
}

QList<QPair<Product, double>> UnsoldWasteModel::lines() const
{
    QList<QPair<Product, double>> out;
    for (const Product& product : _eligible) {
        const double qty = quantityFor(product.id);
        if (qty > 0.0001)
            out << qMakePair(product, qty);
    }
    return out;
}
