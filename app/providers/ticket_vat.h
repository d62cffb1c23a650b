#pragma once

#include <algorithm>

// A ticket's VAT from its totals with and without tax, as the sale stores it and the screen and
// payment show it. A ticket that pays money out holds none: the reports read it as a credit note
// by its sign, and would take its parts' VAT off the takings'. Otherwise it is not held under the
// total: beside a returned deposit (no VAT, a negative line) the parts sold keep their whole VAT,
// which may exceed what the ticket still asks for.
inline double ticketVatOf(double totalTtc, double totalHt)
{
    return totalTtc > 0 ? std::max(0.0, totalTtc - totalHt) : 0.0;
}
