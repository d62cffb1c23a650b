// The ERP branch of the wizard against a small fake ERP on 127.0.0.1, reached as the client's
// HTTP proxy so that the address rules see the LAN address a shop would type.

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>

#include "../../core/sync/fake_erp_server.h"
#include "core/database/people_store.h"
#include "core/sync/dolibarr_rest_client.h"
#include "setup_test_support.h"

namespace {

class SetupWizardErpTest : public SetupStationFixture {
protected:
    FakeErpServer server;

    void SetUp() override
    {
        SetupStationFixture::SetUp();
        server.serveCompany();
        erp.restClient().setProxy(server.proxy());
        erp.restClient().setResolver(FakeErpServer::resolveTo(QStringLiteral("192.168.77.10")));
    }

    static QString statusText(QWidget* screen) { return screen->findChild<QLabel*>(QStringLiteral("setupPanelStatus"))->text(); }
    // The ERP branch with the fake's LAN address and key typed, and plain HTTP on the LAN allowed.
    static void typeLanServer(QWidget* screen)
    {
        click(screen, "setupAdvancedToggle");
        click(screen, "setupErpTile");
        type(screen, "setupServerUrl", QStringLiteral("192.168.77.10"));
        type(screen, "setupApiKey", QStringLiteral("cle-Ab1lO0"));
        QTest::mouseClick(find<QCheckBox>(screen, "setupPanelLanHttp"), Qt::LeftButton);
    }
};

TEST_F(SetupWizardErpTest, TheServerIsTestedImportedAndSavedWithTheKeyAsTyped)
{
    SettingsUpdate stored;
    stored.companyEmail = QStringLiteral("ancien@atlas.ma");
    auto screen = standalone(stored);
    ASSERT_EQ(screen->state()->drafts().email, QStringLiteral("ancien@atlas.ma"));
    const SetupWizardState& state = *screen->state();
    click(screen.get(), "setupAdvancedToggle");
    click(screen.get(), "setupErpTile");
    EXPECT_FALSE(find<QWidget>(screen.get(), "setupContinueToProfile")->isVisible());

    // "Suivant" with nothing typed says what is missing.
    click(screen.get(), "setupNextButton");
    EXPECT_EQ(snackBar(screen.get()), QStringLiteral("Veuillez saisir l'URL et la clé API du serveur Kavri, ou choisir le Mode Hors-Ligne."));

    // A LAN address typed without a scheme: normalised, written back, refused while LAN HTTP is off.
    type(screen.get(), "setupServerUrl", QStringLiteral("192.168.77.10"));
    type(screen.get(), "setupApiKey", QStringLiteral("cle-Ab1lO0"));
    click(screen.get(), "setupTestButton");
    EXPECT_EQ(find<QLineEdit>(screen.get(), "setupServerUrl")->text(), QStringLiteral("http://192.168.77.10/api/index.php"));
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::failure, 10000);
    EXPECT_EQ(statusText(screen.get()), QStringLiteral("Échec de connexion : vérifiez l'URL du serveur et la clé API"));
    EXPECT_TRUE(server.seen.isEmpty());

    // The switch is saved at once; the next test reaches the server.
    QTest::mouseClick(find<QCheckBox>(screen.get(), "setupPanelLanHttp"), Qt::LeftButton);
    EXPECT_TRUE(settings->allowLanHttp());
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    EXPECT_EQ(statusText(screen.get()), QStringLiteral("Connecté : Atlas SARL • 2 entrepôt(s) • 2 compte(s)"));
    EXPECT_TRUE(find<QWidget>(screen.get(), "setupContinueToProfile")->isVisible());
    EXPECT_EQ(find<QComboBox>(screen.get(), "setupPanelWarehouse")->currentText(), QStringLiteral("Dépôt Rabat (Rabat)"));
    EXPECT_EQ(state.drafts().warehouseId, 3);
    EXPECT_EQ(state.drafts().cashAccountId, 9); // the "CAISSE" one
    EXPECT_EQ(state.drafts().cardAccountId, 8);
    // The company record has no e-mail: the old one is not kept.
    EXPECT_EQ(state.drafts().email, QString());
    for (const FakeErpServer::Seen& seen : std::as_const(server.seen))
        EXPECT_EQ(seen.apiKey, QByteArray("cle-Ab1lO0"));
    picture(*screen, QStringLiteral("setup_step1_erp_connected.png"));

