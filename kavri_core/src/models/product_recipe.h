#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/recipe_ingredient.h"

// The technical sheet of a finished product: one batch yields `yield_qty` units and consumes
// the listed ingredient quantities.
struct ProductRecipe {
    QString id;
    qint64 product_id = 0;
    double yield_qty = 1; // above 0
    QString yield_unit = QStringLiteral("pcs");
    std::optional<QString> notes;
    QDateTime updated_at;
    QList<RecipeIngredient> ingredients;

    // The ingredients are read separately by the caller. yield_qty must hold a number.
    static ProductRecipe fromMap(const QVariantMap& map, const QList<RecipeIngredient>& ingredients = {});
    // The product_recipes row.
    QVariantMap toDbMap() const;
    // The row plus the ingredients' maps.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }

    double batchCostHt() const;
    // Cost of one unit produced.
    double theoreticalCostHt() const;
};
