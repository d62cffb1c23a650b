/*
 * Checks PIN lockouts per scope, the lookup of a user by PIN, and how user records are stored.
 * Failures are counted under a scope name such as a terminal or a LAN address, and the count alone
 * sets how long the lock lasts. That state is kept apart from the locked_until column of a user,
 * which the PIN lookup honours. Lock times are compared with the clock, so those checks allow two
 * seconds.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "core/database/people_store.h"

namespace {

// Starts with an empty users table, so counts and first() refer to the users a test adds.
struct Users : TempDatabase {
    Users() { conn().execute(QStringLiteral("DELETE FROM users")); }

    // Id 0 asks the store to assign one, and the assigned id is returned. Names must differ,
    // whereas PINs may repeat.
    qint64 add(const QString& name, const QString& pin, bool active = true)
    {
        return db->people().insertUser(PosUser::withPin(0, name, std::nullopt, QStringLiteral("cashier"), pin, active, PosPermissions::cashier()));
    }
    // Returns 0 when not locked, so one table of expected values serves both states.
    qint64 secondsLocked(const PinLockoutStatus& status)
    {
        return status.isLocked ? QDateTime::currentDateTime().secsTo(status.lockedUntil) : 0;
    }
};

} // namespace

TEST(UsersPinLockout, FailuresLockFromTheFifthAndGrowToFifteenMinutes)
{
    Users t;
    // Indexed by n - 1: four free failures, 300 s at the fifth, 600 at the sixth, then 900 from
    // the seventh on.
    const qint64 expected[] = { 0, 0, 0, 0, 300, 600, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900 };
    for (int n = 1; n <= 20; ++n) {
        // The scope is stored trimmed: the unpadded name below reads the same counter.
        const PinLockoutStatus status = t.db->people().recordPinFailure(QStringLiteral(" terminal_global "));
        EXPECT_EQ(status.failedAttempts, n);
        EXPECT_EQ(status.isLocked, expected[n - 1] > 0) << n;
        EXPECT_NEAR(double(t.secondsLocked(status)), double(expected[n - 1]), 2.0) << n;
        // The end time is set exactly when the lock is active.
        EXPECT_EQ(status.lockedUntil.isValid(), status.isLocked);
    }
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_global")).failedAttempts, 20);
    t.db->people().clearPinFailures(QStringLiteral("terminal_global"));
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_global")).failedAttempts, 0);
}

TEST(UsersPinLockout, ExpiredLockReportsItsCountAndTheNextFailureLocksAgain)
{
    Users t;
    // Three failures stay under the threshold of five.
    for (int i = 0; i < 3; ++i)
        t.db->people().recordPinFailure(QStringLiteral("lan:10.0.0.5"));
    PinLockoutStatus three = t.db->people().getPinLockoutStatus(QStringLiteral("lan:10.0.0.5"));
    EXPECT_EQ(three.failedAttempts, 3);
    EXPECT_FALSE(three.isLocked);
    EXPECT_FALSE(three.lockedUntil.isValid());

    // Plants a scope with five failures whose lock ended ten seconds ago. The values are
    // positional, so they must follow the table's column order.
    t.conn().execute(QStringLiteral("INSERT OR REPLACE INTO pin_lockouts VALUES ('lan:10.0.0.6', 5, ?, ?)"),
        { IsoDateTime::toText(QDateTime::currentDateTime().addSecs(-10)), IsoDateTime::nowText() });
    const PinLockoutStatus expired = t.db->people().getPinLockoutStatus(QStringLiteral("lan:10.0.0.6"));
    // Expiry ends the lock but keeps the count.
    EXPECT_EQ(expired.failedAttempts, 5);
    EXPECT_FALSE(expired.isLocked);
    EXPECT_FALSE(expired.lockedUntil.isValid());
    // The count goes on to 6, hence 600 s rather than a fresh start or another 300.
    const PinLockoutStatus again = t.db->people().recordPinFailure(QStringLiteral("lan:10.0.0.6"));
    EXPECT_TRUE(again.isLocked);
    EXPECT_NEAR(double(t.secondsLocked(again)), 600.0, 2.0);

    // Blank scopes are never stored.
    const PinLockoutStatus blank = t.db->people().recordPinFailure(QStringLiteral("   "));
    EXPECT_EQ(blank.failedAttempts, 0);
    EXPECT_EQ(t.count(QStringLiteral("pin_lockouts")), 2);
}

TEST(UsersPinLockout, FailedStoreRollsBackAndReachesTheCaller)
{
    Users t;
    // Stores one failure before the trigger exists, so there is a count to compare with after the
    // refused write.
    t.db->people().recordPinFailure(QStringLiteral("terminal_global"));
    t.conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON pin_lockouts BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_THROW(t.db->people().recordPinFailure(QStringLiteral("terminal_global")), SqliteError);
    t.conn().execute(QStringLiteral("DROP TRIGGER refuse"));
    // Still 1: the refused second failure left the earlier row as it was.
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_global")).failedAttempts, 1);
}

TEST(UsersPinLockout, PinLookupSkipsInactiveAndLockedUsers)
{
    Users t;
    const qint64 inactive = t.add(QStringLiteral("Inactif"), QStringLiteral("4821"), false);
    // Four users share this PIN, which lets the lookup show whom it passes over.
    const qint64 locked = t.add(QStringLiteral("Verrouillé"), QStringLiteral("4821"));
    t.conn().execute(QStringLiteral("UPDATE users SET locked_until = ? WHERE id = ?"),
        { IsoDateTime::toText(QDateTime::currentDateTime().addSecs(600)), locked });
    const qint64 sara = t.add(QStringLiteral("Sara"), QStringLiteral("4821"));
    t.add(QStringLiteral("Omar"), QStringLiteral("4821"));
    t.add(QStringLiteral("Nadia"), QStringLiteral("7390"));

    const std::optional<PosUser> found = t.db->people().getUserByPin(QStringLiteral(" 4821 "));
    ASSERT_TRUE(found);
    // The inactive and locked users come first but are skipped; of the two eligible ones, Sara was
    // added before Omar.
    EXPECT_EQ(found->id, sara);
    EXPECT_FALSE(t.db->people().getUserByPin(QStringLiteral("0000")));
    EXPECT_FALSE(t.db->people().getUserByPin(QStringLiteral("  ")));
    // Unlike the lookup, the conflict check also counts inactive and locked users.
    EXPECT_EQ(t.db->people().findUserByPinConflict(QStringLiteral("4821"))->id, inactive);
    // The second argument leaves one user out, so someone keeping their own PIN is no conflict; 0
    // leaves nobody out.
    EXPECT_EQ(t.db->people().findUserByPinConflict(QStringLiteral("4821"), inactive)->id, locked);
    EXPECT_EQ(t.db->people().findUserByPinConflict(QStringLiteral("4821"), 0)->id, inactive);
    EXPECT_FALSE(t.db->people().findUserByPinConflict(QStringLiteral("7390"), t.db->people().getUserByPin(QStringLiteral("7390"))->id));
}

TEST(UsersPinLockout, InsertUpdateDeleteNeverStoreAClearPin)
{
    Users t;
    const qint64 id = t.add(QStringLiteral("Sara"), QStringLiteral("2580"));
    EXPECT_GT(id, 0);
    PosUser sara = t.db->people().getUsers().first();
    sara.role = QStringLiteral("manager");
    // Puts the clear PIN in the record handed to the store, to see that it does not reach the
    // table.
    sara.pin = QStringLiteral("2580");
    EXPECT_EQ(t.db->people().insertUser(sara), id); // same id: the row is replaced
    EXPECT_EQ(t.count(QStringLiteral("users")), 1);
    EXPECT_EQ(t.db->people().getUsers().first().role.toStdString(), "manager");

    PosUser other = PosUser::withPin(0, QStringLiteral("Sara"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("1397"), true,
        PosPermissions::cashier());
    // The new record has id 0 and a name in use, so it is refused and the existing row stays.
    EXPECT_THROW(t.db->people().insertUser(other), UserNameTakenException);
    EXPECT_EQ(t.db->people().getUsers().first().id, id);

    sara.name = QStringLiteral("Sara B.");
    EXPECT_EQ(t.db->people().updateUser(sara), 1);
    // Checks both columns after an insert, a replacing insert and an update.
    for (const QVariantMap& row : t.conn().query(QStringLiteral("SELECT pin, pin_hash FROM users"))) {
        EXPECT_TRUE(row.value(QStringLiteral("pin")).toString().isEmpty());
        EXPECT_NE(row.value(QStringLiteral("pin_hash")).toString(), QStringLiteral("2580"));
    }
    EXPECT_EQ(t.db->people().deleteUser(id), 1);
    EXPECT_EQ(t.db->people().deleteUser(id), 0);
}
