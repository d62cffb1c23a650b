#include "config/settings_wiring.h"

#include "config/app_theme.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/customer_display_service.h"
#include "core/hardware/kitchen_ticket_settings.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/scale_service.h"
#include "core/services/backup_service.h"
#include "core/services/sound_service.h"
#include "providers/settings_provider.h"

SettingsWiring::SettingsWiring(SettingsProvider& settings)
    : _settings(settings)
{
}

void SettingsWiring::installIntoServices(PosDatabase* database, BackupService* backups, CustomerDisplayService* display)
{
    SettingsProvider* store = &_settings;
    _database = database;
    if (database) {
        database->setSettings(this);
        database->hospitality().setHospitalitySettings(this);
    }
    _settings.setDarkModeSink([](bool dark) { AppTheme::setDarkModeFlag(dark); });
    // A drawer opened without a sale is journalled in the station's audit trail.
    if (database)
        PrinterService::instance().setAuditLogger(
            [database](const QString& action, const QString& details, const QString& user, const QString& authorizedBy) {
                AuditLogOptions options;
                if (!authorizedBy.isEmpty())
                    options.authorizedBy = authorizedBy;
                database->recordAudit(action, details, user, options);
            });

    if (backups) {
        backups->setConfigSource([store] {
            BackupConfig config;
            config.autoBackupEnabled = store->autoBackupEnabled();
            config.autoBackupMirrorDir = store->autoBackupMirrorDir();
            config.lastBackupAt = store->lastBackupAt();
            return config;
        });
        backups->setLastBackupRecorder([store](const QDateTime& time) { store->recordLastBackupAt(time); });
    }

    if (display) {
        display->setSettingsReader([store] {
            CustomerDisplaySettings config;
            config.customerDisplayEnabled = store->customerDisplayEnabled();
            config.customerDisplayPort = store->customerDisplayPort();
            config.customerDisplayLine1 = store->customerDisplayLine1();
            config.customerDisplayLine2 = store->customerDisplayLine2();
            config.customerDisplayFormat = store->customerDisplayFormat();
            config.currency = store->currency();
            return config;
        });
    }
    PrinterService::instance().setSettingsReader([store] {
        PrinterSettings config;
        config.printerType = store->printerType();
        config.printerIp = store->printerIp();
        config.printerPort = static_cast<int>(store->printerPort());
        config.selectedSystemPrinter = store->selectedSystemPrinter();
        config.selectedUsbPrinterPath = store->selectedUsbPrinterPath();
        config.printMode = store->printMode();
        config.cashDrawerEnabled = store->cashDrawerEnabled();
        return config;
    });
    PrinterService::instance().setReceiptSettingsReader([store] {
        ReceiptSettings config;
        config.companyName = store->companyName();
        config.companyAddress = store->companyAddress();
        config.companyPhone = store->companyPhone();
        config.companyEmail = store->companyEmail();
        config.companyIce = store->companyIce();
        config.companyRc = store->companyRc();
        config.companyIf = store->companyIf();
        config.companyPatente = store->companyPatente();
        config.receiptHeader = store->receiptHeader();
        config.printLogo = store->printLogo();
        config.companyLogoPath = store->companyLogoPath();
        config.printAddressPhone = store->printAddressPhone();
        config.printTaxDetails = store->printTaxDetails();
        config.printOrderNumber = store->printOrderNumber();
        config.printDate = store->printDate();
        config.printCustomer = store->printCustomer();
        config.printCashier = store->printCashier();
        config.mergeItemsOnReceipt = store->mergeItemsOnReceipt();
        config.printItemPrice = store->printItemPrice();
        config.printItemCode = store->printItemCode();
        config.printKitchenNotesOnCustomerReceipt = store->printKitchenNotesOnCustomerReceipt();
        config.printItemDiscount = store->printItemDiscount();
        config.printTaxBreakdown = store->printTaxBreakdown();
        config.printPaymentDetails = store->printPaymentDetails();
        config.defaultDueDateDays = static_cast<int>(store->defaultDueDateDays());
        config.printBarcode = store->printBarcode();
        config.barcodeType = store->barcodeType();
        config.autoCut = store->autoCut();
        config.cashDrawerEnabled = store->cashDrawerEnabled();
        config.openDrawerOnCash = store->openDrawerOnCash();
        config.payFirstFastFoodMode = store->payFirstFastFoodMode();
        config.isHospitalityMode = store->isHospitalityMode();
        config.isFastFoodMode = store->isFastFoodMode();
        config.stationCode = store->stationCode();
        config.stationName = store->stationName();
        config.effectiveReceiptFooter = store->effectiveReceiptFooter();
        config.asciiCurrencySymbol = store->asciiCurrencySymbol();
        config.displayCurrencySymbol = store->currencySymbol();
        config.receiptCopies = int(std::clamp<qint64>(store->numberOfCopies(), 1, 5));
        return config;
    });
    PrinterService::instance().setKitchenSettingsReader([store] {
        KitchenTicketSettings config;
        config.autoCut = store->autoCut();
        config.showPaidBadgeOnKds = store->showPaidBadgeOnKds();
        config.stationConfig = [store](KitchenStation station) { return store->printerConfigForStation(station); };
        return config;
    });
    ScaleService::instance().setSettingsReader([store] {
        ScaleSettings config;
        config.scaleEnabled = store->scaleEnabled();
        config.scalePort = store->scalePort();
        config.scaleBaudRate = static_cast<int>(store->scaleBaudRate());
        config.scaleProtocol = store->scaleProtocol();
        config.scaleBarcodePrefix = store->scaleBarcodePrefix();
        config.scalePricePrefixList = store->scalePricePrefixList();
        return config;
    });
}

