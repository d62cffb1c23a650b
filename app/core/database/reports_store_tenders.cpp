/*
 * Works out how each sale was paid and reports it. resolveTenders spreads a sale over seven tender
 * slots plus credit, applySaleTenders adds the outcome to the running totals and to one row per
 * payment method, and applyRefundTender takes a refund off its method's row. addTenderResults
 * finally writes these sums, with the headline tax figures, into the report map. The slot order is
 * shared by the stored amounts, the shares, the totals and the keys, so it must change in all of
 * them together.
 */
#include "core/database/reports_store_pass.h"

#include <algorithm>

#include "models/sale_order.h"
#include "utils/money.h"

namespace {

// Keeps a value between 0 and the ceiling: with a ceiling of 120, 150 gives 120 and -5 gives 0.
// Tickets with a negative total are booked as refunds, so a sale's ceiling is never below 0.
double limited(double value, double ceiling)
{
    if (value < 0)
        return 0;
    return value > ceiling ? ceiling : value;
}

// The tender slot a single-tender method feeds; -1 for split and credit.
int tenderSlot(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::cash: return 0;
    case PaymentMethodType::card: return 1;
    case PaymentMethodType::mealVoucher: return 2;
    case PaymentMethodType::check: return 3;
    case PaymentMethodType::transfer: return 4;
    case PaymentMethodType::mobilePay: return 5;
    case PaymentMethodType::voucher: return 6;
    case PaymentMethodType::split:
    case PaymentMethodType::credit: return -1;
    }
    return -1;
}

} // namespace

ProfitMarginPass::Tenders ProfitMarginPass::resolveTenders(const Ticket& ticket, double ttc)
{
    Tenders t;
    const PaymentMethodType method = paymentMethodTypeFromString(ticket.paymentMethod);
    const int slot = tenderSlot(method);
    // With a single tender the whole total goes to its slot and the stored amounts are not
    // consulted.
    if (slot >= 0) {
        t.shares[slot] = ttc;
        t.paid = ttc;
        t.credit = 0;
    } else {
        // For split and credit the stored amounts decide. A sale of 100 with 60 cash, 30 card and
        // no stored credit gives shares of 60 and 30, 90 paid and the missing 10 as credit.
        const double stored[7] = { ticket.cashAmount, ticket.cardAmount, ticket.mealVoucherAmount, ticket.checkAmount,
            ticket.transferAmount, ticket.mobilePayAmount, ticket.voucherAmount };
        double sum = 0;
        for (int i = 0; i < 7; ++i) {
            t.shares[i] = limited(stored[i], ttc);
            sum += stored[i];
        }
        t.paid = limited(sum, ttc);
        // A positive stored credit takes precedence over the computed remainder.
        t.credit = Money::isPositive(ticket.creditAmount) ? limited(ticket.creditAmount, ttc) : limited(ttc - t.paid, ttc);
    }
    // The waiter's cash and card are the full total for that very method, the stored part for
    // split or credit, and stay 0 for the other single tenders.
    if (method == PaymentMethodType::cash)
        t.waiterCash = ttc;
    else if (slot < 0)
        t.waiterCash = limited(ticket.cashAmount, ttc);
    if (method == PaymentMethodType::card)
        t.waiterCard = ttc;
    else if (slot < 0)
        t.waiterCard = limited(ticket.cardAmount, ttc);
    return t;
}

void ProfitMarginPass::applySaleTenders(const Ticket& ticket, const Tenders& tenders, double ttc)
{
    for (int i = 0; i < 7; ++i)
        _tenderTotals[i] += tenders.shares[i];
    _settled += tenders.paid;
    _creditTotal += tenders.credit;
    // The row is keyed by the parsed method's name rather than the stored text, so texts that
    // parse alike share a row. A split sale goes whole to the split row; its parts show in the
    // tender totals.
    const QString method = enumName(paymentMethodTypeFromString(ticket.paymentMethod));
    MethodRow& row = _methods.at(method, [&] { return MethodRow { method }; });
    row.totalTtc += ttc;
    ++row.count;
}

void ProfitMarginPass::applyRefundTender(const Ticket& ticket, double ttc)
{
    // Lowers the amount but not the count, and leaves the tender, settled and credit totals alone.
    // As tickets come newest first, a refund may open the row: -40, then a sale of 100, ends at
    // 60.
    const QString method = enumName(paymentMethodTypeFromString(ticket.paymentMethod));
    _methods.at(method, [&] { return MethodRow { method }; }).totalTtc -= ttc;
}

