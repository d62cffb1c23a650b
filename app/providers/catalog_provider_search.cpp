// Search text and field, the search predicate of every product list, and the scan lookup.

#include "providers/catalog_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

#include "core/database/pos_database.h"
#include "core/sync/catalog_erp_link.h"
#include "core/database/catalog_store.h"
#include "core/sync/catalog_erp_link.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "utils/log.h"

namespace {

// Decides which products a search text, a search field and the selected categories let through,
// and finds the product behind a scanned code. Searches run on lower-cased keys that
// ensureSearchIndex() builds once and that stay aligned with _products by position, so it must run
// before _searchKeys or the two first-position maps are read. The grid goes through
// filteredProductPositions(), which remembers its last answer and reuses it when in-place changes
// did not alter it. A scan tries memory, then the local database, then the ERP on a worker, and
// products found outside memory are passed to appendProductIfNew().
const QString kAll = QStringLiteral("Tous");

bool equalsIgnoringCase(const QString& a, const QString& b)
{
    return a.toLower() == b.toLower();
}

bool optionalEqualsIgnoringCase(const std::optional<QString>& a, const QString& b)
{
    return a && a->toLower() == b.toLower();
}

// A missing, blank or "Tous" level all mean that the product sits directly under its parent.
bool hasNoLevel(const std::optional<QString>& level)
{
    if (!level)
        return true;
    const QString folded = level->trimmed().toLower();
    return folded.isEmpty() || folded == u"tous";
}

} // namespace

// Reduces French and English names to four fixed values, which matchesKeys() compares exactly: "
// Ref " becomes "Code". Unknown or empty text becomes "All".
QString CatalogProvider::_normalizeSearchFilter(const QString& text)
{
    const QString folded = text.trimmed().toLower();
    if (folded == u"name" || folded == u"nom")
        return QStringLiteral("Name");
    if (folded == u"code" || folded == u"ref")
        return QStringLiteral("Code");
    if (folded == u"barcode" || folded == u"code-barres")
        return QStringLiteral("Barcode");
    return QStringLiteral("All");
}

// Not const, because it also follows the settings: when the default field has changed since the
// last call, the new default replaces the user's choice.
QString CatalogProvider::searchFilter()
{
    const QString fallback = _normalizeSearchFilter(_settings.defaultSearch());
    if (fallback != _lastDefaultSearchFilter) {
        _lastDefaultSearchFilter = fallback;
        _chosenSearchFilter = fallback;
    }
    // With the options hidden the default applies, but the choice is kept and returns when they
    // are shown again.
    return _settings.showSearchOptions() ? _normalizeSearchFilter(_chosenSearchFilter) : fallback;
}

void CatalogProvider::setSearchFilter(const QString& text)
{
    const QString normalized = _normalizeSearchFilter(text);
    // Records the current default before the choice is stored; otherwise the next searchFilter()
    // could see a changed default and overwrite what the user just picked.
    _lastDefaultSearchFilter = _normalizeSearchFilter(_settings.defaultSearch());
    if (normalized == _chosenSearchFilter)
        return;
    _chosenSearchFilter = normalized;
    notify();
}

void CatalogProvider::setSearchQuery(const QString& text)
{
    _searchQuery = text;
    notify();
}

void CatalogProvider::clearSearch()
{
    _searchQuery.clear();
    notify();
}

// Expects keys, t and d already lowered. d is the text as decoded from an AZERTY keyboard and is
// tried on codes only, not on labels. Callers deal with a blank search themselves, since an empty
// t is contained in every label.
bool CatalogProvider::matchesKeys(const SearchKeys& keys, const QString& t, const QString& d, const QString& field) const
{
    const auto nameHit = [&] { return keys.label.contains(t); };
    // The check on d matters: contains() is true for an empty string, so an empty decoding would
    // match every reference.
    const auto codeHit = [&] { return keys.ref.contains(t) || (!d.isEmpty() && keys.ref.contains(d)); };
    const auto barcodeHit = [&] {
        return !keys.barcode.isEmpty() && (keys.barcode.contains(t) || (!d.isEmpty() && keys.barcode.contains(d)));
    };
    if (field == u"Name")
        return nameHit();
    // Searching by code also accepts a barcode hit; "Barcode" does not accept a reference.
    if (field == u"Code")
        return codeHit() || barcodeHit();
    if (field == u"Barcode")
        return barcodeHit();
    return nameHit() || codeHit() || barcodeHit();
}

// Builds the keys from the product itself, so it also works for one that is not in _products, at
// the price of lowering three texts per call. Blank text matches, and filterOverride wins over the
// current field.
bool CatalogProvider::matchesProductSearch(const Product& product, const QString& searchText,
                                           const std::optional<QString>& filterOverride)
{
    const QString trimmed = searchText.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QString t = trimmed.toLower();
    const QString d = EanBarcodeHelper::decodeAzertyBarcode(trimmed).toLower();
    const QString field = filterOverride ? _normalizeSearchFilter(*filterOverride) : searchFilter();
    const SearchKeys keys{product.label.toLower(), product.ref.toLower(), product.barcode.value_or(QString()).toLower()};
    return matchesKeys(keys, t, d, field);
}

