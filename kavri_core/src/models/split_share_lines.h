#pragma once

#include <QList>
#include <QString>

#include "models/cart_item.h"

// The lines by which a part of a check is put on a ticket, or an earlier part taken off it: the
// till's split checkout and the tablet's payment of a table the till split both use them, so
// that every ticket of one check declares its VAT at the check's own rates.
namespace SplitShareLines {

// A service line of no stock at one price and rate (a part, a deduction, a fee).
CartItem synthetic(qint64 id, const QString& ref, const QString& label, const QString& category, double price, double rate);

// `amount` spread over the VAT rates of `lines` in proportion to each rate's total with tax, one
// "SPLIT-PART" line per rate (the rate named in the label when there are several); one line at
// `fallbackRate` when the lines total nothing.
QList<CartItem> of(const QList<CartItem>& lines, double amount, const QString& label, double fallbackRate = 0);

} // namespace SplitShareLines
