/*
 * Writes products and categories through the writer connection and proposes the next free article
 * reference. Changes that span several statements hold one lease for their whole length, and the
 * deletions of products pair the article rows with their warehouse stock in one transaction.
 * Listeners are told of a stock change after the commit, never before it.
 */
#include "core/database/pos_database.h"

#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"

// The test on id lets a product keep its own reference: product 5 may be saved again as
// "ART-0005", but if product 9 holds that reference the exception is thrown. It has to run before
// the write it protects.
void PosDatabase::_refuseRefHeldByAnotherProduct(SqliteConnection& handle, qint64 productId, const QString& ref)
{
    // `ref` is unique: writing a row with a taken reference over "INSERT OR REPLACE" would
    // silently delete the other article.
    if (handle.scalar(QStringLiteral("SELECT 1 FROM products WHERE ref = ? AND id <> ? LIMIT 1"), { ref, productId }).isValid())
        throw ProductRefTakenException(QStringLiteral("La référence « %1 » est déjà utilisée par un autre article.").arg(ref));
}

void PosDatabase::updateProduct(const Product& product)
{
    updateRowMap(*writer(), QStringLiteral("products"), product.toMap(), product.id);
}

void PosDatabase::deleteProduct(qint64 productId)
{
    // The lease is named because the reference below is used over several statements: taken from a
    // temporary, the reference would outlive its lease.
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        handle.execute(QStringLiteral("DELETE FROM products WHERE id = ?"), { productId });
        handle.execute(QStringLiteral("DELETE FROM product_warehouse_stock WHERE product_id = ?"), { productId });
        transaction.commit();
    }
    // Reached after the commit only; an exception in the block above skips it.
    notifyStockUpdated();
}

void PosDatabase::updateProductImage(qint64 productId, const QString& imagePath)
{
    writer()->execute(QStringLiteral("UPDATE products SET image_path = ? WHERE id = ?"), { imagePath, productId });
}

QString PosDatabase::generateNextProductRef()
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    // LIKE ignores the case of ASCII letters in SQLite, so the rows may include "art-" references,
    // which the loop passes over.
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
            const qint64 number = rest.toLongLong(&ok);
            // Keeps one more than the highest number seen: "ART-0007", "ART-0012" and "ART-X" give
            // 13, as "X" does not parse.
            if (ok && number >= next)
                next = number + 1;
        }
    } else {
        try {
            // Without any such reference the count of products is the start: 5 products give
            // "ART-0006".
            next = handle.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong() + 1;
        } catch (const std::exception&) {
            next = 1;
        }
    }
    // Four digits is a minimum width, so 12345 gives "ART-12345". Nothing is reserved: a second
    // call before the insert returns the same text.
    return QStringLiteral("ART-%1").arg(next, 4, 10, QLatin1Char('0'));
}

void PosDatabase::clearAllProducts()
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        handle.execute(QStringLiteral("DELETE FROM products"));
        handle.execute(QStringLiteral("DELETE FROM product_warehouse_stock"));
        transaction.commit();
    }
    notifyStockUpdated();
}

qint64 PosDatabase::insertCategory(const PosCategory& category)
{
    QVariantMap row = category.toMap();
    row.insert(QStringLiteral("name"), category.name.trimmed());
    // Without the key the insert names no id, so a 0 or negative id is not written as a real one.
    if (category.id < 1)
        row.remove(QStringLiteral("id"));
    return insertRowMap(*writer(), QStringLiteral("categories"), row);
}

int PosDatabase::updateCategory(const PosCategory& category)
{
    QVariantMap row = category.toMap();
    row.insert(QStringLiteral("name"), category.name.trimmed());
    return updateRowMap(*writer(), QStringLiteral("categories"), row, category.id);
}

int PosDatabase::deleteCategory(qint64 categoryId)
{
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    // The children's ids are read before anything is deleted, because the level below can be found
    // only through them.
    const QList<QVariantMap> children = handle.query(QStringLiteral("SELECT id FROM categories WHERE parent_id = ?"), { categoryId });
    for (const QVariantMap& child : children)
        handle.execute(QStringLiteral("DELETE FROM categories WHERE parent_id = ?"), { child.value(QStringLiteral("id")) });
    handle.execute(QStringLiteral("DELETE FROM categories WHERE parent_id = ?"), { categoryId });
    // Only this last statement gives the result: removed subcategories are not part of it.
    return handle.update(QStringLiteral("DELETE FROM categories WHERE id = ?"), { categoryId });
}
