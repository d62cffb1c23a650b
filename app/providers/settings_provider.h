#pragma once

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/hardware/paper_size_width.h"
#include "core/hardware/station_printer_config.h"
#include "app/models/dolibarr_bank_account.h"
#include "app/models/dolibarr_warehouse.h"
#include "models/kitchen_enums.h"
#include "models/restaurant_visual_identity.h"
#include "models/table_access_policy.h"
#include "models/waiter_pay_config.h"
#include "core/services/station_settings.h"
#include "core/services/station_settings_enums.h"
#include "core/services/station_settings_keys.h"
#include "providers/settings_provider_update.h"

class AutoStartService;
class DatabaseSettings;
class HardwareIdService;
class PosDatabase;
class PreferenceStore;
class SecureLocalVault;

// The station's settings: one field per setting, read synchronously by every screen and service
// (plain field reads, no store access). Only this class reads or writes the settings' preference
// keys; the four secrets live in the vault. Every change goes through saveSettings or a
// dedicated setter, which persists before it emits changed() once.
//
// Lives on the UI thread. A value stored with another kind than its key's (text under an integer
// key, say) reads as the key's default, as if it were missing; only doubles also accept integers.
class SettingsProvider : public StationSettings {
    Q_OBJECT

public:
    // What the store works with; the process's instance uses the process's services.
    struct Services {
        PreferenceStore* preferences = nullptr;
        SecureLocalVault* vault = nullptr;
        HardwareIdService* hardwareId = nullptr;
        AutoStartService* autoStart = nullptr;
        // Hands out the fiscal ticket references; without it none can be drawn (the call throws).
        PosDatabase* database = nullptr;
        bool testRun = false;
        // Register the kitchen-order lateness thresholds (the process's instance only).
        bool installKitchenThresholds = false;
        std::function<void(bool)> setSoundsEnabled;
        std::function<void(bool)> setDarkMode;
        std::function<QFuture<std::optional<QString>>()> defaultSystemPrinter;
        // Starts the periodic ERP synchronisation with its first run one interval from now.
        std::function<void(qint64 seconds)> startPeriodicSync;
        std::function<void()> stopPeriodicSync;
        std::function<void(const RestaurantVisualIdentity&)> broadcastVisualIdentity;
        // Setup completion and resets.
        // The receipt printer's paper width (the printer service also keeps it).
        std::function<void(PaperSizeWidth)> setPreferredWidth;
        // One full ERP synchronisation; its own failures are reported by the ERP service.
        std::function<QFuture<bool>()> syncAll;
    };

    static SettingsProvider& instance();
    static Services defaultServices();

    explicit SettingsProvider(Services services, QObject* parent = nullptr);

    // Where the dark flag goes when settings load or change (the theme, which sits above the
    // state holders, is handed in by the start-up); applied at once with the current flag.
    void setDarkModeSink(std::function<void(bool)> sink);
    ~SettingsProvider() override;

    SettingsResult loadSettings();
    SettingsResult saveSettings(const SettingsUpdate& update);

