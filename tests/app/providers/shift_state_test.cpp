/*
 * Runs ShiftProvider on the fixture's database and settings and checks cash totals, closing, blind
 * counts, hand-over to a master till, backups and the Z-report mail. The service callbacks append
 * to lists in the fixture, which are compared after drainEvents(), since follow-up work may still
 * be queued when a provider call returns. Where a shift must change from elsewhere, a second
 * provider works on the same database. The last test uses SQL triggers to make rows unreadable
 * right after a write.
 */
#include <gtest/gtest.h>

#include "catalog_test_fixture.h"
#include "log_capture.h"
#include "providers/shift_provider.h"
#include "core/database/shifts_store.h"

class ShiftState : public CatalogFixture {
protected:
    QList<QString> handedOver;
    QStringList backups;
    QStringList mails;
    bool mailFails = false;

    // Each call returns a separate provider on the same database and the same recording lists. The
    // callbacks capture the fixture, so mailFails is read when a mail is sent and can be switched
    // after the provider exists.
    std::unique_ptr<ShiftProvider> shifts(bool testRun = true)
    {
        ShiftProvider::Services s;
        s.syncLocalShiftToMaster = [this](const Shift& shift) { handedOver << shift.status; };
        s.createBackup = [this](const QString& kind) { backups << kind; };
        s.sendZReportEmail = [this](const Shift& shift, const QList<QVariantMap>& movements, const QString& address) {
            if (mailFails)
                throw std::runtime_error("smtp down");
            // The first arg() call fills %1 and %2 together, the second fills %3: a shift with one
            // movement gives "address:id:1".
            mails << QStringLiteral("%1:%2:%3").arg(address, shift.id).arg(movements.size());
        };
        s.testRun = testRun;
        return std::make_unique<ShiftProvider>(*database, *settings, s);
    }

    void role(DeviceRole r)
    {
        SettingsUpdate update;
        update.deviceRole = r;
        save(*settings, update);
    }
};

TEST_F(ShiftState, OpenMoveCashAndCloseWithTheExpectedCash)
{
    auto s = shifts();
    EXPECT_FALSE(s->closeShift(100)); // nothing held: nothing written
    const Shift opened = s->openShift("Samira", 1000);
    ASSERT_TRUE(s->hasActiveShift());
    EXPECT_EQ(s->activeShift()->id, opened.id);
    EXPECT_EQ(opened.station_code, settings->stationCode());

    // The sales total goes straight into the row, so the expected cash below is 1000 opening +
    // 3500 sales + 600 in - 100 out = 5000.
    database->writer()->execute(QStringLiteral("UPDATE shifts SET total_cash_sales = 3500 WHERE id = ?"), {opened.id});
    s->recordCashIn("Monnaie", 600);
    s->recordCashOut("Fournisseur", 100);
    ASSERT_EQ(s->activeShift()->cash_in, 600);
    EXPECT_EQ(s->activeShift()->cash_out, 100);
    EXPECT_EQ(s->activeShift()->expectedCash(), 5000);
    // Reaching the threshold is enough: the expected cash is exactly 5000 here, not above it.
    EXPECT_TRUE(s->isCashDropAlertActive()); // threshold 5000 by default
    const QList<QVariantMap> movements = s->getCashMovements();
    ASSERT_EQ(movements.size(), 2);
    // Sorted before comparing, so the check does not depend on the order in which the two
    // movements come back.
    QStringList types{movements.at(0).value("type").toString(), movements.at(1).value("type").toString()};
    types.sort();
    EXPECT_EQ(types, (QStringList{"in", "out"}));

    SettingsUpdate off;
    // Zero switches the alert off; taken as an ordinary threshold, 5000 in the drawer would still
    // exceed it.
    off.cashDropAlertThreshold = 0;
    save(*settings, off);
    EXPECT_FALSE(s->isCashDropAlertActive());

    const std::optional<Shift> closed = s->closeShift(4900);
    ASSERT_TRUE(closed);
    // The difference is counted minus expected, 4900 - 5000 = -100, so a shortage is negative.
    EXPECT_EQ(*closed->difference, -100);
    EXPECT_EQ(closed->status, QStringLiteral("closed"));
    EXPECT_FALSE(s->heldShift());
    EXPECT_EQ(database->shifts().getShiftById(opened.id)->status, QStringLiteral("closed"));
    // Queued work has to run first, or the two lists would be empty whatever the provider had
    // scheduled.
    drainEvents();
    EXPECT_TRUE(handedOver.isEmpty()); // a master till hands nothing over
    EXPECT_TRUE(backups.isEmpty());     // under the test-run flag no backup is made
}