void CatalogProvider::ensureSearchIndex() const
{
    if (_searchIndexValid)
        return;
    _searchKeys.clear();
    _searchKeys.reserve(_products.size());
    _firstByBarcode.clear();
    _firstByRef.clear();
    _firstByBarcode.reserve(_products.size());
    _firstByRef.reserve(_products.size());
    for (qsizetype i = 0; i < _products.size(); ++i) {
        const Product& product = _products.at(i);
        // Positions must match _products one for one, and the keys must be built as indexReplace()
        // and indexInsert() build them, or a refreshed product would be searched differently.
        _searchKeys.append({product.label.toLower(), product.ref.toLower(), product.barcode.value_or(QString()).toLower()});
    }
    // Walked backwards so that the first catalogue position of a code is the one kept.
    for (qsizetype i = _products.size() - 1; i >= 0; --i) {
        // insert() overwrites: a barcode at positions 3 and 7 is stored as 7, then as 3.
        const SearchKeys& keys = _searchKeys.at(i);
        if (!keys.barcode.isEmpty())
            _firstByBarcode.insert(keys.barcode, i);
        // Empty barcodes are skipped but an empty reference is stored, and the index upkeep
        // follows the same rule.
        _firstByRef.insert(keys.ref, i);
    }
    _searchIndexValid = true;
}

// Returns positions in ascending catalogue order; the reuse check below depends on that order.
// They hold only until _productLayout changes.
QList<qsizetype> CatalogProvider::filteredProductPositions()
{
    ensureSearchIndex();
    const QString trimmed = _searchQuery.trimmed();
    const QString t = trimmed.toLower();
    const QString d = trimmed.isEmpty() ? QString() : EanBarcodeHelper::decodeAzertyBarcode(trimmed).toLower();
    const QString field = searchFilter();
    const bool allCategories = _selectedCategory == kAll;
    const bool allSub = _selectedSubcategory == kAll;
    const bool allSubsub = _selectedSubsubcategory == kAll;
    const QString category = _selectedCategory.toLower();
    const auto selected = [&](qsizetype i) {
        const Product& product = _products.at(i);
        if (!allCategories && product.category.toLower() != category)
            return false;
        if (!allSub && !optionalEqualsIgnoringCase(product.subcategory, _selectedSubcategory))
            return false;
        if (!allSubsub && !optionalEqualsIgnoringCase(product.subsubcategory, _selectedSubsubcategory))
            return false;
        return t.isEmpty() || matchesKeys(_searchKeys.at(i), t, d, field);
    };

    // Asked again for the same selection (a screen redrawn after a sale): only the products
    // changed in place since can have entered or left it.
    FilteredPositions& last = _filtered;
    // Reuse needs the same question and the same layout, because an insertion or removal shifts
    // positions. The remembered revision must also not lie below the floor of the change log.
    if (last.valid && last.layout == _productLayout && last.revision >= _changedInPlaceFloor && last.query == trimmed
        && last.field == field && last.category == _selectedCategory && last.subcategory == _selectedSubcategory
        && last.subsubcategory == _selectedSubsubcategory) {
        bool same = true;
        // Walks from the newest change back to the remembered revision: with 40 remembered and
        // changes 39, 41 and 42 logged, it tests 42 and 41 and stops at 39. This needs the log in
        // rising order of revision.
        for (qsizetype i = _changedInPlace.size() - 1; same && i >= 0 && _changedInPlace.at(i).revision > last.revision; --i) {
            const qsizetype position = _changedInPlace.at(i).position;
            const bool listed = std::binary_search(last.positions.cbegin(), last.positions.cend(), position);
            // A product that was listed and still matches, or was absent and still does not,
            // leaves the positions as they are; a single difference forces the full scan.
            same = listed == selected(position);
        }
        if (same) {
            // Moves the mark forward so that the changes just checked are not tested again next
            // time.
            last.revision = _productRevision;
            return last.positions;
        }
    }

    QList<qsizetype> result;
    for (qsizetype i = 0; i < _products.size(); ++i)
        if (selected(i))
            result.append(i);
    last = {true, _productLayout, _productRevision, trimmed, field, _selectedCategory, _selectedSubcategory,
            _selectedSubsubcategory, result};
    return result;
}

// Searches the whole catalogue whatever category is selected. Blank text gives an empty list here,
// whereas filteredProductPositions() then applies no text filter.
QList<qsizetype> CatalogProvider::productPositionsMatching(const QString& searchText)
{
    const QString trimmed = searchText.trimmed();
    QList<qsizetype> result;
    if (trimmed.isEmpty())
        return result;
    ensureSearchIndex();
    const QString t = trimmed.toLower();
    const QString d = EanBarcodeHelper::decodeAzertyBarcode(trimmed).toLower();
    const QString field = searchFilter();
    for (qsizetype i = 0; i < _products.size(); ++i)
        if (matchesKeys(_searchKeys.at(i), t, d, field))
            result.append(i);
    return result;
}

