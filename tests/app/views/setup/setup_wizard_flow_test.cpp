// A newcomer's first start: the whole wizard in offline mode through the real root view,
// ending on the sales screen with the new administrator logged in.

#include "setup_test_support.h"
#include "../screen_gaps/keyboard_tap.h"

#include <QAction>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/sales_screen/sales_screen.h"
#include "core/database/people_store.h"

namespace {

using Home = KavriPosApp::HomePage;

class SetupWizardFlowTest : public SetupStationFixture {
protected:
    // The tenant file of "Boutique Nour" holds one operator, Karim, with the PIN 4826.
    static void boutiqueNourHoldsKarim(const QString& role, const PosPermissions& rights)
    {
        PosDatabase tenant(PosDatabase::dbFileNameForTenant(SettingsProvider::tenantSlugFor(QString(), QStringLiteral("Boutique Nour"))));
        tenant.writer()->execute(QStringLiteral("DELETE FROM users"));
        tenant.people().insertUser(PosUser::withPin(0, QStringLiteral("Karim"), std::nullopt, role, QStringLiteral("4826"), true, rights));
    }

    // "Boutique Nour" with the administrator PIN 4826 typed, up to the summary.
    void profileBoutiqueNourWithPin4826(SetupWizardScreen* screen)
    {
        click(screen, "setupContinueToProfile");
        type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
        type(screen, "setupAdminPin", QStringLiteral("4826"));
        click(screen, "setupNextButton");
        click(screen, "setupNextButton");
    }
};

TEST_F(SetupWizardFlowTest, ANewcomerSetsUpAnOfflineStoreAndLandsOnTheSalesScreenLoggedIn)
{
    startStation();
    ASSERT_EQ(root->homePage(), Home::setupWizard);
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    QWidget* view = root.get();

    // Step 1: a new installation opens offline, ready to go on.
    EXPECT_EQ(find<QLabel>(screen, "setupWizardTitle")->toolTip(), QStringLiteral("KAVRI POS — Assistant de Première Configuration"));
    EXPECT_TRUE(find<QWidget>(screen, "setupServerOfflineCard")->isVisible());
    EXPECT_FALSE(find<QWidget>(screen, "setupBackButton")->isVisible());
    EXPECT_EQ(find<QLineEdit>(screen, "setupStationName")->text(), QStringLiteral("Caisse Principale"));
    picture(*view, QStringLiteral("setup_step1_offline.png"));
    click(screen, "setupContinueToProfile");
    ASSERT_EQ(screen->state()->drafts().step, 1);

    // Step 2: nothing leaves it without a store name and a sound PIN.
    click(screen, "setupNextButton");
    EXPECT_EQ(snackBar(screen), QStringLiteral("Veuillez renseigner le nom de votre magasin / enseigne."));
    EXPECT_EQ(screen->state()->drafts().step, 1);
    type(screen, "setupStoreName", QStringLiteral("Épicerie Atlas"));
    click(screen, "setupNextButton");
    EXPECT_EQ(snackBar(screen), QStringLiteral("Veuillez définir un code PIN Administrateur sécurisé pour cette caisse."));
    type(screen, "setupAdminPin", QStringLiteral("1234"));
    click(screen, "setupNextButton");
    EXPECT_EQ(snackBar(screen),
              QStringLiteral("Code PIN trop faible ou interdit (évitez 1234, 0000, 1111, 5678). Choisissez au moins 4 chiffres."));
    EXPECT_EQ(screen->state()->drafts().step, 1);
    type(screen, "setupAdminName", QStringLiteral("Samira"));
    type(screen, "setupAdminPin", QStringLiteral("4826"));
    type(screen, "setupAddress", QStringLiteral("12 rue Allal, Rabat"));
    type(screen, "setupIce", QStringLiteral("00152547900008"));
    EXPECT_EQ(find<QLabel>(screen, "setupIceNote")->text(), QStringLiteral("L'ICE doit comporter exactement 15 chiffres (14/15)."));
    picture(*view, QStringLiteral("setup_step2_store_and_admin.png"));
    // Enter moves on once the step is valid, an invalid ICE notwithstanding.
    QTest::keyClick(find<QLineEdit>(screen, "setupIce"), Qt::Key_Return);
    ASSERT_EQ(screen->state()->drafts().step, 2);

    // Step 3, and Escape goes back without a check.
    picture(*view, QStringLiteral("setup_step3_hardware.png"));
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_EQ(screen->state()->drafts().step, 1);
    QTest::keyClick(screen, Qt::Key_Return);
    ASSERT_EQ(screen->state()->drafts().step, 2);
    click(screen, "setupPaper58");
    click(screen, "setupNextButton");
    ASSERT_EQ(screen->state()->drafts().step, 3);

    // Step 4: the summary says what will be saved; nothing is saved yet.
    EXPECT_FALSE(find<QWidget>(screen, "setupNextButton")->isVisible());
    EXPECT_EQ(shown(screen, "setupFinishButton"), QStringLiteral("LANCER KAVRI POS & COMMENCER LES VENTES"));
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_TRUE(auth->users().isEmpty());
    picture(*view, QStringLiteral("setup_step4_summary.png"));
    {
        // With the address and the ICE the page outgrows a 1280 x 800 window: it is scrolled so
        // that the button stands whole in view.
        auto* finish = find<QPushButton>(screen, "setupFinishButton");
        QScrollArea* page = TestSupport::scrollAround(finish);
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->verticalScrollBar()->maximum(), 0);
        const QRect shown(finish->mapTo(page->viewport(), QPoint(0, 0)), finish->size());
        EXPECT_TRUE(page->viewport()->rect().contains(shown)) << shown.bottom() << " " << page->viewport()->height();
        // A shorter window keeps it in view; once the cashier scrolls the page, it stays where
        // they put it.
        const auto inView = [&] {
            TestSupport::settleLayouts();
            return page->viewport()->rect().contains(QRect(finish->mapTo(page->viewport(), QPoint(0, 0)), finish->size()));
        };
        root->resize(1280, 700);
        EXPECT_TRUE(inView());
        page->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        root->resize(1280, 640);
        EXPECT_FALSE(inView());
        EXPECT_EQ(page->verticalScrollBar()->value(), 0);
        root->resize(1280, 800);
    }

