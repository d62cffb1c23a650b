/*
 * Moves a product or warehouse from one id to another everywhere the database keeps that id: in
 * its own row, in plain id columns, in comma-separated lists and inside JSON text. Both remaps do
 * their row changes in one transaction on the writer connection, so an exception leaves the old id
 * in place throughout. JSON is decoded, changed in memory and written back only when an id in it
 * really changed. Work outside the database, such as notifying listeners or saving the station's
 * setting, waits until the commit has succeeded.
 */
#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"

#include <cmath>

#include "core/database/database_settings.h"
#include "models/restaurant/modifier_group.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

// With a reference key, an occurrence whose own reference names another product is not ours.
bool belongsToOther(const QVariant& reference, const QString& key)
{
    // Without a key there is nothing to tell two products apart by, so the id alone decides.
    if (key.isEmpty())
        return false;
    // The key must arrive trimmed and in lower case, as updateProductIdInDatabase prepares it. An
    // occurrence without a reference still counts as ours: with key "art-7", both " ART-7 " and an
    // empty reference are remapped, while "ART-8" is left alone.
    const QString own = MapValues::text(reference).value_or(QString()).trimmed().toLower();
    return !own.isEmpty() && own != key;
}

// Null or blank text counts as a valid empty object, so ok stays true. Text that does not parse,
// or that holds another kind of JSON, sets ok to false, and callers must then skip the row instead
// of writing the empty map over it.
QVariantMap decodeObject(const QVariant& text, bool* ok)
{
    *ok = true;
    if (MapValues::isNull(text) || text.toString().trimmed().isEmpty())
        return {};
    const QVariant parsed = JsonText::parse(text.toString().toUtf8(), ok);
    // The type is checked because toMap() on a list or a number would quietly give an empty map.
    if (!*ok || parsed.typeId() != QMetaType::QVariantMap) {
        *ok = false;
        return {};
    }
    return parsed.toMap();
}

// Has no shortcut for blank text, unlike decodeObject: whatever the column holds goes to the
// parser, and only a JSON list is accepted.
QVariantList decodeList(const QVariant& text, bool* ok)
{
    const QVariant parsed = JsonText::parse(text.toString().toUtf8(), ok);
    if (!*ok || parsed.typeId() != QMetaType::QVariantList) {
        *ok = false;
        return {};
    }
    return parsed.toList();
}

// Re-keys the product id of each line object; true when something changed.
bool remapLines(QVariantList& lines, qint64 oldId, qint64 newId, const QString& key, bool embeddedProducts)
{
    // The caller writes the list back only on a true result, so rows without the id keep their
    // stored text byte for byte.
    bool changed = false;
    for (QVariant& entry : lines) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        // toMap() gives a copy; the edits reach the list only through the assignment to entry at
        // the end of the loop body.
        QVariantMap line = entry.toMap();
        bool lineChanged = false;
        // With embeddedProducts set, the line's product_ref is not consulted and a matching id is
        // enough. Otherwise a line that names another product's reference keeps its id.
        if (MapValues::idMatches(line.value(QStringLiteral("product_id")), oldId)
            && (embeddedProducts || !belongsToOther(line.value(QStringLiteral("product_ref")), key))) {
            line.insert(QStringLiteral("product_id"), newId);
            lineChanged = true;
        }
        // The nested product has its own copy of the id and is tested apart from product_id, so a
        // line where just one of the two holds the old id is still corrected. The changed product
        // must be inserted again because it is a copy too.
        if (embeddedProducts && line.value(QStringLiteral("product")).typeId() == QMetaType::QVariantMap) {
            QVariantMap product = line.value(QStringLiteral("product")).toMap();
            if (MapValues::idMatches(product.value(QStringLiteral("id")), oldId)) {
                product.insert(QStringLiteral("id"), newId);
                line.insert(QStringLiteral("product"), product);
                lineChanged = true;
            }
        }
        if (lineChanged) {
            entry = line;
            changed = true;
        }
    }
    return changed;
}

// Pairs of table and column whose value is a plain product id, re-keyed by id alone with no
// reference check. The names are pasted into the SQL text, since identifiers cannot be bound, so
// they must remain constants. A table that also needs its reference compared, like
// stock_movements, gets its own statement instead.
const char* const kProductIdColumns[][2] = {
    { "product_returns", "product_id" }, { "kitchen_order_items", "product_id" }, { "vehicle_part_links", "product_id" },
    { "product_serials", "product_id" }, { "product_recipes", "product_id" }, { "recipe_ingredients", "ingredient_product_id" },
    { "waste_logs", "product_id" }, { "product_variants", "parent_product_id" }, { "product_lots", "product_id" },
};

} // namespace


