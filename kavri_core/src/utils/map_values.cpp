/*
 * Reads loosely typed QVariant values as numbers, text, ids or flags. Most readers first turn away
 * invalid and null values, then branch on the stored type, so a value of an unexpected type gives
 * no value or false instead of Qt's silent conversion to 0. The functions hold no state and can be
 * called in any order.
 */
#include "map_values.h"

#include <cmath>

namespace MapValues {

namespace {

// Bool is left out, so number(true) has no value; flag tests for Bool separately.
bool isNumericType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegralType(int type)
{
    return isNumericType(type) && type != QMetaType::Double && type != QMetaType::Float;
}

} // namespace

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

std::optional<double> number(const QVariant& value)
{
    if (isNull(value) || !isNumericType(value.typeId()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<double> numberOrText(const QVariant& value)
{
    if (auto n = number(value))
        return n;
    if (isNull(value) || value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString t = value.toString().trimmed();
    // "1,5" reads as 1.5, while "1,234.5" becomes "1.234.5" and is refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> integer(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    if (isIntegralType(value.typeId()))
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // The bound lies just under 2^53, up to which a double holds each integer exactly. 12.0
        // gives 12; 12.5 gives no value.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<qint64> integerOrText(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    if (isIntegralType(value.typeId()))
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // The bound lies under 2^63, so the cast cannot overflow. -2.7 gives -2.
        if (std::isfinite(d) && std::fabs(d) < 9.0e18)
            return static_cast<qint64>(std::trunc(d));
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Text is not truncated as reals are: "12.5" gives no value.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<QString> text(const QVariant& value)
{
    if (isNull(value))
        return std::nullopt;
    return value.toString();
}

bool idMatches(const QVariant& value, qint64 id)
{
    if (isNull(value))
        return false;
    if (const std::optional<double> n = number(value))
        return *n == double(id);
    // Text must be the id's plain decimal form: " 12 " matches 12, "012" does not.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed() == QString::number(id);
    return false;
}

bool flag(const QVariant& value)
{
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumericType(value.typeId()))
        return value.toDouble() == 1.0;
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true");
    }
    return false;
}

} // namespace MapValues
