/*
 * Merges a page of ERP products into the local catalogue without losing work that has not been
 * sent. Queued edits and deletes, stock movements and unsent tickets are read first; one
 * transaction then removes disabled articles, re-keys offline rows to their ERP ids and upserts
 * each product in its own savepoint. The category tree is completed afterwards from the merged
 * products, and a failure there is logged without undoing them. Listeners hear of id changes and
 * new stock last, once the rows are committed.
 */
#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"
#include "core/database/stock_store.h"

#include "core/database/sync_queue_ids.h"

#include <QHash>
#include <QSet>

#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

const char* const kCategoryPalette[] = { "#3498DB", "#E67E22", "#2ECC71", "#9B59B6", "#E74C3C", "#1ABC9C", "#F39C12", "#34495E" };

// Both sides of the reference match go through this key, so " ab-1 " and "AB-1" are the same
// article. A blank reference gives an empty key, which the callers leave out: otherwise all
// articles without a reference would match one another.
QString referenceKey(const QString& reference)
{
    return reference.trimmed().toLower();
}

bool isEmptyText(const std::optional<QString>& text)
{
    return !text || text->isEmpty();
}

// The word "null" received as text counts as no barcode, in any case. Stored as it is, it would be
// a value shared by unrelated articles.
std::optional<QString> cleanBarcode(const std::optional<QString>& barcode)
{
    if (!barcode)
        return std::nullopt;
    const QString trimmed = barcode->trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

// The insert of an ERP product, with the rules that keep the local-only fields of an
// existing row when the ERP sends them empty.
const char* const kUpsertProductSql = R"sql(
INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service,
    category, subcategory, subsubcategory, color_hex, image_path, supplier_id, supplier_name, warehouse_id,
    kitchen_station, default_course, is_86, min_stock_alert, price_wholesale, pack_barcode, pack_qty, pack_price_ttc,
    track_imei, track_lots, has_variants)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24,
    ?25, ?26, ?27, ?28, ?29)
ON CONFLICT(id) DO UPDATE SET
    ref = excluded.ref, label = excluded.label, barcode = excluded.barcode, price_ttc = excluded.price_ttc,
    price_ht = excluded.price_ht, vat_rate = excluded.vat_rate, cost_price_ht = excluded.cost_price_ht,
    stock_reel = excluded.stock_reel, is_service = excluded.is_service, category = excluded.category,
    subcategory = excluded.subcategory,
    subsubcategory = CASE WHEN COALESCE(excluded.subsubcategory, '') != '' THEN excluded.subsubcategory ELSE products.subsubcategory END,
    color_hex = COALESCE(excluded.color_hex, products.color_hex),
    image_path = CASE WHEN COALESCE(excluded.image_path, '') != '' THEN excluded.image_path ELSE products.image_path END,
    supplier_id = COALESCE(excluded.supplier_id, products.supplier_id),
    supplier_name = CASE WHEN COALESCE(excluded.supplier_name, '') != '' THEN excluded.supplier_name ELSE products.supplier_name END,
    warehouse_id = CASE WHEN ?30 = 1 THEN excluded.warehouse_id ELSE products.warehouse_id END,
    kitchen_station = CASE WHEN COALESCE(excluded.kitchen_station, '') NOT IN ('', 'none') THEN excluded.kitchen_station ELSE products.kitchen_station END,
    default_course = CASE WHEN COALESCE(excluded.default_course, '') != '' THEN excluded.default_course ELSE products.default_course END,
    is_86 = CASE WHEN excluded.is_86 != 0 THEN excluded.is_86 ELSE products.is_86 END,
    min_stock_alert = CASE WHEN excluded.min_stock_alert > 0 THEN excluded.min_stock_alert ELSE products.min_stock_alert END,
    price_wholesale = CASE WHEN excluded.price_wholesale > 0 THEN excluded.price_wholesale ELSE products.price_wholesale END,
    pack_barcode = CASE WHEN COALESCE(excluded.pack_barcode, '') != '' THEN excluded.pack_barcode ELSE products.pack_barcode END,
    pack_qty = CASE WHEN excluded.pack_qty > 1 THEN excluded.pack_qty ELSE products.pack_qty END,
    pack_price_ttc = CASE WHEN excluded.pack_price_ttc > 0 THEN excluded.pack_price_ttc ELSE products.pack_price_ttc END,
    track_imei = CASE WHEN excluded.track_imei != 0 THEN excluded.track_imei ELSE products.track_imei END,
    track_lots = CASE WHEN excluded.track_lots != 0 THEN excluded.track_lots ELSE products.track_lots END,
    has_variants = CASE WHEN excluded.has_variants != 0 THEN excluded.has_variants ELSE products.has_variants END
)sql";

