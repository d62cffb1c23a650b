/*
 * Gives the hospitality records one way to read values from a variant map. The functions that take
 * a map and a key treat a missing key as no value, and those for numbers throw an error naming the
 * key when the value is of a wrong kind. The functions that take a bare value do not throw; they
 * settle odd input with a fixed answer. The orNull overloads serve the writing side.
 */
#include "hospitality_reading.h"

#include "utils/iso_date_time.h"
#include "utils/map_values.h"
#include "utils/number_text.h"

namespace {

// Marked noreturn so that the readers below can end with this call without a return statement.
[[noreturn]] void notANumber(const QString& key)
{
    throw RecordFormatError(QStringLiteral("Valeur non numérique pour « %1 »").arg(key));
}

} // namespace

namespace HospitalityReading {

bool isAbsent(const QVariant& value)
{
    return MapValues::isNull(value);
}

std::optional<QString> text(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return std::nullopt;
    return NumberText::of(value);
}

QString textOr(const QVariantMap& map, const QString& key, const QString& fallback)
{
    return text(map, key).value_or(fallback);
}

std::optional<double> real(const QVariantMap& map, const QString& key)
{
    // QVariantMap::value gives an invalid variant for a missing key, which isAbsent treats like a
    // null.
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (auto n = MapValues::number(value))
        return n;
    notANumber(key);
}

double realOr(const QVariantMap& map, const QString& key, double fallback)
{
    return real(map, key).value_or(fallback);
}

std::optional<qint64> truncated(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return std::nullopt;
    // Checked before the conversion so that a value of another kind is refused here and not
    // converted by integerOrText.
    if (!MapValues::number(value))
        notANumber(key);
    if (auto n = MapValues::integerOrText(value))
        return n;
    notANumber(key); // a real too large or not finite has no integer part
}

qint64 truncatedOr(const QVariantMap& map, const QString& key, qint64 fallback)
{
    return truncated(map, key).value_or(fallback);
}

std::optional<qint64> strictInteger(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return std::nullopt;
    // Reals are refused even when they are whole, so 1.0 throws here although truncated reads it
    // as 1.
    if (MapValues::number(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return value.toLongLong();
    notANumber(key);
}

std::optional<qint64> lenientInteger(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    // A number is settled here, even when its conversion gives nothing; only texts go on to be
    // parsed.
    if (MapValues::number(value))
        return MapValues::integerOrText(value);
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toString().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

bool exactFlag(const QVariant& value)
{
    if (isAbsent(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A text such as "1" is not a number here and ends as false.
    if (auto n = MapValues::number(value))
        return *n == 1.0;
    return false;
}

bool flagUnlessZero(const QVariant& value, bool whenAbsent)
{
    if (isAbsent(value))
        return whenAbsent;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (auto n = MapValues::number(value))
        return *n != 0.0;
    // Reached by texts and other kinds, so even the text "0" leaves the flag set.
    return true;
}

QDateTime dateTime(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (isAbsent(value))
        return {};
    // A value that is already a date-time is returned directly, without a passage through text
    // that could lose detail.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return IsoDateTime::parse(NumberText::of(value));
}

// Gives a null variant for an empty optional, so that the key stays in the written map with no
// value.
QVariant orNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant orNull(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant orNull(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace HospitalityReading
