/*
 * Stores recipes, production batches, waste records and cake orders, and moves product stock along
 * with batches and waste. Such a stock move has three parts under one transaction: the stock
 * columns of products and warehouse, a row in the stock journal, and a sync_queue entry for the
 * ERP. Recording a batch, a loss or a cake order checks and writes inside a Transaction on the
 * writer's handle. Audit entries and notifications come after the commit, so that a failed write
 * announces nothing. Recipes saved here feed the batches: their yield, units and cost overrides
 * decide what a batch consumes and costs.
 */
#include "core/database/production_store.h"

#include "core/database/pos_database.h"
#include "core/database/stock_store.h"
#include "core/database/fiscal_store.h"

#include <stdexcept>

#include <QUuid>

#include "models/unit_converter.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/money.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

namespace {

QString prefixedId(const char* prefix)
{
    // WithoutBraces leaves the 36-character form, so the prefix "BCH-" gives an id of 40
    // characters.
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Keeps a caller's id, trimmed, so that saving the same record again replaces its row through
// INSERT OR REPLACE instead of adding a second one. A blank id gets a fresh one.
QString givenOr(const QString& id, const char* prefix)
{
    const QString trimmed = id.trimmed();
    return trimmed.isEmpty() ? prefixedId(prefix) : trimmed;
}

// Makes only a missing text null: an empty or blank one is passed on unchanged.
QVariant textOrNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

// Unlike textOrNull, treats blank text as missing: "  " gives null and " ok " gives "ok".
QVariant trimmedOrNull(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return QVariant();
    return text->trimmed();
}

// The product as it stood when read. The stock figure does not follow later updates, which lets
// callers use it as the "before" value of a journal row.
struct StockProduct {
    bool found = false;
    QString ref;
    QString label;
    double stock = 0;
    double cost = 0;
    bool isService = false;
};

// Callers must test found: a missing product otherwise looks like one with no label, no stock and
// no cost.
StockProduct readStockProduct(SqliteConnection& handle, qint64 productId)
{
    StockProduct product;
    const QList<QVariantMap> rows = handle.query(
        QStringLiteral("SELECT ref, label, stock_reel, cost_price_ht, is_service FROM products WHERE id = ? LIMIT 1"), { productId });
    if (rows.isEmpty())
        return product;
    const QVariantMap& row = rows.first();
    product.found = true;
    product.ref = row.value(QStringLiteral("ref")).toString();
    product.label = row.value(QStringLiteral("label")).toString();
    product.stock = row.value(QStringLiteral("stock_reel")).toDouble();
    product.cost = row.value(QStringLiteral("cost_price_ht")).toDouble();
    product.isService = row.value(QStringLiteral("is_service")).toLongLong() != 0;
    return product;
}

// An article sold by size holds the sum of its sizes, set again at every size sold or edited: a
// quantity put on the article itself would come undone there.
void refuseArticleSoldBySize(SqliteConnection& handle, qint64 productId, const QString& label)
{
    // One active variant is enough to refuse, while inactive ones do not count. The exception
    // leaves through the caller's open transaction, before it has changed any stock.
    if (handle.scalar(QStringLiteral("SELECT 1 FROM product_variants WHERE parent_product_id = ? AND is_active = 1 LIMIT 1"), { productId })
            .isValid())
        throw StockStateException(QStringLiteral("\"%1\" a des variantes : son stock est celui de ses variantes, à modifier dans "
                                                 "l'éditeur de variantes.")
                                      .arg(label));
}

// The ERP's pulls write its own stock figures plus the changes still queued for it: a stock change
// it is not told of would be undone at the next pull, and the ERP's stock would never know it.
// A service keeps no stock, at the till as in the ERP (which would turn it into a stocked article).
void queueErpMovement(SqliteConnection& handle, qint64 productId, const StockProduct& product, qint64 warehouseId, double quantity,
    double unitCost, const QString& label, const QString& nowIso)
{
    if (product.isService)
        return;
    JsonText::OrderedObject payload { { QStringLiteral("product_id"), productId } };
    // An empty ref or label is left out of the payload instead of being sent as an empty text.
    if (!product.ref.isEmpty())
        payload.append({ QStringLiteral("product_ref"), product.ref });
    if (!product.label.isEmpty())
        payload.append({ QStringLiteral("product_label"), product.label });
    payload.append({ QStringLiteral("warehouse_id"), warehouseId });
    payload.append({ QStringLiteral("qty"), quantity });
    // The direction is given twice, by the sign of qty and by type: -2.5 goes out as qty -2.5 with
    // type 1, and 4 as qty 4 with type 0.
    payload.append({ QStringLiteral("type"), quantity < 0 ? 1 : 0 });
    payload.append({ QStringLiteral("movementlabel"), label });
    payload.append({ QStringLiteral("price"), unitCost });
    // Written on the caller's handle, so the queued entry is committed or rolled back together
    // with the stock change it reports.
    handle.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status) "
                                  "VALUES ('stock_movement', 'create', ?, ?, ?, 'pending')"),
        { QString::number(productId), JsonText::writeString(QVariant::fromValue(payload)), nowIso });
}

} // namespace

