#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The forgiving readers of the trade records (bakery batches, cake orders, deposits, repair
// orders): they never fail on a value's kind, and accept the lower camel case form of a
// snake_case key ("orderRef" for "order_ref") when the snake_case key is absent or null.
namespace TradeReading {

// The value under `key`, else under its lower camel case form.
QVariant aliased(const QVariantMap& map, const char* key);

// A number, or text with "," or "." as the decimal mark.
double parseDouble(const QVariant& value, double fallback);
qint64 parseInt(const QVariant& value, qint64 fallback);
// Trimmed text; empty counts as absent.
std::optional<QString> parseNullableString(const QVariant& value);
// An integer, a truncated number, or decimal integer text ("8.0" is not one).
std::optional<qint64> parseNullableInt(const QVariant& value);
// Invalid when absent, empty or unparsable.
QDateTime parseNullableDateTime(const QVariant& value);

} // namespace TradeReading
