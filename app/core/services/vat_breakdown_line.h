#pragma once

#include <QString>

// One VAT rate of one ticket. The amounts are unrounded sums (negative for refund lines);
// whoever shows or stores them rounds them to cents.
struct VatBreakdownLine {
    double rate = 0; // percent, never negative
    QString rateLabel;
    double ht = 0;
    double vat = 0;
    double ttc = 0;
};
