// Lot (first expiry first) and recipe consumption of a sale line, inside the sale's transaction.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"

#include <cmath>

#include "core/database/sale_exceptions.h"
#include "core/database/sale_stock_journal.h"
#include "models/product_lot.h"
#include "models/recipe_ingredient.h"
#include "models/unit_converter.h"

namespace {

// Quantities at or below this count as nothing left, which absorbs the residue of floating-point
// subtraction.
constexpr double kStockTolerance = 1e-9;

// Writes an absolute quantity, not a decrement, so the caller must have read the lot in the same
// transaction. Anything under the tolerance becomes exactly 0, so that a residue such as 1e-12
// does not linger as stock.
void storeLotQuantity(SqliteConnection& txn, qint64 lotId, double remaining)
{
    txn.execute(QStringLiteral("UPDATE product_lots SET qty_remaining = ? WHERE id = ?"), { remaining < kStockTolerance ? 0.0 : remaining, lotId });
}

// Keeps the order of the rows; the expiry order set by the queries depends on it.
QList<ProductLot> lotsOf(const QList<QVariantMap>& rows)
{
    QList<ProductLot> lots;
    for (const QVariantMap& row : rows)
        lots.append(ProductLot::fromMap(row));
    return lots;
}

// Only builds the exception; the caller throws it.
ExpiredLotException expired(const ProductLot& lot, qint64 productId, const QString& label)
{
    return ExpiredLotException(productId, label, lot.lot_number, lot.expiry_date);
}

} // namespace

// Takes the quantity from the chosen lot first, if one is given, then from the other lots by
// earliest expiry. An exception can come after the chosen lot has already been reduced, so the
// caller must let it undo the whole transaction.
void SalesStore::_deductLotsFefoInTxn(SqliteConnection& txn, bool allowExpiredLots, std::optional<qint64> lotId, qint64 productId,
    const QString& productLabel, double quantity, bool enforcePositiveStock, qint64 warehouseId)
{
    double remaining = quantity;
    if (lotId && *lotId >= 1) {
        const QList<QVariantMap> rows = txn.query(QStringLiteral("SELECT * FROM product_lots WHERE id = ? LIMIT 1"), { *lotId });
        if (!rows.isEmpty()) {
            const ProductLot chosen = ProductLot::fromMap(rows.first());
            if (!allowExpiredLots && chosen.isExpired())
                throw expired(chosen, productId, productLabel);
            // A chosen lot that is too small is drained and the rest goes on to the general
            // search. For 5 units and a chosen lot of 2, the lot is stored at 0 and 3 units
            // remain; the query below then passes over the emptied lot.
            const double taken = std::min(remaining, chosen.qty_remaining);
            storeLotQuantity(txn, *lotId, chosen.qty_remaining - taken);
            remaining -= taken;
            if (remaining <= kStockTolerance)
                return;
        }
    }

    QList<ProductLot> candidates = lotsOf(txn.query(QStringLiteral(
        "SELECT * FROM product_lots WHERE product_id = ? AND warehouse_id = ? AND qty_remaining > ? ORDER BY substr(expiry_date, 1, 10) ASC, id ASC"),
        { productId, warehouseId, kStockTolerance }));
    // Lots of other warehouses are considered only when the sale's warehouse has none with stock.
    // A warehouse that holds some, but too little, is not topped up from elsewhere.
    if (candidates.isEmpty())
        candidates = lotsOf(txn.query(QStringLiteral(
            "SELECT * FROM product_lots WHERE product_id = ? AND qty_remaining > ? ORDER BY substr(expiry_date, 1, 10) ASC, id ASC"),
            { productId, kStockTolerance }));
    // No lot with stock is not an error at this point, even when positive stock is enforced: the
    // quantity still open is simply not assigned to a lot.
    if (candidates.isEmpty())
        return;

    QList<ProductLot> usable;
    QList<ProductLot> expiredLots;
    for (const ProductLot& lot : candidates) {
        if (allowExpiredLots || !lot.isExpired())
            usable.append(lot);
        else
            expiredLots.append(lot);
    }
    // Candidates are not empty here, so if none is usable the expired list has at least one entry,
    // and its first is the earliest to expire.
    if (usable.isEmpty())
        throw expired(expiredLots.first(), productId, productLabel);

    // The total is checked before the loop writes, so a shortage is reported without draining
    // these lots first. For 5 units with 3 usable and 4 expired, the expired lot is reported,
    // whether or not positive stock is enforced. With no expired lot, enforcement reports 5 needed
    // against 3 available; without enforcement the 3 are taken and the other 2 come from no lot.
    double available = 0;
    for (const ProductLot& lot : usable)
        available += lot.qty_remaining;
    if (available < remaining - kStockTolerance) {
        if (!allowExpiredLots && !expiredLots.isEmpty())
            throw expired(expiredLots.first(), productId, productLabel);
        if (enforcePositiveStock)
            throw InsufficientStockException(productId, productLabel, remaining, available);
    }
    for (const ProductLot& lot : usable) {
        if (remaining <= kStockTolerance)
            break;
        const double taken = std::min(remaining, lot.qty_remaining);
        storeLotQuantity(txn, lot.id.value_or(0), lot.qty_remaining - taken);
        remaining -= taken;
    }
}

