/*
 * Drives a settings provider from stored keys to getters and back: tests seed the plain key store,
 * load a provider over it, often save a partial update, then check getters, stored keys and side
 * effects. An update holds optional fields, and a field left unset means no change. The store
 * outlives the providers, so loading a fresh provider over it stands for a restart, while
 * store.clear() separates the cases inside one test. Some results arrive through the event loop
 * after the load, so they are checked after settle().
 */
#include "settings_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include "models/kitchen_order.h"
#include "app/models/pos_user.h"
#include "log_capture.h"
#include "refusing_preferences.h"

namespace {

// Lets work queued by a load finish before the assertions. Several passes are made because a
// queued step may queue another. It never waits, so a timer that is not yet due stays pending.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// First start on an empty store. The provider is built by hand here because the state before the
// load and the signal sent during it are both examined.
TEST_F(SettingsFixture, EmptyStoreLoadsDefaultsAndNotifiesOnce)
{
    SettingsProvider settings(services());
    EXPECT_FALSE(settings.isLoaded());
    // A spy counts only what is emitted after its construction, so it has to exist before
    // loadSettings().
    QSignalSpy spy(&settings, &SettingsProvider::changed);
    ASSERT_TRUE(settings.loadSettings().success);
    // The count below is taken after the queued work has run, so a second, late notification would
    // fail the test as well.
    settle();
    EXPECT_TRUE(settings.isLoaded());
    EXPECT_FALSE(settings.isSetupCompleted());
    EXPECT_EQ(spy.count(), 1);
    // These are compared as optionals: a value that was never set fails just like a false one.
    EXPECT_EQ(darkFlag, std::optional<bool>(true));
    EXPECT_EQ(soundSwitch, std::optional<bool>(true));
    EXPECT_EQ(store.getString(QStringLiteral("printer_width")), std::optional<QString>(QStringLiteral("80mm")));
    // Only the paper width and the station identity's cache are written.
    QStringList keys = store.getAll().keys();
    // Removing a key that is absent does nothing, so these three keys are allowed here without
    // being required. Whatever remains is an unexpected write, and its name is printed.
    keys.removeAll(QStringLiteral("printer_width"));
    keys.removeAll(HardwareIdService::kHardwareIdCacheKey);
    keys.removeAll(HardwareIdService::kDisplayIdCacheKey);
    EXPECT_TRUE(keys.isEmpty()) << keys.join(u',').toStdString();
    EXPECT_FALSE(hardwareId.stationHardwareId().isEmpty());
}

// Without a stored mark, a real company name means the shop is set up. A blank name, a missing one
// or the stock name in the second case does not count.
TEST_F(SettingsFixture, SetupCompletedIsDerivedFromTheCompanyNameWhenMissing)
{
    struct Case {
        std::optional<QString> name;
        bool completed;
    };
    for (const Case& c : {Case{QStringLiteral("Épicerie Atlas"), true}, Case{QStringLiteral("Kavri POS Store"), false},
                          Case{QStringLiteral("   "), false}, Case{std::nullopt, false}}) {
        ASSERT_TRUE(store.clear());
        // An empty optional leaves the key out altogether, which is a different case from storing
        // blanks.
        if (c.name)
            store.setString(QStringLiteral("pos_company_name"), *c.name);
        EXPECT_EQ(loaded()->isSetupCompleted(), c.completed) << c.name.value_or(QStringLiteral("<none>")).toStdString();
        // The derived answer is not written back, so it is worked out again at the next load and
        // follows a later change of the name.
        EXPECT_FALSE(store.contains(QStringLiteral("pos_setup_completed")));
    }
    // A stored mark wins over the derivation: this name alone gave true in the loop, yet the
    // stored false is what is read.
    store.setBool(QStringLiteral("pos_setup_completed"), false);
    store.setString(QStringLiteral("pos_company_name"), QStringLiteral("Épicerie Atlas"));
    EXPECT_FALSE(loaded()->isSetupCompleted());
}

// A write refused while loading (a full or locked disk) fails the load, but an installed shop
// still reads as set up: the first-run wizard must not come up over its data.
TEST_F(SettingsFixture, AWriteRefusedDuringTheLoadStillReadsTheSetupMark)
{
    struct Case {
        const char* name;
        const char* key;
        const char* value;
    };
    // Each asks the load to remove a key: a legacy clear supervisor PIN, caches of another tenant.
    const Case cases[] = {
        {"legacy supervisor PIN", "pos_supervisor_pin", "4826"},
        {"caches of another tenant", "pos_cached_tenant_slug", "autre_client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.clear());
        store.setString(QStringLiteral("pos_company_name"), QStringLiteral("Épicerie Atlas"));
        // The mark is stored explicitly, so the expected true can be read directly and does not
        // depend on the company name.
        store.setBool(QStringLiteral("pos_setup_completed"), true);
        // In the second case the company name gives the slug picerie_atlas. That differs from
        // autre_client, so the load has caches to remove and meets the refusal.
        store.setString(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        // Created after the seeding, so that only the load meets refused writes. It goes out of
        // scope with the iteration, which lets the next clear() succeed.
        const RefusingPreferences full;
        SettingsProvider settings(services());
        // Both results matter together: the failure is reported, and the setup mark is still
        // available to a caller that goes on after it.
        EXPECT_FALSE(settings.loadSettings().success);
        EXPECT_TRUE(settings.isSetupCompleted());
    }
}

// The older business_mode key is consulted only when pos_operating_mode is absent, and a save
// writes the newer key alone.
TEST_F(SettingsFixture, OperatingModeFallsBackOnTheLegacyTwin)
{
    store.setString(QStringLiteral("business_mode"), QStringLiteral("fastFood"));
    auto settings = loaded();
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::fastFood);
    // Nothing is stored for pay-first, so it follows from the fast-food mode. The coarse trade has
    // no fast-food value and reports restaurant.
    EXPECT_TRUE(settings->payFirstFastFoodMode());
    EXPECT_EQ(settings->businessMode(), BusinessMode::restaurant);

    // A blank value still counts as present. It blocks the fallback and parses as retail, although
    // business_mode still says fastFood.
    store.setString(QStringLiteral("pos_operating_mode"), QStringLiteral("   "));
    settings = loaded();
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::retail);
    EXPECT_FALSE(settings->payFirstFastFoodMode());

    ASSERT_TRUE(store.clear());
    store.setString(QStringLiteral("business_mode"), QStringLiteral("restaurant"));
    settings = loaded();
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::restaurant);
    SettingsUpdate update;
    update.posOperatingMode = PosOperatingMode::fastFood;
    save(*settings, update);
    EXPECT_EQ(store.getString(QStringLiteral("pos_operating_mode")), std::optional<QString>(QStringLiteral("fastFood")));
    // The two keys now disagree, and the older one keeps its value. The next load takes the mode
    // from the newer key.
    EXPECT_EQ(store.getString(QStringLiteral("business_mode")), std::optional<QString>(QStringLiteral("restaurant")));
}