    // A successful test is not run again by "Suivant".
    const qsizetype asked = server.seen.size();
    click(screen.get(), "setupNextButton");
    ASSERT_EQ(state.drafts().step, 1);
    EXPECT_EQ(server.seen.size(), asked);
    EXPECT_TRUE(find<QWidget>(screen.get(), "setupImportedBadge")->isVisible());
    EXPECT_EQ(find<QLineEdit>(screen.get(), "setupStoreName")->text(), QStringLiteral("Atlas SARL"));
    EXPECT_EQ(find<QLineEdit>(screen.get(), "setupIce")->text(), QStringLiteral("001525479000088"));
    EXPECT_EQ(find<QLineEdit>(screen.get(), "setupPatente")->text(), QStringLiteral("PT-77"));
    picture(*screen, QStringLiteral("setup_step2_imported_from_erp.png"));

    // One character more in the key: tested again before leaving step 1.
    click(screen.get(), "setupBackButton");
    QTest::keyClicks(find<QLineEdit>(screen.get(), "setupApiKey"), QStringLiteral("9"));
    EXPECT_FALSE(find<QWidget>(screen.get(), "setupContinueToProfile")->isVisible());
    EXPECT_EQ(state.drafts().lastTest, SetupTestResult::none);
    click(screen.get(), "setupNextButton");
    KAVRI_WAIT_EQ(state.drafts().step, 1, 10000);
    EXPECT_GT(server.seen.size(), asked);
    EXPECT_EQ(server.seen.constLast().apiKey, QByteArray("cle-Ab1lO09"));

    type(screen.get(), "setupAdminPin", QStringLiteral("7391"));
    click(screen.get(), "setupNextButton");
    click(screen.get(), "setupNextButton");
    ASSERT_EQ(state.drafts().step, 3);
    EXPECT_EQ(shown(screen.get(), "setupFinishButton"), QStringLiteral("SYNCHRONISER LES PRODUITS & LANCER KAVRI POS"));
    picture(*screen, QStringLiteral("setup_step4_summary_erp.png"));

    QSignalSpy finished(screen.get(), &SetupWizardScreen::setupFinished);
    click(screen.get(), "setupFinishButton");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(settings->isSetupCompleted());
    EXPECT_EQ(settings->dolibarrUrl(), QStringLiteral("http://192.168.77.10/api/index.php"));
    EXPECT_EQ(settings->dolibarrApiKey(), QStringLiteral("cle-Ab1lO09"));
    EXPECT_EQ(settings->companyName(), QStringLiteral("Atlas SARL"));
    EXPECT_EQ(settings->companyRc(), QStringLiteral("RC-123"));
    EXPECT_EQ(settings->availableWarehouses().size(), 2u);
    EXPECT_EQ(settings->dolibarrWarehouseId(), 3);
    EXPECT_EQ(settings->dolibarrCashAccountId(), 9);
    // The tenant follows the ERP address, not the company name.
    EXPECT_EQ(db->activeTenantSlug(), SettingsProvider::tenantSlugFor(settings->dolibarrUrl(), QString()));
    EXPECT_EQ(syncStarts.size(), 1u);
    ASSERT_EQ(auth->users().size(), 1);
    EXPECT_TRUE(auth->users().front().isAdmin());
}

