/*
 * Reads loosely typed map values as numbers, text and dates, giving a fallback or an empty result
 * where a value is absent or unreadable. A value is usually looked up by key first and then handed
 * to the reader for its kind.
 */
#include "trade_reading.h"

#include <cmath>

#include "models/record_reading.h"
#include "utils/checked_number.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace TradeReading {

QVariant aliased(const QVariantMap& map, const char* key)
{
    const QString snake = QString::fromLatin1(key);
    const QVariant direct = map.value(snake);
    if (!isAbsent(direct))
        return direct;
    // The underscore is dropped and the next character raised: "order_ref" becomes "orderRef". A
    // key without underscores is simply looked up again.
    QString camel;
    bool upper = false;
    for (QChar c : snake) {
        if (c == u'_') {
            upper = true;
            continue;
        }
        camel.append(upper ? c.toUpper() : c);
        upper = false;
    }
    return map.value(camel);
}

double parseDouble(const QVariant& value, double fallback)
{
    return decimalMarkReal(value).value_or(fallback);
}

std::optional<qint64> parseNullableInt(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    // Must come before the text route, which would refuse a fraction: the number 8.7 gives 8.
    if (isNumber(value))
        return CheckedNumber::truncatedInteger(value);
    bool ok = false;
    // Text outside the 64-bit range also clears `ok` and so counts as absent.
    const qint64 n = textForm(value).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

qint64 parseInt(const QVariant& value, qint64 fallback)
{
    return parseNullableInt(value).value_or(fallback);
}

std::optional<QString> parseNullableString(const QVariant& value)
{
    return trimmedText(value);
}

QDateTime parseNullableDateTime(const QVariant& value)
{
    if (isAbsent(value))
        return {};
    // A ready date-time is returned directly, without a detour through text.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = textForm(value).trimmed();
    if (text.isEmpty())
        return {};
    return IsoDateTime::parse(text);
}

} // namespace TradeReading