void ProfitMarginPass::addTenderResults(QVariantMap& m) const
{
    const double netHt = _salesHt - _refundsHt;
    m.insert(QStringLiteral("totalCreditAmount"), _creditTotal);
    m.insert(QStringLiteral("total_credit_ttc"), _creditTotal);
    m.insert(QStringLiteral("totalSettledTtc"), _settled);
    m.insert(QStringLiteral("totalCashEncaisse"), _tenderTotals[0]);
    m.insert(QStringLiteral("totalCardEncaisse"), _tenderTotals[1]);
    m.insert(QStringLiteral("totalMealVoucherEncaisse"), _tenderTotals[2]);
    m.insert(QStringLiteral("totalCheckEncaisse"), _tenderTotals[3]);
    m.insert(QStringLiteral("totalTransferEncaisse"), _tenderTotals[4]);
    m.insert(QStringLiteral("totalMobilePayEncaisse"), _tenderTotals[5]);
    m.insert(QStringLiteral("totalVoucherRedeemed"), _tenderTotals[6]);

    QVariantMap totals;
    // Sorted on a copy, because this method is const and the row index refers to positions in the
    // original vector.
    std::vector<MethodRow> rows = _methods.rows;
    for (const MethodRow& row : rows)
        totals.insert(row.method, row.totalTtc);
    // Largest total first; the stable sort keeps methods with equal totals in the order they were
    // first met.
    std::stable_sort(rows.begin(), rows.end(), [](const MethodRow& a, const MethodRow& b) { return a.totalTtc > b.totalTtc; });
    QVariantList stats;
    for (const MethodRow& row : rows) {
        // The share is the method's total after refunds over gross sales: 400 less 50 refunded, on
        // sales of 1000, is 35 %. A method with more refunds than sales shows a negative share.
        stats.append(QVariantMap { { QStringLiteral("method"), row.method },
            { QStringLiteral("count"), row.count },
            { QStringLiteral("total_ttc"), row.totalTtc },
            { QStringLiteral("percentage"), _salesTtc > 0 ? row.totalTtc / _salesTtc * 100.0 : 0.0 } });
    }
    m.insert(QStringLiteral("paymentMethodTotals"), totals);
    m.insert(QStringLiteral("payment_method_stats"), stats);

    QVariantMap tax;
    tax.insert(QStringLiteral("total_vat"), _salesVat);
    tax.insert(QStringLiteral("net_vat"), _salesVat - _refundsVat);
    tax.insert(QStringLiteral("refunds_vat"), _refundsVat);
    tax.insert(QStringLiteral("refund_vat"), _refundsVat);
    tax.insert(QStringLiteral("total_ht"), _salesHt);
    tax.insert(QStringLiteral("net_ht"), netHt);
    tax.insert(QStringLiteral("refunds_ht"), _refundsHt);
    tax.insert(QStringLiteral("total_ttc"), _salesTtc);
    tax.insert(QStringLiteral("net_ttc"), _salesTtc - _refundsTtc);
    tax.insert(QStringLiteral("refunds_ttc"), _refundsTtc);
    tax.insert(QStringLiteral("total_discounts"), _discounts);
    tax.insert(QStringLiteral("total_credit"), _creditTotal);
    tax.insert(QStringLiteral("total_settled"), _settled);
    tax.insert(QStringLiteral("cash_encaisse"), _tenderTotals[0]);
    tax.insert(QStringLiteral("card_encaisse"), _tenderTotals[1]);
    tax.insert(QStringLiteral("meal_voucher_encaisse"), _tenderTotals[2]);
    tax.insert(QStringLiteral("check_encaisse"), _tenderTotals[3]);
    tax.insert(QStringLiteral("transfer_encaisse"), _tenderTotals[4]);
    tax.insert(QStringLiteral("mobile_pay_encaisse"), _tenderTotals[5]);
    tax.insert(QStringLiteral("voucher_redeemed"), _tenderTotals[6]);
    tax.insert(QStringLiteral("total_tips"), _tips);
    m.insert(QStringLiteral("tax_stats"), tax);
}
