#include <gtest/gtest.h>

#include "auth_test_fixture.h"
#include "core/database/people_store.h"

TEST(AuthProviderSupervisor, AManagerWithoutThePermissionIsNamedAndCountsNoFailure)
{
    AuthFixture t;
    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("responsable"), QStringLiteral("4815"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));

    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("4815"), QStringLiteral("manageUsers")).has_value());
    EXPECT_EQ(t.lastError(), QStringLiteral("Cet opérateur (Karim) n'a pas cette permission activée."));
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);

    const std::optional<PosUser> who = t.auth->verifyManagerOrAdminPin(QStringLiteral("4815"), QStringLiteral("refundOrder"));
    ASSERT_TRUE(who.has_value());
    EXPECT_EQ(who->id, karim);
    EXPECT_FALSE(t.auth->lastError().has_value());
    // Authorising does not log anybody in.
    EXPECT_FALSE(t.auth->currentUser().has_value());
}

TEST(AuthProviderSupervisor, EmptyTrivialAndCashierPinsCountAsFailures)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    for (const char* pin : { "", "1234", "123456", "2580" })
        EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QString::fromLatin1(pin)).has_value()) << pin;
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 4);
    EXPECT_EQ(t.lastError(), QStringLiteral("Code PIN incorrect (1 tentative(s) restante(s))."));
    EXPECT_TRUE(t.auth->verifyManagerOrAdminPin(QStringLiteral("9137")).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
}

// A cashier who logs in again between guesses at a manager's PIN does not start the count
// again; only the manager's own PIN does.
TEST(AuthProviderSupervisor, ACashiersLoginKeepsTheGuessesAtASupervisorPinCounted)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4827"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("9137"), QStringLiteral("refundOrder")).has_value());
        t.auth->lock();
        ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580"))) << i;
        EXPECT_EQ(t.auth->terminalFailedAttempts(), i + 1);
    }
    EXPECT_FALSE(t.auth->isTerminalLockedOut());
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("9138"), QStringLiteral("refundOrder")).has_value());
    EXPECT_TRUE(t.auth->isTerminalLockedOut());
    t.auth->lock();
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("2580")));
    EXPECT_TRUE(t.lastError().startsWith(QStringLiteral("Terminal temporairement verrouillé (")));

    // Across a restart and the lapse of the lock, a login still leaves the guesses counted:
    // the next wrong one locks for ten minutes. The manager's PIN clears them.
    t.lapseTerminalLock();
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 5);
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("9139")).has_value());
    EXPECT_NEAR(t.auth->remainingLockoutSeconds(), 599, 1);
    t.lapseTerminalLock();
    ASSERT_TRUE(t.auth->verifyManagerOrAdminPin(QStringLiteral("4827"), QStringLiteral("refundOrder")).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_supervisor")).failedAttempts, 0);
}

// The entries the quiet match tried on the way to a longer PIN are guesses too when that PIN
// is wrong (a length no supervisor PIN has was never tried); a right PIN counts nothing.
TEST(AuthProviderSupervisor, AWrongPinCountsTheShorterEntriesTriedOnTheWay)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4827"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("777777"), std::nullopt, {QStringLiteral("7777"), QStringLiteral("77777")}).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 2);
    EXPECT_EQ(t.lastError(), QStringLiteral("Code PIN incorrect (3 tentative(s) restante(s))."));
    ASSERT_TRUE(t.auth->verifyManagerOrAdminPin(QStringLiteral("913782"), std::nullopt, {QStringLiteral("9137")}).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
    // Four guesses already counted: the entry tried on the way locks the terminal; the PIN itself
    // was checked before that lock and counts as the sixth, which lengthens it.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("5555")).has_value());
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("777777"), std::nullopt, {QStringLiteral("7777")}).has_value());
    EXPECT_TRUE(t.auth->isTerminalLockedOut());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 6);
    EXPECT_GT(t.auth->remainingLockoutSeconds(), 300);
    EXPECT_TRUE(t.lastError().startsWith(QStringLiteral("Trop de tentatives échouées. Réessayez dans "))) << t.lastError().toStdString();
}

TEST(AuthProviderSupervisor, TheStoreSupervisorPinStandsForTheFirstActiveSupervisor)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    t.addUser(QStringLiteral("Ancien"), QStringLiteral("admin"), QStringLiteral("8264"), false);
    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    t.settings.set(QStringLiteral("731946"));

    const std::optional<PosUser> who = t.auth->verifyManagerOrAdminPin(QStringLiteral("731946"));
    ASSERT_TRUE(who.has_value());
    // Karim's rights decide, but the journal must not say that Karim authorised: whoever knows
    // the store's PIN did.
    EXPECT_EQ(who->id, karim);
    EXPECT_EQ(who->name, QStringLiteral("Superviseur"));
    EXPECT_EQ(t.auth->maxActiveSupervisorPinLength(), 6);
    // Karim's own PIN still names him.
    EXPECT_EQ(t.auth->verifyManagerOrAdminPin(QStringLiteral("4815"))->name, QStringLiteral("Karim"));
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("731946"), QStringLiteral("manageUsers")).has_value());
    EXPECT_EQ(t.lastError(), QStringLiteral("Cet opérateur (Karim) n'a pas cette permission activée."));
}

