/*
 * Fills a database with a few known rows and compares the map a shift report returns with totals
 * worked out by hand. The fixture holds one closed shift, 7 March 2026 from 8:00 to 18:00, and its
 * helpers write tickets through the sales store but tables, tabs and billiard sessions as plain
 * SQL. Expected sums rest on one article at 12 with tax and on 15 per billiard game. One test also
 * writes from a second thread, to show that a report reads a single state of the database.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "reports_test_support.h"
#include "models/billiard_session.h"
#include "models/table_enums.h"
#include "utils/iso_date_time.h"
#include "core/database/reports_store.h"
#include "core/database/sales_store.h"

namespace {

constexpr double kEps = 1e-9;

struct ShiftReport : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }
    Shift shift = makeShift(QStringLiteral("s1"), at(7, 8), QStringLiteral("closed"));

    void SetUp() override
    {
        shift.end_time = at(7, 18);
        // Product 901 is the article the tickets sell: 12 with tax at 20 %, so 10 before tax and 2
        // of tax a piece.
        insertRatedProduct(c(), 901, QStringLiteral("XA"), 12, 20, 6, QStringLiteral("Divers"));
        // Clears tables the new database may already hold, since the unpaid places are checked by
        // exact count and total.
        c().execute(QStringLiteral("DELETE FROM restaurant_tables"));
    }
    // Writes a ticket of product 901 dated `when`; a negative quantity makes it a refund. The
    // ASSERT leaves only this helper, so a failed insert marks the test as failed but does not
    // stop it.
    void sale(const QString& ref, double quantity, const QDateTime& when, qint64 guests = 0)
    {
        SaleOrder s = makeSale(ref, { line(catalogProduct(*t.db, 901), quantity) });
        s.createdAt = when;
        s.guestCount = guests;
        ASSERT_TRUE(t.db->sales().insertSaleAtomic(s, false));
    }
    void table(const QString& id, const QString& status, double total)
    {
        c().execute(QStringLiteral("INSERT INTO restaurant_tables (id, floor_id, number_or_name, status, total_amount) VALUES (?, 'f', ?, ?, ?)"),
            { id, id, status, total });
    }
    void tab(const QString& id, const QVariant& tableId, const QString& items, double paid)
    {
        c().execute(QStringLiteral("INSERT INTO open_order_tabs (id, table_id, title, items_json, paid_partial_amount, updated_at) "
                                   "VALUES (?, ?, 'Tab', ?, ?, '2026-03-07T12:00:00.000')"),
            { id, tableId, items, paid });
    }
    // The session starts one hour before `updated` and costs 15 a game. A `computed` of 0 leaves
    // the report to work out the amount, games x 15.
    void session(const QString& id, const QString& tableId, const QString& status, qint64 games, double computed,
        const QDateTime& updated)
    {
        c().execute(QStringLiteral("INSERT INTO billiard_sessions (id, table_id, table_name, billing_mode, status, started_at, games_count, "
                                   "per_game_rate, computed_amount, updated_at) VALUES (?, ?, 'B', 'perGame', ?, ?, ?, 15, ?, ?)"),
            { id, tableId, status, IsoDateTime::toText(updated.addSecs(-3600)), games, computed, IsoDateTime::toText(updated) });
    }
};

} // namespace

TEST_F(ShiftReport, SalesOfTheShiftPeriodAndTheAverages)
{
    sale(QStringLiteral("TK-1"), 2, at(7, 9), 3);
    sale(QStringLiteral("TK-2"), 1, at(7, 17));
    // The refund takes 12 off the revenue but is not a ticket sold: 24 + 12 - 12 = 24 over 2
    // tickets gives 12, and over the 3 covers of TK-1 gives 8.
    sale(QStringLiteral("AV-TK-2"), -1, at(7, 17, 30));
    sale(QStringLiteral("TK-3"), 5, at(7, 19)); // after the close
    const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(r.value("salesCount").toLongLong(), 2);
    EXPECT_NEAR(num(r, "netRevenueTtc"), 24, kEps);
    EXPECT_NEAR(num(r, "average_ticket_net"), 12, kEps);
    EXPECT_NEAR(num(r, "average_per_cover"), 8, kEps);
    EXPECT_EQ(r.value("shift_id").toString(), QStringLiteral("s1"));
    EXPECT_EQ(r.value("shift_end").toString(), QStringLiteral("2026-03-07T18:00:00.000"));
    EXPECT_TRUE(r.contains("vat_breakdown"));

    // A ticket whose stored time cannot be read (copied from another file) still counts, in the first hour.
    sale(QStringLiteral("TK-4"), 1, at(7, 12));
    // As text this cut value still sorts between the shift's bounds, after T08 and before T18, so
    // the ticket stays in the period although it has no readable hour.
    c().execute(QStringLiteral("UPDATE sales SET created_at = '2026-03-07T1' WHERE local_ref = 'TK-4'"));
    const QVariantMap odd = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(odd.value("salesCount").toLongLong(), 3);
    EXPECT_EQ(odd.value("hourlyDistribution").toMap().value("0").toLongLong(), 1);
    EXPECT_EQ(odd.value("hourlyDistribution").toMap().value("23").toLongLong(), 0);
}

TEST_F(ShiftReport, ARunningShiftEndsNowAndAnEmptyOneHasZeroAverages)
{
    Shift running = makeShift(QStringLiteral("s2"), QDateTime::currentDateTime().addSecs(-60));
    sale(QStringLiteral("TK-1"), 1, QDateTime::currentDateTime());
    const QVariantMap r = t.db->reports().getShiftDetailedReport(running);
    EXPECT_EQ(r.value("salesCount").toLongLong(), 1);
    EXPECT_GE(IsoDateTime::parse(r.value("shift_end").toString()), QDateTime::currentDateTime().addSecs(-5));
    const QVariantMap empty = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(num(empty, "average_per_cover"), 0);
    EXPECT_EQ(num(empty, "average_ticket_net"), 0);
}

TEST_F(ShiftReport, UnpaidPlacesCountEachTableOnce)
{
    table(QStringLiteral("T1"), QStringLiteral("billRequested"), 80);
    // The second line has no total, so it is worth 2 x 20 = 40. The place owes 80, the table's own
    // total, and not 80 + 70: the table and its tab are one debt.
    tab(QStringLiteral("tab1"), QStringLiteral("T1"),
        QStringLiteral("[{\"total_ttc\": 60}, {\"quantity\": 2, \"unit_price_ttc\": 20}]"), 30); // 100 - 30 = 70 < 80
    table(QStringLiteral("T2"), QStringLiteral("free"), 0);
    session(QStringLiteral("b1"), QStringLiteral("T2"), QStringLiteral("active"), 3, 0, at(7, 10)); // 3 x 15
    tab(QStringLiteral("counter"), QVariant(), QStringLiteral("[{\"is_comp\": 1, \"total_ttc\": 9}, {\"is_comp\": true, \"total_ttc\": 5}]"), 0);
    tab(QStringLiteral("broken"), QVariant(), QStringLiteral("not json"), 0);
    // Reading stops at the value that is not a number: the 7 before it is kept and the 100 after
    // it is not.
    tab(QStringLiteral("bad-number"), QVariant(), QStringLiteral("[{\"total_ttc\": 7}, {\"total_ttc\": \"x\"}, {\"total_ttc\": 100}]"), 0);
    table(QStringLiteral("T3"), QStringLiteral("paidCleaning"), 50);

    const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(r.value("open_tables_count").toLongLong(), 4); // T1, T2, the comped counter tab, the tab read up to its bad value
    EXPECT_NEAR(num(r, "open_tables_total"), 80 + 45 + 0 + 7, kEps);
    // All four tabs are open, the unreadable one included, though that one adds no place above.
    EXPECT_EQ(r.value("open_tabs_count").toLongLong(), 4);
    EXPECT_EQ(r.value("billiard_active_count").toLongLong(), 1);
}

TEST_F(ShiftReport, ARunningGameCountsOnceBesideItsTimeLeftOnTheCheck)
{
    // A checkout cancelled at 1 game left its time (20) on the check; the game now stands at 2
    // games (30). An earlier game's time (15) is still owed.
    session(QStringLiteral("b7"), QStringLiteral("T4"), QStringLiteral("active"), 2, 0, at(7, 10));
    const QString article = QString::number(BilliardSession::timeArticleIdOf(TableKind::billiardPool));
    table(QStringLiteral("T4"), QStringLiteral("occupied"), 50 + 20 + 15);
    // arg() fills both %1 marks with the same id. The line of b7 is the running game's and gives
    // way to its present 30; the line of b6 belongs to another game and is kept.
    tab(QStringLiteral("tab4"), QStringLiteral("T4"),
        QStringLiteral("[{\"total_ttc\": 50}, {\"total_ttc\": 20, \"line_id\": \"billiard-b7\", \"product\": {\"id\": %1}},"
                       " {\"total_ttc\": 15, \"line_id\": \"billiard-b6\", \"product\": {\"id\": %1}}]").arg(article), 0);
    c().execute(QStringLiteral("UPDATE billiard_sessions SET table_kind = 'billiardPool'"));

    const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(r.value("open_tables_count").toLongLong(), 1);
    EXPECT_NEAR(num(r, "open_tables_total"), 50 + 15 + 30, kEps);
}

TEST_F(ShiftReport, BilliardSessionsOfThePeriod)
{
    session(QStringLiteral("b1"), QStringLiteral("T9"), QStringLiteral("billed"), 2, 0, at(7, 12));  // amount computed: 2 x 15
    session(QStringLiteral("b2"), QStringLiteral("T9"), QStringLiteral("billed"), 1, 70, at(7, 13)); // stored amount wins
    session(QStringLiteral("b3"), QStringLiteral("T9"), QStringLiteral("cancelled"), 1, 0, at(7, 14));
    session(QStringLiteral("b4"), QStringLiteral("T9"), QStringLiteral("billed"), 1, 99, at(7, 20)); // outside
    const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
    // b1 and b2 give 3 games and 30 + 70 = 100. The cancelled b3 has a count of its own and adds
    // neither games nor money.
    EXPECT_EQ(r.value("billiard_sessions_count").toLongLong(), 2);
    EXPECT_EQ(r.value("billiard_total_games").toLongLong(), 3);
    EXPECT_NEAR(num(r, "billiard_revenue_ttc"), 100, kEps);
    EXPECT_EQ(r.value("billiard_cancelled_count").toLongLong(), 1);
    // The plain range query spans the day whatever the status, so it returns the cancelled session
    // and b4 as well.
    EXPECT_EQ(t.db->reports().getBilliardSessionsInRange(at(7, 0), at(7, 23)).size(), 4);
}

TEST_F(ShiftReport, VoidTotalsCoverEveryVoidOfThePeriod)
{
    // The recursive query makes 501 rows, one more than the log list holds, each a second after
    // the last: v1 at 10:00:01, v501 at 10:08:21. The count and total must cover them all, 501 x 2
    // = 1002, even the one left out of the list.
    c().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 501) "
        "INSERT INTO hospitality_void_logs (id, created_at, void_type, amount_ttc, reason, operator_name) "
        "SELECT 'v' || i, printf('2026-03-07T10:%02d:%02d.000', i / 60, i % 60), 'line', 2, 'erreur', 'Sara' FROM n"));
    const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(r.value("voids_count").toLongLong(), 501);
    EXPECT_NEAR(num(r, "voids_total_ttc"), 1002, kEps);
    const QVariantList logs = r.value("void_logs").toList();
    EXPECT_EQ(logs.size(), 500);
    EXPECT_EQ(logs.first().toMap().value("id").toString(), QStringLiteral("v501")); // newest first
}

TEST_F(ShiftReport, OneSnapshotWhileAnotherConnectionWrites)
{
    // Another connection writes a sale and its void together; every report sees both or neither.
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        // The writer opens its own connection inside the thread, and the busy timeout makes it
        // wait for a lock instead of failing at once.
        auto other = SqliteConnection::open(t.path);
        other->execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
        for (int i = 0; i < 300 && !stop; ++i) {
            // Both inserts share one transaction, so sales and voids are equal in number after
            // each commit. A report that read the two tables at different moments could see them
            // differ.
            Transaction txn(*other);
            const QString id = QStringLiteral("w%1").arg(i);
            other->execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, "
                                          "total_vat, total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, "
                                          "card_amount, sync_status, cashier_name) VALUES (?, ?, '2026-03-07T10:00:00.000', 0, '', "
                                          "'[{\"product_id\":901,\"quantity\":1,\"unit_price_ttc\":12}]', 10, 2, 12, 0, 'cash', 12, 0, 12, 0, "
                                          "'pending', 'Sara')"),
                { id, id });
            other->execute(QStringLiteral("INSERT INTO hospitality_void_logs (id, created_at, void_type, amount_ttc, reason, operator_name) "
                                          "VALUES (?, '2026-03-07T10:00:00.000', 'line', 1, 'x', 'Sara')"),
                { id });
            txn.commit();
        }
    });
    for (int reports = 0; reports < 40; ++reports) {
        const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
        // EXPECT with a break, not ASSERT: a return from here would destroy a thread that has not
        // been joined, and that ends the whole program.
        EXPECT_EQ(r.value("salesCount").toLongLong(), r.value("voids_count").toLongLong());
        if (r.value("salesCount") != r.value("voids_count"))
            break;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(t.db->reports().getShiftDetailedReport(shift).value("salesCount").toLongLong(), t.count("sales"));
}

TEST_F(ShiftReport, OnTheMasterTheShiftCountsItsOwnTicketsNotTheOtherTills)
{
    // The master also stores the tickets of the other tills: a till's X or Z counts only what
    // its own drawer took, as its tender lines do.
    shift.station_code = QStringLiteral("C01");
    SaleOrder own = makeSale(QStringLiteral("TK-1"), { line(catalogProduct(*t.db, 901), 2) });
    own.createdAt = at(7, 9);
    own.shiftId = QStringLiteral("s1");
    own.stationCode = QStringLiteral("C01");
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(own, false));
    sale(QStringLiteral("AV-TK-1"), -1, at(7, 10)); // a refund of this till, written without a shift
    // Each of these tickets is worth 60 and lies in the period, but must be left out for its own
    // reason: another station and shift, another station in lower case with no shift, and the same
    // station code with another shift. One let in would raise the count to 2 and the net to 72.
    for (const auto& [ref, shiftId, code] : { std::tuple { "TK-C02-1", "lane-shift", "C02" }, std::tuple { "TK-C02-2", "", "c02" },
             std::tuple { "TK-C03-1", "lane-3", "C01" } }) {
        SaleOrder lane = makeSale(QString::fromLatin1(ref), { line(catalogProduct(*t.db, 901), 5) });
        lane.createdAt = at(7, 11);
        if (*shiftId)
            lane.shiftId = QString::fromLatin1(shiftId);
        lane.stationCode = QString::fromLatin1(code);
        ASSERT_TRUE(t.db->sales().insertRemoteSaleFromLane(lane, false).inserted) << ref;
    }

    const QVariantMap r = t.db->reports().getShiftDetailedReport(shift);
    EXPECT_EQ(r.value("salesCount").toLongLong(), 1);
    EXPECT_EQ(r.value("refundsCount").toLongLong(), 1);
    EXPECT_NEAR(num(r, "netRevenueTtc"), 12, kEps);
    EXPECT_NEAR(num(r, "totalCashEncaisse"), 24, kEps); // takings: a refund is not deducted from them
    EXPECT_NEAR(num(r, "netVat"), 2, kEps);
}
