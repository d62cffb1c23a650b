#pragma once

#include <QString>

// Rounding to n decimals goes through decimal text, the way stored totals are computed
// everywhere: the exact binary value is rounded to the nearest n-decimal text and an exact
// tie goes away from zero (10.125 -> "10.13", while 1.005, stored just below, -> "1.00").
// printf and QString::number round such ties to even, so they must not be used for money.
namespace Rounding {

// The value written with exactly `decimals` digits after the point ("-0.00" keeps its sign).
QString fixedText(double value, int decimals);

// fixedText read back as a double.
double roundTo(double value, int decimals);

// roundTo(value, 2).
double cents(double value);

// The value to the cent with two decimals, a zero without its sign: a report's sums carry the
// leftovers of binary arithmetic, and a difference of nothing must read "0.00", never a
// "-0.00" taken for a shortage.
QString centsText(double value);

} // namespace Rounding