// Saving the fast-food mode also stores pay-first as true, but only if that key has never been
// written.
TEST_F(SettingsFixture, FirstFastFoodSaveTurnsPayFirstOnOnlyWhenNeverStored)
{
    SettingsUpdate fastFood;
    fastFood.posOperatingMode = PosOperatingMode::fastFood;
    auto settings = loaded();
    save(*settings, fastFood);
    EXPECT_TRUE(settings->payFirstFastFoodMode());
    EXPECT_EQ(store.getBool(QStringLiteral("pos_pay_first_fastfood_mode")), std::optional<bool>(true));

    ASSERT_TRUE(store.clear());
    // A stored false is an explicit choice, not a missing value, so switching the mode must leave
    // it alone.
    store.setBool(QStringLiteral("pos_pay_first_fastfood_mode"), false);
    settings = loaded();
    save(*settings, fastFood);
    EXPECT_FALSE(settings->payFirstFastFoodMode());
    EXPECT_EQ(store.getBool(QStringLiteral("pos_pay_first_fastfood_mode")), std::optional<bool>(false));
}

// A supervisor PIN stored in clear is replaced at load by a salted hash and a length, and the
// clear key is removed whatever becomes of the PIN.
TEST_F(SettingsFixture, LegacyPlainSupervisorPinIsMigrated)
{
    store.setString(QStringLiteral("pos_supervisor_pin"), QStringLiteral(" 4826 "));
    auto settings = loaded();
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin")));
    const QString hash = store.getString(QStringLiteral("pos_supervisor_pin_hash")).value_or(QString());
    // The encoded form is a 32-digit hex salt, a colon and a 64-digit hex digest: 32 + 1 + 64 =
    // 97.
    EXPECT_EQ(hash.size(), 97);
    EXPECT_EQ(settings->supervisorPinHash(), hash);
    // The length is that of the trimmed PIN. The raw text has six characters, two of them blanks.
    EXPECT_EQ(settings->supervisorPinLength(), 4);
    // The salt differs at each encoding, so no fixed hash can be expected. The digest is
    // recomputed from the salt before the colon and compared with the part after it.
    EXPECT_EQ(PosUser::hashPin(QStringLiteral("4826"), hash.section(u':', 0, 0)), hash.section(u':', 1, 1));

    // A refused PIN is dropped without a hash; a PIN beside a hash only loses its plain key.
    ASSERT_TRUE(store.clear());
    store.setString(QStringLiteral("pos_supervisor_pin"), QStringLiteral("1234"));
    settings = loaded();
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin")));
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin_hash")));
    EXPECT_TRUE(settings->supervisorPinHash().isEmpty());

    store.setString(QStringLiteral("pos_supervisor_pin"), QStringLiteral("9876"));
    // An existing hash is trimmed and kept without a check of its form, and the PIN beside it is
    // not hashed over it.
    store.setString(QStringLiteral("pos_supervisor_pin_hash"), QStringLiteral("  existing  "));
    // A stored length is limited on reading: 12 comes back as 8.
    store.setInt(QStringLiteral("pos_supervisor_pin_length"), 12);
    settings = loaded();
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin")));
    EXPECT_EQ(settings->supervisorPinHash(), u"existing");
    EXPECT_EQ(settings->supervisorPinLength(), 8);
}

