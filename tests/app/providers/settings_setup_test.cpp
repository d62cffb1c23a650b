/*
 * Checks the setup wizard's path through SettingsProvider: answers go into completeSetup, and the
 * outcome is read from the returned future, the provider's getters, the store, the vault and the
 * callbacks recorded by the fixture. Building a second provider over the same store stands for a
 * restart, so a value counts as kept only if that one reads it too. The tests also cover the two
 * resets, a first synchronisation that fails or ends late, and setups stopped by a failing
 * service. A table test pins how an ERP address is normalised.
 */
#include "settings_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPromise>
#include <QRegularExpression>

#include "core/sync/dolibarr_sync_service.h"

namespace {

// Runs several rounds because handling one event can post another, which a later round then picks
// up.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Waits by running the event loop, since blocking this thread would hold up any step of the setup
// that is delivered to it. After five seconds it records a failure and returns an unsuccessful
// result, because calling result() on an unfinished future would block the test run.
SettingsResult finished(QFuture<SettingsResult> future)
{
    QDeadlineTimer deadline(5000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    EXPECT_TRUE(future.isFinished());
    return future.isFinished() ? future.result() : SettingsResult{false, QStringLiteral("not finished")};
}

DolibarrWarehouse warehouse(qint64 id, const QString& label)
{
    DolibarrWarehouse w;
    w.id = id;
    w.label = label;
    return w;
}

DolibarrBankAccount account(qint64 id, const QString& label)
{
    DolibarrBankAccount a;
    a.id = id;
    // The reference is the label in capitals, so "Caisse" gets "CAISSE" and the two fields stay
    // distinguishable.
    a.ref = label.toUpper();
    a.label = label;
    return a;
}

// Most text answers carry outer blanks, so a stored value without them proves the trimming. Trade,
// device role and ERP link are left as SetupAnswers has them; a test that depends on one of these
// sets it itself.
SettingsProvider::SetupAnswers shopAnswers()
{
    SettingsProvider::SetupAnswers a;
    a.companyName = QStringLiteral("  Épicerie Atlas ");
    a.companyAddress = QStringLiteral(" 12 rue de Fès ");
    a.companyIce = QStringLiteral(" 001234567000089 ");
    a.currency = QStringLiteral(" MAD ");
    a.stationName = QStringLiteral(" Caisse 2 ");
    a.paperWidth = QStringLiteral("58mm");
    a.defaultVatRate = 10;
    return a;
}

} // namespace

TEST(DolibarrUrl, NormalisedToTheApiPath)
{
    struct Case {
        const char* given;
        const char* expected;
    };
    for (const Case& c : {
             Case{"erp.example.com", "https://erp.example.com/api/index.php"},
             Case{"http://erp.example.com/", "https://erp.example.com/api/index.php"},
             Case{"http://erp.example.com:8080/dolibarr/api/index.php/explorer", "http://erp.example.com:8080/dolibarr/api/index.php"},
             Case{"192.168.1.20/dolibarr/", "http://192.168.1.20/dolibarr/api/index.php"},
             Case{"localhost:8081", "http://localhost:8081/api/index.php"},
             Case{" https://ERP.example.com/API/ ", "https://erp.example.com/api/index.php"},
             Case{"http://erp.lan/index.php", "http://erp.lan/api/index.php"},
             Case{"   ", ""},
             // Only real loopback and link-local addresses count as local: a public name that
             // merely begins like one keeps the secure scheme.
             Case{"127.example.com", "https://127.example.com/api/index.php"},
             Case{"http://127.example.com/dolibarr", "https://127.example.com/dolibarr/api/index.php"},
             Case{"127.0.0.1:8080", "http://127.0.0.1:8080/api/index.php"},
             Case{"0.0.0.0:8080", "http://0.0.0.0:8080/api/index.php"},
             Case{"169.254.169.254", "http://169.254.169.254/api/index.php"},
         })
        EXPECT_EQ(DolibarrSyncService::normalizeDolibarrUrl(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected)) << c.given;
}

// Adds recorders for the calls setup makes to the printer and to the synchronisation. The
// callbacks capture this fixture, so a provider must not call them after the test object is gone.
class SettingsSetup : public SettingsFixture {
protected:
    std::vector<PaperSizeWidth> widths;
    int syncRuns = 0;
    // One entry per start of the periodic run, holding the seconds asked for, so the vector shows
    // both how often it was started and with what delay.
    std::vector<qint64> quietStarts;