ProductionStore::ProductionStore(PosDatabase& db)
    : _db(db)
{
}

// Loads a recipe's ingredients in the order they were inserted, completed from the products they
// point to. The LEFT JOIN keeps an ingredient whose product no longer exists.
QList<RecipeIngredient> ProductionStore::_loadHydratedRecipeIngredients(SqliteConnection& handle, const QString& recipeId)
{
    QList<RecipeIngredient> ingredients;
    const QList<QVariantMap> rows = handle.query(
        QStringLiteral("SELECT ri.*, p.label AS product_label, p.cost_price_ht AS product_cost FROM recipe_ingredients ri "
                       "LEFT JOIN products p ON p.id = ri.ingredient_product_id WHERE ri.recipe_id = ? ORDER BY ri.rowid"),
        { recipeId });
    for (QVariantMap row : rows) {
        // The label stored with the ingredient wins; the product's current label only fills an
        // empty one.
        if (row.value(QStringLiteral("ingredient_label")).toString().isEmpty())
            row.insert(QStringLiteral("ingredient_label"), row.value(QStringLiteral("product_label")).toString());
        // This cost is read from the product at each load, so it follows later price changes. It
        // is 0 when the product is gone.
        row.insert(QStringLiteral("ingredient_unit_cost_ht"), row.value(QStringLiteral("product_cost")).toDouble());
        // The two joined columns have served their purpose and are removed, so fromMap gets the
        // ingredient's own fields plus the cost added above.
        row.remove(QStringLiteral("product_label"));
        row.remove(QStringLiteral("product_cost"));
        ingredients.append(RecipeIngredient::fromMap(row));
    }
    return ingredients;
}

QList<ProductRecipe> ProductionStore::getAllRecipes()
{
    // One lease covers the list of recipes and the ingredient query run for each of them.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QList<ProductRecipe> recipes;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM product_recipes ORDER BY updated_at DESC")))
        recipes.append(ProductRecipe::fromMap(row, _loadHydratedRecipeIngredients(handle, row.value(QStringLiteral("id")).toString())));
    return recipes;
}

std::optional<ProductRecipe> ProductionStore::getRecipeForProduct(qint64 productId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // LIMIT 1 relies on saveProductRecipe, which removes the product's earlier recipes before it
    // inserts the new one.
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM product_recipes WHERE product_id = ? LIMIT 1"), { productId });
    if (rows.isEmpty())
        return std::nullopt;
    return ProductRecipe::fromMap(rows.first(), _loadHydratedRecipeIngredients(handle, rows.first().value(QStringLiteral("id")).toString()));
}

// Removes the ingredients before the recipes, because the recipe rows are what tells which
// ingredients belong to the product. The caller must have opened the transaction, or a failure
// halfway would leave a recipe without its ingredients.
void ProductionStore::_deleteRecipesOfProductInTxn(SqliteConnection& handle, qint64 productId)
{
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id FROM product_recipes WHERE product_id = ?"), { productId })) {
        const QString id = row.value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            handle.execute(QStringLiteral("DELETE FROM recipe_ingredients WHERE recipe_id = ?"), { id });
    }
    handle.execute(QStringLiteral("DELETE FROM product_recipes WHERE product_id = ?"), { productId });
}

