/*
 * Refuses the write of one preference key at a time and checks that the provider reports failure
 * and keeps answering with what is stored. The pattern is the same throughout: load a provider,
 * try a change while a RefusingPreferences object is alive, then compare the live provider with
 * the earlier value or with a second provider loaded from the same store. That second provider
 * stands for the next start of the till. The refusing object sits in an inner block, so its
 * lifetime ends before the comparisons begin.
 */
#include "settings_fixture.h"

#include <QDateTime>

#include "refusing_preferences.h"

namespace {

// A write the preference file refuses (a full disk, a locked file) must leave the till working
// with the value that is stored: the one the next start reads, and the one the screen that was
// told of the failure still shows.
TEST_F(SettingsFixture, ARefusedWriteLeavesWhatTheTillUsesAsStored)
{
    struct Case {
        const char* name;
        // Only this key is refused, so it has to be the one the row's change writes; with another
        // key the change could succeed and the row would fail.
        const char* refusedKey;
        std::function<bool(SettingsProvider&)> change;
        // Turns the setting into text, whatever its type, so one loop can compare numbers, enums
        // and strings alike.
        std::function<QString(const SettingsProvider&)> read;
    };
    const auto saving = [](std::function<void(SettingsUpdate&)> fill) {
        // The returned function runs long after saving() has returned, so fill is captured by
        // copy; a reference would dangle.
        return [fill](SettingsProvider& s) {
            SettingsUpdate update;
            // Each of these updates also carries a company name, whose key is not refused. The
            // save must therefore report failure even when only one of the fields it was given is
            // turned down.
            update.companyName = QStringLiteral("Épicerie Atlas");
            fill(update);
            return s.saveSettings(update).success;
        };
    };
    // Seventeen significant digits are enough to tell any two doubles apart, so a slightly changed
    // rate cannot pass as the old one.
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    const Case cases[] = {
        {"default VAT rate", "pos_default_vat_rate", saving([](SettingsUpdate& u) { u.defaultVatRate = 10.0; }),
         [&](const SettingsProvider& s) { return number(s.defaultVatRate()); }},
        {"station code", "pos_station_code", saving([](SettingsUpdate& u) { u.stationCode = QStringLiteral("C07"); }),
         [](const SettingsProvider& s) { return s.stationCode(); }},
        {"dark skin", "pos_skin_dark_mode", saving([](SettingsUpdate& u) { u.isDarkMode = false; }),
         [](const SettingsProvider& s) { return QString::number(s.isDarkMode()); }},
        {"operating mode", "pos_operating_mode", saving([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::fastFood; }),
         [](const SettingsProvider& s) { return enumName(s.posOperatingMode()); }},
        {"device role", "pos_device_role", saving([](SettingsUpdate& u) { u.deviceRole = DeviceRole::kdsCuisine; }),
         [](const SettingsProvider& s) { return enumName(s.deviceRole()); }},
        {"paper width", "printer_width", saving([](SettingsUpdate& u) { u.printerWidth = PaperSizeWidth::mm58; }),
         [](const SettingsProvider& s) { return QString::number(int(s.printerWidth())); }},
        {"logo", "pos_company_logo_path", saving([](SettingsUpdate& u) { u.companyLogoPath = QStringLiteral("/srv/logo.png"); }),
         [](const SettingsProvider& s) { return s.companyLogoPath().value_or(QStringLiteral("<none>")); }},
        {"print mode", "pos_print_mode", saving([](SettingsUpdate& u) { u.displayReceiptPrintDialog = false; }),
         [](const SettingsProvider& s) { return s.printMode(); }},
        {"SMTP password", "sec_v1_pos_smtp_password", saving([](SettingsUpdate& u) { u.smtpPassword = QStringLiteral("n0uveau"); }),
         [](const SettingsProvider& s) { return s.smtpPassword(); }},
        {"ERP key", "sec_v1_dolibarr_api_key", saving([](SettingsUpdate& u) { u.dolibarrApiKey = QStringLiteral("cle-neuve"); }),
         [](const SettingsProvider& s) { return s.dolibarrApiKey(); }},
        {"language switch", "pos_app_locale", [](SettingsProvider& s) { return s.setAppLocale(QStringLiteral("ar")).success; },
         [](const SettingsProvider& s) { return s.appLocaleCode(); }},
        {"dark skin switch", "pos_skin_dark_mode", [](SettingsProvider& s) { return s.setDarkMode(false).success; },
         [](const SettingsProvider& s) { return QString::number(s.isDarkMode()); }},
        {"layout switch", "pos_layout_mode", [](SettingsProvider& s) { return s.setPosLayoutMode(QStringLiteral("standard")).success; },
         [](const SettingsProvider& s) { return s.posLayoutMode(); }},
        {"catalogue display switch", "pos_catalog_display_mode",
         [](SettingsProvider& s) { return s.setCatalogDisplayMode(QStringLiteral("direct")).success; },
         [](const SettingsProvider& s) { return s.catalogDisplayMode(); }},
        {"last backup time", "pos_last_backup_at", [](SettingsProvider& s) { return s.recordLastBackupAt(QDateTime::currentDateTime()).success; },
         [](const SettingsProvider& s) { return s.lastBackupAt(); }},
        {"active warehouse", "pos_dolibarr_warehouse_id",
         [](SettingsProvider& s) { return s.setWarehouse(7, QStringLiteral("Dépôt Fès")).success; },
         [](const SettingsProvider& s) { return QStringLiteral("%1 %2").arg(s.warehouseId()).arg(s.selectedWarehouseName()); }},
        {"ERP walk-in client", "pos_dolibarr_default_client_id", [](SettingsProvider& s) { return s.setDolibarrDefaultClientId(12).success; },
         [](const SettingsProvider& s) { return QString::number(s.dolibarrDefaultClientId()); }},
        {"kitchen station printers", "pos_station_printers_json",
         [](SettingsProvider& s) {
             // The edit is made on a local copy, so the provider can only learn of it through the
             // save. front() needs at least one station, which the provider must supply even
             // though the store has just been cleared.
             StationPrinterConfigMap printers = s.stationPrinters();
             printers.front().second.printerType = QStringLiteral("network");
             printers.front().second.printerIp = QStringLiteral("192.168.1.77");
             return s.saveStationPrinters(printers);
         },
         [](const SettingsProvider& s) { return s.stationPrinters().front().second.printerIp; }},
        {"visual identity", "pos_restaurant_visual_identity_json",
         [](SettingsProvider& s) {
             RestaurantVisualIdentity identity = s.visualIdentity();
             identity.brandName = QStringLiteral("Chez Nour");
             return s.saveVisualIdentity(identity);
         },
         [](const SettingsProvider& s) { return s.visualIdentity().brandName; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from an empty store, so a company name or setting written by an earlier
        // row cannot affect this one.
        ASSERT_TRUE(store.clear());
        darkFlag.reset();
        // Declared before the provider because the callback holds a reference to it, and so it
        // outlives the provider. It counts from construction on, which means that loading must not
        // broadcast an identity either.
        int shared = 0;
        SettingsProvider::Services s = services();
        s.broadcastVisualIdentity = [&shared](const RestaurantVisualIdentity&) { ++shared; };
        SettingsProvider settings(s);
        ASSERT_TRUE(settings.loadSettings().success);
        const QString before = c.read(settings);
        // Attached after loading, so only signals caused by the refused change are counted.
        QSignalSpy spy(&settings, &SettingsProvider::changed);
        {
            const RefusingPreferences locked{QString::fromLatin1(c.refusedKey)};
            EXPECT_FALSE(c.change(settings));
        }
        // An empty flag counts as dark, so only an explicit false fails the check below. It is
        // read before loaded() builds another provider, to keep that second load out of the
        // result.
        const bool themeDark = darkFlag.value_or(true);
        EXPECT_EQ(c.read(settings).toStdString(), before.toStdString());
        // The live provider agreeing with its old value is only half of the rule; a fresh provider
        // must read the same value from the store.
        EXPECT_EQ(c.read(*loaded()).toStdString(), before.toStdString());
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(shared, 0);
        EXPECT_TRUE(themeDark);
    }
}

// A new supervisor PIN whose hash is refused leaves the PIN in force that a restart keeps.
TEST_F(SettingsFixture, ARefusedSupervisorPinKeepsThePreviousOne)
{
    auto settings = loaded();
    SettingsUpdate update;
    // The two PINs differ in length, four digits against six, so the reported length also shows
    // which one is in force.
    update.supervisorPin = QStringLiteral("4826");
    save(*settings, update);
    update.supervisorPin = QStringLiteral("593107");
    {
        const RefusingPreferences locked{QStringLiteral("pos_supervisor_pin_hash")};
        EXPECT_FALSE(settings->saveSettings(update).success);
    }
    EXPECT_TRUE(settings->verifySupervisorPin(QStringLiteral("4826")));
    EXPECT_FALSE(settings->verifySupervisorPin(QStringLiteral("593107")));
    // The length has to stay with the hash it belongs to: a 6 here would mean the refused PIN had
    // been half adopted.
    EXPECT_EQ(settings->supervisorPinLength(), 4);
    EXPECT_TRUE(loaded()->verifySupervisorPin(QStringLiteral("4826")));
}

} // namespace

// Going back to the wizard forgets the shop's identity only as far as the file forgot it: a
// refused write leaves the till printing the identity the next start still reads.
TEST_F(SettingsFixture, ARefusedReturnToTheWizardKeepsTheIdentityTheFileKeeps)
{
    // Joins five values with a bar so that one comparison covers them all and neighbours cannot
    // run together. The values stored below would give 1|Épicerie Atlas|001234567000089|45123|4.
    const auto identity = [](const SettingsProvider& s) {
        return QStringList{QString::number(s.isSetupCompleted()), s.companyName(), s.companyIce(), s.companyPatente(),
                           QString::number(s.warehouseId())}
            .join(u'|')
            .toStdString();
    };
    // One round refuses the completed flag and the other refuses one of the identity fields, so
    // the reset is interrupted at two different keys.
    for (const char* refusedKey : {"pos_setup_completed", "pos_company_ice"}) {
        SCOPED_TRACE(refusedKey);
        ASSERT_TRUE(store.clear());
        // The identity is written straight to the store and the provider is loaded afterwards, so
        // it starts as a till whose setup is complete.
        store.setBool(QStringLiteral("pos_setup_completed"), true);
        store.setString(QStringLiteral("pos_company_name"), QStringLiteral("Épicerie Atlas"));
        store.setString(QStringLiteral("pos_company_ice"), QStringLiteral("001234567000089"));
        store.setString(QStringLiteral("pos_company_patente"), QStringLiteral("45123"));
        store.setInt(QStringLiteral("pos_dolibarr_warehouse_id"), 4);
        auto settings = loaded();
        {
            const RefusingPreferences locked{QString::fromLatin1(refusedKey)};
            EXPECT_FALSE(settings->resetSetup().success);
        }
        // Compares with a fresh load and not with the values from before the reset. Some fields
        // may have been forgotten, as long as the running till and the store agree on which.
        EXPECT_EQ(identity(*settings), identity(*loaded()));
    }
}
