/*
 * Creates, edits and deletes operators through the provider and checks that its list, the database
 * and the session stay in agreement. Refusals come as exceptions with exact French texts, except
 * for deletion, which answers false. The tests protect the last active administrator, end the
 * session of an operator who is deleted or switched off, and keep PINs unique. The last one
 * separates a shop with no operators from one whose operators cannot be read.
 */
#include <gtest/gtest.h>

#include "auth_test_fixture.h"
#include "core/database/people_store.h"

namespace {

// Returns the exception's text, or an empty string when nothing was thrown, so a missing refusal
// shows up as a failed comparison with the expected message. Anything not derived from
// std::exception passes through.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(AuthProviderUsers, CreateInitialAdminChecksThePinAndLogsTheAdminIn)
{
    AuthFixture t;
    const std::string weak = "Code PIN trop faible ou interdit. Choisissez un code PIN de 4 à 8 chiffres non trivial (hors 1234, 5678, 0000, 1111).";
    EXPECT_EQ(errorOf([&] { t.auth->createInitialAdmin(QStringLiteral("Patron"), QStringLiteral("1234")); }), weak);
    // Nine digits exceed the limit of eight and get the same message as a trivial PIN.
    EXPECT_EQ(errorOf([&] { t.auth->createInitialAdmin(QStringLiteral("Patron"), QStringLiteral("246813579")); }), weak);
    EXPECT_THROW(t.auth->createInitialAdmin(QString(), QStringLiteral("1234")), AuthArgumentError);

    // A cashier does not stand in the way of the first administrator, but her PIN is taken, and
    // the refusal names her.
    t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    EXPECT_EQ(errorOf([&] { t.auth->createInitialAdmin(QString(), QStringLiteral("2580")); }),
        "Ce code PIN est déjà utilisé par un autre utilisateur (\"Sara\"). Chaque opérateur doit avoir un code PIN unique.");

    // A blank name is replaced by a default instead of being refused.
    const PosUser admin = t.auth->createInitialAdmin(QStringLiteral("  "), QStringLiteral("9137"));
    EXPECT_EQ(admin.name, QStringLiteral("Administrateur"));
    EXPECT_GT(admin.id, 0);
    EXPECT_EQ(admin.permissions, PosPermissions::admin());
    EXPECT_FALSE(t.auth->isLocked());
    EXPECT_FALSE(t.auth->needsInitialAdminSetup());
    EXPECT_TRUE(t.auth->hasPermission(QStringLiteral("closeZReport")));
    // The row is read back, which shows that the PIN reached the database and not just the
    // returned object.
    EXPECT_TRUE(t.stored(admin.id).verifyPin(QStringLiteral("9137")));
}

TEST(AuthProviderUsers, AFailedSaveIsReportedAndNeverLogsInAnOperatorThatWasNotStored)
{
    AuthFixture t;
    // Without its table the save must fail, whatever the operator's data.
    t.db->writer()->execute(QStringLiteral("DROP TABLE users"));

    EXPECT_THROW(t.auth->createInitialAdmin(QStringLiteral("Patron"), QStringLiteral("9137")), AuthStateError);
    EXPECT_FALSE(t.auth->currentUser().has_value());
    EXPECT_TRUE(t.auth->isLocked());
    EXPECT_TRUE(t.auth->users().isEmpty());
    // The operator that was not stored must not remain in memory either, or this PIN would
    // authorise actions until the next reload.
    EXPECT_FALSE(t.auth->verifyManagerOrAdminPin(QStringLiteral("9137")).has_value());

    PosUser cashier = PosUser::withPin(0, QStringLiteral("Sara"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("2580"), true, PosPermissions::cashier());
    const std::string message = errorOf([&] { t.auth->saveUser(cashier); });
    // rfind with position 0 tests for a prefix. The rest of the message is left out of the
    // comparison and printed on failure.
    EXPECT_EQ(message.rfind("Impossible d'enregistrer l'utilisateur : ", 0), 0u) << message;
    EXPECT_TRUE(t.auth->users().isEmpty());
    EXPECT_FALSE(t.auth->loginWithPin(QStringLiteral("2580")));
}

TEST(AuthProviderUsers, TheLastActiveAdminCannotBeDemotedDeactivatedOrDeleted)
{
    AuthFixture t;
    const qint64 adminId = t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
    // An inactive administrator does not count as a second one, so Patron is still the last.
    const qint64 retired = t.addUser(QStringLiteral("Ancien"), QStringLiteral("admin"), QStringLiteral("8264"), false);
    const std::string lastAdmin = "Impossible de désactiver ou rétrograder le dernier administrateur actif du système.";

    PosUser demoted = t.stored(adminId);
    demoted.role = QStringLiteral("manager");
    EXPECT_EQ(errorOf([&] { t.auth->saveUser(demoted); }), lastAdmin);
    PosUser inactive = t.stored(adminId);
    inactive.isActive = false;
    EXPECT_EQ(errorOf([&] { t.auth->saveUser(inactive); }), lastAdmin);
    EXPECT_EQ(t.stored(adminId).role, QStringLiteral("admin"));
    // Deletion is refused with false, not an exception, and even for the inactive account while
    // only one administrator is active.
    EXPECT_FALSE(t.auth->deleteUser(retired));
    EXPECT_EQ(t.db->people().getUsers().size(), 2);

    // The role "Administrateur" counts as an administrator as well, which lifts both refusals: the
    // same demotion that failed above now goes through.
    t.addUser(QStringLiteral("Associé"), QStringLiteral("Administrateur"), QStringLiteral("7351"));
    EXPECT_TRUE(t.auth->deleteUser(retired));
    EXPECT_NO_THROW(t.auth->saveUser(demoted));
    EXPECT_EQ(t.stored(adminId).role, QStringLiteral("manager"));
}

TEST(AuthProviderUsers, DeletingOrSwitchingOffTheCurrentOperatorLogsOut)
{
    AuthFixture t;
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
    const qint64 sara = t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    const qint64 nadia = t.addUser(QStringLiteral("Nadia"), QStringLiteral("cashier"), QStringLiteral("3692"));
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));
    // Sara deletes herself here, so the session must end along with her row.
    EXPECT_TRUE(t.auth->deleteUser(sara));
    EXPECT_FALSE(t.auth->currentUser().has_value());
    EXPECT_TRUE(t.auth->isLocked());
    EXPECT_EQ(t.db->people().getUsers().size(), 2);

