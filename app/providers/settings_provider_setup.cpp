// First-run setup completion, the return to the wizard and the settings half of the factory reset.

#include "providers/settings_provider.h"

#include <QCoreApplication>
#include <QUuid>

#include "core/utils/exception_text.h"
#include "core/platform/preference_store.h"
#include "core/services/auto_start_service.h"
#include "core/services/secure_local_vault.h"
#include "core/sync/dolibarr_sync_service.h"
#include "utils/log.h"

namespace {

const QString kRetailFooter = QStringLiteral("Garantie SAV sur présentation de ce ticket.");

QString notSaved(const QString& key)
{
    return QStringLiteral("Le réglage « %1 » n'a pas pu être enregistré.").arg(key);
}

QString notRemoved(const QString& key)
{
    return QStringLiteral("Le réglage « %1 » n'a pas pu être supprimé.").arg(key);
}

QString widthText(PaperSizeWidth width)
{
    return width == PaperSizeWidth::mm58 ? QStringLiteral("58mm") : QStringLiteral("80mm");
}

} // namespace

// "C" and five random letters or digits. Not drawn from the machine: tills cloned from one disk
// image share it, and a till installed again on the same machine starts its ticket numbers again
// from 1 in a new file; either would number its tickets as another till did.
QString SettingsProvider::drawOwnStationCode()
{
    return QStringLiteral("C") + QUuid::createUuid().toString(QUuid::Id128).left(5).toUpper();
}