    click(screen, "setupFinishButton");
    KAVRI_WAIT_EQ(root->homePage(), Home::salesScreen, 10000);
    auto* sales = qobject_cast<SalesScreen*>(root->currentPage());
    ASSERT_NE(sales, nullptr);
    ASSERT_TRUE(auth->currentUser().has_value());
    EXPECT_EQ(auth->currentUser()->name, QStringLiteral("Samira"));
    EXPECT_TRUE(auth->currentUser()->isAdmin());
    EXPECT_FALSE(auth->isLocked());
    EXPECT_EQ(sales->embeddedLockScreen(), nullptr);
    picture(*view, QStringLiteral("setup_done_sales_screen.png"));
    // The steps after the switch (preset, catalogue) still run to their end.
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);

    // What was saved, in the tenant the store name chose.
    EXPECT_TRUE(settings->isSetupCompleted());
    EXPECT_EQ(settings->companyName(), QStringLiteral("Épicerie Atlas"));
    EXPECT_EQ(settings->companyIce(), QStringLiteral("00152547900008"));
    EXPECT_EQ(settings->stationName(), QStringLiteral("Caisse Principale"));
    EXPECT_EQ(settings->printerWidth(), PaperSizeWidth::mm58);
    EXPECT_TRUE(settings->dolibarrUrl().isEmpty());
    EXPECT_EQ(db->activeTenantSlug(), settings->activeTenantSlug());
    EXPECT_NE(db->activeTenantSlug(), QStringLiteral("default"));
    const QList<PosUser> stored = db->people().getUsers();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.front().verifyPin(QStringLiteral("4826")));
    EXPECT_TRUE(stored.front().isActive);

    // The next start goes straight to the sales screen, behind the lock screen.
    restartStation();
    EXPECT_EQ(root->homePage(), Home::salesScreen);
}

