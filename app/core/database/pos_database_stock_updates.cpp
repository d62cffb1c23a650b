/*
 * Writes stock and price changes to the products table and signals the stock stream, so listeners
 * can reload. Local edits build one UPDATE from whichever values are present, while changes from
 * the store network either replace the stock or add to it. Pending deltas are computed on demand
 * through the writer connection.
 */
#include "core/database/pos_database.h"

#include <cmath>

#include "core/database/database_settings.h"

void PosDatabase::updateProductStockAndPrice(double stock, std::optional<qint64> productId, const std::optional<QString>& ref,
    const std::optional<QString>& label, std::optional<double> priceTtc, std::optional<double> priceHt, std::optional<double> costPriceHt)
{
    // Stock is always written, so the SET list is never empty even when every optional is absent.
    QStringList assignments { QStringLiteral("stock_reel = ?") };
    QVariantList values { stock };
    const auto set = [&](const char* column, const QVariant& value) {
        assignments << QLatin1String(column) + QStringLiteral(" = ?");
        values << value;
    };
    if (priceTtc)
        set("price_ttc", *priceTtc);
    if (priceHt)
        set("price_ht", *priceHt);
    if (costPriceHt)
        set("cost_price_ht", *costPriceHt);
    if (label && !label->trimmed().isEmpty())
        set("label", label->trimmed());

    // The id, when there is one, decides alone: another article that happens to hold the same
    // reference is a different product and keeps its own stock and prices.
    const QString key = ref.value_or(QString()).trimmed();
    QString where;
    if (productId && *productId >= 1) {
        where = QStringLiteral("id = ?");
        // The key is appended last because the placeholders are positional and WHERE follows SET.
        values << *productId;
    } else if (!key.isEmpty()) {
        where = QStringLiteral("ref = ?");
        values << key;
    } else {
        // With neither an id of at least 1 nor a reference, nothing is written and nobody is
        // notified.
        return;
    }
    writer()->execute(QStringLiteral("UPDATE products SET %1 WHERE %2").arg(assignments.join(QStringLiteral(", ")), where), values);
    notifyStockUpdated();
}

void PosDatabase::applyStockDeltaFromMesh(std::optional<double> absoluteStock, std::optional<double> delta, qint64 productId,
    std::optional<qint64> warehouseId)
{
    if (productId <= 0)
        return;
    const DatabaseSettings* station = settings();
    const qint64 active = station ? station->warehouseId() : 0;
    // The change is dropped only when both warehouses are known and differ; an unset one on either
    // side lets it through.
    if (warehouseId && *warehouseId > 0 && active > 0 && *warehouseId != active)
        return;
    const ConnectionLease lease = writer();
    SqliteConnection& handle = *lease;
    // An absolute level wins over a delta. With 10 in stock, a delta of -2 leaves 8.
    if (absoluteStock)
        handle.execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), { *absoluteStock, productId });
    else if (delta && std::abs(*delta) > 0.000001)
        handle.execute(QStringLiteral("UPDATE products SET stock_reel = stock_reel + ? WHERE id = ?"), { *delta, productId });
    notifyStockUpdated();
}

double PosDatabase::getPendingStockDeltaForProduct(qint64 productId, const QString& ref)
{
    // The temporary lease lives until the whole return expression ends, so the raw pointer stays
    // valid for the computation.
    return getPendingStockDeltas(&*writer()).deltaFor(productId, ref);
}
