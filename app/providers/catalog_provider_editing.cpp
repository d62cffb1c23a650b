// The write side of the catalogue: products, categories and suppliers, stock entries, exits and
// counts, the catalogue-wide VAT rate, and emptying or filling the catalogue.

#include "providers/catalog_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent>

#include <cmath>
#include <stdexcept>

#include "core/database/pos_database.h"
#include "core/sync/catalog_erp_link.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "core/database/people_store.h"
#include "core/database/sync_queue_store.h"
#include "core/sync/catalog_erp_link.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

namespace {

// Sent to the ERP as the movement label of a count in whichever warehouse; the local movement
// carries the same text when the count is for the active warehouse.
const QString kInventoryReason = QStringLiteral("Régularisation inventaire audit physique");

// Another station deleted the article while the dialog was open: nothing was recorded, and
// nothing may reach the ERP either.
QString goneProductMessage(qint64 productId)
{
    return QStringLiteral("article introuvable (#%1) : il a été supprimé entre-temps").arg(productId);
}

// Builds on the product's own map; a price_base_type already in it would be overwritten by the one
// passed in.
QVariantMap withPriceBase(const Product& product, const QString& priceBaseType)
{
    QVariantMap payload = product.toMap();
    payload.insert(QStringLiteral("price_base_type"), priceBaseType);
    return payload;
}

// The ERP's stock movement; the reference and label only when known and not empty.
QVariantMap movementPayload(qint64 productId, const std::optional<Product>& product, qint64 warehouseId, double quantity,
                            int type, const QString& reason)
{
    QVariantMap payload{{QStringLiteral("product_id"), productId}};
    if (product && !product->ref.isEmpty())
        payload.insert(QStringLiteral("product_ref"), product->ref);
    if (product && !product->label.isEmpty())
        payload.insert(QStringLiteral("product_label"), product->label);
    payload.insert(QStringLiteral("warehouse_id"), warehouseId);
    // The sign comes from the caller and goes with the type: a receipt of 3 is sent as qty 3 with
    // type 0, an exit of 3 as qty -3 with type 1.
    payload.insert(QStringLiteral("qty"), quantity);
    payload.insert(QStringLiteral("type"), type);
    payload.insert(QStringLiteral("movementlabel"), reason);
    return payload;
}

// The dolibarr_id key is present even for a category without an ERP id; its value is then a null
// QVariant.
QVariantMap categoryDeletePayload(qint64 id, std::optional<qint64> dolibarrId)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("dolibarr_id"), dolibarrId ? QVariant(*dolibarrId) : QVariant()}};
}

// Only the first text is trimmed here, so the caller must pass a name already trimmed: " Boissons
// " matches "boissons", but not "boissons ". An absent text never matches.
bool sameName(const std::optional<QString>& text, const QString& trimmedName)
{
    return text && text->trimmed().compare(trimmedName, Qt::CaseInsensitive) == 0;
}

// Turns a field left blank, or holding only spaces, into an absent value, so that optional columns
// do not receive empty strings.
std::optional<QString> nonBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A step after the write that the user asked for, once that write is stored: its failure must
// not report the write failed, or a second try would record the receipt or the category again.
template <typename F>
void afterStoredWrite(const char* what, F&& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        kWarning("CatalogProvider") << what << "failed after the write was stored:" << error.what();
    }
}

} // namespace

// TTC needs both conditions: VAT in use and prices entered with tax. With VAT disabled the answer
// is HT, whatever the tax-included setting says.
QString CatalogProvider::defaultPriceBaseType() const
{
    return _settings.isVatDisabled() || !_settings.pricesIncludeTax() ? QStringLiteral("HT") : QStringLiteral("TTC");
}

