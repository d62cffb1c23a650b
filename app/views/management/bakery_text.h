#pragma once

#include <QString>

// The number texts of the bakery screens: quantities, typed numbers and money.
namespace BakeryText {

// 20 for a whole number (within 0.000001); otherwise three decimals without trailing zeros
// (2.5, 0.125).
QString quantity(double value);
// A typed number: spaces removed, a comma read as a point; 0 when it does not read.
double parseNumber(const QString& text);
// The theme's money text (1 234,50 DH).
QString money(double amount);

} // namespace BakeryText
