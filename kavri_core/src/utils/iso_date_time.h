#pragma once

#include <QDateTime>
#include <QString>

// Date-times are local time, written as ISO-8601 text without a zone:
// "yyyy-MM-ddTHH:mm:ss.zzz". The reader is lenient in the usual ISO ways: a space instead
// of "T", missing seconds or time, one to six (or more) fraction digits, and a "Z" or
// "+hh:mm" zone, which is converted to local time.
namespace IsoDateTime {

QString toText(const QDateTime& value);

// An invalid QDateTime when the text is empty or not a date-time.
QDateTime parse(const QString& text);

// The reader applied to a stored value: text is parsed, a QDateTime is taken as it is,
// anything else (null, numbers) is invalid.
QDateTime fromVariant(const QVariant& value);

// Text of a valid date-time, null QVariant otherwise: the map-form writer of optional times.
QVariant toVariant(const QDateTime& value);

QString nowText();

} // namespace IsoDateTime
