/*
 * Builds the process-wide settings store from a bundle of service pointers and callbacks, so a
 * store given another bundle works with other services. The process's instance is also read from
 * outside: the database gets a settings link, and kitchen orders get their two lateness
 * thresholds. Both reach back into the store, so the destructor withdraws them. The remaining
 * functions are the shared write helpers and the rules that fold free text into the values the
 * settings accept.
 */
#include "providers/settings_provider.h"

#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "core/hardware/printer_service.h"
#include "core/platform/preference_store.h"
#include "core/services/auto_start_service.h"
#include "core/services/hardware_id_service.h"
#include "core/services/secure_local_vault.h"
#include "core/services/sound_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "models/kitchen_order.h"
#include "utils/log.h"

SettingsProvider& SettingsProvider::instance()
{
    static SettingsProvider provider(defaultServices());
    // The static initialiser runs once, at the first call, and has to follow the provider's
    // construction because the link it hands over refers to the finished store.
    static const bool handedOver = [] {
        PosDatabase::instance().setSettings(&provider.databaseSettings());
        return true;
    }();
    Q_UNUSED(handedOver)
    return provider;
}

SettingsProvider::Services SettingsProvider::defaultServices()
{
    Services services;
    services.database = &PosDatabase::instance();
    services.preferences = &PreferenceStore::instance();
    services.vault = &SecureLocalVault::instance();
    services.hardwareId = &HardwareIdService::instance();
    services.autoStart = &AutoStartService::instance();
    // Only the variable's presence counts: KAVRI_TEST_RUN=0 also makes a test run.
    services.testRun = qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
    services.installKitchenThresholds = true;
    services.defaultSystemPrinter = [] { return PrinterService::instance().getDefaultSystemPrinter(); };
    services.setSoundsEnabled = [](bool enabled) { SoundService::instance().enabled = enabled; };
    // A save restarts the timer without an immediate run; start-up and the sync-status holder
    // ask for their own runs.
    services.startPeriodicSync = [](qint64 seconds) { DolibarrSyncService::instance().startPeriodicSync(seconds, false); };
    services.stopPeriodicSync = [] { DolibarrSyncService::instance().stopPeriodicSync(); };
    // The first full synchronisation that an ERP setup waits for; its outcome is the service's
    // to report.
    services.syncAll = [] { return DolibarrSyncService::instance().syncAll().then([] { return true; }); };
    services.setPreferredWidth = [](PaperSizeWidth width) { PrinterService::instance().setPreferredWidth(width); };
    return services;
}

SettingsProvider::SettingsProvider(Services services, QObject* parent)
    : StationSettings(parent)
    , _services(std::move(services))
{
    // The two hooks belong to KitchenOrder as a whole and capture this store, so a second store
    // installing them would replace the first one's.
    if (_services.installKitchenThresholds) {
        // The lateness of every kitchen order follows the two settings at once, without the
        // order model knowing about the settings.
        KitchenOrder::defaultWarningMinutesProvider = [this] { return int(_kdsWarningMinutes); };
        KitchenOrder::defaultUrgentMinutesProvider = [this] { return int(_kdsUrgentMinutes); };
    }
}

SettingsProvider::~SettingsProvider()
{
    // Withdraws the link only if the database still holds this store's own; one set since by
    // another store stays. It has to happen before the members are destroyed, or the database
    // would keep a pointer to a freed object.
    if (_databaseSettings && _services.database && _services.database->settings() == _databaseSettings.get())
        _services.database->setSettings(nullptr);
    if (_services.installKitchenThresholds) {
        // Fixed minutes replace the lambdas that captured this store, so an order evaluated later
        // does not read a destroyed object.
        KitchenOrder::defaultWarningMinutesProvider = [] { return 8; };
        KitchenOrder::defaultUrgentMinutesProvider = [] { return 15; };
    }
}

bool SettingsProvider::writeValue(const QString& key, const QVariant& value)
{
    PreferenceStore& store = *_services.preferences;
    // The variant's type picks the stored kind, so callers must pass the kind the key is read as.
    // An unlisted type falls to text: an unsigned 7 is stored as "7", which an integer key then
    // reads as its default.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return store.setBool(key, value.toBool());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return store.setInt(key, value.toLongLong());
    case QMetaType::Double:
        return store.setDouble(key, value.toDouble());
    default:
        return store.setString(key, value.toString());
    }
}

bool SettingsProvider::removeKey(const QString& key)
{
    return _services.preferences->remove(key);
}

bool SettingsProvider::writeSecret(const QString& name, const QString& value, const QStringList& legacyKeys, QString* error)
{
    const VaultResult result = _services.vault->writeSecret(name, value, legacyKeys);
    if (!result.success)
        *error = result.message;
    return result.success;
}

QString SettingsProvider::normalizeBarcodeType(const QString& value)
{
    return value.trimmed().toUpper().contains(QStringLiteral("QR")) ? QStringLiteral("QR") : QStringLiteral("CODE128");
}

// Only the exact code counts after trimming and lowercasing: " AR " gives "ar", while "ar_MA"
// gives "fr".
QString SettingsProvider::normalizeLocale(const QString& value)
{
    return value.trimmed().toLower() == u"ar" ? QStringLiteral("ar") : QStringLiteral("fr");
}

bool SettingsProvider::isRefusedSupervisorPin(const QString& pin)
{
    // Compared as exact text, so callers trim first, as verifySupervisorPin does.
    static const QStringList refused = {QStringLiteral("1234"), QStringLiteral("5678"), QStringLiteral("0000"),
                                        QStringLiteral("1111"), QStringLiteral("000000"), QStringLiteral("123456")};
    return refused.contains(pin);
}
