/*
 * Turns a stored deposit record into a ConsigneDeposit and back, and gives its status a French
 * label. Reading goes through the shared lenient helpers, so an absent optional value stays empty
 * and an absent amount becomes 0. Writing puts each field under a snake_case key, with empty
 * optionals going through orNull so that the key stays in the map.
 */
#include "consigne_deposit.h"

#include "models/record_reading.h"
#include "models/trade_reading.h"
#include "utils/iso_date_time.h"
#include "utils/status_labels.h"

using namespace TradeReading;
using RecordReading::orNull;
using RecordReading::textForm;

ConsigneDeposit ConsigneDeposit::fromMap(const QVariantMap& map)
{
    ConsigneDeposit d;
    d.id = textForm(map.value("id"));
    d.repair_order_id = parseNullableString(aliased(map, "repair_order_id"));
    d.sale_id = parseNullableString(aliased(map, "sale_id"));
    d.customer_id = parseNullableInt(aliased(map, "customer_id"));
    d.customer_name = textForm(aliased(map, "customer_name"));
    d.part_product_id = parseNullableInt(aliased(map, "part_product_id"));
    d.part_label = textForm(aliased(map, "part_label"));
    d.deposit_amount_ttc = parseDouble(aliased(map, "deposit_amount_ttc"), 0);
    // A record without a status counts as held, so isHeld is true for it.
    d.status = parseNullableString(map.value("status")).value_or(QStringLiteral("held"));
    d.refund_method = parseNullableString(aliased(map, "refund_method"));
    d.notes = parseNullableString(map.value("notes"));
    d.created_at = parseNullableDateTime(aliased(map, "created_at"));
    // A missing or unreadable creation date becomes the moment of reading, so the same stored
    // record can give a different date at each reading. returned_at gets no such replacement,
    // because its invalid state means that the part has not come back.
    if (!d.created_at.isValid())
        d.created_at = QDateTime::currentDateTime();
    d.returned_at = parseNullableDateTime(aliased(map, "returned_at"));
    return d;
}

QVariantMap ConsigneDeposit::toMap() const
{
    return {
        {"id", id},
        {"repair_order_id", orNull(repair_order_id)},
        {"sale_id", orNull(sale_id)},
        {"customer_id", orNull(customer_id)},
        {"customer_name", customer_name},
        {"part_product_id", orNull(part_product_id)},
        {"part_label", part_label},
        {"deposit_amount_ttc", deposit_amount_ttc},
        {"status", status},
        {"refund_method", orNull(refund_method)},
        {"notes", orNull(notes)},
        {"created_at", IsoDateTime::toText(created_at)},
        {"returned_at", IsoDateTime::toVariant(returned_at)},
    };
}

QString ConsigneDeposit::statusLabel() const
{
    return StatusLabels::labelFor(status, {
        {"held", "En cours"},
        {"returned_refunded", "Restituée"},
        {"forfeited", "Acquise"},
    });
}
