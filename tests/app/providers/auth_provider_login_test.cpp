/*
 * Drives PIN login on a test station and checks what each attempt does to the session, the
 * terminal's failure count and the operator's stored row. Failures add up to a timed lock kept in
 * the database, or in memory when its table is gone, and a right PIN is refused while that lock
 * runs. Success clears the counts and opens the session. The later tests cover a database that
 * cannot be opened and hashes that move to a peppered form at login.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "auth_test_fixture.h"
#include "core/services/pin_pepper.h"
#include "core/database/people_store.h"

TEST(AuthProviderLogin, FiveWrongPinsLockTheTerminalAndTheLockGrowsAfterItLapses)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));

    // The fifth failure locks, so the first four announce 4, 3, 2 and 1 tries left.
    for (int remaining = 4; remaining >= 1; --remaining) {
        EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("9731")));
        EXPECT_EQ(t.lastError(), QStringLiteral("Code PIN incorrect (%1 tentative(s) restante(s)).").arg(remaining));
    }
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("9731")));
    // A second may pass between setting the lock and writing the message, hence the two accepted
    // texts.
    EXPECT_TRUE(t.lastError() == QStringLiteral("Trop de tentatives échouées. Réessayez dans 300s.")
        || t.lastError() == QStringLiteral("Trop de tentatives échouées. Réessayez dans 299s."))
        << t.lastError().toStdString();
    EXPECT_TRUE(t.auth->isTerminalLockedOut());
    EXPECT_NEAR(t.auth->remainingLockoutSeconds(), 299, 1);

    // During the lock even the right PIN is refused, and nothing more is counted.
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("2580")));
    EXPECT_TRUE(t.lastError().startsWith(QStringLiteral("Terminal temporairement verrouillé (")));
    EXPECT_TRUE(t.lastError().endsWith(QStringLiteral(" s).")));
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_global")).failedAttempts, 5);
    EXPECT_FALSE(t.auth->currentUser().has_value());

    // The stored lock survives a restart; once lapsed, the next failure locks for 10 minutes.
    t.lapseTerminalLock();
    // The lapse ends the lock but keeps the count at 5, so the next wrong PIN is the sixth failure
    // and brings the longer lock.
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 5);
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("9731")));
    EXPECT_NEAR(t.auth->remainingLockoutSeconds(), 599, 1);

    t.lapseTerminalLock();
    EXPECT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));
    // Success has to clear both the provider's count and the stored row; a leftover in either
    // would let old failures lengthen a later lock.
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_global")).failedAttempts, 0);
    EXPECT_FALSE(t.auth->lastError().has_value());
    EXPECT_FALSE(t.auth->isLocked());
    EXPECT_EQ(t.auth->currentUser()->name, QStringLiteral("Sara"));
}

TEST(AuthProviderLogin, WithoutTheLockoutTableFailuresAreCountedInMemory)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    // With the table gone no failure can be stored, which forces the fallback counter.
    t.db->writer()->execute(QStringLiteral("DROP TABLE pin_lockouts"));

    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("9731")));
    EXPECT_EQ(t.lastError(), QStringLiteral("Code PIN incorrect (1 tentative(s) restante(s))."));
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("9731")));
    // The limit is still five failures, but the in-memory lock lasts 60 seconds instead of 300.
    EXPECT_EQ(t.lastError(), QStringLiteral("Trop de tentatives échouées. Réessayez dans 60s."));
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("2580")));
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 5);
}

TEST(AuthProviderLogin, EmptyPinCountsNothingAndLockedOrInactiveOperatorsCannotLogIn)
{
    AuthFixture t;
    QSignalSpy changes(t.auth.get(), &AuthProvider::changed);
    // A PIN of spaces is dropped before any check: no failure is counted and no listener is
    // notified.
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("   ")));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);

    const qint64 locked = t.addUser(QStringLiteral("Omar"), QStringLiteral("cashier"), QStringLiteral("3690"));
    PosUser omar = t.stored(locked);
    // This lock belongs to Omar's own row and is separate from the terminal's.
    omar.lockedUntil = QDateTime::currentDateTime().addSecs(600);
    t.db->people().updateUser(omar);
    t.addUser(QStringLiteral("Nadia"), QStringLiteral("cashier"), QStringLiteral("4812"), false);

    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("3690")));
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("4812")));
    // Both PINs were right, yet a locked and an inactive operator each count as a failed attempt
    // on the terminal.
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 2);
}

TEST(AuthProviderLogin, SuccessClearsTheOperatorsOwnFailuresAndLockKeepsTheOperator)
{
    AuthFixture t;
    const qint64 id = t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    PosUser sara = t.stored(id);
    sara.failedAttempts = 3;
    // The personal lock ended five seconds ago, so it no longer blocks the login although its date
    // and the three failures are still stored.
    sara.lockedUntil = QDateTime::currentDateTime().addSecs(-5);
    t.db->people().updateUser(sara);
    // The row was changed directly in the store, so the provider has to read its operators again.
    t.auth->reloadUsers();

    // Spaces around the PIN are trimmed before it is checked.
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral(" 2580 ")));
    EXPECT_EQ(t.stored(id).failedAttempts, 0);
    EXPECT_FALSE(t.stored(id).lockedUntil.isValid());
    EXPECT_TRUE(t.auth->currentUser()->pin.isEmpty());

    // Locking keeps the operator in the session; logging out removes him and leaves the station
    // locked too.
    t.auth->lock();
    EXPECT_TRUE(t.auth->isLocked());
    EXPECT_EQ(t.auth->currentUser()->id, id);
    t.auth->logout();
    EXPECT_TRUE(t.auth->isLocked());
    EXPECT_FALSE(t.auth->currentUser().has_value());
}

TEST(AuthProviderLogin, AFailedFirstLoadLeavesALockedStationWithNobody)
{
    QTemporaryDir dir;
    // A plain file stands where the database path needs a directory, so the database cannot be
    // opened. The temporary directory is declared first and therefore outlives the objects that
    // use it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PosDatabase unreachable(dir.filePath(QStringLiteral("blocker/kavri.db")));
    SoundService sounds(PlatformChannels::instance());
    AuthProvider auth(unreachable, sounds);
    EXPECT_TRUE(auth.isInitialized());
    EXPECT_TRUE(auth.isLocked());
    EXPECT_TRUE(auth.users().isEmpty());
    EXPECT_TRUE(auth.needsInitialAdminSetup());
    EXPECT_FALSE(auth.loginWithPin(QStringLiteral("2580")));
    // Even without a database or any operator the failed attempt is counted.
    EXPECT_EQ(auth.lastError().value_or(QString()), QStringLiteral("Code PIN incorrect (4 tentative(s) restante(s))."));
}

namespace {

// The station's pepper for one test; the process had none before and has none after.
struct ScopedPepper {
    explicit ScopedPepper(const QByteArray& key) { PinPepper::instance().setKey(key); }
    // The key is process-wide, and a failed ASSERT returns from the test early; the destructor
    // removes the key on that path too, so later tests do not inherit it.
    ~ScopedPepper() { PinPepper::instance().setKey({}); }
};

} // namespace

// A hash stored before the pepper still logs in, and that login stores it peppered; from then on
// the database file alone no longer verifies the PIN.
TEST(AuthProviderLogin, StoredHashesTakeThePepperAtTheNextLogin)
{
    AuthFixture t;
    // Karim must be added before the pepper is set, otherwise his first hash would already carry
    // the p1$ prefix.
    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    const QString before = t.stored(karim).pinHash;
    ASSERT_FALSE(before.startsWith(QStringLiteral("p1$")));

    const ScopedPepper pepper(QByteArray(32, 'k'));
    t.auth->reloadUsers();
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("4815")));
    const PosUser after = t.stored(karim);
    EXPECT_TRUE(after.pinHash.startsWith(QStringLiteral("p1$")));
    EXPECT_EQ(after.pinSalt, t.stored(karim).pinSalt);
    EXPECT_FALSE(after.pinHash.contains(before));
    t.auth->lock();
    EXPECT_TRUE(t.auth->loginWithPin(QStringLiteral("4815")));
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("4816")));

    // New PINs are stored peppered; a copied file without the vault's key verifies none of them.
    const qint64 sara = t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    EXPECT_TRUE(t.stored(sara).pinHash.startsWith(QStringLiteral("p1$")));
    // A different key has to fail just as a missing one does.
    PinPepper::instance().setKey(QByteArray(32, 'x'));
    EXPECT_FALSE(t.stored(karim).verifyPin(QStringLiteral("4815")));
    PinPepper::instance().setKey({});
    EXPECT_FALSE(t.stored(sara).verifyPin(QStringLiteral("2580")));
    // The answer depends on the stored hash, not on the key in use: no key is set here.
    EXPECT_FALSE(t.stored(karim).pinHashNeedsPepper());
}

// Fifty operators with peppered PINs: the one typed is found among all of them.
TEST(AuthProviderLogin, LoginFindsItsOperatorAmongFifty)
{
    AuthFixture t;
    const ScopedPepper pepper(QByteArray(32, 'k'));
    qint64 last = 0;
    // The step of 7 gives distinct five-digit PINs from 30000 to 30343. The variable ends with the
    // id of the last operator, so a search that stopped at the first one would fail.
    for (int i = 0; i < 50; ++i)
        last = t.addUser(QStringLiteral("Opérateur %1").arg(i), QStringLiteral("cashier"), QStringLiteral("%1").arg(30000 + i * 7));
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("%1").arg(30000 + 49 * 7)));
    EXPECT_EQ(t.auth->currentUser()->id, last);
}
