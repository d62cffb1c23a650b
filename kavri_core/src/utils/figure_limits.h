#pragma once

#include <optional>

#include <QString>

// The bounds of the figures a ticket may hold. A quantity or an amount that is not finite, or
// so large that no shop could mean it, would turn every total it enters into NaN or into a
// figure SQLite cannot store, so the cart and the readers of stored lines refuse it here.
namespace FigureLimits {

// Units or kilograms on one line.
constexpr double kMaxQuantity = 1'000'000.0;
// Dirhams (or the shop currency) of one price, discount or payment.
constexpr double kMaxAmount = 1'000'000'000.0;

bool isQuantity(double value);
bool isAmount(double value);
// A percentage: a VAT rate or a discount rate.
bool isPercent(double value);

// The French refusal for a figure out of these bounds, or none when it is within them.
std::optional<QString> quantityRefusal(double value);
std::optional<QString> amountRefusal(double value);
std::optional<QString> percentRefusal(double value);

} // namespace FigureLimits
