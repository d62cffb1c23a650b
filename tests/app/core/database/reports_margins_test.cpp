/*
 * Checks the figures of the profit and margin report, and of the dated sales list, against values
 * worked out by hand. Tickets reach a fresh SQLite database through the sales store, or through
 * raw SQL where a test needs line lists or volumes of its own; the report is then read back as
 * nested variant maps. Many tests share one small fixture and must write it themselves before
 * asking for the report. Others store their own tickets, to reach damaged lists, article lookup
 * and large counts. Ticket-level figures and line-level figures are checked separately, since they
 * come from different stored values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "reports_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/reports_store.h"
#include "core/database/sales_store.h"

namespace {

// The expected values are unrounded, such as 15.825 for 1.5 x 10.55, and sums like 24 + 15.55 + 5
// are not exact in binary. The tolerance absorbs that noise while still failing on a figure
// rounded to the cent.
constexpr double kEps = 1e-9;

// Four tickets over two days, worked out by hand:
//  T1 07/03 10:00  2 x A (20 %, 12.00, cost 6)                  cash 24.00
//  T2 07/03 11:00  B (5.5 %, 10.55, cost 2) + C (0 %, 5.00)      split 10 cash + 5.55 card, table, waiter Ali
//  T3 07/03 12:00  refund AV-: 1 x A                             card, -12.00
//  T4 06/03 09:00  2 x A comped + C, no VAT on the ticket        cash 5.00, other station, takeaway
struct MarginStats : ::testing::Test {
    // A member of the fixture, so each test gets its own database, and a price change or deletion
    // in one test cannot reach another.
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }

    void SetUp() override
    {
        // Prices include tax and give round figures before it: 12.00 / 1.20 = 10 for A and 10.55 /
        // 1.055 = 10 for B. B has no category and C has neither tax nor cost, which later tests
        // rely on. No ticket is written here, so a test that skips writeFixture sees an empty
        // sales table.
        insertRatedProduct(c(), 901, QStringLiteral("XA"), 12, 20, 6, QStringLiteral("Divers"));
        insertRatedProduct(c(), 902, QStringLiteral("XB"), 10.55, 5.5, 2, QString());
        insertRatedProduct(c(), 903, QStringLiteral("XC"), 5, 0, 0, QStringLiteral("Boissons"));
    }
    // Reads the article from the database on each call, so a line is built with the catalogue as
    // it stands at that moment.
    Product p(qint64 id) { return catalogProduct(*t.db, id); }
    // Takes the ticket by value: the date set here stays on the copy, and the caller's ticket
    // keeps its own createdAt. A failed ASSERT only leaves this helper; the test goes on, with the
    // failure recorded.
    void write(SaleOrder sale, const QDateTime& when)
    {
        sale.createdAt = when;
        ASSERT_TRUE(t.db->sales().insertSaleAtomic(sale, false));
    }
    // Must run once at most per test, since the expected counts and sums assume a single set of
    // tickets. The order matters inside it: the first ticket has to be stored before it can be
    // refunded.
    void writeFixture()
    {
        SaleOrder t1 = makeSale(QStringLiteral("TK-1"), { line(p(901), 2) });
        write(t1, at(7, 10));

        SaleOrder t2 = makeSale(QStringLiteral("TK-2"), { line(p(902), 1), line(p(903), 1) });
        // The two tenders add up to the ticket exactly, 10 + 5.55 = 15.55, so no change or credit
        // comes into the figures.
        t2.paymentMethod = PaymentMethodType::split;
        t2.cashAmount = 10;
        t2.cardAmount = 5.55;
        t2.tableId = QStringLiteral("t1");
        // The spaces are deliberate input: the waiter row is later looked up as "Ali", so the
        // report has to trim the name.
        t2.waiterName = QStringLiteral(" Ali ");
        t2.guestCount = 2;
        t2.tipAmount = 1;
        write(t2, at(7, 11));

        // The refund of one A, through the refund write, stamped 12:00.
        t1.createdAt = at(7, 10);
        // write() dated only its own copy, hence the date set again on t1 just before this call.
        // The refund goes to the card although the sale was paid in cash, which lets the tender
        // tests tell the two methods apart.
        const SaleOrder t3 = t.db->sales().createRefundSale(t1, { line(p(901), 1) }, 12, QStringLiteral("casse"), QStringLiteral("card"),
            QStringLiteral("Sara"), true);
        ASSERT_EQ(t3.localRef, QStringLiteral("AV-TK-1"));
        // Pins the refund's time through the id the store returned. The day, hour and period tests
        // need it at exactly 12:00 on the 7th, whatever time the refund write stored.
        c().execute(QStringLiteral("UPDATE sales SET created_at = ? WHERE id = ?"), { IsoDateTime::toText(at(7, 12)), t3.id });

        // A cancelled ticket keeps its row and counts nowhere.
        SaleOrder cancelled = makeSale(QStringLiteral("TK-5"), { line(p(902), 3) });
        write(cancelled, at(7, 13));
        // Works with the id of the local ticket because makeSale has already set it; write()
        // received a copy and could not have handed one back.
        ASSERT_TRUE(t.db->sales().deleteSale(cancelled.id, true));

        CartItem::Init comp;
        comp.isComp = true;
        SaleOrder t4 = makeSale(QStringLiteral("TK-4"), { line(p(901), 2, comp), line(p(903), 1) });
        // Zero tax with 5 before tax makes the whole ticket VAT-free, even though it holds a 20 %
        // article. The report then files its lines under 0 %, comped ones included.
        t4.totalVat = 0;
        t4.totalHt = 5;
        // Padded like the waiter's name: the channel row is expected under "takeaway" without
        // spaces.
        t4.orderType = QStringLiteral(" takeaway ");
        t4.stationCode = QStringLiteral("C02");
        // The discount equals the value given away, 2 x 12.00, and is the only discount in the
        // fixture.
        t4.discountTotal = 24;
        write(t4, at(6, 9));
    }
};

} // namespace

TEST_F(MarginStats, HeadlineFiguresOfSalesRefundsCompsAndVatFreeTickets)
{
    writeFixture();
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    // Three sales and one refund: the cancelled TK-5 appears in neither count, nor in the total of
    // four.
    EXPECT_EQ(m.value("salesCount").toLongLong(), 3);
    EXPECT_EQ(m.value("refundsCount").toLongLong(), 1);
    EXPECT_EQ(m.value("totalTransactionsCount").toLongLong(), 4);
    // Gross revenue leaves the refund out: 24 + 15.55 + 5 = 44.55 with tax, and 20 + 15 + 5 = 40
    // before it. Refund totals are reported as positive amounts, and the net figures subtract
    // them: 44.55 - 12 = 32.55.
    EXPECT_NEAR(num(m, "totalRevenueTtc"), 44.55, kEps);
    EXPECT_NEAR(num(m, "totalRevenueHt"), 40, kEps);
    EXPECT_NEAR(num(m, "totalVat"), 4.55, kEps);
    EXPECT_NEAR(num(m, "totalRefundsTtc"), 12, kEps);
    EXPECT_NEAR(num(m, "totalRefundsHt"), 10, kEps);
    EXPECT_NEAR(num(m, "netRevenueTtc"), 32.55, kEps);
    EXPECT_NEAR(num(m, "net_sales_ht"), 30, kEps);
    EXPECT_NEAR(num(m, "netVat"), 2.55, kEps);
    EXPECT_NEAR(num(m, "totalCostHt"), 26, kEps); // the comped line still costs 12
    // The returned A takes its cost back out: 26 - 6 = 20.
    EXPECT_NEAR(num(m, "netCostHt"), 20, kEps);
    // The gross margin is 40 - 26 = 14, or 35 % of 40. The net one uses refunded revenue and cost
    // on both sides, 30 - 20 = 10, and its rate is taken on the net 30 rather than on 40.
    EXPECT_NEAR(num(m, "grossMarginDh"), 14, kEps);
    EXPECT_NEAR(num(m, "netMarginDh"), 10, kEps);
    EXPECT_NEAR(num(m, "marginRatePercent"), 35, kEps);
    EXPECT_NEAR(num(m, "netMarginRatePercent"), 10.0 / 30 * 100, kEps);
    EXPECT_EQ(m.value("compsCount").toLongLong(), 1);
    EXPECT_NEAR(num(m, "compsTotalTtc"), 24, kEps);
    // Comped units count as sold: 2 + 1 + 1 on the 7th and 2 + 1 on the 6th. The returned unit is
    // reported apart and not taken off here.
    EXPECT_NEAR(num(m, "totalItemsSoldExact"), 7, kEps);
    EXPECT_EQ(m.value("totalItemsReturned").toLongLong(), 1);
    EXPECT_NEAR(num(m, "totalDiscounts"), 24, kEps);
    EXPECT_NEAR(num(m, "totalTips"), 1, kEps);
    EXPECT_EQ(m.value("totalCovers").toLongLong(), 2);
    // The divisor is the number of sales, without the refund: 44.55 / 3 = 14.85.
    EXPECT_NEAR(num(m, "averageBasket"), 44.55 / 3, kEps);
}

TEST_F(MarginStats, TendersCountWhatWasCollectedAndRefundsOnlyLowerTheMethod)
{
    writeFixture();
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    // Cash is 24 + 10 from the split + 5 = 39; with the 5.55 by card it gives back the gross
    // revenue of 44.55.
    EXPECT_NEAR(num(m, "totalCashEncaisse"), 39, kEps);
    EXPECT_NEAR(num(m, "totalCardEncaisse"), 5.55, kEps); // the card refund is not taken off
    EXPECT_NEAR(num(m, "totalSettledTtc"), 44.55, kEps);
    EXPECT_NEAR(num(m, "totalCreditAmount"), 0, kEps);
    // No sale was paid wholly by card, so this row exists through the refund alone: it counts no
    // sale and carries -12. The split ticket stays under its own method, and its card part is not
    // added here.
    const QVariantMap card = rowWhere(m.value("payment_method_stats"), "method", "card");
    EXPECT_EQ(card.value("count").toLongLong(), 0);
    EXPECT_NEAR(num(card, "total_ttc"), -12, kEps);
    // Only the two pure cash tickets, 24 + 5; the 10 in cash of the split ticket is not part of
    // it.
    EXPECT_NEAR(num(rowWhere(m.value("payment_method_stats"), "method", "cash"), "total_ttc"), 29, kEps);
    EXPECT_NEAR(num(rowWhere(m.value("payment_method_stats"), "method", "split"), "percentage"), 15.55 / 44.55 * 100, kEps);
    // Pins the number of keys in this map, so adding or removing one there means updating this
    // figure.
    EXPECT_EQ(m.value("tax_stats").toMap().size(), 21);
    EXPECT_NEAR(num(m.value("tax_stats").toMap(), "card_encaisse"), 5.55, kEps);
}

TEST_F(MarginStats, CreditAndSplitTendersAreLimitedToTheTicket)
{
    struct Case {
        PaymentMethodType method;
        double cash, card, credit;
        double cashTotal, settled, creditTotal;
    };
    // Each case pays one ticket of 12.00. Credit is what the tenders leave open: 5 in cash leaves
    // 7, and a credit amount of 0.004 is too small to count as entered, so the full 12 is owed. In
    // the split case 10 and 8 each fit under 12, but together they settle 12 and not 18.
    const Case cases[] = {
        { PaymentMethodType::cash, 100, 0, 0, 12, 12, 0 },        // change given
        { PaymentMethodType::credit, 0, 0, 12, 0, 0, 12 },
        { PaymentMethodType::credit, 5, 0, 0, 5, 5, 7 },
        { PaymentMethodType::credit, 0, 0, 0.004, 0, 0, 12 },
        { PaymentMethodType::split, 10, 8, 0, 10, 12, 0 },       // each tender limited on its own
    };
    int n = 0;
    for (const Case& k : cases) {
        // A new database per case, because the report adds up whatever tickets it finds; with a
        // shared one the second case would also hold the first one's 12.00.
        SalesDatabase db;
        insertRatedProduct(db.conn(), 901, QStringLiteral("XA"), 12, 20, 6, QStringLiteral("Divers"));
        // n is raised here before use, so the number printed on a failure starts at 1 for the
        // first case.
        SaleOrder s = makeSale(QStringLiteral("TK-%1").arg(++n), { line(catalogProduct(*db.db, 901), 1) });
        s.paymentMethod = k.method;
        s.cashAmount = k.cash;
        s.cardAmount = k.card;
        s.creditAmount = k.credit;
        ASSERT_TRUE(db.db->sales().insertSaleAtomic(s, false));
        const QVariantMap m = db.db->reports().getProfitMarginStats();
        EXPECT_NEAR(num(m, "totalCashEncaisse"), k.cashTotal, kEps) << n;
        EXPECT_NEAR(num(m, "totalSettledTtc"), k.settled, kEps) << n;
        EXPECT_NEAR(num(m, "totalCreditAmount"), k.creditTotal, kEps) << n;
    }
}

TEST_F(MarginStats, VatRowsByRateWithRefundsAndVatFreeTickets)
{
    writeFixture();
    const QVariantList vat = t.db->reports().getProfitMarginStats().value("vat_breakdown").toList();
    // An ASSERT, since the rows are read by position just below. They come highest rate first: 20,
    // 5.5, 0.
    ASSERT_EQ(vat.size(), 3);
    const QVariantMap r20 = vat[0].toMap(), r55 = vat[1].toMap(), r0 = vat[2].toMap();
    EXPECT_EQ(r20.value("rate_label").toString(), QStringLiteral("20%"));
    EXPECT_EQ(r55.value("rate_label").toString(), QStringLiteral("5.5%"));
    EXPECT_EQ(r0.value("rate_label").toString(), QStringLiteral("0% (Exonéré)"));
    // Only T1 feeds the 20 % sales: 24 with tax, 20 before. The refund leaves these gross columns
    // alone and shows in the net ones: 20 - 10 = 10 and 4 - 2 = 2.
    EXPECT_NEAR(num(r20, "base_ht"), 20, kEps);
    EXPECT_NEAR(num(r20, "vat_amount"), 4, kEps);
    EXPECT_NEAR(num(r20, "total_ttc"), 24, kEps);
    EXPECT_NEAR(num(r20, "refund_ttc"), 12, kEps);
    EXPECT_NEAR(num(r20, "net_ht"), 10, kEps);
    EXPECT_NEAR(num(r20, "net_vat"), 2, kEps);
    EXPECT_NEAR(num(r20, "share_pct"), 24 / 44.55 * 100, kEps);
    EXPECT_NEAR(num(r55, "base_ht"), 10, kEps);
    EXPECT_NEAR(num(r55, "vat_amount"), 0.55, kEps);
    // The VAT-free ticket puts its 20 % product (comped) and C under 0 %.
    EXPECT_NEAR(num(r0, "items_count"), 4, kEps);
    // C is sold twice at 5.00, once in T2 and once in T4; the two comped A add units to this row
    // but no money.
    EXPECT_NEAR(num(r0, "total_ttc"), 10, kEps);
    EXPECT_NEAR(num(r0, "vat_amount"), 0, kEps);
}

TEST_F(MarginStats, ARefundLowersItsProductWhicheverTicketIsNewer)
{
    writeFixture(); // the refund (12:00) is newer than the sale of A (10:00)
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    const QVariantMap a = rowWhere(m.value("product_stats"), "product_id", 901);
    // Product rows are net of refunds: 2 sold + 2 comped - 1 returned = 3 units. Comped units cost
    // but bring in nothing, so 10 before tax against 3 x 6 = 18 gives -8, a margin of -80 %.
    EXPECT_NEAR(num(a, "quantity"), 3, kEps);
    EXPECT_NEAR(num(a, "total_ttc"), 12, kEps);
    EXPECT_NEAR(num(a, "total_ht"), 10, kEps);
    EXPECT_NEAR(num(a, "total_cogs"), 18, kEps);
    EXPECT_NEAR(num(a, "profit_ht"), -8, kEps);
    EXPECT_NEAR(num(a, "margin_rate_pct"), -80, kEps);
    const QVariantMap cats = m.value("category_stats").toMap();
    EXPECT_NEAR(num(cats.value("Divers").toMap(), "count"), 3, kEps);
    EXPECT_NEAR(num(cats.value("Divers").toMap(), "profit"), -8, kEps);
    EXPECT_TRUE(cats.contains("Autres")); // B has no category
    EXPECT_NEAR(num(m.value("categoryRevenue").toMap(), "Boissons"), 10, kEps);

    // A refund only, older than any sale: the row exists and is negative.
    const QVariantMap onlyRefund = t.db->reports().getProfitMarginStats(at(7, 12), at(7, 12));
    EXPECT_NEAR(num(rowWhere(onlyRefund.value("product_stats"), "product_id", 901), "quantity"), -1, kEps);
}

TEST_F(MarginStats, CostIsTheCurrentCatalogueCostAndMissingProductsArePlaceholders)
{
    writeFixture();
    // Both changes are made after the tickets were stored. The report picks up the new cost of 7,
    // which shows that cost is read from the catalogue when the report runs and not from the
    // ticket.
    c().execute(QStringLiteral("UPDATE products SET cost_price_ht = 7 WHERE id = 901"));
    c().execute(QStringLiteral("DELETE FROM products WHERE id = 902"));
    const QVariantMap m = t.db->reports().getProfitMarginStats(at(7, 0), at(7, 11));
    EXPECT_NEAR(num(rowWhere(m.value("product_stats"), "product_id", 901), "cost_ht"), 7, kEps);
    EXPECT_NEAR(num(m, "totalCostHt"), 14, kEps); // 2 x 7, B removed costs 0
    const QVariantMap b = rowWhere(m.value("product_stats"), "product_id", 902);
    // A removed article falls under "Général", while an article that exists without a category
    // falls under "Autres". Its sales stay, so with no cost left the profit is the full 10 before
    // tax.
    EXPECT_EQ(b.value("category").toString(), QStringLiteral("Général"));
    EXPECT_NEAR(num(b, "profit_ht"), 10, kEps);
}

TEST_F(MarginStats, DayHourCustomerCashierWaiterAndChannelRows)
{
    writeFixture();
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    const QVariantList days = m.value("daily_stats").toList();
    ASSERT_EQ(days.size(), 2);
    // The newest day comes first. Its figures are net of the refund: 24 + 15.55 - 12 = 27.55 with
    // tax, 20 + 15 - 10 = 25 before it, and a cost of 12 + 2 - 6 = 8. That leaves 17, or 68 % of
    // 25.
    const QVariantMap d7 = days[0].toMap();
    EXPECT_EQ(d7.value("date").toString(), QStringLiteral("2026-03-07"));
    EXPECT_EQ(d7.value("sales_count").toLongLong(), 2);
    EXPECT_EQ(d7.value("refunds_count").toLongLong(), 1);
    EXPECT_NEAR(num(d7, "net_ttc"), 27.55, kEps);
    EXPECT_NEAR(num(d7, "net_ht"), 25, kEps);
    EXPECT_NEAR(num(d7, "cogs_ht"), 8, kEps);
    EXPECT_NEAR(num(d7, "profit_ht"), 17, kEps);
    EXPECT_NEAR(num(d7, "margin_pct"), 68, kEps);

    const QVariantMap hours = m.value("hourlyDistribution").toMap();
    // Hours without a sale are present too; the keys are plain numbers as text, "9" and not "09".
    EXPECT_EQ(hours.size(), 24);
    EXPECT_EQ(hours.value("9").toLongLong(), 1);
    EXPECT_EQ(hours.value("12").toLongLong(), 0); // refunds take no hour
    EXPECT_NEAR(num(m.value("hourlyRevenue").toMap(), "10"), 24, kEps);

    const QVariantMap sara = rowWhere(m.value("cashier_stats"), "cashier_name", "Sara");
    EXPECT_EQ(sara.value("sales_count").toLongLong(), 3);
    EXPECT_EQ(sara.value("refunds_count").toLongLong(), 1);
    // The cashier's total is net of the refund, 44.55 - 12, while the refund stays out of the
    // sales count.
    EXPECT_NEAR(num(sara, "total_ttc"), 32.55, kEps);

    const QVariantMap ali = rowWhere(m.value("waiter_stats"), "waiter_name", "Ali");
    EXPECT_NEAR(num(ali, "cash_collected"), 10, kEps);
    EXPECT_NEAR(num(ali, "card_collected"), 5.55, kEps);
    EXPECT_EQ(ali.value("covers").toLongLong(), 2);
    // Tickets without a waiter go to the cashier's name: 24 + 5 = 29. Unlike the cashier row, this
    // one does not take the refund off.
    EXPECT_NEAR(num(rowWhere(m.value("waiter_stats"), "waiter_name", "Sara"), "total_ttc"), 29, kEps);

    // A table makes the ticket dine-in, a stated order type is used as such, and T1, which has
    // neither, is a counter sale. The refund adds to none of the three counts.
    EXPECT_EQ(rowWhere(m.value("channel_stats"), "channel", "dineIn").value("sales_count").toLongLong(), 1);
    EXPECT_EQ(rowWhere(m.value("channel_stats"), "channel", "takeaway").value("sales_count").toLongLong(), 1);
    EXPECT_EQ(rowWhere(m.value("channel_stats"), "channel", "counter").value("sales_count").toLongLong(), 1);

    // The three sales fall under the name for customers who are not identified; the amount paid is
    // gross, without the refund.
    const QVariantMap passage = rowWhere(m.value("customer_stats"), "customer_name", "Client Passager");
    EXPECT_EQ(passage.value("orders_count").toLongLong(), 3);
    EXPECT_NEAR(num(passage, "paid_ttc"), 44.55, kEps);
}

TEST_F(MarginStats, CustomerKeysAndPeriodBounds)
{
    SaleOrder s1 = makeSale(QStringLiteral("TK-1"), { line(p(903), 1) });
    // With customer id 0, only the name can identify the customer. The two tickets differ in case
    // and spaces, and must still end up in one row.
    s1.customerId = 0;
    s1.customerName = QStringLiteral("  dupont ");
    s1.cashierName = QString();
    write(s1, QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0, 0)));
    SaleOrder s2 = makeSale(QStringLiteral("TK-2"), { line(p(903), 1) });
    s2.customerId = 0;
    s2.customerName = QStringLiteral("Dupont");
    write(s2, QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59, 500)));

    // The first ticket sits exactly on the start. The second is half a second past the end, so an
    // end widened to the whole second would count it and give 2.
    const QVariantMap m = t.db->reports().getProfitMarginStats(at(7, 10), QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59)));
    EXPECT_EQ(m.value("salesCount").toLongLong(), 1); // start inclusive, 23:59:59.500 is after the end
    const QVariantMap dupont = m.value("customer_stats").toList().value(0).toMap();
    // The row shows the name trimmed but in the case it was typed; upper case serves only to match
    // customers.
    EXPECT_EQ(dupont.value("customer_name").toString(), QStringLiteral("dupont"));
    // A ticket stored without a cashier name is reported under this default one.
    EXPECT_EQ(m.value("cashier_stats").toList().value(0).toMap().value("cashier_name").toString(), QStringLiteral("Caissier Principal"));
    EXPECT_EQ(t.db->reports().getProfitMarginStats().value("customer_stats").toList().size(), 1); // one NAME:DUPONT row
}

TEST_F(MarginStats, SalesOfAPeriodNewestFirst)
{
    writeFixture();
    const QList<SaleOrder> sales = t.db->reports().getSalesByDateRange(at(7, 0), at(7, 11));
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[0].localRef, QStringLiteral("TK-2"));
    EXPECT_EQ(sales[1].localRef, QStringLiteral("TK-1"));
    // Without bounds the list holds the three sales and the refund; the cancelled ticket is left
    // out here as well.
    EXPECT_EQ(t.db->reports().getSalesByDateRange().size(), 4);
}

TEST_F(MarginStats, EmptyPeriodGivesZerosAndTheTwentyFourHours)
{
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    EXPECT_EQ(m.value("totalTransactionsCount").toLongLong(), 0);
    // With no ticket, the average and the rate would divide by zero; the report has to give 0 for
    // both.
    EXPECT_EQ(m.value("averageBasket").toDouble(), 0);
    EXPECT_EQ(m.value("marginRatePercent").toDouble(), 0);
    EXPECT_EQ(m.value("hourlyRevenue").toMap().size(), 24);
    // Hours are filled in even when nothing was sold, but lists and maps keyed by what was sold
    // stay empty.
    EXPECT_TRUE(m.value("product_stats").toList().isEmpty());
    EXPECT_TRUE(m.value("paymentMethodTotals").toMap().isEmpty());
}

TEST_F(MarginStats, EveryTicketCountsBeyondAHundredThousand)
{
    // 100,001 one-line tickets written directly: the total covers all of them.
    c().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100001) "
        "INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, total_ttc, "
        "discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, sync_status, cashier_name) "
        "SELECT 'id' || i, 'TK-' || i, printf('2026-03-07T10:%02d:%02d.000', i / 60 % 60, i % 60), 0, '', "
        "'[{\"product_id\":903,\"product_ref\":\"XC\",\"quantity\":1,\"unit_price_ttc\":5.0}]', 5, 0, 5, 0, 'cash', 5, 0, 5, 0, "
        "'pending', 'Sara' FROM n"));
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    // One ticket past the round number, so a read capped at 100,000 rows would fail here. Amounts
    // follow: 100,001 x 5 = 500,005.
    EXPECT_EQ(m.value("salesCount").toLongLong(), 100001);
    EXPECT_NEAR(num(m, "totalRevenueTtc"), 500005, 1e-6);
    EXPECT_NEAR(num(m, "totalItemsSoldExact"), 100001, 1e-6);
}

TEST_F(MarginStats, AnUnreadableTicketCountsWithWhatCanBeReadOfItsLines)
{
    write(makeSale(QStringLiteral("TK-1"), { line(p(903), 1) }), at(7, 10));
    // A quantity stored as text is still read as 2, but the line loses its article: its 10 lands
    // in "Général" although 903 is a "Boissons" product. The ticket's own total stays at 5, as
    // only the list is replaced.
    c().execute(QStringLiteral("UPDATE sales SET items_json = '[{\"product_id\":903,\"quantity\":\"2\",\"unit_price_ttc\":5}]'"));
    QVariantMap m = t.db->reports().getProfitMarginStats();
    EXPECT_NEAR(num(m, "totalItemsSoldExact"), 2, kEps);
    EXPECT_NEAR(num(m.value("categoryRevenue").toMap(), QStringLiteral("Général")), 10, kEps);

    // A text among the lines is one more unreadable line; the report does not fail over it.
    c().execute(QStringLiteral("UPDATE sales SET items_json = '[{\"product_id\":903,\"quantity\":1,\"unit_price_ttc\":5},\"note\"]'"));
    m = t.db->reports().getProfitMarginStats();
    // The readable line gives 1 and the bare text counts as 1 more unit without an amount. The
    // good line keeps its article, so its 5 stays in "Boissons".
    EXPECT_NEAR(num(m, "totalItemsSoldExact"), 2, kEps);
    EXPECT_NEAR(num(m.value("categoryRevenue").toMap(), QStringLiteral("Boissons")), 5, kEps);

    // None of the three is a list: an object, text that is not JSON and a lone number. The ticket
    // still counts, with the 5.00 of its stored total, but without items.
    for (const char* list : { "{\"a\":1}", "not json", "7" }) {
        c().execute(QStringLiteral("UPDATE sales SET items_json = ?"), { QString::fromLatin1(list) });
        m = t.db->reports().getProfitMarginStats();
        EXPECT_EQ(m.value("salesCount").toLongLong(), 1) << list;
        EXPECT_NEAR(num(m, "totalRevenueTtc"), 5, kEps) << list;
        EXPECT_NEAR(num(m, "totalItemsSoldExact"), 0, kEps) << list;
    }
}

// The articles come from the lines' ids, and by reference where an id no longer gives the line's
// article: a shared reference goes to the later article in catalogue order (category, then label).
TEST_F(MarginStats, LinesResolveByIdThenByReferenceThroughTheCatalogue)
{
    // The two references match once case and spaces are ignored. "Zeta" sorts after "Alpha", so
    // lines sold as XD must go to 905 at cost 3, not to 906 at cost 1.
    insertRatedProduct(c(), 905, QStringLiteral("XD"), 8, 20, 3, QStringLiteral("Zeta"));
    insertRatedProduct(c(), 906, QStringLiteral(" xd "), 8, 20, 1, QStringLiteral("Alpha"));
    // The ticket totals are fixed at 12, 10 and 2 whatever the lines hold, so only figures that
    // come from lines can be checked here. The id also forms the reference and must differ on each
    // call.
    const auto sale = [&](const char* id, const char* lines) {
        c().execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, "
                                   "total_vat, total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, "
                                   "card_amount, sync_status, cashier_name) VALUES (?, ?, '2026-03-07T10:00:00.000', 0, '', ?, 10, 2, 12, "
                                   "0, 'cash', 12, 0, 12, 0, 'pending', 'Sara')"),
            { QString::fromLatin1(id), QStringLiteral("TK-") + QString::fromLatin1(id), QString::fromLatin1(lines) });
    };
    // 901 now names "XA": its line sold "XD". A line without an id, and one whose id is gone.
    sale("1", "[{\"product_id\":901,\"product_ref\":\"XD\",\"quantity\":2,\"unit_price_ttc\":8}]");
    sale("2", "[{\"product_ref\":\"xd\",\"quantity\":1,\"unit_price_ttc\":8}]");
    sale("3", "[{\"product_id\":4242,\"product_ref\":\"XB\",\"quantity\":1,\"unit_price_ttc\":10.55}]");
    sale("4", "[{\"product_id\":903,\"product_ref\":\"XC\",\"quantity\":3,\"unit_price_ttc\":5}]");
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    const QVariantMap d = rowWhere(m.value("product_stats"), "product_id", 905);
    // Two units from the ticket with id 901 and one from the ticket without an id. A reference
    // that disagrees with the article of the id wins over it, which is why 901 gets no row at all.
    EXPECT_NEAR(num(d, "quantity"), 3, kEps);
    EXPECT_EQ(d.value("category").toString(), QStringLiteral("Zeta"));
    EXPECT_NEAR(num(d, "cost_ht"), 3, kEps);
    EXPECT_TRUE(rowWhere(m.value("product_stats"), "product_id", 901).isEmpty());
    EXPECT_NEAR(num(rowWhere(m.value("product_stats"), "product_id", 902), "quantity"), 1, kEps);
    EXPECT_NEAR(num(rowWhere(m.value("product_stats"), "product_id", 903), "quantity"), 3, kEps);
    // Three XD at 3, one XB at 2, and three XC at 0: 11 in all.
    EXPECT_NEAR(num(m, "totalCostHt"), 3 * 3 + 2 + 0, kEps);
}

// A report that names thousands of articles reads the rest of the catalogue in one pass: the
// articles read that way cost as the ones looked up, and an id that names none is a placeholder.
TEST_F(MarginStats, AReportNamingMuchOfTheCatalogueResolvesEveryArticle)
{
    c().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, category) "
        "SELECT 5000 + i, 'M' || i, 'Article M' || i, 2, 2, 0, 1, 100, 0, 'Lot ' || (i % 3) FROM n"));
    c().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3001) "
        "INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, total_ttc, "
        "discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, sync_status, cashier_name) "
        "SELECT 'm' || i, 'TK-M' || i, printf('2026-03-07T11:%02d:%02d.000', i / 60 % 60, i % 60), 0, '', "
        "json_array(json_object('product_id', 5000 + i, 'product_ref', 'M' || i, 'quantity', 1, 'unit_price_ttc', 2.0)), "
        "2, 0, 2, 0, 'cash', 2, 0, 2, 0, 'pending', 'Sara' FROM n"));
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    EXPECT_EQ(m.value("salesCount").toLongLong(), 3001);
    // One row per article id used, the one without an article included: tickets run from 5001 to
    // 8001, while the catalogue stops at 8000.
    EXPECT_EQ(m.value("product_stats").toList().size(), 3001);
    EXPECT_NEAR(num(m, "totalCostHt"), 3000, kEps); // 8001 is no article: a placeholder costed at 0
    EXPECT_EQ(rowWhere(m.value("product_stats"), "product_id", 8001).value("category").toString(), QStringLiteral("Général"));
    // The last article has i = 3000, and 3000 % 3 = 0 gives "Lot 0". Finding it shows that the end
    // of the catalogue was read too.
    EXPECT_EQ(rowWhere(m.value("product_stats"), "product_id", 8000).value("category").toString(), QStringLiteral("Lot 0"));
}

TEST_F(MarginStats, LinesWithEscapedTextsAndNestedValuesReadLikeAnyOther)
{
    write(makeSale(QStringLiteral("TK-1"), { line(p(903), 1) }), at(7, 10));
    // An escaped reference still names its article; a label that is an object is no text (the
    // line becomes a placeholder); an escaped label is kept as the article's own.
    c().execute(QStringLiteral("UPDATE sales SET items_json = ?"),
        { QString::fromUtf8(R"([{"product_id":901,"product_ref":"X\u0041","quantity":2,"unit_price_ttc":12},)"
                            R"({"product_id":999,"product_label":{"nom":"Thé"},"quantity":1,"unit_price_ttc":3},)"
                            R"({"product_id":903,"product_ref":"XC","product_label":"Caf\u00e9 \"noir\"","quantity":1,)"
                            R"("unit_price_ttc":5,"discount_type":"amount","discount_amount":1}])") });
    const QVariantMap m = t.db->reports().getProfitMarginStats();
    // 2 + 1 + 1 units. The money follows the categories: 2 x 12 = 24, then 3 for the line without
    // an article, and 5 less the fixed discount of 1 = 4.
    EXPECT_NEAR(num(m, "totalItemsSoldExact"), 4, kEps);
    const QVariantMap categories = m.value("categoryRevenue").toMap();
    EXPECT_NEAR(num(categories, QStringLiteral("Divers")), 24, kEps);
    EXPECT_NEAR(num(categories, QStringLiteral("Général")), 3, kEps);
    EXPECT_NEAR(num(categories, QStringLiteral("Boissons")), 4, kEps);
    EXPECT_NEAR(num(rowWhere(m.value("product_stats"), "product_id", 901), "quantity"), 2, kEps);
}

// Lines of every kind, written as stored lists and worked out by hand (one day, newest first):
//  TK-1 10:00  3 x A -10 %, 2 x D less 1.50 each, a free line without article at 20 %, 4 x C
//  TK-2 11:00  1.5 x B, 1 x A at an overridden 10 %, 2 x C comped
//  AV-TK-1 12:00  the refund of 2 x A -10 %
//  TK-4 13:00  D through its reference (the line's id names no article)
//  TK-5 14:00  1 x C, in a list holding a figure no double holds (read by SQLite instead)
TEST_F(MarginStats, FiguresOfVariedLinesMatchTheirHandWorkedValues)
{
    insertRatedProduct(c(), 904, QStringLiteral("XD"), 11, 10, 4, QStringLiteral("Plats"));
    // The arguments come as total with tax, before tax, then tax, but the statement binds before
    // tax, tax, then total; swapping them would go unnoticed by the compiler. A refund has a
    // negative total, and the floor at 0 stores nothing paid and no cash for it.
    const auto sale = [&](const char* ref, int hour, double ttc, double ht, double vat, const char* lines) {
        c().execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, "
                                   "total_vat, total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, "
                                   "card_amount, sync_status, cashier_name) VALUES (?, ?, ?, 0, '', ?, ?, ?, ?, 0, 'cash', ?, 0, ?, 0, "
                                   "'pending', 'Sara')"),
            { QString::fromLatin1(ref), QString::fromLatin1(ref), IsoDateTime::toText(at(7, hour)), QString::fromUtf8(lines), ht, vat, ttc,
                std::max(ttc, 0.0), std::max(ttc, 0.0) });
    };
    // The total is the sum of the lines: 32.40 + 19.00 + 7.50 + 20.00 = 78.90. Before tax they
    // give 27 + 17.27 + 6.25 + 20 = 70.52, rounded to the cent on the ticket.
    sale("TK-1", 10, 78.90, 70.52, 8.38,
        R"([{"product_id":901,"product_ref":"XA","quantity":3,"unit_price_ttc":12.0,"discount_percent":10,"discount_type":"percent","vat_rate":20.0},)"
        R"({"product_id":904,"product_ref":"XD","quantity":2,"unit_price_ttc":11.0,"discount_type":"amount","discount_amount":1.5,"vat_rate":10.0},)"
        R"({"product_label":"Divers libre","quantity":1,"unit_price_ttc":7.5,"vat_rate":20.0},)"
        R"({"product_id":903,"product_ref":"XC","quantity":4,"unit_price_ttc":5.0,"vat_rate":0.0,"serial_numbers":["a","b"]}])");
    // The lines come to 15.825 + 12 + 0 = 27.825, stored as 27.83. This half cent separates ticket
    // figures from line figures further down.
    sale("TK-2", 11, 27.83, 25.91, 1.92,
        R"([{"product_id":902,"product_ref":"XB","quantity":1.5,"unit_price_ttc":10.55,"vat_rate":5.5},)"
        R"({"product_id":901,"product_ref":"XA","quantity":1,"unit_price_ttc":12.0,"vat_rate":20.0,"vat_rate_override":10.0},)"
        R"({"product_id":903,"product_ref":"XC","quantity":2,"unit_price_ttc":5.0,"vat_rate":0.0,"is_comp":1}])");
    // The line keeps a positive quantity; the minus sign is only on the ticket's totals. The
    // report must still count these units as returned.
    sale("AV-TK-1", 12, -21.60, -18.00, -3.60,
        R"([{"product_id":901,"product_ref":"XA","quantity":2,"unit_price_ttc":12.0,"discount_percent":10,"vat_rate":20.0}])");
    sale("TK-4", 13, 11, 10, 1, R"([{"product_id":4242,"product_ref":"XD","quantity":1,"unit_price_ttc":11.0,"vat_rate":10.0}])");
    // 1e999 is valid JSON but beyond the range of a double. The member itself plays no part in the
    // figures.
    sale("TK-5", 14, 5, 5, 0, R"([{"product_id":903,"product_ref":"XC","quantity":1,"unit_price_ttc":5.0,"vat_rate":0.0,"note":1e999}])");

    const QVariantMap m = t.db->reports().getProfitMarginStats();
    EXPECT_EQ(m.value("salesCount").toLongLong(), 4);
    EXPECT_EQ(m.value("refundsCount").toLongLong(), 1);
    // Sum of the stored totals: 78.90 + 27.83 + 11 + 5. The VAT rows below add up to 122.725
    // instead, because they come from the unrounded lines.
    EXPECT_NEAR(num(m, "totalRevenueTtc"), 122.73, kEps);
    EXPECT_NEAR(num(m, "totalRevenueHt"), 111.43, kEps);
    EXPECT_NEAR(num(m, "totalRefundsTtc"), 21.60, kEps);
    EXPECT_NEAR(num(m, "totalCostHt"), 39, kEps); // 18 + 8 + 3 + 6 + 4
    // Two returned A at 6 each come off: 39 - 12. The gross margin ignores them: 111.43 - 39 =
    // 72.43.
    EXPECT_NEAR(num(m, "netCostHt"), 27, kEps);
    EXPECT_NEAR(num(m, "grossMarginDh"), 72.43, kEps);
    EXPECT_NEAR(num(m, "totalItemsSoldExact"), 16.5, kEps);
    EXPECT_NEAR(num(m, "totalItemsReturnedExact"), 2, kEps);
    EXPECT_EQ(m.value("compsCount").toLongLong(), 1);
    EXPECT_NEAR(num(m, "compsTotalTtc"), 10, kEps);

    // The fields are in the order of the checks in the loop below; the initialisers are
    // positional, so a new field has to be added at the same place in each row.
    struct VatRow {
        double rate, items, ht, vat, ttc, refund, netHt, netVat;
    };
    // 19.00 + 12.00 + 11.00 at 10 %: 42 / 1.1 before tax.
    const VatRow vatRows[] = {
        { 20, 4, 33.25, 6.65, 39.90, 21.60, 15.25, 3.05 },
        { 10, 4, 42 / 1.1, 42 - 42 / 1.1, 42, 0, 42 / 1.1, 42 - 42 / 1.1 },
        { 5.5, 1.5, 15, 0.825, 15.825, 0, 15, 0.825 },
        { 0, 7, 25, 0, 25, 0, 25, 0 },
    };
    const QVariantList vat = m.value("vat_breakdown").toList();
    ASSERT_EQ(vat.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const VatRow& k = vatRows[i];
        const QVariantMap row = vat[i].toMap();
        // Compared exactly, since a rate is a stored value and not the result of a sum; it also
        // confirms the order of the rows.
        EXPECT_EQ(num(row, "rate"), k.rate) << i;
        EXPECT_NEAR(num(row, "items_count"), k.items, kEps) << i;
        EXPECT_NEAR(num(row, "base_ht"), k.ht, kEps) << i;
        EXPECT_NEAR(num(row, "vat_amount"), k.vat, kEps) << i;
        EXPECT_NEAR(num(row, "total_ttc"), k.ttc, kEps) << i;
        EXPECT_NEAR(num(row, "refund_ttc"), k.refund, kEps) << i;
        EXPECT_NEAR(num(row, "net_ht"), k.netHt, kEps) << i;
        EXPECT_NEAR(num(row, "net_vat"), k.netVat, kEps) << i;
    }

    struct ProductRow {
        qint64 id;
        const char *label, *category;
        double quantity, ttc, ht, cogs, profit;
    };
    // Net of the refund, as for A: 3 + 1 - 2 = 2 units, 32.40 + 12 - 21.60 = 22.80 with tax, and 2
    // x 6 = 12 of cost. The overridden 10 % gives 12 / 1.1 before tax for one of its units. The
    // free line has id 0 and takes its label from the ticket.
    const ProductRow products[] = {
        { 904, "Article XD", "Plats", 3, 30, 30 / 1.1, 12, 30 / 1.1 - 12 },
        { 903, "Article XC", "Boissons", 7, 25, 25, 0, 25 },
        { 901, "Article XA", "Divers", 2, 22.8, 27 + 12 / 1.1 - 18, 12, 27 + 12 / 1.1 - 18 - 12 },
        { 902, "Article XB", "Autres", 1.5, 15.825, 15, 3, 12 },
        { 0, "Divers libre", "Général", 1, 7.5, 6.25, 0, 6.25 },
    };
    const QVariantList productStats = m.value("product_stats").toList();
    ASSERT_EQ(productStats.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const ProductRow& k = products[i];
        const QVariantMap row = productStats[i].toMap(); // by sales, largest first
        EXPECT_EQ(row.value("product_id").toLongLong(), k.id) << i;
        EXPECT_EQ(row.value("label").toString(), QString::fromUtf8(k.label)) << i;
        EXPECT_EQ(row.value("category").toString(), QString::fromUtf8(k.category)) << i;
        EXPECT_NEAR(num(row, "quantity"), k.quantity, kEps) << i;
        EXPECT_NEAR(num(row, "total_ttc"), k.ttc, kEps) << i;
        EXPECT_NEAR(num(row, "total_ht"), k.ht, kEps) << i;
        EXPECT_NEAR(num(row, "total_cogs"), k.cogs, kEps) << i;
        EXPECT_NEAR(num(row, "profit_ht"), k.profit, kEps) << i;
        // Each of the five products is alone in its category, so the category figures must equal
        // the product's own. A second product in one of them would break these checks.
        const QVariantMap category = m.value("category_stats").toMap().value(QString::fromUtf8(k.category)).toMap();
        EXPECT_NEAR(num(category, "sales_ttc"), k.ttc, kEps) << i;
        EXPECT_NEAR(num(category, "sales_ht"), k.ht, kEps) << i;
        EXPECT_NEAR(num(category, "count"), k.quantity, kEps) << i;
    }
    EXPECT_NEAR(num(m.value("categoryRevenue").toMap(), "Divers"), 22.8, kEps);

    // The same lists read by SQLite (a member that no double holds sends every list there) give
    // the same figures, to the bit.
    c().execute(QStringLiteral("UPDATE sales SET items_json = replace(items_json, '}', ',\"zz\":1e999}')"));
    // Makes sure the rewrite reached the five tickets; otherwise the comparison below could pass
    // on lists that had not changed.
    ASSERT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE items_json LIKE '%zz%'")).toInt(), 5);
    // Compares the whole map, nested rows and their order included, with the one read before the
    // rewrite, and not just the figures picked out above.
    EXPECT_EQ(t.db->reports().getProfitMarginStats(), m);
}
