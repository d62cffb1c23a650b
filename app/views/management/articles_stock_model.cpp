#include "views/management/articles_stock_model.h"

#include <algorithm>
#include <cmath>


namespace {

const QString kAll = QStringLiteral("ALL");
const QString kStockBas = QStringLiteral("STOCK_BAS");
const QString kLow = QStringLiteral("LOW");
const QString kOut = QStringLiteral("OUT");

// Closes each searchable field; a typed query never holds it, so a match never spans two fields.
constexpr QChar kFieldSeparator(0x0001);

constexpr quint8 kOutBit = 1;
constexpr quint8 kBelowMinimumBit = 2;
constexpr quint8 kLowBit = 4;

QString barcodeOf(const Product& product)
{
    return product.barcode.value_or(QString());
}

} // namespace

ArticlesStockModel::ArticlesStockModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

bool ArticlesStockModel::isOutOfStock(const Product& product)
{
    return !isService(product) && product.stockReel <= 0;
}

bool ArticlesStockModel::isBelowOwnMinimum(const Product& product)
{
    return !isService(product) && product.minStockAlert > 0 && product.stockReel <= product.minStockAlert;
}

bool ArticlesStockModel::isLow(const Product& product, qint64 threshold)
{
    return !isService(product) && product.stockReel > 0 && product.stockReel <= double(threshold);
}

bool ArticlesStockModel::passesStockFilter(const Product& product, const QString& key, qint64 threshold)
{
    if (key == kStockBas)
        return isOutOfStock(product) || isBelowOwnMinimum(product);
    if (key == kLow)
        return isLow(product, threshold);
    if (key == kOut)
        return isOutOfStock(product);
    return true;
}

ArticlesStockModel::StockTone ArticlesStockModel::stockTone(const Product& product, qint64 threshold)
{
    if (isOutOfStock(product))
        return StockTone::red;
    if (isBelowOwnMinimum(product) || (!isService(product) && product.stockReel <= double(threshold)))
        return StockTone::amber;
    return StockTone::green;
}

QString ArticlesStockModel::quantityText(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    if (quantity == std::trunc(quantity) && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    // Two decimals of a stock figure are for reading only, never stored: the platform's
    // rounding serves.
    return QString::number(quantity, 'f', 2);
}

QString ArticlesStockModel::stockPillText(const Product& product)
{
    if (product.isService == 1)
        return QStringLiteral("Service");
    return QStringLiteral("Stock : ") + quantityText(product.stockReel);
}

namespace {

char16_t foldUnit(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    // Halves of a pair stay as they are: the letters with a case outside the first plane are
    // not written in a shop's catalogue.
    if (QChar::isSurrogate(unit))
        return unit;
    return char16_t(QChar::toLower(char32_t(unit)));
}

// Appends the folded text at `out` and returns the end.
char16_t* foldInto(char16_t* out, QStringView text)
{
    for (const QChar c : text)
        *out++ = foldUnit(c.unicode());
    return out;
}

} // namespace

QString ArticlesStockModel::searchFold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    foldInto(reinterpret_cast<char16_t*>(folded.data()), text);
    return folded;
}

bool ArticlesStockModel::matchesSearch(const Product& product, const QString& foldedQuery)
{
    if (foldedQuery.isEmpty())
        return true;
    return searchFold(product.label).contains(foldedQuery) || searchFold(product.ref).contains(foldedQuery)
        || searchFold(product.category).contains(foldedQuery) || searchFold(barcodeOf(product)).contains(foldedQuery);
}

void ArticlesStockModel::setProducts(const QList<Product>& products)
{
    _products = products;
    _haystackValid = false;
    _haystack.clear();
    _starts.clear();
    restate();
    refilter(true);
}

void ArticlesStockModel::setThreshold(qint64 threshold)
{
    if (threshold == _threshold)
        return;
    _threshold = threshold;
    restate();
    // The pills of every row may change colour with the threshold.
    refilter(true);
}

void ArticlesStockModel::setStockFilter(const QString& key)
{
    if (key == _filter)
        return;
    _filter = key;
    refilter(false);
}

void ArticlesStockModel::setSearchQuery(const QString& query)
{
    if (query == _query)
        return;
    _query = query;
    refilter(false);
}

int ArticlesStockModel::rowOfId(qint64 id) const
{
    for (int row = 0; row < _rows.size(); ++row)
        if (_products.at(_rows.at(row)).id == id)
            return row;
    return -1;
}

int ArticlesStockModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ArticlesStockModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= _rows.size())
        return {};
    const Product& product = productAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product.label;
    case ProductIdRole:
        return product.id;
    default:
        return {};
    }
}