// Callers use this once their local write is stored: an enqueue that throws a std::exception is
// logged, not passed on, so the user does not see a stored write reported as failed. The item
// waits in _heldErpItems and is tried again at the next call.
void CatalogProvider::queueForErp(const QString& action, const QString& entityType, const QVariantMap& payload, qint64 entityId)
{
    const quint64 file = _database.generation();
    // Items of a file since replaced (a restore, another tenant) describe writes it does not hold.
    _heldErpItems.removeIf([file](const HeldErpItem& held) { return held.fileGeneration != file; });
    // The new item joins the end and the loop starts from the front. If A failed earlier and B
    // arrives now, A is tried first and B only after it, so the ERP queue keeps the order of the
    // writes.
    _heldErpItems.append({action, entityType, payload, entityId, file});
    while (!_heldErpItems.isEmpty()) {
        const HeldErpItem& next = _heldErpItems.first();
        try {
            _database.syncQueue().enqueueSyncItem(next.action, next.entityType, next.payload, next.entityId);
        } catch (const std::exception& error) {
            kWarning("CatalogProvider") << "ERP queue item kept for the next write:" << next.action << next.entityType << next.entityId
                                        << error.what();
            // Stops at the first failure instead of trying the following items, which would put
            // them in the queue ahead of this one.
            return;
        }
        // Removed only once the enqueue has returned, so an exception leaves the item at the
        // front. The reference taken above must not be used after this line.
        _heldErpItems.removeFirst();
    }
}

// The task captures the ERP link and not this provider, so it touches no member from the worker
// thread; the link itself must outlive the tasks started in _workers. Without a link the call does
// nothing.
void CatalogProvider::startSyncQueuePass()
{
    CatalogErpLink* erp = _erp;
    if (!erp)
        return;
    // Not awaited: what fails stays queued for the next pass of the synchronisation.
    (void)QtConcurrent::run(&_workers, [erp] {
        try {
            erp->processSyncQueue();
        } catch (const std::exception& error) {
            kDebug("CatalogProvider") << "Sync queue error:" << error.what();
        }
    });
}