    // Takes the base fixture's services and replaces three callbacks. Tests of this class that
    // call services() get the recorders, also when they change a further service before building
    // their own provider.
    SettingsProvider::Services services()
    {
        SettingsProvider::Services s = SettingsFixture::services();
        s.setPreferredWidth = [this](PaperSizeWidth width) { widths.push_back(width); };
        s.syncAll = [this] {
            ++syncRuns;
            // The future is already finished, so a first synchronisation succeeds at once. Tests
            // about failing or slow ones put their own syncAll in place.
            return QtFuture::makeReadyFuture(true);
        };
        s.startPeriodicSync = [this](qint64 seconds) { quietStarts.push_back(seconds); };
        return s;
    }

    // Each call builds a new provider over the fixture's same store and vault, which is how the
    // tests imitate a restart. It also empties widths, so a width recorded before the call can no
    // longer be checked after it.
    std::unique_ptr<SettingsProvider> loaded()
    {
        auto settings = std::make_unique<SettingsProvider>(services());
        EXPECT_TRUE(settings->loadSettings().success);
        // The load tells the printer the stored width; what is watched from here is setup's.
        EXPECT_FALSE(widths.empty());
        widths.clear();
        return settings;
    }
};

TEST_F(SettingsSetup, AnswersAreTrimmedDefaultedAndStored)
{
    auto settings = loaded();
    QSignalSpy changed(settings.get(), &SettingsProvider::changed);
    SettingsProvider::SetupAnswers answers = shopAnswers();
    // These two replace good answers with a blank and an empty one, to reach the defaults: the
    // currency becomes "DH" and not "MAD", and the station name becomes "POS 1 - Comptoir" and not
    // "Caisse 2".
    answers.currency = QStringLiteral("  ");
    answers.stationName.clear();
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);

    EXPECT_TRUE(settings->isSetupCompleted());
    EXPECT_GE(changed.count(), 1);
    // Comparing with an optional tells a stored value from a missing key: a key that was never
    // written gives nullopt and fails, even where the default would be the same.
    EXPECT_EQ(store.getBool(QStringLiteral("pos_setup_completed")), std::optional<bool>(true));
    EXPECT_EQ(store.getString(QStringLiteral("pos_company_name")), std::optional<QString>(QStringLiteral("Épicerie Atlas")));
    // The first line of the customer display is not among the answers set here; setup fills it
    // from the trimmed company name.
    EXPECT_EQ(store.getString(QStringLiteral("pos_customer_display_line1")), std::optional<QString>(QStringLiteral("Épicerie Atlas")));
    EXPECT_EQ(store.getString(QStringLiteral("pos_company_ice")), std::optional<QString>(QStringLiteral("001234567000089")));
    EXPECT_EQ(store.getString(QStringLiteral("pos_currency")), std::optional<QString>(QStringLiteral("DH")));
    EXPECT_EQ(store.getString(QStringLiteral("pos_station_name")), std::optional<QString>(QStringLiteral("POS 1 - Comptoir")));
    EXPECT_EQ(store.getString(QStringLiteral("pos_station_code")), std::optional<QString>(QStringLiteral("C01")));
    // The header must be stored as an empty string, which is not the same as the key being absent.
    EXPECT_EQ(store.getString(QStringLiteral("pos_receipt_header")), std::optional<QString>(QString()));
    EXPECT_EQ(store.getString(QStringLiteral("printer_width")), std::optional<QString>(QStringLiteral("58mm")));
    EXPECT_EQ(store.getDouble(QStringLiteral("pos_default_vat_rate")), std::optional<double>(10));
    EXPECT_EQ(store.getString(QStringLiteral("business_mode")), std::optional<QString>(QStringLiteral("retail")));
    // Exactly one call: loaded() dropped the one made by the load, so this width comes from the
    // setup.
    EXPECT_EQ(widths, std::vector<PaperSizeWidth>{PaperSizeWidth::mm58});
    EXPECT_EQ(soundSwitch, std::optional<bool>(true));
    // A later start reads the same station.
    auto again = loaded();
    EXPECT_TRUE(again->isSetupCompleted());
    // Read by a provider that never saw the answers, so the trimmed address can only have come
    // through the store.
    EXPECT_EQ(again->companyAddress(), QStringLiteral("12 rue de Fès"));
    EXPECT_EQ(again->printerWidth(), PaperSizeWidth::mm58);
}

