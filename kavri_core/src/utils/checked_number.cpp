/*
 * Converts reals, texts and variants to numbers, returning nothing where the value is not finite,
 * not numeric or outside the 64-bit range. The variant readers check the stored type first, so a
 * text such as "12" is refused there and has to go through realFromText.
 */
#include "checked_number.h"

#include <cmath>
#include <limits>

namespace CheckedNumber {

namespace {

// 2^63: the first real above the 64-bit range; every real below it converts exactly.
constexpr double kRangeEnd = 9223372036854775808.0;

// ULongLong is left out because truncatedInteger checks its range separately. Bool is absent too,
// so a truth value does not count as a number.
bool isIntegralType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<qint64> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // The bounds are uneven on purpose: -2^63 is a valid qint64, while 2^63 is one too many.
    // Casting a real outside the range would be undefined behaviour.
    if (whole >= kRangeEnd || whole < -kRangeEnd)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

std::optional<qint64> exactInteger(double value)
{
    // Infinity equals its own truncation, so the second test alone would let it through. 3.0 gives
    // 3, and 3.5 gives nothing.
    if (!std::isfinite(value) || value != std::trunc(value))
        return std::nullopt;
    return truncated(value);
}

std::optional<double> realFromText(const QString& text, bool commaDecimal)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // With commaDecimal "12,5" reads as 12.5 and "1,234" as 1.234; "1,234.5" ends up with two dots
    // and is refused.
    if (commaDecimal)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool isNumericType(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    const int type = value.typeId();
    return isIntegralType(type) || type == QMetaType::ULongLong || type == QMetaType::Double
        || type == QMetaType::Float;
}

std::optional<double> finiteReal(const QVariant& value)
{
    if (!isNumericType(value))
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> truncatedInteger(const QVariant& value)
{
    if (!isNumericType(value))
        return std::nullopt;
    // Integers bypass double, which cannot hold each one above 2^53: 9007199254740993 would come
    // back as 9007199254740992.
    if (isIntegralType(value.typeId()))
        return value.toLongLong();
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(n);
    }
    return truncated(value.toDouble());
}

} // namespace CheckedNumber