// Returns false only when the remap threw and was rolled back.
bool CatalogStore::updateProductIdInDatabase(qint64 oldId, qint64 newId, const QString& reference)
{
    // Equal ids and ids below 1 are reported as success with nothing written and nobody notified:
    // 5 to 5 returns true, and so does -3 to 8.
    if (oldId == newId || oldId <= 0 || newId <= 0)
        return true;
    // Normalised once here, because the SQL below compares it with LOWER(TRIM(...)) and
    // belongsToOther compares it as it stands.
    const QString key = reference.trimmed().toLower();
    try {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        // Declared after the lease, so it is destroyed first: an exception ends the transaction
        // while the connection is still held.
        Transaction transaction(handle);
        _remapProductIdInTxn(handle, oldId, newId, key);
        transaction.commit();
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "updateProductIdInDatabase(" << oldId << "->" << newId << ") a échoué :" << error.what();
        return false;
    }
    // The try block has ended, so the data is committed and the lease released before listeners
    // run. They can read the new id at once.
    _db.notifyProductIdRemapped(oldId, newId);
    _db.notifyStockUpdated();
    return true;
}

// Must run inside a transaction opened by the caller, since it commits nothing and lets exceptions
// through. The key is expected in its normalised form, and an empty one switches off the reference
// checks.
void CatalogStore::_remapProductIdInTxn(SqliteConnection& txn, qint64 oldId, qint64 newId, const QString& key)
{
    // 1. The product row itself.
    const bool newExists = txn.scalar(QStringLiteral("SELECT 1 FROM products WHERE id = ?"), { newId }).isValid();
    // A row that already has the new id survives, and the old one is deleted instead of renamed,
    // because the rename would collide with it. Remapping 5 to 9 when 9 exists drops row 5, and
    // the steps below then point its references at 9. With a key, the old row is touched only if
    // its reference matches.
    if (newExists) {
        if (key.isEmpty())
            txn.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), { oldId });
        else
            txn.execute(QStringLiteral("DELETE FROM products WHERE id = ? AND LOWER(TRIM(ref)) = ?"), { oldId, key });
    } else if (key.isEmpty()) {
        // OR IGNORE skips the row when a uniqueness conflict arises, rather than raising an error
        // that would end the whole remap.
        txn.execute(QStringLiteral("UPDATE OR IGNORE products SET id = ? WHERE id = ?"), { newId, oldId });
    } else {
        txn.execute(QStringLiteral("UPDATE OR IGNORE products SET id = ? WHERE id = ? AND LOWER(TRIM(ref)) = ?"), { newId, oldId, key });
    }

    // 2. Stock movements.
    if (key.isEmpty())
        txn.execute(QStringLiteral("UPDATE stock_movements SET product_id = ? WHERE product_id = ?"), { newId, oldId });
    else
        txn.execute(QStringLiteral("UPDATE stock_movements SET product_id = ? WHERE product_id = ? AND (product_ref IS NULL OR "
                                   "TRIM(product_ref) = '' OR LOWER(TRIM(product_ref)) = ?)"),
            { newId, oldId, key });

    // Tables and columns that an older file lacks are skipped; any other failure ends the
    // remap, and the caller's transaction undoes all of it: a half-done remap never commits.
    const auto hasColumn = [this, &txn](const char* table, const char* column) {
        return txn.columnNames(QLatin1String(table)).contains(QLatin1String(column));
    };

    // 3. Product-id columns of the other tables.
    for (const auto& entry : kProductIdColumns) {
        if (!hasColumn(entry[0], entry[1]))
            continue;
        // The one arg() call fills both uses of %2; the ids themselves are bound as parameters.
        txn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(QLatin1String(entry[0]), QLatin1String(entry[1])),
            { newId, oldId });
    }

    // 4. Product lists of modifier groups.
    if (hasColumn("product_modifier_groups", "product_ids")) {
        const QList<QVariantMap> groups = txn.query(QStringLiteral(
            "SELECT id, product_ids FROM product_modifier_groups WHERE product_ids IS NOT NULL AND TRIM(product_ids) != ''"));
        for (const QVariantMap& group : groups) {
            const QList<qint64> ids = ModifierGroup::parseProductIds(group.value(QStringLiteral("product_ids")));
            // Groups that do not list the old id are not written at all.
            if (!ids.contains(oldId))
                continue;
            // Rebuilt with the order kept and duplicates dropped, since a group may already list
            // both ids: "5,9,12" with 5 becoming 9 gives "9,12", not "9,9,12".
            QList<qint64> remapped;
            for (qint64 id : ids) {
                const qint64 value = id == oldId ? newId : id;
                if (!remapped.contains(value))
                    remapped.append(value);
            }
            QStringList parts;
            for (qint64 id : remapped)
                parts << QString::number(id);
            txn.execute(QStringLiteral("UPDATE product_modifier_groups SET product_ids = ? WHERE id = ?"),
                { parts.isEmpty() ? QVariant() : QVariant(parts.join(QLatin1Char(','))), group.value(QStringLiteral("id")) });
        }
    }

    // 5. The sync queue: local ids, then the payloads still to be sent (one that is not a JSON
    // object is left as it is).
    if (hasColumn("sync_queue", "payload")) {
        // local_id is compared as text, hence QString::number on both ids. This statement has no
        // status condition, so entries in every state follow the product, whereas the payloads
        // below are rewritten only for pending and failed ones.
        txn.execute(QStringLiteral("UPDATE sync_queue SET local_id = ? WHERE entity_type IN ('product', 'stock_movement') AND local_id = ?"),
            { QString::number(newId), QString::number(oldId) });
        // Sales and returns are read as well because their payloads can name the product, but
        // their local_id is not touched by the statement above.
        const QList<QVariantMap> rows = txn.query(QStringLiteral(
            "SELECT id, entity_type, payload FROM sync_queue WHERE entity_type IN ('product', 'stock_movement', 'sale', 'product_return') "
            "AND status IN ('pending', 'failed')"));
        for (const QVariantMap& row : rows) {
            bool ok = false;
            QVariantMap payload = decodeObject(row.value(QStringLiteral("payload")), &ok);
            if (!ok)
                continue;
            bool changed = false;
            // "id" means the product only in an entry of type product. A queued sale whose own id
            // happens to be 42 must keep it when product 42 is remapped.
            if (row.value(QStringLiteral("entity_type")).toString() == QLatin1String("product")
                && MapValues::idMatches(payload.value(QStringLiteral("id")), oldId) && !belongsToOther(payload.value(QStringLiteral("ref")), key)) {
                payload.insert(QStringLiteral("id"), newId);
                changed = true;
            }
            if (MapValues::idMatches(payload.value(QStringLiteral("product_id")), oldId)
                && !belongsToOther(payload.value(QStringLiteral("product_ref")), key)) {
                payload.insert(QStringLiteral("product_id"), newId);
                changed = true;
            }
            // toList() gives a copy, so the changed items are inserted into the payload again.
            // Passing false keeps the reference check on for each line and leaves any nested
            // product object as it is.
            if (payload.value(QStringLiteral("items")).typeId() == QMetaType::QVariantList) {
                QVariantList items = payload.value(QStringLiteral("items")).toList();
                if (remapLines(items, oldId, newId, key, false)) {
                    payload.insert(QStringLiteral("items"), items);
                    changed = true;
                }
            }
            if (changed)
                txn.execute(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"),
                    { JsonText::writeString(payload), row.value(QStringLiteral("id")) });
        }
    }

    // 6 and 7. Line lists of tickets and parked tickets.
    const QString pattern = QLatin1Char('%') + QString::number(oldId) + QLatin1Char('%');
    // The flag is remapLines' embeddedProducts: lines in sales are matched by id and reference,
    // while those in parked_orders are matched by id alone and have their nested product re-keyed
    // too.
    for (const auto& [table, embedded] : { std::pair { "sales", false }, std::pair { "parked_orders", true } }) {
        if (!hasColumn(table, "items_json"))
            continue;
        {
            // LIKE is only a coarse filter that spares parsing every ticket. For id 12 it also
            // finds 112 or a price of 12.50; the exact comparison is made in remapLines.
            const QList<QVariantMap> rows = txn.query(
                QStringLiteral("SELECT id, items_json FROM %1 WHERE items_json LIKE ?").arg(QLatin1String(table)), { pattern });
            for (const QVariantMap& row : rows) {
                bool ok = false;
                QVariantList lines = decodeList(row.value(QStringLiteral("items_json")), &ok);
                // A list that cannot be decoded is skipped, as is a false hit of the LIKE filter,
                // so neither is rewritten.
                if (!ok || !remapLines(lines, oldId, newId, key, embedded))
                    continue;
                txn.execute(QStringLiteral("UPDATE %1 SET items_json = ? WHERE id = ?").arg(QLatin1String(table)),
                    { JsonText::writeString(lines), row.value(QStringLiteral("id")) });
            }
        }
    }
}