TEST_F(SetupWizardFlowTest, APinAnotherOperatorOfTheChosenTenantHasStopsTheFinishBeforeTheSetupIsMarkedComplete)
{
    // The tenant of "Boutique Nour" already has a cashier with 4826.
    boutiqueNourHoldsKarim(QStringLiteral("cashier"), PosPermissions::cashier());
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    // The default tenant has nobody with that PIN: the step lets it through.
    profileBoutiqueNourWithPin4826(screen);
    ASSERT_EQ(screen->state()->drafts().step, 3);

    click(screen, "setupFinishButton");
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    EXPECT_EQ(snackBar(screen), QStringLiteral("Ce code PIN est déjà utilisé par un autre utilisateur (\"Karim\"). "
                                               "Chaque opérateur doit avoir un code PIN unique."));
    EXPECT_EQ(screen->state()->drafts().step, 1);
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_TRUE(auth->needsInitialAdminSetup());
    EXPECT_EQ(root->homePage(), Home::setupWizard);
    picture(*root, QStringLiteral("setup_finish_refused_pin_in_use.png"));

    // Another PIN, and the finish goes through.
    type(screen, "setupAdminPin", QStringLiteral("5931"));
    QTest::keyClick(screen, Qt::Key_Return);
    QTest::keyClick(screen, Qt::Key_Return);
    ASSERT_EQ(screen->state()->drafts().step, 3);
    QTest::keyClick(screen, Qt::Key_Return);
    KAVRI_WAIT_EQ(root->homePage(), Home::salesScreen, 10000);
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    EXPECT_TRUE(settings->isSetupCompleted());
    EXPECT_EQ(auth->currentUser()->pinLength, 4);
    EXPECT_EQ(db->people().getUsers().size(), 2);
}

// The chosen shop's operators cannot be read: the finish must not take the empty list for a shop
// without operators and make whoever stands at the till its administrator.
TEST_F(SetupWizardFlowTest, TheFinishCreatesNoAdministratorWhileTheShopsOperatorsCannotBeRead)
{
    boutiqueNourHoldsKarim(QStringLiteral("admin"), PosPermissions::admin());
    const QString tenantFile = PosDatabase::dbFileNameForTenant(SettingsProvider::tenantSlugFor(QString(), QStringLiteral("Boutique Nour")));
    const auto storedNames = [&tenantFile] {
        PosDatabase tenant(tenantFile);
        QStringList names;
        for (const QVariantMap& row : tenant.writer()->query(QStringLiteral("SELECT name FROM users ORDER BY id")))
            names << row.value(QStringLiteral("name")).toString();
        return names;
    };
    {
        PosDatabase tenant(tenantFile);
        tenant.people().insertUser(PosUser::withPin(0, QStringLiteral("Sara"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("2580"),
            true, PosPermissions::cashier()));
        tenant.writer()->execute(QStringLiteral("UPDATE users SET failed_attempts = 'beaucoup' WHERE name = 'Sara'"));
    }
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
    type(screen, "setupAdminPin", QStringLiteral("5931"));
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    ASSERT_EQ(screen->state()->drafts().step, 3);

    QSignalSpy failures(screen->state(), &SetupWizardState::failure);
    click(screen, "setupFinishButton");
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_FALSE(auth->currentUser().has_value());
    EXPECT_EQ(storedNames(), QStringList({QStringLiteral("Karim"), QStringLiteral("Sara")}));
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), QStringLiteral("La configuration n'a pas pu être terminée : les opérateurs de ce magasin "
                                                              "n'ont pas pu être lus ; aucun administrateur n'a été créé."));
    EXPECT_EQ(root->homePage(), Home::usersError);
    picture(*root, QStringLiteral("setup_finish_refused_operators_unreadable.png"));
}

