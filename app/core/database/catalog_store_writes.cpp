/*
 * Creates, updates and deletes products and categories, and proposes the next free article
 * reference. Deletions that span several tables or rows run in a transaction. Product creation
 * instead holds the connection's mutex while it picks an id, checks the reference and inserts the
 * row, and then records an opening stock movement if there is stock. The methods that notify
 * listeners do so after their writes are finished.
 */
#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"

#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/map_values.h"

#include <QDateTime>

#include <mutex>

// The product's own row is excluded, so saving it again under its current reference passes. Call
// this just before the write and under the same lock, or another thread could take the reference
// in between.
void CatalogStore::_refuseRefHeldByAnotherProduct(SqliteConnection& handle, qint64 productId, const QString& ref)
{
    // `ref` is unique: writing a row with a taken reference over "INSERT OR REPLACE" would
    // silently delete the other article.
    if (handle.scalar(QStringLiteral("SELECT 1 FROM products WHERE ref = ? AND id <> ? LIMIT 1"), { ref, productId }).isValid())
        throw ProductRefTakenException(QStringLiteral("La référence « %1 » est déjà utilisée par un autre article.").arg(ref));
}

// Sends no notification, unlike createProduct and deleteProduct.
void CatalogStore::updateProduct(const Product& product)
{
    updateRowMap(*_db.writer(), QStringLiteral("products"), product.toMap(), product.id);
}

void CatalogStore::deleteProduct(qint64 productId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        handle.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), { productId });
        // The stock per warehouse goes in the same transaction, so no stock rows are left for a
        // product that is gone. Stock movements are not deleted here.
        handle.execute(QStringLiteral("DELETE FROM product_warehouse_stock WHERE product_id = ?"), { productId });
        transaction.commit();
    }
    _db.notifyProductsChanged({ productId });
}

// Writes one column and leaves the rest of the row alone, so it cannot overwrite a price or stock
// changed elsewhere in the meantime.
void CatalogStore::updateProductImage(qint64 productId, const QString& imagePath)
{
    _db.writer()->execute(QStringLiteral("UPDATE products SET image_path = ? WHERE id = ?"), { imagePath, productId });
}

// Takes the highest number in use plus one: with ART-0007 and ART-0012 the result is ART-0013, and
// gaps are not filled. Nothing is reserved, so two calls with no save between them return the same
// reference.
QString CatalogStore::generateNextProductRef()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT ref FROM products WHERE ref LIKE 'ART-%' ORDER BY id DESC"));
    qint64 next = 1;
    if (!rows.isEmpty()) {
        const QString prefix = QStringLiteral("ART-");
        for (const QVariantMap& row : rows) {
            QString rest = row.value(QStringLiteral("ref")).toString();
            const qsizetype at = rest.indexOf(prefix);
            if (at < 0)
                continue; // "art-…": matched by LIKE, but not our prefix
            rest.remove(at, prefix.size());
            bool ok = false;
            // A suffix that is not a pure number, as in ART-12B, fails to convert and is ignored.
            // If no row yields a number, next keeps its starting value of 1.
            const qint64 number = rest.toLongLong(&ok);
            if (ok && number >= next)
                next = number + 1;
        }
    } else {
        try {
            // With no prefixed reference at all, numbering starts after the product count: 25
            // products give ART-0026.
            next = handle.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong() + 1;
        } catch (const std::exception&) {
            next = 1;
        }
    }
    // Four digits is a minimum width, not a limit: 7 becomes ART-0007 and 12345 becomes ART-12345.
    return QStringLiteral("ART-%1").arg(next, 4, 10, QLatin1Char('0'));
}

void CatalogStore::clearAllProducts()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // Both tables are emptied together, so a failure in the second statement also brings the
        // products back.
        handle.execute(QStringLiteral("DELETE FROM products"));
        handle.execute(QStringLiteral("DELETE FROM product_warehouse_stock"));
        transaction.commit();
    }
    _db.notifyStockUpdated();
}

qint64 CatalogStore::insertCategory(const PosCategory& category)
{
    QVariantMap row = category.toMap();
    row.insert(QStringLiteral("name"), category.name.trimmed());
    // An id below 1 stands for a new category; without the column, the database assigns one.
    if (category.id < 1)
        row.remove(QStringLiteral("id"));
    return insertRowMap(*_db.writer(), QStringLiteral("categories"), row);
}

int CatalogStore::updateCategory(const PosCategory& category)
{
    QVariantMap row = category.toMap();
    row.insert(QStringLiteral("name"), category.name.trimmed());
    return updateRowMap(*_db.writer(), QStringLiteral("categories"), row, category.id);
}

// Works from the bottom up through two levels below the category. The children's ids must be read
// first, because they are the only way to find the grandchildren. The result counts the category's
// own row alone: deleting category 1 with child 2 and grandchild 3 returns 1, and an unknown id
// returns 0.
int CatalogStore::deleteCategory(qint64 categoryId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    const QList<QVariantMap> children = handle.query(QStringLiteral("SELECT id FROM categories WHERE parent_id = ?"), { categoryId });
    for (const QVariantMap& child : children)
        handle.execute(QStringLiteral("DELETE FROM categories WHERE parent_id = ?"), { child.value(QStringLiteral("id")) });
    handle.execute(QStringLiteral("DELETE FROM categories WHERE parent_id = ?"), { categoryId });
    const int deleted = handle.update(QStringLiteral("DELETE FROM categories WHERE id = ?"), { categoryId });
    transaction.commit();
    return deleted;
}

