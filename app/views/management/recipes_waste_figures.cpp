/*
 * Turns products, recipe sheets and waste logs into the figures, colours, names and rows that the
 * recipes and waste views draw. The functions are free and share no state beyond one constant
 * table of reasons. recipeRows joins sheets to products by product id into rows that work out
 * price, cost and margin when asked, while summaryOf averages over the sheets. Both reach the
 * margin through marginOf, so a card and the average follow the same rule. Names fall back in
 * steps: own label, catalogue label, then a text built from the id.
 */
#include "views/management/recipes_waste_figures.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

#include "config/app_theme.h"
#include "utils/checked_number.h"
#include "utils/rounding.h"
#include "views/management/product_form_fields.h"

namespace RecipesWaste {

double parseDecimal(const QString& text, double fallback)
{
    // The comma is replaced before parsing, so " 12,5 " is read as 12.5.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return CheckedNumber::realFromText(t).value_or(fallback);
}

QString percentText(double value)
{
    // NaN and infinity, which a division upstream could produce, are shown as "0.0 %".
    return Rounding::fixedText(std::isfinite(value) ? value : 0.0, 1) + QStringLiteral(" %");
}

QString fieldAmount(double value)
{
    return Rounding::fixedText(value, 2);
}

QColor marginColour(const QWidget* theme, double margin)
{
    // Bands are tested from the top down, so the second test needs no upper bound: 60 is green,
    // 59.9 orange, 34.9 red. NaN fails both comparisons and falls through to red.
    if (margin >= 60)
        return AppTheme::primaryGreenOf(theme);
    if (margin >= 35)
        return AppTheme::accentOrangeOf(theme);
    return AppTheme::accentRedOf(theme);
}

double marginOf(double price, double cost)
{
    // Price 10 and cost 4 give 60; cost 12 gives -20, so a loss shows as a negative margin. The
    // guard avoids a division by zero.
    return price > 0 ? (price - cost) / price * 100 : 0;
}

const QList<Reason>& reasons()
{
    // "autre" must stay last, because reasonOf returns the last entry for an unknown code. The
    // codes must stay trimmed and lower case, as they are compared with a normalized key.
    static const QList<Reason> table{
        {QStringLiteral("peremption"), QStringLiteral("Péremption"), QStringLiteral("event_busy")},
        {QStringLiteral("casse"), QStringLiteral("Casse"), QStringLiteral("image")},
        {QStringLiteral("invendu"), QStringLiteral("Invendu"), QStringLiteral("remove_circle_outline")},
        {QStringLiteral("erreur_cuisine"), QStringLiteral("Erreur cuisine"), QStringLiteral("soup_kitchen")},
        {QStringLiteral("autre"), QStringLiteral("Autre"), QStringLiteral("help_outline")},
    };
    return table;
}

QString normalizedReason(const QString& code)
{
    return code.trimmed().toLower();
}

Reason reasonOf(const QString& code)
{
    // " Casse " becomes "casse" and finds its entry; an empty code matches none and ends as
    // "autre".
    const QString key = normalizedReason(code);
    for (const Reason& r : reasons())
        if (r.code == key)
            return r;
    return reasons().last();
}

QColor reasonColour(const QWidget* theme, const QString& code)
{
    // Going through reasonOf first means an unknown code takes the same muted colour as "autre",
    // which is the final return.
    const QString key = reasonOf(code).code;
    if (key == QLatin1String("peremption"))
        return AppTheme::accentRedOf(theme);
    if (key == QLatin1String("casse"))
        return AppTheme::accentOrangeOf(theme);
    if (key == QLatin1String("invendu"))
        return AppTheme::accentBlueOf(theme);
    if (key == QLatin1String("erreur_cuisine"))
        return ProductFormFields::violetOf(theme);
    return AppTheme::textMutedOf(theme);
}

QString wasteProductName(const WasteLog& log, const QHash<qint64, Product>& products)
{
    // A label made of blanks counts as missing, so the catalogue is tried next.
    if (!log.product_label.trimmed().isEmpty())
        return log.product_label.trimmed();
    const auto it = products.constFind(log.product_id);
    if (it != products.constEnd())
        return it->label;
    return QStringLiteral("Article #") + QString::number(log.product_id);
}

QString RecipeRow::title() const
{
    // The catalogue label wins over the sheet. With neither product nor sheet the title is
    // "Article #0".
    if (product)
        return product->label;
    return QStringLiteral("Article #") + QString::number(recipe ? recipe->product_id : 0);
}

double RecipeRow::price() const
{
    return product ? product->priceHt : 0;
}

double RecipeRow::cost() const
{
    // A sheet's computed cost takes precedence over the product's own cost price, which serves
    // products without a sheet.
    if (recipe)
        return recipe->theoreticalCostHt();
    return product ? product->costPriceHt : 0;
}

QList<RecipeRow> recipeRows(const QList<Product>& products, const QList<ProductRecipe>& recipes, RecipeFilter filter,
    const QString& search)
{
    const QString key = search.trimmed().toLower();
    QHash<qint64, ProductRecipe> byProduct;
    // insert replaces an earlier entry, so if two sheets name the same product, the later one in
    // the list is the one paired with it below.
    for (const ProductRecipe& r : recipes)
        byProduct.insert(r.product_id, r);
    const QHash<qint64, Product> productsById = byId(products);
    QList<RecipeRow> rows;
    if (filter == RecipeFilter::all) {
        for (const Product& p : products) {
            // An empty key keeps the product; otherwise the label, the ref or the category must
            // contain it, ignoring case.
            if (!key.isEmpty() && !p.label.toLower().contains(key) && !p.ref.toLower().contains(key)
                && !p.category.toLower().contains(key))
                continue;
            RecipeRow row{p, std::nullopt};
            const auto it = byProduct.constFind(p.id);
            if (it != byProduct.constEnd())
                row.recipe = *it;
            rows.append(row);
        }
        // Products with a sheet come first, then rows go by label. The stable sort keeps catalogue
        // order between equal labels. The product is dereferenced without a test because each row
        // here was built from one.
        std::stable_sort(rows.begin(), rows.end(), [](const RecipeRow& a, const RecipeRow& b) {
            if (a.recipe.has_value() != b.recipe.has_value())
                return a.recipe.has_value();
            return a.product->label < b.product->label;
        });
        return rows;
    }
    // Here the sheets lead and their order is kept. A sheet whose product is not in the catalogue
    // still gets a row, with price 0 and therefore margin 0.
    for (const ProductRecipe& r : recipes) {
        RecipeRow row{std::nullopt, r};
        const auto it = productsById.constFind(r.product_id);
        if (it != productsById.constEnd())
            row.product = *it;
        if (!key.isEmpty()) {
            // A sheet also matches through the label stored on one of its ingredient lines, so a
            // search for a raw material finds the recipes using it.
            bool found = row.product && (row.product->label.toLower().contains(key) || row.product->ref.toLower().contains(key));
            for (const RecipeIngredient& line : r.ingredients)
                found = found || line.ingredient_label.toLower().contains(key);
            if (!found)
                continue;
        }
        rows.append(row);
    }
    return rows;
}

RecipeSummary summaryOf(const QList<ProductRecipe>& recipes, const QHash<qint64, Product>& products)
{
    RecipeSummary summary;
    summary.count = int(recipes.size());
    // The two averages have different divisors: costs count every sheet, margins only those whose
    // product has a price above 0. Sheets costing 2, 4 and 6 with prices 10, 10 and none give an
    // average cost of 4 and an average margin of (80 + 60) / 2 = 70.
    double costs = 0;
    double margins = 0;
    int priced = 0;
    for (const ProductRecipe& r : recipes) {
        const double cost = r.theoreticalCostHt();
        costs += cost;
        const auto it = products.constFind(r.product_id);
        if (it != products.constEnd() && it->priceHt > 0) {
            margins += marginOf(it->priceHt, cost);
            ++priced;
        }
    }
    if (summary.count > 0)
        summary.averageCost = costs / summary.count;
    if (priced > 0)
        summary.averageMargin = margins / priced;
    return summary;
}

QString ingredientName(const RecipeIngredient& line, const QHash<qint64, Product>& products)
{
    if (!line.ingredient_label.trimmed().isEmpty())
        return line.ingredient_label.trimmed();
    const auto it = products.constFind(line.ingredient_product_id);
    if (it != products.constEnd())
        return it->label;
    return QStringLiteral("Ingrédient #") + QString::number(line.ingredient_product_id);
}

QHash<qint64, Product> byId(const QList<Product>& products)
{
    // If an id appears twice, the later product replaces the earlier one.
    QHash<qint64, Product> map;
    for (const Product& p : products)
        map.insert(p.id, p);
    return map;
}

} // namespace RecipesWaste
