/*
 * Saves and deletes product variants and lots, and lists the lots close to expiry. A parent
 * product's stock and has_variants flag are derived from its active variants, so saving or
 * deleting variants recomputes every parent affected before the commit. The helpers ending in
 * InTxn open no transaction and rely on their caller's. Rows that come without an id are first
 * matched to an existing row by their natural keys, so saving the same thing twice updates it
 * instead of adding a copy.
 */
#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"

#include <sqlite3.h>

#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"

namespace {

// Takes the row by value, so the caller's map keeps its id. With the column left out of the
// insert, the database assigns the id.
QVariantMap withoutId(QVariantMap row)
{
    row.remove(QStringLiteral("id"));
    return row;
}

// The unique index would refuse the write anyway, in the database's English; the editor shows
// the refusal as it comes, so it names the code and the article that holds it.
void refuseBarcodeOfAnotherVariant(SqliteConnection& handle, const QString& barcode, qint64 variantId)
{
    // Variants without a barcode never clash with one another.
    if (barcode.isEmpty())
        return;
    // The LEFT JOIN still finds a holder whose parent product no longer exists; the label is then
    // empty and is left out of the message.
    const QList<QVariantMap> holders = handle.query(QStringLiteral("SELECT v.id, p.label FROM product_variants v LEFT JOIN products p "
                                                                   "ON p.id = v.parent_product_id WHERE v.barcode = ? AND v.id <> ? LIMIT 1"),
        { barcode, variantId });
    if (holders.isEmpty())
        return;
    const QString label = holders.first().value(QStringLiteral("label")).toString();
    throw SqliteError(SQLITE_CONSTRAINT,
        QStringLiteral("Le code-barres ") + barcode + QStringLiteral(" est déjà celui d'une autre variante")
            + (label.isEmpty() ? QString() : QStringLiteral(" (") + label + u')') + u'.');
}

} // namespace

// Active variants with stock 3 and 2 and an inactive one with 4 give the parent a stock of 5. With
// no active variant left, COALESCE turns the NULL sum into 0 and has_variants becomes 0. Call it
// after the variant rows are written, inside the same transaction.
void CatalogStore::_recomputeVariantParentInTxn(SqliteConnection& handle, qint64 productId)
{
    handle.execute(QStringLiteral("UPDATE products SET "
                                  "stock_reel = (SELECT COALESCE(SUM(stock_reel), 0.0) FROM product_variants WHERE parent_product_id = ?1 AND is_active = 1), "
                                  "has_variants = EXISTS (SELECT 1 FROM product_variants WHERE parent_product_id = ?1 AND is_active = 1) "
                                  "WHERE id = ?1"),
        { productId });
}

qint64 CatalogStore::_upsertVariantRowInTxn(SqliteConnection& handle, const ProductVariant& variant)
{
    const QVariantMap row = variant.toMap();
    // A usable id settles which row is meant, and the barcode must then not belong to another one.
    // If no row has that id, the variant is inserted under it.
    if (variant.id && *variant.id >= 1) {
        refuseBarcodeOfAnotherVariant(handle, variant.barcode.value_or(QString()).trimmed(), *variant.id);
        if (handle.scalar(QStringLiteral("SELECT 1 FROM product_variants WHERE id = ?"), { *variant.id }).isValid())
            updateRowMap(handle, QStringLiteral("product_variants"), row, *variant.id);
        else
            insertRowMap(handle, QStringLiteral("product_variants"), row); // a taken barcode fails here, nothing is replaced
        return *variant.id;
    }
    // Without an id, the barcode is tried first and the trio of parent, size and colour second,
    // both ignoring case and outer spaces. The barcode wins even when its row belongs to another
    // parent, which is how a variant moves between products.
    QVariant existing;
    const QString barcode = variant.barcode.value_or(QString()).trimmed().toLower();
    if (!barcode.isEmpty())
        existing = handle.scalar(QStringLiteral("SELECT id FROM product_variants WHERE LOWER(TRIM(barcode)) = ? LIMIT 1"), { barcode });
    if (!existing.isValid())
        existing = handle.scalar(QStringLiteral("SELECT id FROM product_variants WHERE parent_product_id = ? AND LOWER(TRIM(size_label)) = ? "
                                                "AND LOWER(TRIM(color_label)) = ? LIMIT 1"),
            { variant.parent_product_id, variant.size_label.trimmed().toLower(), variant.color_label.trimmed().toLower() });
    if (existing.isValid()) {
        updateRowMap(handle, QStringLiteral("product_variants"), row, existing);
        return existing.toLongLong();
    }
    return insertRowMap(handle, QStringLiteral("product_variants"), withoutId(row));
}

