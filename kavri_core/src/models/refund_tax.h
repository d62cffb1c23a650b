#pragma once

#include <QList>

struct CartItem;

// The part without tax of a refunded amount, from the rates of the lines refunded: the lines'
// own share without tax when they carry a price; else each line's rate on an equal share per
// unit; else, without lines, the refunded ticket's own ratio (none when it had no total).
double refundAmountWithoutTax(double refundAmount, const QList<CartItem>& lines, double ticketTotalTtc, double ticketTotalHt);