// Follows the hash and length keys through a series of saves. What a blank PIN does depends on
// whether this same provider has already set one.
TEST_F(SettingsFixture, SavingTheSupervisorPin)
{
    auto settings = loaded();
    SettingsUpdate update;
    // The stored length is held between 4 and 8: nine digits give 8, and the two digits saved next
    // give 4.
    update.supervisorPin = QStringLiteral("123456789");
    save(*settings, update);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_supervisor_pin_length")), std::optional<qint64>(8));
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin")));
    update.supervisorPin = QStringLiteral("42");
    save(*settings, update);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_supervisor_pin_length")), std::optional<qint64>(4));

    // After a restart an empty PIN keeps the stored one; set again in this run, it clears it.
    const QString stored = store.getString(QStringLiteral("pos_supervisor_pin_hash")).value_or(QString());
    // The new provider has not set a PIN itself, so it takes a blank field as "keep what is
    // stored".
    settings = loaded();
    update.supervisorPin = QStringLiteral("  ");
    save(*settings, update);
    EXPECT_EQ(store.getString(QStringLiteral("pos_supervisor_pin_hash")), std::optional<QString>(stored));
    // Setting a PIN through this provider changes the meaning of the next blank: it now erases the
    // PIN.
    update.supervisorPin = QStringLiteral("4826");
    save(*settings, update);
    update.supervisorPin = QString();
    save(*settings, update);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin_hash")));
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin_length")));
    // With both keys gone the length getter falls back to 4, not 0.
    EXPECT_EQ(settings->supervisorPinLength(), 4);

    // A refused PIN removes any stored one, also after a restart.
    update.supervisorPin = QStringLiteral("4826");
    save(*settings, update);
    // The reload puts the provider back in the state where a blank would keep the PIN. A refused
    // PIN removes it all the same.
    settings = loaded();
    update.supervisorPin = QStringLiteral("0000");
    save(*settings, update);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_supervisor_pin_hash")));
    EXPECT_TRUE(settings->supervisorPinHash().isEmpty());
}