// Replaces by deleting and inserting again, so an ingredient dropped from the list does not linger
// in the table. The ingredients are inserted in list order, which is the order the loading queries
// give back through rowid.
void ProductionStore::saveProductRecipe(const ProductRecipe& recipe)
{
    const QString recipeId = givenOr(recipe.id, "REC-");
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    _deleteRecipesOfProductInTxn(handle, recipe.product_id);
    // The call above clears by product. This clears by recipe id, in case that id was stored under
    // another product: its old ingredients would otherwise mix with the new ones.
    handle.execute(QStringLiteral("DELETE FROM recipe_ingredients WHERE recipe_id = ?"), { recipeId });
    const QString unit = recipe.yield_unit.trimmed();
    // A yield of zero or less is stored as 1, since recordBatchProduction divides by it. A blank
    // unit becomes "pcs".
    handle.execute(QStringLiteral("INSERT OR REPLACE INTO product_recipes (id, product_id, yield_qty, yield_unit, notes, updated_at) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
        { recipeId, recipe.product_id, recipe.yield_qty > 0 ? recipe.yield_qty : 1.0, unit.isEmpty() ? QStringLiteral("pcs") : unit,
            textOrNull(recipe.notes), IsoDateTime::toText(recipe.updated_at) });
    for (const RecipeIngredient& ingredient : recipe.ingredients) {
        const QString ingredientUnit = ingredient.unit.trimmed();
        // A missing cost override must stay null and not become 0: null lets a batch use the
        // product's own cost, whereas 0 makes the ingredient free.
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO recipe_ingredients (id, recipe_id, ingredient_product_id, ingredient_label, "
                                      "qty_required, unit, cost_override_ht, stock_unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { givenOr(ingredient.id, "RI-"), recipeId, ingredient.ingredient_product_id, ingredient.ingredient_label, ingredient.qty_required,
                ingredientUnit.isEmpty() ? QStringLiteral("pcs") : ingredientUnit,
                ingredient.cost_override_ht ? QVariant(*ingredient.cost_override_ht) : QVariant(), textOrNull(ingredient.stock_unit) });
    }
    transaction.commit();
}

// Deleting the recipe of a product that has none changes nothing and raises no error.
void ProductionStore::deleteProductRecipe(qint64 productId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    _deleteRecipesOfProductInTxn(handle, productId);
    transaction.commit();
}

// Adds the delta inside SQL instead of writing a figure computed earlier, so several moves of one
// product in a transaction add up. The statements set no lower bound: a stock of 3 with a delta of
// -5 becomes -2. The caller provides the transaction and writes the journal row and the ERP entry
// itself.
void ProductionStore::_moveProductionStockInTxn(SqliteConnection& handle, qint64 productId, qint64 warehouseId, double delta,
    const QString& nowIso)
{
    handle.execute(QStringLiteral("UPDATE products SET stock_reel = stock_reel + ? WHERE id = ?"), { delta, productId });
    handle.execute(QStringLiteral("UPDATE product_warehouse_stock SET stock_reel = stock_reel + ?, updated_at = ? "
                                  "WHERE product_id = ? AND warehouse_id = ?"),
        { delta, nowIso, productId, warehouseId });
}

