/*
 * Checks the ERP half of the settings dialog's data tab: address and key, sync and standby
 * steppers, warehouse and account lists, connection test and manual synchronisation. Edits go to
 * dialog->draft().data and reach settings through saveDialog, while a refused address or a cancel
 * leaves settings as they were. The fixture's server replies from a table of routes that must be
 * filled before the click that sends a request. Requests finish later, so the tests wait on the
 * status text or on the draft's running flags, and flush posted events where the tab is rebuilt
 * afterwards.
 */
#include "settings_data_fixture.h"

#include <QSignalSpy>

#include "providers/catalog_provider.h"

namespace {

// A plain http address; the tests that type it into the field also tap settingsAllowLanHttp before
// sending a request.
const QString kUrl = QStringLiteral("http://erp.lan");

} // namespace

TEST_F(SettingsDataTest, EditedValuesAreSavedAsConvertedAndTheKeyStaysObscured)
{
    link(kUrl, QStringLiteral("secret-key"));
    // The seeds sit close to the stepper limits so that a few presses overrun them: 118 under 120,
    // 3 above 2, 2 above 1 and 98 under 99. 45 is picked because the interval list has no entry of
    // its own for it.
    save([](SettingsUpdate& u) {
        u.syncIntervalSeconds = 45;
        u.hotStandbySyncIntervalSec = 118;
        u.hotStandbyFailoverMisses = 3;
        u.dolibarrCheckPaymentId = 2;
        u.dolibarrVoucherPaymentId = 98;
    });
    open();
    auto* key = in<QLineEdit>(QStringLiteral("settings_dolibarr_api_key"));
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    // A stored interval that the list lacks is appended as a custom last entry, so opening the
    // dialog does not lose it.
    EXPECT_EQ(entries(QStringLiteral("settingsErpSyncInterval")).last(), QStringLiteral("Personnalisé (45s)"));

    // The spaces around both addresses are deliberate: the saved values are expected without them.
    in<QLineEdit>(QStringLiteral("settings_dolibarr_url"))->setText(QStringLiteral("  http://erp2.lan "));
    in<QLineEdit>(QStringLiteral("settings_standby_secondary_host_url"))->setText(QStringLiteral("  http://192.168.1.51:8089  "));
    choose(QStringLiteral("settingsErpSyncInterval"), QStringLiteral("0"));
    // Five presses from 118 must stop at 120.
    step(QStringLiteral("settingsHotStandbyInterval"), true, 5);
    EXPECT_EQ(stepperValue(QStringLiteral("settingsHotStandbyInterval")), QStringLiteral("120"));
    // Four presses down from 3 must stop at 2.
    step(QStringLiteral("settingsHotStandbyMisses"), false, 4);
    EXPECT_EQ(stepperValue(QStringLiteral("settingsHotStandbyMisses")), QStringLiteral("2"));
    // The payment-mode steppers stop at 1 and 99.
    step(QStringLiteral("settingsErpPayment_check"), false, 3);
    EXPECT_EQ(stepperValue(QStringLiteral("settingsErpPayment_check")), QStringLiteral("1"));
    step(QStringLiteral("settingsErpPayment_voucher"), true, 3);
    EXPECT_EQ(stepperValue(QStringLiteral("settingsErpPayment_voucher")), QStringLiteral("99"));
    step(QStringLiteral("settingsErpDefaultClient"), true, 2);
    tap(in(QStringLiteral("settingsHotStandbyEnabled")));
    picture(dialog->tabContent(), QStringLiteral("settings_data_wide_whole_tab"));
    // Nothing has been stored yet: the interval is 0 in the draft but still 45 in settings until
    // the save.
    EXPECT_EQ(settings->syncIntervalSeconds(), 45);

    saveDialog();
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_EQ(settings->dolibarrUrl(), QStringLiteral("http://erp2.lan"));
    // The key field was left alone, and masking it must not alter what is saved: the stored key is
    // the original text, not its masked form.
    EXPECT_EQ(settings->dolibarrApiKey(), QStringLiteral("secret-key"));
    EXPECT_EQ(settings->syncIntervalSeconds(), 0);
    EXPECT_EQ(settings->hotStandbySyncIntervalSec(), 120);
    EXPECT_EQ(settings->hotStandbyFailoverMisses(), 2);
    EXPECT_TRUE(settings->hotStandbyEnabled());
    EXPECT_EQ(settings->standbySecondaryHostUrl(), QStringLiteral("http://192.168.1.51:8089"));
    EXPECT_EQ(settings->dolibarrCheckPaymentId(), 1);
    EXPECT_EQ(settings->dolibarrVoucherPaymentId(), 99);
    EXPECT_EQ(settings->dolibarrDefaultClientId(), 2);
}