// Cached lists and the choices made from them belong to one tenant. The load compares the stored
// slug with the one derived from the current settings and drops them all on a mismatch.
TEST_F(SettingsFixture, CachesOfAnotherTenantAreDropped)
{
    const QString warehouses = QStringLiteral(R"([{"id":3,"label":"Dépôt","town":"Fès"}])");
    const QString accounts = QStringLiteral(R"([{"id":"5","ref":"CAISSE1","label":"Caisse","clos":0}])");
    // Rebuilds the whole store on each call, so cases do not leak into each other. A failed ASSERT
    // inside the lambda leaves the lambda only, and the test goes on.
    const auto seed = [&](const QString& slug) {
        ASSERT_TRUE(store.clear());
        store.setString(QStringLiteral("pos_company_name"), QStringLiteral("Boutique Nord"));
        store.setString(QStringLiteral("pos_cached_tenant_slug"), slug);
        store.setString(QStringLiteral("pos_cached_warehouses"), warehouses);
        store.setString(QStringLiteral("pos_cached_bank_accounts"), accounts);
        store.setInt(QStringLiteral("pos_dolibarr_warehouse_id"), 3);
        store.setInt(QStringLiteral("pos_dolibarr_cash_account_id"), 5);
        store.setInt(QStringLiteral("pos_dolibarr_card_account_id"), 9);
        store.setString(QStringLiteral("pos_selected_card_account_name"), QStringLiteral("Banque"));
    };

    // "Boutique Nord" gives the slug boutique_nord, equal to the stored one, so the caches are
    // kept.
    seed(QStringLiteral("boutique_nord"));
    auto settings = loaded();
    ASSERT_EQ(settings->availableWarehouses().size(), 1u);
    ASSERT_EQ(settings->availableBankAccounts().size(), 1u);
    // Missing names are looked up by id in the cached lists: warehouse 3 gives its label with the
    // town in brackets, and cash account 5 matches although its id is a string in the JSON. Card
    // account 9 is not in the list, so its stored name is used.
    EXPECT_EQ(settings->selectedWarehouseName(), u"Dépôt (Fès)");
    EXPECT_EQ(settings->selectedCashAccountName(), u"Caisse");
    EXPECT_EQ(settings->selectedCardAccountName(), u"Banque");
    EXPECT_FALSE(store.contains(QStringLiteral("pos_selected_warehouse_name"))); // derived names are not written

    // Same company, foreign slug: the ids 3, 5 and 9 were chosen from the other tenant's data, so
    // they go together with the lists.
    seed(QStringLiteral("autre_client"));
    settings = loaded();
    EXPECT_TRUE(settings->availableWarehouses().empty());
    EXPECT_TRUE(settings->availableBankAccounts().empty());
    EXPECT_EQ(settings->dolibarrWarehouseId(), 0);
    EXPECT_EQ(settings->dolibarrCashAccountId(), 0);
    EXPECT_EQ(settings->dolibarrCardAccountId(), 0);
    EXPECT_TRUE(settings->selectedCardAccountName().isEmpty());
    // The keys must be removed, not just reset to zero or blank, or the stale choice would still
    // count as stored.
    for (const char* key : {"pos_cached_warehouses", "pos_cached_bank_accounts", "pos_cached_tenant_slug",
                            "pos_dolibarr_warehouse_id", "pos_dolibarr_cash_account_id", "pos_dolibarr_card_account_id",
                            "pos_selected_card_account_name"})
        EXPECT_FALSE(store.contains(QString::fromLatin1(key))) << key;

    // Demonstration lists count as stale too, unless the station talks to the demonstration server.
    seed(QStringLiteral("boutique_nord"));
    // The slug matches this time, so the stored warehouse name alone is what makes the lists
    // stale.
    store.setString(QStringLiteral("pos_selected_warehouse_name"), QStringLiteral("Entrepôt MORVEL"));
    EXPECT_TRUE(loaded()->availableWarehouses().empty());
}

// A damaged cache must not fail the load: the list stays empty and the reason goes to the log.
TEST_F(SettingsFixture, UnreadableCachedListsStayEmptyAndAreLogged)
{
    store.setString(QStringLiteral("pos_cached_warehouses"), QStringLiteral("{pas du json"));
    // This is valid JSON, but its elements are numbers where the list needs objects. The
    // warehouses value above is not JSON at all.
    store.setString(QStringLiteral("pos_cached_bank_accounts"), QStringLiteral("[1, 2]"));
    // The capture has to be in place before the load, since that is when the messages are written.
    LogCapture log;
    auto settings = loaded();
    EXPECT_TRUE(settings->availableWarehouses().empty());
    EXPECT_TRUE(settings->availableBankAccounts().empty());
    EXPECT_TRUE(log.joined().contains(QStringLiteral("Error loading cached warehouses: ")));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("Error loading cached bank accounts: ")));
    EXPECT_TRUE(settings->isLoaded());
}

