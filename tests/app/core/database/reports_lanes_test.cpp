/*
 * Checks the consolidated Z report, which gathers the sales and shifts of several tills over a
 * period into store totals and one entry per lane. Sales go in through the sales store and shifts
 * through the remote shift path, then the report is read as nested maps. The tests cover how
 * station codes are grouped and filtered, how refunds, tips and cash add up, and where a period
 * ends. The last one passes the report on to the printer service and searches the bytes it
 * returns.
 */
#include <gtest/gtest.h>

#include "reports_test_support.h"
#include "core/database/reports_store.h"
#include "core/database/shifts_store.h"
#include "core/database/sales_store.h"
#include "core/hardware/printer_service.h"

namespace {

constexpr double kEps = 1e-9;

struct ConsolidatedZ : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }

    // The one product costs 12 with tax, so a ticket's total is 12 times its quantity and the
    // expected sums can be followed by hand.
    void SetUp() override { insertRatedProduct(c(), 901, QStringLiteral("XA"), 12, 20, 6, QStringLiteral("Divers")); }
    // The station is optional because a sale without a code and a sale with an empty code are told
    // apart by the filter. Each sale carries a tip of 1, so the tips total also tells how many
    // tickets were included.
    void sale(const QString& ref, double quantity, const QDateTime& when, const std::optional<QString>& station,
        const QString& stationName = QString(), const QString& cashier = QStringLiteral("Sara"))
    {
        SaleOrder s = makeSale(ref, { line(catalogProduct(*t.db, 901), quantity) });
        s.createdAt = when;
        s.stationCode = station;
        s.stationName = stationName;
        s.cashierName = cashier;
        s.tipAmount = 1;
        // A failed assertion here leaves only this helper: the test goes on with the sale missing.
        ASSERT_TRUE(t.db->sales().insertSaleAtomic(s, false));
    }
    // The station name is blanked so that the report has to supply one for a lane known only by
    // its shifts. Leaving counted out stands for a drawer that has not been counted.
    void remoteShift(const QString& id, const QDateTime& start, const QString& station, const QString& status,
        std::optional<double> counted = std::nullopt)
    {
        Shift s = makeShift(id, start, status);
        s.station_code = station;
        s.station_name = QString();
        s.total_cash_sales = 100;
        s.cash_in = 10;
        s.cash_out = 5;
        s.actual_cash = counted;
        t.db->shifts().upsertRemoteShift(s);
    }
};

} // namespace