// Replaces the loaded entry with the same id, or appends the product (kept across a read that
// had started before it was written); its category joins the filter list until the next load.
void CatalogProvider::takeProductIntoLists(const Product& product)
{
    bool replaced = false;
    for (qsizetype i = 0; i < _products.size(); ++i) {
        if (_products.at(i).id == product.id) {
            replaceProductAt(i, product);
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        insertProductAt(_products.size(), product);
        // The append is tagged with the load number current at this moment, which lets it be told
        // apart from products added before a later read began.
        _lateAppends.append({_loadGeneration, product});
    }
    const QString category = product.category.trimmed();
    // Compared without case, so a product filed under "boissons" adds no second entry beside
    // "Boissons". A blank category is not listed.
    if (!category.isEmpty() && !_categories.contains(category, Qt::CaseInsensitive))
        _categories.append(category);
}

// Does nothing when the setting is off or when the image path resolves to a non-blank one; a path
// that does not resolve counts as a missing picture.
void CatalogProvider::fetchPictureIfMissing(const Product& product)
{
    if (!_settings.autoFetchOnlineImages())
        return;
    const std::optional<QString> picture = Product::resolveImagePath(product.imagePath);
    if (picture && !picture->trimmed().isEmpty())
        return;
    // Clears the mark of an earlier attempt, so that saving the product asks for its picture
    // again.
    _imageFetchAttemptedIds.remove(product.id);
    triggerAutoFetchMissingImages(QList<Product>{product});
}

// A whole-catalogue read made here counts as the newest one: a read begun before it is dropped
// when it lands.
void CatalogProvider::applyDirectProductRead(QList<Product> products)
{
    // Both counters take the same new value: with _loadGeneration at 4 they become 5, and a read
    // that started as number 4 is then older than what is shown.
    _appliedGeneration = ++_loadGeneration;
    setProducts(std::move(products));
}

Product CatalogProvider::createProduct(const Product& product, const QString& operatorName, std::optional<qint64> supplierId,
                                       const std::optional<QString>& supplierName, std::optional<qint64> warehouseId)
{
    // The first known warehouse wins: the argument, then the one on the product, then the active
    // one. With an argument of 2 and a product set to 5, the stock goes to 2.
    const qint64 warehouse = warehouseId ? *warehouseId : product.warehouseId ? *product.warehouseId : activeWarehouseId();
    const std::optional<qint64> supplier = supplierId ? supplierId : product.supplierId;
    const std::optional<QString> supplierLabel = supplierName ? supplierName : product.supplierName;
    // The database write comes first: if it throws, the lists, the ERP queue and the picture
    // search are untouched.
    const qint64 id = _database.catalog().createProduct(product, operatorName, supplier, supplierLabel, warehouse);

    // The caller's product has neither the new id nor the warehouse and supplier chosen above. The
    // list, the ERP payload and the returned value all use this completed copy, so they agree with
    // the stored row.
    Product saved = product;
    saved.id = id;
    saved.warehouseId = warehouse;
    saved.supplierId = supplier;
    saved.supplierName = supplierLabel;
    takeProductIntoLists(saved);

    queueForErp(QStringLiteral("create"), QStringLiteral("product"), withPriceBase(saved, defaultPriceBaseType()), id);
    startSyncQueuePass();
    notify();
    fetchPictureIfMissing(saved);
    return saved;
}

void CatalogProvider::updateProduct(const Product& product, const QString& priceBaseType)
{
    _database.catalog().updateProduct(product);
    // Only an entry already loaded is replaced; unlike after a creation, a product absent from the
    // list is not appended.
    for (qsizetype i = 0; i < _products.size(); ++i) {
        if (_products.at(i).id == product.id) {
            replaceProductAt(i, product);
            break;
        }
    }
    const QString category = product.category.trimmed();
    if (!category.isEmpty() && !_categories.contains(category, Qt::CaseInsensitive))
        _categories.append(category);
    // The price base comes from the caller here, whereas a creation derives it from the settings.
    _database.syncQueue().upsertPendingProductUpdateSyncItem(withPriceBase(product, priceBaseType), product.id);
    startSyncQueuePass();
    notify();
    fetchPictureIfMissing(product);
}

void CatalogProvider::deleteProduct(qint64 productId)
{
    _database.catalog().deleteProduct(productId);
    // Walks backwards because each removal shifts the entries after it; going forwards would skip
    // the one that moves into the freed place.
    for (qsizetype i = _products.size() - 1; i >= 0; --i)
        if (_products.at(i).id == productId)
            removeProductAt(i);
    // The late appends must forget the product too, otherwise a read still under way could bring
    // the deleted article back into the list when it lands.
    _lateAppends.removeIf([productId](const QPair<quint64, Product>& late) { return late.second.id == productId; });
    _database.syncQueue().enqueueSyncItem(QStringLiteral("delete"), QStringLiteral("product"), {{QStringLiteral("id"), productId}}, productId);
    startSyncQueuePass();
    notify();
}

qint64 CatalogProvider::addCategory(const PosCategory& category)
{
    const qint64 id = _database.catalog().insertCategoryUnderExistingParent(category);
    PosCategory stored = category;
    stored.id = id;
    queueForErp(QStringLiteral("create"), QStringLiteral("category"), stored.toMap(), id);
    startSyncQueuePass();
    // Runs after the category is stored and queued, so a reload that fails is only logged and the
    // caller still gets the new id.
    afterStoredWrite("Category reload", [&] { reloadCategories(); });
    return id;
}

// With openedAs, the store receives both the state the form was opened on and the edited one, and
// the category it returns is what goes to the ERP. Without it, the edited category is written and
// sent as it is.
void CatalogProvider::updateCategory(const PosCategory& edited, const std::optional<PosCategory>& openedAs)
{
    // Must be read before the write: afterwards the old name is gone from the database and a
    // rename could no longer be detected.
    const std::optional<PosCategory> before = openedAs ? openedAs : _database.catalog().getCategoryById(edited.id);
    PosCategory category = edited;
    if (openedAs)
        category = _database.catalog().updateCategoryAsOpened(*openedAs, edited);
    else
        _database.catalog().updateCategory(category);
    _database.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("category"), category.toMap(), category.id);

    const QString newName = category.name.trimmed();
    // This comparison is case-sensitive while the product match below is not: changing "boissons"
    // to "Boissons" counts as a rename, and products filed under either spelling are sent again.
    if (before && before->name.trimmed() != newName) {
        // Products keep their category texts; those that already carry the new name are sent
        // again so that the ERP files them under the record that now bears it.
        QList<Product> all = _database.catalog().getProducts();
        for (const Product& product : std::as_const(all)) {
            // One test over the three levels, so a product that carries the name at two of them is
            // still queued once.
            if (sameName(product.category, newName) || sameName(product.subcategory, newName)
                || sameName(product.subsubcategory, newName))
                _database.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), product.toMap(), product.id);
        }
        // The list read for the loop is moved into the provider, which saves a second
        // whole-catalogue read; it must stay after the loop.
        applyDirectProductRead(std::move(all));
    }
    startSyncQueuePass();
    reloadCategories();
}

