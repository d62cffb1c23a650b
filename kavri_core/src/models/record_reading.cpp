/*
 * Reads loosely typed map values into numbers, texts and flags, in two manners. The lenient
 * readers turn what they cannot parse into no value; the strict ones throw RecordFormatError with
 * the key's name. Both first ask isAbsent, so a missing key is never an error here.
 */
#include "record_reading.h"

#include <cmath>

#include "utils/checked_number.h"
#include "utils/number_text.h"

RecordFormatError::RecordFormatError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace RecordReading {

bool isAbsent(const QVariant& value)
{
    // A null variant can still carry a type, so a look at typeId alone would take it for a value.
    return !value.isValid() || value.isNull();
}

bool isIntegral(const QVariant& value)
{
    // Bool is left out on purpose of the list: true is no number, and strictReal throws on it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return !isAbsent(value);
    default:
        return false;
    }
}

bool isNumber(const QVariant& value)
{
    if (isAbsent(value))
        return false;
    return isIntegral(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

QString textForm(const QVariant& value)
{
    if (isAbsent(value))
        return {};
    return NumberText::of(value);
}

std::optional<QString> optionalText(const QVariant& value)
{
    // The Rules:: prefix is needed: without it this function would call itself without end.
    return Rules::optionalText(value);
}

std::optional<QString> trimmedText(const QVariant& value)
{
    return Rules::trimmedText(value);
}

std::optional<double> lenientReal(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (isNumber(value))
        return CheckedNumber::finiteReal(value);
    return CheckedNumber::realFromText(textForm(value));
}

std::optional<double> decimalMarkReal(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (isNumber(value))
        return value.toDouble();
    return CheckedNumber::realFromText(textForm(value), true);
}

std::optional<qint64> lenientInteger(const QVariant& value)
{
    return Rules::lenientInteger(value);
}

std::optional<double> strictReal(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!isNumber(value))
        throw RecordFormatError(QStringLiteral("Valeur non numérique pour « %1 »").arg(key));
    return value.toDouble();
}

std::optional<qint64> strictTruncated(const QVariantMap& map, const QString& key)
{
    const std::optional<double> d = strictReal(map, key);
    if (!d)
        return std::nullopt;
    // Truncates the original value rather than d, because a double cannot hold every large
    // integer: 9007199254740993 would already have become 9007199254740992.
    const std::optional<qint64> n = CheckedNumber::truncatedInteger(map.value(key));
    if (!n)
        throw RecordFormatError(QStringLiteral("Valeur hors limites pour « %1 »").arg(key));
    return n;
}

bool integerFlag(const QVariantMap& map, const QString& key, bool absent)
{
    const QVariant v = map.value(key);
    if (isAbsent(v))
        return absent;
    // The real 1.0 and the truth value true are refused too, unlike in exactFlag.
    if (!isIntegral(v))
        throw RecordFormatError(QStringLiteral("Valeur entière attendue pour « %1 »").arg(key));
    return v.toLongLong() != 0;
}

bool exactFlag(const QVariant& value)
{
    return Rules::exactFlag(value);
}

bool isTruthValue(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool && !isAbsent(value);
}

QVariant firstPresent(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        // Present means not null: a 0 or a blank text ends the search.
        const QVariant value = map.value(QLatin1String(key));
        if (!isAbsent(value))
            return value;
    }
    return {};
}

} // namespace RecordReading