// Copies the products out, so the list stays usable after the catalogue changes, unlike positions.
QList<Product> CatalogProvider::filteredProducts()
{
    const QList<qsizetype> positions = filteredProductPositions();
    QList<Product> result;
    result.reserve(positions.size());
    for (qsizetype i : positions)
        result.append(_products.at(i));
    return result;
}

// Lists the products shown beside the subcategories: those in the category with no subcategory of
// their own, narrowed by the current search.
QList<Product> CatalogProvider::getDirectProductsForCategory(const QString& category)
{
    QList<Product> result;
    for (const Product& product : std::as_const(_products))
        if (equalsIgnoringCase(product.category, category) && hasNoLevel(product.subcategory)
            && matchesProductSearch(product, _searchQuery))
            result.append(product);
    return result;
}

QList<Product> CatalogProvider::getDirectProductsForSubcategory(const QString& category, const QString& subcategory)
{
    QList<Product> result;
    // The product's subcategory is trimmed before comparing but the argument is not, so callers
    // pass a trimmed name.
    for (const Product& product : std::as_const(_products))
        if (equalsIgnoringCase(product.category, category) && product.subcategory
            && equalsIgnoringCase(product.subcategory->trimmed(), subcategory) && hasNoLevel(product.subsubcategory)
            && matchesProductSearch(product, _searchQuery))
            result.append(product);
    return result;
}

// Tells whether the whole text is a code already known as a product's barcode or reference, a
// pack's code or a variant's barcode. Memory is asked first, which spares the database for loaded
// products.
bool CatalogProvider::isArticlesOwnCode(const QString& code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return false;
    ensureSearchIndex();
    if (_firstByBarcode.contains(text.toLower()) || _firstByRef.contains(text.toLower()))
        return true;
    try {
        return _database.catalog().getProductByBarcodeOrPack(text).has_value() || _database.catalog().getVariantByBarcode(text).has_value();
    } catch (const std::exception& error) {
        // Unreadable: the label is read as a label, as before the question was asked.
        kDebug("CatalogProvider") << "own code lookup error:" << error.what();
        return false;
    }
}

// The stages run from cheapest to slowest and stop at the first hit. Blank input and hits in
// memory or the database return a finished future; only the ERP stage runs in the background.
QFuture<std::optional<Product>> CatalogProvider::findByBarcodeOrRef(const QString& code)
{
    using Result = std::optional<Product>;
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return QtFuture::makeReadyFuture(Result());
    const QStringList candidates = EanBarcodeHelper::getBarcodeCandidates(trimmed);

    // Memory: the first product in catalogue order that any candidate names.
    ensureSearchIndex();
    qsizetype best = -1;
    for (const QString& candidate : candidates) {
        const QString key = candidate.toLower();
        for (const QHash<QString, qsizetype>* index : {&_firstByBarcode, &_firstByRef}) {
            const auto found = index->constFind(key);
            // Keeps the lowest position over all candidates and both maps: hits at 12 and 5 give
            // 5, whichever candidate came first.
            if (found != index->cend() && (best < 0 || *found < best))
                best = *found;
        }
    }
    if (best >= 0)
        return QtFuture::makeReadyFuture(Result(_products.at(best)));

    // Database: short indexed lookups; a failure reaches the caller.
    try {
        // Here the order of the candidates decides, unlike in memory: the first one the database
        // knows wins.
        for (const QString& candidate : candidates) {
            if (std::optional<Product> product = _database.catalog().getProductByBarcode(candidate)) {
                appendProductIfNew(*product);
                return QtFuture::makeReadyFuture(Result(*product));
            }
        }
    } catch (...) {
        return QtFuture::makeExceptionalFuture<Result>(std::current_exception());
    }

    // Without a link, with the ERP switched off or with no address set, an unknown code ends as an
    // empty result and not as an error.
    if (!_erp || !_settings.isDolibarrEnabled() || _settings.dolibarrUrl().isEmpty())
        return QtFuture::makeReadyFuture(Result());
    CatalogErpLink* erp = _erp;
    PosDatabase* database = &_database;
    QPointer<CatalogProvider> self(this);
    // The worker captures the link, the database and a copy of the candidates, but not this, so it
    // does not touch _products from another thread. The link and the database must outlive the
    // task.
    return QtConcurrent::run(&_workers, [erp, database, candidates]() -> Result {
               for (const QString& candidate : candidates) {
                   try {
                       if (std::optional<Product> product = erp->fetchProductByBarcodeOrRef(candidate)) {
                           // Stored before it is returned, so a later lookup can find it locally.
                           // A failed write is caught like a failed fetch, and the next candidate
                           // is tried.
                           database->catalog().upsertProducts({*product});
                           return product;
                       }
                   } catch (const std::exception& error) {
                       kDebug("CatalogProvider") << "ERP lookup error:" << error.what();
                   }
               }
               return std::nullopt;
           })
        .then(QCoreApplication::instance(), [self](const Result& product) {
            if (self && product)
                self->appendProductIfNew(*product);
            return product;
        });
}
