/*
 * Serves the product grid as a table whose cells are numbered row by row, with an optional back
 * tile taking the first one. The products are either a list owned here or positions into the
 * catalogue's list, checked at each read against the ids recorded when they were taken. Rows are
 * revealed in portions through fetchMore and showUpTo. An update first tries to repaint just the
 * cards whose figures differ, and resets the model when the sequence of ids or the presence of
 * pictures changes. For that, _ids, _positions and _figures share one numbering and must move
 * together.
 */
#include "views/widgets/product_grid_model.h"

#include <QSet>

#include "providers/catalog_provider.h"

#include <utility>

ProductGridModel::ProductGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int ProductGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // The back tile uses a cell, and the division rounds up: 10 products and the tile in 4 columns
    // are 11 cells, (11 + 3) / 4 = 3 rows.
    const int cells = shownProductCount() + (_backTile ? 1 : 0);
    return (cells + _columns - 1) / _columns;
}

void ProductGridModel::setShowsAllRows(bool all)
{
    // With an empty list this asks for position -1, which showUpTo turns into 0 wanted products
    // and ignores.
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

// Reveals products up to this position at least, and never hides any. With 4 columns, the back
// tile, 30 products and position 8: 9 products and the tile need 3 rows, whose 12 cells less the
// tile show 11 products.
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
        // _shown may change only between the begin and end calls, since views expect the old row
        // count before them and the new one after.
        beginInsertRows(QModelIndex(), rowsBefore, rowsAfter - 1);
        _shown = shown;
        followShown();
        endInsertRows();
    } else {
        _shown = shown;
        followShown();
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
    // The inverse of indexOfPosition. With 4 columns and the back tile, row 1 and column 2 give 4
    // + 2 - 1 = 5; the tile itself gives -1, as do the unused cells after the last product.
    const int cell = index.row() * _columns + index.column() - (_backTile ? 1 : 0);
    return cell >= 0 && cell < shownProductCount() ? cell : -1;
}

ProductGridModel::CellKind ProductGridModel::kindAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return CellKind::empty;
    if (_backTile && index.row() == 0 && index.column() == 0)
        return CellKind::backTile;
    return servedProductAt(positionAt(index)) ? CellKind::product : CellKind::empty;
}

std::optional<Product> ProductGridModel::productAt(const QModelIndex& index) const
{
    const Product* product = servedProductAt(positionAt(index));
    if (!product)
        return std::nullopt;
    return *product;
}

const QList<Product>* ProductGridModel::list() const
{
    if (!_fromCatalogue)
        return &_owned;
    // After a change of the catalogue's layout the stored positions may point at other products.
    // No list is served then, and the cells read as empty until the next update.
    if (!_catalog || _catalog->productLayout() != _layout)
        return nullptr;
    return &_catalog->productList();
}

const Product* ProductGridModel::productAtPosition(int position) const
{
    const QList<Product>* products = list();
    if (!products || position < 0 || position >= _positions.size())
        return nullptr;
    const qsizetype at = _positions.at(position);
    if (at < 0 || at >= products->size())
        return nullptr;
    const Product& product = products->at(at);
    // The id drawn there: a product changed in place keeps it, another product never has it.
    return product.id == _ids.at(position) ? &product : nullptr;
}