void CatalogProvider::deleteCategory(qint64 categoryId)
{
    // The tree is read before the delete, since the rows below the category and their ERP ids are
    // needed for the queue and may not be readable afterwards.
    const QList<PosCategory> all = _database.catalog().getAllCategoriesList();
    std::optional<PosCategory> record;
    QList<PosCategory> children;
    for (const PosCategory& category : all) {
        if (category.id == categoryId)
            record = category;
        if (category.parent_id == categoryId)
            children.append(category);
    }
    if (!record)
        record = _database.catalog().getCategoryById(categoryId);
    // Two levels below the category are enough, matching the three category texts a product has.
    // For 10 holding 11 holding 12, the queue receives 12, then 11, then 10.
    QList<PosCategory> grandchildren;
    for (const PosCategory& category : all)
        for (const PosCategory& child : std::as_const(children))
            if (category.parent_id == child.id)
                grandchildren.append(category);

    _database.catalog().deleteCategory(categoryId);

    // Deepest first, so the ERP never holds a category whose parent is already gone; the
    // levels below only when the ERP knows them, the category itself in any case.
    for (const QList<PosCategory>* level : {&grandchildren, &children})
        for (const PosCategory& category : *level)
            if (category.dolibarr_id.value_or(0) > 0)
                _database.syncQueue().enqueueSyncItem(QStringLiteral("delete"), QStringLiteral("category"),
                                          categoryDeletePayload(category.id, category.dolibarr_id), category.id);
    // Queued even when the record was not found or has no ERP id; the payload then carries a null
    // dolibarr_id beside the local id.
    _database.syncQueue().enqueueSyncItem(QStringLiteral("delete"), QStringLiteral("category"),
                              categoryDeletePayload(categoryId, record ? record->dolibarr_id : std::nullopt), categoryId);

    applyDirectProductRead(_database.catalog().getProducts());
    startSyncQueuePass();
    reloadCategories();
}

// A blank name throws from the call itself, before there is a future. Without an ERP link the
// supplier is written on the calling thread and the future is already finished; with one, a
// failure on the worker reaches the caller through the future and the lists are not reloaded.
QFuture<Supplier> CatalogProvider::createSupplier(const QString& name, const QString& phone, const QString& email,
                                                  const QString& address, const QString& town, const QString& ice,
                                                  const QString& supplierCode)
{
    Supplier draft;
    draft.name = name.trimmed();
    if (draft.name.isEmpty())
        throw std::invalid_argument("Le nom du fournisseur est obligatoire.");
    draft.phone = nonBlank(phone);
    draft.email = nonBlank(email);
    draft.address = nonBlank(address);
    draft.town = nonBlank(town);
    draft.ice = nonBlank(ice);
    draft.code_fournisseur = nonBlank(supplierCode);

    // The provider may be destroyed while the worker waits. The guarded pointer then skips the
    // reload and the sync pass, and the future still delivers the supplier.
    QPointer<CatalogProvider> self(this);
    const auto finish = [self](const Supplier& supplier) {
        if (self) {
            self->loadSuppliers();
            self->startSyncQueuePass();
        }
        return supplier;
    };
    CatalogErpLink* erp = _erp;
    if (!erp)
        return QtFuture::makeReadyFuture(finish(_database.people().createLocalSupplier(draft)));
    // The worker gets the ERP link and the database as plain pointers and the draft by value, so
    // it never goes through the provider; both objects must outlive the task.
    PosDatabase* database = &_database;
    // The ERP call may wait on the network: on a worker, the lists updated back on the loop.
    return QtConcurrent::run(&_workers, [erp, database, draft] {
               // No supplier from the ERP link means a local one is created instead. An exception
               // does not take that path: it ends the task and is stored in the future.
               const std::optional<Supplier> created = erp->createSupplier(draft);
               return created ? *created : database->people().createLocalSupplier(draft);
           })
        .then(QCoreApplication::instance(), finish);
}

