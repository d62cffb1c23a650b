#pragma once

#include <QString>

// Money as the till writes it: "1 234,50 DH" (plain spaces between thousands, a comma before
// the two decimals, the symbol after a space, a minus in front). Non-finite amounts give
// "— " and the symbol. The theme and the state holders both write money through it.
namespace MoneyText {

QString format(double amount, const QString& symbol);
// A unit price, written as `format` does but with the decimals it carries up to four: a supplier's
// 0,125 DH a screw reads "0,125 DH", so that the quantity times the price printed gives the line.
// Two decimals at least.
QString unitPrice(double amount, const QString& symbol);
// How many decimals `unitPrice` writes: 2, 3 or 4.
int unitPriceDecimals(double amount);
// The screen symbol of a currency setting: "EUR"/"€" -> "€", "USD"/"$" -> "$", otherwise
// the setting itself trimmed, "DH" when empty.
QString symbolForSetting(const QString& setting);

} // namespace MoneyText
