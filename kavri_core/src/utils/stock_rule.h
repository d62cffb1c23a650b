#pragma once

// The one stock comparison of the till: the cart's refusals, the out-of-stock check of the
// screens and the variant picker all decide with it, so that a quantity the cart takes is never
// announced as missing and the other way round.
namespace StockRule {

// Absolute margin, so that a request that exactly uses up the stock passes.
inline constexpr double kTolerance = 1e-9;

// Whether `stock` covers `inCart` already on the ticket plus `requested`. A figure that is not a
// number never covers anything: an unreadable stock is shown to the cashier, not waved through.
bool covers(double inCart, double requested, double stock);

} // namespace StockRule