void CatalogProvider::recordStockEntry(const QString& operatorName, qint64 productId, double quantity, const QString& reason,
                                       std::optional<double> unitCostHt, std::optional<qint64> supplierId,
                                       const std::optional<QString>& supplierName, std::optional<qint64> warehouseId)
{
    const qint64 warehouse = warehouseId ? *warehouseId : activeWarehouseId();
    // A false result means the article is gone: throwing here leaves the loaded list and the ERP
    // queue as they were.
    if (!_database.stock().recordStockMovement(operatorName, QStringLiteral("reception"), productId, reason, warehouse, quantity, unitCostHt))
        throw std::runtime_error(goneProductMessage(productId).toStdString());

    std::optional<Product> loaded;
    // A cost of zero or less counts as not given: the article keeps its cost price, though the
    // movement still carries the value as its price.
    const bool costGiven = unitCostHt && *unitCostHt > 0;
    for (qsizetype i = 0; i < _products.size(); ++i) {
        if (_products.at(i).id != productId)
            continue;
        // Keeps the entry as it was before the receipt, since the tests below compare the old
        // service flag and the old cost with the new ones.
        loaded = _products.at(i);
        Product received = *loaded;
        received.isService = 0; // a receipt turns a service into a stocked article
        received.stockReel += quantity;
        if (costGiven)
            received.costPriceHt = *unitCostHt;
        if (supplierId)
            received.supplierId = supplierId;
        if (supplierName)
            received.supplierName = supplierName;
        replaceProductAt(i, received);
        // The former service needs its row rewritten as well as an ERP update. The update is
        // queued before the movement, so the ERP learns of the stocked article first.
        if (loaded->isService != 0) {
            afterStoredWrite("Service to stocked article", [&] { _database.catalog().updateProduct(received); });
            queueForErp(QStringLiteral("update"), QStringLiteral("product"), received.toMap(), productId);
        } else if (costGiven && std::abs(*unitCostHt - loaded->costPriceHt) > 0.0001) {
            // Sent only for a real change of cost: from 12.50 to 12.60 queues an update, while a
            // difference of 0.0001 or less is taken as rounding.
            queueForErp(QStringLiteral("update"), QStringLiteral("product"), received.toMap(), productId);
        }
        break;
    }

    // An article that is not in the loaded list still gets its movement, identified by its id
    // without reference or label.
    QVariantMap payload = movementPayload(productId, loaded, warehouse, quantity, 0, reason);
    payload.insert(QStringLiteral("price"), unitCostHt.value_or(0.0));
    if (supplierId)
        payload.insert(QStringLiteral("supplier_id"), *supplierId);
    if (supplierName)
        payload.insert(QStringLiteral("supplier_name"), *supplierName);
    queueForErp(QStringLiteral("create"), QStringLiteral("stock_movement"), payload, productId);
    startSyncQueuePass();
    notify();
}

// The quantity is expected as a positive number and negated here: an exit of 3 is stored and sent
// as -3, and a loaded stock of 10 becomes 7.
void CatalogProvider::recordStockExit(const QString& operatorName, qint64 productId, const QString& reason,
                                      std::optional<qint64> warehouseId, double quantity)
{
    const qint64 warehouse = warehouseId ? *warehouseId : activeWarehouseId();
    // Every exit is filed as breakage; the reason text carries what the user chose.
    if (!_database.stock().recordStockMovement(operatorName, QStringLiteral("sortie_casse"), productId, reason, warehouse, -quantity))
        throw std::runtime_error(goneProductMessage(productId).toStdString());

    std::optional<qsizetype> index;
    for (qsizetype i = 0; i < _products.size() && !index; ++i)
        if (_products.at(i).id == productId)
            index = i;
    // A copy, not a reference into the list: it serves the ERP payload and is then the base of the
    // lowered entry.
    const std::optional<Product> loaded = index ? std::optional<Product>(_products.at(*index)) : std::nullopt;
    queueForErp(QStringLiteral("create"), QStringLiteral("stock_movement"), movementPayload(productId, loaded, warehouse, -quantity, 1, reason),
                productId);
    startSyncQueuePass();
    if (index) {
        Product lowered = *loaded;
        lowered.stockReel -= quantity;
        replaceProductAt(*index, lowered);
    }
    notify();
}

