#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One batch made by a bakery, with the cost of what it consumed by its recipe.
struct BatchProduction {
    QString id;
    qint64 product_id = 0;
    QString product_label;
    qint64 warehouse_id = 1;
    double quantity_produced = 0;
    QString unit = QStringLiteral("pcs");
    double total_ingredient_cost_ht = 0;
    std::optional<QString> operator_name;
    std::optional<QString> notes;
    QDateTime created_at;

    // Never fails on a value's kind.
    static BatchProduction fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    // Cost of one unit, to 4 decimals; 0 for an empty batch.
    double unitCostHt() const;
};