// The inner call has released its lease by the time the notification goes out. Callers of
// createProductUnannounced get no notification and must send their own if listeners need one.
qint64 CatalogStore::createProduct(const Product& record, const QString& cashierName, std::optional<qint64> supplierId,
    std::optional<QString> supplierName, std::optional<qint64> warehouseId)
{
    const qint64 id = createProductUnannounced(record, cashierName, supplierId, supplierName, warehouseId);
    _db.notifyProductsChanged({ id });
    return id;
}

qint64 CatalogStore::createProductUnannounced(const Product& record, const QString& cashierName,
    std::optional<qint64> supplierId, std::optional<QString> supplierName, std::optional<qint64> warehouseId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QVariantMap product = record.toMap();
    QVariantMap row = product;
    qint64 id = record.id;
    {
        // Held from the choice of id to the last insert, so that another thread on this connection
        // cannot pick the same free id or take the reference in between. The mutex is recursive,
        // so this thread may lock it again in the calls made below.
        std::lock_guard<QRecursiveMutex> guard(handle.mutex());
        if (id < 1)
            id = PosDatabase::freeTempEntityId(handle, QStringLiteral("products"));
        // Needs the final id, to leave the product's own row out of the check, and must come
        // before the INSERT OR REPLACE. If it throws, nothing has been written.
        _refuseRefHeldByAnotherProduct(handle, id, record.ref);
        row.insert(QStringLiteral("id"), id);
        // The argument has priority, then the record's own warehouse, then warehouse 1. The same
        // value is used for the initial stock movement.
        const qint64 warehouse = warehouseId.value_or(
            MapValues::integerOrText(product.value(QStringLiteral("warehouse_id"))).value_or(1));
        row.insert(QStringLiteral("warehouse_id"), warehouse);
        // An absent supplier argument does not clear anything: the value from the record stays.
        if (supplierId)
            row.insert(QStringLiteral("supplier_id"), *supplierId);
        if (supplierName)
            row.insert(QStringLiteral("supplier_name"), *supplierName);

        // Only columns of the products table are written, by name from our own list.
        static const QStringList columns = {
            QStringLiteral("id"), QStringLiteral("ref"), QStringLiteral("label"), QStringLiteral("barcode"),
            QStringLiteral("price_ttc"), QStringLiteral("price_ht"), QStringLiteral("vat_rate"),
            QStringLiteral("cost_price_ht"), QStringLiteral("stock_reel"), QStringLiteral("is_service"),
            QStringLiteral("category"), QStringLiteral("subcategory"), QStringLiteral("subsubcategory"),
            QStringLiteral("color_hex"), QStringLiteral("image_path"), QStringLiteral("supplier_id"),
            QStringLiteral("supplier_name"), QStringLiteral("warehouse_id"), QStringLiteral("kitchen_station"),
            QStringLiteral("default_course"), QStringLiteral("is_86"), QStringLiteral("min_stock_alert"),
            QStringLiteral("price_wholesale"), QStringLiteral("pack_barcode"), QStringLiteral("pack_qty"),
            QStringLiteral("pack_price_ttc"), QStringLiteral("track_imei"), QStringLiteral("track_lots"),
            QStringLiteral("has_variants"),
        };
        QStringList names;
        QStringList marks;
        QVariantList values;
        // The three lists grow together, so each value lines up with its column and its
        // placeholder. A column the row does not contain is left out of the statement, and the
        // database then applies its default.
        for (const QString& column : columns) {
            if (!row.contains(column))
                continue;
            names << column;
            marks << QStringLiteral("?");
            values << row.value(column);
        }
        // If a product with this id exists, its row is replaced as a whole, so columns not named
        // here fall back to their defaults instead of keeping their old values.
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO products (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);

        const double stock = MapValues::numberOrText(row.value(QStringLiteral("stock_reel"))).value_or(0.0);
        const bool isService = MapValues::flag(row.value(QStringLiteral("is_service")));
        // Services and products created with zero or negative stock get no opening movement.
        if (!isService && stock > 0) {
            try {
                // The movement goes from 0 to the opening stock, so quantity and new_stock are
                // equal: 5 units are recorded as 5, from 0 to 5. Its id joins the time in
                // milliseconds with the product id, which keeps two products created in the same
                // millisecond apart.
                handle.execute(QStringLiteral(
                                   "INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, "
                                   "quantity, previous_stock, new_stock, unit_cost_ht, reason, cashier_name, sync_status, warehouse_id) "
                                   "VALUES (?, ?, ?, ?, ?, 'initial', ?, 0.0, ?, ?, ?, ?, 'local', ?)"),
                    { QStringLiteral("SM-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(id), IsoDateTime::nowText(), id,
                        row.value(QStringLiteral("ref")).toString(), row.value(QStringLiteral("label")).toString(), stock, stock,
                        MapValues::numberOrText(row.value(QStringLiteral("cost_price_ht"))).value_or(0.0),
                        QStringLiteral("Stock initial création article"), cashierName, warehouse });
            } catch (const std::exception& error) {
                // The product stands without its initial movement.
                kWarning("PosDatabase") << "Initial stock movement not recorded:" << error.what();
            }
        }
    }
    return id;
}