    bool isLoaded() const { return _isLoaded; }
    bool isSetupCompleted() const { return _isSetupCompleted; }

#define KAVRI_SETTING_GETTER(type, name, key, fallback, rule) \
    type name() const { return _##name; }
    KAVRI_SETTINGS_ALL(KAVRI_SETTING_GETTER)
#undef KAVRI_SETTING_GETTER

    QString stationCode() const { return _stationCode; }
    bool launchOnStartup() const { return _launchOnStartup; }
    bool isDarkMode() const { return _isDarkMode; }
    QString appLocaleCode() const { return _appLocaleCode; }
    PosOperatingMode posOperatingMode() const { return _posOperatingMode; }
    DeviceRole deviceRole() const { return _deviceRole; }
    bool payFirstFastFoodMode() const { return _payFirstFastFoodMode; }
    WaiterTableAccessMode waiterTableAccessMode() const { return _waiterTableAccessMode; }
    bool soundsMaster() const { return _soundsMaster; }
    QString smtpPassword() const { return _smtpPassword; }
    PaperSizeWidth printerWidth() const { return _printerWidth; }
    std::optional<QString> companyLogoPath() const { return _companyLogoPath; }
    QString androidPrinterTransport() const { return _androidPrinterTransport; }
    QString barcodeType() const { return _barcodeType; }
    QString dolibarrApiKey() const { return _dolibarrApiKey; }
    QString glovoWebhookSecret() const { return _glovoWebhookSecret; }
    QString yassirWebhookSecret() const { return _yassirWebhookSecret; }

    QString supervisorPinHash() const { return _supervisorPinHash; }
    qint64 supervisorPinLength() const { return _supervisorPinLength; }
    QString printMode() const { return _printMode; }
    QString lastBackupAt() const { return _lastBackupAt; }
    QString adminRecoveryCodeHash() const { return _adminRecoveryCodeHash; }
    std::vector<DolibarrWarehouse> availableWarehouses() const { return _availableWarehouses; }
    std::vector<DolibarrBankAccount> availableBankAccounts() const { return _availableBankAccounts; }
    // A copy of the kitchen-station printer map.
    StationPrinterConfigMap stationPrinters() const { return _stationPrinters; }
    RestaurantVisualIdentity visualIdentity() const { return _visualIdentity; }

    static QString defaultScalePort() { return QStringLiteral("/dev/tty.usbserial"); }

    // Value rules: pure functions of their arguments.

    // "bluetooth", "usb", "sunmi" or "network" (anything unrecognised).
    static QString _normalizeAndroidPrinterTransport(const QString& value);
    // Stored form of a supervisor PIN: 32 hex digits of fresh salt, ":", 64 hex digits of hash.
    static QString _encodeSupervisorPinHash(const QString& pin);
    static bool isDolibarrConfigured(const QString& dolibarrUrl, const QString& apiKey);
    // "QR" when the text holds QR, else "CODE128".
    static QString normalizeBarcodeType(const QString& value);
    // "ar" or "fr".
    static QString normalizeLocale(const QString& value);
    // The PINs never accepted as supervisor PIN.
    static bool isRefusedSupervisorPin(const QString& pin);

    // Derived getters.
    BusinessMode businessMode() const { return businessModeOf(_posOperatingMode); }
    QString activeTenantSlug() const { return tenantSlugFor(_dolibarrUrl, _companyName); }
    bool isDolibarrEnabled() const { return isDolibarrConfigured(_dolibarrUrl, _dolibarrApiKey); }

    // Operating modes and device roles: the one place that answers which flow applies.
    bool isTableServiceMode() const { return _posOperatingMode == PosOperatingMode::restaurant; }
    bool isFastFoodMode() const { return _posOperatingMode == PosOperatingMode::fastFood; }
    bool isAutoPartsMode() const { return _posOperatingMode == PosOperatingMode::autoParts; }
    // The stored switch, except never in a supermarket.
    bool useFloorPlans() const { return _posOperatingMode != PosOperatingMode::supermarket && _useFloorPlans; }
    bool hasFloorPlanWorkspace() const;
    bool isHospitalityMode() const;
    bool isKioskMode() const { return _deviceRole == DeviceRole::kioskClient; }
    bool isKdsMode() const { return _deviceRole == DeviceRole::kdsCuisine; }
    bool isOrderCallingMode() const { return _deviceRole == DeviceRole::orderCallingScreen; }
    bool isVisualLayout() const { return _posLayoutMode == u"visual"; }
    bool isCategoriesFirstMode() const { return _catalogDisplayMode == u"categoriesFirst"; }

    SettingsResult setOperatingMode(PosOperatingMode mode);
    SettingsResult setBusinessMode(BusinessMode mode);
    SettingsResult applyMetierPreset(BusinessMode mode);
    SettingsResult setDeviceRole(DeviceRole role);
    SettingsResult setPosLayoutMode(const QString& mode);
    SettingsResult setCatalogDisplayMode(const QString& mode);

    // ERP warehouse, accounts and link.
    // The ERP warehouse when one is chosen, else the local default warehouse.
    qint64 warehouseId() const { return _dolibarrWarehouseId >= 1 ? _dolibarrWarehouseId : _defaultWarehouseId; }
    SettingsResult setWarehouse(qint64 id, const QString& name);
    // Memory and listeners change at once; the cache is written right after, on the event loop.
    void setAvailableWarehouses(const std::vector<DolibarrWarehouse>& warehouses, bool preserveSelectedId = false);
    void setAvailableBankAccounts(const std::vector<DolibarrBankAccount>& accounts);
    SettingsResult setDolibarrDefaultClientId(qint64 id);
    bool shouldPushSalesDirectlyToDolibarr() const;

    // Walk-in customer and VAT.
    bool isCustomerPassager(std::optional<qint64> customerId, const QString& customerName = QString()) const;

    // Money and lists.
    QString currencySymbol() const;
    QString asciiCurrencySymbol() const;
    QStringList scalePricePrefixList() const;
    QStringList deliveryDriversList() const;

    // Counters. A call number is handed out only once it is stored, so no number is given twice,
    // also across a restart; none when the counter cannot be stored.
    std::optional<qint64> nextDailyCallNumber();
    SettingsResult resetDailyOrderCounter();
    // Allocated by the database in its own transaction, so a reference is never handed out twice,
    // also across a restart; throws when the database cannot allocate one.
    QString nextMonotonicFiscalTicketRef(const QString& prefix = QStringLiteral("TK"),
                                         const std::optional<QString>& stationCode = std::nullopt);

    // Store supervisor PIN.
    bool verifySupervisorPin(const QString& pin) const;
    bool hasSupervisorPin() const { return !_supervisorPinHash.isEmpty(); }
    static bool _constantTimeEquals(const QString& a, const QString& b);

    // Receipts and venue policies.
    QString effectiveReceiptFooter() const;
    // The visual identity's brand name, else the company name, else "KAVRI RESTO".
    QString effectiveRestaurantBrandName() const;
    // Stores the map, then holds it and notifies; a failed write is logged and answers false,
    // leaving the stored map in force.
    bool saveStationPrinters(const StationPrinterConfigMap& printers);
    // The station's printer, or a default one on the main receipt printer (not stored).
    StationPrinterConfig printerConfigForStation(KitchenStation station) const;
    // Stores the identity, holds it, notifies, then shares it with the store network unless it
    // came from there. False when the preference file refused the write: an identity edited here
    // is then neither held nor shared; one from the store network is held all the same.
    bool saveVisualIdentity(const RestaurantVisualIdentity& identity, bool fromMesh = false);
    WaiterPayConfig waiterPayConfig() const;
    TableAccessConfig tableAccessConfig() const;

    // Small setters: each stores its key, then notifies.
    SettingsResult setAppLocale(const QString& code);
    SettingsResult setDarkMode(bool value);
    SettingsResult recordLastBackupAt(const QDateTime& time);
    SettingsResult setAdminRecoveryCodeHash(const QString& hash);

    // What the database reads of the settings (warehouse, stock rule, station); handed to
    // PosDatabase::setSettings. Lives as long as this store.
    DatabaseSettings& databaseSettings();

    // Setup completion and resets.
    // The first-run wizard's answers.
    struct SetupAnswers {
        bool allowLanHttp = false;
        bool autoCut = true;
        std::vector<DolibarrBankAccount> bankAccounts;
        bool cashDrawerEnabled = true;
        QString companyAddress;
        QString companyEmail;
        QString companyIce;
        QString companyIf;
        QString companyName;
        QString companyPatente;
        QString companyPhone;
        QString companyRc;
        QString currency;
        double defaultVatRate = 20.0;
        DeviceRole deviceRole = DeviceRole::masterPos;
        QString dolibarrApiKey;
        QString dolibarrUrl;
        bool isDolibarrEnabled = false;
        bool isVatDisabled = false;
        bool launchOnStartup = false;
        QString masterServerIp;
        PosOperatingMode operatingMode = PosOperatingMode::retail;
        QString paperWidth = QStringLiteral("80mm");
        bool quickBarCashMode = false;
        bool removeVatForPassager = false;
        bool soundsEnabled = true;
        QString stationName;
        bool syncNow = false;
        bool useFloorPlans = false;
        std::vector<DolibarrWarehouse> warehouses;
        std::optional<bool> payFirstFastFoodMode;
        std::optional<qint64> selectedWarehouseId;
        std::optional<qint64> selectedCashAccountId;
        std::optional<qint64> selectedCardAccountId;
    };
    // Commits the wizard's answers. The settings and the notification are done when this returns;
    // the future also covers the first ERP synchronisation when one was asked for. A failed write
    // ends the operation with its message (what was written before it stays written).
    QFuture<SettingsResult> completeSetup(const SetupAnswers& answers);
    // A final save of the wizard that stopped after completeSetup marked the station set up: it
    // is not set up (now and at the next start), so that the wizard comes back with its message;
    // what was written stays for the next attempt.
    SettingsResult markSetupIncomplete();
    // Back to the wizard: the company identity and the ERP selections go, the technical settings stay.
    SettingsResult resetSetup();
    // The settings half of the factory reset: the preference store is emptied and every setting
    // returns to the value of a newly created store.
    SettingsResult resetEverything();

private:
    bool loadSecrets(QString* error);
    bool loadSupervisorPin(const QVariantMap& stored, QString* error);
    // A code of this installation's own, for a secondary till still on the first station's.
    static QString drawOwnStationCode();
    // A secondary till on "C01", the code every station starts on: it would number its tickets
    // as the master does, and the master would drop its sales as ones it holds.
    // Tills and kiosks other than the master number their sales under their own code.
    bool _isSecondaryOnTheFirstStationCode() const
    {
        return (_deviceRole == DeviceRole::secondaryPos || _deviceRole == DeviceRole::kioskClient) && _stationCode == QStringLiteral("C01");
    }
    bool loadErpCaches(const QVariantMap& stored, QString* error);
    void askLateAnswers();
    SettingsResult saveSupervisorPin(const QString& pin);
    void restartPeriodicSync();
    // Writes the key, and only then holds the value in `field` and notifies.
    SettingsResult storeAndNotify(const QString& key, const QString& value, QString& field);
    void cacheWarehouses(bool preserveSelectedId);
    void cacheBankAccounts();
    // Setup completion and resets.
    void resetFieldsToDefaults();

    bool writeValue(const QString& key, const QVariant& value);
    bool removeKey(const QString& key);
    bool writeSecret(const QString& name, const QString& value, const QStringList& legacyKeys, QString* error);

    Services _services;
    bool _isLoaded = false;
    bool _isSetupCompleted = false;

#define KAVRI_SETTING_FIELD(type, name, key, fallback, rule) type _##name = fallback;
    KAVRI_SETTINGS_ALL(KAVRI_SETTING_FIELD)
#undef KAVRI_SETTING_FIELD

    QString _stationCode = QStringLiteral("C01");
    bool _launchOnStartup = false;
    bool _isDarkMode = true;
    QString _appLocaleCode = QStringLiteral("fr");
    PosOperatingMode _posOperatingMode = PosOperatingMode::retail;
    DeviceRole _deviceRole = DeviceRole::masterPos;
    bool _useFloorPlans = false;
    bool _payFirstFastFoodMode = false;
    WaiterTableAccessMode _waiterTableAccessMode = WaiterTableAccessMode::allAccess;
    bool _soundsMaster = true;
    QString _smtpPassword;
    PaperSizeWidth _printerWidth = PaperSizeWidth::mm80;
    std::optional<QString> _companyLogoPath;
    QString _androidPrinterTransport = QStringLiteral("network");
    QString _barcodeType = QStringLiteral("CODE128");
    QString _dolibarrApiKey;
    QString _glovoWebhookSecret;
    QString _yassirWebhookSecret;

    QString _supervisorPin;
    QString _supervisorPinHash;
    qint64 _supervisorPinLength = 4;
    QString _printMode = QStringLiteral("preview");
    QString _lastBackupAt;
    QString _adminRecoveryCodeHash;
    std::vector<DolibarrWarehouse> _availableWarehouses;
    std::vector<DolibarrBankAccount> _availableBankAccounts;
    StationPrinterConfigMap _stationPrinters = StationPrinterConfig::defaultConfigs();
    RestaurantVisualIdentity _visualIdentity = RestaurantVisualIdentity::defaults();
    std::unique_ptr<DatabaseSettings> _databaseSettings;
};