QFuture<SettingsResult> SettingsProvider::completeSetup(const SetupAnswers& answers)
{
    // In memory first, all of it, so that the derived questions below see the new station.
    _allowLanHttp = answers.allowLanHttp;
    _autoCut = answers.autoCut;
    _cashDrawerEnabled = answers.cashDrawerEnabled;
    _companyAddress = answers.companyAddress.trimmed();
    _companyEmail = answers.companyEmail.trimmed();
    _companyIce = answers.companyIce.trimmed();
    _companyIf = answers.companyIf.trimmed();
    _companyName = answers.companyName.trimmed();
    _customerDisplayLine1 = _companyName;
    _companyPatente = answers.companyPatente.trimmed();
    _companyPhone = answers.companyPhone.trimmed();
    _companyRc = answers.companyRc.trimmed();
    const QString currency = answers.currency.trimmed();
    _currency = currency.isEmpty() ? QStringLiteral("DH") : currency;
    _defaultVatRate = answers.defaultVatRate;
    _deviceRole = answers.deviceRole;
    // Every station starts on the code "C01" and no screen here changes it: a secondary till
    // takes a code of its own.
    if (_isSecondaryOnTheFirstStationCode())
        _stationCode = drawOwnStationCode();
    _isVatDisabled = answers.isVatDisabled;
    _launchOnStartup = answers.launchOnStartup;
    _masterServerIp = answers.masterServerIp.trimmed();
    _posOperatingMode = answers.operatingMode;
    _printerWidth = answers.paperWidth == u"58mm" ? PaperSizeWidth::mm58 : PaperSizeWidth::mm80;
    _quickBarCashMode = answers.quickBarCashMode;
    _removeVatForPassager = answers.removeVatForPassager;
    _soundsMaster = answers.soundsEnabled;
    const QString station = answers.stationName.trimmed();
    _stationName = station.isEmpty() ? QStringLiteral("POS 1 - Comptoir") : station;
    _useFloorPlans = answers.useFloorPlans;

    _receiptHeader.clear();
    if (answers.payFirstFastFoodMode)
        _payFirstFastFoodMode = *answers.payFirstFastFoodMode;
    else if (_posOperatingMode == PosOperatingMode::fastFood)
        _payFirstFastFoodMode = true;
    if (isHospitalityMode() && _receiptFooter.trimmed() == kRetailFooter)
        _receiptFooter = QStringLiteral("Merci pour votre visite !");
    _selectedWarehouseName.clear();
    _selectedCashAccountName.clear();
    _selectedCardAccountName.clear();
    _dolibarrWarehouseId = answers.selectedWarehouseId.value_or(0);
    _dolibarrCashAccountId = answers.selectedCashAccountId.value_or(0);
    _dolibarrCardAccountId = answers.selectedCardAccountId.value_or(0);
    if (answers.isDolibarrEnabled) {
        _dolibarrUrl = DolibarrSyncService::normalizeDolibarrUrl(answers.dolibarrUrl);
        _dolibarrApiKey = answers.dolibarrApiKey.trimmed();
    } else {
        _dolibarrUrl.clear();
        _dolibarrApiKey.clear();
    }

    const auto failed = [](const QString& message) { return QtFuture::makeReadyFuture(SettingsResult{false, message}); };
    const auto put = [this](const char* key, const QVariant& value) { return writeValue(QString::fromLatin1(key), value); };
#define KAVRI_SETUP_WRITE(key, value) \
    if (!put(key, QVariant::fromValue(value))) \
        return failed(notSaved(QStringLiteral(key)));

    // The station reads as set up only once everything else is written: a write that fails, or a
    // power cut, half-way would otherwise leave it selling under the defaults (no ICE, another
    // currency) with the wizard never shown again.
    _isSetupCompleted = false;
    KAVRI_SETUP_WRITE("pos_setup_completed", false)
    KAVRI_SETUP_WRITE("pos_allow_lan_http", _allowLanHttp)
    KAVRI_SETUP_WRITE("pos_operating_mode", enumName(_posOperatingMode))
    KAVRI_SETUP_WRITE("business_mode", enumName(businessMode()))
    KAVRI_SETUP_WRITE("pos_device_role", enumName(_deviceRole))
    KAVRI_SETUP_WRITE("pos_master_server_ip", _masterServerIp)
    KAVRI_SETUP_WRITE("pos_use_floor_plans", _useFloorPlans)
    KAVRI_SETUP_WRITE("pos_quick_bar_cash_mode", _quickBarCashMode)
    KAVRI_SETUP_WRITE("pos_pay_first_fastfood_mode", _payFirstFastFoodMode)
    KAVRI_SETUP_WRITE("pos_keep_kitchen_order_after_payment", _keepKitchenOrderAfterPayment)
    KAVRI_SETUP_WRITE("pos_auto_send_kitchen_on_payment", _autoSendToKitchenOnPayment)
    KAVRI_SETUP_WRITE("pos_auto_print_kitchen_on_payment", _autoPrintKitchenTicketOnPayment)
    KAVRI_SETUP_WRITE("pos_show_dine_in_counter_on_tv", _showDineInCounterOnTv)
    KAVRI_SETUP_WRITE("pos_show_paid_badge_on_kds", _showPaidBadgeOnKds)
    KAVRI_SETUP_WRITE("pos_vat_disabled", _isVatDisabled)
    KAVRI_SETUP_WRITE("pos_remove_vat_passager", _removeVatForPassager)
    KAVRI_SETUP_WRITE("pos_default_vat_rate", _defaultVatRate)
    KAVRI_SETUP_WRITE("pos_receipt_footer", _receiptFooter)
    KAVRI_SETUP_WRITE("pos_company_name", _companyName)
    KAVRI_SETUP_WRITE("pos_station_name", _stationName)
    KAVRI_SETUP_WRITE("pos_station_code", _stationCode)
    KAVRI_SETUP_WRITE("pos_multi_lane_sync_via_master", _multiLaneSyncViaMaster)
    KAVRI_SETUP_WRITE("pos_share_parked_orders_lanes", _shareParkedOrdersAcrossLanes)
    KAVRI_SETUP_WRITE("pos_strict_offline_voucher_block", _strictOfflineVoucherBlock)
    KAVRI_SETUP_WRITE("pos_currency", _currency)
    KAVRI_SETUP_WRITE("pos_company_address", _companyAddress)
    KAVRI_SETUP_WRITE("pos_company_phone", _companyPhone)
    KAVRI_SETUP_WRITE("pos_company_email", _companyEmail)
    KAVRI_SETUP_WRITE("pos_company_ice", _companyIce)
    KAVRI_SETUP_WRITE("pos_company_rc", _companyRc)
    KAVRI_SETUP_WRITE("pos_company_if", _companyIf)
    KAVRI_SETUP_WRITE("pos_company_patente", _companyPatente)
    KAVRI_SETUP_WRITE("pos_customer_display_line1", _customerDisplayLine1)
    KAVRI_SETUP_WRITE("pos_receipt_header", _receiptHeader)

    const std::pair<const char*, qint64> selections[] = {{"pos_dolibarr_warehouse_id", _dolibarrWarehouseId},
                                                         {"pos_dolibarr_cash_account_id", _dolibarrCashAccountId},
                                                         {"pos_dolibarr_card_account_id", _dolibarrCardAccountId}};
    for (const auto& [key, id] : selections) {
        const QString name = QString::fromLatin1(key);
        if (id < 1 ? !removeKey(name) : !writeValue(name, id))
            return failed(notSaved(name));
    }
    if (_dolibarrDefaultClientId > 0)
        KAVRI_SETUP_WRITE("pos_dolibarr_default_client_id", _dolibarrDefaultClientId)
    KAVRI_SETUP_WRITE("dolibarr_url", _dolibarrUrl)
    QString error;
    if (!writeSecret(QStringLiteral("dolibarr_api_key"), _dolibarrApiKey, {QStringLiteral("pos_dolibarr_api_key")}, &error))
        return failed(error);
    KAVRI_SETUP_WRITE("printer_width", widthText(_printerWidth))
    KAVRI_SETUP_WRITE("pos_auto_cut", _autoCut)
    KAVRI_SETUP_WRITE("cash_drawer_enabled", _cashDrawerEnabled)
    KAVRI_SETUP_WRITE("pos_sound_effects", _soundsMaster)
    KAVRI_SETUP_WRITE("pos_launch_on_startup", _launchOnStartup)
#undef KAVRI_SETUP_WRITE

    // The lists keep the chosen ids when they hold them, else pick the first entries; without
    // the ERP link both are emptied with their selections and caches.
    setAvailableWarehouses(answers.isDolibarrEnabled ? answers.warehouses : std::vector<DolibarrWarehouse>{});
    setAvailableBankAccounts(answers.isDolibarrEnabled ? answers.bankAccounts : std::vector<DolibarrBankAccount>{});

    if (_services.setSoundsEnabled)
        _services.setSoundsEnabled(_soundsMaster);
    if (_services.setPreferredWidth)
        _services.setPreferredWidth(_printerWidth);
    // The start-at-login service never writes during a test run and then answers false.
    if (_services.autoStart && !_services.autoStart->setEnabled(_launchOnStartup) && !_services.testRun)
        return failed(QStringLiteral("Le démarrage automatique n'a pas pu être modifié."));
    if (!put("pos_setup_completed", true))
        return failed(notSaved(QStringLiteral("pos_setup_completed")));
    _isSetupCompleted = true;

    emit changed();

    if (!(answers.syncNow && answers.isDolibarrEnabled && !_dolibarrUrl.isEmpty() && !_dolibarrApiKey.isEmpty()))
        return QtFuture::makeReadyFuture(SettingsResult{});
    const qint64 interval = _syncIntervalSeconds;
    // The ERP's timer is the service's, not the provider's: it starts even when the provider
    // has gone before the first synchronisation ended.
    const auto startPeriodic = [start = _services.startPeriodicSync, interval] {
        if (start)
            start(interval);
    };
    if (!_services.syncAll) {
        startPeriodic();
        return QtFuture::makeReadyFuture(SettingsResult{});
    }
    // The outcome of the first synchronisation is the ERP service's to report; setup is done
    // whatever it gives.
    return _services.syncAll()
        .then(qApp, [startPeriodic](bool) {
            startPeriodic();
            return SettingsResult{};
        })
        .onFailed(qApp, [startPeriodic](const std::exception& e) {
            kDebug("SettingsProvider") << QStringLiteral("First synchronisation failed: ") + exceptionText(e);
            startPeriodic();
            return SettingsResult{};
        });
}

