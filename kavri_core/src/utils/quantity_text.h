#pragma once

#include <QString>

// A quantity in the cart's messages: a whole number (within 0.000001) without decimals, else up
// to three decimals without trailing zeros ("2", "0.25", "1.125").
namespace QuantityText {

QString of(double quantity);

} // namespace QuantityText