// A secondary till set up on the default code would number its tickets as the master does, and
// the master would take its sales for ones it holds: it gets a code of its own, kept as it is.
TEST_F(SettingsSetup, ASecondaryTillTakesAStationCodeOfItsOwn)
{
    auto settings = loaded();
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.deviceRole = DeviceRole::secondaryPos;
    answers.masterServerIp = QStringLiteral("192.168.1.10");
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
    const QString code = settings->stationCode();
    // A drawn code is C and five digits or capitals, six characters in all. The default C01 has
    // three and cannot match, so this also proves that the default was left.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^C[0-9A-Z]{5}$")).match(code).hasMatch()) << code.toStdString();
    EXPECT_EQ(store.getString(QStringLiteral("pos_station_code")), std::optional<QString>(code));
    // A start must not draw again: another code here would split one till's ticket numbers over
    // two codes.
    EXPECT_EQ(loaded()->stationCode(), code);
    // Set up again, it keeps that code; the master keeps the default.
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
    // The second setup passes the same secondary role, so a code is drawn only while the till has
    // none of its own.
    EXPECT_EQ(settings->stationCode(), code);
    auto master = loaded();
    // The master provider was loaded while the store still described the secondary till. The store
    // is changed under it, so it must load again before its setup; otherwise it would go on with
    // the secondary's code.
    ASSERT_TRUE(store.setString(QStringLiteral("pos_station_code"), QStringLiteral("C01")));
    ASSERT_TRUE(store.setString(QStringLiteral("pos_device_role"), QStringLiteral("masterPos")));
    ASSERT_TRUE(master->loadSettings().success);
    ASSERT_TRUE(finished(master->completeSetup(shopAnswers())).success);
    EXPECT_EQ(master->stationCode(), QStringLiteral("C01"));
}

// A secondary till whose settings came set up from an older install never sees the wizard:
// the start gives it its own code just the same, once; a master stays on the default.
TEST_F(SettingsSetup, ASecondaryTillSetUpElsewhereTakesItsOwnCodeAtTheStart)
{
    // Writing the two keys straight into the store gives a till that is set up and secondary
    // without completeSetup having run, which leaves the load as the only place where a code can
    // be drawn.
    ASSERT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), true));
    ASSERT_TRUE(store.setString(QStringLiteral("pos_device_role"), QStringLiteral("secondaryPos")));
    const QString code = loaded()->stationCode();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^C[0-9A-Z]{5}$")).match(code).hasMatch()) << code.toStdString();
    // The drawn code has to be written at once. Kept only in memory, it would be different at each
    // start, and the next check would fail.
    EXPECT_EQ(store.getString(QStringLiteral("pos_station_code")), std::optional<QString>(code));
    EXPECT_EQ(loaded()->stationCode(), code);

    ASSERT_TRUE(store.setString(QStringLiteral("pos_station_code"), QStringLiteral("C01")));
    ASSERT_TRUE(store.setString(QStringLiteral("pos_device_role"), QStringLiteral("masterPos")));
    // The role decides: the same default code that a secondary till gives up at its start is left
    // alone on a master.
    EXPECT_EQ(loaded()->stationCode(), QStringLiteral("C01"));
}

// A kiosk station numbers its card sales under its station code as a till does: two kiosks on
// the default code would give the same references, and the master would keep only the first.
TEST_F(SettingsSetup, AKioskStationTakesAStationCodeOfItsOwn)
{
    auto settings = loaded();
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.deviceRole = DeviceRole::kioskClient;
    answers.masterServerIp = QStringLiteral("192.168.1.10");
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
    const QString code = settings->stationCode();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^C[0-9A-Z]{5}$")).match(code).hasMatch()) << code.toStdString();
    EXPECT_EQ(loaded()->stationCode(), code);

    // Set up elsewhere on the default code: the start gives it one.
    ASSERT_TRUE(store.setString(QStringLiteral("pos_station_code"), QStringLiteral("C01")));
    // The store still holds the kiosk role from the setup above, so putting the code back to C01
    // is enough to make the next start draw one.
    const QString drawn = loaded()->stationCode();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^C[0-9A-Z]{5}$")).match(drawn).hasMatch()) << drawn.toStdString();
    EXPECT_EQ(store.getString(QStringLiteral("pos_station_code")), std::optional<QString>(drawn));
}