void ArticlesStockModel::restate()
{
    Counts counts;
    counts.all = int(_products.size());
    _states.assign(size_t(_products.size()), 0);
    for (qsizetype i = 0; i < _products.size(); ++i) {
        const Product& product = _products.at(i);
        quint8 state = 0;
        if (isOutOfStock(product))
            state |= kOutBit;
        if (isBelowOwnMinimum(product))
            state |= kBelowMinimumBit;
        if (isLow(product, _threshold))
            state |= kLowBit;
        _states[size_t(i)] = state;
        counts.out += (state & kOutBit) ? 1 : 0;
        counts.stockBas += (state & (kOutBit | kBelowMinimumBit)) ? 1 : 0;
        counts.low += (state & kLowBit) ? 1 : 0;
    }
    _counts = counts;
}

quint8 ArticlesStockModel::filterMask() const
{
    if (_filter == kStockBas)
        return kOutBit | kBelowMinimumBit;
    if (_filter == kLow)
        return kLowBit;
    if (_filter == kOut)
        return kOutBit;
    return 0;
}

void ArticlesStockModel::ensureHaystack()
{
    if (_haystackValid)
        return;
    qsizetype total = 0;
    for (const Product& product : std::as_const(_products))
        total += product.label.size() + product.ref.size() + product.category.size() + (product.barcode ? product.barcode->size() : 0) + 4;
    // Written in place in one pass: a catalogue of 100,000 articles is some six million
    // characters, built at the first keystroke after each load.
    _haystack = QString(total, Qt::Uninitialized);
    _starts.clear();
    _starts.reserve(size_t(_products.size()) + 1);
    char16_t* const begin = reinterpret_cast<char16_t*>(_haystack.data());
    char16_t* out = begin;
    for (const Product& product : std::as_const(_products)) {
        _starts.push_back(out - begin);
        out = foldInto(out, product.label);
        *out++ = kFieldSeparator.unicode();
        out = foldInto(out, product.ref);
        *out++ = kFieldSeparator.unicode();
        out = foldInto(out, product.category);
        *out++ = kFieldSeparator.unicode();
        if (product.barcode)
            out = foldInto(out, *product.barcode);
        *out++ = kFieldSeparator.unicode();
    }
    _starts.push_back(out - begin);
    _haystackValid = true;
}

QStringView ArticlesStockModel::keyOf(int position) const
{
    const qsizetype from = _starts[size_t(position)];
    return QStringView(_haystack).mid(from, _starts[size_t(position) + 1] - from);
}

void ArticlesStockModel::refilter(bool contentChanged)
{
    const QString lower = searchFold(_query);
    const int total = int(_products.size());
    const quint8 mask = filterMask();
    const auto passes = [&](int position) { return mask == 0 || (_states[size_t(position)] & mask); };
    QList<int> rows;
    if (lower.isEmpty()) {
        rows.reserve(mask == 0 ? total : 0);
        for (int position = 0; position < total; ++position)
            if (passes(position))
                rows << position;
    } else if (lower.contains(kFieldSeparator)) {
        // Pasted text holding the separator: field by field.
        for (int position = 0; position < total; ++position)
            if (passes(position) && matchesSearch(_products.at(position), lower))
                rows << position;
    } else {
        ensureHaystack();
        const QStringView needle(lower);
        // A longer query keeps a subset of what the shorter one kept: when that is a small part
        // of the catalogue, only those rows are tested; otherwise one scan of the whole text.
        const bool narrowing = !contentChanged && _rowsFilter == _filter && _rowsThreshold == _threshold && !_rowsQuery.isEmpty()
            && lower.contains(_rowsQuery) && _rows.size() * 8 < total;
        if (narrowing) {
            for (const int position : std::as_const(_rows))
                if (keyOf(position).contains(needle))
                    rows << position;
        } else {
            const QStringView haystack(_haystack);
            qsizetype from = 0;
            int position = 0;
            const QChar first = needle.front();
            const QStringView rest = needle.mid(1);
            while (true) {
                // The first character through the vectorised search, the rest compared in
                // place: on a short query this beats the general substring search several times.
                const qsizetype hit = haystack.indexOf(first, from);
                if (hit < 0)
                    break;
                if (!rest.isEmpty() && !haystack.mid(hit + 1).startsWith(rest)) {
                    from = hit + 1;
                    continue;
                }
                // Hits come in order: the product holding this one is at or after the last.
                while (_starts[size_t(position) + 1] <= hit)
                    ++position;
                if (passes(position))
                    rows << position;
                // One hit is enough for a product: go on from the next one.
                from = _starts[size_t(position) + 1];
                ++position;
            }
        }
    }
    _rowsQuery = lower;
    _rowsFilter = _filter;
    _rowsThreshold = _threshold;

    if (rows == _rows) {
        if (contentChanged && !rows.isEmpty())
            emit dataChanged(index(0), index(int(rows.size()) - 1));
        return;
    }
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}