SettingsResult SettingsProvider::markSetupIncomplete()
{
    _isSetupCompleted = false;
    const bool written = writeValue(QStringLiteral("pos_setup_completed"), false);
    emit changed();
    return written ? SettingsResult{} : SettingsResult{false, notSaved(QStringLiteral("pos_setup_completed"))};
}

SettingsResult SettingsProvider::resetSetup()
{
    // Each value is forgotten once its key is: a write refused half-way leaves the till with the
    // identity (ICE, patente...) and the ERP selections that the file still holds, on its
    // tickets now and after a restart, instead of printing none while it says nothing was done.
    if (!writeValue(QStringLiteral("pos_setup_completed"), false))
        return {false, notSaved(QStringLiteral("pos_setup_completed"))};
    _isSetupCompleted = false;
    const std::pair<const char*, QString*> identity[] = {
        {"pos_company_name", &_companyName}, {"pos_company_address", &_companyAddress}, {"pos_company_phone", &_companyPhone},
        {"pos_company_email", &_companyEmail}, {"pos_company_ice", &_companyIce}, {"pos_company_rc", &_companyRc},
        {"pos_company_if", &_companyIf}, {"pos_company_patente", &_companyPatente}};
    for (const auto& [key, field] : identity) {
        if (!writeValue(QString::fromLatin1(key), QString()))
            return {false, notSaved(QString::fromLatin1(key))};
        field->clear();
    }
    const std::pair<const char*, std::function<void()>> selections[] = {
        {"pos_cached_warehouses", [this] { _availableWarehouses.clear(); }},
        {"pos_cached_bank_accounts", [this] { _availableBankAccounts.clear(); }},
        {"pos_cached_tenant_slug", [] {}},
        {"pos_selected_warehouse_name", [this] { _selectedWarehouseName.clear(); }},
        {"pos_selected_cash_account_name", [this] { _selectedCashAccountName.clear(); }},
        {"pos_selected_card_account_name", [this] { _selectedCardAccountName.clear(); }},
        {"pos_dolibarr_warehouse_id", [this] { _dolibarrWarehouseId = 0; }},
        {"pos_dolibarr_cash_account_id", [this] { _dolibarrCashAccountId = 0; }},
        {"pos_dolibarr_card_account_id", [this] { _dolibarrCardAccountId = 0; }}};
    for (const auto& [key, forget] : selections) {
        if (!removeKey(QString::fromLatin1(key)))
            return {false, notRemoved(QString::fromLatin1(key))};
        forget();
    }
    emit changed();
    return {};
}

