#pragma once

#include <cmath>

// Money is held in doubles and rounded to the cent when stored, so two amounts that differ by
// less than half a cent are the same amount. Every comparison of money uses this tolerance.
namespace Money {

constexpr double kTolerance = 0.005;

inline bool isZero(double amount) { return std::abs(amount) < kTolerance; }
inline bool isPositive(double amount) { return amount > kTolerance; }
inline bool isNegative(double amount) { return amount < -kTolerance; }
inline bool same(double a, double b) { return std::abs(a - b) < kTolerance; }

} // namespace Money