const Product* ProductGridModel::servedProductAt(int position) const
{
    if (position < 0)
        return nullptr;
    const Product* product = productAtPosition(position);
    // A real position without its product means a view has been told the cell is empty. The mark
    // makes the next update that keeps the cards repaint all of them, since comparing figures
    // would miss such a cell.
    if (!product)
        _servedStale = true;
    return product;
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
    // Not null here: kindAt has just found a product at this same cell.
    const Product& product = *productAtPosition(position);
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

// What an in-place update compares to decide whether a card is redrawn. A product field newly
// drawn on the cards has to be added here, or its change would not repaint them. Ticket quantities
// and effective prices are absent because setQuantities and setPriceSource signal them.
ProductGridModel::CardFigures ProductGridModel::figuresOf(const Product& product)
{
    return {product.stockReel, product.priceTtc,  product.priceWholesale, product.isService,
            product.is86,      product.hasVariants, product.trackLots,    product.trackImei,
            product.label,     product.ref,       product.category,       product.imagePath};
}

bool ProductGridModel::cardDiffers(const Product& a, const Product& b)
{
    return !(figuresOf(a) == figuresOf(b));
}

QList<Product> ProductGridModel::products() const
{
    QList<Product> result;
    if (!list())
        return result;
    result.reserve(_positions.size());
    for (qsizetype i = 0; i < _positions.size(); ++i)
        if (const Product* product = productAtPosition(int(i)))
            result.append(*product);
    return result;
}

void ProductGridModel::setProducts(QList<Product> products)
{
    QList<qsizetype> positions(products.size());
    for (qsizetype i = 0; i < positions.size(); ++i)
        positions[i] = i;
    take(nullptr, std::move(products), std::move(positions));
}

void ProductGridModel::setCatalogPositions(const CatalogProvider& catalog, QList<qsizetype> positions)
{
    // The same positions in the same layout: only products changed in place since the last
    // update, and the holder says which; the model compares no other card.
    if (_fromCatalogue && _catalog == &catalog && _layout == catalog.productLayout() && positions == _positions) {
        if (const std::optional<QList<CatalogProvider::ChangedProduct>> changed = catalog.productsChangedSince(_revision)) {
            QList<int> shownAt;
            for (const CatalogProvider::ChangedProduct& product : *changed) {
                // Rising positions allow a binary search. With positions 2, 5, 9, a change at 5 is
                // found at index 1, while a change at 6 stops on 9 and is dropped as not part of
                // this grid. In any other order the product's id is looked up instead.
                if (_positionsRise) {
                    const auto it = std::lower_bound(_positions.cbegin(), _positions.cend(), product.position);
                    if (it != _positions.cend() && *it == product.position)
                        shownAt.append(int(it - _positions.cbegin()));
                } else {
                    ensureIdIndex();
                    shownAt += _positionsById.value(product.id);
                }
            }
            if (takeChangesInPlace(shownAt))
                return;
        }
    }
    take(&catalog, {}, std::move(positions));
}

bool ProductGridModel::anyPictureIn(const QList<Product>& products, const QList<qsizetype>& positions) const
{
    for (qsizetype position : positions) {
        const Product& product = products.at(position);
        // The cheap test for a path comes first, so that resolving is done just for products that
        // have one.
        if (product.imagePath && hasPicture(product))
            return true;
    }
    return false;
}

// The full update. The ids and the picture flag are computed before adopt runs, because `products`
// may refer to `owned`, which adopt moves away.
void ProductGridModel::take(const CatalogProvider* catalog, QList<Product> owned, QList<qsizetype> positions)
{
    const QList<Product>& products = catalog ? catalog->productList() : owned;
    QList<qint64> ids(positions.size());
    for (qsizetype i = 0; i < positions.size(); ++i)
        ids[i] = products.at(positions.at(i)).id;
    const bool anyPicture = anyPictureIn(products, positions);
    const auto adopt = [&] {
        _catalog = catalog;
        _fromCatalogue = catalog != nullptr;
        _layout = catalog ? catalog->productLayout() : 0;
        _revision = catalog ? catalog->productRevision() : 0;
        _owned = std::move(owned); // `products` is not read past here
        _positions = std::move(positions);
        _positionsRise = std::is_sorted(_positions.cbegin(), _positions.cend());
    };
    // The figures compared are the model's own: they hold across a reload of the catalogue.
    if (ids == _ids && anyPicture == _anyPicture) {
        adopt();
        if (std::exchange(_servedStale, false) && rowCount() > 0) {
            // Cells were drawn empty in the gap: all of them are drawn again.
            emit dataChanged(index(0, 0), index(rowCount() - 1, _columns - 1));
            _figures.clear();
            followShown();
            emit cellsRepainted(shownProductCount());
            return;
        }
        if (const int changed = repaintDiffering(std::nullopt))
            emit cellsRepainted(changed);
        return;
    }
    beginResetModel();
    adopt();
    // The new ids must be in place before followShown, which finds each product by comparing its
    // id with them.
    _ids = std::move(ids);
    _shown = _showsAllRows ? _positions.size() : std::min<qsizetype>(_positions.size(), qsizetype(kFirstShownRows) * _columns);
    _anyPicture = anyPicture;
    _idIndexValid = false;
    _servedStale = false;
    _figures.clear();
    followShown();
    endResetModel();
}

// Returns false before changing any state, so that the caller can still run the full update.
bool ProductGridModel::takeChangesInPlace(const QList<int>& positions)
{
    const QList<Product>& products = _catalog->productList();
    for (int position : std::as_const(positions)) {
        const Product* product = productAtPosition(position);
        if (!product)
            return false; // another product there: the whole update decides
        // A picture that appears or goes may change every card's layout.
        const bool picture = product->imagePath && hasPicture(*product);
        // A first picture, or the loss of the last one, calls for the full update. If one of three
        // pictured products loses its picture, the two others keep _anyPicture true and the change
        // stays in place.
        if (picture != _anyPicture && (picture || !anyPictureIn(products, _positions)))
            return false;
    }
    _revision = _catalog->productRevision();
    if (std::exchange(_servedStale, false) && rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, _columns - 1));
        _figures.clear();
        followShown();
        emit cellsRepainted(shownProductCount());
        return true;
    }
    if (const int changed = repaintDiffering(positions))
        emit cellsRepainted(changed);
    return true;
}