// Values here are read differently depending on another key, or on whether their own key exists.
TEST_F(SettingsFixture, LoadingRulesThatDependOnOtherSettings)
{
    store.setString(QStringLiteral("pos_company_name"), QStringLiteral("Café Atlas"));
    store.setString(QStringLiteral("pos_receipt_header"), QStringLiteral("  Café Atlas "));
    store.setString(QStringLiteral("printer_type"), QStringLiteral("network"));
    store.setString(QStringLiteral("printer_ip"), QStringLiteral("   "));
    auto settings = loaded();
    // A receipt header that equals the company name once trimmed reads as empty.
    EXPECT_TRUE(settings->receiptHeader().isEmpty());
    // A network printer with a blank address reads as a system printer. The correction is made in
    // memory, and the stored type stays as it was.
    EXPECT_EQ(settings->printerType(), u"system");
    EXPECT_EQ(store.getString(QStringLiteral("printer_type")), std::optional<QString>(QStringLiteral("network")));
    EXPECT_EQ(settings->customerDisplayLine1(), u"Café Atlas");

    // Absent and empty differ: without the key the line takes the company name, while a stored
    // empty line stays empty.
    store.setString(QStringLiteral("pos_customer_display_line1"), QString());
    EXPECT_TRUE(loaded()->customerDisplayLine1().isEmpty());
}

// The path is trimmed on reading. A blank path in an update deletes the key, and the getter then
// returns no value, not an empty string.
TEST_F(SettingsFixture, LogoPathBlankRemovesTheKey)
{
    store.setString(QStringLiteral("pos_company_logo_path"), QStringLiteral(" /srv/logo.png "));
    auto settings = loaded();
    EXPECT_EQ(settings->companyLogoPath(), std::optional<QString>(QStringLiteral("/srv/logo.png")));
    SettingsUpdate update;
    update.companyLogoPath = QStringLiteral("   ");
    save(*settings, update);
    EXPECT_EQ(settings->companyLogoPath(), std::nullopt);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_company_logo_path")));
}

// The stored print mode is worked out when a save carries at least one of the two receipt flags,
// and the flag left out takes its current value. With the dialog on the mode is preview; with it
// off, automatic printing chooses between direct and disabled.
TEST_F(SettingsFixture, PrintModeFollowsTheTwoReceiptFlags)
{
    struct Case {
        std::optional<bool> dialog;
        std::optional<bool> autoPrint;
        bool storedAutoPrint;
        QString mode;
    };
    const std::vector<Case> cases = {
        {false, std::nullopt, false, QStringLiteral("disabled")},
        {false, std::nullopt, true, QStringLiteral("direct")},
        {std::nullopt, true, false, QStringLiteral("preview")},
        {false, true, false, QStringLiteral("direct")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store.clear());
        store.setBool(QStringLiteral("pos_auto_print_receipt_after_sale"), c.storedAutoPrint);
        auto settings = loaded();
        SettingsUpdate update;
        update.displayReceiptPrintDialog = c.dialog;
        update.autoPrintReceiptAfterSale = c.autoPrint;
        save(*settings, update);
        EXPECT_EQ(store.getString(QStringLiteral("pos_print_mode")), std::optional<QString>(c.mode));
        EXPECT_EQ(settings->printMode(), c.mode);
    }
    ASSERT_TRUE(store.clear());
    auto settings = loaded();
    // This update carries neither flag, so the mode must not be computed or written.
    SettingsUpdate other;
    other.printTaxBreakdown = false;
    save(*settings, other);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_print_mode")));
}