    // Another operator switched off leaves the session alone; one's own ends it.
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("9137")));
    // The row is read again before each change, so that the save carries its current state and
    // alters only the active flag.
    PosUser off = t.stored(nadia);
    off.isActive = false;
    t.auth->saveUser(off);
    EXPECT_EQ(t.auth->currentUser()->name, QStringLiteral("Patron"));
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("9137")));
    off = t.stored(nadia);
    // Nadia has to be active again to log in; only then can switching herself off end her own
    // session.
    off.isActive = true;
    t.auth->saveUser(off);
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("3692")));
    off = t.stored(nadia);
    off.isActive = false;
    t.auth->saveUser(off);
    EXPECT_FALSE(t.auth->currentUser().has_value());
    EXPECT_TRUE(t.auth->isLocked());
    // With nobody logged in, no right of the former operator may remain.
    EXPECT_FALSE(t.auth->hasPermission(QStringLiteral("parkOrder")));
}

TEST(AuthProviderUsers, PinConflictsAndCashierPolicies)
{
    AuthFixture t;
    const qint64 sara = t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    // Omar covers two edge cases: the French role name, and an inactive operator whose PIN stays
    // reserved.
    t.addUser(QStringLiteral("Omar"), QStringLiteral("caissier"), QStringLiteral("3690"), false);
    const qint64 manager = t.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));

    EXPECT_EQ(t.auth->findConflictingPinUserSync(QStringLiteral("3690"))->name, QStringLiteral("Omar"));
    // Passing the operator's own id leaves her out of the search, so she can keep her PIN when she
    // is edited.
    EXPECT_FALSE(t.auth->findConflictingPinUserSync(QStringLiteral("2580"), sara).has_value());
    EXPECT_FALSE(t.auth->findConflictingPinUser(QStringLiteral(" ")).has_value());

    // An argument of true withholds a right: three false values leave three rights granted and two
    // true ones leave two refused. The result is the number of cashiers changed, here Sara and the
    // inactive Omar.
    EXPECT_EQ(t.auth->applyStoreCashierPolicies(false, true, false, true, false), 2);
    for (const PosUser& u : t.db->people().getUsers()) {
        if (u.id == manager) {
            // The manager must still hold exactly the standard set, since the store policies are
            // for cashiers alone.
            EXPECT_EQ(u.permissions, PosPermissions::manager());
            continue;
        }
        EXPECT_TRUE(u.permissions.voidOrder);
        EXPECT_FALSE(u.permissions.voidItem);
        EXPECT_TRUE(u.permissions.changePrice);
        EXPECT_FALSE(u.permissions.refundOrder);
        EXPECT_TRUE(u.permissions.openDrawerNoSale);
        // Rewriting the permissions must not disturb the stored PINs.
        EXPECT_TRUE(u.verifyPin(u.name == QLatin1String("Sara") ? QStringLiteral("2580") : QStringLiteral("3690")));
    }
}