// Consumes the recipe's ingredients scaled to the quantity, adds up their cost, then raises the
// finished product's stock and stores the batch. A product without a recipe consumes nothing: its
// stock rises, the batch cost stays 0 and the journal takes the product's own cost. All stock
// moves and the batch row share one transaction, so a failure at the last ingredient undoes the
// first.
BatchProduction ProductionStore::recordBatchProduction(qint64 productId, double quantity, qint64 warehouseId, const QString& operatorName,
    const std::optional<QString>& notes)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // quantities.
    if (!(quantity > 0))
        throw std::invalid_argument("La quantité produite doit être strictement positive.");
    const QString batchId = prefixedId("BCH-");
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowIso = IsoDateTime::toText(now);
    const qint64 warehouse = warehouseId >= 1 ? warehouseId : _db.stock().activeStockWarehouseId();
    const QString operatorText = operatorName.trimmed().isEmpty() ? QStringLiteral("Boulanger") : operatorName.trimmed();

    BatchProduction batch;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        const StockProduct finished = readStockProduct(handle, productId);
        // Both refusals, for an unknown product and for one sold by size, come before the first
        // write.
        if (!finished.found)
            throw std::runtime_error(QStringLiteral("Produit fini introuvable (#%1).").arg(productId).toStdString());
        refuseArticleSoldBySize(handle, productId, finished.label);

        QString unit = QStringLiteral("pcs");
        double cost = 0;
        const QList<QVariantMap> recipes = handle.query(
            QStringLiteral("SELECT id, yield_qty, yield_unit FROM product_recipes WHERE product_id = ? LIMIT 1"), { productId });
        if (!recipes.isEmpty()) {
            const QVariantMap& recipe = recipes.first();
            double yield = recipe.value(QStringLiteral("yield_qty")).toDouble();
            // A stored yield that is zero, negative or NaN counts as 1, which keeps the division
            // below defined.
            if (!(yield > 0))
                yield = 1;
            const QString yieldUnit = recipe.value(QStringLiteral("yield_unit")).toString().trimmed();
            if (!yieldUnit.isEmpty())
                unit = yieldUnit;
            const QString reason = QStringLiteral("Fournée ") + batchId + QStringLiteral(" : ") + finished.label + QStringLiteral(" (x")
                + NumberText::real(quantity) + QStringLiteral(")");
            const QList<QVariantMap> ingredients = handle.query(
                QStringLiteral("SELECT * FROM recipe_ingredients WHERE recipe_id = ? ORDER BY rowid"), { recipe.value(QStringLiteral("id")) });
            for (const QVariantMap& row : ingredients) {
                const qint64 ingredientId = row.value(QStringLiteral("ingredient_product_id")).toLongLong();
                const double required = row.value(QStringLiteral("qty_required")).toDouble();
                // A line without a product id or a positive quantity takes no stock and adds no
                // cost.
                if (ingredientId < 1 || !(required > 0))
                    continue;
                // Read again for each line, after the earlier lines have moved stock. With 10 in
                // stock and two lines needing 3 of the same ingredient, the journal shows 10 to 7,
                // then 7 to 4.
                const StockProduct ingredient = readStockProduct(handle, ingredientId);
                if (!ingredient.found)
                    continue;
                const QString recipeUnit = row.value(QStringLiteral("unit")).toString();
                QString stockUnit = row.value(QStringLiteral("stock_unit")).toString();
                // An ingredient saved without a stock unit falls back to the converter's default
                // for its recipe unit.
                if (stockUnit.trimmed().isEmpty())
                    stockUnit = UnitConverter::defaultStockUnitFor(recipeUnit);
                double requiredInStock = required;
                const QString family = UnitConverter::unitFamily(recipeUnit);
                // Converts when both units normalize to the same one or share a known family. Two
                // units of family "unknown" are not taken as related just because the word
                // matches; the recipe's number is then used as it stands, as a stock quantity.
                if (UnitConverter::normalizeUnit(recipeUnit) == UnitConverter::normalizeUnit(stockUnit)
                    || (family != QStringLiteral("unknown") && family == UnitConverter::unitFamily(stockUnit)))
                    requiredInStock = UnitConverter::convert(recipeUnit, stockUnit, required);
                // The recipe's quantity is for one yield. With a yield of 10, a batch of 25 and
                // 0.5 stock units required, this gives 25 / 10 * 0.5 = 1.25.
                const double needed = quantity / yield * requiredInStock;
                // Passes over amounts too small to be worth a movement, and NaN too.
                if (!(needed > 1e-12))
                    continue;
                const QVariant override = row.value(QStringLiteral("cost_override_ht"));
                // An override of 0 is honoured; only a null one falls back to the product's cost.
                // Either is a cost per stock unit, as it is multiplied by needed.
                const double unitCost = override.isNull() || !override.isValid() ? ingredient.cost : override.toDouble();
                // An ingredient that is a service gets no movement, but its cost still counts in
                // the batch.
                if (!ingredient.isService) {
                    _moveProductionStockInTxn(handle, ingredientId, warehouse, -needed, nowIso);
                    const QString label = ingredient.label.isEmpty() ? row.value(QStringLiteral("ingredient_label")).toString() : ingredient.label;
                    // The before and after figures come from the product as read ahead of the
                    // update: reading it again here would count the consumption twice.
                    _db.stock()._insertStockMovement(handle,
                        { prefixedId("SM-BATCH-CONS-"), nowIso, ingredientId, ingredient.ref, label, QStringLiteral("batch_consumption"), -needed,
                            ingredient.stock, ingredient.stock - needed, unitCost, reason, operatorText, warehouse });
                    queueErpMovement(handle, ingredientId, ingredient, warehouse, -needed, unitCost, reason, nowIso);
                }
                cost += needed * unitCost;
            }
        }
        // Rounded once after the sum, so that rounding does not build up from one ingredient to
        // the next.
        cost = Rounding::roundTo(cost, 4);
        _moveProductionStockInTxn(handle, productId, warehouse, quantity, nowIso);
        // A batch costing 2.5 for 25 pieces gives 0.1 each. When the recipe is missing or its
        // ingredients cost nothing, the product's own cost is used. The quantity was checked
        // above, so it cannot be zero here.
        const double producedUnitCost = cost > 0 ? Rounding::roundTo(cost / quantity, 4) : finished.cost;
        const QString producedReason = QStringLiteral("Production fournée ") + batchId + QStringLiteral(" (") + finished.label + QStringLiteral(")");
        _db.stock()._insertStockMovement(handle,
            { prefixedId("SM-BATCH-PROD-"), nowIso, productId, finished.ref, finished.label, QStringLiteral("batch_production"), quantity,
                finished.stock, finished.stock + quantity, producedUnitCost, producedReason, operatorText, warehouse });
        queueErpMovement(handle, productId, finished, warehouse, quantity, producedUnitCost, producedReason, nowIso);
        const QVariant notesValue = trimmedOrNull(notes);
        // The label, unit and cost are copied into the batch row, so later edits to the product or
        // recipe do not rewrite them.
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO batch_productions (id, product_id, product_label, warehouse_id, quantity_produced, "
                                      "unit, total_ingredient_cost_ht, operator_name, notes, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { batchId, productId, finished.label, warehouse, quantity, unit, cost, operatorText, notesValue, nowIso });
        transaction.commit();

        // Filled from the values just written, after the commit, so the caller gets the stored
        // batch without reading it back.
        batch.id = batchId;
        batch.product_id = productId;
        batch.product_label = finished.label;
        batch.warehouse_id = warehouse;
        batch.quantity_produced = quantity;
        batch.unit = unit;
        batch.total_ingredient_cost_ht = cost;
        batch.operator_name = operatorText;
        if (notesValue.isValid())
            batch.notes = notesValue.toString();
        batch.created_at = now;
    }
    // Outside the block, so the transaction has ended and the audit entry describes a batch that
    // is really stored.
    _db.recordAudit(QStringLiteral("batch_production"),
        QStringLiteral("Fournée +") + NumberText::real(quantity) + QStringLiteral(" ") + batch.unit + QStringLiteral(" — ") + batch.product_label,
        operatorText, { .amount = batch.total_ingredient_cost_ht, .entityId = QString::number(productId), .entityType = QStringLiteral("product") });
    _db.notifyStockUpdated();
    return batch;
}