TEST_F(SettingsSetup, WithoutTheErpLinkNothingOfTheErpIsKept)
{
    // A cached list and, below, a saved address and key are put in place first, so the checks at
    // the end prove a removal and not just that nothing was written.
    store.setString(QStringLiteral("pos_cached_warehouses"), QStringLiteral("[{\"id\":4,\"label\":\"Dépôt\"}]"));
    auto settings = loaded();
    SettingsUpdate erp;
    erp.dolibarrUrl = QStringLiteral("https://erp.example.com/api/index.php");
    erp.dolibarrApiKey = QStringLiteral("secret-key");
    save(*settings, erp);
    // The save restarts the periodic run on its own; only setup's starts matter here.
    quietStarts.clear();

    SettingsProvider::SetupAnswers answers = shopAnswers();
    // The switch is off while every other ERP answer is filled in, syncNow included. This is what
    // a wizard leaves when the link is filled in and then turned off, and the switch must win over
    // all of it.
    answers.isDolibarrEnabled = false;
    answers.dolibarrUrl = QStringLiteral("erp.example.com");
    answers.dolibarrApiKey = QStringLiteral("secret-key");
    answers.syncNow = true;
    answers.warehouses = {warehouse(4, QStringLiteral("Dépôt"))};
    answers.bankAccounts = {account(7, QStringLiteral("Caisse"))};
    answers.selectedWarehouseId = 4;
    answers.selectedCashAccountId = 7;
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);

    // The address stays as a key with an empty value, while the secret must be gone from the vault
    // altogether, hence nullopt and not an empty string.
    EXPECT_EQ(store.getString(QStringLiteral("dolibarr_url")), std::optional<QString>(QString()));
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key")), std::nullopt);
    EXPECT_TRUE(settings->dolibarrApiKey().isEmpty());
    // The keys themselves must be gone. An emptied value would still count as contained and fail
    // here.
    for (const char* key : {"pos_cached_warehouses", "pos_cached_bank_accounts", "pos_dolibarr_warehouse_id",
                            "pos_dolibarr_cash_account_id", "pos_selected_warehouse_name"})
        EXPECT_FALSE(store.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(settings->dolibarrWarehouseId(), 0);
    EXPECT_TRUE(settings->availableWarehouses().empty());
    // Neither the first run nor the periodic one may start, although syncNow was true.
    EXPECT_EQ(syncRuns, 0);
    EXPECT_TRUE(quietStarts.empty());
}

TEST_F(SettingsSetup, WithTheErpLinkTheFirstEntriesAreChosenAndTheFirstSyncRuns)
{
    auto settings = loaded();
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.isDolibarrEnabled = true;
    answers.dolibarrUrl = QStringLiteral("erp.example.com/");
    answers.dolibarrApiKey = QStringLiteral("  key-123 ");
    answers.syncNow = true;
    // No warehouse or account is selected in these answers, so setup has to choose from the lists.
    answers.warehouses = {warehouse(4, QStringLiteral("Magasin")), warehouse(9, QStringLiteral("Réserve"))};
    answers.bankAccounts = {account(3, QStringLiteral("Banque")), account(7, QStringLiteral("Caisse"))};
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);

    EXPECT_EQ(settings->dolibarrUrl(), QStringLiteral("https://erp.example.com/api/index.php"));
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key")), std::optional<QString>(QStringLiteral("key-123")));
    EXPECT_EQ(settings->dolibarrWarehouseId(), 4);
    // The warehouse is the first in its list, 4, but the cash account is 7, "Caisse", which stands
    // second. The card account is 3, "Banque". Cash is thus not simply given the first entry.
    EXPECT_EQ(settings->dolibarrCashAccountId(), 7);
    EXPECT_EQ(settings->dolibarrCardAccountId(), 3);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_dolibarr_warehouse_id")), std::optional<qint64>(4));
    EXPECT_TRUE(store.contains(QStringLiteral("pos_cached_warehouses")));
    EXPECT_EQ(syncRuns, 1);
    // The periodic run is started once, with 15 seconds, after the first synchronisation.
    EXPECT_EQ(quietStarts, std::vector<qint64>{15});

    // A chosen warehouse that the list holds stays chosen.
    answers.selectedWarehouseId = 9;
    // With syncNow off this second setup stores the choice without another run, so syncRuns stays
    // at 1 below.
    answers.syncNow = false;
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
    EXPECT_EQ(settings->dolibarrWarehouseId(), 9);
    // The name is looked up in the list by the chosen id: 9 gives "Réserve".
    EXPECT_EQ(settings->selectedWarehouseName(), QStringLiteral("Réserve"));
    EXPECT_EQ(syncRuns, 1);
}

