/*
 * Writes numbers as text whose form depends on the type: reals are rebuilt from their shortest
 * scientific digits and integers are written plainly. The function of picks between the two by the
 * type a QVariant holds, so 20.0 gives "20.0" while the integer 20 gives "20".
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace NumberText {

QString real(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0.0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest digits that read back to the same double, in scientific form "d.ddde±x".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);

    std::string sign;
    if (sci.front() == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    // Reading the exponent as a number drops its plus sign and zero padding: "1e-07" gives -7,
    // written below as "1e-7".
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    // With the point removed, the value is the first digit, a point and the other digits, times
    // ten to the exponent; the branches below only place the point again.
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits.push_back(c);
    const int digitCount = static_cast<int>(digits.size());

    std::string out;
    if (exponent >= 21 || exponent < -6) {
        out = digits.substr(0, 1);
        if (digitCount > 1)
            out += "." + digits.substr(1);
        out += exponent > 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
        return QString::fromStdString(sign + out);
    }
    if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (digitCount <= intDigits) {
            // 20 arrives as digits "2" with exponent 1: two integer digits are needed, so one zero
            // is added, then ".0" to mark a real.
            out = digits + std::string(intDigits - digitCount, '0') + ".0";
        } else {
            // 1234.5 arrives as "12345" with exponent 3, so the point goes after four digits.
            out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        // 0.00025 arrives as "25" with exponent -4, so three zeros stand between the point and the
        // digits.
        out = "0." + std::string(-exponent - 1, '0') + digits;
    }
    return QString::fromStdString(sign + out);
}

QString integer(qint64 value)
{
    return QString::number(value);
}

QString of(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return real(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return integer(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        // Kept apart from the signed types because the upper half of the unsigned 64-bit range
        // does not fit a qint64.
        return QString::number(value.toULongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value.toString();
    }
}

} // namespace NumberText
