#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// One line of a recipe: a quantity of an ingredient product per batch.
struct RecipeIngredient {
    QString id;
    QString recipe_id;
    qint64 ingredient_product_id = 0;
    QString ingredient_label;
    double qty_required = 0;
    QString unit = QStringLiteral("pcs");
    std::optional<double> cost_override_ht; // per stock unit
    double ingredient_unit_cost_ht = 0;     // the product's cost per stock unit, read with the line
    std::optional<QString> stock_unit;

    // Number keys must hold numbers: text there throws RecordFormatError.
    static RecipeIngredient fromMap(const QVariantMap& map);
    // The recipe_ingredients row.
    QVariantMap toDbMap() const;
    // The row plus ingredient_unit_cost_ht.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }

    QString effectiveStockUnit() const;
    // The quantity per batch in the stock unit (unconverted across incompatible units).
    double stockQtyRequired() const;
    double lineCostHt() const;
};
