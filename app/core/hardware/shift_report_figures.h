#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <initializer_list>

#include "app/models/shift.h"
#include "utils/money.h"

// The figures of a shift that the screens and the printed reports both show, computed once
// here so that a till never shows one amount and prints another. Amounts are rounded to the
// cent, so that a difference of a rounding error never shows as "-0,00".
namespace ShiftReportFigures {

// Cash, card, customer account, meal voucher, cheque, transfer, mobile pay and store voucher
// sales; card refunds are not deducted and tips are not added.
double totalSales(const Shift& shift);
// Float + cash sales + cash in - cash out.
double expectedCash(const Shift& shift);
// Counted minus expected; 0 while nothing is counted.
double discrepancy(const Shift& shift);
// The difference of a counted amount against the shift's expected cash.
double differenceFor(const Shift& shift, double counted);

// A secondary amount (tender, refund, tip) shows only above half a cent.
inline bool isPresent(double amount) { return amount > Money::kTolerance; }

// The tenders after cash and card, named as the screens show them, in the reports' order:
// cheque, transfer, mobile pay, store voucher, meal voucher, customer account.
struct Tender {
    const char* name;
    double amount;
};
std::array<Tender, 6> otherTenders(const Shift& shift);

// Readers of the shift report map: the first key present wins, a missing key or a null value
// gives the fallback. Counts are truncated to integers.
double amount(const QVariantMap& report, std::initializer_list<const char*> keys, double fallback = 0);
qint64 count(const QVariantMap& report, std::initializer_list<const char*> keys, qint64 fallback = 0);
bool has(const QVariantMap& report, const char* key);
// The entries of a list that are maps; a missing list is empty.
QList<QVariantMap> maps(const QVariantMap& report, const char* key);

// "45 min" / "2h 15m" on screen; "45m" / "2h05" on paper.
QString screenMinutes(qint64 minutes);
QString paperMinutes(qint64 minutes);

} // namespace ShiftReportFigures
