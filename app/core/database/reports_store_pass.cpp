/*
 * Accumulates the headline figures of the margin statistics: addTicket books a ticket's own
 * totals, addLine books the quantity, cost and comp value of its lines, and result turns the
 * running sums into margins, rates and averages. addTicket also leaves the refund and VAT-free
 * flags of the current ticket in members that addLine reads, so a ticket must be added before its
 * lines, with no other ticket in between. Refunds are kept as positive sums of their own and
 * subtracted in result.
 */
#include "core/database/reports_store_pass.h"

#include <cmath>

#include "utils/money.h"

namespace {

bool isRefundTicket(const QString& localRef, double totalTtc)
{
    // A negative total decides alone, whatever the reference says.
    if (totalTtc < 0)
        return true;
    // Most references are ASCII: their three first characters tell without an upper-cased copy.
    if (localRef.size() >= 3 && localRef.at(0).unicode() < 0x80 && localRef.at(1).unicode() < 0x80 && localRef.at(2).unicode() < 0x80)
        return (localRef.at(0).unicode() | 0x20) == 'a' && (localRef.at(1).unicode() | 0x20) == 'v' && localRef.at(2).unicode() == '-';
    // Reached when the reference has fewer than three characters or a non-ASCII one among its
    // first three.
    return localRef.toUpper().startsWith(QLatin1String("AV-"));
}

// Halves away from zero, as the item counts are shown.
qint64 roundedCount(double value)
{
    return static_cast<qint64>(std::round(value));
}

} // namespace

ProfitMarginPass::ProfitMarginPass() = default;

void ProfitMarginPass::addTicket(const Ticket& ticket)
{
    _refund = isRefundTicket(ticket.localRef, ticket.totalTtc);
    _vatFree = Money::isZero(ticket.totalVat);
    _ttc = ticket.totalTtc;
    // Without VAT the whole TTC is taken as HT, so that HT + VAT still gives TTC.
    _ht = _vatFree ? ticket.totalTtc : ticket.totalHt;
    _vat = _vatFree ? 0.0 : ticket.totalVat;
    // A refund stored as -120 TTC, -100 HT and -20 VAT is held as 120, 100 and 20. One stored with
    // positive amounts and an AV- reference gets the same signs, so result can subtract both
    // alike.
    if (_refund) {
        _ttc = std::fabs(_ttc);
        _ht = std::fabs(_ht);
        _vat = std::fabs(_vat);
    }

    bookTicketRows(ticket);

    // A refund leaves here before the sale totals: it adds nothing to the sales count, discounts,
    // tips, service charges or covers.
    if (_refund) {
        ++_refundsCount;
        _refundsTtc += _ttc;
        _refundsHt += _ht;
        _refundsVat += _vat;
        applyRefundTender(ticket, _ttc);
        bookRefund();
        return;
    }

    const Tenders tenders = resolveTenders(ticket, _ttc);
    applySaleTenders(ticket, tenders, _ttc);
    bookSale(ticket, tenders);
    ++_salesCount;
    _salesTtc += _ttc;
    _salesHt += _ht;
    _salesVat += _vat;
    _discounts += ticket.discountTotal;
    _tips += ticket.tipAmount;
    _serviceCharges += ticket.serviceChargeAmount;
    _covers += ticket.guestCount;
    if (ticket.isComp)
        ++_compsCount;
}

