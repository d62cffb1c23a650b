/*
 * Converts a workshop order between its map form and its fields, makes edited copies and works out
 * the amount to bill. The order's row and its lines travel apart: fromMap receives the lines
 * already read, toDbMap leaves them out, and toMap adds them for a complete record. The total
 * comes from the lines as soon as there is one, and from the estimate otherwise.
 */
#include "repair_order.h"

#include "models/record_reading.h"
#include "models/trade_reading.h"
#include "utils/iso_date_time.h"
#include "utils/rounding.h"
#include "utils/status_labels.h"

using namespace TradeReading;
using RecordReading::orNull;
using RecordReading::textForm;

namespace {

// An absent value means "leave the field as it is", so emptying a field needs a flag of its own.
template <typename T>
void apply(std::optional<T>& field, const std::optional<T>& given, bool clear)
{
    if (clear)
        field.reset();
    else if (given)
        field = given;
}

} // namespace

RepairOrder RepairOrder::fromMap(const QVariantMap& map, const QList<RepairOrderLine>& lines)
{
    RepairOrder o;
    o.id = textForm(map.value("id"));
    o.order_ref = textForm(aliased(map, "order_ref"));
    o.customer_name = textForm(aliased(map, "customer_name"));
    o.vehicle_plate = textForm(aliased(map, "vehicle_plate"));
    o.vehicle_make_model = textForm(aliased(map, "vehicle_make_model"));
    o.customer_id = parseNullableInt(aliased(map, "customer_id"));
    o.mileage_km = parseNullableInt(aliased(map, "mileage_km"));
    o.customer_phone = parseNullableString(aliased(map, "customer_phone"));
    o.vehicle_vin = parseNullableString(aliased(map, "vehicle_vin"));
    o.mechanic_name = parseNullableString(aliased(map, "mechanic_name"));
    o.bay_number = parseNullableString(aliased(map, "bay_number"));
    o.diagnostic_notes = parseNullableString(aliased(map, "diagnostic_notes"));
    o.linked_sale_id = parseNullableString(aliased(map, "linked_sale_id"));
    o.status = parseNullableString(map.value("status")).value_or(QStringLiteral("open"));
    o.estimated_total_ttc = parseDouble(aliased(map, "estimated_total_ttc"), 0);
    o.created_at = parseNullableDateTime(aliased(map, "created_at"));
    // The creation time must be settled before the update time, which falls back on it. A record
    // with neither date gets the current moment for both, so both are valid when written.
    if (!o.created_at.isValid())
        o.created_at = QDateTime::currentDateTime();
    o.updated_at = parseNullableDateTime(aliased(map, "updated_at"));
    if (!o.updated_at.isValid())
        o.updated_at = o.created_at;
    // The lines are attached as given; their repair_order_id is not compared with this order's id.
    o.lines = lines;
    return o;
}

QVariantMap RepairOrder::toDbMap() const
{
    return {
        {"id", id},
        {"order_ref", order_ref},
        {"customer_id", orNull(customer_id)},
        {"customer_name", customer_name},
        {"customer_phone", orNull(customer_phone)},
        {"vehicle_plate", vehicle_plate},
        {"vehicle_vin", orNull(vehicle_vin)},
        {"vehicle_make_model", vehicle_make_model},
        {"mileage_km", orNull(mileage_km)},
        {"mechanic_name", orNull(mechanic_name)},
        {"bay_number", orNull(bay_number)},
        {"status", status},
        {"diagnostic_notes", orNull(diagnostic_notes)},
        {"estimated_total_ttc", estimated_total_ttc},
        {"linked_sale_id", orNull(linked_sale_id)},
        {"created_at", IsoDateTime::toText(created_at)},
        {"updated_at", IsoDateTime::toText(updated_at)},
    };
}

// The "lines" key is for output: fromMap does not read it back, so a caller that reloads this map
// must read the lines itself and pass them in.
QVariantMap RepairOrder::toMap() const
{
    QVariantMap m = toDbMap();
    QVariantList list;
    for (const RepairOrderLine& line : lines)
        list.append(line.toMap());
    m.insert("lines", list);
    return m;
}

RepairOrder RepairOrder::copyWith(const QList<RepairOrderLine>& newLines, const QDateTime& newUpdatedAt,
                                  const Changes& c) const
{
    // Starting from a full copy keeps each field that is not assigned below, so a new field needs
    // its own line here before it can be changed.
    RepairOrder o = *this;
    o.lines = newLines;
    o.updated_at = newUpdatedAt;
    // These fields have no clear flag, but a given empty text does replace the old one.
    o.id = c.id.value_or(id);
    o.order_ref = c.orderRef.value_or(order_ref);
    o.customer_name = c.customerName.value_or(customer_name);
    o.vehicle_plate = c.vehiclePlate.value_or(vehicle_plate);
    o.vehicle_make_model = c.vehicleMakeModel.value_or(vehicle_make_model);
    o.estimated_total_ttc = c.estimatedTotalTtc.value_or(estimated_total_ttc);
    apply(o.customer_id, c.customerId, c.clearCustomerId);
    apply(o.customer_phone, c.customerPhone, c.clearCustomerPhone);
    apply(o.vehicle_vin, c.vehicleVin, c.clearVehicleVin);
    apply(o.mileage_km, c.mileageKm, c.clearMileageKm);
    apply(o.mechanic_name, c.mechanicName, c.clearMechanicName);
    apply(o.bay_number, c.bayNumber, c.clearBayNumber);
    apply(o.diagnostic_notes, c.diagnosticNotes, c.clearDiagnosticNotes);
    return o;
}

double RepairOrder::computedTotalTtc() const
{
    // Either way the result is billed: to the cent.
    if (lines.isEmpty())
        return Rounding::cents(estimated_total_ttc);
    // Adding rounded line totals keeps the sum equal to the amounts of the lines. Three lines of
    // 0.251 at 4 are 1.00 each and give 3.00, where rounding only the raw sum of 3.012 would give
    // 3.01. The last rounding removes the small binary residue of the additions.
    double total = 0;
    for (const RepairOrderLine& line : lines)
        total += line.lineTotalTtc();
    return Rounding::cents(total);
}

QString RepairOrder::statusLabel() const
{
    return StatusLabels::labelFor(status, {
        {"open", "Ouvert"},
        {"in_progress", "En cours"},
        {"ready", "Prêt"},
        {"invoiced", "Facturé"},
        {"cancelled", "Annulé"},
    });
}
