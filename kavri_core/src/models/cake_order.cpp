/*
 * Converts a cake order between its stored map and the struct, and derives the balance and the
 * status label from it. Reading fills gaps with defaults, and the dates are settled in a fixed
 * order because two of them fall back on the third. Writing uses snake-case keys and date texts,
 * with null for optional values that are absent, so that fromMap can read the map back.
 */
#include "cake_order.h"

#include <algorithm>

#include "models/record_reading.h"
#include "models/trade_reading.h"
#include "utils/iso_date_time.h"
#include "utils/rounding.h"
#include "utils/status_labels.h"

using namespace TradeReading;
using RecordReading::orNull;
using RecordReading::textForm;

CakeOrder CakeOrder::fromMap(const QVariantMap& map)
{
    CakeOrder o;
    o.id = textForm(map.value("id"));
    o.order_ref = textForm(aliased(map, "order_ref"));
    o.customer_id = parseNullableInt(aliased(map, "customer_id"));
    o.customer_name = textForm(aliased(map, "customer_name"));
    o.customer_phone = parseNullableString(aliased(map, "customer_phone"));
    o.cake_description = textForm(aliased(map, "cake_description"));
    // The fallback of 8 matches the field's own default.
    o.servings = parseInt(map.value("servings"), 8);
    o.inscription_text = parseNullableString(aliased(map, "inscription_text"));
    o.total_ttc = parseDouble(aliased(map, "total_ttc"), 0);
    o.deposit_paid_ttc = parseDouble(aliased(map, "deposit_paid_ttc"), 0);
    o.deposit_payment_method = parseNullableString(aliased(map, "deposit_payment_method"));
    o.status = parseNullableString(map.value("status")).value_or(QStringLiteral("booked"));
    o.linked_sale_id = parseNullableString(aliased(map, "linked_sale_id"));
    o.notes = parseNullableString(map.value("notes"));
    o.created_at = parseNullableDateTime(aliased(map, "created_at"));
    // created_at is settled before the other two dates, which fall back on it. A map with no dates
    // thus gets the same current moment in all three, and never an invalid date.
    if (!o.created_at.isValid())
        o.created_at = QDateTime::currentDateTime();
    o.updated_at = parseNullableDateTime(aliased(map, "updated_at"));
    if (!o.updated_at.isValid())
        o.updated_at = o.created_at;
    o.pickup_date_time = parseNullableDateTime(aliased(map, "pickup_date_time"));
    if (!o.pickup_date_time.isValid())
        o.pickup_date_time = o.created_at;
    return o;
}

QVariantMap CakeOrder::toMap() const
{
    return {
        {"id", id},
        {"order_ref", order_ref},
        {"customer_id", orNull(customer_id)},
        {"customer_name", customer_name},
        {"customer_phone", orNull(customer_phone)},
        {"cake_description", cake_description},
        {"servings", servings},
        {"inscription_text", orNull(inscription_text)},
        {"pickup_date_time", IsoDateTime::toText(pickup_date_time)},
        {"total_ttc", total_ttc},
        {"deposit_paid_ttc", deposit_paid_ttc},
        {"deposit_payment_method", orNull(deposit_payment_method)},
        {"status", status},
        {"linked_sale_id", orNull(linked_sale_id)},
        {"notes", orNull(notes)},
        {"created_at", IsoDateTime::toText(created_at)},
        {"updated_at", IsoDateTime::toText(updated_at)},
    };
}

CakeOrder CakeOrder::copyWith(const QString& newId, const QString& newOrderRef, const QDateTime& newUpdatedAt) const
{
    CakeOrder copy = *this;
    // The creation and pickup dates, the status and the amounts stay as they were; updated_at
    // comes from the caller and is not read from the clock.
    copy.id = newId;
    copy.order_ref = newOrderRef;
    copy.updated_at = newUpdatedAt;
    return copy;
}

double CakeOrder::remainingBalanceTtc() const
{
    // Clamped before rounding: 80 with 30 paid leaves 50, while 45 with 60 paid leaves 0 rather
    // than -15.
    return Rounding::cents(std::max(0.0, total_ttc - deposit_paid_ttc));
}

QString CakeOrder::statusLabel() const
{
    return StatusLabels::labelFor(status, {
        {"booked", "Réservée"},
        {"in_production", "En préparation"},
        {"ready", "Prête"},
        {"picked_up", "Retirée"},
        {"cancelled", "Annulée"},
    });
}
