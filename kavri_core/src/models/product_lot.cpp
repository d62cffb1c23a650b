/*
 * Converts a stock lot between its row and the struct, and counts the days left before it expires.
 * An expiry that cannot be read is carried as its original text from fromMap to toMap, while the
 * day count treats the lot as past its date.
 */
#include "product_lot.h"

#include <cmath>

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

QDateTime readTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A plain date becomes the first moment of that day in local time.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return IsoDateTime::parse(textForm(v));
}

} // namespace

ProductLot ProductLot::fromMap(const QVariantMap& map)
{
    ProductLot l;
    l.id = lenientInteger(map.value("id"));
    l.product_id = lenientInteger(map.value("product_id")).value_or(0);
    // An absent warehouse means warehouse 1, the same as the struct's default.
    l.warehouse_id = strictTruncated(map, "warehouse_id").value_or(1);
    l.lot_number = textForm(map.value("lot_number")).trimmed();
    l.expiry_date = readTime(map.value("expiry_date"));
    if (!l.expiry_date.isValid())
        l.unreadable_expiry_text = textForm(map.value("expiry_date"));
    l.qty_remaining = strictReal(map, "qty_remaining").value_or(0);
    l.cost_ht = strictReal(map, "cost_ht").value_or(0);
    l.created_at = readTime(map.value("created_at"));
    // Unlike the expiry, an unreadable creation time is replaced by the current time, and toMap
    // then writes that time.
    if (!l.created_at.isValid())
        l.created_at = QDateTime::currentDateTime();
    return l;
}

QVariantMap ProductLot::toMap() const
{
    QVariantMap m{
        {"product_id", product_id},
        {"warehouse_id", warehouse_id},
        {"lot_number", lot_number.trimmed()},
        {"expiry_date", expiry_date.isValid() ? IsoDateTime::toText(expiry_date) : unreadable_expiry_text},
        {"qty_remaining", qty_remaining},
        {"cost_ht", cost_ht},
        {"created_at", IsoDateTime::toText(created_at)},
    };
    if (id)
        m.insert("id", *id);
    return m;
}

int ProductLot::daysUntilExpiry() const
{
    // This must come before the subtraction: daysTo gives 0 for an invalid date, which would read
    // as expiring today.
    if (!expiry_date.isValid())
        return -1;
    // Calendar days, not 24-hour spans: a day shortened by a clock change must not turn
    // yesterday's expiry into today's.
    return static_cast<int>(QDate::currentDate().daysTo(expiry_date.date()));
}
