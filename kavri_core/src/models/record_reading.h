#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

// A map form whose value has the wrong kind for a key that must hold a number. Readers of
// line lists and stored rows raise it; callers treat the whole record as unreadable.
class RecordFormatError : public std::runtime_error {
public:
    explicit RecordFormatError(const QString& message);
};

// The value readings that the commerce records share. A missing key and a null value read
// alike, as no value.
namespace RecordReading {

bool isAbsent(const QVariant& value);
bool isNumber(const QVariant& value);
bool isIntegral(const QVariant& value);
// The truth values true and false (not a number).
bool isTruthValue(const QVariant& value);

// The value written as text the way the stored forms print it: 12.0 as "12.0", 12 as "12".
QString textForm(const QVariant& value);
std::optional<QString> optionalText(const QVariant& value);
// Trimmed text; empty counts as no value.
std::optional<QString> trimmedText(const QVariant& value);

// A number as a real; anything else through its text form; unparsable gives no value.
std::optional<double> lenientReal(const QVariant& value);
// A number as it is; anything else through its text, with "," or "." as the decimal mark (the
// ERP and the trade records write both); unparsable or infinite text gives no value.
std::optional<double> decimalMarkReal(const QVariant& value);
// An integer as it is; anything else through its text form as a whole integer (so the real
// 12.0, written "12.0", does not parse).
std::optional<qint64> lenientInteger(const QVariant& value);

// A number or nothing; any other kind throws RecordFormatError naming the key.
std::optional<double> strictReal(const QVariantMap& map, const QString& key);
// The same, truncated toward zero.
std::optional<qint64> strictTruncated(const QVariantMap& map, const QString& key);

// An integer: 0 reads as false, any other as true; absent gives `absent`; other kinds throw.
bool integerFlag(const QVariantMap& map, const QString& key, bool absent);

// True only for the truth value true or a number equal to 1.
bool exactFlag(const QVariant& value);

// The first key whose value is present.
QVariant firstPresent(const QVariantMap& map, std::initializer_list<const char*> keys);

// The readings above are written once, in Rules, for any value that answers isAbsent,
// isNumber, isIntegral, isTruthValue and textForm as a QVariant does (overloads found by
// argument-dependent lookup) with toDouble, toLongLong and toBool as members: a reader that
// keeps values in a form of its own (StoredLineList::Slot) reads them by the same rules,
// without building a QVariant for each.
namespace Rules {

template <typename Value>
std::optional<QString> optionalText(const Value& value)
{
    if (isAbsent(value))
        return std::nullopt;
    return textForm(value);
}

template <typename Value>
std::optional<QString> trimmedText(const Value& value)
{
    if (isAbsent(value))
        return std::nullopt;
    QString t = textForm(value).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

template <typename Value>
std::optional<qint64> lenientInteger(const Value& value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (isIntegral(value))
        return value.toLongLong();
    bool ok = false;
    const qint64 n = textForm(value).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

template <typename Value>
bool exactFlag(const Value& value)
{
    if (isAbsent(value))
        return false;
    if (isTruthValue(value))
        return value.toBool();
    return isNumber(value) && value.toDouble() == 1.0;
}

} // namespace Rules

// An optional value written as an explicit null when absent.
template <typename T>
QVariant orNull(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace RecordReading
