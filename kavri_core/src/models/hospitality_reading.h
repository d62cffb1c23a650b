#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "models/record_reading.h"

// Value readings shared by the hospitality records; a number required where another kind
// stands throws RecordFormatError. A missing key and a null value read
// alike, as no value.
namespace HospitalityReading {

bool isAbsent(const QVariant& value);

// The value's text form as stored forms print it (12 as "12", 12.5 as "12.5").
std::optional<QString> text(const QVariantMap& map, const QString& key);
QString textOr(const QVariantMap& map, const QString& key, const QString& fallback);

// A number or nothing; any other kind throws RecordFormatError.
std::optional<double> real(const QVariantMap& map, const QString& key);
double realOr(const QVariantMap& map, const QString& key, double fallback);
// A number truncated toward zero, or nothing; any other kind throws RecordFormatError.
std::optional<qint64> truncated(const QVariantMap& map, const QString& key);
qint64 truncatedOr(const QVariantMap& map, const QString& key, qint64 fallback);

// An integral number or nothing; a real or any other kind throws RecordFormatError.
std::optional<qint64> strictInteger(const QVariantMap& map, const QString& key);

// An integer as it is, a real by its integer part, a text parsed as a decimal integer;
// anything unparsable gives nothing.
std::optional<qint64> lenientInteger(const QVariant& value);

// True only for the truth value true or a number equal to 1.
bool exactFlag(const QVariant& value);

// False for false and for a number equal to 0; true for every other value.
bool flagUnlessZero(const QVariant& value, bool whenAbsent = true);

// The value's text form parsed as an ISO-8601 date-time; invalid when absent or unparsable.
QDateTime dateTime(const QVariantMap& map, const QString& key);

QVariant orNull(const std::optional<QString>& value);
QVariant orNull(const std::optional<qint64>& value);
QVariant orNull(const std::optional<double>& value);

} // namespace HospitalityReading