// All or nothing: if one variant is refused, the exception leaves the transaction uncommitted and
// none is saved. The result follows the input order with ids filled in. Two entries that match the
// same row come back with the same id, and the later one's values remain.
QList<ProductVariant> CatalogStore::saveProductVariantsBatch(qint64 productId, const QList<ProductVariant>& variants)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QList<ProductVariant> saved;
    {
        Transaction transaction(handle);
        QSet<qint64> formerParents;
        for (ProductVariant variant : variants) {
            variant.parent_product_id = productId;
            // A variant found by its barcode under another product moves here; that product's
            // stock is recomputed too, so that no parent keeps the stock of a variant it lost.
            if (!variant.id && variant.barcode && !variant.barcode->trimmed().isEmpty()) {
                // Must be read before the upsert, which overwrites parent_product_id. If the
                // barcode sits under product 4 and is saved under 9, product 4 is remembered here
                // and both are recomputed.
                const QVariant parent = handle.scalar(QStringLiteral("SELECT parent_product_id FROM product_variants WHERE LOWER(TRIM(barcode)) = ? LIMIT 1"),
                    { variant.barcode->trimmed().toLower() });
                if (parent.isValid() && parent.toLongLong() != productId)
                    formerParents.insert(parent.toLongLong());
            }
            const qint64 id = _upsertVariantRowInTxn(handle, variant);
            variant.id = id;
            saved.append(variant);
        }
        _recomputeVariantParentInTxn(handle, productId);
        for (qint64 parent : std::as_const(formerParents))
            _recomputeVariantParentInTxn(handle, parent);
        transaction.commit();
    }
    // The inner block has closed the transaction, so listeners see committed stock.
    _db.notifyStockUpdated();
    return saved;
}

void CatalogStore::deleteProductVariant(qint64 variantId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // The parent is read first because it cannot be found once the row is deleted. An unknown
        // variant changes nothing, yet the notification is still sent.
        const QVariant parent = handle.scalar(QStringLiteral("SELECT parent_product_id FROM product_variants WHERE id = ?"), { variantId });
        if (parent.isValid()) {
            handle.execute(QStringLiteral("DELETE FROM product_variants WHERE id = ?"), { variantId });
            _recomputeVariantParentInTxn(handle, parent.toLongLong());
        }
        transaction.commit();
    }
    _db.notifyStockUpdated();
}

qint64 CatalogStore::upsertProductLot(const ProductLot& lot)
{
    const QString number = lot.lot_number.trimmed();
    // Checked before the connection is taken, so a blank number throws without touching the
    // database.
    if (number.isEmpty())
        throw std::invalid_argument("Le numéro de lot ne peut pas être vide.");
    ProductLot trimmed = lot;
    trimmed.lot_number = number;
    const QVariantMap row = trimmed.toMap();
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    qint64 id = 0;
    // Without an id, a lot is identified by product, warehouse and number, ignoring case: saving "
    // ab12 " updates "AB12" in the same warehouse, while the same number in another warehouse is a
    // separate lot.
    if (!lot.id || *lot.id < 1) {
        const QVariant existing = handle.scalar(QStringLiteral("SELECT id FROM product_lots WHERE product_id = ? AND warehouse_id = ? "
                                                               "AND LOWER(TRIM(lot_number)) = ? LIMIT 1"),
            { lot.product_id, lot.warehouse_id, number.toLower() });
        if (existing.isValid()) {
            updateRowMap(handle, QStringLiteral("product_lots"), row, existing);
            id = existing.toLongLong();
        } else {
            id = insertRowMap(handle, QStringLiteral("product_lots"), withoutId(row));
        }
    } else {
        id = *lot.id;
        // A given id with no row is inserted under that id. OR REPLACE removes any row that
        // collides on a unique key, whereas a variant insert fails in that case.
        if (handle.scalar(QStringLiteral("SELECT 1 FROM product_lots WHERE id = ?"), { id }).isValid())
            updateRowMap(handle, QStringLiteral("product_lots"), row, id);
        else
            insertRowMap(handle, QStringLiteral("product_lots"), row, QStringLiteral("INSERT OR REPLACE"));
    }
    transaction.commit();
    return id;
}

QList<ProductLot> CatalogStore::getExpiringLots(int days)
{
    // With days at 7 on 10 January the limit is 17 January, that day included; 0 means today. The
    // qint64 cast keeps a large number of days from overflowing int.
    const QDateTime limit = QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(qint64(days) * 24 * 3600);
    const QString ymd = limit.date().toString(QStringLiteral("yyyy-MM-dd"));
    QList<ProductLot> lots;
    // Dates in yyyy-MM-dd form sort as text, and substr cuts off any time part. Lots already
    // expired are included, those without an expiry date are not, since a comparison with NULL is
    // never true. The 1e-9 threshold ignores the tiny remainder floating-point subtraction can
    // leave in an empty lot.
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM product_lots WHERE qty_remaining > 1e-9 AND "
                                                                  "substr(expiry_date, 1, 10) <= ? ORDER BY substr(expiry_date, 1, 10) ASC, id ASC"),
             { ymd }))
        lots.append(ProductLot::fromMap(row));
    return lots;
}
