/*
 * Turns the form's typed text into a recipe without touching a widget. previewRecipe builds the
 * sheet and calls lineOf for its rows, and a row can call lineOf alone to price itself. Unreadable
 * figures are replaced by defaults instead of being reported, so a caller that must refuse bad
 * input has to check the text first.
 */
#include "views/management/recipe_editor_draft.h"

#include <QDateTime>
#include <QUuid>

#include "views/management/recipes_waste_figures.h"

namespace RecipeEditorDraft {

const QStringList& yieldUnits()
{
    static const QStringList units{QStringLiteral("pcs"), QStringLiteral("kg"), QStringLiteral("L"), QStringLiteral("portion")};
    return units;
}

const QStringList& ingredientUnits()
{
    static const QStringList units{QStringLiteral("g"), QStringLiteral("kg"), QStringLiteral("ml"), QStringLiteral("cl"),
        QStringLiteral("L"), QStringLiteral("pcs")};
    return units;
}

// Tries the options themselves, ignoring case and outer spaces, then the synonyms. The fallback is
// returned as given, so it should be one of the options.
QString normalizeUnitChoice(const QString& unit, const QStringList& options, const QString& fallback)
{
    const QString key = unit.trimmed().toLower();
    for (const QString& option : options)
        if (option.toLower() == key)
            return option;
    static const QList<std::pair<QStringList, QString>> synonyms{
        {{QStringLiteral("l"), QStringLiteral("lt"), QStringLiteral("litre"), QStringLiteral("litres")}, QStringLiteral("L")},
        {{QStringLiteral("gr"), QStringLiteral("gramme"), QStringLiteral("grammes")}, QStringLiteral("g")},
        {{QStringLiteral("kilo"), QStringLiteral("kilogramme"), QStringLiteral("kilogrammes")}, QStringLiteral("kg")},
        {{QStringLiteral("u"), QStringLiteral("unit"), QStringLiteral("piece"), QStringLiteral("pièce")}, QStringLiteral("pcs")},
    };
    // A synonym counts only if its unit is offered: "gr" gives "g" among the ingredient units, but
    // among the yield units, which have no "g", it gives the fallback.
    for (const auto& [keys, result] : synonyms)
        if (keys.contains(key) && options.contains(result))
            return result;
    return fallback;
}

QString newLineId()
{
    return QStringLiteral("RI-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString newRecipeId()
{
    return QStringLiteral("REC-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

RecipeIngredient lineOf(const Ingredient& row, const QString& recipeId, const QHash<qint64, Product>& products)
{
    RecipeIngredient line;
    line.id = row.id;
    line.recipe_id = recipeId;
    line.ingredient_product_id = row.productId.value_or(0);
    // An id absent from the products is treated like no product for the label and cost: empty
    // label, unit cost 0.
    const auto it = row.productId ? products.constFind(*row.productId) : products.constEnd();
    const bool offered = it != products.constEnd();
    line.ingredient_label = offered ? it->label : QString();
    line.ingredient_unit_cost_ht = offered ? it->costPriceHt : 0;
    line.qty_required = RecipesWaste::parseDecimal(row.qtyText, 0);
    line.unit = row.unit;
    if (!row.costText.trimmed().isEmpty()) {
        // NaN as the default tells unreadable text from a typed zero: "0" sets an override of 0,
        // while "abc" leaves the product's own cost in force.
        const double cost = RecipesWaste::parseDecimal(row.costText, qQNaN());
        if (!qIsNaN(cost))
            line.cost_override_ht = cost;
    }
    return line;
}

ProductRecipe previewRecipe(const Form& form, const QHash<qint64, Product>& products)
{
    ProductRecipe recipe;
    recipe.id = form.recipeId.isEmpty() ? newRecipeId() : form.recipeId;
    recipe.product_id = form.productId.value_or(0);
    // Keeps the yield above zero whatever is typed: empty text gives 1, and "0" or "-2" gives
    // 0.0001.
    recipe.yield_qty = std::max(RecipesWaste::parseDecimal(form.yieldText, 1), 0.0001);
    recipe.yield_unit = form.yieldUnit;
    const QString notes = form.notes.trimmed();
    if (!notes.isEmpty())
        recipe.notes = notes;
    recipe.updated_at = QDateTime::currentDateTime();
    for (const Ingredient& row : form.rows) {
        if (!row.productId)
            continue;
        const RecipeIngredient line = lineOf(row, recipe.id, products);
        // Filtered after parsing, so an unreadable quantity, read as 0, drops its row just as a
        // typed 0 does.
        if (line.qty_required > 0)
            recipe.ingredients.append(line);
    }
    return recipe;
}

} // namespace RecipeEditorDraft