// Counts the calls that start and stop the periodic sync. A save acts on it only when a value the
// sync depends on has really changed.
TEST_F(SettingsFixture, ErpChangesRestartOrStopThePeriodicSync)
{
    auto settings = loaded();
    SettingsUpdate erp;
    erp.dolibarrUrl = QStringLiteral("https://erp.example.ma/boutique");
    erp.dolibarrApiKey = QStringLiteral("cle");
    save(*settings, erp);
    // The default interval of 15 seconds is passed to the start call.
    EXPECT_EQ(syncStarts, std::vector<qint64>{15});
    save(*settings, erp); // nothing changed
    EXPECT_EQ(syncStarts.size(), 1u);
    EXPECT_EQ(syncStops, 0);

    SettingsUpdate url;
    url.dolibarrUrl = QStringLiteral("https://erp2.example.ma/boutique");
    // A new address with the same key restarts the sync at the unchanged interval. The extra
    // brackets below keep the macro from splitting the list at its comma.
    save(*settings, url);
    EXPECT_EQ(syncStarts, (std::vector<qint64>{15, 15}));

    SettingsUpdate stop;
    // An interval of 0 turns the sync off. Saving 0 again changes nothing, so there is no second
    // stop.
    stop.syncIntervalSeconds = 0;
    save(*settings, stop);
    EXPECT_EQ(syncStops, 1);
    save(*settings, stop);
    EXPECT_EQ(syncStops, 1);

    SettingsUpdate cleared;
    // The interval goes from 0 to 30, but the address is cleared in the same save. The link is
    // then incomplete, so the sync is stopped once more and not started.
    cleared.syncIntervalSeconds = 30;
    cleared.dolibarrUrl = QString();
    save(*settings, cleared);
    EXPECT_EQ(syncStops, 2);
    EXPECT_EQ(syncStarts.size(), 2u);
}

// A save notifies even when it changes nothing.
TEST_F(SettingsFixture, EmptySaveWritesNothingAndNotifiesOnce)
{
    auto settings = loaded();
    // Taken after the load, because the load itself writes a few keys.
    const QVariantMap before = store.getAll();
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    save(*settings, SettingsUpdate{});
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(store.getAll(), before);
}

// Secrets found under plain keys are moved to the vault at load, and a save sends new ones
// straight there.
TEST_F(SettingsFixture, SecretsGoToTheVaultOnly)
{
    store.setString(QStringLiteral("smtp_password"), QStringLiteral("ancien mot"));
    store.setString(QStringLiteral("pos_dolibarr_api_key"), QStringLiteral("ancienne-cle"));
    auto settings = loaded();
    EXPECT_EQ(settings->smtpPassword(), u"ancien mot");
    EXPECT_EQ(settings->dolibarrApiKey(), u"ancienne-cle");
    EXPECT_FALSE(store.contains(QStringLiteral("smtp_password")));
    EXPECT_FALSE(store.contains(QStringLiteral("pos_dolibarr_api_key")));
    // The vault keeps its own entry in this same store under a prefixed key, so it is the plain
    // key that must be gone, not every trace of the secret.
    EXPECT_TRUE(store.contains(QStringLiteral("sec_v1_pos_smtp_password")));

    SettingsUpdate update;
    // Outer blanks may be part of a password or API key, so both are kept to the letter. The
    // webhook secrets are trimmed.
    update.smtpPassword = QStringLiteral("  avec blancs  ");
    update.dolibarrApiKey = QStringLiteral(" cle ");
    update.glovoWebhookSecret = QStringLiteral("  glovo  ");
    update.yassirWebhookSecret = QStringLiteral(" yassir");
    save(*settings, update);
    EXPECT_EQ(vault.readSecret(QStringLiteral("pos_smtp_password")), std::optional<QString>(QStringLiteral("  avec blancs  ")));
    EXPECT_EQ(vault.readSecret(QStringLiteral("dolibarr_api_key")), std::optional<QString>(QStringLiteral(" cle ")));
    EXPECT_EQ(vault.readSecret(QStringLiteral("pos_glovo_webhook_secret")), std::optional<QString>(QStringLiteral("glovo")));
    EXPECT_EQ(settings->yassirWebhookSecret(), u"yassir");
    // Looks through the values of all keys, the vault's entries included, for a readable fragment.
    // A trimmed copy would be found too.
    for (const QVariant& value : store.getAll())
        EXPECT_FALSE(value.toString().contains(QStringLiteral("blancs")) || value.toString().contains(QStringLiteral("glovo")));
    for (const char* plain : {"pos_smtp_password", "dolibarr_api_key", "pos_glovo_webhook_secret", "pos_yassir_webhook_secret"})
        EXPECT_FALSE(store.contains(QString::fromLatin1(plain))) << plain;

    settings = loaded();
    EXPECT_EQ(settings->smtpPassword(), u"  avec blancs  ");
    EXPECT_EQ(settings->glovoWebhookSecret(), u"glovo");
}