int ProductGridModel::repaintDiffering(const std::optional<QList<int>>& positions)
{
    const auto compare = [this](int position) {
        // Positions not revealed yet have no figures; followShown records them when they appear.
        if (position < 0 || position >= _figures.size())
            return false;
        const Product* product = productAtPosition(position);
        if (!product)
            return false;
        CardFigures figures = figuresOf(*product);
        if (figures == _figures.at(position))
            return false;
        // Stored before the signal, so that a position listed twice is repainted and counted once.
        _figures[position] = std::move(figures);
        emitCell(indexOfPosition(position), {});
        return true;
    };
    int changed = 0;
    if (positions) {
        for (int position : *positions)
            changed += compare(position) ? 1 : 0;
    } else {
        for (int position = 0; position < int(_figures.size()); ++position)
            changed += compare(position) ? 1 : 0;
    }
    return changed;
}

void ProductGridModel::followShown()
{
    const qsizetype shown = shownProductCount();
    // Figures already held are kept as they are, because they describe what was last drawn; this
    // only cuts the tail or adds new ones.
    if (_figures.size() > shown) {
        _figures.resize(shown);
        return;
    }
    _figures.reserve(shown);
    // A missing product still gets an entry, which keeps the index in _figures equal to the
    // position.
    for (qsizetype position = _figures.size(); position < shown; ++position) {
        const Product* product = productAtPosition(int(position));
        _figures.append(product ? figuresOf(*product) : CardFigures{});
    }
}

void ProductGridModel::setBackTile(bool backTile)
{
    if (backTile == _backTile)
        return;
    // The tile shifts each card by one cell, so nothing less than a reset describes the change.
    beginResetModel();
    _backTile = backTile;
    endResetModel();
}

void ProductGridModel::setColumns(int columns)
{
    // At least one column, as the row and cell sums divide by this number.
    columns = std::max(1, columns);
    if (columns == _columns)
        return;
    beginResetModel();
    // The same number of rows stays shown.
    const qsizetype rows = std::max<qsizetype>(kFirstShownRows, (_shown + _columns - 1) / _columns);
    _columns = columns;
    _shown = _showsAllRows ? _positions.size() : std::min<qsizetype>(_positions.size(), rows * _columns);
    followShown();
    endResetModel();
}

void ProductGridModel::ensureIdIndex() const
{
    if (_idIndexValid)
        return;
    _positionsById.clear();
    _positionsById.reserve(_positions.size());
    // An id present more than once keeps all its positions, so each of its cards is updated.
    for (qsizetype i = 0; i < _ids.size(); ++i)
        _positionsById[_ids.at(i)].append(int(i));
    _idIndexValid = true;
}

QList<QModelIndex> ProductGridModel::indexesOfProduct(qint64 productId) const
{
    ensureIdIndex();
    QList<QModelIndex> result;
    // A position not revealed yet gives an invalid index in the result, which emitCell passes
    // over.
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
    // Collects ids whose quantity differs, counting an absent one as 0, then those that left the
    // ticket. From {7: 2, 9: 1} to {7: 3}, both 7 and 9 are collected.
    QSet<qint64> ids;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it)
        if (_quantities.value(it.key(), 0) != it.value())
            ids.insert(it.key());
    for (auto it = _quantities.cbegin(); it != _quantities.cend(); ++it)
        if (!quantities.contains(it.key()) && it.value() != 0)
            ids.insert(it.key());
    // Replaced before the signals, because views read the new quantity through data() in answer to
    // them.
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
    // The function is replaced in any case, but cells are signalled only under a new key. A caller
    // whose prices change must therefore change the key too.
    _priceSource = std::move(source);
    if (key == _priceKey)
        return;
    _priceKey = key;
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, _columns - 1), {EffectivePriceRole, IsWholesaleRole});
        emit cellsRepainted(int(_positions.size()));
    }
}
