/*
 * Reads and writes supplier orders whose lines travel inside the order's row as one JSON text.
 * PurchaseOrder::fromMap sends that text through readLines, which hands each object to
 * PurchaseOrderItem::fromMap; toMap goes the other way and packs the lines back into items_json.
 * Unreadable lines cost the order its lines but not its header, whereas text in the order's own
 * totals makes the read throw.
 */
#include "purchase_order.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

// Takes a ready QDateTime as it is and parses anything else from its text form. The result can be
// invalid, which the caller either replaces or keeps as "not set".
QDateTime readTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return IsoDateTime::parse(textForm(v));
}

// Anything but a non-blank text holding a JSON array gives an empty list. Array elements that are
// not objects are skipped, so an array of one object and the number 5 gives one line.
QList<PurchaseOrderItem> readLines(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString || value.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const QVariant parsed = JsonText::parse(value.toString().toUtf8(), &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantList)
        return {};
    QList<PurchaseOrderItem> lines;
    // Lines are all or nothing: if the second of three has text as its ordered_qty, the first,
    // already appended, is dropped too. Catching the error here keeps it from ending the read of
    // the order.
    try {
        for (const QVariant& element : parsed.toList())
            if (element.typeId() == QMetaType::QVariantMap)
                lines.append(PurchaseOrderItem::fromMap(element.toMap()));
    } catch (const RecordFormatError&) {
        return {};
    }
    return lines;
}

} // namespace

PurchaseOrderItem PurchaseOrderItem::fromMap(const QVariantMap& map)
{
    PurchaseOrderItem i;
    i.product_id = lenientInteger(map.value("product_id")).value_or(0);
    i.product_ref = textForm(map.value("product_ref"));
    i.product_label = textForm(map.value("product_label"));
    i.ordered_qty = strictReal(map, "ordered_qty").value_or(0);
    i.received_qty = strictReal(map, "received_qty").value_or(0);
    i.unit_cost_ht = strictReal(map, "unit_cost_ht").value_or(0);
    // Only a missing rate becomes 20; a stored 0 is a value and stays 0.
    i.vat_rate = strictReal(map, "vat_rate").value_or(20);
    return i;
}

// The keys keep the order written here, which is the order PurchaseOrder::toMap hands to the JSON
// writer.
JsonText::OrderedObject PurchaseOrderItem::toOrderedMap() const
{
    return {{"product_id", product_id},       {"product_ref", product_ref},   {"product_label", product_label},
            {"ordered_qty", ordered_qty},     {"received_qty", received_qty}, {"unit_cost_ht", unit_cost_ht},
            {"vat_rate", vat_rate}};
}

// Built from toOrderedMap so both forms share one list of keys. QVariantMap sorts by key, so the
// written order is lost here.
QVariantMap PurchaseOrderItem::toMap() const
{
    QVariantMap map;
    for (const auto& [key, value] : toOrderedMap())
        map.insert(key, value);
    return map;
}

// The quantity is taken as given and replaces the old one: it is not added to it, nor capped at
// ordered_qty.
PurchaseOrderItem PurchaseOrderItem::copyWith(double receivedQty) const
{
    PurchaseOrderItem copy = *this;
    copy.received_qty = receivedQty;
    return copy;
}

PurchaseOrder PurchaseOrder::fromMap(const QVariantMap& map)
{
    PurchaseOrder o;
    o.items_json = readLines(map.value("items_json"));
    o.id = textForm(map.value("id"));
    o.po_ref = textForm(map.value("po_ref"));
    o.created_at = readTime(map.value("created_at"));
    // Only the creation time gets a substitute. An invalid expected_date or received_at is kept,
    // since it means that the date is not set.
    if (!o.created_at.isValid())
        o.created_at = QDateTime::currentDateTime();
    o.expected_date = readTime(map.value("expected_date"));
    o.received_at = readTime(map.value("received_at"));
    o.supplier_id = lenientInteger(map.value("supplier_id"));
    o.supplier_name = optionalText(map.value("supplier_name")).value_or(QStringLiteral("Fournisseur"));
    o.status = optionalText(map.value("status")).value_or(QStringLiteral("draft"));
    o.total_ht = strictReal(map, "total_ht").value_or(0);
    o.total_ttc = strictReal(map, "total_ttc").value_or(0);
    o.notes = optionalText(map.value("notes"));
    o.created_by = optionalText(map.value("created_by")).value_or(QStringLiteral("Admin"));
    return o;
}

QVariantMap PurchaseOrder::toMap() const
{
    // Each line is wrapped as an ordered object rather than a QVariantMap, which would sort its
    // keys before they reach the JSON text.
    QVariantList lines;
    for (const PurchaseOrderItem& item : items_json)
        lines.append(QVariant::fromValue(item.toOrderedMap()));
    return {
        {"id", id},
        {"po_ref", po_ref},
        {"created_at", IsoDateTime::toText(created_at)},
        {"expected_date", IsoDateTime::toVariant(expected_date)},
        {"supplier_id", orNull(supplier_id)},
        {"supplier_name", supplier_name},
        {"status", status},
        {"items_json", JsonText::writeString(lines)},
        {"total_ht", total_ht},
        {"total_ttc", total_ttc},
        {"notes", orNull(notes)},
        {"created_by", created_by},
        {"received_at", IsoDateTime::toVariant(received_at)},
    };
}