QVariant orNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant orNull(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Applies to a row about to be re-keyed much the same keep-if-empty rules as the upsert above, so
// a field added to one usually needs adding to the other. The ERP's value wins when it says
// something; the local one fills the gap. A flag can therefore be switched on from either side,
// but a false from the ERP does not clear a local true.
void fillLocalOnlyFields(Product& incoming, const QVariantMap& local)
{
    const auto text = [&local](const char* key) { return MapValues::text(local.value(QLatin1String(key))); };
    const auto integer = [&local](const char* key) { return MapValues::integerOrText(local.value(QLatin1String(key))); };
    const auto number = [&local](const char* key) { return MapValues::numberOrText(local.value(QLatin1String(key))).value_or(0); };
    if (isEmptyText(incoming.imagePath))
        incoming.imagePath = text("image_path");
    if (isEmptyText(incoming.subsubcategory))
        incoming.subsubcategory = text("subsubcategory");
    if (isEmptyText(incoming.supplierName))
        incoming.supplierName = text("supplier_name");
    if (isEmptyText(incoming.defaultCourse))
        incoming.defaultCourse = text("default_course");
    if (!incoming.supplierId)
        incoming.supplierId = integer("supplier_id");
    if (!incoming.warehouseId)
        incoming.warehouseId = integer("warehouse_id");
    // "none" counts as unset, as in the upsert, so it does not wipe a station chosen locally.
    if (isEmptyText(incoming.kitchenStation) || *incoming.kitchenStation == QLatin1String("none"))
        incoming.kitchenStation = text("kitchen_station");
    if (!incoming.is86)
        incoming.is86 = integer("is_86").value_or(0) == 1;
    if (!incoming.trackImei)
        incoming.trackImei = integer("track_imei").value_or(0) == 1;
    if (!incoming.trackLots)
        incoming.trackLots = integer("track_lots").value_or(0) == 1;
    if (!incoming.hasVariants)
        incoming.hasVariants = integer("has_variants").value_or(0) == 1;
    // Written as a negated comparison so that a NaN is replaced too, like zero and negative
    // values. A local value that is missing or unreadable becomes 0.
    if (!(incoming.minStockAlert > 0))
        incoming.minStockAlert = number("min_stock_alert");
    if (!(incoming.priceWholesale > 0))
        incoming.priceWholesale = number("price_wholesale");
    if (!(incoming.packPriceTtc > 0))
        incoming.packPriceTtc = number("pack_price_ttc");
    if (!(incoming.packQty > 1))
        incoming.packQty = number("pack_qty");
    if (!incoming.packBarcode)
        incoming.packBarcode = cleanBarcode(text("pack_barcode"));
}

} // namespace

