/*
 * Exercises the users tab: creating, editing, deleting and switching off operators, and what each
 * does to the running session. The editor holds one selected operator as a draft. It is stored by
 * the editor's own save, by picking another operator or by the window's save, and a refused entry
 * stays in the editor. Tests compare the editor with the database, read through storedNamed() or
 * people.stored(). When the logged-in operator loses the account, the session ends at once, but
 * the lock screen waits until the window closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include "settings_window_fixture.h"
#include "core/database/people_store.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/settings/settings_users_editor.h"
#include "views/settings/settings_users_list_model.h"
#include "views/auth/lock_screen_dialog.h"

// Helpers for working in the users tab as a person would, by clicks and typed text. Call
// openAsAdmin() once for a test; later windows are opened with open(), which adds no user.
class SettingsUsersTest : public SettingsWindowTest {
protected:
    // The administrator Amina (4826) logged in, the cashier Sara (2580), the users tab open.
    void openAsAdmin(QSize size = QSize(1280, 800))
    {
        // The login comes before the window, which selects the logged-in operator when it opens.
        // The cashier is added before it too, so the list shows both.
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        saraId = people.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        open(size);
    }

    // Hides the base's open() and fixes the tab. The first operator is selected some time after
    // the window shows, so the editor is not used before a selection exists.
    void open(QSize size = QSize(1280, 800))
    {
        ASSERT_NO_FATAL_FAILURE(SettingsWindowTest::open(QuillonSettingsDialog::kUsersTab, size));
        ASSERT_TRUE(QTest::qWaitFor([this] { return editor().selected().has_value(); }, 5000));
        settle();
    }

    // The editor belongs to the current dialog. Ask for it again after the window has been deleted
    // and reopened.
    SettingsUsersEditor& editor() { return dialog->usersEditor(); }

    // Takes a QAbstractButton, so push buttons and tool buttons both work. settle() lets the
    // resulting redraw finish before the caller reads the tab.
    void click(const QString& name)
    {
        auto* b = in<QAbstractButton>(name);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Selects by a real click on the row, so that leaving the previous operator runs as it does
    // for a user. The name must match the displayed text exactly; an unknown name fails the test
    // but does not end it.
    void pickInList(const QString& name)
    {
        auto* list = in<QListView>(QStringLiteral("settingsUsersList"));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == name) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no operator " << name.toStdString();
    }

    // Reads the database and not the editor, so a draft that was not stored is not found. Gives
    // the first match, or nullopt if there is none.
    std::optional<PosUser> storedNamed(const QString& name)
    {
        for (const PosUser& u : db().people().getUsers())
            if (u.name == name)
                return u;
        return std::nullopt;
    }

    static void picture(QWidget* widget, const QString& name) { CartViewTest::picture(widget, name); }

    // The cashier's id, 0 until openAsAdmin() has run.
    qint64 saraId = 0;
};

TEST_F(SettingsUsersTest, ANewCashierIsStoredHashedAndLogsInWithItsPin)
{
    openAsAdmin();
    // The logged-in operator is selected first.
    EXPECT_EQ(editor().selected()->name, QStringLiteral("Amina"));
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsUserEditorTitle")), QStringLiteral("Édition : Amina"));
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsUsersCount")), QStringLiteral("Opérateurs (2)"));
    picture(dialog, QStringLiteral("settings_users_wide"));
    picture(dialog->tabContent(), QStringLiteral("settings_users_wide_whole_tab"));

    click(QStringLiteral("settingsUserAdd"));
    EXPECT_TRUE(editor().isCreating());
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsUserEditorTitle")), QStringLiteral("Nouvel Utilisateur"));
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_user_name_field"))->text(), QStringLiteral("Nouvel Opérateur"));
    // An operator that is not stored yet has nothing to delete, so the button is absent while
    // creating.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("settingsUserDelete")), nullptr);
    type(QStringLiteral("settings_user_name_field"), QStringLiteral("Yasmine"));
    type(QStringLiteral("settings_user_pin_field"), QStringLiteral("3971"));
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsUserPinStatus")), QStringLiteral("Code PIN unique et valide"));
    QTest::keyClick(in<QLineEdit>(QStringLiteral("settings_user_pin_field")), Qt::Key_Return);
    settle();
    EXPECT_TRUE(dialog->isVisible()) << "Enter stores the operator, not the whole window";
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Opérateur \"Yasmine\" enregistré avec succès !"));

    const std::optional<PosUser> stored = storedNamed(QStringLiteral("Yasmine"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->role, QStringLiteral("cashier"));
    EXPECT_TRUE(stored->pin.isEmpty());
    // The length is kept on its own because neither the empty pin nor the hash tells how many
    // digits were set.
    EXPECT_EQ(stored->pinLength, 4);
    EXPECT_FALSE(stored->pinHash.contains(QStringLiteral("3971")));
    EXPECT_EQ(stored->permissions, PosPermissions::cashier(false, false, false, false, false));
    // The raw row holds no clear PIN either.
    const QList<QVariantMap> raw = db().writer()->query(QStringLiteral("SELECT pin FROM users WHERE name = ?"), { QStringLiteral("Yasmine") });
    // Queried from the table directly, so an empty pin in PosUser cannot be the mere result of how
    // rows are read.
    ASSERT_EQ(raw.size(), 1);
    EXPECT_TRUE(raw.first().value(QStringLiteral("pin")).toString().isEmpty());
    // The new operator is now the one edited.
    EXPECT_FALSE(editor().isCreating());
    EXPECT_EQ(editor().selected()->id, stored->id);
    // The field is emptied after the save, so the PIN just typed does not stay on screen.
    EXPECT_TRUE(in<QLineEdit>(QStringLiteral("settings_user_pin_field"))->text().isEmpty());

    delete dialog;
    people.auth->logout();
    // The stored hash is now used for real: the typed digits alone must find the new operator, who
    // then has the rights of a plain cashier.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("3971")));
    EXPECT_EQ(people.auth->currentUser()->name, QStringLiteral("Yasmine"));
    EXPECT_FALSE(people.auth->hasPermission(QStringLiteral("voidOrder")));
}

TEST_F(SettingsUsersTest, InvalidEntriesAreRefusedAndNothingIsStored)
{
    openAsAdmin();
    // Taken after the setup, so it counts the administrator and the cashier; a refused entry must
    // not raise it.
    const int before = int(db().people().getUsers().size());
    // One refused entry: what is typed, the state of the line under the PIN field, and the message
    // of the save. That line is compared for "weak" and "conflict" only.
    struct Case {
        const char* name;
        const char* pin;
        const char* status;  // the line under the field while typing
        QString message;
    };
    const QString weak = QStringLiteral("Code PIN trop faible ou interdit (4 à 8 chiffres non triviaux requis).");
    // Each row breaks one rule. The two name cases use 3971, a PIN that is accepted elsewhere, so
    // the name alone causes the refusal; the PIN cases use a name that is free.
    const Case cases[] = {
        { "Nadia", "", "", QStringLiteral("Veuillez saisir un code PIN unique (4 à 8 chiffres) pour ce nouvel utilisateur.") },
        { "Nadia", "397", "weak", QStringLiteral("Le code PIN doit comporter entre 4 et 8 chiffres.") },
        { "Nadia", "1111", "weak", QStringLiteral("Code PIN trop faible ou interdit. Choisissez 4 à 8 chiffres non triviaux (hors 1234, 5678, 0000, 1111 ou chiffres répétés).") },
        { "Nadia", "5678", "weak", QStringLiteral("Code PIN trop faible ou interdit. Choisissez 4 à 8 chiffres non triviaux (hors 1234, 5678, 0000, 1111 ou chiffres répétés).") },
        { "Nadia", "2580", "conflict", QStringLiteral("Code PIN refusé : ce code PIN est déjà utilisé par \"Sara\". Chaque utilisateur doit avoir un code PIN unique.") },
        { "", "3971", "valid", QStringLiteral("Le nom de l'utilisateur ne peut pas être vide.") },
        { "Sara", "3971", "valid", QStringLiteral("Le nom « Sara » est déjà utilisé par un autre utilisateur.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.pin);
        // Starts a new entry in each round. The editor is still creating after a refusal, so both
        // fields are filled again.
        click(QStringLiteral("settingsUserAdd"));
        type(QStringLiteral("settings_user_name_field"), QString::fromUtf8(c.name));
        type(QStringLiteral("settings_user_pin_field"), QString::fromUtf8(c.pin));
        const QString status = labelText(dialog, QStringLiteral("settingsUserPinStatus"));
        if (QByteArray(c.status) == "weak") {
            EXPECT_EQ(status, weak);
        } else if (QByteArray(c.status) == "conflict") {
            EXPECT_EQ(status, QStringLiteral("Ce code PIN est déjà utilisé par \"Sara\". Choisissez un code PIN unique."));
        }
        click(QStringLiteral("settingsUserSave"));
        // Uses contains() because the notice may hold more than the message.
        EXPECT_TRUE(CartViews::currentNoticeText(dialog).contains(c.message)) << CartViews::currentNoticeText(dialog).toStdString();
        EXPECT_TRUE(editor().isCreating());
        EXPECT_EQ(int(db().people().getUsers().size()), before);
    }
    picture(dialog, QStringLiteral("settings_users_name_taken_refused"));
}

TEST_F(SettingsUsersTest, EditingRightsKeepsThePinAndANewPinIsHashedAfresh)
{
    openAsAdmin();
    // Keeps the first hash and salt, against which both saves below are compared.
    const PosUser before = people.stored(saraId);
    pickInList(QStringLiteral("Sara"));
    ASSERT_EQ(editor().selected()->id, saraId);
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsUserRoleBox"))->currentData().toString(), QStringLiteral("cashier"));
    tap(QStringLiteral("settingsPermission_cashInOut"));
    tap(QStringLiteral("settingsPermission_viewXReport"));
    EXPECT_TRUE(editor().hasUnsavedUserChanges());
    click(QStringLiteral("settingsUserSave"));
    PosUser after = people.stored(saraId);
    EXPECT_TRUE(after.permissions.cashInOut);
    EXPECT_TRUE(after.permissions.viewXReport);
    EXPECT_FALSE(after.permissions.closeZReport);
    // The PIN field was left empty, which means "keep the PIN": hash and salt must be the very
    // same, not a new hash of an empty text.
    EXPECT_EQ(after.pinHash, before.pinHash);
    EXPECT_EQ(after.pinSalt, before.pinSalt);

    // Re-entering its own PIN is no conflict, and gives a fresh salt.
    type(QStringLiteral("settings_user_pin_field"), QStringLiteral("2580"));
    // The search for a conflict has to leave out the operator being edited, whose stored PIN is
    // the same 2580.
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsUserPinStatus")), QStringLiteral("Code PIN unique et valide"));
    click(QStringLiteral("settingsUserSave"));
    after = people.stored(saraId);
    EXPECT_NE(after.pinSalt, before.pinSalt);
    EXPECT_TRUE(after.verifyPin(QStringLiteral("2580")));

    // An edited name is stored silently when another operator is picked.
    type(QStringLiteral("settings_user_name_field"), QStringLiteral("Sara Idrissi"));
    // Clears the notice of the previous save, so that the empty text checked at the end proves
    // that no new one was shown.
    CartViews::hideNotice(dialog);
    pickInList(QStringLiteral("Amina"));
    EXPECT_EQ(people.stored(saraId).name, QStringLiteral("Sara Idrissi"));
    EXPECT_EQ(editor().selected()->name, QStringLiteral("Amina"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QString());
}

TEST_F(SettingsUsersTest, TheRightToManageUsersAndTheLastAdministratorAreProtected)
{
    openAsAdmin();
    ASSERT_EQ(editor().selected()->name, QStringLiteral("Amina"));
    // The only holder of the right keeps it.
    tap(QStringLiteral("settingsPermission_manageUsers"));
    // Refused at the tap itself, so the draft still has the right and nothing needs to be undone
    // before the next step.
    EXPECT_TRUE(editor().permission(QStringLiteral("manageUsers")));
    EXPECT_EQ(CartViews::currentNoticeText(dialog),
              QStringLiteral("Au moins un utilisateur actif doit conserver la permission « Gérer les comptes utilisateurs et permissions » pour éviter tout blocage."));

    // Deactivating the last active administrator is refused by the holder.
    tap(QStringLiteral("settingsUserActiveRow"));
    click(QStringLiteral("settingsUserSave"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Impossible de désactiver ou rétrograder le dernier administrateur actif du système."));
    // The switch changed the draft only; the refused save left the stored account active.
    EXPECT_TRUE(storedNamed(QStringLiteral("Amina"))->isActive);

    // The template takes the right away without the switch's refusal; storing it on oneself is refused.
    click(QStringLiteral("settingsUserTemplate_manager"));
    EXPECT_FALSE(editor().permission(QStringLiteral("manageUsers")));
    // The second tap makes the account active again in the draft. The refusal that follows is then
    // about the right taken from oneself, not about the deactivation.
    tap(QStringLiteral("settingsUserActiveRow"));
    click(QStringLiteral("settingsUserSave"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Vous ne pouvez pas retirer votre propre permission « Gérer les comptes utilisateurs et permissions »."));
    EXPECT_TRUE(storedNamed(QStringLiteral("Amina"))->isAdmin());

    // The last administrator cannot be deleted, even inactive ones while one active remains.
    people.addUser(QStringLiteral("Omar"), QStringLiteral("admin"), QStringLiteral("7193"), false);
    // Gives the open window time to show the operator that was just added behind its back;
    // pickInList() would not find him otherwise.
    settle();
    pickInList(QStringLiteral("Omar"));
    ASSERT_EQ(editor().selected()->name, QStringLiteral("Omar"));
    // Has to be set up before the click: the question is modal, and click() returns only once it
    // has been answered.
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->accept(); });
    click(QStringLiteral("settingsUserDelete"));
    // The administrator to delete is inactive and an active one remains, yet the deletion is
    // refused as well.
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Impossible de supprimer le dernier administrateur du système !"));
    EXPECT_TRUE(storedNamed(QStringLiteral("Omar")));
}

TEST_F(SettingsUsersTest, DeletingAsksFirstAndRemovesTheOperatorForGood)
{
    openAsAdmin();
    pickInList(QStringLiteral("Sara"));
    // Leaves an unsaved name in the editor. The question must name the stored operator, and the
    // deletion must not store the edit.
    type(QStringLiteral("settings_user_name_field"), QStringLiteral("Sara edited"));
    QString asked;
    whenModal<CustomersTabDeleteDialog>([&asked](CustomersTabDeleteDialog* d) {
        asked = d->findChild<QLabel*>(QStringLiteral("managementDeleteMessage"))->text();
        d->reject();
    });
    click(QStringLiteral("settingsUserDelete"));
    EXPECT_EQ(asked, QStringLiteral("Voulez-vous vraiment supprimer l'utilisateur \"Sara\" ?"));
    // Answering no keeps the operator, still under the stored name.
    EXPECT_TRUE(storedNamed(QStringLiteral("Sara")));

    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->accept(); });
    click(QStringLiteral("settingsUserDelete"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Utilisateur \"Sara\" supprimé."));
    EXPECT_FALSE(storedNamed(QStringLiteral("Sara")));
    // If the pending edit were stored on the way, the operator would come back under the edited
    // name.
    EXPECT_FALSE(storedNamed(QStringLiteral("Sara edited")));
    // The next frame selects the logged-in operator again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor().selected().has_value(); }, 5000));
    EXPECT_EQ(editor().selected()->name, QStringLiteral("Amina"));
}

TEST_F(SettingsUsersTest, DeletingOnesOwnAccountLeavesTheTillToTheLockScreen)
{
    openAsAdmin();
    // An active second administrator is needed: the last one could not be deleted.
    people.addUser(QStringLiteral("Omar"), QStringLiteral("admin"), QStringLiteral("7193"));
    settle();
    ASSERT_EQ(editor().selected()->name, QStringLiteral("Amina"));
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->accept(); });
    click(QStringLiteral("settingsUserDelete"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Utilisateur \"Amina\" supprimé."));
    // The session ends with the account, while the window is still open.
    EXPECT_FALSE(people.auth->currentUser());
    // The window stays for what the operator was doing in it; nothing covers it meanwhile.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(window->findChild<LockScreenDialog*>(), nullptr);

    // Once it closes, the till is nobody's: the lock screen asks who works on it now.
    dialog->reject();
    // The lock screen is created some time after the close, so it is searched for again at each
    // try, and it has to be visible as well as present.
    KAVRI_WAIT_TRUE(window->findChild<LockScreenDialog*>() != nullptr && window->findChild<LockScreenDialog*>()->isVisible(), 5000);
    LockScreenDialog* lock = window->findChild<LockScreenDialog*>();
    // No name is shown because no operator is left to whom the locked till would belong.
    EXPECT_FALSE(lock->cashierName());
    QTest::keyClicks(lock, QStringLiteral("7193"));
    // Both conditions are needed: a user is logged in and the lock has been lifted.
    KAVRI_WAIT_TRUE(people.auth->currentUser() && !people.auth->isLocked(), 5000);
    EXPECT_EQ(people.auth->currentUser()->name, QStringLiteral("Omar"));
}

TEST_F(SettingsUsersTest, AKitchenDisplayWorksOnWithoutALockScreenAfterItsOperatorIsDeleted)
{
    // The device role is set before the window opens. It is what makes this run differ from the
    // one on a till, where the same deletion ends at the lock screen.
    save([](SettingsUpdate& u) { u.deviceRole = DeviceRole::kdsCuisine; });
    openAsAdmin();
    people.addUser(QStringLiteral("Omar"), QStringLiteral("admin"), QStringLiteral("7193"));
    settle();
    whenModal<CustomersTabDeleteDialog>([](CustomersTabDeleteDialog* d) { d->accept(); });
    click(QStringLiteral("settingsUserDelete"));
    ASSERT_FALSE(people.auth->currentUser());
    dialog->reject();
    settle();
    // settle() has given a lock screen the time to come up, so its absence here means that none
    // was asked for.
    EXPECT_EQ(window->findChild<LockScreenDialog*>(), nullptr);
}

TEST_F(SettingsUsersTest, SwitchingOffTheLoggedInAccountEndsItsSessionAtTheWindowsClose)
{
    openAsAdmin();
    // Without a second active administrator, switching off the logged-in one would be refused.
    people.addUser(QStringLiteral("Omar"), QStringLiteral("admin"), QStringLiteral("7193"));
    settle();
    ASSERT_EQ(editor().selected()->name, QStringLiteral("Amina"));
    tap(QStringLiteral("settingsUserActiveRow"));
    click(QStringLiteral("settingsUserSave"));
    // Checked first and fatally: what follows makes sense only if the save really stored the
    // account as inactive.
    ASSERT_FALSE(storedNamed(QStringLiteral("Amina"))->isActive);
    // An account that may no longer log in does not keep selling, nor its rights.
    EXPECT_FALSE(people.auth->currentUser());
    EXPECT_FALSE(people.auth->hasPermission(QStringLiteral("voidOrder")));
    EXPECT_TRUE(dialog->isVisible());

    dialog->reject();
    KAVRI_WAIT_TRUE(window->findChild<LockScreenDialog*>() != nullptr && window->findChild<LockScreenDialog*>()->isVisible(), 5000);
    LockScreenDialog* lock = window->findChild<LockScreenDialog*>();
    // The account switched off still has its PIN, but these digits must not log it in. The next
    // four have to work right after them, so the refused entry may not linger in the lock screen.
    QTest::keyClicks(lock, QStringLiteral("4826"));
    EXPECT_FALSE(people.auth->currentUser());
    QTest::keyClicks(lock, QStringLiteral("7193"));
    KAVRI_WAIT_TRUE(people.auth->currentUser() && !people.auth->isLocked(), 5000);
    EXPECT_EQ(people.auth->currentUser()->name, QStringLiteral("Omar"));
}

TEST_F(SettingsUsersTest, AnOperatorChangedOrDeletedOnAnotherStationIsNeitherOverwrittenNorRevived)
{
    openAsAdmin();
    pickInList(QStringLiteral("Sara"));
    // Another station renames her meanwhile.
    PosUser elsewhere = people.stored(saraId);
    elsewhere.name = QStringLiteral("Sara B.");
    elsewhere.isActive = false;
    elsewhere.nfcBadgeUid = QStringLiteral("04A1B2C3");
    // Writes past the window, which still holds the copy it loaded before. That is the state of
    // two stations working on the same operator.
    db().people().updateUser(elsewhere);
    tap(QStringLiteral("settingsPermission_cashInOut"));
    click(QStringLiteral("settingsUserSave"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Cet utilisateur a été modifié sur un autre poste entre-temps. Vérifiez puis enregistrez à nouveau."));
    // The first press stores nothing at all: neither the old name over the new one, nor the right
    // just switched on.
    EXPECT_EQ(people.stored(saraId).name, QStringLiteral("Sara B."));
    EXPECT_FALSE(people.stored(saraId).permissions.cashInOut);
    // Knowing it, a second press stores the edit, and only it: the new name, the account
    // switched off and the badge given there stay.
    click(QStringLiteral("settingsUserSave"));
    // The second press merges: only the right that was edited here changes, while name, active
    // state and badge come from the other station.
    EXPECT_TRUE(people.stored(saraId).permissions.cashInOut);
    EXPECT_EQ(people.stored(saraId).name, QStringLiteral("Sara B."));
    EXPECT_FALSE(people.stored(saraId).isActive);
    EXPECT_EQ(people.stored(saraId).nfcBadgeUid, std::optional<QString>(QStringLiteral("04A1B2C3")));

    // Then it is deleted elsewhere: saving does not bring it back.
    tap(QStringLiteral("settingsPermission_viewXReport"));
    // The tap before leaves an unsaved edit, so the save has something to write for an operator
    // who is gone.
    db().people().deleteUser(saraId);
    click(QStringLiteral("settingsUserSave"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Cet utilisateur a été supprimé sur un autre poste : il n'a pas été recréé."));
    // Searches by id, because the name was changed on the way and a recreated row could bear
    // either one.
    for (const PosUser& u : db().people().getUsers())
        EXPECT_NE(u.id, saraId);
}

TEST_F(SettingsUsersTest, NarrowAndRightToLeftLayoutsShowEveryOperator)
{
    openAsAdmin(QSize(600, 760));
    // At 600 pixels the operators are offered in a strip with its own button for a new one.
    EXPECT_NE(in(QStringLiteral("settingsUsersStrip")), nullptr);
    EXPECT_NE(in(QStringLiteral("settingsUserNew")), nullptr);
    picture(dialog, QStringLiteral("settings_users_narrow"));
    delete dialog;

    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    // Uses open() and not openAsAdmin(): the session is still running, and the cashier must not be
    // added twice. The language was set before, so the window is built right to left.
    open();
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    picture(dialog, QStringLiteral("settings_users_rtl"));
}

TEST_F(SettingsUsersTest, TheWindowsSaveStoresThePendingOperatorEditFirst)
{
    openAsAdmin();
    pickInList(QStringLiteral("Sara"));
    type(QStringLiteral("settings_user_name_field"), QStringLiteral("Sara Alaoui"));
    // Presses the window's save and not the editor's, with the name still a draft in the editor.
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_EQ(people.stored(saraId).name, QStringLiteral("Sara Alaoui"));

    // A weak PIN typed for her stops the window's save; nothing is stored.
    open();
    pickInList(QStringLiteral("Sara Alaoui"));
    type(QStringLiteral("settings_user_pin_field"), QStringLiteral("0000"));
    // Read after typing and before the save, so a PIN stored too early or in spite of the refusal
    // would show.
    const QString hash = people.stored(saraId).pinHash;
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dialog->isSaved());
    // The refused operator edit keeps the window open, so the entry can be corrected.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(people.stored(saraId).pinHash, hash);
}

TEST_F(SettingsUsersTest, AnOlderFrenchRoleIsShownAsAdministratorAndWrittenBackUnchanged)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // Added before the window opens, with a role text that is none of the three the templates use.
    const qint64 omar = people.addUser(QStringLiteral("Omar"), QStringLiteral("administrateur"), QStringLiteral("7193"));
    open();
    pickInList(QStringLiteral("Omar"));
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsUserBadge")), QStringLiteral("ADMIN"));
    // The badge takes the role for an administrator, but the box shows its cashier entry and no
    // template is checked. What the box shows here must not be taken for the operator's role.
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsUserRoleBox"))->currentText(), QStringLiteral("Caissier"));
    for (const char* role : { "cashier", "manager", "admin" })
        EXPECT_FALSE(in<QPushButton>(QStringLiteral("settingsUserTemplate_") + QLatin1String(role))->isChecked()) << role;
    // Changes something else, so that the save writes the operator while the role box is left
    // untouched.
    type(QStringLiteral("settings_user_email_field"), QStringLiteral("omar@example.ma"));
    click(QStringLiteral("settingsUserSave"));
    const PosUser stored = people.stored(omar);
    // The role comes back as the same text, neither turned into "admin" nor replaced by the entry
    // the box was showing.
    EXPECT_EQ(stored.role, QStringLiteral("administrateur"));
    EXPECT_EQ(stored.email, QStringLiteral("omar@example.ma"));
}