// A secret that cannot be stored fails the whole save, yet the other settings are already written
// and are not rolled back. No change is announced.
TEST_F(SettingsFixture, SecretThatCannotBeKeptFailsTheSaveWithoutNotifying)
{
    // A regular file stands where the vault would need a directory, so no path below it can be
    // created. This does not depend on the access rights of the account running the tests.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SecureLocalVault unusable(access, {dir.filePath(QStringLiteral("blocker/vault")), false});
    SettingsProvider::Services s = services();
    s.vault = &unusable;
    SettingsProvider settings(s);
    ASSERT_TRUE(settings.loadSettings().success);
    QSignalSpy spy(&settings, &SettingsProvider::changed);
    SettingsUpdate update;
    update.companyName = QStringLiteral("Boutique");
    update.smtpPassword = QStringLiteral("secret");
    // Called directly because the failed result is what is examined. Its message names the
    // secret's key.
    const SettingsResult result = settings.saveSettings(update);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.contains(QStringLiteral("pos_smtp_password")));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(store.getString(QStringLiteral("pos_company_name")), std::optional<QString>(QStringLiteral("Boutique")));
    // There is no fallback: neither a protected entry nor a plain copy may be left behind.
    EXPECT_FALSE(store.contains(QStringLiteral("sec_v1_pos_smtp_password")));
    EXPECT_FALSE(store.contains(QStringLiteral("pos_smtp_password")));
}

// The system's real autostart state is compared with the setting after the load, from the event
// loop.
TEST_F(SettingsFixture, StartAtLoginIsRegisteredAndReadBackLate)
{
    auto settings = loaded(false);
    SettingsUpdate update;
    update.launchOnStartup = true;
    save(*settings, update);
    EXPECT_TRUE(autoStart.isEnabled());

    // The entry disappeared behind our back: the next start shows the setting off, key untouched.
    ASSERT_TRUE(autoStart.setEnabled(false));
    settings = loaded(false);
    // Straight after the load the stored value still shows, and the correction comes with
    // settle(). The spy is attached in between, so it counts that late notification alone.
    EXPECT_TRUE(settings->launchOnStartup());
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    settle();
    EXPECT_FALSE(settings->launchOnStartup());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(store.getBool(QStringLiteral("pos_launch_on_startup")), std::optional<bool>(true));
}

// The system default printer is looked up after the load and stored, but only while no printer has
// been chosen.
TEST_F(SettingsFixture, BlankSystemPrinterIsFilledFromTheSystemDefault)
{
    defaultPrinter = QStringLiteral("HP_LaserJet");
    auto settings = loaded(false);
    settle();
    EXPECT_EQ(settings->selectedSystemPrinter(), u"HP_LaserJet");
    EXPECT_EQ(store.getString(QStringLiteral("pos_selected_system_printer")), std::optional<QString>(QStringLiteral("HP_LaserJet")));

    // The name stored by the first run now counts as the choice, so a new system default does not
    // replace it.
    defaultPrinter = QStringLiteral("Autre");
    settings = loaded(false);
    settle();
    EXPECT_EQ(settings->selectedSystemPrinter(), u"HP_LaserJet");

    ASSERT_TRUE(store.clear());
    // With true passed to loaded(), the lookup does not fill the blank, even though a default
    // printer is available.
    auto testRun = loaded(true);
    settle();
    EXPECT_TRUE(testRun->selectedSystemPrinter().isEmpty());
}

// The provider feeds its thresholds to functions shared by all kitchen orders, so a save takes
// effect on them at once.
TEST_F(SettingsFixture, KitchenOrderLatenessFollowsTheSettings)
{
    SettingsProvider::Services s = services();
    s.installKitchenThresholds = true;
    {
        SettingsProvider settings(s);
        ASSERT_TRUE(settings.loadSettings().success);
        EXPECT_EQ(KitchenOrder::defaultWarningMinutesProvider(), 8);
        SettingsUpdate update;
        update.kdsWarningMinutes = 4;
        update.kdsUrgentMinutes = 9;
        save(settings, update);
        EXPECT_EQ(KitchenOrder::defaultWarningMinutesProvider(), 4);
        EXPECT_EQ(KitchenOrder::defaultUrgentMinutesProvider(), 9);
    }
    EXPECT_EQ(KitchenOrder::defaultWarningMinutesProvider(), 8);
    EXPECT_EQ(KitchenOrder::defaultUrgentMinutesProvider(), 15);
}

} // namespace
