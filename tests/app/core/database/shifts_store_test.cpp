/*
 * Follows shifts from opening through the blind count to the sealed state, along with the cash,
 * card and remote copies that touch them. Tests mostly go through the shifts store, but insert
 * rows directly when they need a state that insertShift would tidy up, such as two open shifts at
 * once. Local and remote shifts share one table, and several tests check that work on this till's
 * shift leaves another till's shift alone, or the reverse. Times are compared as text from
 * IsoDateTime, the form in which they are stored.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "test_support.h"
#include "core/database/row_sql.h"
#include "sales_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

// With a cutoff of 5, 03:00 on the 10th still belongs to the day begun at 05:00 on the 9th, while
// 05:00 itself starts the new day. A cutoff of 30 is held to 12, so 13:00 falls in the day begun
// at noon.
TEST(ShiftStore, BusinessDayStart)
{
    const QDateTime at3 = QDateTime(QDate(2026, 3, 10), QTime(3, 0));
    EXPECT_EQ(ShiftsStore::businessDayStartFor(at3, 5), QDateTime(QDate(2026, 3, 9), QTime(5, 0)));
    EXPECT_EQ(ShiftsStore::businessDayStartFor(at3.addSecs(2 * 3600), 5), QDateTime(QDate(2026, 3, 10), QTime(5, 0)));
    EXPECT_EQ(ShiftsStore::businessDayStartFor(at3, 0), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    EXPECT_EQ(ShiftsStore::businessDayStartFor(at3.addSecs(10 * 3600), 30), QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    EXPECT_EQ(ShiftsStore::businessDayStartFor(at3, 30), QDateTime(QDate(2026, 3, 9), QTime(12, 0)));
}

TEST(ShiftStore, OpeningMovesEveryOtherOpenShiftToBlindCount)
{
    SalesDatabase t;
    const QDateTime now = QDateTime::currentDateTime();
    // Written directly, as a crash would leave them: two open shifts of this station.
    insertRowMap(t.conn(), QStringLiteral("shifts"), makeShift(QStringLiteral("old"), now.addSecs(-7200)).toMap());
    insertRowMap(t.conn(), QStringLiteral("shifts"), makeShift(QStringLiteral("newer"), now.addSecs(-3600)).toMap());
    Shift remote = makeShift(QStringLiteral("lane2"), now);
    t.db->shifts().upsertRemoteShift(remote);
    // The later start wins among local shifts; lane2 started later still but is remote, so it is
    // passed over.
    EXPECT_EQ(t.db->shifts().getActiveShift()->id, QStringLiteral("newer"));

    // The newest sale of any station after a shift's start ends it.
    insertSale(t.conn(), newId(), QStringLiteral("[]"));
    // Half an hour ago is later than both starts, two hours and one hour ago, so this single sale
    // gives both shifts the same end.
    t.conn().execute(QStringLiteral("UPDATE sales SET created_at = ?"), { IsoDateTime::toText(now.addSecs(-1800)) });

    // Attached after the remote copy was written, yet that copy's event is still counted, because
    // it stays queued until the flush below.
    QSignalSpy spy(t.db.get(), &PosDatabase::onShiftUpdated);
    t.db->shifts().insertShift(makeShift(QStringLiteral("fresh"), now));
    EXPECT_EQ(t.db->shifts().getActiveShift()->id, QStringLiteral("fresh"));
    const QList<Shift> pending = t.db->shifts().getPendingReconciliationShifts();
    ASSERT_EQ(pending.size(), 2);
    // The list runs from the latest start to the earliest, so newer comes before old.
    EXPECT_EQ(pending[0].id, QStringLiteral("newer"));
    EXPECT_EQ(IsoDateTime::toText(pending[0].end_time), IsoDateTime::toText(now.addSecs(-1800)));
    EXPECT_EQ(IsoDateTime::toText(pending[1].end_time), IsoDateTime::toText(now.addSecs(-1800)));
    // Nobody has counted the drawer yet, so the amount stays unset rather than 0.
    EXPECT_FALSE(pending[0].actual_cash.has_value());
    EXPECT_EQ(t.db->shifts().getShiftById(QStringLiteral("lane2"))->status, QStringLiteral("open"));
    // Two reconciled shifts and the new one, plus the remote copy's queued event.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(spy.count(), 4);
}

// The sale is given the very time of the shift's start. Only a sale after the start counts, so the
// end falls back to start + 60 seconds.
TEST(ShiftStore, ShiftWithoutLaterSaleEndsAMinuteAfterItsStart)
{
    SalesDatabase t;
    // Two days back puts the shift in a past business day, which makes it stale for the call
    // below.
    const QDateTime start = QDateTime::currentDateTime().addDays(-2);
    t.db->shifts().insertShift(makeShift(QStringLiteral("a"), start));
    insertSale(t.conn(), newId(), QStringLiteral("[]"));
    t.conn().execute(QStringLiteral("UPDATE sales SET created_at = ?"), { IsoDateTime::toText(start) });
    t.db->shifts().reconcileStaleShifts(std::nullopt, true);
    const Shift shift = t.db->shifts().getShiftById(QStringLiteral("a")).value();
    EXPECT_EQ(shift.status, QStringLiteral("pending_blind_count"));
    EXPECT_EQ(IsoDateTime::toText(shift.end_time), IsoDateTime::toText(start.addSecs(60)));
}

// The two shifts start one second on either side of today's 05:00 cutoff, so the business day
// decides, not the calendar date or the shift's age.
TEST(ShiftStore, OnlyPastBusinessDaysAreReconciledAtStartUp)
{
    SalesDatabase t;
    t.config.cutoff = 5;
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime todayStart = ShiftsStore::businessDayStartFor(now, 5);
    t.db->shifts().insertShift(makeShift(QStringLiteral("today"), todayStart.addSecs(1)));
    // Written directly because insertShift would move the open shift today to the blind count, and
    // both must be open when reconciling begins.
    insertRowMap(t.conn(), QStringLiteral("shifts"), makeShift(QStringLiteral("yesterday"), todayStart.addSecs(-1)).toMap());
    t.db->shifts().reconcileStaleShifts(std::nullopt, true);
    EXPECT_EQ(t.db->shifts().getShiftById(QStringLiteral("today"))->status, QStringLiteral("open"));
    EXPECT_EQ(t.db->shifts().getShiftById(QStringLiteral("yesterday"))->status, QStringLiteral("pending_blind_count"));
}

// Closing takes two steps: the forced close sets the end time and waits for a count, then the
// count fills in the difference and seals the row. The end time must survive the second step, or
// the shift would seem to last until it was counted.
TEST(ShiftStore, BlindCountKeepsTheEndTimeAndSealsTheShift)
{
    SalesDatabase t;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-7200);
    Shift shift = makeShift(QStringLiteral("a"), start);
    shift.total_cash_sales = 300;
    shift.cash_in = 20;
    shift.cash_out = 20;
    insertRowMap(t.conn(), QStringLiteral("shifts"), shift.toMap());
    // A row without a station must still be treated as this till's; the forced close fills in the
    // code and name.
    t.conn().execute(QStringLiteral("UPDATE shifts SET station_code = '', station_name = NULL"));
    t.db->shifts().forceCloseShift(QStringLiteral("a"));
    const Shift forced = t.db->shifts().getShiftById(QStringLiteral("a")).value();
    EXPECT_EQ(forced.status, QStringLiteral("pending_blind_count"));
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT station_code FROM shifts")).toString(), QStringLiteral("C01"));
    EXPECT_EQ(t.conn().scalar(QStringLiteral("SELECT station_name FROM shifts")).toString(), QStringLiteral("POS 1 - Comptoir"));

    const std::optional<Shift> closed = t.db->shifts().completePendingShiftReconciliation(QStringLiteral("a"), 500);
    ASSERT_TRUE(closed);
    EXPECT_EQ(IsoDateTime::toText(closed->end_time), IsoDateTime::toText(forced.end_time));
    // The 20 paid in and the 20 taken out cancel, so of the 500 counted 300 is cash sales and the
    // other 200 comes with makeShift.
    EXPECT_DOUBLE_EQ(closed->difference.value(), 0.0);
    EXPECT_FALSE(t.conn().scalar(QStringLiteral("SELECT fiscal_hash FROM shifts")).toString().isEmpty());
    // An unknown id gives an empty result, not an exception.
    EXPECT_FALSE(t.db->shifts().completePendingShiftReconciliation(QStringLiteral("missing"), 1));
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

TEST(ShiftStore, ListsAreLocalUnlessRemoteIsAsked)
{
    SalesDatabase t;
    const QDateTime now = QDateTime::currentDateTime();
    t.db->shifts().insertShift(makeShift(QStringLiteral("local"), now.addSecs(-100)));
    t.db->shifts().upsertRemoteShift(makeShift(QStringLiteral("remote"), now));
    // The remote copy is left out unless the second argument asks for it.
    EXPECT_EQ(t.db->shifts().getAllShifts(50).size(), 1);
    const QList<Shift> all = t.db->shifts().getAllShifts(80, true);
    ASSERT_EQ(all.size(), 2);
    // Latest start first: the remote shift began 100 seconds after the local one.
    EXPECT_EQ(all[0].id, QStringLiteral("remote"));
    EXPECT_TRUE(all[0].is_remote);
    // A copy reported under the id of a local shift never replaces it.
    t.db->shifts().upsertRemoteShift(makeShift(QStringLiteral("local"), now));
    EXPECT_FALSE(t.db->shifts().getShiftById(QStringLiteral("local"))->is_remote);
}

// An amount of 0.005 is ignored, with no row and no change to the total, while 0.006 is kept. The
// row and the shift's total must agree, or the drawer could not be explained from its movements.
TEST(CashMovements, MovementAndTotalTogether)
{
    SalesDatabase t;
    t.db->shifts().insertShift(makeShift(QStringLiteral("a"), QDateTime::currentDateTime()));
    t.db->shifts().addCashMovement(QStringLiteral("a"), QStringLiteral("IN"), 0.005, QStringLiteral("x"), QStringLiteral("Sara"));
    EXPECT_TRUE(t.db->shifts().getCashMovements(QStringLiteral("a")).isEmpty());
    t.db->shifts().addCashMovement(QStringLiteral("a"), QStringLiteral("IN"), 0.006, QStringLiteral("x"), QStringLiteral("Sara"));
    // The type retrait counts as money taken out, so the 15 goes to cash_out.
    t.db->shifts().addCashMovement(QStringLiteral("a"), QStringLiteral("retrait"), 15, QStringLiteral("Rendu échange TK-1"), QStringLiteral("Sara"));
    const QList<QVariantMap> rows = t.db->shifts().getCashMovements(QStringLiteral("a"));
    ASSERT_EQ(rows.size(), 2);
    const Shift shift = t.db->shifts().getShiftById(QStringLiteral("a")).value();
    EXPECT_DOUBLE_EQ(shift.cash_in, 0.006);
    EXPECT_DOUBLE_EQ(shift.cash_out, 15);

    // Adds to the totals already there, in first and out second: cash_out goes from 15 to 20 and
    // cash_in does not move.
    t.db->shifts().recordShiftCashDelta(QStringLiteral("a"), 0, 5);
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("a"))->cash_in, 0.006);
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("a"))->cash_out, 20);
}

// A card refund lowers the card sales and is also kept in a total of its own: 100 - 30 leaves 70,
// with 30 refunded. Without an open shift nothing is written or announced.
TEST(CashMovements, CardRefundOnlyOnAnOpenLocalShift)
{
    SalesDatabase t;
    QSignalSpy spy(t.db.get(), &PosDatabase::onShiftUpdated);
    t.db->shifts().recordCardRefundInShift(30);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(spy.count(), 0);
    Shift shift = makeShift(QStringLiteral("a"), QDateTime::currentDateTime());
    shift.total_card_sales = 100;
    t.db->shifts().insertShift(shift);
    t.db->shifts().recordCardRefundInShift(30);
    const Shift after = t.db->shifts().getShiftById(QStringLiteral("a")).value();
    EXPECT_DOUBLE_EQ(after.total_card_sales, 70);
    EXPECT_DOUBLE_EQ(after.total_card_refunds, 30);
}

// A sealed shift is fiscal history: neither the blind count nor a forced close may rewrite it,
// whatever screen calls them with its id.
TEST(ShiftStore, SealedShiftIsNeverRewrittenByTheCountOrAForcedClose)
{
    SalesDatabase t;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-7200);
    Shift shift = makeShift(QStringLiteral("a"), start, QStringLiteral("closed"));
    shift.end_time = start.addSecs(3600);
    shift.total_cash_sales = 300;
    shift.actual_cash = 500;
    // A shift inserted as closed is sealed at once, which the hash check below confirms before the
    // refusals are tried.
    t.db->shifts().insertShift(shift);
    // Keeps the whole row, hash included, so a change to a column the test does not name is caught
    // too.
    const QVariantMap sealed = t.conn().query(QStringLiteral("SELECT * FROM shifts WHERE id = 'a'")).first();
    ASSERT_FALSE(sealed.value(QStringLiteral("fiscal_hash")).toString().isEmpty());

    EXPECT_THROW(t.db->shifts().completePendingShiftReconciliation(QStringLiteral("a"), 10), ShiftSealedException);
    EXPECT_THROW(t.db->shifts().forceCloseShift(QStringLiteral("a")), ShiftSealedException);
    EXPECT_EQ(t.conn().query(QStringLiteral("SELECT * FROM shifts WHERE id = 'a'")).first(), sealed);
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

// A copy may move a remote shift forward, from open to pending_blind_count to closed, but not
// back. Copies can arrive out of order, so the stored status decides, not the order of arrival.
TEST(ShiftStore, ATillsShiftCopyNeverGoesBackToOpen)
{
    // A till hands its sales over with its shift as read when the hand-over began: one still
    // under way when the shift is counted and closed brings the open copy after the closed one.
    SalesDatabase t;
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    Shift lane = makeShift(QStringLiteral("lane2"), start);
    lane.station_code = QStringLiteral("C02");
    lane.total_cash_sales = 100;
    t.db->shifts().upsertRemoteShift(lane);

    Shift pending = lane;
    pending.status = QStringLiteral("pending_blind_count");
    pending.end_time = start.addSecs(1800);
    t.db->shifts().upsertRemoteShift(pending);
    t.db->shifts().upsertRemoteShift(lane); // late open copy
    EXPECT_EQ(t.db->shifts().getShiftById(lane.id)->status, QStringLiteral("pending_blind_count"));

    Shift closed = pending;
    closed.status = QStringLiteral("closed");
    closed.total_cash_sales = 120;
    closed.actual_cash = 290;
    t.db->shifts().upsertRemoteShift(closed);
    // Both earlier states arrive after the closed one. They carry takings of 100 and no count, so
    // 120 and 290 below show that neither overwrote anything.
    for (const Shift& late : { lane, pending })
        t.db->shifts().upsertRemoteShift(late);
    const std::optional<Shift> stored = t.db->shifts().getShiftById(lane.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, QStringLiteral("closed"));
    EXPECT_EQ(stored->actual_cash, 290.0);
    EXPECT_EQ(stored->total_cash_sales, 120);

    // An open copy still moves an open copy on (its takings grow).
    Shift other = makeShift(QStringLiteral("lane3"), start);
    // Equal status is not a step back, so the second open copy replaces the first and its 50 is
    // stored.
    t.db->shifts().upsertRemoteShift(other);
    other.total_cash_sales = 50;
    t.db->shifts().upsertRemoteShift(other);
    EXPECT_EQ(t.db->shifts().getShiftById(other.id)->total_cash_sales, 50);
}

TEST(ShiftStore, CancellingAnotherTillsTicketLeavesThisTillsTakings)
{
    // The master keeps the other tills' tickets: cancelling one of them gives back nothing from
    // this till's drawer, which never took its money.
    SalesDatabase t;
    insertProduct(t.conn(), 1, QStringLiteral("A"), 10);
    t.db->shifts().insertShift(makeShift(QStringLiteral("s"), QDateTime::currentDateTime().addSecs(-3600)));
    const SaleOrder own = makeSale(QStringLiteral("T1"), { line(catalogProduct(*t.db, 1), 1) });
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(own, true));
    SaleOrder lane = makeSale(QStringLiteral("C02-T1"), { line(catalogProduct(*t.db, 1), 3) });
    lane.stationCode = QStringLiteral("C02");
    // Names a shift that was not added here. The ticket must not be charged to shift s instead.
    lane.shiftId = QStringLiteral("lane-shift");
    ASSERT_TRUE(t.db->sales().insertRemoteSaleFromLane(lane, false).inserted);
    const auto cashOfShift = [&t] { return t.db->shifts().getShiftById(QStringLiteral("s"))->total_cash_sales; };
    const double taken = cashOfShift();
    // Shows that the lane's ticket added nothing on arrival: the drawer holds just the cash of
    // this till's own sale.
    ASSERT_DOUBLE_EQ(taken, own.cashAmount);

    ASSERT_TRUE(t.db->sales().deleteSale(lane.id, false));
    EXPECT_DOUBLE_EQ(cashOfShift(), taken);
    // Counterpart of the lane ticket: cancelling this till's own sale gives its cash back and
    // brings the total to 0, so the unchanged total above is not simply a cancellation that does
    // nothing.
    ASSERT_TRUE(t.db->sales().deleteSale(own.id, false));
    EXPECT_DOUBLE_EQ(cashOfShift(), 0);
}
