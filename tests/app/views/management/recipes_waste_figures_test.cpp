/*
 * Checks the figures behind recipe sheets without opening the panel: reading numbers and units,
 * costing a sheet from the editor's form, and building, filtering and summing up the rows of the
 * list. The builders make products, ingredient lines and sheets in memory, and the products are
 * indexed by id where a cost or a name has to be looked up. Most cases sit at an edge, such as an
 * unreadable number, a yield of 0 or a sheet whose product is gone.
 */
#include "test_support.h"

#include <cmath>

#include <QWidget>

#include "config/app_theme.h"
#include "views/management/recipe_editor_draft.h"
#include "views/management/recipes_waste_figures.h"

namespace {

using namespace RecipesWaste;

Product article(qint64 id, const QString& label, double priceHt, double cost, const QString& category = QStringLiteral("Plats"))
{
    return Product::fromMap({{"id", id}, {"ref", QStringLiteral("REF-%1").arg(id)}, {"label", label}, {"price_ht", priceHt},
        {"price_ttc", priceHt * 1.1}, {"cost_price_ht", cost}, {"category", category}});
}

// The cost is per base unit, the kilo or the litre, whatever unit the quantity is in: 500 g at 8
// costs 4.
RecipeIngredient line(qint64 productId, const QString& label, double qty, const QString& unit, double unitCost)
{
    RecipeIngredient l;
    l.id = QStringLiteral("RI-%1").arg(productId);
    l.ingredient_product_id = productId;
    l.ingredient_label = label;
    l.qty_required = qty;
    l.unit = unit;
    l.ingredient_unit_cost_ht = unitCost;
    return l;
}

ProductRecipe sheet(const QString& id, qint64 productId, double yield, const QList<RecipeIngredient>& lines)
{
    ProductRecipe r;
    r.id = id;
    r.product_id = productId;
    r.yield_qty = yield;
    r.ingredients = lines;
    return r;
}

TEST(RecipesWasteFiguresTest, NumbersUnitsAndMarginBands)
{
    struct Number {
        QString text;
        double expected;
    };
    // The -1 is the fallback for text that is not a finite number; 1e400 is too large for a double
    // and falls back too. A negative number is still a number, so "-2" is returned as read.
    for (const Number& n : QList<Number>{{"1,5", 1.5}, {" 1.5 ", 1.5}, {"0,125", 0.125}, {"", -1}, {"abc", -1}, {"nan", -1},
             {"inf", -1}, {"1e400", -1}, {"-2", -2}}) {
        SCOPED_TRACE(n.text.toStdString());
        EXPECT_DOUBLE_EQ(parseDecimal(n.text, -1), n.expected);
    }
    struct Unit {
        QString stored;
        QString yield;
        QString ingredient;
    };
    // A stored unit is trimmed, compared without case and matched to a choice of the list;
    // otherwise the given default is used. The lists differ: "Portion" is a yield unit but falls
    // back to g for an ingredient, while "g" falls back to pcs as a yield.
    for (const Unit& u : QList<Unit>{{"g", "pcs", "g"}, {"litre", "L", "L"}, {"l", "L", "L"}, {"kilo", "kg", "kg"}, {"Portion", "portion", "g"},
             {"mg", "pcs", "g"}, {"dl", "pcs", "g"}, {"pièce", "pcs", "pcs"}, {"grammes", "pcs", "g"}, {"  KG ", "kg", "kg"}}) {
        SCOPED_TRACE(u.stored.toStdString());
        EXPECT_EQ(RecipeEditorDraft::normalizeUnitChoice(u.stored, RecipeEditorDraft::yieldUnits(), QStringLiteral("pcs")), u.yield);
        EXPECT_EQ(RecipeEditorDraft::normalizeUnitChoice(u.stored, RecipeEditorDraft::ingredientUnits(), QStringLiteral("g")), u.ingredient);
    }
    QWidget theme;
    // Both limits belong to the better band: 60 is green, 35 is orange, and anything below 35 is
    // red. A margin that is not a number satisfies no comparison and ends up red as well.
    EXPECT_EQ(marginColour(&theme, 60), AppTheme::primaryGreenOf(&theme));
    EXPECT_EQ(marginColour(&theme, 59.99), AppTheme::accentOrangeOf(&theme));
    EXPECT_EQ(marginColour(&theme, 35), AppTheme::accentOrangeOf(&theme));
    EXPECT_EQ(marginColour(&theme, 34.9), AppTheme::accentRedOf(&theme));
    EXPECT_EQ(marginColour(&theme, std::nan("")), AppTheme::accentRedOf(&theme));
    // 42.25 lies exactly halfway and is rounded up to 42.3; rounding to the even digit would give
    // 42.2.
    EXPECT_EQ(percentText(42.25), QStringLiteral("42.3 %"));
    EXPECT_EQ(percentText(0), QStringLiteral("0.0 %"));
    EXPECT_EQ(reasonOf(QStringLiteral(" CASSE ")).label, QStringLiteral("Casse"));
    // An unknown reason is shown as "Autre" instead of failing.
    EXPECT_EQ(reasonOf(QStringLiteral("vol")).label, QStringLiteral("Autre"));
}

TEST(RecipesWasteFiguresTest, PreviewSheetCostsToTheCent)
{
    const QList<Product> products{article(1, QStringLiteral("Tajine"), 10, 0), article(2, QStringLiteral("Farine"), 0, 20),
        article(3, QStringLiteral("Beurre"), 0, 95.5), article(4, QStringLiteral("Lait"), 0, 9.9)};
    const auto byProduct = byId(products);
    RecipeEditorDraft::Form form;
    form.productId = 1;
    form.yieldText = QStringLiteral("3");
    form.yieldUnit = QStringLiteral("portion");
    form.notes = QStringLiteral("  ");
    // Each row is id, product, quantity, unit and forced cost, the numbers still being text as
    // typed. The last two rows are there to be dropped: one has a quantity of 0, the other no
    // product.
    form.rows = {{QStringLiteral("RI-a"), 2, QStringLiteral("250"), QStringLiteral("g"), QString()},
        {QStringLiteral("RI-b"), 3, QStringLiteral("50"), QStringLiteral("g"), QStringLiteral("80,00")},
        {QStringLiteral("RI-c"), 4, QStringLiteral("33"), QStringLiteral("cl"), QStringLiteral("abc")},
        {QStringLiteral("RI-d"), 4, QStringLiteral("0"), QStringLiteral("L"), QString()},
        {QStringLiteral("RI-e"), std::nullopt, QStringLiteral("5"), QStringLiteral("g"), QString()}};
    const ProductRecipe recipe = RecipeEditorDraft::previewRecipe(form, byProduct);
    EXPECT_TRUE(recipe.id.startsWith(QStringLiteral("REC-")));
    // Notes made only of blanks count as no notes.
    EXPECT_FALSE(recipe.notes.has_value());
    ASSERT_EQ(recipe.ingredients.size(), 3) << "rows without product or quantity stay out";
    // 0.25 kg x 20.00 + 0.05 kg x 80.00 (forced) + 0.33 l x 9.90 (unreadable forced cost: the product's)
    EXPECT_EQ(AppTheme::formatCurrency(recipe.ingredients.at(0).lineCostHt()), QStringLiteral("5,00 DH"));
    EXPECT_EQ(AppTheme::formatCurrency(recipe.ingredients.at(1).lineCostHt()), QStringLiteral("4,00 DH"));
    EXPECT_EQ(AppTheme::formatCurrency(recipe.ingredients.at(2).lineCostHt()), QStringLiteral("3,27 DH"));
    // The sum uses unrounded line costs: 5 + 4 + 3.267 = 12.267, shown as 12,27. Divided by the
    // yield of 3 it gives 4.089, shown as 4,09.
    EXPECT_EQ(AppTheme::formatCurrency(recipe.batchCostHt()), QStringLiteral("12,27 DH"));
    EXPECT_EQ(AppTheme::formatCurrency(recipe.theoreticalCostHt()), QStringLiteral("4,09 DH"));
    // The lines of the preview carry the id generated for the recipe itself.
    EXPECT_EQ(recipe.ingredients.at(1).recipe_id, recipe.id);
    EXPECT_EQ(recipe.ingredients.at(0).ingredient_label, QStringLiteral("Farine"));

    // A forced cost of 0 makes the line free; an unreadable or empty yield counts as 1, 0 as 0.0001.
    form.rows = {{QStringLiteral("RI-a"), 2, QStringLiteral("1"), QStringLiteral("kg"), QStringLiteral("0")}};
    EXPECT_DOUBLE_EQ(RecipeEditorDraft::previewRecipe(form, byProduct).batchCostHt(), 0);
    // Without a forced cost the product's own 20 per kilo applies again, and the unreadable yield
    // counts as 1, so 1 kg costs 20 per unit.
    form.rows.first().costText.clear();
    form.yieldText = QStringLiteral("abc");
    EXPECT_DOUBLE_EQ(RecipeEditorDraft::previewRecipe(form, byProduct).theoreticalCostHt(), 20);
    form.yieldText = QStringLiteral("0");
    // The yield is kept just above 0 because the cost per unit divides by it.
    EXPECT_DOUBLE_EQ(RecipeEditorDraft::previewRecipe(form, byProduct).yield_qty, 0.0001);
}

TEST(RecipesWasteFiguresTest, RowsFiltersSearchAndSummary)
{
    // The lowercase "tarte" tells a sort by character code from an alphabetical one: by code it
    // comes after "Semoule".
    const QList<Product> products{article(1, QStringLiteral("tarte"), 20, 3, QStringLiteral("Pâtisserie")),
        article(2, QStringLiteral("Baguette"), 0, 0.4, QStringLiteral("Pain")), article(3, QStringLiteral("Couscous"), 50, 12),
        article(4, QStringLiteral("Semoule"), 0, 8, QStringLiteral("Épicerie"))};
    // REC-9 belongs to a product that is not in the list and has a yield of 0, which makes it the
    // orphan of the checks below.
    const QList<ProductRecipe> recipes{sheet(QStringLiteral("REC-3"), 3, 2, {line(4, QStringLiteral("Semoule fine"), 1, QStringLiteral("kg"), 8)}),
        sheet(QStringLiteral("REC-9"), 9, 0, {line(4, QString(), 500, QStringLiteral("g"), 8)}),
        sheet(QStringLiteral("REC-2"), 2, 10, {line(4, QString(), 2, QStringLiteral("kg"), 8)})};
    const auto titles = [](const QList<RecipeRow>& rows) {
        QStringList t;
        for (const RecipeRow& r : rows)
            t << r.title();
        return t;
    };
    struct Case {
        const char* what;
        RecipeFilter filter;
        QString search;
        QStringList titles;
    };
    // The two filters search different fields. The sheets filter finds ingredient labels and refs
    // but not categories; the full list finds categories but not ingredients. The full list is
    // built from the products, so the orphan sheet is missing there and appears as "Article #9"
    // only among the sheets.
    for (const Case& c : QList<Case>{
             {"sheets in their order, the orphan included", RecipeFilter::recipes, QString(), {"Couscous", "Article #9", "Baguette"}},
             {"sheets by ingredient label", RecipeFilter::recipes, QStringLiteral(" FINE"), {"Couscous"}},
             {"sheets by ref", RecipeFilter::recipes, QStringLiteral("ref-2"), {"Baguette"}},
             {"sheets not by category", RecipeFilter::recipes, QStringLiteral("pain"), {}},
             {"all: sheets first, then by character code", RecipeFilter::all, QString(), {"Baguette", "Couscous", "Semoule", "tarte"}},
             {"all by category", RecipeFilter::all, QStringLiteral("pâtis"), {"tarte"}},
             {"all not by ingredient", RecipeFilter::all, QStringLiteral("fine"), {}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(titles(recipeRows(products, recipes, c.filter, c.search)), c.titles);
    }
    // The sheets keep their given order, so index 1 is REC-9. Without a product it has no price,
    // and its margin is 0 instead of a division by zero.
    const RecipeRow orphan = recipeRows(products, recipes, RecipeFilter::recipes, QString()).at(1);
    EXPECT_DOUBLE_EQ(orphan.price(), 0);
    EXPECT_DOUBLE_EQ(orphan.margin(), 0);
    EXPECT_DOUBLE_EQ(orphan.cost(), 4) << "a yield of 0 counts the whole batch per unit";
    // A product without a sheet takes its own cost price, 3, so the margin is (20 - 3) / 20 = 85
    // %.
    const RecipeRow plain = recipeRows(products, recipes, RecipeFilter::all, QStringLiteral("tarte")).first();
    EXPECT_DOUBLE_EQ(plain.cost(), 3);
    EXPECT_DOUBLE_EQ(plain.margin(), 85);

    const RecipeSummary summary = summaryOf(recipes, byId(products));
    EXPECT_EQ(summary.count, 3);
    // Couscous costs 8 / 2 = 4 per unit, the orphan 4, and the baguette 16 / 10 = 1.6. The average
    // covers all three, priced or not.
    EXPECT_DOUBLE_EQ(summary.averageCost, (4 + 4 + 1.6) / 3);
    ASSERT_TRUE(summary.averageMargin.has_value());
    // Only sheets with a price enter the average margin: (50 - 4) / 50 = 92 %. With no products at
    // all there is nothing to average, so the value is absent rather than 0.
    EXPECT_DOUBLE_EQ(*summary.averageMargin, 92) << "only the couscous has a price HT";
    EXPECT_FALSE(summaryOf(recipes, {}).averageMargin.has_value());
    // An empty label on the line is replaced by the product's label, and by the id when the
    // product is unknown.
    EXPECT_EQ(ingredientName(recipes.at(1).ingredients.first(), byId(products)), QStringLiteral("Semoule"));
    EXPECT_EQ(ingredientName(line(77, QString(), 1, "g", 0), byId(products)), QStringLiteral("Ingrédient #77"));
}

} // namespace