// Each ERP numbers its accounts and warehouses from 1: the ones chosen in a first server's lists
// are not kept for another server tested after it, whose same numbers name other accounts; a
// second test of the same server keeps the warehouse chosen.
TEST_F(SetupWizardErpTest, AnotherServerTestedAfterTheFirstTakesItsOwnAccounts)
{
    auto screen = standalone();
    const SetupWizardState& state = *screen->state();
    typeLanServer(screen.get());
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    ASSERT_EQ(state.drafts().cashAccountId, 9);
    ASSERT_EQ(state.drafts().cardAccountId, 8);

    server.routes[QStringLiteral("/api/index.php/warehouses?limit=100")] = {200, R"([{"id":"5","label":"Entrepôt Fès"},{"id":"3","label":"Réserve"}])", {}};
    server.routes[QStringLiteral("/api/index.php/bankaccounts?limit=100")] = {
        200, R"([{"id":"8","ref":"CAISSE","label":"Caisse principale"},{"id":"9","ref":"BQ2","label":"CIH Banque"}])", {}};
    auto* url = find<QLineEdit>(screen.get(), "setupServerUrl");
    url->clear();
    type(screen.get(), "setupServerUrl", QStringLiteral("192.168.77.11"));
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    EXPECT_EQ(state.drafts().cashAccountId, 8);
    EXPECT_EQ(state.drafts().cardAccountId, 9);
    EXPECT_EQ(state.drafts().warehouseId, 5);

    auto* warehouse = find<QComboBox>(screen.get(), "setupPanelWarehouse");
    const int reserve = warehouse->findData(3);
    warehouse->setCurrentIndex(reserve);
    emit warehouse->activated(reserve); // as the cashier's pick of it
    ASSERT_EQ(state.drafts().warehouseId, 3);
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    EXPECT_EQ(state.drafts().warehouseId, 3);

    // The warehouse picked is gone from the server's list since: the first one listed is taken.
    server.routes[QStringLiteral("/api/index.php/warehouses?limit=100")] = {200, R"([{"id":"5","label":"Entrepôt Fès"}])", {}};
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    EXPECT_EQ(state.drafts().warehouseId, 5);
}

TEST_F(SetupWizardErpTest, AStoredServerOpensConfiguredAndTestsAtTheFirstSuivant)
{
    SettingsUpdate stored;
    stored.dolibarrUrl = QStringLiteral("http://192.168.77.10/api/index.php");
    stored.dolibarrApiKey = QStringLiteral("cle-Ab1lO0");
    stored.allowLanHttp = true;
    auto screen = standalone(stored);
    const SetupWizardState& state = *screen->state();
    EXPECT_TRUE(state.drafts().erpMode && state.drafts().serverFromSettings);
    EXPECT_TRUE(find<QWidget>(screen.get(), "setupServerAutoCard")->isVisible());
    EXPECT_EQ(find<QLabel>(screen.get(), "setupAutoServer")->text(), QStringLiteral("Serveur : http://192.168.77.10"));
    EXPECT_TRUE(server.seen.isEmpty());

    // The server refuses the key: the card says so and offers to retry.
    server.requiredKey = "another";
    QTest::keyClick(screen.get(), Qt::Key_Return);
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::failure, 10000);
    EXPECT_EQ(state.drafts().step, 0);
    EXPECT_EQ(find<QLabel>(screen.get(), "setupAutoStatus")->text(), QStringLiteral("Échec de connexion : vérifiez l'URL du serveur et la clé API"));
    EXPECT_TRUE(find<QWidget>(screen.get(), "setupRetryButton")->isVisible());
    picture(*screen, QStringLiteral("setup_step1_stored_server_refused.png"));

    // No account looks like a till: the first one is both the cash and the card account.
    server.routes[QStringLiteral("/api/index.php/bankaccounts?limit=100")] = {
        200, R"([{"id":"8","ref":"BQ1","label":"Banque Populaire"},{"id":"4","ref":"CB","label":"Terminal CB"}])", {}};
    server.requiredKey.clear();
    click(screen.get(), "setupRetryButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    EXPECT_EQ(state.drafts().cashAccountId, 8);
    EXPECT_EQ(state.drafts().cardAccountId, 8);
    EXPECT_EQ(find<QLabel>(screen.get(), "setupAutoStatus")->text(), QStringLiteral("Connecté : Atlas SARL • 2 entrepôt(s) • 2 compte(s)"));
    EXPECT_TRUE(find<QWidget>(screen.get(), "setupCardWarehouse")->isVisible());
}

} // namespace