// Sets the link and the synced mark in one statement, so neither is ever stored without the other.
// An unknown categoryId changes no row and raises no error.
void CatalogStore::updateCategoryDolibarrId(qint64 categoryId, qint64 dolibarrId)
{
    _db.writer()->execute(QStringLiteral("UPDATE categories SET dolibarr_id = ?, sync_status = 'synced' WHERE id = ?"), { dolibarrId, categoryId });
}

// Follows the same contract as updateProductIdInDatabase: true when done or when there was nothing
// to do, false after a rollback. Warehouses have no reference key, so every match is by id alone.
bool CatalogStore::updateWarehouseIdInDatabase(qint64 oldId, qint64 newId)
{
    if (oldId == newId || oldId <= 0 || newId <= 0)
        return true;
    try {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        // Needed before the first SELECT, which would fail on a missing table. It runs ahead of
        // the transaction, so a later rollback does not cover it.
        _db._createWarehousesTableIfNotExists(handle);
        Transaction transaction(handle);
        // If the new id exists already, the two warehouses merge: the old row goes, and its
        // products and movements are pointed at the surviving one below.
        if (handle.scalar(QStringLiteral("SELECT 1 FROM warehouses WHERE id = ?"), { newId }).isValid())
            handle.execute(QStringLiteral("DELETE FROM warehouses WHERE id = ?"), { oldId });
        else
            handle.execute(QStringLiteral("UPDATE OR IGNORE warehouses SET id = ? WHERE id = ?"), { newId, oldId });
        // As for products: a missing table or column is skipped, any other failure undoes it all.
        for (const char* table : { "products", "stock_movements" }) {
            if (handle.columnNames(QLatin1String(table)).contains(QStringLiteral("warehouse_id")))
                handle.execute(QStringLiteral("UPDATE %1 SET warehouse_id = ? WHERE warehouse_id = ?").arg(QLatin1String(table)), { newId, oldId });
        }
        if (handle.columnNames(QStringLiteral("sync_queue")).contains(QStringLiteral("payload"))) {
            handle.execute(QStringLiteral("UPDATE sync_queue SET local_id = ? WHERE entity_type = 'warehouse' AND local_id = ?"),
                { QString::number(newId), QString::number(oldId) });
            // Products, movements and sales are read too, since their payloads may carry a
            // warehouse_id.
            const QList<QVariantMap> rows = handle.query(QStringLiteral(
                "SELECT id, entity_type, payload FROM sync_queue WHERE entity_type IN ('warehouse', 'product', 'stock_movement', 'sale') "
                "AND status IN ('pending', 'failed')"));
            for (const QVariantMap& row : rows) {
                bool ok = false;
                QVariantMap payload = decodeObject(row.value(QStringLiteral("payload")), &ok);
                if (!ok)
                    continue;
                bool changed = false;
                // As with products, "id" is the warehouse's own id only in an entry of type
                // warehouse.
                if (row.value(QStringLiteral("entity_type")).toString() == QLatin1String("warehouse")
                    && MapValues::idMatches(payload.value(QStringLiteral("id")), oldId)) {
                    payload.insert(QStringLiteral("id"), newId);
                    changed = true;
                }
                // Only the top level of the payload is examined here; item lines are not searched.
                if (MapValues::idMatches(payload.value(QStringLiteral("warehouse_id")), oldId)) {
                    payload.insert(QStringLiteral("warehouse_id"), newId);
                    changed = true;
                }
                if (changed)
                    handle.execute(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"),
                        { JsonText::writeString(payload), row.value(QStringLiteral("id")) });
            }
        }
        transaction.commit();
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "updateWarehouseIdInDatabase(" << oldId << "->" << newId << ") a échoué :" << error.what();
        return false;
    }
    // The re-keying stands; a setting that cannot be saved now is not a failure of it.
    try {
        // Runs after the commit, so the station never points at a new id that was rolled back. The
        // setting is saved only if this station was using the old warehouse, and a null settings
        // object is skipped.
        DatabaseSettings* station = _db.settings();
        if (station && station->warehouseId() == oldId)
            station->saveDolibarrWarehouseId(newId);
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "updateWarehouseIdInDatabase: réglage d'entrepôt non enregistré :" << error.what();
    }
    return true;
}