// The finish stops after the shop's name is saved: a first setup has no "set up" mark yet, and a
// saved name alone would count as set up at the next start, the sales screen opening on
// default settings and the wizard never coming back.
TEST_F(SetupWizardFlowTest, AFirstSetupThatStopsAfterTheNameIsSavedComesBackAtTheNextStart)
{
    boutiqueNourHoldsKarim(QStringLiteral("admin"), PosPermissions::admin());
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    profileBoutiqueNourWithPin4826(screen);
    click(screen, "setupFinishButton");
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    ASSERT_TRUE(snackBar(screen).startsWith(QStringLiteral("Ce code PIN est déjà utilisé")));

    restartStation();
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_EQ(root->homePage(), Home::setupWizard);
}

TEST_F(SetupWizardFlowTest, ASetupRunAgainWithAnActiveAdministratorPassesWithAnEmptyPinAndCreatesNobody)
{
    startStation();
    db->people().insertUser(PosUser::withPin(0, QStringLiteral("Samira"), std::nullopt, QStringLiteral("admin"), QStringLiteral("4826"), true,
                                    PosPermissions::admin()));
    auth->reloadUsers();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Default"));
    EXPECT_EQ(screen->state()->validateAdminStep(), std::nullopt);
    // The existing administrator's PIN is someone else's for a new administrator.
    type(screen, "setupAdminPin", QStringLiteral("4826"));
    EXPECT_TRUE(screen->state()->validateAdminStep().value_or(QString()).startsWith(QStringLiteral("Ce code PIN est déjà utilisé")));
    type(screen, "setupAdminPin", QString());
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    click(screen, "setupFinishButton");
    KAVRI_WAIT_EQ(root->homePage(), Home::salesScreen, 10000);
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    EXPECT_EQ(db->people().getUsers().size(), 1);
}

// The root keeps the wizard's page after the setup: run again from the settings in the same
// session, it starts over instead of showing the first run's recovery code and finishing with
// the first run's PIN.
TEST_F(SetupWizardFlowTest, ASetupRunAgainInTheSameSessionStartsOverWithoutTheFirstRunsCodeOrPin)
{
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
    type(screen, "setupAdminPin", QStringLiteral("4826"));
    click(screen, "setupStoreRecoveryGenerate");
    ASSERT_TRUE(screen->state()->drafts().recoveryCode.has_value());
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    click(screen, "setupFinishButton");
    KAVRI_WAIT_EQ(root->homePage(), Home::salesScreen, 10000);
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);

    // The administrator takes another PIN, then runs the setup again.
    ASSERT_TRUE(auth->currentUser().has_value());
    auth->saveUser(auth->currentUser()->withNewPin(QStringLiteral("7391")));
    ASSERT_TRUE(settings->resetSetup().success);
    KAVRI_WAIT_EQ(root->homePage(), Home::setupWizard, 10000);
    SetupWizardScreen* again = wizard();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->state()->drafts().step, 0);
    click(again, "setupContinueToProfile");
    EXPECT_FALSE(again->state()->drafts().recoveryCode.has_value());
    EXPECT_FALSE(find<QWidget>(again, "setupStoreRecoveryCode")->isVisible());
    EXPECT_TRUE(find<QWidget>(again, "setupStoreRecoveryGenerate")->isVisible());
    EXPECT_TRUE(find<QLineEdit>(again, "setupAdminPin")->text().isEmpty());
    type(again, "setupStoreName", QStringLiteral("Boutique Nour"));
    picture(*root, QStringLiteral("setup_run_again_starts_over.png"));
    click(again, "setupNextButton");
    click(again, "setupNextButton");
    click(again, "setupFinishButton");
    KAVRI_WAIT_TRUE(settings->isSetupCompleted() && !again->state()->drafts().finishing, 10000);

    const QList<PosUser> stored = db->people().getUsers();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored.front().verifyPin(QStringLiteral("7391")));
}

} // namespace