void SettingsWiring::removeFromServices()
{
    if (_database && _database->settings() == this)
        _database->setSettings(nullptr);
    if (_database)
        _database->hospitality().setHospitalitySettings(nullptr);
    _database = nullptr;
    // The readers hold the store's address: none may outlive it.
    PrinterService::instance().setSettingsReader({});
    PrinterService::instance().setReceiptSettingsReader({});
    PrinterService::instance().setKitchenSettingsReader({});
    PrinterService::instance().setAuditLogger({});
    ScaleService::instance().setSettingsReader({});
    _settings.setDarkModeSink({});
}

void SettingsWiring::applySoundSettings(SoundService& sounds) const
{
    SoundSettings config;
    config.soundsMaster = _settings.soundsMaster();
    config.soundNavigation = _settings.soundNavigation();
    sounds.setSettings(config);
}

bool SettingsWiring::verifySupervisorPin(const QString& pin) const { return _settings.verifySupervisorPin(pin); }
bool SettingsWiring::hasSupervisorPin() const { return _settings.hasSupervisorPin(); }
int SettingsWiring::supervisorPinLength() const { return static_cast<int>(_settings.supervisorPinLength()); }
QString SettingsWiring::stationName() const { return _settings.stationName(); }
QString SettingsWiring::adminRecoveryCodeHash() const { return _settings.adminRecoveryCodeHash(); }

void SettingsWiring::setAdminRecoveryCodeHash(const QString& hash)
{
    const SettingsResult result = _settings.setAdminRecoveryCodeHash(hash);
    if (!result.success)
        throw std::runtime_error(result.message.toStdString());
}

bool SettingsWiring::isLoaded() const { return _settings.isLoaded(); }
bool SettingsWiring::isSetupCompleted() const { return _settings.isSetupCompleted(); }
int SettingsWiring::autoLockMinutes() const
{
    return int(std::clamp<qint64>(_settings.autoLockMinutes(), 0, std::numeric_limits<int>::max()));
}
bool SettingsWiring::isKdsMode() const { return _settings.isKdsMode(); }
bool SettingsWiring::isKioskMode() const { return _settings.isKioskMode(); }
bool SettingsWiring::isOrderCallingMode() const { return _settings.isOrderCallingMode(); }
qint64 SettingsWiring::warehouseId() const { return _settings.warehouseId(); }

void SettingsWiring::saveDolibarrWarehouseId(qint64 warehouseId)
{
    SettingsUpdate update;
    update.dolibarrWarehouseId = warehouseId;
    const SettingsResult result = _settings.saveSettings(update);
    if (!result.success)
        throw std::runtime_error(result.message.toStdString());
}

// The database reads these at the sale write: the same answers as the store's own adapter.
bool SettingsWiring::preventNegativeInventory() const { return _settings.preventNegativeInventory(); }
int SettingsWiring::businessDayCutoffHour() const { return int(_settings.businessDayCutoffHour()); }
QString SettingsWiring::stationCode() const { return _settings.stationCode(); }
qint64 SettingsWiring::dolibarrCashAccountId() const { return _settings.dolibarrCashAccountId(); }
bool SettingsWiring::syncsThroughMaster() const { return !_settings.shouldPushSalesDirectlyToDolibarr(); }

QString SettingsWiring::effectiveRestaurantBrandName() const { return _settings.effectiveRestaurantBrandName(); }
QString SettingsWiring::currencySymbol() const { return _settings.currencySymbol(); }
RestaurantVisualIdentity SettingsWiring::visualIdentity() const { return _settings.visualIdentity(); }

void SettingsWiring::saveVisualIdentityFromMesh(const RestaurantVisualIdentity& identity)
{
    // It came from the store network: it is not sent on again.
    _settings.saveVisualIdentity(identity, true);
}
