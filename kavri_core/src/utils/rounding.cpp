#include "rounding.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Number of digits after the point in the exact decimal expansion of a finite double.
int exactFractionDigits(double value)
{
    if (value == std::trunc(value))
        return 0;
    int exponent = 0;
    double mantissa = std::frexp(std::fabs(value), &exponent); // value = mantissa * 2^exponent, mantissa in [0.5, 1)
    // Scale the mantissa to an odd integer m so that value = m * 2^k.
    auto m = static_cast<long long>(std::ldexp(mantissa, 53));
    int k = exponent - 53;
    while (m % 2 == 0) {
        m /= 2;
        ++k;
    }
    return k < 0 ? -k : 0;
}

std::string toFixed(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::to_string(value);
    return std::string(buffer, result.ptr);
}

// Adds one unit in the last place to an unsigned decimal text such as "10.12".
std::string incrementLastDigit(std::string text)
{
    int i = static_cast<int>(text.size()) - 1;
    while (i >= 0) {
        if (text[i] == '.') {
            --i;
            continue;
        }
        if (text[i] == '9') {
            text[i] = '0';
            --i;
            continue;
        }
        ++text[i];
        return text;
    }
    return "1" + text;
}

} // namespace

namespace Rounding {

QString fixedText(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return QString::number(value);
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    std::string text;
    if (exactFractionDigits(magnitude) == decimals + 1) {
        // The expansion ends with a 5 right after the last kept digit: an exact tie.
        std::string exact = toFixed(magnitude, decimals + 1);
        exact.pop_back();
        if (!exact.empty() && exact.back() == '.')
            exact.pop_back();
        text = incrementLastDigit(exact);
    } else {
        text = toFixed(magnitude, decimals);
    }
    if (negative)
        text.insert(text.begin(), '-');
    return QString::fromStdString(text);
}

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const std::string text = fixedText(value, decimals).toStdString();
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

double cents(double value)
{
    return roundTo(value, 2);
}

QString centsText(double value)
{
    const double rounded = cents(value);
    return fixedText(rounded == 0 ? 0.0 : rounded, 2);
}

} // namespace Rounding