// The key cannot be kept (a vault without a place for its key): the final save stops after the
// station was marked set up and its administrator stored. The wizard stays with its message,
// and a new start shows it again, instead of a sales screen over a half-set-up shop.
TEST_F(SetupWizardErpTest, AFinalSaveThatStopsHalfWayLeavesTheStationInTheWizard)
{
    SecureLocalVault brokenVault(access, { QString(), false });
    stationVault = &brokenVault;
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    typeLanServer(screen);
    click(screen, "setupTestButton");
    KAVRI_WAIT_EQ(screen->state()->drafts().lastTest, SetupTestResult::success, 10000);
    click(screen, "setupNextButton");
    type(screen, "setupAdminPin", QStringLiteral("7391"));
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    ASSERT_EQ(screen->state()->drafts().step, 3);
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(screen, "setupFinishButton");
        KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
        EXPECT_TRUE(snackBar(screen).startsWith(QStringLiteral("La configuration n'a pas pu être terminée : "))) << attempt;
        EXPECT_FALSE(settings->isSetupCompleted()) << attempt;
        EXPECT_EQ(root->homePage(), KavriPosApp::HomePage::setupWizard) << attempt;
        EXPECT_EQ(wizard(), screen) << attempt;
        if (attempt == 0) {
            // The administrator stored by the first try takes the name typed before the next one.
            click(screen, "setupBackButton");
            click(screen, "setupBackButton");
            type(screen, "setupAdminName", QStringLiteral("Samira"));
            click(screen, "setupNextButton");
            click(screen, "setupNextButton");
        }
    }
    const QList<PosUser> operators = db->people().getUsers();
    ASSERT_EQ(operators.size(), 1);
    EXPECT_EQ(operators.front().name, QStringLiteral("Samira"));
    EXPECT_TRUE(operators.front().verifyPin(QStringLiteral("7391")));
    EXPECT_EQ(store.getBool(QStringLiteral("pos_setup_completed")), std::optional<bool>(false));
    startStation();
    EXPECT_EQ(root->homePage(), KavriPosApp::HomePage::setupWizard);
}

// A finish that stored its administrator and then stopped is run again for another tenant:
// ids are each tenant's own, and the operator holding the same id there is someone else.
TEST_F(SetupWizardErpTest, AFinishRunAgainForAnotherTenantLeavesItsOperatorWithTheSameIdAlone)
{
    {
        PosDatabase tenant(PosDatabase::dbFileNameForTenant(SettingsProvider::tenantSlugFor(QString(), QStringLiteral("Boutique Nour"))));
        tenant.writer()->execute(QStringLiteral("DELETE FROM users"));
        tenant.people().insertUser(PosUser::withPin(0, QStringLiteral("Karim"), std::nullopt, QStringLiteral("admin"), QStringLiteral("4826"),
                                                    true, PosPermissions::admin()));
    }
    SecureLocalVault brokenVault(access, { QString(), false });
    stationVault = &brokenVault;
    startStation();
    SetupWizardScreen* screen = wizard();
    ASSERT_NE(screen, nullptr);
    typeLanServer(screen);
    click(screen, "setupTestButton");
    KAVRI_WAIT_EQ(screen->state()->drafts().lastTest, SetupTestResult::success, 10000);
    click(screen, "setupNextButton");
    type(screen, "setupAdminPin", QStringLiteral("7391"));
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    click(screen, "setupFinishButton");
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);
    ASSERT_FALSE(settings->isSetupCompleted());
    ASSERT_EQ(db->people().getUsers().size(), 1); // the ERP tenant's administrator, stored

    // Offline now, under the name of a shop whose file already holds Karim.
    click(screen, "setupBackButton");
    click(screen, "setupBackButton");
    click(screen, "setupBackButton");
    click(screen, "setupOfflineTile");
    click(screen, "setupContinueToProfile");
    type(screen, "setupStoreName", QStringLiteral("Boutique Nour"));
    click(screen, "setupNextButton");
    click(screen, "setupNextButton");
    click(screen, "setupFinishButton");
    KAVRI_WAIT_TRUE(!screen->state()->drafts().finishing, 10000);

    ASSERT_EQ(db->activeTenantSlug(), QStringLiteral("boutique_nour"));
    const QList<PosUser> stored = db->people().getUsers();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(stored.front().name, QStringLiteral("Karim"));
    EXPECT_TRUE(stored.front().verifyPin(QStringLiteral("4826")));
    EXPECT_FALSE(stored.front().verifyPin(QStringLiteral("7391")));
}

