/*
 * Converts one line of a workshop order between map and fields and prices it. Missing values get
 * billable defaults on reading: one unit, at price 0 and a rate of 20.
 */
#include "repair_order_line.h"

#include "models/record_reading.h"
#include "models/trade_reading.h"
#include "utils/rounding.h"

using namespace TradeReading;
using RecordReading::orNull;
using RecordReading::textForm;

RepairOrderLine RepairOrderLine::fromMap(const QVariantMap& map)
{
    RepairOrderLine l;
    l.id = textForm(map.value("id"));
    l.repair_order_id = textForm(aliased(map, "repair_order_id"));
    // Two types can come out of this: " Labor " reads as labor, and anything else, even a missing
    // type, as part.
    l.line_type = textForm(aliased(map, "line_type")).trimmed().toLower() == QLatin1String("labor")
        ? QStringLiteral("labor")
        : QStringLiteral("part");
    l.product_id = parseNullableInt(aliased(map, "product_id"));
    l.label = textForm(map.value("label"));
    l.quantity = parseDouble(map.value("quantity"), 1);
    l.unit_price_ttc = parseDouble(aliased(map, "unit_price_ttc"), 0);
    l.vat_rate = parseDouble(aliased(map, "vat_rate"), 20);
    l.labor_hours = parseDouble(aliased(map, "labor_hours"), 0);
    l.mechanic_name = parseNullableString(aliased(map, "mechanic_name"));
    return l;
}

QVariantMap RepairOrderLine::toMap() const
{
    return {
        {"id", id},
        {"repair_order_id", repair_order_id},
        {"line_type", line_type},
        {"product_id", orNull(product_id)},
        {"label", label},
        {"quantity", quantity},
        {"unit_price_ttc", unit_price_ttc},
        {"vat_rate", vat_rate},
        {"labor_hours", labor_hours},
        {"mechanic_name", orNull(mechanic_name)},
    };
}

RepairOrderLine RepairOrderLine::copyWith(const QString& newId, const QString& newRepairOrderId) const
{
    // Works on a copy, so the source line keeps its own ids.
    RepairOrderLine copy = *this;
    copy.id = newId;
    copy.repair_order_id = newRepairOrderId;
    return copy;
}

double RepairOrderLine::lineTotalTtc() const
{
    // Labour is billed through quantity, and labor_hours plays no part: a quantity of 1.5 at 60
    // gives 90 whatever labor_hours holds.
    return Rounding::cents(quantity * unit_price_ttc);
}
