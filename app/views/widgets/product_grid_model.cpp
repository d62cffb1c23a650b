#include "views/widgets/product_grid_model.h"

#include <QSet>

#include <utility>

ProductGridModel::ProductGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ProductGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const int cells = shownProductCount() + (_backTile ? 1 : 0);
    return (cells + _columns - 1) / _columns;
}

void ProductGridModel::setShowsAllRows(bool all)
{
    _showsAllRows = all;
    if (all)
        showUpTo(int(_positions.size()) - 1);
}

bool ProductGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && _shown < _positions.size();
}

void ProductGridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    showUpTo(int(std::min<qsizetype>(_positions.size(), _shown + qsizetype(kFirstShownRows) * _columns)) - 1);
}

void ProductGridModel::showUpTo(int position)
{
    const qsizetype wanted = std::min<qsizetype>(_positions.size(), qsizetype(position) + 1);
    if (wanted <= _shown)
        return;
    const int rowsBefore = rowCount();
    // Whole rows: the last shown row is completed, so that a row never grows under the view.
    const qsizetype cellsWanted = wanted + (_backTile ? 1 : 0);
    const qsizetype rowsWanted = (cellsWanted + _columns - 1) / _columns;
    const qsizetype shown = std::min<qsizetype>(_positions.size(), rowsWanted * _columns - (_backTile ? 1 : 0));
    const int rowsAfter = int((shown + (_backTile ? 1 : 0) + _columns - 1) / _columns);
    if (rowsAfter > rowsBefore) {
        beginInsertRows(QModelIndex(), rowsBefore, rowsAfter - 1);
        _shown = shown;
        endInsertRows();
    } else {
        _shown = shown;
        // The last row was partly filled: its new cells change.
        if (rowsBefore > 0)
            emit dataChanged(index(rowsBefore - 1, 0), index(rowsBefore - 1, _columns - 1));
    }
}

int ProductGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _columns;
}

int ProductGridModel::positionAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    const int cell = index.row() * _columns + index.column() - (_backTile ? 1 : 0);
    return cell >= 0 && cell < shownProductCount() ? cell : -1;
}

ProductGridModel::CellKind ProductGridModel::kindAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return CellKind::empty;
    if (_backTile && index.row() == 0 && index.column() == 0)
        return CellKind::backTile;
    return positionAt(index) >= 0 ? CellKind::product : CellKind::empty;
}

std::optional<Product> ProductGridModel::productAt(const QModelIndex& index) const
{
    const int position = positionAt(index);
    if (position < 0)
        return std::nullopt;
    return productAtPosition(position);
}

QModelIndex ProductGridModel::indexOfPosition(int position) const
{
    if (position < 0 || position >= shownProductCount())
        return QModelIndex();
    const int cell = position + (_backTile ? 1 : 0);
    return index(cell / _columns, cell % _columns);
}