// Returns false when the product has no recipe or the recipe has no ingredient rows, and true once
// the rows have been gone through, even if each was skipped. An ingredient's own recipe is not
// looked up. A shortage can throw after earlier ingredients were reduced, so the caller must roll
// back.
bool SalesStore::_deductBomRecipeInTxn(SqliteConnection& txn, const QString& cashierName, const QString& nowIso, qint64 productId,
    const QString& productLabel, double quantity, const QString& saleCreatedAtIso, const QString& localRef, bool enforcePositiveStock,
    qint64 warehouseId)
{
    const QList<QVariantMap> recipes = txn.query(QStringLiteral("SELECT id, yield_qty FROM product_recipes WHERE product_id = ? LIMIT 1"), { productId });
    if (recipes.isEmpty())
        return false;
    const QVariant yieldValue = recipes.first().value(QStringLiteral("yield_qty"));
    // The yield is a divisor: a missing, zero, negative or NaN value falls back to 1, so the
    // recipe then counts as making one unit.
    double yield = yieldValue.isValid() ? yieldValue.toDouble() : 1.0;
    if (!(yield > 0) || std::isnan(yield))
        yield = 1.0;
    const QList<QVariantMap> rows = txn.query(QStringLiteral("SELECT * FROM recipe_ingredients WHERE recipe_id = ?"),
        { recipes.first().value(QStringLiteral("id")) });
    if (rows.isEmpty())
        return false;

    for (const QVariantMap& row : rows) {
        const RecipeIngredient ingredient = RecipeIngredient::fromMap(row);
        if (ingredient.ingredient_product_id < 1 || !(ingredient.qty_required > 0))
            continue;
        const QString stockUnit = ingredient.stock_unit && !ingredient.stock_unit->trimmed().isEmpty()
            ? ingredient.stock_unit->trimmed()
            : UnitConverter::defaultStockUnitFor(ingredient.unit);
        double required = ingredient.qty_required;
        const QString from = UnitConverter::normalizeUnit(ingredient.unit);
        const QString to = UnitConverter::normalizeUnit(stockUnit);
        const QString family = UnitConverter::unitFamily(from);
        // Two unknown units must not pass as one family, hence the explicit test. When the units
        // cannot be matched, the recipe's figure is used unconverted as a stock quantity.
        if (from == to || (family != QLatin1String("unknown") && family == UnitConverter::unitFamily(to)))
            required = UnitConverter::convert(ingredient.unit, stockUnit, required);
        // If a recipe yields 12 and needs 600 g of an ingredient stocked in kg, required is 0.6
        // after conversion, and selling 3 consumes 3 / 12 * 0.6 = 0.15 kg.
        const double needed = quantity / yield * required;
        if (needed <= 1e-12)
            continue;

        // Read anew for each row, so an ingredient listed twice starts its second movement from
        // the stock the first one left. Missing products and services are skipped without a
        // movement.
        const QList<QVariantMap> products = txn.query(
            QStringLiteral("SELECT ref, label, stock_reel, is_service, cost_price_ht FROM products WHERE id = ? LIMIT 1"),
            { ingredient.ingredient_product_id });
        if (products.isEmpty() || products.first().value(QStringLiteral("is_service")).toLongLong() != 0)
            continue;
        const QVariantMap& product = products.first();
        const double stock = product.value(QStringLiteral("stock_reel")).toDouble();
        const QString rowLabel = product.value(QStringLiteral("label")).toString();
        const QString label = !rowLabel.isEmpty() ? rowLabel : ingredient.ingredient_label;
        // With enforcement, the decrement itself says whether it went through, and a refusal stops
        // the sale line. The stock read above only supplies the figure for the message.
        if (enforcePositiveStock) {
            if (!SaleStockJournal::guardedProductDecrement(txn, ingredient.ingredient_product_id, needed))
                throw InsufficientStockException(ingredient.ingredient_product_id, label, needed, stock);
        } else {
            SaleStockJournal::productDecrement(txn, ingredient.ingredient_product_id, needed);
        }
        SaleStockJournal::warehouseDecrement(txn, ingredient.ingredient_product_id, warehouseId, needed, nowIso);

        SaleStockJournal::Entry movement;
        movement.idPrefix = QStringLiteral("SM-BOM-");
        movement.createdAtIso = saleCreatedAtIso;
        movement.productId = ingredient.ingredient_product_id;
        movement.productRef = product.value(QStringLiteral("ref")).toString();
        movement.productLabel = label;
        movement.movementType = QStringLiteral("bom_consumption");
        movement.quantityTaken = needed;
        // The stock was read before the decrement, so the new figure is worked out from it rather
        // than read back.
        movement.previousStock = stock;
        movement.newStock = stock - needed;
        // A cost set on the recipe line takes precedence over the product's cost price, even when
        // it is zero.
        movement.unitCostHt = ingredient.cost_override_ht.value_or(product.value(QStringLiteral("cost_price_ht")).toDouble());
        movement.reason = QStringLiteral("Consommation BOM ") + localRef + QStringLiteral(" (") + productLabel + QLatin1Char(')');
        movement.cashierName = cashierName;
        movement.warehouseId = warehouseId;
        SaleStockJournal::write(txn, movement);
    }
    return true;
}