TEST(AuthProviderSupervisor, TheQuietMatchCountsEveryWrongPinItVerifies)
{
    AuthFixture t;
    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("913782"));
    EXPECT_EQ(t.auth->maxActiveSupervisorPinLength(), 6);

    EXPECT_EQ(t.auth->tryMatchSupervisorPinQuietly(QStringLiteral("4815"))->id, karim);
    // A right PIN without the permission is no failure, a trivial one is never verified.
    EXPECT_FALSE(t.auth->tryMatchSupervisorPinQuietly(QStringLiteral("4815"), QStringLiteral("manageUsers")).has_value());
    EXPECT_FALSE(t.auth->tryMatchSupervisorPinQuietly(QStringLiteral("1234")).has_value());
    // No supervisor PIN has five digits: nothing is verified there.
    EXPECT_FALSE(t.auth->tryMatchSupervisorPinQuietly(QStringLiteral("91378")).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);

    // A quiet miss may be the start of the six-digit PIN: it is no guess by itself.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(t.auth->tryMatchSupervisorPinQuietly(QStringLiteral("7777")).has_value());
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
    // Erased instead of completed, it was one: typing and erasing runs into the lockout. A
    // length that no supervisor PIN has was never verified and counts nothing.
    t.auth->countAbandonedSupervisorPin(QStringLiteral("77777"));
    EXPECT_EQ(t.auth->terminalFailedAttempts(), 0);
    for (int i = 0; i < 5; ++i)
        t.auth->countAbandonedSupervisorPin(QStringLiteral("7777"));
    EXPECT_EQ(t.db->people().getPinLockoutStatus(QStringLiteral("terminal_global")).failedAttempts, 5);
    EXPECT_TRUE(t.auth->isTerminalLockedOut());
    EXPECT_FALSE(t.auth->tryMatchSupervisorPinQuietly(QStringLiteral("4815")).has_value());
    EXPECT_FALSE(t.auth->lastError().has_value());
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("4815")).has_value());
    EXPECT_TRUE(t.lastError().startsWith(QStringLiteral("Terminal temporairement verrouillé (")));
}

TEST(AuthProviderPermissions, LockedStationsAndPinLessSessionsHoldNoPermission)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));

    ASSERT_TRUE(t.auth->autoLoginSingleOperator());
    EXPECT_FALSE(t.auth->isLocked());
    EXPECT_TRUE(t.auth->isAdmin());
    EXPECT_FALSE(t.auth->isPinVerifiedSession());
    EXPECT_FALSE(t.auth->hasPermission(QStringLiteral("voidOrder")));
    EXPECT_FALSE(t.auth->canAccessSettings());
    EXPECT_FALSE(t.auth->canAccessManagement());

    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("9137")));
    EXPECT_TRUE(t.auth->hasPermission(QStringLiteral("voidOrder")));
    EXPECT_TRUE(t.auth->canAccessSettings());
    t.auth->lock();
    EXPECT_FALSE(t.auth->hasPermission(QStringLiteral("voidOrder")));
    EXPECT_FALSE(t.auth->canAccessSettings());
    EXPECT_TRUE(t.auth->isAdmin());
}

TEST(AuthProviderPermissions, AnAdminHoldsUserAndSettingsRightsOnlyWhileNobodyElseDoes)
{
    AuthFixture t;
    const qint64 adminId = t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
    PosUser admin = t.stored(adminId);
    admin.permissions.manageUsers = false;
    t.db->people().updateUser(admin);
    t.auth->reloadUsers();
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("9137")));
    EXPECT_TRUE(t.auth->hasPermission(QStringLiteral("manageUsers")));
    EXPECT_FALSE(t.auth->hasPermission(QStringLiteral("noSuchFlag")));

    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    PosUser manager = t.stored(karim);
    manager.permissions.manageUsers = true;
    t.auth->saveUser(manager);
    EXPECT_FALSE(t.auth->hasPermission(QStringLiteral("manageUsers")));
}

TEST(AuthProviderPermissions, SingleOperatorLoginPrefersAnAdminWithoutForcedPinChange)
{
    AuthFixture t;
    EXPECT_FALSE(t.auth->autoLoginSingleOperator());
    const qint64 first = t.addUser(QStringLiteral("Premier"), QStringLiteral("admin"), QStringLiteral("9137"));
    PosUser forced = t.stored(first);
    forced.mustChangePin = true;
    t.db->people().updateUser(forced);
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    const qint64 karim = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    ASSERT_TRUE(t.auth->autoLoginSingleOperator());
    EXPECT_EQ(t.auth->currentUser()->id, karim);
}
