/*
 * Converts one serialised unit of a product between its row and the struct. Reading supplies a
 * status, a warranty length and a creation time where they are missing, so a sparse row still
 * gives a complete record. Texts such as the serial number are trimmed on reading and again on
 * writing, since the fields can be changed in between.
 */
#include "product_serial.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

// A value that already holds a QDateTime is taken directly; anything else is parsed from its text
// form.
QDateTime readTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return IsoDateTime::parse(textForm(v));
}

} // namespace

ProductSerial ProductSerial::fromMap(const QVariantMap& map)
{
    ProductSerial s;
    s.id = textForm(map.value("id"));
    s.product_id = lenientInteger(map.value("product_id")).value_or(0);
    // The serial number may come under a snake_case or a camelCase key; toMap writes the
    // snake_case one.
    s.serial_number = textForm(firstPresent(map, {"serial_number", "serialNumber"})).trimmed();
    s.imei2 = trimmedText(map.value("imei2"));
    s.status = trimmedText(map.value("status")).value_or(QStringLiteral("in_stock"));
    s.purchase_order_id = optionalText(map.value("purchase_order_id"));
    s.sale_id = optionalText(map.value("sale_id"));
    s.customer_id = lenientInteger(map.value("customer_id"));
    // No current time is filled in here, unlike created_at below: it would give an unsold unit a
    // sale date.
    s.sold_at = readTime(map.value("sold_at"));
    // Twelve months apply when the key is absent; a stored 0 stays 0.
    s.warranty_months = strictTruncated(map, "warranty_months").value_or(12);
    s.notes = optionalText(map.value("notes"));
    s.created_at = readTime(map.value("created_at"));
    if (!s.created_at.isValid())
        s.created_at = QDateTime::currentDateTime();
    return s;
}

QVariantMap ProductSerial::toMap() const
{
    // A second IMEI that is empty or just spaces is written as null, not as empty text.
    const QString second = imei2.value_or(QString()).trimmed();
    return {
        {"id", id},
        {"product_id", product_id},
        {"serial_number", serial_number.trimmed()},
        {"imei2", second.isEmpty() ? QVariant() : QVariant(second)},
        {"status", status},
        {"purchase_order_id", orNull(purchase_order_id)},
        {"sale_id", orNull(sale_id)},
        {"customer_id", orNull(customer_id)},
        {"sold_at", IsoDateTime::toVariant(sold_at)},
        {"warranty_months", warranty_months},
        {"notes", orNull(notes)},
        {"created_at", IsoDateTime::toText(created_at)},
    };
}
