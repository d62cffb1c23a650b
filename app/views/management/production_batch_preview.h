#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "models/product.h"
#include "models/product_recipe.h"

// What a batch of a product will take from the ingredient stocks by its recipe, figured on the
// loaded catalogue before anything is written (the store figures it again on its own rows).
struct ProductionBatchPreview {
    struct Line {
        QString label;
        double currentStock = 0;
        double deductQty = 0;
        double projectedStock = 0;
        double lineCostHt = 0;
        QString stockUnit;
    };

    QList<Line> lines;
    double totalCostHt = 0;
    double costPerUnitHt = 0;

    // The recipe's trimmed yield unit, "pcs" without a recipe or unit.
    static QString yieldUnitOf(const std::optional<ProductRecipe>& recipe);
    // The recipe's yield when above 0, else 1.
    static double yieldQtyOf(const std::optional<ProductRecipe>& recipe);
    static ProductionBatchPreview of(const std::optional<ProductRecipe>& recipe, double quantity,
                                     const QHash<qint64, Product>& productsById);
};