TEST_F(ShiftState, SecondaryTillHandsEveryStepToTheMasterAndBacksUpOutsideTests)
{
    role(DeviceRole::secondaryPos);
    auto s = shifts(false);
    s->openShift("Karim", 200);
    s->recordCashIn("Fond", 50);
    s->closeShift(250);
    drainEvents();
    // One hand-over per step: the opening, the cash-in (the shift is still open) and the close.
    EXPECT_EQ(handedOver, (QList<QString>{"open", "open", "closed"}));
    EXPECT_EQ(backups, QStringList{"zclose"});
}

TEST_F(ShiftState, ASecondaryTillHandsOverTheShiftItCountsLater)
{
    // The master's copy of a shift left to its blind count would stay as last reported (open)
    // and its gap would never reach the store's Z.
    role(DeviceRole::secondaryPos);
    auto s = shifts();
    const Shift first = s->openShift("Karim", 200);
    s->openShift("Nadia", 100); // the first waits for its count
    drainEvents();
    // The openings have been delivered by the drain above, so whatever is recorded from here on
    // comes from the late count.
    handedOver.clear();
    ASSERT_TRUE(s->reconcilePendingShift(first.id, 190));
    // An unknown id yields no shift and hands nothing over: the list below still has a single
    // entry.
    EXPECT_FALSE(s->reconcilePendingShift("no-such-shift", 1));
    drainEvents();
    EXPECT_EQ(handedOver, (QList<QString>{"closed"}));
}

TEST_F(ShiftState, ZReportMailNeedsAnAddressAndLogsItsFailure)
{
    SettingsUpdate mail;
    mail.autoEmailZReport = true;
    // An address made of blanks counts as no address, even with the automatic mail switched on.
    mail.ownerReportEmail = QStringLiteral("   ");
    save(*settings, mail);
    auto s = shifts();
    s->openShift("A", 0);
    s->closeShift(0);
    drainEvents();
    EXPECT_TRUE(mails.isEmpty());

    mail.ownerReportEmail = QStringLiteral("patron@example.com");
    // The provider built earlier picks up the new address without being recreated.
    save(*settings, mail);
    const Shift opened = s->openShift("A", 0);
    s->recordCashIn("x", 5);
    s->closeShift(5);
    drainEvents();
    EXPECT_EQ(mails, QStringList{QStringLiteral("patron@example.com:%1:1").arg(opened.id)});

    mailFails = true;
    LogCapture log;
    s->openShift("A", 0);
    const std::optional<Shift> closed = s->closeShift(0);
    drainEvents();
    EXPECT_TRUE(closed); // the close stands
    EXPECT_TRUE(log.joined().contains(QStringLiteral("[ShiftProvider] Auto Z-Report email error: smtp down"))) << log.joined().toStdString();
}

TEST_F(ShiftState, FollowsShiftChangesMadeElsewhereAndReconciles)
{
    auto s = shifts();
    const Shift first = s->openShift("A", 100);
    auto other = shifts();
    other->openShift("B", 50); // the database moves the first shift to the blind count
    // The first provider learns of the other's opening through events, hence the wait.
    // activeShift() is tested before its id is read because it may be empty in between.
    KAVRI_WAIT_TRUE(s->hasPendingReconciliation() && s->activeShift() && s->activeShift()->id != first.id, 5000);
    EXPECT_EQ(s->pendingReconciliationShifts().first().id, first.id);
    EXPECT_NE(s->activeShift()->id, first.id);

    const std::optional<Shift> closed = s->reconcilePendingShift(first.id, 100);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, QStringLiteral("closed"));
    EXPECT_FALSE(s->hasPendingReconciliation());
    EXPECT_FALSE(s->reconcilePendingShift("no-such-shift", 1));

    // A status changed behind the holder's back: held, but no longer active.
    database->writer()->execute(QStringLiteral("UPDATE shifts SET status = 'pending_blind_count' WHERE status = 'open'"));
    s->loadActiveShift();
    EXPECT_FALSE(s->hasActiveShift());

    // The spy starts before dispose(), so a notification sent by dispose() itself would be counted
    // as well.
    QSignalSpy changed(s.get(), &ShiftProvider::changed);
    s->dispose();
    other->openShift("C", 0);
    // The announcement, then any reaction queued to it, are delivered in turn.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(changed.count(), 0);
}