TEST_F(ConsolidatedZ, LanesRefundsTendersAndCashPosition)
{
    // A sale without a station code belongs to lane C01, the same lane as the lower-case code of
    // the next ticket.
    sale(QStringLiteral("TK-1"), 2, at(7, 9), std::nullopt, QStringLiteral(" Caisse 1 "));
    sale(QStringLiteral("TK-2"), 1, at(7, 10), QStringLiteral("c01"), QStringLiteral("autre nom"), QStringLiteral(" Ali "));
    // The quantity of -1 gives a total of -12, so this is a refund by its sign as well as by its
    // reference.
    sale(QStringLiteral("AV-TK-2"), -1, at(7, 11), QStringLiteral("C01"));
    sale(QStringLiteral("av-TK-9"), 1, at(7, 12), QStringLiteral("C02")); // refund by its reference, positive total
    sale(QStringLiteral("TK-3"), 1, at(8, 12), QStringLiteral("C01"));    // after the period
    sale(QStringLiteral("TK-4"), 9, at(7, 13), QStringLiteral("C01"));    // cancelled below
    // The sale is looked up by its reference, as deleteSale needs the id. Had its 9 units stayed
    // in, they would add 108 to the takings.
    ASSERT_TRUE(t.db->sales().deleteSale(c().scalar(QStringLiteral("SELECT id FROM sales WHERE local_ref = 'TK-4'")).toString(), true));
    // Still open, but started the evening before the period, so it must not count in the C02 lane
    // or in the expected cash.
    remoteShift(QStringLiteral("sh-old"), at(6, 20), QStringLiteral("C02"), QStringLiteral("open"));
    remoteShift(QStringLiteral("sh-c02"), at(7, 8), QStringLiteral("C02"), QStringLiteral("closed"), 300.0);
    remoteShift(QStringLiteral("sh-c03"), at(7, 8), QStringLiteral("C03"), QStringLiteral("open"));

    const QVariantMap r = t.db->reports().getConsolidatedZReport(at(7, 0), at(7, 23));
    // C03 has no sale and is a lane through its shift alone.
    EXPECT_EQ(r.value("lanes_count").toLongLong(), 3);
    EXPECT_EQ(r.value("tickets_count").toLongLong(), 2);
    EXPECT_EQ(r.value("refunds_count").toLongLong(), 2);
    EXPECT_NEAR(num(r, "gross_ttc"), 36, kEps);
    // Refunds are summed without their sign: 12 for AV-TK-2 and 12 for av-TK-9.
    EXPECT_NEAR(num(r, "refunds_ttc"), 24, kEps);
    EXPECT_NEAR(num(r, "net_ttc"), 36 - 12 + 12, kEps); // the AV- ticket of +12 counts as stored
    // Four tickets with a tip of 1 each, refunds included; the cancelled one and the one of the
    // next day add nothing.
    EXPECT_NEAR(num(r, "tips_total"), 4, kEps);
    // Each shift expects 200 + 100 + 10 - 5 = 305; only the counted one adds to actual and difference.
    EXPECT_NEAR(num(r, "expected_cash"), 610, kEps);
    EXPECT_NEAR(num(r, "actual_cash"), 300, kEps);
    // 300 counted against 305 for that shift. The uncounted shift is left out, otherwise the gap
    // would be 300 - 610 = -310.
    EXPECT_NEAR(num(r, "difference"), -5, kEps);

    const QVariantList lanes = r.value("lanes").toList();
    ASSERT_EQ(lanes.size(), 3);
    const QVariantMap c01 = lanes[0].toMap(), c02 = lanes[1].toMap(), c03 = lanes[2].toMap();
    EXPECT_EQ(c01.value("station_code").toString(), QStringLiteral("C01"));
    // The name comes from the lane's earliest ticket, trimmed; the other name given by TK-2 does
    // not replace it.
    EXPECT_EQ(c01.value("station_name").toString(), QStringLiteral("Caisse 1"));
    EXPECT_EQ(c01.value("tickets_count").toLongLong(), 2);
    EXPECT_EQ(c01.value("refunds_count").toLongLong(), 1);
    EXPECT_NEAR(num(c01, "cash_total"), 24, kEps); // cash of the refund row counts as stored: 24 + 12 - 12
    // Names are trimmed, listed once and sorted: Ali comes first although Sara made the earlier
    // sale.
    EXPECT_EQ(c01.value("cashiers").toStringList(), (QStringList { "Ali", "Sara" }));
    EXPECT_EQ(c02.value("shifts_count").toLongLong(), 1);
    EXPECT_EQ(c02.value("open_shifts").toLongLong(), 0);
    EXPECT_EQ(c03.value("station_name").toString(), QStringLiteral("POS 1 - Comptoir")); // a shift without a station name
    EXPECT_EQ(c03.value("open_shifts").toLongLong(), 1);
}

TEST_F(ConsolidatedZ, StationFilterAndEmptyPeriod)
{
    sale(QStringLiteral("TK-1"), 1, at(7, 9), std::nullopt);
    sale(QStringLiteral("TK-2"), 1, at(7, 10), QStringLiteral("c01"));
    sale(QStringLiteral("TK-3"), 1, at(7, 11), QString());
    sale(QStringLiteral("TK-4"), 1, at(7, 12), QStringLiteral("C02"));
    // The missing, lower-case and empty codes all fall in the first lane, C01; only TK-4 goes to
    // C02.
    EXPECT_EQ(t.db->reports().getConsolidatedZReport(at(7, 0), at(7, 23)).value("lanes").toList().value(0).toMap().value("tickets_count").toLongLong(), 3);
    // The filter is padded and in lower case to check that it is normalised. It matches TK-2 and
    // also TK-1, which has no code.
    const QVariantMap filtered = t.db->reports().getConsolidatedZReport(at(7, 0), at(7, 23), QStringLiteral(" c01 "));
    EXPECT_EQ(filtered.value("tickets_count").toLongLong(), 2); // the empty, non-null code is not read
    EXPECT_EQ(filtered.value("lanes_count").toLongLong(), 1);

    // A period without sales or shifts still gives a report, with zero totals and an empty list of
    // lanes.
    const QVariantMap empty = t.db->reports().getConsolidatedZReport(at(1, 0), at(1, 23));
    EXPECT_EQ(empty.value("lanes_count").toLongLong(), 0);
    EXPECT_EQ(num(empty, "net_ttc"), 0);
    EXPECT_TRUE(empty.value("lanes").toList().isEmpty());
}