TEST_F(SettingsDataTest, ARefusedAddressStopsTheSaveAndCancelStoresNothing)
{
    open();
    // Plain http to a host that the validator refuses when LAN http is not allowed. The key is
    // filled in as well, so a missing key cannot be what stops the save.
    in<QLineEdit>(QStringLiteral("settings_dolibarr_url"))->setText(QStringLiteral("http://erp.example.com"));
    in<QLineEdit>(QStringLiteral("settings_dolibarr_api_key"))->setText(QStringLiteral("k"));
    saveDialog();
    EXPECT_FALSE(dialog->isSaved());
    EXPECT_TRUE(dialog->isVisible());
    // The expected wording is taken from the validator itself with the same address. It must not
    // be empty, otherwise value_or would supply an empty string and the comparison with the notice
    // would mean nothing.
    const QString refusal = DolibarrSyncService::validateDolibarrUrl(QStringLiteral("http://erp.example.com"), false).value_or(QString());
    ASSERT_FALSE(refusal.isEmpty());
    EXPECT_EQ(CartViews::currentNoticeText(dialog), refusal);
    EXPECT_EQ(settings->dolibarrUrl(), QString());

    // Makes a second edit so that cancelling has something to drop; the stored interval must still
    // be 15 afterwards.
    step(QStringLiteral("settingsHotStandbyInterval"), true);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsCancel")), Qt::LeftButton);
    // Lets work queued by the click finish before the dialog's visibility is read.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(settings->dolibarrUrl(), QString());
    EXPECT_EQ(settings->hotStandbySyncIntervalSec(), 15);
}

TEST_F(SettingsDataTest, ASuccessfulTestFillsTheListsAndTheSaveKeepsTheChosenNames)
{
    server.serveCompany();
    // Routes are matched on the path with its query, so the paged form of each request needs an
    // entry of its own. It copies the reply installed by serveCompany, which therefore has to run
    // first.
    for (const char* list : { "warehouses", "bankaccounts" })
        server.routes[QStringLiteral("/api/index.php/%1?limit=100&page=0").arg(QLatin1String(list))] =
            server.routes.value(QStringLiteral("/api/index.php/%1?limit=100").arg(QLatin1String(list)));
    link();
    // Covers the three cases a fetched list can meet: a selection it lacks (cash 4), no selection
    // (card 0) and one it contains (warehouse 5).
    save([](SettingsUpdate& u) {
        u.dolibarrCashAccountId = 4; // not in the ERP's list
        u.dolibarrCardAccountId = 0;
        u.dolibarrWarehouseId = 5;
    });
    open();
    click(QStringLiteral("settingsErpTest"));
    KAVRI_WAIT_EQ(labelText(dialog, QStringLiteral("settingsErpStatusText")), QStringLiteral("Connexion réussie ! Kavri ERP est joignable."), 10000);
    // The success text may show before the lists are in, so a second wait is needed: a fetch must
    // have completed and none may still be loading.
    KAVRI_WAIT_TRUE(dialog->draft().data._erpListsFetched && !dialog->draft().data._listsLoading, 10000);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsErpListsCount")), QStringLiteral("Boutiques disponibles : 2 entrepôt(s) chargés"));
    // Entries read "#id - name (town)", the town being left out for number 5, which has none. The
    // first entry stands for no selection and carries no number.
    EXPECT_EQ(entries(QStringLiteral("settingsErpWarehouse")),
              QStringList({ QStringLiteral("Aucun entrepôt sélectionné"), QStringLiteral("#3 - Dépôt Rabat (Rabat)"), QStringLiteral("#5 - Réserve") }));
    // The missing cash account falls to the first cash-like one; the card draft at 0 stays.
    EXPECT_EQ(dialog->draft().data.dolibarrCashAccountId, 9);
    EXPECT_EQ(dialog->draft().data.dolibarrCardAccountId, 0);
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsErpCashAccount"))->currentData().toString(), QStringLiteral("9"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsErpWarehouse"))->currentData().toString(), QStringLiteral("5"));
    picture(dialog->tabContent(), QStringLiteral("settings_data_lists_loaded"));
    // The outcome of a successful test appears in the status label, not as a notice.
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).isEmpty());

    // Entries are picked by their data, the id, and not by the text shown: "8" selects the account
    // whose entry starts with "#8".
    choose(QStringLiteral("settingsErpCardAccount"), QStringLiteral("8"));
    choose(QStringLiteral("settingsErpWarehouse"), QStringLiteral("3"));
    saveDialog();
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_EQ(settings->dolibarrWarehouseId(), 3);
    // The save stores the name beside the id, without the "#3 - " that the list entry adds. A
    // later dialog can then label the selection before the list has been fetched again.
    EXPECT_EQ(settings->selectedWarehouseName(), QStringLiteral("Dépôt Rabat (Rabat)"));
    EXPECT_EQ(settings->dolibarrCashAccountId(), 9);
    EXPECT_EQ(settings->selectedCashAccountName(), QStringLiteral("Caisse magasin"));
    EXPECT_EQ(settings->dolibarrCardAccountId(), 8);
    EXPECT_EQ(settings->selectedCardAccountName(), QStringLiteral("Banque Populaire"));
    // The fetched lists are stored with the settings too, not just the chosen entries.
    EXPECT_EQ(settings->availableWarehouses().size(), 2u);
    EXPECT_EQ(settings->availableBankAccounts().size(), 2u);
}