QVariant ProductGridModel::data(const QModelIndex& index, int role) const
{
    const CellKind kind = kindAt(index);
    if (role == KindRole)
        return int(kind);
    if (kind != CellKind::product)
        return QVariant();
    const int position = positionAt(index);
    const Product& product = productAtPosition(position);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product.label;
    case ProductRole:
        return QVariant::fromValue(product);
    case QuantityRole:
        return _quantities.value(product.id, 0);
    case EffectivePriceRole:
        return _priceSource ? _priceSource(product).effectivePrice : product.priceTtc;
    case IsWholesaleRole:
        return _priceSource ? _priceSource(product).isWholesale : false;
    case PositionRole:
        return position;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ProductGridModel::flags(const QModelIndex& index) const
{
    return kindAt(index) == CellKind::empty ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool ProductGridModel::hasPicture(const Product& product)
{
    const std::optional<QString> path = Product::resolveImagePath(product.imagePath);
    return path && !path->trimmed().isEmpty();
}

bool ProductGridModel::cardDiffers(const Product& a, const Product& b)
{
    return a.stockReel != b.stockReel || a.priceTtc != b.priceTtc || a.priceWholesale != b.priceWholesale
        || a.is86 != b.is86 || a.isService != b.isService || a.label != b.label || a.ref != b.ref
        || a.category != b.category || a.imagePath != b.imagePath || a.hasVariants != b.hasVariants
        || a.trackLots != b.trackLots || a.trackImei != b.trackImei;
}

QList<Product> ProductGridModel::products() const
{
    QList<Product> result;
    result.reserve(_positions.size());
    for (qsizetype position : _positions)
        result.append(_all.at(position));
    return result;
}

void ProductGridModel::setProducts(QList<Product> products)
{
    QList<qsizetype> positions(products.size());
    for (qsizetype i = 0; i < positions.size(); ++i)
        positions[i] = i;
    setProductPositions(std::move(products), std::move(positions));
}

void ProductGridModel::setProductPositions(QList<Product> all, QList<qsizetype> positions)
{
    // The very same selection of the very same list: nothing to repaint.
    if (all.constData() == _all.constData() && all.size() == _all.size() && positions == _positions)
        return;
    bool sameIds = positions.size() == _positions.size();
    for (qsizetype i = 0; sameIds && i < positions.size(); ++i)
        sameIds = all.at(positions.at(i)).id == _all.at(_positions.at(i)).id;
    bool anyPicture = false;
    for (qsizetype position : std::as_const(positions)) {
        const Product& product = all.at(position);
        if (product.imagePath && hasPicture(product)) {
            anyPicture = true;
            break;
        }
    }
    if (sameIds && anyPicture == _anyPicture) {
        QList<int> changed;
        for (qsizetype i = 0; i < positions.size(); ++i)
            if (cardDiffers(all.at(positions.at(i)), _all.at(_positions.at(i))))
                changed.append(int(i));
        _all = std::move(all);
        _positions = std::move(positions);
        for (int position : std::as_const(changed))
            emitCell(indexOfPosition(position), {});
        if (!changed.isEmpty())
            emit cellsRepainted(int(changed.size()));
        return;
    }
    beginResetModel();
    _all = std::move(all);
    _positions = std::move(positions);
    _shown = _showsAllRows ? _positions.size() : std::min<qsizetype>(_positions.size(), qsizetype(kFirstShownRows) * _columns);
    _anyPicture = anyPicture;
    _idIndexValid = false;
    endResetModel();
}

void ProductGridModel::setBackTile(bool backTile)
{
    if (backTile == _backTile)
        return;
    beginResetModel();
    _backTile = backTile;
    endResetModel();
}

void ProductGridModel::setColumns(int columns)
{
    columns = std::max(1, columns);
    if (columns == _columns)
        return;
    beginResetModel();
    // The same number of rows stays shown.
    const qsizetype rows = std::max<qsizetype>(kFirstShownRows, (_shown + _columns - 1) / _columns);
    _columns = columns;
    _shown = _showsAllRows ? _positions.size() : std::min<qsizetype>(_positions.size(), rows * _columns);
    endResetModel();
}

void ProductGridModel::ensureIdIndex() const
{
    if (_idIndexValid)
        return;
    _positionsById.clear();
    _positionsById.reserve(_positions.size());
    for (qsizetype i = 0; i < _positions.size(); ++i)
        _positionsById[productAtPosition(int(i)).id].append(int(i));
    _idIndexValid = true;
}

QList<QModelIndex> ProductGridModel::indexesOfProduct(qint64 productId) const
{
    ensureIdIndex();
    QList<QModelIndex> result;
    for (int position : _positionsById.value(productId))
        result.append(indexOfPosition(position));
    return result;
}

void ProductGridModel::emitCell(const QModelIndex& index, const QList<int>& roles)
{
    if (index.isValid())
        emit dataChanged(index, index, roles);
}

void ProductGridModel::setQuantities(const QHash<qint64, double>& quantities)
{
    QSet<qint64> ids;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
        if (_quantities.value(it.key(), 0) != it.value())
            ids.insert(it.key());
    for (auto it = _quantities.cbegin(); it != _quantities.cend(); ++it)
        if (!quantities.contains(it.key()) && it.value() != 0)
            ids.insert(it.key());
    _quantities = quantities;
    int count = 0;
    for (qint64 id : std::as_const(ids))
        for (const QModelIndex& cell : indexesOfProduct(id)) {
            emitCell(cell, {QuantityRole});
            ++count;
        }
    if (count)
        emit cellsRepainted(count);
}

void ProductGridModel::setPriceSource(PriceSource source, const QString& key)
{
    _priceSource = std::move(source);
    if (key == _priceKey)
        return;
    _priceKey = key;
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, _columns - 1), {EffectivePriceRole, IsWholesaleRole});
        emit cellsRepainted(int(_positions.size()));
    }
}