TEST_F(ConsolidatedZ, ADayEndingOnItsLastWholeSecondKeepsTheTicketsOfThatSecond)
{
    // The supervision's days end at 23:59:59 and the next begins at 00:00:00: a ticket stored at
    // 23:59:59.400 belongs to the first, or it would be in neither day's Z.
    const QDateTime lastSecond = QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59, 400));
    sale(QStringLiteral("TK-1"), 1, lastSecond, QStringLiteral("C01"));
    // A shift in another lane checks that the end of the period is treated the same way for shifts
    // as for sales.
    remoteShift(QStringLiteral("sh-late"), lastSecond, QStringLiteral("C02"), QStringLiteral("open"));
    sale(QStringLiteral("TK-2"), 1, QDateTime(QDate(2026, 3, 8), QTime(0, 0)), QStringLiteral("C01"));

    // The end has no milliseconds, so it must cover its whole second, up to but not including the
    // midnight ticket TK-2.
    const QVariantMap day = t.db->reports().getConsolidatedZReport(at(7, 0), QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59)));
    EXPECT_EQ(day.value("tickets_count").toLongLong(), 1);
    EXPECT_EQ(day.value("lanes_count").toLongLong(), 2); // the late shift's lane too
    // One ticket, not two: the ticket of the last second must not be counted again in the next
    // day.
    const QVariantMap next = t.db->reports().getConsolidatedZReport(at(8, 0), QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59)));
    EXPECT_EQ(next.value("tickets_count").toLongLong(), 1);
    // An end given to the millisecond (the live view's now + 60 s) stays inclusive as it is.
    EXPECT_EQ(t.db->reports().getConsolidatedZReport(at(7, 0), lastSecond).value("tickets_count").toLongLong(), 1);
    // An end at 23:59:59.399 is one millisecond before the ticket and must not be widened to the
    // full second.
    EXPECT_EQ(t.db->reports().getConsolidatedZReport(at(7, 0), lastSecond.addMSecs(-1)).value("tickets_count").toLongLong(), 0);
}

// The store's printed Z lists the meal vouchers and mobile payments the tills took, as it lists
// their cheques: its takings then add up to its net total.
TEST_F(ConsolidatedZ, ThePrintedStoreZListsEveryTenderTaken)
{
    // The member pointer picks the SaleOrder field that receives the whole total, so one lambda
    // serves any tender.
    const auto paid = [this](const QString& ref, PaymentMethodType method, double SaleOrder::*tender) {
        SaleOrder s = makeSale(ref, { line(catalogProduct(*t.db, 901), 1) });
        s.createdAt = at(7, 9);
        s.paymentMethod = method;
        // Cash is cleared before the total goes to the chosen tender; any cash left on the order
        // would be counted on top of it and upset the 24 expected in the cash row.
        s.cashAmount = 0;
        s.*tender = s.totalTtc;
        ASSERT_TRUE(t.db->sales().insertSaleAtomic(s, false));
    };
    sale(QStringLiteral("TK-1"), 2, at(7, 9), QStringLiteral("C01"));
    paid(QStringLiteral("TK-2"), PaymentMethodType::mealVoucher, &SaleOrder::mealVoucherAmount);
    paid(QStringLiteral("TK-3"), PaymentMethodType::mobilePay, &SaleOrder::mobilePayAmount);
    const QVariantMap r = t.db->reports().getConsolidatedZReport(at(7, 0), at(7, 23));
    // 24 in cash, 12 in meal vouchers and 12 by mobile payment. This is asserted first, so that a
    // wrong report is not mistaken for a printing error.
    ASSERT_NEAR(num(r, "net_ttc"), 48, kEps);
    const QByteArray paper = PrinterService::generateConsolidatedZReportBytes(r, PaperSizeWidth::mm80, ReceiptSettings(), at(7, 23));
    for (const char* row : { "Especes", "Ticket Resto", "Mobile Pay" }) {
        // The two bytes before the label tie the match to a place where the label directly follows
        // them, not just anywhere in the paper.
        const qsizetype pos = paper.indexOf(QByteArray("\x1C.") + row);
        ASSERT_GE(pos, 0) << row;
        // Only the text up to the line break is searched, so an amount from another row cannot
        // satisfy the check. Building a std::string makes the comparison one of text rather than
        // of pointers.
        EXPECT_TRUE(paper.mid(pos, paper.indexOf('\n', pos) - pos).contains(row == std::string("Especes") ? "24.00 DH" : "12.00 DH")) << row;
    }
    // A tender nobody took has no row.
    EXPECT_FALSE(paper.contains("Virements"));
}