namespace {

TEST_F(SetupWizardFlowTest, AFailingSaveStepIsShownAndLeavesTheSetupIncomplete)
{
    // The tenant's database cannot be opened: a folder stands where its file would be.
    const QString tenantFile = PosDatabase::getPlatformDbPath(
        PosDatabase::dbFileNameForTenant(SettingsProvider::tenantSlugFor(QString(), QStringLiteral("Librairie Sable"))));
    ASSERT_TRUE(QDir().mkpath(tenantFile));
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Librairie Sable"));
    type(screen, "setupAdminPin", QStringLiteral("5931"));
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    click(screen, "setupFinishButton");
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    EXPECT_EQ(snackBar(screen), QStringLiteral("La configuration n'a pas pu être terminée : la base de données du magasin n'a pas pu être "
                                               "ouverte (dossier protégé, disque plein ou fichier endommagé)."));
    EXPECT_EQ(screen->state()->drafts().step, 3);
    EXPECT_TRUE(find<QPushButton>(screen, "setupFinishButton")->isEnabled());
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_EQ(root->homePage(), Home::setupWizard);
    picture(*root, QStringLiteral("setup_finish_failed_database.png"));
    ASSERT_TRUE(QDir(tenantFile).removeRecursively());
}

TEST_F(SetupWizardFlowTest, TheKeyboardButtonShowsTheOnScreenKeyboardOnTheStoreName)
{
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    VirtualKeyboardProvider& keyboard = root->keyboard();
    ASSERT_FALSE(keyboard.isVisible());
    click(screen, "setupKeyboardButton");
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.activeController(), find<QLineEdit>(screen, "setupStoreName"));
    EXPECT_EQ(keyboard.hint().value_or(QString()), QStringLiteral("Nom du Magasin"));
    EXPECT_TRUE(find<QPushButton>(screen, "setupKeyboardButton")->isChecked());
    picture(*root, QStringLiteral("setup_step2_with_keyboard.png"));

    // A press on the PIN field hands it to the keyboard, hidden and numeric.
    QTest::mouseClick(find<QLineEdit>(screen, "setupAdminPin"), Qt::LeftButton);
    EXPECT_EQ(keyboard.activeController(), find<QLineEdit>(screen, "setupAdminPin"));
    EXPECT_TRUE(keyboard.isObscure());
    EXPECT_TRUE(keyboard.isNumeric());
    click(screen, "setupKeyboardButton");
    EXPECT_FALSE(keyboard.isVisible());

    // Left up on the PIN to the end, the keys do not come with it over the sales screen, where
    // they would cover the ticket and type into the wizard's hidden PIN.
    type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
    QTest::mouseClick(find<QLineEdit>(screen, "setupAdminPin"), Qt::LeftButton);
    type(screen, "setupAdminPin", QStringLiteral("4826"));
    ASSERT_TRUE(keyboard.isVisible());
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    click(screen, "setupFinishButton");
    KAVRI_WAIT_EQ(root->homePage(), Home::salesScreen, 10000);
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_NE(keyboard.activeController(), find<QLineEdit>(screen, "setupAdminPin"));
    picture(*root, QStringLiteral("setup_finished_without_the_wizards_keys.png"));
}

// Keys left up when the step changes type into nothing: a stray press on the hardware step
// must not add a digit to the administrator's PIN, which the summary does not show.
TEST_F(SetupWizardFlowTest, KeysLeftUpOnTheNextStepNoLongerTypeIntoTheStepLeft)
{
    startStation(QSize(1366, 768));
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    VirtualKeyboardProvider& keyboard = root->keyboard();
    const auto release = qScopeGuard([&] { keyboard.hide(); });
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
    QTest::mouseClick(find<QLineEdit>(screen, "setupAdminPin"), Qt::LeftButton);
    ASSERT_EQ(keyboard.activeController(), find<QLineEdit>(screen, "setupAdminPin"));
    keyboard.insert(QStringLiteral("4826"));
    ASSERT_EQ(screen->state()->drafts().adminPin, QStringLiteral("4826"));
    click(screen, "setupNextButton");
    ASSERT_EQ(screen->state()->drafts().step, 2);
    keyboard.insert(QStringLiteral("1"));
    EXPECT_EQ(screen->state()->drafts().adminPin, QStringLiteral("4826"));
    EXPECT_EQ(keyboard.activeController(), nullptr);
}

