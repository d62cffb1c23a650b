/*
 * Converts a production batch from and to a map and works out its cost per unit; fromMap and toMap
 * must agree on the key names, so renaming a key means changing both.
 */
#include "batch_production.h"

#include "models/record_reading.h"
#include "models/trade_reading.h"
#include "utils/iso_date_time.h"
#include "utils/rounding.h"

using namespace TradeReading;
using RecordReading::orNull;
using RecordReading::textForm;

BatchProduction BatchProduction::fromMap(const QVariantMap& map)
{
    BatchProduction b;
    b.id = textForm(map.value("id"));
    b.product_id = parseInt(aliased(map, "product_id"), 0);
    b.product_label = textForm(aliased(map, "product_label"));
    // Warehouse 1 is also the struct's own default.
    b.warehouse_id = parseInt(aliased(map, "warehouse_id"), 1);
    b.quantity_produced = parseDouble(aliased(map, "quantity_produced"), 0);
    b.unit = parseNullableString(map.value("unit")).value_or(QStringLiteral("pcs"));
    b.total_ingredient_cost_ht = parseDouble(aliased(map, "total_ingredient_cost_ht"), 0);
    b.operator_name = parseNullableString(aliased(map, "operator_name"));
    b.notes = parseNullableString(map.value("notes"));
    b.created_at = parseNullableDateTime(aliased(map, "created_at"));
    // A missing or unreadable date becomes the moment of reading, so reading the same undated map
    // twice gives two different times.
    if (!b.created_at.isValid())
        b.created_at = QDateTime::currentDateTime();
    return b;
}

QVariantMap BatchProduction::toMap() const
{
    return {
        {"id", id},
        {"product_id", product_id},
        {"product_label", product_label},
        {"warehouse_id", warehouse_id},
        {"quantity_produced", quantity_produced},
        {"unit", unit},
        {"total_ingredient_cost_ht", total_ingredient_cost_ht},
        {"operator_name", orNull(operator_name)},
        {"notes", orNull(notes)},
        {"created_at", IsoDateTime::toText(created_at)},
    };
}

double BatchProduction::unitCostHt() const
{
    // Avoids dividing by zero and keeps a negative quantity from giving a negative cost.
    if (quantity_produced <= 0)
        return 0;
    // A cost of 10 for 3 units gives 3.3333.
    return Rounding::roundTo(total_ingredient_cost_ht / quantity_produced, 4);
}
