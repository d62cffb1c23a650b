/*
 * Turns a key-value row into a return and back, using the same keys in both directions. Reading
 * fills gaps with defaults, while the optional supplier fields and notes stay empty and leave
 * again through orNull. Number keys are read strictly, so a text in one of them ends the whole
 * read with an exception and no half-filled return comes out.
 */
#include "product_return.h"

#include <cmath>

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

ProductReturn ProductReturn::fromMap(const QVariantMap& map)
{
    ProductReturn r;
    r.id = textForm(map.value("id"));
    r.sale_order_id = textForm(map.value("sale_order_id"));
    r.original_ticket_ref = textForm(map.value("original_ticket_ref"));
    // Only a non-empty text is parsed. A value of another type, an empty text or one that gives no
    // valid date leaves created_at invalid and reaches the fallback below.
    const QVariant created = map.value("created_at");
    if (created.typeId() == QMetaType::QString && !created.toString().isEmpty())
        r.created_at = IsoDateTime::parse(created.toString());
    // A return always carries a creation time for toMap to write. A row without a readable one
    // takes the current time, so two reads of it give two different times.
    if (!r.created_at.isValid())
        r.created_at = QDateTime::currentDateTime();
    r.product_id = strictTruncated(map, "product_id").value_or(0);
    r.product_ref = textForm(map.value("product_ref"));
    r.product_label = textForm(map.value("product_label"));
    // Quantity falls back to 1, the other amounts to 0. Nothing is recomputed: a row with only
    // unit_price_ttc 12 gives quantity 1 and a total_refund_amount of 0, not 12.
    r.quantity = strictReal(map, "quantity").value_or(1);
    r.unit_price_ttc = strictReal(map, "unit_price_ttc").value_or(0);
    r.total_refund_amount = strictReal(map, "total_refund_amount").value_or(0);
    r.cost_price_ht = strictReal(map, "cost_price_ht").value_or(0);
    // Kept optional, unlike product_id and customer_id, so that no supplier stays distinct from a
    // supplier numbered 0.
    r.supplier_id = strictTruncated(map, "supplier_id");
    r.supplier_name = optionalText(map.value("supplier_name"));
    r.supplier_code = optionalText(map.value("supplier_code"));
    r.supplier_phone = optionalText(map.value("supplier_phone"));
    r.customer_id = strictTruncated(map, "customer_id").value_or(0);
    r.customer_name = optionalText(map.value("customer_name")).value_or(QStringLiteral("Client Passager"));
    r.reason = optionalText(map.value("reason")).value_or(QStringLiteral("SAV / Défectueux"));
    // Only 1 counts as restocked: 0, 2 or a missing value reads as false, and toMap then writes 0.
    r.is_restocked = strictTruncated(map, "is_restocked").value_or(0) == 1;
    r.supplier_tracking_status = optionalText(map.value("supplier_tracking_status")).value_or(QStringLiteral("pending"));
    r.supplier_refund_amount = strictReal(map, "supplier_refund_amount").value_or(0);
    // No fallback to the current time here, because an invalid date is what says that no supplier
    // refund took place.
    const QString refundDate = textForm(map.value("supplier_refund_date"));
    if (!refundDate.isEmpty())
        r.supplier_refund_date = IsoDateTime::parse(refundDate);
    r.supplier_refund_ref = optionalText(map.value("supplier_refund_ref"));
    r.cashier_name = optionalText(map.value("cashier_name")).value_or(QStringLiteral("Caissier"));
    r.notes = optionalText(map.value("notes"));
    r.sync_status = optionalText(map.value("sync_status")).value_or(QStringLiteral("local"));
    return r;
}

QVariantMap ProductReturn::toMap() const
{
    return {
        {"id", id},
        {"sale_order_id", sale_order_id},
        {"original_ticket_ref", original_ticket_ref},
        {"created_at", IsoDateTime::toText(created_at)},
        {"product_id", product_id},
        {"product_ref", product_ref},
        {"product_label", product_label},
        {"quantity", quantity},
        {"unit_price_ttc", unit_price_ttc},
        {"total_refund_amount", total_refund_amount},
        {"cost_price_ht", cost_price_ht},
        {"supplier_id", orNull(supplier_id)},
        {"supplier_name", orNull(supplier_name)},
        {"supplier_code", orNull(supplier_code)},
        {"supplier_phone", orNull(supplier_phone)},
        {"customer_id", customer_id},
        {"customer_name", customer_name},
        {"reason", reason},
        {"is_restocked", is_restocked ? 1 : 0},
        {"supplier_tracking_status", supplier_tracking_status},
        {"supplier_refund_amount", supplier_refund_amount},
        {"supplier_refund_date", IsoDateTime::toVariant(supplier_refund_date)},
        {"supplier_refund_ref", orNull(supplier_refund_ref)},
        {"cashier_name", cashier_name},
        {"notes", orNull(notes)},
        {"sync_status", sync_status},
    };
}