QList<BatchProduction> ProductionStore::getBatchProductions()
{
    QList<BatchProduction> batches;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM batch_productions ORDER BY created_at DESC")))
        batches.append(BatchProduction::fromMap(row));
    return batches;
}

// Stores the loss in the unit it was entered in, but moves stock in the stock unit. The waste row,
// stock change, journal row and ERP entry share one transaction and one date.
void ProductionStore::recordWasteLog(const WasteLog& log)
{
    if (!(log.qty > 0))
        throw std::invalid_argument("La quantité de perte doit être strictement positive.");
    const QString id = givenOr(log.id, "WST-");
    const QString stockUnit = UnitConverter::defaultStockUnitFor(log.unit);
    // Should the default stock unit for g be kg, 250 g stays 250 g in the waste row and takes 0.25
    // off the stock. With incompatible units the entered number is used directly.
    const double stockQty = UnitConverter::areCompatible(log.unit, stockUnit) ? UnitConverter::convert(log.unit, stockUnit, log.qty) : log.qty;
    // A valid date on the log is kept, so a loss entered late carries its own date in the journal
    // and the ERP queue too.
    const QString createdAt = IsoDateTime::toText(log.created_at.isValid() ? log.created_at : QDateTime::currentDateTime());
    // The "Admin" fallback serves the journal and the audit; the waste row keeps the operator as
    // given, null if there was none.
    const QString operatorText
        = log.operator_name && !log.operator_name->trimmed().isEmpty() ? log.operator_name->trimmed() : QStringLiteral("Admin");
    const QString reasonLabel = log.reasonLabel();

    QString label;
    double costValue = 0;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        const StockProduct product = readStockProduct(handle, log.product_id);
        // A label given on the log wins over the product's current one.
        label = log.product_label.trimmed().isEmpty() ? product.label : log.product_label.trimmed();
        if (product.found)
            refuseArticleSoldBySize(handle, log.product_id, label);
        // This is the value of the whole loss, not a unit cost. A positive figure on the log is
        // kept; otherwise 0.25 stock units at 8 each give 2.
        costValue = log.cost_value_ht > 0 ? log.cost_value_ht : Rounding::roundTo(stockQty * product.cost, 4);
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO waste_logs (id, product_id, product_label, warehouse_id, qty, unit, reason, "
                                      "cost_value_ht, operator_name, notes, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { id, log.product_id, label, log.warehouse_id, log.qty, log.unit, log.reason, costValue, textOrNull(log.operator_name),
                textOrNull(log.notes), createdAt });
        QString reason = QStringLiteral("Perte (") + reasonLabel + QStringLiteral(")");
        if (log.notes && !log.notes->trimmed().isEmpty())
            reason += QStringLiteral(" — ") + log.notes->trimmed();
        // An unknown product has no stock row to lower and nothing to tell the ERP, yet its waste
        // row is still stored.
        if (product.found) {
            _moveProductionStockInTxn(handle, log.product_id, log.warehouse_id, -stockQty, createdAt);
            queueErpMovement(handle, log.product_id, product, log.warehouse_id, -stockQty, product.cost, reason, createdAt);
        }
        _db.stock()._insertStockMovement(handle,
            { prefixedId("SM-WST-"), createdAt, log.product_id, product.ref, label, QStringLiteral("perte"), -stockQty, product.stock,
                product.stock - stockQty, product.cost, reason, operatorText, log.warehouse_id });
        transaction.commit();
    }
    // The audit text shows the quantity and unit as entered, not the converted stock quantity.
    _db.recordAudit(QStringLiteral("waste_log"),
        QStringLiteral("Perte ") + NumberText::real(log.qty) + QStringLiteral(" ") + log.unit + QStringLiteral(" — ") + label + QStringLiteral(" (")
            + reasonLabel + QStringLiteral(")"),
        operatorText, { .amount = costValue, .entityId = QString::number(log.product_id), .entityType = QStringLiteral("product") });
    _db.notifyStockUpdated();
}