void ProfitMarginPass::addLine(const Line& line)
{
    const double rate = _vatFree ? 0.0 : line.vatRate;
    const double amount = line.isComp ? 0.0 : line.discountedUnitTtc * line.quantity;
    if (_refund) {
        const double quantity = std::fabs(line.quantity);
        const double ttc = std::fabs(amount);
        // Takes the VAT out of an inclusive amount: 120 at 20 % gives 100, while 120 at rate 0
        // stays 120.
        const double ht = (!_vatFree && rate > 0) ? ttc / (1.0 + rate / 100.0) : ttc;
        const double cost = quantity * line.costPriceHt;
        _itemsReturned += quantity;
        _refundsCost += cost;
        bookLineBreakdowns(line, quantity, ttc, ht, ttc - ht, cost, ht - cost, rate, true);
        return;
    }
    // A comp line earns nothing but keeps its cost: two units at 10 that cost 3 each add 20 to the
    // comp total, 0 to revenue and 6 to the cost, hence a profit of -6.
    if (line.isComp) {
        ++_compsCount;
        _compsTtc += line.unitPriceTtc * line.quantity;
    }
    const double ttc = amount;
    const double ht = _vatFree ? ttc : (rate > 0 ? ttc / (1.0 + rate / 100.0) : ttc);
    const double vat = _vatFree ? 0.0 : ttc - ht;
    const double cost = line.quantity * line.costPriceHt;
    _salesCost += cost;
    _itemsSold += line.quantity;
    bookLineBreakdowns(line, line.quantity, ttc, ht, vat, cost, ht - cost, rate, false);
}

QVariantMap ProfitMarginPass::result() const
{
    // Refunded cost above the sold cost (80 against 50) gives 0 here, not -30.
    const double netCost = std::max(0.0, _salesCost - _refundsCost);
    const double grossMargin = _salesHt - _salesCost;
    const double grossRate = _salesHt > 0 ? grossMargin / _salesHt * 100.0 : 0.0;
    const double netHt = _salesHt - _refundsHt;
    const double netMargin = netHt - netCost;
    const double netRate = netHt > 0 ? netMargin / netHt * 100.0 : 0.0;
    // Refunds count on neither side of this average: it is gross sales over the number of sales.
    const double averageBasket = _salesCount >= 1 ? _salesTtc / double(_salesCount) : 0.0;
    const double netTtc = _salesTtc - _refundsTtc;

    QVariantMap m;
    // Stores one value under several key spellings, so the aliases of a figure cannot drift apart.
    auto put = [&m](std::initializer_list<const char*> keys, const QVariant& value) {
        for (const char* key : keys)
            m.insert(QLatin1String(key), value);
    };
    put({ "totalRevenueTtc", "total_sales_ttc" }, _salesTtc);
    put({ "totalRevenueHt", "total_sales_ht" }, _salesHt);
    put({ "netRevenueTtc", "net_sales_ttc" }, netTtc);
    put({ "netRevenueHt", "net_sales_ht" }, netHt);
    put({ "totalRefundsTtc", "total_refunds_ttc", "refunds_ttc" }, _refundsTtc);
    put({ "totalRefundsHt", "total_refunds_ht" }, _refundsHt);
    put({ "totalRefundsVat" }, _refundsVat);
    put({ "refundsCount", "refunds_count" }, _refundsCount);
    put({ "totalCostHt", "total_cogs_ht" }, _salesCost);
    put({ "netCostHt" }, netCost);
    put({ "grossMarginDh", "gross_profit_ht" }, grossMargin);
    put({ "netMarginDh", "net_profit_ht" }, netMargin);
    put({ "marginRatePercent", "margin_rate_pct" }, grossRate);
    put({ "netMarginRatePercent" }, netRate);
    put({ "totalDiscounts" }, _discounts);
    put({ "totalItemsSold" }, roundedCount(_itemsSold));
    put({ "totalItemsSoldExact" }, _itemsSold);
    put({ "totalItemsReturned" }, roundedCount(_itemsReturned));
    put({ "totalItemsReturnedExact" }, _itemsReturned);
    put({ "totalVat" }, _salesVat);
    put({ "netVat" }, _salesVat - _refundsVat);
    put({ "totalTips" }, _tips);
    put({ "totalServiceCharges" }, _serviceCharges);
    put({ "totalCovers" }, _covers);
    put({ "compsCount" }, _compsCount);
    put({ "compsTotalTtc" }, _compsTtc);
    put({ "salesCount", "sales_count" }, _salesCount);
    put({ "totalTransactionsCount" }, _salesCount + _refundsCount);
    put({ "averageBasket", "average_basket_ttc" }, averageBasket);
    addTenderResults(m);
    addBreakdownResults(m);
    return m;
}