// The difference is signed, counted minus expected: 8 counted where 10 were expected gives -2,
// which is sent to the ERP as type 1. A difference of zero is recorded and sent too, as type 0.
void CatalogProvider::recordStockInventory(const QString& operatorName, qint64 productId, std::optional<qint64> warehouseId,
                                           double difference, double countedQuantity)
{
    // Warehouse ids start at 1. An active id below that falls back to 1, and an absent or zero
    // argument falls back to the active one: with 3 active, a warehouseId of 0 gives 3.
    const qint64 active = activeWarehouseId() >= 1 ? activeWarehouseId() : 1;
    const qint64 target = warehouseId.value_or(0) >= 1 ? *warehouseId : active;

    std::optional<qsizetype> index;
    for (qsizetype i = 0; i < _products.size() && !index; ++i)
        if (_products.at(i).id == productId)
            index = i;
    // The database is asked when the article is not loaded, so that the reference, label and cost
    // are still known for the count and the ERP payload.
    const std::optional<Product> product = index ? std::optional<Product>(_products.at(*index)) : _database.catalog().getProductById(productId);

    // In this station's warehouse the difference is applied to the stock as it stands when
    // written, in one transaction: a sale or a receipt recorded since the count was read stays
    // counted.
    if (target == active) {
        if (!_database.stock().recordStockMovement(operatorName, QStringLiteral("inventaire"), productId, kInventoryReason, target, difference))
            throw std::runtime_error(goneProductMessage(productId).toStdString());
        if (index) {
            Product counted = _products.at(*index);
            counted.stockReel += difference;
            replaceProductAt(*index, counted);
        }
    } else {
        // A count in another warehouse passes both the difference and the counted quantity, and
        // leaves the loaded stock figure alone. An article that was not found is recorded with
        // empty texts and a zero cost.
        _database.stock().recordWarehouseInventoryCount(operatorName, productId, target, difference, countedQuantity,
                                                product ? product->ref : QString(), product ? product->label : QString(),
                                                product ? product->costPriceHt : 0.0);
    }
    notify();
    queueForErp(QStringLiteral("create"), QStringLiteral("stock_movement"),
                movementPayload(productId, product, target, difference, difference >= 0 ? 0 : 1, kInventoryReason), productId);
    startSyncQueuePass();
}

int CatalogProvider::applyGlobalVatRate(double rate)
{
    const int changed = int(_database.catalog().applyVatRateToAllProducts(rate).size());
    // The settings save calls this at every press while VAT is off: nothing changed, nothing
    // to reload over a whole catalogue.
    if (changed == 0)
        return 0;
    // The rate was changed in the database only, so the loaded products are refreshed by a forced
    // reload, which is not awaited here.
    loadCatalog(true);
    if (_settings.isDolibarrEnabled())
        startSyncQueuePass();
    return changed;
}

// The write runs at once on the calling thread, so its exception leaves this call directly; the
// returned future covers only the reload that follows.
QFuture<void> CatalogProvider::reloadAround(const std::function<void()>& write)
{
    // Raised and notified before the write, so the screen shows the loading state until the reload
    // has landed.
    _isLoading = true;
    notify();
    try {
        write();
    } catch (...) {
        // The screen shows the error; the catalogue must not stay in its loading state.
        _isLoading = false;
        notify();
        throw;
    }
    // The provider may be gone by the time the reload finishes; the continuation then touches
    // nothing.
    QPointer<CatalogProvider> self(this);
    return loadCatalog(true).then(QCoreApplication::instance(), [self] {
        if (!self)
            return;
        self->_isLoading = false;
        self->notify();
    });
}

QFuture<void> CatalogProvider::clearAllProducts()
{
    // Capturing this is enough, because the write has run or thrown before reloadAround returns.
    return reloadAround([this] { _database.catalog().clearAllProducts(); });
}

QFuture<void> CatalogProvider::seedShowcaseCatalog()
{
    // The seeding goes through the database object itself rather than its catalogue store, with
    // the same loading state and reload as emptying.
    return reloadAround([this] { _database.seedShowcaseCatalog(); });
}
