#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/product.h"
#include "models/product_recipe.h"

// What the recipe editor's form holds, apart from its widgets: the rows as typed and the
// sheet they describe, so that the figures and the save read one rule.
namespace RecipeEditorDraft {

const QStringList& yieldUnits();      // "pcs", "kg", "L", "portion"
const QStringList& ingredientUnits(); // "g", "kg", "ml", "cl", "L", "pcs"

// The stored unit as one of `options` (synonyms included), else `fallback`.
QString normalizeUnitChoice(const QString& unit, const QStringList& options, const QString& fallback);

struct Ingredient {
    QString id;
    std::optional<qint64> productId;
    QString qtyText;
    QString unit = QStringLiteral("g");
    QString costText; // empty: the product's own cost
};

QString newLineId();
QString newRecipeId();

struct Form {
    QString recipeId; // the loaded sheet's id, empty for a new one
    std::optional<qint64> productId;
    QString yieldText;
    QString yieldUnit;
    QString notes;
    QList<Ingredient> rows;
};

// One line from a row alone (whatever its quantity), for the row's own cost.
RecipeIngredient lineOf(const Ingredient& row, const QString& recipeId, const QHash<qint64, Product>& products);
// The sheet the form describes: rows without product or without a positive quantity left out.
ProductRecipe previewRecipe(const Form& form, const QHash<qint64, Product>& products);

} // namespace RecipeEditorDraft
