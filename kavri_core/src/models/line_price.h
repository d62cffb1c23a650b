#pragma once

// The unit price that a customer pays for a sale line, after its discount. The cart line and
// the margin statistics both compute it here.
namespace LinePrice {

// A gift (comp) costs nothing; a negative price (a line given back) stands as it is; an amount
// discount lowers the price by that amount, never below 0 nor above the price; otherwise the
// percentage discount applies.
double discountedUnitTtc(double unitPriceTtc, bool isComp, bool amountDiscount, double discountAmount, double discountPercent);

} // namespace LinePrice
