/*
 * Books the tickets of a margin report into running totals per day, customer, cashier, waiter,
 * channel, hour, VAT rate, category and product, then writes them out as maps and lists. For a
 * ticket, bookTicketRows first finds or creates its rows and remembers their positions, together
 * with the hour. bookRefund or bookSale then adds the ticket's amounts to those rows, and
 * bookLineBreakdowns adds the amounts of a line. addBreakdownResults comes last and changes none
 * of the totals.
 */
#include "core/database/reports_store_pass.h"

#include <algorithm>

#include "core/services/vat_breakdown.h"
#include "utils/iso_date_time.h"

namespace {

const QString kDefaultCashier = QStringLiteral("Caissier Principal");

// Day key and hour of a stored local time; the text form is fixed, so both are read from it.
std::pair<QString, int> dayAndHour(const QString& createdAt)
{
    // The size is tested first, so that the character reads stay in range. "2024-03-09T14:05:00"
    // gives the day 2024-03-09 and hour 14; an hour such as 24 or one that is not a number falls
    // through to the full parse.
    if (createdAt.size() >= 13 && createdAt.at(4) == QLatin1Char('-') && createdAt.at(10) == QLatin1Char('T')) {
        bool ok = false;
        const int hour = createdAt.mid(11, 2).toInt(&ok);
        if (ok && hour >= 0 && hour < 24)
            return { createdAt.left(10), hour };
    }
    // A time no one can read still counts, at midnight, rather than outside the day's 24 hours.
    const QDateTime time = IsoDateTime::parse(createdAt);
    // An invalid date gives an empty day key, so unreadable times share one day row.
    return { time.date().toString(QStringLiteral("yyyy-MM-dd")), time.isValid() ? time.time().hour() : 0 };
}

// Absent and blank texts both come back as an empty string, so callers need a single isEmpty test.
QString blankToNone(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// Takes the rows by value and sorts the copy: the stored positions and hints point into the
// original vectors, whose order must not change. Rows that compare equal keep the order in which
// they were first booked.
template <typename Row, typename Less>
std::vector<Row> sorted(std::vector<Row> rows, Less less)
{
    std::stable_sort(rows.begin(), rows.end(), less);
    return rows;
}

} // namespace

// Must run before the other booking methods for the same ticket, because they index the rows
// through _day, _customer, _cashier, _waiter and _hour set here. Positions are kept rather than
// references, since a vector that grows may move its rows.
void ProfitMarginPass::bookTicketRows(const Ticket& ticket)
{
    const auto [day, hour] = dayAndHour(ticket.createdAt);
    _hour = hour;
    // The init-capture gives the lambda a plain name for the day, as a structured binding cannot
    // be captured directly before C++20.
    _days.at(day, [&day = day] { return DayRow { day }; });
    _day = _days.index.value(day);

    QString customerKey;
    const QString name = ticket.customerName.trimmed();
    // The customer id wins over the name, and the prefixes keep id 12 apart from a customer named
    // "12". Without an id, "Ali" and "ALI" share the key NAME:ALI; with neither, the ticket joins
    // the shared walk-in row.
    if (ticket.customerId > 0)
        customerKey = QStringLiteral("ID:") + QString::number(ticket.customerId);
    else if (!name.isEmpty())
        customerKey = QStringLiteral("NAME:") + name.toUpper();
    else
        customerKey = QStringLiteral("PASSAGE");
    // The id and name shown are those of the first ticket booked under the key; later tickets only
    // add amounts.
    _customers.at(customerKey, [&] {
        CustomerRow row;
        row.customerId = ticket.customerId;
        row.customerName = name.isEmpty() ? QStringLiteral("Client de Passage") : name;
        return row;
    });
    _customer = _customers.index.value(customerKey);

    const QString cashier = ticket.cashierName.isEmpty() ? kDefaultCashier : ticket.cashierName;
    _cashiers.at(cashier, [&] { return CashierRow { cashier }; });
    _cashier = _cashiers.index.value(cashier);

    const QString waiterName = blankToNone(ticket.waiterName);
    // A ticket without a waiter is booked under its cashier, so the waiter table also holds sales
    // made with no waiter named.
    const QString waiter = waiterName.isEmpty() ? cashier : waiterName;
    _waiters.at(waiter, [&] { return WaiterRow { waiter }; });
    _waiter = _waiters.index.value(waiter);
}

// Takes _ttc, _ht and _vat as positive sizes and subtracts them. After a sale of 100 and a refund
// of 30, the day shows 100 gross, 30 refunded and 70 net. Waiter, channel and hourly figures are
// left alone, so they describe sales before refunds. Cost and profit are corrected line by line in
// bookLineBreakdowns.
void ProfitMarginPass::bookRefund()
{
    DayRow& day = _days.rows[_day];
    ++day.refundsCount;
    day.refundsTtc += _ttc;
    day.netTtc -= _ttc;
    day.netHt -= _ht;
    day.netVat -= _vat;

    // The gross, paid and credit amounts of the customer stay as the sales left them; only the
    // totals become net of refunds.
    CustomerRow& customer = _customers.rows[_customer];
    ++customer.refundsCount;
    customer.refundsTtc += _ttc;
    customer.totalTtc -= _ttc;
    customer.totalHt -= _ht;
    customer.totalVat -= _vat;

    CashierRow& cashier = _cashiers.rows[_cashier];
    ++cashier.refundsCount;
    cashier.totalTtc -= _ttc;
    cashier.totalHt -= _ht;
}

// Counterpart of bookRefund for a sale. It also feeds the breakdowns that a refund does not touch:
// channel, waiter and hour.
void ProfitMarginPass::bookSale(const Ticket& ticket, const Tenders& tenders)
{
    QString channel = blankToNone(ticket.orderType);
    // Without an order type, the table decides: a ticket with a non-empty table id is dine-in, one
    // without is a counter sale.
    if (channel.isEmpty())
        channel = (ticket.tableId && !ticket.tableId->isEmpty()) ? QStringLiteral("dineIn") : QStringLiteral("counter");
    ChannelRow& channelRow = _channels.at(channel, [&] { return ChannelRow { channel }; });
    ++channelRow.salesCount;
    channelRow.covers += ticket.guestCount;
    channelRow.totalTtc += _ttc;

    DayRow& day = _days.rows[_day];
    ++day.salesCount;
    day.grossTtc += _ttc;
    day.netTtc += _ttc;
    day.netHt += _ht;
    day.netVat += _vat;

    CustomerRow& customer = _customers.rows[_customer];
    ++customer.ordersCount;
    customer.grossTtc += _ttc;
    customer.totalTtc += _ttc;
    customer.totalHt += _ht;
    customer.totalVat += _vat;
    // The paid and credit parts arrive already worked out in `tenders`; nothing here checks them
    // against the ticket total.
    customer.paidTtc += tenders.paid;
    customer.creditAmount += tenders.credit;

    CashierRow& cashier = _cashiers.rows[_cashier];
    ++cashier.salesCount;
    cashier.totalTtc += _ttc;
    cashier.totalHt += _ht;
    cashier.tips += ticket.tipAmount;

    WaiterRow& waiter = _waiters.rows[_waiter];
    ++waiter.salesCount;
    waiter.covers += ticket.guestCount;
    waiter.totalTtc += _ttc;
    waiter.tips += ticket.tipAmount;
    waiter.cashCollected += tenders.waiterCash;
    waiter.cardCollected += tenders.waiterCard;
    // These tickets are already in the waiter's totals above, so the app figures are a part of
    // them and must not be added to them again.
    if (ticket.cashierName.startsWith(QStringLiteral("Serveur · "))) {
        ++waiter.waiterAppCount;
        waiter.waiterAppCash += tenders.waiterCash;
        waiter.waiterAppCard += tenders.waiterCard;
    }

    // The hour was limited to 0..23 by dayAndHour, which keeps both array accesses in range.
    ++_hourCount[_hour];
    _hourRevenue[_hour] += _ttc;
}

// Books one line, for a sale or a refund, into the VAT, category and product rows, and into the
// cost and profit of the current day and cashier. The amounts are given as for a sale; the sign is
// applied here, so a caller that negated them for a refund would add them back.
void ProfitMarginPass::bookLineBreakdowns(const Line& line, double quantity, double ttc, double ht, double vat, double cost,
    double profit, double rate, bool refund)
{
    const double sign = refund ? -1.0 : 1.0;

    // Rates already met are found by exact comparison, which saves formatting a label for each
    // line. A new value goes through its label, so two rates that print alike end in one row,
    // which keeps the rate of the first.
    int vatIndex = -1;
    for (const auto& [knownRate, index] : _vatRowOfRate) {
        if (knownRate == rate) {
            vatIndex = index;
            break;
        }
    }
    if (vatIndex < 0) {
        QString rateKey = VatBreakdown::formatVatRateLabel(rate);
        rateKey.chop(1); // the shared label ends with "%"
        _vatRows.at(rateKey, [&] {
            VatRow row;
            row.rate = rate;
            row.rateKey = rateKey;
            return row;
        });
        vatIndex = _vatRows.index.value(rateKey);
        _vatRowOfRate.push_back({ rate, vatIndex });
    }
    // The item count, base, VAT and total hold sales only, while the net columns take both signs.
    // A sale of 120 (100 + 20 VAT) and a refund of 60 (50 + 10) leave a total of 120, a refund of
    // 60 and a net of 60 (50 + 10).
    VatRow& vatRow = _vatRows.rows[vatIndex];
    if (refund) {
        vatRow.refundTtc += ttc;
    } else {
        vatRow.itemsCount += quantity;
        vatRow.baseHt += ht;
        vatRow.vatAmount += vat;
        vatRow.totalTtc += ttc;
    }
    vatRow.netHt += sign * ht;
    vatRow.netVat += sign * vat;
    vatRow.netTtc += sign * ttc;

    const auto categoryRow = [&]() -> CategoryRow& { return _categories.at(*line.category, [&] { return CategoryRow { *line.category }; }); };
    // The hint spares a key lookup when a line of the same kind comes again. No hint pointer means
    // look up each time, a negative value means not resolved yet, and 0 or more is the position of
    // the row.
    CategoryRow& category = !line.categoryRowHint ? categoryRow()
        : *line.categoryRowHint >= 0         ? _categories.rows[*line.categoryRowHint]
                                             : categoryRow();
    // Stored as a position, not an address, so that it stays right when a new category makes the
    // vector grow.
    if (line.categoryRowHint)
        *line.categoryRowHint = int(&category - _categories.rows.data());
    category.count += sign * quantity;
    category.salesTtc += sign * ttc;
    category.salesHt += sign * ht;
    category.profit += sign * profit;

    // A refund creates the product's row too, so that it lowers the product's figures whether
    // the sale it refunds was read before or after it.
    const auto productRow = [&]() -> ProductRow& {
        // Reference, label, category, price and cost are those of the first line booked for the
        // product; a later line with another price changes the totals but not these.
        return _products.at(line.productId, [&] {
            ProductRow row;
            row.productId = line.productId;
            row.ref = *line.ref;
            row.label = *line.label;
            row.category = *line.category;
            row.priceTtc = line.priceTtc;
            row.costHt = line.costPriceHt;
            return row;
        });
    };
    // Same hint scheme as for the category, with positions in the product rows.
    ProductRow& product = !line.productRowHint ? productRow()
        : *line.productRowHint >= 0        ? _products.rows[*line.productRowHint]
                                           : productRow();
    if (line.productRowHint)
        *line.productRowHint = int(&product - _products.rows.data());
    product.quantity += sign * quantity;
    product.totalTtc += sign * ttc;
    product.totalHt += sign * ht;
    product.totalCogs += sign * cost;
    product.profitHt += sign * profit;

    // Cost and profit reach the day and cashier here and not in bookSale or bookRefund, which book
    // the ticket amounts; adding them there too would count them twice.
    DayRow& day = _days.rows[_day];
    day.cogsHt += sign * cost;
    day.profitHt += sign * profit;
    CashierRow& cashier = _cashiers.rows[_cashier];
    cashier.totalCogs += sign * cost;
    cashier.profitHt += sign * profit;
}

// Writes the breakdowns into `m` under their report keys, replacing any value already there. The
// rows are read only, and the sorted lists are made from copies.
void ProfitMarginPass::addBreakdownResults(QVariantMap& m) const
{
    QVariantMap hourlyRevenue;
    QVariantMap hourlyDistribution;
    // All 24 hours are written, those without sales as 0. The map orders its keys as text ("0",
    // "1", "10", ...), so hours must be read by key and not by position.
    for (int hour = 0; hour < 24; ++hour) {
        hourlyRevenue.insert(QString::number(hour), _hourRevenue[hour]);
        hourlyDistribution.insert(QString::number(hour), _hourCount[hour]);
    }
    m.insert(QStringLiteral("hourlyRevenue"), hourlyRevenue);
    m.insert(QStringLiteral("hourlyDistribution"), hourlyDistribution);
    m.insert(QStringLiteral("hourly_distribution"), hourlyDistribution);

    QVariantMap categoryRevenue;
    QVariantMap categoryStats;
    // No sort is needed here, since the map orders the categories by name itself.
    for (const CategoryRow& row : _categories.rows) {
        categoryRevenue.insert(row.key, row.salesTtc);
        categoryStats.insert(row.key, QVariantMap { { QStringLiteral("count"), row.count },
                                          { QStringLiteral("sales_ttc"), row.salesTtc },
                                          { QStringLiteral("sales_ht"), row.salesHt },
                                          { QStringLiteral("profit"), row.profit } });
    }
    m.insert(QStringLiteral("categoryRevenue"), categoryRevenue);
    m.insert(QStringLiteral("category_stats"), categoryStats);

    QVariantList products;
    // Best net takings first. The margin is a percentage of the net amount before tax: a profit of
    // 30 on 100 gives 30. A product refunded in full, or beyond what the period sold, gets 0
    // instead of a division by zero or a misleading sign.
    for (const ProductRow& row : sorted(_products.rows, [](const ProductRow& a, const ProductRow& b) { return a.totalTtc > b.totalTtc; })) {
        products.append(QVariantMap { { QStringLiteral("product_id"), row.productId },
            { QStringLiteral("ref"), row.ref },
            { QStringLiteral("label"), row.label },
            { QStringLiteral("category"), row.category },
            { QStringLiteral("quantity"), row.quantity },
            { QStringLiteral("price_ttc"), row.priceTtc },
            { QStringLiteral("cost_ht"), row.costHt },
            { QStringLiteral("total_ttc"), row.totalTtc },
            { QStringLiteral("total_ht"), row.totalHt },
            { QStringLiteral("total_cogs"), row.totalCogs },
            { QStringLiteral("profit_ht"), row.profitHt },
            { QStringLiteral("margin_rate_pct"), row.totalHt > 0 ? row.profitHt / row.totalHt * 100.0 : 0.0 } });
    }
    m.insert(QStringLiteral("product_stats"), products);

    QVariantList vat;
    // Highest rate first. The share compares sales before refunds with _salesTtc: 120 out of 480
    // gives 25, and a period without sales gives 0.
    for (const VatRow& row : sorted(_vatRows.rows, [](const VatRow& a, const VatRow& b) { return a.rate > b.rate; })) {
        vat.append(QVariantMap { { QStringLiteral("rate"), row.rate },
            { QStringLiteral("rate_label"), row.rateKey == QLatin1String("0") ? QStringLiteral("0% (Exonéré)") : row.rateKey + QLatin1Char('%') },
            { QStringLiteral("items_count"), row.itemsCount },
            { QStringLiteral("base_ht"), row.baseHt },
            { QStringLiteral("vat_amount"), row.vatAmount },
            { QStringLiteral("total_ttc"), row.totalTtc },
            { QStringLiteral("refund_ttc"), row.refundTtc },
            { QStringLiteral("net_ht"), row.netHt },
            { QStringLiteral("net_vat"), row.netVat },
            { QStringLiteral("net_ttc"), row.netTtc },
            { QStringLiteral("share_pct"), _salesTtc > 0 ? row.totalTtc / _salesTtc * 100.0 : 0.0 } });
    }
    m.insert(QStringLiteral("vat_breakdown"), vat);

    QVariantList cashiers;
    // Ordered by takings net of refunds, so a cashier who only took refunds comes after the others
    // with a negative total.
    for (const CashierRow& row : sorted(_cashiers.rows, [](const CashierRow& a, const CashierRow& b) { return a.totalTtc > b.totalTtc; })) {
        cashiers.append(QVariantMap { { QStringLiteral("cashier_name"), row.cashierName },
            { QStringLiteral("sales_count"), row.salesCount },
            { QStringLiteral("refunds_count"), row.refundsCount },
            { QStringLiteral("total_ttc"), row.totalTtc },
            { QStringLiteral("total_ht"), row.totalHt },
            { QStringLiteral("total_cogs"), row.totalCogs },
            { QStringLiteral("profit_ht"), row.profitHt },
            { QStringLiteral("tips"), row.tips } });
    }
    m.insert(QStringLiteral("cashier_stats"), cashiers);

    QVariantList waiters;
    // A waiter known only from refunds still has a row, with zero figures, because bookTicketRows
    // creates it before the kind of ticket matters.
    for (const WaiterRow& row : sorted(_waiters.rows, [](const WaiterRow& a, const WaiterRow& b) { return a.totalTtc > b.totalTtc; })) {
        waiters.append(QVariantMap { { QStringLiteral("waiter_name"), row.waiterName },
            { QStringLiteral("sales_count"), row.salesCount },
            { QStringLiteral("covers"), row.covers },
            { QStringLiteral("total_ttc"), row.totalTtc },
            { QStringLiteral("tips"), row.tips },
            { QStringLiteral("cash_collected"), row.cashCollected },
            { QStringLiteral("card_collected"), row.cardCollected },
            { QStringLiteral("waiter_app_count"), row.waiterAppCount },
            { QStringLiteral("waiter_app_cash"), row.waiterAppCash },
            { QStringLiteral("waiter_app_card"), row.waiterAppCard } });
    }
    m.insert(QStringLiteral("waiter_stats"), waiters);

    QVariantList channels;
    for (const ChannelRow& row : sorted(_channels.rows, [](const ChannelRow& a, const ChannelRow& b) { return a.totalTtc > b.totalTtc; })) {
        channels.append(QVariantMap { { QStringLiteral("channel"), row.channel },
            { QStringLiteral("sales_count"), row.salesCount },
            { QStringLiteral("covers"), row.covers },
            { QStringLiteral("total_ttc"), row.totalTtc } });
    }
    m.insert(QStringLiteral("channel_stats"), channels);

    QVariantList days;
    // The yyyy-MM-dd text sorts like the date itself, so comparing strings puts the newest day
    // first.
    for (const DayRow& row : sorted(_days.rows, [](const DayRow& a, const DayRow& b) { return a.date > b.date; })) {
        days.append(QVariantMap { { QStringLiteral("date"), row.date },
            { QStringLiteral("sales_count"), row.salesCount },
            { QStringLiteral("refunds_count"), row.refundsCount },
            { QStringLiteral("gross_ttc"), row.grossTtc },
            { QStringLiteral("refunds_ttc"), row.refundsTtc },
            { QStringLiteral("net_ht"), row.netHt },
            { QStringLiteral("net_vat"), row.netVat },
            { QStringLiteral("net_ttc"), row.netTtc },
            { QStringLiteral("cogs_ht"), row.cogsHt },
            { QStringLiteral("profit_ht"), row.profitHt },
            { QStringLiteral("margin_pct"), row.netHt > 0 ? row.profitHt / row.netHt * 100.0 : 0.0 } });
    }
    m.insert(QStringLiteral("daily_stats"), days);

    QVariantList customers;
    // Ordered by net total, in which refunds are already deducted; subtracting refunds_ttc applies
    // to gross_ttc only.
    for (const CustomerRow& row : sorted(_customers.rows, [](const CustomerRow& a, const CustomerRow& b) { return a.totalTtc > b.totalTtc; })) {
        customers.append(QVariantMap { { QStringLiteral("customer_id"), row.customerId },
            { QStringLiteral("customer_name"), row.customerName },
            { QStringLiteral("orders_count"), row.ordersCount },
            { QStringLiteral("refunds_count"), row.refundsCount },
            { QStringLiteral("gross_ttc"), row.grossTtc },
            { QStringLiteral("refunds_ttc"), row.refundsTtc },
            { QStringLiteral("total_ttc"), row.totalTtc },
            { QStringLiteral("total_ht"), row.totalHt },
            { QStringLiteral("total_vat"), row.totalVat },
            { QStringLiteral("paid_ttc"), row.paidTtc },
            { QStringLiteral("credit_amount"), row.creditAmount } });
    }
    m.insert(QStringLiteral("customer_stats"), customers);
}