void CatalogStore::upsertProducts(const QList<Product>& products, const QList<qint64>& disabledRemoteIds)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The ERP's stock does not yet include movements still waiting here. They are added to each
    // incoming figure: with 10 from the ERP and a pending delta of -2, the row is stored with 8.
    // Storing 10 would bring sold units back until the queue is sent.
    const PendingStockDeltas deltas = _db.stock().getPendingStockDeltas(&handle);

    PendingQueueIds pending;
    QSet<qint64> soldUnsent;
    // An unread queue or unread tickets fail the reconciliation: the ERP's rows would overwrite
    // edits not yet sent, and an article it disabled would go while tickets selling it wait.
    pending.collect(handle, QStringLiteral("product"));
    // The tickets matter only for deciding whether a disabled article may go, so a page that
    // disables none skips reading and parsing them.
    if (!disabledRemoteIds.isEmpty()) {
        const QList<QVariantMap> sales = handle.query(QStringLiteral("SELECT items_json FROM sales WHERE sync_status = 'pending'"));
        for (const QVariantMap& sale : sales) {
            bool ok = false;
            const QVariant lines = JsonText::parse(sale.value(QStringLiteral("items_json")).toString().toUtf8(), &ok);
            if (!ok)
                continue;
            for (const QVariant& line : lines.toList()) {
                const std::optional<double> id = MapValues::number(line.toMap().value(QStringLiteral("product_id")));
                if (id && *id > 0)
                    soldUnsent.insert(qint64(*id));
            }
        }
    }

    QList<ProductIdRemap> remaps;
    QSet<qint64> skipped;
    {
        Transaction transaction(handle);
        for (const qint64 id : disabledRemoteIds) {
            // Ids below 1 are ignored. An article with a queued edit, or one on a pending ticket,
            // stays for now even though the ERP disabled it.
            if (id >= 1 && !pending.edits.contains(id) && !soldUnsent.contains(id))
                handle.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), { id });
        }

        // The local rows of the references this page brings, read whole; of the others only the
        // id is needed. A pull arrives in pages: reading every row whole for each page would make
        // the pull grow with the square of the catalogue.
        QSet<QString> pageKeys;
        for (const Product& product : products) {
            const QString key = referenceKey(product.ref);
            if (!key.isEmpty())
                pageKeys.insert(key);
        }
        QHash<QString, QVariantMap> localByKey;
        QSet<qint64> existing;
        QHash<QString, QVariant> idOfKey; // the later row in table order wins a shared reference
        {
            // The inner braces end the scan before the row reads and writes that follow. It covers
            // the whole table because the existing ids are needed in full, but takes just two
            // columns.
            Statement scan = handle.prepare(QStringLiteral("SELECT id, ref FROM products"));
            while (scan.step()) {
                const QVariant idValue = scan.value(0);
                const qint64 id = MapValues::integerOrText(idValue).value_or(0);
                const QString key = referenceKey(scan.text(1));
                if (!key.isEmpty() && pageKeys.contains(key))
                    idOfKey.insert(key, idValue);
                if (id > 0)
                    existing.insert(id);
            }
        }
        for (auto it = idOfKey.constBegin(); it != idOfKey.constEnd(); ++it) {
            const QList<QVariantMap> rows = handle.query(QStringLiteral(
                "SELECT id, ref, image_path, subsubcategory, supplier_id, supplier_name, warehouse_id, kitchen_station, default_course, "
                "is_86, min_stock_alert, price_wholesale, pack_barcode, pack_qty, pack_price_ttc, track_imei, track_lots, has_variants "
                "FROM products WHERE id = ? LIMIT 1"), { it.value() });
            if (!rows.isEmpty())
                localByKey.insert(it.key(), rows.first());
        }

        // Re-keying hands a local offline row over to the ERP product of the same reference. A row
        // that is itself an ERP product, of this page or of another one, is never handed over: two
        // ERP products with one reference would otherwise swap ids at every pull, and the
        // movements, lots and sale lines of one would move to the other.
        QSet<qint64> pulledIds;
        // Filled from the whole page before the merge starts, so that the first product already
        // knows the ids of those after it.
        for (const Product& product : products)
            pulledIds.insert(product.id);

        for (const Product& original : products) {
            // The user deleted this article and the deletion is still queued; merging the ERP's
            // copy would bring it back.
            if (pending.deletes.contains(original.id))
                continue;
            Product incoming = original;
            const QString key = referenceKey(incoming.ref);
            // Looked up by the ERP id and the reference together, so that movements recorded while
            // the article was still an offline row can be found by its reference.
            const double delta = deltas.deltaFor(incoming.id, incoming.ref);
            incoming.barcode = cleanBarcode(incoming.barcode);
            incoming.packBarcode = cleanBarcode(incoming.packBarcode);

            // Each product in a savepoint of its own: one record the ERP sends in a state this
            // file cannot take (a reference held by another product) is logged and left out,
            // and the rest of the pull is still merged.
            try {
                Transaction step(handle);
                std::optional<ProductIdRemap> remap;
                const auto local = localByKey.constFind(key);
                if (!key.isEmpty() && local != localByKey.constEnd()) {
                    const qint64 localId = MapValues::integerOrText(local->value(QStringLiteral("id"))).value_or(0);
                    // All three tests are needed: the id lies in the range of offline rows, it
                    // differs from the ERP id, and it is not itself a product of this page. If ERP
                    // articles 10 and 11 share a reference with one offline row, 10 takes the row
                    // over; 11 then finds 10 in the map, which is no offline id, and is merged
                    // under its own id.
                    if (localId >= PosDatabase::kFirstTempEntityId && localId != incoming.id && !pulledIds.contains(localId)) {
                        // The local row was read before the loop, so its values are still at hand
                        // whatever the re-keying below does to the table.
                        fillLocalOnlyFields(incoming, *local);
                        _remapProductIdInTxn(handle, localId, incoming.id, key);
                        remap = ProductIdRemap { incoming.id, localId };
                    }
                }
                // After a re-key the queued edit is still noted here under the old id, and so is
                // the row's existence. Testing the new id alone would miss both and let the ERP
                // overwrite the user's unsent changes.
                const bool edited = pending.edits.contains(incoming.id) || (remap && pending.edits.contains(remap->oldId));
                const bool exists = existing.contains(incoming.id) || (remap && existing.contains(remap->oldId));
                const double stock = incoming.stockReel + delta;
                // An unsent local edit wins over the ERP's fields, and only the stock is
                // refreshed. When the edited row no longer exists there is nothing to update, so
                // the product is inserted whole.
                if (edited && exists) {
                    handle.execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), { stock, incoming.id });
                } else {
                    // Values are bound by position and must follow the order of the column list.
                    // The thirtieth is not a column: it tells whether the ERP named a warehouse.
                    // Without one, a new row gets warehouse 1, while an existing row keeps its own
                    // instead of being moved there.
                    handle.execute(QString::fromUtf8(kUpsertProductSql),
                        { incoming.id, incoming.ref.trimmed(), incoming.label, orNull(incoming.barcode), incoming.priceTtc, incoming.priceHt,
                            incoming.vatRate, incoming.costPriceHt, stock, incoming.isService ? 1 : 0, incoming.category,
                            orNull(incoming.subcategory), orNull(incoming.subsubcategory), orNull(incoming.colorHex),
                            orNull(incoming.imagePath), orNull(incoming.supplierId), orNull(incoming.supplierName),
                            incoming.warehouseId.value_or(1), orNull(incoming.kitchenStation), orNull(incoming.defaultCourse),
                            incoming.is86 ? 1 : 0, incoming.minStockAlert, incoming.priceWholesale, orNull(incoming.packBarcode),
                            incoming.packQty, incoming.packPriceTtc, incoming.trackImei ? 1 : 0, incoming.trackLots ? 1 : 0,
                            incoming.hasVariants ? 1 : 0, incoming.warehouseId ? 1 : 0 });
                }
                step.commit();
                // The sets and maps in memory change only after the savepoint is committed. A
                // product that fails before that leaves them as they were, so later products are
                // not judged by a re-key that was not kept.
                if (remap) {
                    if (pending.edits.remove(remap->oldId))
                        pending.edits.insert(incoming.id);
                    existing.remove(remap->oldId);
                    // Copied before the insert, which may invalidate the iterator. The map must
                    // then show the ERP id, or a second product with the same reference would try
                    // to re-key a row that has already moved.
                    QVariantMap moved = *local;
                    moved.insert(QStringLiteral("id"), incoming.id);
                    localByKey.insert(key, moved);
                    remaps.append(*remap);
                }
                existing.insert(incoming.id);
            } catch (const std::exception& error) {
                // Remembered so that the category pass does not create categories for an article
                // that was left out.
                skipped.insert(original.id);
                kWarning("PosDatabase") << "upsertProducts: article ERP" << original.id << original.ref << "ignoré :" << error.what();
            }
        }
        transaction.commit();
    }

    try {
        QHash<QString, qint64> index;
        const QList<QVariantMap> categories = handle.query(QStringLiteral("SELECT id, name, parent_id FROM categories"));
        int topLevel = 0;
        for (const QVariantMap& row : categories) {
            const qint64 id = MapValues::integerOrText(row.value(QStringLiteral("id"))).value_or(0);
            const QString name = row.value(QStringLiteral("name")).toString().trimmed().toLower();
            if (name.isEmpty() || id <= 0)
                continue;
            const qint64 parent = MapValues::integerOrText(row.value(QStringLiteral("parent_id"))).value_or(0);
            // A top-level category is indexed by its name, a child by its parent's id and name:
            // "boissons", then "12||sodas" under id 12. The same name can thus exist under several
            // parents without being confused.
            const QString key = parent == 0 ? name : QString::number(parent) + QStringLiteral("||") + name;
            // Counts distinct top-level names, before the insert so that a duplicate is still seen
            // as one. The count picks the colour and position of the next new category: with 9 in
            // place, 9 % 8 takes the second colour and the order is 10.
            if (parent == 0 && !index.contains(key))
                ++topLevel;
            index.insert(key, id);
        }
        const QString insertSql = QStringLiteral(
            "INSERT INTO categories (name, parent_id, color_hex, image_path, display_order, created_at) VALUES (?, ?, ?, NULL, ?, ?)");
        for (const Product& product : products) {
            if (pending.deletes.contains(product.id) || skipped.contains(product.id))
                continue;
            const QString top = product.category.trimmed();
            // "Tous" is the entry getCategories puts in front for the whole catalogue, so it is
            // not created as a real category.
            if (top.isEmpty() || top == QLatin1String("Tous"))
                continue;
            qint64 topId = index.value(top.toLower(), 0);
            if (!topId) {
                topId = handle.insert(insertSql, { top, QVariant(), QString::fromLatin1(kCategoryPalette[topLevel % 8]), topLevel + 1, IsoDateTime::nowText() });
                ++topLevel;
                // Indexed at once, so the next product of the same category reuses the new row
                // instead of inserting a twin.
                index.insert(top.toLower(), topId);
            }
            qint64 parentId = topId;
            for (const std::optional<QString>& level : { product.subcategory, product.subsubcategory }) {
                const QString name = level.value_or(QString()).trimmed();
                // Leaves the loop instead of skipping the level: a sub-subcategory without a
                // subcategory has no parent to hang from, and going on would attach it straight to
                // the top category.
                if (name.isEmpty() || name == QLatin1String("Tous"))
                    break;
                const QString key = QString::number(parentId) + QStringLiteral("||") + name.toLower();
                qint64 id = index.value(key, 0);
                if (!id) {
                    // Lower levels get no colour and order 0; the palette and the counter serve
                    // top-level categories.
                    id = handle.insert(insertSql, { name, parentId, QVariant(), 0, IsoDateTime::nowText() });
                    index.insert(key, id);
                }
                parentId = id;
            }
        }
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "upsertProducts: category tree incomplete:" << error.what();
    }

    // Sent after the commit, so a listener that looks up the new id finds the row. The old id
    // comes first here, although ProductIdRemap is filled with the new one first. A product that
    // failed is not in the list, and a failed category pass does not hold these calls back.
    for (const ProductIdRemap& remap : remaps)
        _db.notifyProductIdRemapped(remap.oldId, remap.newId);
    _db.notifyStockUpdated();
}