// A write that went through is not reported as failed because the read after it failed: the
// cashier would do it again, and the drawer would count the movement or the shift twice.
TEST_F(ShiftState, AWriteStandsWhenTheReadAfterItFails)
{
    auto s = shifts();
    const Shift first = s->openShift("A", 100);
    auto other = shifts();
    other->openShift("B", 50); // the first shift now waits for its count
    KAVRI_WAIT_TRUE(s->hasPendingReconciliation() && s->activeShift() && s->activeShift()->id != first.id, 5000);
    const QString opened = s->activeShift()->id;
    // Each write below leaves the shifts it touches unreadable.
    database->writer()->execute(QStringLiteral("CREATE TRIGGER spoil_after_movement AFTER INSERT ON cash_movements BEGIN "
                                               "UPDATE shifts SET total_tips = 'x' WHERE id = NEW.shift_id; END"));
    // Captures from before the first spoiled read, so that the last check can tell that the
    // failures were logged.
    LogCapture log;
    EXPECT_NO_THROW(s->recordCashOut("Fournisseur", 40));
    EXPECT_EQ(database->shifts().getCashMovements(opened).size(), 1);
    ASSERT_TRUE(s->activeShift());
    // The row can no longer be read, so these 40 must reach the held shift without a successful
    // re-read.
    EXPECT_EQ(s->activeShift()->cash_out, 40);

    // Makes the rows readable again, so that each of the three cases starts from a sound table.
    const auto mend = [this] { database->writer()->execute(QStringLiteral("UPDATE shifts SET total_tips = 0")); };
    database->writer()->execute(QStringLiteral("DROP TRIGGER spoil_after_movement"));
    mend();
    // Here the spoiled row is the shift already waiting for its count, not the one being opened.
    database->writer()->execute(QStringLiteral("CREATE TRIGGER spoil_after_shift AFTER INSERT ON shifts BEGIN "
                                               "UPDATE shifts SET total_tips = 'x' WHERE id = '%1'; END").arg(first.id));
    Shift third;
    EXPECT_NO_THROW(third = s->openShift("C", 20));
    ASSERT_TRUE(s->activeShift());
    EXPECT_EQ(s->activeShift()->id, third.id);
    // Exactly one row: the opening was neither lost nor repeated after the failed read.
    EXPECT_EQ(database->writer()->query(QStringLiteral("SELECT COUNT(*) AS n FROM shifts WHERE cashier_name = 'C'")).first().value("n").toInt(), 1);

    database->writer()->execute(QStringLiteral("DROP TRIGGER spoil_after_shift"));
    mend();
    // Closing the first shift spoils the second one, which has itself been waiting for its count
    // since the third was opened.
    database->writer()->execute(QStringLiteral("CREATE TRIGGER spoil_after_count AFTER UPDATE OF status ON shifts WHEN NEW.status = 'closed' BEGIN "
                                               "UPDATE shifts SET total_tips = 'x' WHERE id = '%1'; END").arg(opened));
    std::optional<Shift> closed;
    EXPECT_NO_THROW(closed = s->reconcilePendingShift(first.id, 100));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, QStringLiteral("closed"));
    // Whatever else the list holds after the failed read, the shift just counted must be gone from
    // it, or it would be offered for counting again.
    for (const Shift& pending : s->pendingReconciliationShifts())
        EXPECT_NE(pending.id, first.id);
    EXPECT_FALSE(log.joined().isEmpty());
}