void SettingsProvider::resetFieldsToDefaults()
{
#define KAVRI_RESET_SETTING(type, name, key, fallback, rule) _##name = fallback;
    KAVRI_SETTINGS_ALL(KAVRI_RESET_SETTING)
#undef KAVRI_RESET_SETTING

    _isSetupCompleted = false;
    _stationCode = QStringLiteral("C01");
    _launchOnStartup = false;
    _isDarkMode = true;
    _appLocaleCode = QStringLiteral("fr");
    _posOperatingMode = PosOperatingMode::retail;
    _deviceRole = DeviceRole::masterPos;
    _useFloorPlans = false;
    _payFirstFastFoodMode = false;
    _waiterTableAccessMode = WaiterTableAccessMode::allAccess;
    _soundsMaster = true;
    _smtpPassword.clear();
    _printerWidth = PaperSizeWidth::mm80;
    _companyLogoPath.reset();
    _androidPrinterTransport = QStringLiteral("network");
    _barcodeType = QStringLiteral("CODE128");
    _dolibarrApiKey.clear();
    _glovoWebhookSecret.clear();
    _yassirWebhookSecret.clear();
    _supervisorPin.clear();
    _supervisorPinHash.clear();
    _supervisorPinLength = 4;
    _printMode = QStringLiteral("preview");
    _lastBackupAt.clear();
    _adminRecoveryCodeHash.clear();
    _availableWarehouses.clear();
    _availableBankAccounts.clear();
    _stationPrinters = StationPrinterConfig::defaultConfigs();
    _visualIdentity = RestaurantVisualIdentity::defaults();
}

SettingsResult SettingsProvider::resetEverything()
{
    // One call empties the store, so the station is never left with half its settings.
    if (!_services.preferences->clear())
        return {false, QStringLiteral("Les préférences n'ont pas pu être effacées.")};
    resetFieldsToDefaults();
    if (_services.setDarkMode)
        _services.setDarkMode(true);

    if (_services.autoStart && !_services.autoStart->setEnabled(false))
        kDebug("SettingsProvider") << QStringLiteral("Start at login not switched off during the reset");

    for (const char* name : {"pos_glovo_webhook_secret", "pos_yassir_webhook_secret"}) {
        const VaultResult deleted = _services.vault->deleteSecret(QString::fromLatin1(name));
        if (!deleted.success)
            return {false, deleted.message};
    }
    if (!writeValue(QStringLiteral("pos_setup_completed"), false))
        return {false, notSaved(QStringLiteral("pos_setup_completed"))};

    if (_services.setSoundsEnabled)
        _services.setSoundsEnabled(true);
    if (_services.setPreferredWidth)
        _services.setPreferredWidth(PaperSizeWidth::mm80);
    if (!writeValue(QStringLiteral("printer_width"), widthText(PaperSizeWidth::mm80)))
        return {false, notSaved(QStringLiteral("printer_width"))};

    try {
        if (_services.stopPeriodicSync)
            _services.stopPeriodicSync();
    } catch (const std::exception& e) {
        kWarning("SettingsProvider") << QStringLiteral("Periodic sync not stopped during the reset: ") + QString::fromUtf8(e.what());
    }
    emit changed();
    return {};
}