// Unlike a list that lacks the saved account, an empty one offers no replacement, so warehouse 3
// and cash account 5 both fall back to 0.
TEST_F(SettingsDataTest, AServerThatAnswersNothingEmptiesTheListsAndTheSelectionsAbove0)
{
    link();
    save([](SettingsUpdate& u) {
        u.dolibarrWarehouseId = 3;
        u.dolibarrCashAccountId = 5;
    });
    open();
    // Refreshing loads the lists directly, without the connection test being clicked first.
    click(QStringLiteral("settingsErpRefresh"));
    KAVRI_WAIT_TRUE(dialog->draft().data._erpListsFetched && !dialog->draft().data._listsLoading, 10000);
    EXPECT_EQ(dialog->draft().data.dolibarrWarehouseId, 0);
    EXPECT_EQ(dialog->draft().data.dolibarrCashAccountId, 0);
    EXPECT_EQ(dialog->draft().data.dolibarrCardAccountId, 0);
}

TEST_F(SettingsDataTest, AFailedTestSaysSoAndLeavesTheLists)
{
    // Both addresses answer 401, so neither of them can let the test succeed.
    server.routes[QStringLiteral("/api/index.php/status")] = { 401, "{}", {} };
    server.routes[QStringLiteral("/api/index.php/products?limit=1")] = { 401, "{}", {} };
    open();
    click(QStringLiteral("settingsErpTest"));
    // With the address and key still blank the message is there right after the click, so no wait
    // is needed.
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsErpStatusText")), QStringLiteral("Veuillez renseigner l'URL de l'API REST et la clé API Dolibarr."));
    in<QLineEdit>(QStringLiteral("settings_dolibarr_url"))->setText(kUrl);
    in<QLineEdit>(QStringLiteral("settings_dolibarr_api_key"))->setText(QStringLiteral("wrong"));
    tap(in(QStringLiteral("settingsAllowLanHttp")));
    click(QStringLiteral("settingsErpTest"));
    KAVRI_WAIT_EQ(labelText(dialog, QStringLiteral("settingsErpStatusText")),
                  QStringLiteral("Échec de la connexion. Vérifiez l'URL, la clé API et la connectivité réseau."), 10000);
    // A refused connection must not go on to fetch the lists; otherwise an empty answer could
    // clear the saved selections.
    EXPECT_FALSE(dialog->draft().data._erpListsFetched);
    picture(dialog->tabContent(), QStringLiteral("settings_data_test_failed"));
}