QList<WasteLog> ProductionStore::getWasteLogs()
{
    QList<WasteLog> logs;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM waste_logs ORDER BY created_at DESC")))
        logs.append(WasteLog::fromMap(row));
    return logs;
}

// Stores the order and, in the same transaction, books its deposit on the open shift, so neither
// is kept without the other if a statement fails. With no open local shift, no shift figure
// changes and the deposit stays on the order and in the audit.
CakeOrder ProductionStore::createCakeOrder(const CakeOrder& order)
{
    const QString id = givenOr(order.id, "GAT-");
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowIso = IsoDateTime::toText(now);
    const bool hasDeposit = Money::isPositive(order.deposit_paid_ttc);
    bool shiftChanged = false;
    CakeOrder stored;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // Drawn only when the order brings no ref of its own, and on this transaction's handle, so
        // that the numbering belongs to the same unit of work as the order.
        const QString ref = order.order_ref.trimmed().isEmpty() ? _db.fiscal().nextMonotonicFiscalRefInTxn(handle, QStringLiteral("GAT"))
                                                                : order.order_ref.trimmed();
        stored = order.copyWith(id, ref, now);
        // The INSERT is built from the keys of toMap(), so each key must be a column of
        // cake_orders: a field added to the map without its column makes the statement fail.
        QVariantMap row = stored.toMap();
        row.insert(QStringLiteral("updated_at"), nowIso);
        // Names, marks and values all follow this one list, which keeps each value in its own
        // column's position.
        const QStringList columns = row.keys();
        QStringList marks;
        QVariantList values;
        for (const QString& column : columns) {
            marks << QStringLiteral("?");
            values << row.value(column);
        }
        // The column names are the record's own keys, never outside text.
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO cake_orders (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
            values);
        if (hasDeposit) {
            // Picks the latest open shift that is not remote; a null is_remote counts as local.
            const QString shiftId
                = handle.scalar(QStringLiteral("SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1")).toString();
            if (!shiftId.isEmpty()) {
                // " Card " is matched as "card", and a missing method counts as cash.
                const QString method = order.deposit_payment_method ? order.deposit_payment_method->trimmed().toLower() : QStringLiteral("cash");
                const double deposit = order.deposit_paid_ttc;
                const char* column = nullptr;
                if (method == QStringLiteral("card"))
                    column = "total_card_sales";
                else if (method == QStringLiteral("check"))
                    column = "total_check_sales";
                else if (method == QStringLiteral("transfer"))
                    column = "total_transfer_sales";
                else if (method == QStringLiteral("mobilepay") || method == QStringLiteral("mobile_pay"))
                    column = "total_mobile_pay_sales";
                // Any method not listed above, not just cash, leaves column null and is booked as
                // cash put into the drawer.
                if (column) {
                    // A column name cannot be a bound parameter, so it is put into the text, from
                    // the fixed names above. Both %1 marks receive it, and COALESCE makes a null
                    // total start at 0.
                    handle.execute(QStringLiteral("UPDATE shifts SET %1 = COALESCE(%1, 0) + ? WHERE id = ?").arg(QString::fromLatin1(column)),
                        { deposit, shiftId });
                } else {
                    // A cash deposit is written twice, as a movement line and in the shift's
                    // cash_in total. Both must change together for the lines to add up to the
                    // total.
                    handle.execute(QStringLiteral("INSERT INTO cash_movements (id, shift_id, type, amount, reason, cashier_name, created_at) "
                                                  "VALUES (?, ?, 'in', ?, ?, ?, ?)"),
                        { QUuid::createUuid().toString(QUuid::WithoutBraces), shiftId, deposit,
                            QStringLiteral("Acompte commande gâteau ") + ref + QStringLiteral(" (") + order.customer_name + QStringLiteral(")"),
                            QStringLiteral("Pâtisserie"), nowIso });
                    handle.execute(QStringLiteral("UPDATE shifts SET cash_in = COALESCE(cash_in, 0) + ? WHERE id = ?"), { deposit, shiftId });
                }
                shiftChanged = true;
            }
        }
        transaction.commit();
    }
    // Waits for the commit, so that listeners reading the shift find the deposit in it.
    if (shiftChanged)
        _db.notifyShiftUpdated();
    const AuditLogOptions options { .amount = hasDeposit ? order.deposit_paid_ttc : order.total_ttc, .entityId = id,
        .entityType = QStringLiteral("cake_order") };
    // One audit entry per order: with a deposit, the deposit entry takes the place of the creation
    // entry and carries the deposit as its amount instead of the order total.
    if (hasDeposit)
        _db.recordAudit(QStringLiteral("cake_order_deposit"),
            QStringLiteral("Acompte commande ") + stored.order_ref + QStringLiteral(" — ") + stored.customer_name + QStringLiteral(" (")
                + stored.cake_description + QStringLiteral(")"),
            QStringLiteral("Pâtisserie"), options);
    else
        _db.recordAudit(QStringLiteral("cake_order_create"),
            QStringLiteral("Commande gâteau ") + stored.order_ref + QStringLiteral(" — ") + stored.customer_name, QStringLiteral("Pâtisserie"),
            options);
    return stored;
}

QList<CakeOrder> ProductionStore::getCakeOrders()
{
    QList<CakeOrder> orders;
    // Soonest pickup first, unlike the batch and waste lists, which start with the newest record.
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM cake_orders ORDER BY pickup_date_time ASC")))
        orders.append(CakeOrder::fromMap(row));
    return orders;
}

void ProductionStore::updateCakeOrderStatus(const QString& orderId, const QString& status, const std::optional<QString>& linkedSaleId)
{
    // The values are matched to TradeOrderStatusAudit by position: table, details prefix, action,
    // user name, entity type. All five are plain C strings, so two swapped ones would still
    // compile.
    _updateTradeOrderStatus({ "cake_orders", "Statut commande gâteau -> ", "cake_order_status", "Pâtisserie", "cake_order" }, orderId, status, linkedSaleId);
}
