/*
 * Checks the calculations and texts behind the bakery views on values built in memory, with no
 * database, window or event loop. Typed numbers are parsed, a recipe is scaled into a batch
 * preview, and batches and cake orders are turned into display rows. Products and recipes are
 * passed in as hashes keyed by id, and the current time is passed as an argument, so the results
 * depend on the inputs alone. Much of the checking concerns fallbacks: an unknown product, an
 * absent recipe, a zero yield or an absent reference.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "views/management/bakery_batch_model.h"
#include "views/management/bakery_text.h"
#include "views/management/cake_order_model.h"
#include "views/management/production_batch_preview.h"

namespace {

// Sets no unit on the product, so the stock unit in a preview comes from the recipe line or from
// the conversion.
Product ingredient(qint64 id, const QString& label, double stock, double cost)
{
    return Product::fromMap({{"id", id}, {"ref", QStringLiteral("ING%1").arg(id)}, {"label", label}, {"stock_reel", stock}, {"cost_price_ht", cost}});
}

// The stock unit and label are optional because a line can carry its own. The label matters when
// the product is not in the hash given to the preview.
RecipeIngredient line(qint64 productId, double qty, const QString& unit, std::optional<QString> stockUnit = std::nullopt,
                      const QString& label = QString())
{
    RecipeIngredient l;
    l.ingredient_product_id = productId;
    l.qty_required = qty;
    l.unit = unit;
    l.stock_unit = stockUnit;
    l.ingredient_label = label;
    return l;
}

TEST(BakeryTextTest, ReadsTypedNumbersAndWritesQuantities)
{
    // Comma and point both mark decimals, and spaces are dropped, even between thousands.
    // Unreadable text and "nan" become 0, while a negative number keeps its sign so that the
    // caller can refuse it.
    const QList<QPair<QString, double>> typed{{"12,5", 12.5}, {"1 000", 1000}, {" 2.25 ", 2.25}, {"abc", 0}, {"", 0}, {"-3", -3}, {"nan", 0}};
    for (const auto& [text, value] : typed)
        EXPECT_DOUBLE_EQ(BakeryText::parseNumber(text), value) << text.toStdString();
    EXPECT_EQ(BakeryText::quantity(20), QStringLiteral("20"));
    EXPECT_EQ(BakeryText::quantity(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(BakeryText::quantity(0.125), QStringLiteral("0.125"));
    // Tiny remainders of floating-point arithmetic must not show, while 0.125 above keeps its
    // three decimals.
    EXPECT_EQ(BakeryText::quantity(2.0000004), QStringLiteral("2"));
}

TEST(ProductionBatchPreviewTest, ConvertsToTheStockUnitAndScalesByTheYield)
{
    const QHash<qint64, Product> products{{5, ingredient(5, QStringLiteral("Farine T55"), 25, 8)},
                                          {6, ingredient(6, QStringLiteral("Levure"), 2, 30)}};
    ProductRecipe recipe;
    recipe.yield_qty = 10;
    recipe.yield_unit = QStringLiteral(" pcs ");
    // Six lines go in and four come out: the one with product id 0 and the one with quantity 0 are
    // skipped. Results are therefore indexed by their place among the kept lines.
    recipe.ingredients = {line(5, 250, QStringLiteral("g")),
                          // No common family: taken as it stands, in kg.
                          line(6, 1, QStringLiteral("sachet"), QStringLiteral("kg")),
                          line(0, 3, QStringLiteral("g")), line(5, 0, QStringLiteral("g")),
                          line(77, 2, QStringLiteral("pcs"), std::nullopt, QStringLiteral("Oeufs")), line(78, 1, QStringLiteral("pcs"))};

    const ProductionBatchPreview preview = ProductionBatchPreview::of(recipe, 20, products);
    ASSERT_EQ(preview.lines.size(), 4);
    EXPECT_EQ(preview.lines[0].stockUnit, QStringLiteral("kg"));
    // 20 pieces from a yield of 10 double the line: 2 x 250 g = 500 g = 0.5 kg. That costs 0.5 x 8
    // = 4 and leaves 25 - 0.5 = 24.5.
    EXPECT_DOUBLE_EQ(preview.lines[0].deductQty, 0.5);
    EXPECT_DOUBLE_EQ(preview.lines[0].lineCostHt, 4);
    EXPECT_DOUBLE_EQ(preview.lines[0].projectedStock, 24.5);
    EXPECT_EQ(preview.lines[1].stockUnit, QStringLiteral("kg"));
    // A sachet cannot be converted to kg, so 1 x 2 is deducted as 2 kg, which uses up the stock of
    // 2 and costs 2 x 30 = 60.
    EXPECT_DOUBLE_EQ(preview.lines[1].deductQty, 2);
    EXPECT_DOUBLE_EQ(preview.lines[1].projectedStock, 0);
    // Not loaded: no stock, its own label or its id.
    EXPECT_EQ(preview.lines[2].label, QStringLiteral("Oeufs"));
    // 2 x 2 = 4 pieces from a stock counted as 0 gives -4. A shortage is shown as a negative
    // projection and is not clamped.
    EXPECT_DOUBLE_EQ(preview.lines[2].projectedStock, -4);
    EXPECT_EQ(preview.lines[3].label, QStringLiteral("Ingrédient #78"));
    // The two ingredients that are not in the hash add nothing to the cost.
    EXPECT_DOUBLE_EQ(preview.totalCostHt, 4 + 60);
    // The divisor is the quantity produced, 20, and not the recipe's yield of 10, so one piece
    // costs 3.20.
    EXPECT_DOUBLE_EQ(preview.costPerUnitHt, 64.0 / 20);
    EXPECT_EQ(ProductionBatchPreview::yieldUnitOf(recipe), QStringLiteral("pcs"));

    recipe.yield_qty = 0; // read as a yield of 1
    // With the yield read as 1, a quantity of 2 takes 2 x 250 g = 0.5 kg. This also avoids a
    // division by zero.
    EXPECT_DOUBLE_EQ(ProductionBatchPreview::of(recipe, 2, products).lines[0].deductQty, 0.5);
    // Producing nothing and having no recipe both give an empty preview rather than an error, and
    // the unit then falls back to pcs.
    EXPECT_TRUE(ProductionBatchPreview::of(recipe, 0, products).lines.isEmpty());
    EXPECT_TRUE(ProductionBatchPreview::of(std::nullopt, 5, products).lines.isEmpty());
    EXPECT_EQ(ProductionBatchPreview::yieldUnitOf(std::nullopt), QStringLiteral("pcs"));
}

TEST(BakeryBatchRowTest, TitleCostsOperatorAndRecipeBadge)
{
    const QHash<qint64, Product> products{{3, ingredient(3, QStringLiteral("Croissant"), 0, 0)}};
    QHash<qint64, ProductRecipe> recipes;
    // No cost, operator or notes are set, so the first row shows what a batch with the bare
    // minimum displays.
    BatchProduction batch;
    batch.id = QStringLiteral("BCH-1");
    batch.product_id = 3;
    batch.quantity_produced = 50;
    batch.unit = QStringLiteral("pcs");
    batch.created_at = QDateTime(QDate(2026, 3, 4), QTime(6, 5));
    BakeryBatchRow row = BakeryBatchRow::of(batch, products, recipes);
    EXPECT_EQ(row.title, QStringLiteral("Croissant"));
    EXPECT_EQ(row.quantityBadge, QStringLiteral("+50 pcs"));
    // A zero cost is still written out, but without highlight, and the cost per unit is left
    // empty.
    EXPECT_EQ(row.costText, QStringLiteral("0,00 DH"));
    EXPECT_FALSE(row.costHighlighted);
    EXPECT_TRUE(row.unitCostText.isEmpty());
    EXPECT_FALSE(row.bomDeducted);
    EXPECT_EQ(row.operatorName, QStringLiteral("Boulanger"));
    EXPECT_EQ(row.createdText, QStringLiteral("04/03/2026 06:05"));

    // Id 99 is in no product hash, so the title falls back to the number. The cost per unit is
    // 12.5 / 50 = 0.25.
    batch.product_id = 99;
    batch.total_ingredient_cost_ht = 12.5;
    batch.operator_name = QStringLiteral("  Hamid ");
    batch.notes = QStringLiteral("  Four 2 ");
    // The recipe has no ingredients: an entry under the batch's product id is what the row is
    // given to go by.
    recipes.insert(99, ProductRecipe());
    row = BakeryBatchRow::of(batch, products, recipes);
    EXPECT_EQ(row.title, QStringLiteral("Article #99"));
    EXPECT_TRUE(row.costHighlighted);
    EXPECT_EQ(row.unitCostText, QStringLiteral("0,25 DH / pcs"));
    EXPECT_TRUE(row.bomDeducted);
    EXPECT_EQ(row.operatorName, QStringLiteral("Hamid"));
    EXPECT_EQ(row.notes, QStringLiteral("Four 2"));
}

TEST(CakeOrderRowTest, PickupToneActionsAndFilter)
{
    // A fixed noon keeps the day boundaries stable: one hour later is still the same day, whatever
    // the real clock says.
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
    const auto order = [](const QString& id, const QString& status, const QDateTime& pickup) {
        CakeOrder o;
        o.id = id;
        o.status = status;
        o.pickup_date_time = pickup;
        o.total_ttc = 300;
        o.deposit_paid_ttc = 100;
        return o;
    };
    struct Case {
        QString status;
        QDateTime pickup;
        CakeOrderRow::Pickup tone;
        QList<CakeOrderRow::Action> actions;
    };
    // The actions shrink as an order advances, from three when booked to one when ready and none
    // once it is picked up or cancelled. A past pickup time is overdue for a booked order, but
    // closed orders get the neutral tone. The second status has spaces and capitals to show that
    // it is normalised before it is compared.
    const QList<Case> cases{
        {"booked", now.addSecs(-3600), CakeOrderRow::Pickup::overdue, {CakeOrderRow::prep, CakeOrderRow::ready, CakeOrderRow::checkout}},
        {" In_Production ", now.addSecs(3600), CakeOrderRow::Pickup::today, {CakeOrderRow::ready, CakeOrderRow::checkout}},
        {"ready", now.addDays(1), CakeOrderRow::Pickup::later, {CakeOrderRow::checkout}},
        {"picked_up", now.addSecs(-3600), CakeOrderRow::Pickup::later, {}},
        {"cancelled", now.addSecs(-3600), CakeOrderRow::Pickup::later, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        const CakeOrderRow row = CakeOrderRow::of(order(QStringLiteral("GAT-x"), c.status, c.pickup), now);
        EXPECT_EQ(row.pickup, c.tone);
        EXPECT_EQ(row.actions, c.actions);
    }
    // Without a linked sale the badge says only that the order was collected, and without a
    // reference the id stands in for it. Both texts change once those fields are set below.
    CakeOrder done = order(QStringLiteral("GAT-id"), QStringLiteral("picked_up"), now);
    EXPECT_EQ(CakeOrderRow::of(done, now).doneBadge, QStringLiteral("Commande retirée"));
    EXPECT_EQ(CakeOrderRow::of(done, now).refText, QStringLiteral("GAT-id"));
    done.linked_sale_id = QStringLiteral("S-1");
    done.order_ref = QStringLiteral("GAT-2026-000004");
    EXPECT_EQ(CakeOrderRow::of(done, now).doneBadge, QStringLiteral("Retirée & Encaissée"));
    EXPECT_EQ(CakeOrderRow::of(done, now).refText, QStringLiteral("GAT-2026-000004"));
    EXPECT_EQ(CakeOrderRow::of(done, now).pickupText, QStringLiteral("Retrait : 10/05/2026 à 12:00"));

    const QList<CakeOrder> all{order("a", "booked", now), order("b", "picked_up", now), order("c", "cancelled", now)};
    // "all" is a keyword and not a status: it keeps closed orders too. Other values keep the
    // orders with that status, and no match gives an empty list.
    EXPECT_EQ(CakeOrderModel::filtered(all, QStringLiteral("all")).size(), 3);
    ASSERT_EQ(CakeOrderModel::filtered(all, QStringLiteral("picked_up")).size(), 1);
    EXPECT_EQ(CakeOrderModel::filtered(all, QStringLiteral("picked_up")).first().id, QStringLiteral("b"));
    EXPECT_TRUE(CakeOrderModel::filtered(all, QStringLiteral("ready")).isEmpty());
}

} // namespace
