#pragma once

#include <QString>

// A quantity in the cart's messages: a whole number (within 0.000001) without decimals, else up
// to three decimals without trailing zeros ("2", "0.25", "1.125").
namespace QuantityText {

QString of(double quantity);

} // namespace QuantityText

// The two-decimal quantity text of stock figures: a whole number (within 0.000001) without
// decimals, else two decimals without trailing zeros ("5", "5.5", "0.75").
namespace QuantityText {

QString twoDecimals(double quantity);

} // namespace QuantityText