TEST_F(SettingsSetup, TradeDecidesPayFirstAndTheFooter)
{
    // One row per rule. A payFirst of nullopt means the question was not answered and the trade
    // decides: true for fast food, false for restaurant and retail. An answer given wins, as in
    // the row with fast food and false.
    struct Case {
        PosOperatingMode mode;
        std::optional<bool> payFirst;
        QString footerBefore;
        bool expectedPayFirst;
        QString expectedFooter;
    };
    // Fast food and restaurant swap this warranty footer for the thanks line, even with two blanks
    // before it, as the third row shows. A footer of the shop's own is kept, and retail keeps the
    // warranty text.
    const QString retail = QStringLiteral("Garantie SAV sur présentation de ce ticket.");
    const QString thanks = QStringLiteral("Merci pour votre visite !");
    const QString custom = QStringLiteral("À bientôt chez Atlas");
    for (const Case& c : {Case{PosOperatingMode::fastFood, std::nullopt, retail, true, thanks},
                          Case{PosOperatingMode::fastFood, false, retail, false, thanks},
                          Case{PosOperatingMode::restaurant, std::nullopt, QStringLiteral("  ") + retail, false, thanks},
                          Case{PosOperatingMode::restaurant, std::nullopt, custom, false, custom},
                          Case{PosOperatingMode::retail, std::nullopt, retail, false, retail}}) {
        // The rows share one store. Without emptying it before the provider is built, the
        // pay-first choice and footer of one row would leak into the next.
        ASSERT_TRUE(store.clear());
        auto settings = loaded();
        SettingsUpdate footer;
        footer.receiptFooter = c.footerBefore;
        // The footer must be saved before setup runs, because setup decides from the footer in
        // place whether to replace it.
        save(*settings, footer);
        SettingsProvider::SetupAnswers answers = shopAnswers();
        answers.operatingMode = c.mode;
        answers.payFirstFastFoodMode = c.payFirst;
        ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
        EXPECT_EQ(settings->payFirstFastFoodMode(), c.expectedPayFirst) << enumName(c.mode).toStdString();
        EXPECT_EQ(store.getBool(QStringLiteral("pos_pay_first_fastfood_mode")), std::optional<bool>(c.expectedPayFirst));
        // Trimmed on reading, so this compares the wording and not the blanks around it. A missing
        // key turns into an empty text and fails.
        EXPECT_EQ(store.getString(QStringLiteral("pos_receipt_footer")).value_or(QString()).trimmed(), c.expectedFooter)
            << enumName(c.mode).toStdString();
    }
}

TEST_F(SettingsSetup, AFailedFirstSynchronisationStillCompletesSetup)
{
    // The lambda is called on the spot to build changed services: syncAll is replaced here, while
    // the other recorders stay, quietStarts among them.
    auto settings = std::make_unique<SettingsProvider>([this] {
        SettingsProvider::Services s = services();
        s.syncAll = [] {
            QPromise<bool> promise;
            promise.start();
            // The future ends with an exception in it, which is rethrown to whoever asks for its
            // result. Setup has to catch that and must not pass it on through its own future.
            promise.setException(std::make_exception_ptr(std::runtime_error("ERP injoignable")));
            promise.finish();
            return promise.future();
        };
        return s;
    }());
    ASSERT_TRUE(settings->loadSettings().success);
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.isDolibarrEnabled = true;
    answers.dolibarrUrl = QStringLiteral("https://erp.example.com");
    answers.dolibarrApiKey = QStringLiteral("k");
    answers.syncNow = true;
    EXPECT_TRUE(finished(settings->completeSetup(answers)).success);
    EXPECT_TRUE(settings->isSetupCompleted());
    // The periodic run starts after a failed first synchronisation too, so the till gets further
    // tries without a new setup.
    EXPECT_EQ(quietStarts, std::vector<qint64>{15});
}

