/*
 * Changes product rows in two ways: a set of optional field values aimed at an id or a reference,
 * and a stock figure given as a new total or as a difference. Both take the writer lease, bind
 * their values into an UPDATE on products, and then report product ids through
 * notifyProductsChanged. The last method reads instead: it looks up one product in the pending
 * stock deltas.
 */
#include "core/database/stock_store.h"

#include "core/database/pos_database.h"
#include "core/database/product_row_recorder.h"

#include <cmath>

#include "core/database/database_settings.h"

void StockStore::updateProductStockAndPrice(double stock, std::optional<qint64> productId, const std::optional<QString>& ref,
    const std::optional<QString>& label, std::optional<double> priceTtc, std::optional<double> priceHt, std::optional<double> costPriceHt)
{
    applyProductChange(ProductTarget::of(productId, ref), stock, label, priceTtc, priceHt, costPriceHt);
}

// Returns the number of rows changed. An absent optional leaves its column untouched, and with no
// column to set or an empty target the database is not reached at all.
int StockStore::applyProductChange(const ProductTarget& target, std::optional<double> stock, const std::optional<QString>& label,
    std::optional<double> priceTtc, std::optional<double> priceHt, std::optional<double> costPriceHt)
{
    QStringList assignments;
    QVariantList values;
    const auto set = [&](const char* column, const QVariant& value) {
        assignments << QLatin1String(column) + QStringLiteral(" = ?");
        values << value;
    };
    if (stock)
        set("stock_reel", *stock);
    if (priceTtc)
        set("price_ttc", *priceTtc);
    if (priceHt)
        set("price_ht", *priceHt);
    if (costPriceHt)
        set("cost_price_ht", *costPriceHt);
    // A blank label is ignored, so an existing label cannot be emptied this way.
    if (label && !label->trimmed().isEmpty())
        set("label", label->trimmed());
    if (assignments.isEmpty() || target.isEmpty())
        return 0;
    QString where;
    if (target.byId()) {
        where = QStringLiteral("id = ?");
        // The key is appended last because its placeholder comes last: stock 5 and price 2 for id
        // 7 bind 5, 2, 7.
        values << target.id;
    } else {
        where = QStringLiteral("LOWER(TRIM(ref)) = ?");
        values << target.refKey;
    }
    const ConnectionLease lease = _db.writer();
    // A change by reference may reach several rows: the recorder names each.
    ProductRowRecorder touched(*lease);
    const int changed = lease->update(QStringLiteral("UPDATE products SET %1 WHERE %2").arg(assignments.join(QStringLiteral(", ")), where), values);
    if (changed > 0)
        _db.notifyProductsChanged(touched.productIds());
    return changed;
}

void StockStore::applyStockDeltaFromMesh(std::optional<double> absoluteStock, std::optional<double> delta, qint64 productId,
    std::optional<qint64> warehouseId)
{
    if (productId <= 0)
        return;
    const DatabaseSettings* station = _db.settings();
    const qint64 active = station ? station->warehouseId() : 0;
    // The filter needs both warehouses to be known: with 2 active, a change for 3 is dropped,
    // while one naming no warehouse is applied.
    if (warehouseId && *warehouseId > 0 && active > 0 && *warehouseId != active)
        return;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // A total wins over a difference when both are given. The difference is added inside SQL, to
    // the value stored at that moment.
    if (absoluteStock)
        handle.execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), { *absoluteStock, productId });
    else if (delta && std::abs(*delta) > 0.000001)
        handle.execute(QStringLiteral("UPDATE products SET stock_reel = stock_reel + ? WHERE id = ?"), { *delta, productId });
    _db.notifyProductsChanged({ productId });
}

double StockStore::getPendingStockDeltaForProduct(qint64 productId, const QString& ref)
{
    // The temporary lease lives until the end of the full expression, so the pointer taken from it
    // stays valid through deltaFor.
    return getPendingStockDeltas(&*_db.writer()).deltaFor(productId, ref);
}