// On a 1366 x 768 till the shop's profile is typed with the keys docked under the wizard: the
// field tapped low on the page stays in sight above them.
TEST_F(SetupWizardFlowTest, AFieldTappedLowOnTheProfileStaysInSightAboveTheKeys)
{
    startStation(QSize(1366, 768));
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    TestSupport::settleLayouts();
    VirtualKeyboardProvider& keyboard = root->keyboard();
    const auto release = qScopeGuard([&] { keyboard.hide(); });
    // The page's lowest field, standing whole at the bottom.
    QLineEdit* field = tapLowestFieldForKeys(find<QLineEdit>(screen, "setupStoreName"), keyboard, 150);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(TestSupport::wholeInSight(field)) << field->objectName().toStdString();
    picture(*root, QStringLiteral("setup_step2_keyboard_768_low_field.png"));

    // The ICE tapped at the page's bottom edge, its hint just below it: the line telling what
    // to type comes into sight with it once the keys are up.
    auto* ice = find<QLineEdit>(screen, "setupIce");
    auto* iceNote = find<QLabel>(screen, "setupIceNote");
    ASSERT_TRUE(iceNote->isVisible());
    QScrollArea* page = TestSupport::scrollAround(ice);
    ASSERT_NE(page, nullptr);
    const int withKeys = page->viewport()->height();
    keyboard.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->viewport()->height() > withKeys; }, 5000));
    TestSupport::settleLayouts();
    page->verticalScrollBar()->setValue(std::max(0, ice->mapTo(page->widget(), QPoint(0, 0)).y() + ice->height() + 2 - page->viewport()->height()));
    TestSupport::settleLayouts();
    ASSERT_TRUE(TestSupport::wholeInSight(ice));
    ASSERT_FALSE(TestSupport::wholeInSight(iceNote));
    QTest::mouseClick(ice, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard.activeController() == ice && TestSupport::wholeInSight(iceNote); }, 5000));
    EXPECT_TRUE(TestSupport::wholeInSight(ice));
    picture(*root, QStringLiteral("setup_step2_keyboard_768_ice_hint.png"));
}

TEST_F(SetupWizardFlowTest, TheKeyboardPreviewFollowsTheApiKeyEye)
{
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupAdvancedToggle");
    click(screen, "setupErpTile");
    auto* key = find<QLineEdit>(screen, "setupApiKey");
    QTest::mouseClick(key, Qt::LeftButton);
    VirtualKeyboardProvider& keyboard = root->keyboard();
    ASSERT_EQ(keyboard.activeController(), key);
    ASSERT_TRUE(keyboard.isVisible());
    EXPECT_TRUE(keyboard.isObscure());
    QAction* eye = nullptr;
    for (QAction* action : key->actions())
        if (action->toolTip() == QStringLiteral("Afficher la clé API"))
            eye = action;
    ASSERT_NE(eye, nullptr);
    // Shown, then masked again while the keyboard types into it.
    eye->trigger();
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(keyboard.isObscure());
    eye->trigger();
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(keyboard.isObscure());
    EXPECT_EQ(keyboard.activeController(), key);
    keyboard.hide();
}

} // namespace

// Each press of Enter moves one step: Enter held down on the store's step stops at the next one,
// and the summary is never passed by a key's repeats.
TEST_F(SetupWizardFlowTest, EnterHeldDownMovesOneStepAndNeverFinishesTheSetup)
{
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
    type(screen, "setupAdminPin", QStringLiteral("4826"));
    // The key goes where the keyboard's would: the focused field, which leaves Enter to the wizard.
    const auto press = [screen](bool repeat) {
        QWidget* focused = QApplication::focusWidget();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(focused && screen->isAncestorOf(focused) ? focused : screen, &event);
    };
    press(false);
    ASSERT_EQ(screen->state()->drafts().step, 2);
    press(true);
    press(true);
    QApplication::processEvents();
    EXPECT_EQ(screen->state()->drafts().step, 2);
    EXPECT_FALSE(screen->state()->drafts().finishing);
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_TRUE(db->people().getUsers().isEmpty());
}