namespace {

// The fields stay editable while the server is asked: an answer for the address or key typed
// before would pass the ones typed since, and put the old key back.
TEST_F(SetupWizardErpTest, AnAnswerForAnAddressOrKeyChangedMeanwhilePassesNothing)
{
    auto screen = standalone(SettingsUpdate {});
    const SetupWizardState& state = *screen->state();
    typeLanServer(screen.get());
    server.held.insert(QStringLiteral("/api/index.php/status"));
    // The address typed again without its scheme (it reads the same once normalised), then one
    // character more in the key.
    const std::pair<const char*, QString> edits[] = {{"setupServerUrl", QStringLiteral("192.168.77.10")}, {"setupApiKey", QStringLiteral("cle-Ab1lO09")}};
    for (const auto& [field, text] : edits) {
        SCOPED_TRACE(field);
        click(screen.get(), "setupTestButton");
        KAVRI_WAIT_EQ(server.heldCount(), 1, 10000);
        type(screen.get(), field, text);
        server.releaseHeld();
        KAVRI_WAIT_TRUE(!state.drafts().testRunning, 10000);
        EXPECT_NE(state.drafts().lastTest, SetupTestResult::success);
        EXPECT_FALSE(find<QWidget>(screen.get(), "setupContinueToProfile")->isVisible());
        EXPECT_EQ(statusText(screen.get()), QStringLiteral("L'adresse ou la clé a changé pendant la vérification : vérifiez à nouveau."));
    }
    picture(*screen, QStringLiteral("setup_step1_erp_changed_during_test.png"));
    EXPECT_EQ(state.drafts().apiKey, QStringLiteral("cle-Ab1lO09"));
    EXPECT_EQ(state.drafts().storeName, QString());

    // Asked again, the address and key typed last pass.
    server.held.clear();
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);
    EXPECT_EQ(server.seen.constLast().apiKey, QByteArray("cle-Ab1lO09"));
}

// A test passed over plain HTTP on the LAN stands for nothing once LAN HTTP is switched off:
// saved as it was, the station would be set up on an address every synchronisation refuses.
TEST_F(SetupWizardErpTest, SwitchingLanHttpOffAfterAPassedTestAsksForANewTest)
{
    auto screen = standalone(SettingsUpdate {});
    const SetupWizardState& state = *screen->state();
    typeLanServer(screen.get());
    click(screen.get(), "setupTestButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::success, 10000);

    QTest::mouseClick(find<QCheckBox>(screen.get(), "setupPanelLanHttp"), Qt::LeftButton);
    ASSERT_FALSE(settings->allowLanHttp());
    EXPECT_EQ(state.drafts().lastTest, SetupTestResult::none);
    click(screen.get(), "setupNextButton");
    KAVRI_WAIT_EQ(state.drafts().lastTest, SetupTestResult::failure, 10000);
    EXPECT_EQ(state.drafts().step, 0);
}

} // namespace