TEST_F(SettingsSetup, AFirstSynchronisationEndingAfterTheProviderWentStillEndsSetupAndStartsTheTimer)
{
    // Shared between the test and the callback so that the promise outlives the provider. A
    // QPromise destroyed before it is finished cancels its future, and the late ending could not
    // be played.
    auto first = std::make_shared<QPromise<bool>>();
    auto settings = std::make_unique<SettingsProvider>([this, first] {
        SettingsProvider::Services s = services();
        s.syncAll = [first] {
            first->start();
            return first->future();
        };
        return s;
    }());
    ASSERT_TRUE(settings->loadSettings().success);
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.isDolibarrEnabled = true;
    answers.dolibarrUrl = QStringLiteral("https://erp.example.com");
    answers.dolibarrApiKey = QStringLiteral("k");
    answers.syncNow = true;
    QFuture<SettingsResult> setup = settings->completeSetup(answers);
    // The provider goes while setup is still waiting for the synchronisation. The future it
    // returned must stay open, neither finished nor cancelled by this.
    settings.reset();
    EXPECT_FALSE(setup.isFinished());
    first->addResult(true);
    // Finishing the promise sets off what was waiting for it. That part may not touch the
    // provider, which no longer exists, yet it still has to end the setup future and start the
    // timer.
    first->finish();
    EXPECT_TRUE(finished(setup).success);
    EXPECT_EQ(quietStarts, std::vector<qint64>{15});
}

TEST_F(SettingsSetup, ResetSetupKeepsTheTechnicalSettings)
{
    auto settings = loaded();
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.isDolibarrEnabled = true;
    answers.dolibarrUrl = QStringLiteral("https://erp.example.com");
    answers.dolibarrApiKey = QStringLiteral("k");
    // As a secondary till it draws a code of its own in setup; the save of C07 below replaces that
    // with a known one to look for after the reset.
    answers.deviceRole = DeviceRole::secondaryPos;
    answers.warehouses = {warehouse(4, QStringLiteral("Magasin"))};
    answers.bankAccounts = {account(7, QStringLiteral("Caisse"))};
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
    SettingsUpdate code;
    code.stationCode = QStringLiteral("C07");
    save(*settings, code);

    QSignalSpy changed(settings.get(), &SettingsProvider::changed);
    ASSERT_TRUE(settings->resetSetup().success);
    // One signal for the whole reset, however many keys it clears, so listeners read the settings
    // again once, in their final state.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_TRUE(settings->companyName().isEmpty());
    EXPECT_TRUE(settings->companyIce().isEmpty());
    EXPECT_EQ(settings->dolibarrWarehouseId(), 0);
    EXPECT_TRUE(settings->availableBankAccounts().empty());
    // The choices and cached lists taken from the ERP must leave the store, while the address and
    // key of the link stay, as the new provider shows below.
    for (const char* key : {"pos_cached_warehouses", "pos_cached_bank_accounts", "pos_cached_tenant_slug",
                            "pos_selected_warehouse_name", "pos_selected_cash_account_name", "pos_dolibarr_warehouse_id",
                            "pos_dolibarr_cash_account_id", "pos_dolibarr_card_account_id"})
        EXPECT_FALSE(store.contains(QString::fromLatin1(key))) << key;

    auto again = loaded();
    EXPECT_FALSE(again->isSetupCompleted());
    // Read by a new provider, so these are the values the reset left in the store and vault and
    // not ones still held in memory. The address is the normalised one written by setup.
    EXPECT_EQ(again->dolibarrUrl(), QStringLiteral("https://erp.example.com/api/index.php"));
    EXPECT_EQ(again->dolibarrApiKey(), QStringLiteral("k"));
    EXPECT_EQ(again->stationCode(), QStringLiteral("C07"));
    EXPECT_EQ(again->deviceRole(), DeviceRole::secondaryPos);
    EXPECT_EQ(again->printerWidth(), PaperSizeWidth::mm58);
    EXPECT_TRUE(again->companyName().isEmpty());
}

