// Re-reading the products that a write names, in place: the catalogue order and the search
// index follow each product, so a sale or a stock change never costs a whole-catalogue read
// nor a rebuild of the index.

#include "providers/catalog_provider.h"

#include <QTimer>

#include <algorithm>
#include <utility>

#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "utils/log.h"

namespace {

// Above this many products a change is read as a whole catalogue: one pass over the table
// is then cheaper than many lookups and in-place moves.
constexpr qsizetype kLargestByIdRefresh = 2000;

// SQLite's BINARY order of the UTF-8 text, on UTF-16: code points compare as numbers, so a
// surrogate (a character above U+FFFF) sorts after U+E000..U+FFFF.
int compareAsStored(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        const auto rank = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : int(u); };
        return rank(x) < rank(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int compareOptional(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return a ? 1 : b ? -1 : 0; // NULL sorts first
    return compareAsStored(*a, *b);
}

// The catalogue load's ORDER BY category, subcategory, label.
bool loadsBefore(const Product& a, const Product& b)
{
    if (const int c = compareAsStored(a.category, b.category))
        return c < 0;
    if (const int c = compareOptional(a.subcategory, b.subcategory))
        return c < 0;
    return compareAsStored(a.label, b.label) < 0;
}

} // namespace

void CatalogProvider::refreshProducts(const QList<qint64>& productIds)
{
    if (_isDisposed || productIds.isEmpty())
        return;
    _pendingRefreshIds += productIds;
    if (_refreshScheduled)
        return;
    _refreshScheduled = true;
    QTimer::singleShot(0, this, &CatalogProvider::flushProductRefresh);
}

void CatalogProvider::flushProductRefresh()
{
    _refreshScheduled = false;
    QList<qint64> ids = std::exchange(_pendingRefreshIds, {});
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (_isDisposed || ids.isEmpty() || (_appliedGeneration == 0 && _fullReadsRunning == 0))
        return;
    if (ids.size() > kLargestByIdRefresh) {
        loadCatalog(true);
        return;
    }
    // A few indexed rows: read here, so that the next scan already sees them.
    QList<Product> fresh;
    try {
        fresh = _database.catalog().getProductsByIds(ids);
    } catch (const std::exception& error) {
        kDebug("CatalogProvider") << "Product re-read error, reading the catalogue:" << error.what();
        loadCatalog(true);
        return;
    }
    const quint64 readNumber = ++_loadGeneration;
    if (_fullReadsRunning > 0) {
        QHash<qint64, Product> byId;
        for (const Product& product : std::as_const(fresh))
            byId.insert(product.id, product);
        for (const qint64 id : std::as_const(ids)) {
            const auto found = byId.constFind(id);
            _refreshedDuringLoads.insert(id, {readNumber, found == byId.cend() ? std::nullopt : std::optional<Product>(*found)});
        }
    }
    // Before the first whole read there is nothing to update: that read brings them.
    if (_appliedGeneration == 0)
        return;
    if (applyProductRows(ids, fresh))
        notify();
}

bool CatalogProvider::applyProductRows(const QList<qint64>& ids, const QList<Product>& fresh)
{
    bool changed = false;
    QSet<qint64> present;
    for (const Product& product : fresh) {
        present.insert(product.id);
        upsertProduct(product);
        changed = true;
    }
    QSet<qint64> gone;
    for (const qint64 id : ids)
        if (!present.contains(id))
            gone.insert(id);
    if (!gone.isEmpty()) {
        for (qsizetype i = _products.size() - 1; i >= 0; --i) {
            if (!gone.contains(_products.at(i).id))
                continue;
            removeProductAt(i);
            changed = true;
        }
        _lateAppends.removeIf([&gone](const QPair<quint64, Product>& late) { return gone.contains(late.second.id); });
    }
    // A product filed under a category the lists do not know yet brings it in.
    bool newCategory = false;
    for (const Product& product : fresh) {
        const QString category = product.category.trimmed();
        newCategory = newCategory || (!category.isEmpty() && !_categories.contains(category));
    }
    if (newCategory) {
        try {
            _categories = _database.catalog().getCategories();
            _allCategories = _database.catalog().getAllCategoriesList();
        } catch (const std::exception& error) {
            kDebug("CatalogProvider") << "Category list not read:" << error.what();
        }
    }
    return changed;
}

qsizetype CatalogProvider::positionOfId(qint64 id, const Product& like) const
{
    // A sale or a stock change leaves the category and the label alone, so the product sits
    // among the ones that sort like its fresh row: a binary search finds it without walking
    // (and pushing out of the caches) the whole catalogue on every sale. A renamed, moved or
    // appended product is not there and is looked for the long way.
    const auto [from, to] = std::equal_range(_products.cbegin(), _products.cend(), like, loadsBefore);
    for (auto it = from; it != to; ++it)
        if (it->id == id)
            return it - _products.cbegin();
    for (qsizetype i = 0; i < _products.size(); ++i)
        if (_products.at(i).id == id)
            return i;
    return -1;
}

void CatalogProvider::upsertProduct(const Product& product)
{
    const qsizetype at = positionOfId(product.id, product);
    if (at >= 0 && isInOrderAt(at, product)) {
        replaceProductAt(at, product);
        return;
    }
    if (at >= 0)
        removeProductAt(at);
    insertProductAt(sortedPositionFor(product), product);
}

bool CatalogProvider::isInOrderAt(qsizetype index, const Product& product) const
{
    if (index > 0 && loadsBefore(product, _products.at(index - 1)))
        return false;
    return index + 1 >= _products.size() || !loadsBefore(_products.at(index + 1), product);
}

qsizetype CatalogProvider::sortedPositionFor(const Product& product) const
{
    // After the equal ones; products appended after a scan may sit out of order at the end,
    // which only moves the point where this one lands.
    return std::upper_bound(_products.cbegin(), _products.cend(), product, loadsBefore) - _products.cbegin();
}

void CatalogProvider::removeProductAt(qsizetype index)
{
    _products.removeAt(index);
    ++_productLayout;
    _idIndexValid = false;
    indexRemove(index);
}

void CatalogProvider::insertProductAt(qsizetype index, const Product& product)
{
    _products.insert(index, product);
    ++_productLayout;
    _idIndexValid = false;
    indexInsert(index, product);
}

// ----- search index upkeep --------------------------------------------------------------------
// _searchKeys follows _products position by position; _firstByBarcode and _firstByRef hold the
// first position of each key, so a removal or an insertion shifts the positions after it.

qsizetype CatalogProvider::firstPositionOfKey(const QString& key, bool barcode) const
{
    for (qsizetype i = 0; i < _searchKeys.size(); ++i) {
        const SearchKeys& keys = _searchKeys.at(i);
        if ((barcode ? keys.barcode : keys.ref) == key)
            return i;
    }
    return -1;
}

namespace {

void dropFirst(QHash<QString, qsizetype>& index, const QString& key, qsizetype position,
               const std::function<qsizetype()>& nextFirst)
{
    const auto found = index.find(key);
    if (found == index.end() || *found != position)
        return;
    const qsizetype next = nextFirst();
    if (next < 0)
        index.erase(found);
    else
        *found = next;
}

void takeFirst(QHash<QString, qsizetype>& index, const QString& key, qsizetype position)
{
    const auto found = index.find(key);
    if (found == index.end())
        index.insert(key, position);
    else if (*found > position)
        *found = position;
}

} // namespace

void CatalogProvider::indexReplace(qsizetype index, const Product& before, const Product& after)
{
    if (!_searchIndexValid)
        return;
    if (before.ref == after.ref && before.barcode == after.barcode && before.label == after.label)
        return;
    const SearchKeys old = _searchKeys.at(index);
    const SearchKeys keys{after.label.toLower(), after.ref.toLower(), after.barcode.value_or(QString()).toLower()};
    _searchKeys[index] = keys;
    if (old.barcode != keys.barcode) {
        if (!old.barcode.isEmpty())
            dropFirst(_firstByBarcode, old.barcode, index, [&] { return firstPositionOfKey(old.barcode, true); });
        if (!keys.barcode.isEmpty())
            takeFirst(_firstByBarcode, keys.barcode, index);
    }
    if (old.ref != keys.ref) {
        dropFirst(_firstByRef, old.ref, index, [&] { return firstPositionOfKey(old.ref, false); });
        takeFirst(_firstByRef, keys.ref, index);
    }
}

void CatalogProvider::indexRemove(qsizetype index)
{
    if (!_searchIndexValid)
        return;
    const SearchKeys old = _searchKeys.takeAt(index);
    // Whether the removed product was the first of its codes, asked before the shift makes
    // the next product's positions equal to its own.
    const bool firstBarcode = !old.barcode.isEmpty() && _firstByBarcode.value(old.barcode, -1) == index;
    const bool firstRef = _firstByRef.value(old.ref, -1) == index;
    for (QHash<QString, qsizetype>* positions : {&_firstByBarcode, &_firstByRef})
        for (auto it = positions->begin(); it != positions->end(); ++it)
            if (*it > index)
                --*it;
    if (firstBarcode)
        dropFirst(_firstByBarcode, old.barcode, index, [&] { return firstPositionOfKey(old.barcode, true); });
    if (firstRef)
        dropFirst(_firstByRef, old.ref, index, [&] { return firstPositionOfKey(old.ref, false); });
}

void CatalogProvider::indexInsert(qsizetype index, const Product& product)
{
    if (!_searchIndexValid)
        return;
    const SearchKeys keys{product.label.toLower(), product.ref.toLower(), product.barcode.value_or(QString()).toLower()};
    _searchKeys.insert(index, keys);
    for (QHash<QString, qsizetype>* positions : {&_firstByBarcode, &_firstByRef})
        for (auto it = positions->begin(); it != positions->end(); ++it)
            if (*it >= index)
                ++*it;
    if (!keys.barcode.isEmpty())
        takeFirst(_firstByBarcode, keys.barcode, index);
    takeFirst(_firstByRef, keys.ref, index);
}

// ----- lookup by id -----------------------------------------------------------------------------
// Positions shift at every insertion or removal, which are rare next to lookups (a sale changes
// products in place): the index is then dropped and built again by the next lookup.

void CatalogProvider::ensureIdIndex() const
{
    if (_idIndexValid)
        return;
    _positionById.clear();
    _positionById.reserve(_products.size());
    // Walked backwards so that the first position of an id is the one kept.
    for (qsizetype i = _products.size() - 1; i >= 0; --i)
        _positionById.insert(_products.at(i).id, i);
    _idIndexValid = true;
}

bool CatalogProvider::holdsTheOpenFile() const
{
    // A disposed holder no longer follows the database's changes; a closed file may be
    // replaced before it opens again (a restore).
    return !_isDisposed && _productsFileGeneration != 0 && _productsFileGeneration == _database.generation()
        && _database.isDatabaseOpen();
}

const Product* CatalogProvider::loadedById(qint64 id) const
{
    ensureIdIndex();
    const auto found = _positionById.constFind(id);
    if (found == _positionById.cend())
        return nullptr;
    const Product& product = _products.at(*found);
    return product.id == id ? &product : nullptr;
}

const Product* CatalogProvider::productById(qint64 id) const
{
    return holdsTheOpenFile() ? loadedById(id) : nullptr;
}

void CatalogProvider::productsById(std::span<const qint64> ids, std::span<const Product*> found) const
{
    const bool usable = holdsTheOpenFile();
    for (size_t i = 0; i < ids.size() && i < found.size(); ++i)
        found[i] = usable ? loadedById(ids[i]) : nullptr;
}