// An installed shop whose operators cannot be read is not a shop without operators: nobody
// becomes an administrator through the first-run path, and the list comes back once readable.
TEST(AuthProviderUsers, OperatorsThatCannotBeReadAreNotTakenForAShopWithoutOperators)
{
    struct Case {
        const char* name;
        const char* breakIt;
        const char* repair;
    };
    // The first case puts text into a single numeric column, the second hides the table. One
    // unreadable row is enough to leave the whole list empty, so Patron is missing too although
    // his row is intact.
    const Case cases[] = {
        {"one operator row", "UPDATE users SET failed_attempts = 'beaucoup' WHERE name = 'Sara'",
            "UPDATE users SET failed_attempts = 0 WHERE name = 'Sara'"},
        {"the whole table", "ALTER TABLE users RENAME TO users_unread", "ALTER TABLE users_unread RENAME TO users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuthFixture t;
        t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
        t.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        t.db->writer()->execute(QString::fromLatin1(c.breakIt));
        // The next start reads them.
        t.auth = std::make_unique<AuthProvider>(*t.db, t.sounds, &t.settings);
        EXPECT_TRUE(t.auth->isInitialized());
        EXPECT_TRUE(t.auth->users().isEmpty());
        // This error is what tells the situation apart from a new shop, since the list is empty in
        // both.
        EXPECT_TRUE(t.auth->usersReadError().has_value());

        // The PIN is acceptable and unused, so the refusal can only come from the failed read.
        EXPECT_EQ(errorOf([&] { t.auth->createInitialAdmin(QStringLiteral("Intrus"), QStringLiteral("4826")); }),
            "Les opérateurs de cette caisse n'ont pas pu être lus : aucun administrateur n'est créé tant qu'ils ne sont pas lisibles.");
        EXPECT_FALSE(t.auth->currentUser().has_value());
        EXPECT_TRUE(t.auth->isLocked());

        t.db->writer()->execute(QString::fromLatin1(c.repair));
        // A reload on the same provider is enough once the data is readable; it restores the list
        // and clears the read error.
        t.auth->reloadUsers();
        QStringList names;
        for (const PosUser& u : t.auth->users())
            names << u.name;
        EXPECT_EQ(names, QStringList({QStringLiteral("Patron"), QStringLiteral("Sara")}));
        EXPECT_FALSE(t.auth->needsInitialAdminSetup());
        EXPECT_FALSE(t.auth->usersReadError().has_value());
    }
}