TEST_F(SettingsSetup, ResetEverythingReturnsEverySettingToItsDefault)
{
    auto settings = loaded();
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.launchOnStartup = true;
    ASSERT_TRUE(finished(settings->completeSetup(answers)).success);
    // Start at login must really be on before the reset, or finding it off afterwards would prove
    // nothing.
    ASSERT_TRUE(autoStart.isEnabled());
    // The values differ from the defaults checked later, for instance 7.0 against 10.0 for the
    // dine-in rate and 2.0 against 0.1 for the points. A setting already at its default could not
    // show that it was reset.
    SettingsUpdate update;
    update.dineInVatRate = 7.0;
    update.loyaltyPointsPerCurrency = 2.0;
    update.autoBackupEnabled = false;
    update.cashDropAlertThreshold = 900.0;
    update.supervisorPin = QStringLiteral("2468");
    update.glovoWebhookSecret = QStringLiteral("glovo-secret");
    update.smtpPassword = QStringLiteral("smtp");
    update.isDarkMode = false;
    update.appLocaleCode = QStringLiteral("ar");
    update.posOperatingMode = PosOperatingMode::restaurant;
    update.stationCode = QStringLiteral("C09");
    save(*settings, update);
    ASSERT_TRUE(settings->setAdminRecoveryCodeHash(QStringLiteral("abc")).success);
    StationPrinterConfigMap printers = settings->stationPrinters();
    printers.begin()->second.printerIp = QStringLiteral("127.0.0.1");
    settings->saveStationPrinters(printers);
    RestaurantVisualIdentity identity = settings->visualIdentity();
    identity.brandName = QStringLiteral("Atlas Burger");
    settings->saveVisualIdentity(identity, true);
    // Lets events still waiting from the saves run before the spy and the stop count are taken, so
    // that they are not put down to the reset.
    settle();

    const int stopsBefore = syncStops;
    QSignalSpy changed(settings.get(), &SettingsProvider::changed);
    const SettingsResult result = settings->resetEverything();
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(changed.count(), 1);

    // Built but not loaded, so it holds the built-in defaults and nothing from the store. It is
    // the yardstick for the comparisons below.
    SettingsProvider fresh(services());
// Expands to one comparison per entry of the settings list, using just the getter name and the
// key, which labels a failure. A setting added to that list is checked here without a change to
// the test.
#define KAVRI_EXPECT_DEFAULT(type, name, key, fallback, rule) EXPECT_EQ(settings->name(), fresh.name()) << key;
    KAVRI_SETTINGS_ALL(KAVRI_EXPECT_DEFAULT)
#undef KAVRI_EXPECT_DEFAULT
    EXPECT_FALSE(settings->isSetupCompleted());
    // The expected values are written out because the comparison with the fresh provider would
    // still pass if a default itself were changed by mistake.
    EXPECT_EQ(settings->stationCode(), QStringLiteral("C01"));
    EXPECT_TRUE(settings->isDarkMode());
    EXPECT_EQ(settings->appLocaleCode(), QStringLiteral("fr"));
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::retail);
    EXPECT_EQ(settings->deviceRole(), DeviceRole::masterPos);
    EXPECT_FALSE(settings->hasSupervisorPin());
    EXPECT_TRUE(settings->adminRecoveryCodeHash().isEmpty());
    EXPECT_TRUE(settings->glovoWebhookSecret().isEmpty());
    EXPECT_TRUE(settings->smtpPassword().isEmpty());
    EXPECT_FALSE(settings->launchOnStartup());
    EXPECT_EQ(settings->printerWidth(), PaperSizeWidth::mm80);
    const StationPrinterConfigMap printersAfter = settings->stationPrinters();
    // Must stop the test if the sizes differ, since the loop uses the same index on both lists.
    ASSERT_EQ(printersAfter.size(), fresh.stationPrinters().size());
    for (size_t i = 0; i < printersAfter.size(); ++i) {
        EXPECT_EQ(printersAfter[i].first, fresh.stationPrinters()[i].first);
        EXPECT_EQ(printersAfter[i].second.printerIp, QString());
    }
    EXPECT_EQ(settings->visualIdentity().toJson(), fresh.visualIdentity().toJson());

    // Only what the reset itself writes is left in the store; start at login is off.
    QVariantMap left = store.getAll();
    // take() removes each expected key as it checks it, so what remains in the map is what the
    // reset should have cleared. The last check names any such keys. A key that is missing gives
    // an invalid QVariant and fails.
    EXPECT_EQ(left.take(QStringLiteral("pos_setup_completed")), QVariant(false));
    EXPECT_EQ(left.take(QStringLiteral("printer_width")), QVariant(QStringLiteral("80mm")));
    EXPECT_TRUE(left.isEmpty()) << left.keys().join(u',').toStdString();
    EXPECT_FALSE(autoStart.isEnabled());
    EXPECT_EQ(darkFlag, std::optional<bool>(true));
    EXPECT_EQ(soundSwitch, std::optional<bool>(true));
    // Only the latest width counts here, as the setup before the reset recorded 58 mm in the same
    // vector.
    EXPECT_EQ(widths.back(), PaperSizeWidth::mm80);
    EXPECT_EQ(syncStops, stopsBefore + 1);

    // A later save from the settings window writes defaults, not the values from before.
    SettingsUpdate later;
    // A save of one field must not bring the others back. If the provider still held old values
    // and wrote them along, the reloaded one would read 7.0 and C09 instead of 10.0 and C01.
    later.companyName = QStringLiteral("Nouvelle boutique");
    save(*settings, later);
    auto reloaded = loaded();
    EXPECT_EQ(reloaded->dineInVatRate(), 10.0);
    EXPECT_EQ(reloaded->loyaltyPointsPerCurrency(), 0.1);
    EXPECT_TRUE(reloaded->autoBackupEnabled());
    EXPECT_EQ(reloaded->stationCode(), QStringLiteral("C01"));
    EXPECT_EQ(reloaded->companyName(), QStringLiteral("Nouvelle boutique"));
}