TEST_F(SettingsDataTest, SavedSelectionsMissingFromTheListShowTheSavedNameOrTheFallback)
{
    link();
    // Warehouse 7 is in no fetched list but has a saved name, so it still gets an entry and stays
    // selected. Both accounts are at 0 to bring up the steppers.
    save([](SettingsUpdate& u) {
        u.dolibarrWarehouseId = 7;
        u.selectedWarehouseName = QStringLiteral("Magasin Agdal");
        u.dolibarrCashAccountId = 0;
        u.dolibarrCardAccountId = 0;
    });
    open();
    EXPECT_EQ(entries(QStringLiteral("settingsErpWarehouse")),
              QStringList({ QStringLiteral("Aucun entrepôt sélectionné"), QStringLiteral("#7 - Magasin Agdal") }));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsErpWarehouse"))->currentData().toString(), QStringLiteral("7"));
    // No account and both drafts at 0: steppers, until the cash one goes to 1.
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("settingsErpCashAccountStepper")), nullptr);
    step(QStringLiteral("settingsErpCashAccountStepper"), true);
    // The swap from steppers to boxes is done through posted events, so they are flushed before
    // the new widgets are looked up.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_NE(dialog->findChild<QComboBox*>(QStringLiteral("settingsErpCashAccount")), nullptr);
    // With no saved name for account 1, the entry uses a fallback label, and the box stays on its
    // 0 entry.
    EXPECT_EQ(entries(QStringLiteral("settingsErpCashAccount")),
              QStringList({ QStringLiteral("Aucun compte caisse"), QStringLiteral("#1 - Compte Caisse sélectionné") }));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsErpCashAccount"))->currentData().toString(), QStringLiteral("0"));
    // Raising the cash account alone also turns the card stepper into a box, as the steppers need
    // both drafts at 0.
    EXPECT_NE(dialog->findChild<QComboBox*>(QStringLiteral("settingsErpCardAccount")), nullptr);
    // Closes without saving, so the cash account raised to 1 is dropped before the next open.
    dialog->reject();

    // Clears the name but keeps id 7: the entry is still listed, now under the fallback label, and
    // is no longer the selected one.
    save([](SettingsUpdate& u) { u.selectedWarehouseName = QString(); });
    open();
    EXPECT_EQ(entries(QStringLiteral("settingsErpWarehouse")).value(1), QStringLiteral("#7 - Entrepôt sélectionné"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsErpWarehouse"))->currentData().toString(), QStringLiteral("0"));
}

TEST_F(SettingsDataTest, SynchronisingWithAnUnreachableServerReportsTheLastStatusAndReloadsTheCatalogue)
{
    open();
    click(QStringLiteral("settingsErpSyncNow"));
    // With no address or key the click ends in this request for input, so the fields are filled
    // before the second attempt.
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Veuillez renseigner l'URL et la clé API Kavri ERP avant de synchroniser."));
    server.routes.clear();
    server.silent.insert(QStringLiteral("/api/index.php/status"));
    // Nothing listens there: the connection is refused at once.
    erp->restClient().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    // The service has two network clients, and both get the same dead proxy so that neither can
    // reach a server.
    erp->http().setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    in<QLineEdit>(QStringLiteral("settings_dolibarr_url"))->setText(kUrl);
    in<QLineEdit>(QStringLiteral("settings_dolibarr_api_key"))->setText(QStringLiteral("k"));
    tap(in(QStringLiteral("settingsAllowLanHttp")));
    CatalogProvider& catalog = holders->catalog();
    // Attached before the click so that a reload signalled early is counted too.
    QSignalSpy reloads(&catalog, &CatalogProvider::changed);
    click(QStringLiteral("settingsErpSyncNow"));
    // Read straight after the click, before the event loop runs again: the button is disabled
    // while the synchronisation is under way.
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("settingsErpSyncNow"))->isEnabled());
    KAVRI_WAIT_TRUE(!dialog->draft().data._syncRunning, 30000);
    // The notice joins a fixed prefix to the last status reported by the synchronisation, here the
    // offline one.
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Échec de la synchronisation : Mode hors-ligne actif"))
        << CartViews::currentNoticeText(dialog).toStdString();
    // The catalogue is reloaded even though the synchronisation failed. The number of signals is
    // left open.
    EXPECT_GT(reloads.count(), 0);
}
