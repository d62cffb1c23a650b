#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Readers for values of map forms (database rows, network payloads, ERP exchange forms).
// A missing key and a null value read alike: as no value. Each record chooses how lenient
// it is; these give the common cases.
namespace MapValues {

bool isNull(const QVariant& value);

// A number of any numeric type; text and booleans are not numbers.
std::optional<double> number(const QVariant& value);
// Also numeric text (trimmed, "." or "," as the decimal mark).
std::optional<double> numberOrText(const QVariant& value);

// An integral number (a real with a fraction is not one).
std::optional<qint64> integer(const QVariant& value);
// Any number (reals truncated toward zero) or integer text.
std::optional<qint64> integerOrText(const QVariant& value);

// Text as it is; other non-null values through toString().
std::optional<QString> text(const QVariant& value);

// Whether a value inside a stored document names this id: ids match whether written as
// numbers or as text (12, 12.0, "12").
bool idMatches(const QVariant& value, qint64 id);

// Truth value of a stored flag: true, or a number equal to 1, or the text "1" or "true".
bool flag(const QVariant& value);

} // namespace MapValues