// A station started without a home folder (a service of the system) has no start-at-login
// entry: the setup ends with it off, and says so when it was asked on.
TEST_F(SettingsSetup, WithoutAHomeFolderTheSetupEndsWithTheStartAtLoginOff)
{
    AutoStartService noHome {{false, QString(), QString(), QStringLiteral("/opt/kavri/kavri_pos")}};
    SettingsProvider::Services s = services();
    s.autoStart = &noHome;
    s.testRun = false;
    SettingsProvider settings(s);
    ASSERT_TRUE(settings.loadSettings().success);
    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.launchOnStartup = true;
    // Failing to turn on the start at login is reported as an unsuccessful result with a message
    // for the user, not passed over in silence.
    const SettingsResult refused = finished(settings.completeSetup(answers));
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, QStringLiteral("Le démarrage automatique n'a pas pu être modifié."));
    // The same provider is used again: the refused attempt must not stand in the way of a second
    // one with the option off.
    answers.launchOnStartup = false;
    ASSERT_TRUE(finished(settings.completeSetup(answers)).success);
    EXPECT_TRUE(settings.isSetupCompleted());
}

TEST_F(SettingsSetup, AFailedSecretWriteEndsSetupAndKeepsWhatWasWritten)
{
    // A vault without a place for its key cannot store a secret.
    SecureLocalVault brokenVault(access, {QString(), false});
    // Only the vault is exchanged. The store stays the fixture's own, so what was written before
    // the failure can be read there.
    SettingsProvider::Services s = services();
    s.vault = &brokenVault;
    SettingsProvider settings(s);
    ASSERT_TRUE(settings.loadSettings().success);
    widths.clear(); // the load's own
    QSignalSpy changed(&settings, &SettingsProvider::changed);

    SettingsProvider::SetupAnswers answers = shopAnswers();
    answers.isDolibarrEnabled = true;
    answers.dolibarrUrl = QStringLiteral("https://erp.example.com");
    answers.dolibarrApiKey = QStringLiteral("k");
    const SettingsResult result = finished(settings.completeSetup(answers));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.message.isEmpty());
    // No signal on the failed path, even though some keys have already changed in the store.
    EXPECT_EQ(changed.count(), 0);
    // Set up only once all of it is written: read again, as after a power cut here, the station
    // goes back to the wizard.
    EXPECT_EQ(store.getBool(QStringLiteral("pos_setup_completed")), std::optional<bool>(false));
    // The running provider and a newly loaded one must agree that setup is not done; the second
    // reads with the fixture's working vault.
    EXPECT_FALSE(settings.isSetupCompleted());
    EXPECT_FALSE(loaded()->isSetupCompleted());
    // The address is written before the secret, so it is there in its normalised form although the
    // setup failed. The paper width comes after the secret: it still reads 80mm, not the 58mm of
    // the answers.
    EXPECT_EQ(store.getString(QStringLiteral("dolibarr_url")),
              std::optional<QString>(QStringLiteral("https://erp.example.com/api/index.php")));
    // The keys after the secret were not reached.
    EXPECT_EQ(store.getString(QStringLiteral("printer_width")), std::optional<QString>(QStringLiteral("80mm")));
    // The printer may not be told a width that was never stored.
    EXPECT_TRUE(widths.empty());
}
