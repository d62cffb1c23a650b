#include "providers/settings_provider.h"

#include "core/platform/preference_store.h"
#include "core/services/auto_start_service.h"
#include "core/services/secure_local_vault.h"
#include "providers/settings_provider_reading.h"
#include "utils/log.h"

using namespace SettingsReading;

namespace {

QString notSaved(const QString& key)
{
    return QStringLiteral("Le réglage « %1 » n'a pas pu être enregistré.").arg(key);
}

} // namespace

// Each given value is normalised as its key says, set, then persisted before the next one; the
// first write that fails stops the save with its message, and listeners hear nothing of it. The
// value whose write failed goes back to the one stored: the till must not sell on a setting it
// has just said it could not keep, and that the next start would not read.
SettingsResult SettingsProvider::saveSettings(const SettingsUpdate& update)
{
    const QString previousUrl = _dolibarrUrl;
    const QString previousApiKey = _dolibarrApiKey;
    const qint64 previousInterval = _syncIntervalSeconds;
    QString error;

#define KAVRI_SAVE_SETTING(type, name, key, fallback, rule) \
    if (update.name) { \
        const type kept = _##name; \
        _##name = onSave<type>(rule, *update.name); \
        if (!writeValue(QStringLiteral(key), QVariant::fromValue(_##name))) { \
            _##name = kept; \
            return {false, notSaved(QStringLiteral(key))}; \
        } \
    }
#define KAVRI_SAVE_VALUE(condition, field, value, key) \
    if (condition) { \
        const auto kept = field; \
        field = value; \
        if (!writeValue(QStringLiteral(key), QVariant::fromValue(field))) { \
            field = kept; \
            return {false, notSaved(QStringLiteral(key))}; \
        } \
    }

    KAVRI_SETTINGS_IDENTITY(KAVRI_SAVE_SETTING)
    KAVRI_SAVE_VALUE(update.stationCode, _stationCode, normalizeStationCode(*update.stationCode, _stationCode), "pos_station_code")
    KAVRI_SETTINGS_BASICS(KAVRI_SAVE_SETTING)

    if (update.launchOnStartup) {
        KAVRI_SAVE_VALUE(true, _launchOnStartup, *update.launchOnStartup, "pos_launch_on_startup")
        if (_services.autoStart)
            _services.autoStart->setEnabled(_launchOnStartup);
    }
    if (update.isDarkMode) {
        KAVRI_SAVE_VALUE(true, _isDarkMode, *update.isDarkMode, "pos_skin_dark_mode")
        if (_services.setDarkMode)
            _services.setDarkMode(_isDarkMode);
    }
    KAVRI_SAVE_VALUE(update.appLocaleCode, _appLocaleCode, normalizeLocale(*update.appLocaleCode), "pos_app_locale")
    if (update.posOperatingMode) {
        if (!writeValue(QStringLiteral("pos_operating_mode"), enumName(*update.posOperatingMode)))
            return {false, notSaved(QStringLiteral("pos_operating_mode"))};
        _posOperatingMode = *update.posOperatingMode;
        if (!writeValue(QStringLiteral("business_mode"), enumName(businessMode())))
            return {false, notSaved(QStringLiteral("business_mode"))};
    }
    if (update.deviceRole) {
        if (!writeValue(QStringLiteral("pos_device_role"), enumName(*update.deviceRole)))
            return {false, notSaved(QStringLiteral("pos_device_role"))};
        _deviceRole = *update.deviceRole;
    }
    KAVRI_SAVE_VALUE(update.useFloorPlans, _useFloorPlans, *update.useFloorPlans, "pos_use_floor_plans")
    KAVRI_SETTINGS_DEVICE(KAVRI_SAVE_SETTING)

    // A station saved as fast food for the first time takes orders pay-first unless told otherwise.
    const bool firstFastFood = !update.payFirstFastFoodMode && update.posOperatingMode == PosOperatingMode::fastFood
        && !_services.preferences->contains(QStringLiteral("pos_pay_first_fastfood_mode"));
    KAVRI_SAVE_VALUE(update.payFirstFastFoodMode || firstFastFood, _payFirstFastFoodMode,
                     update.payFirstFastFoodMode.value_or(true), "pos_pay_first_fastfood_mode")

    if (update.waiterTableAccessMode) {
        if (!writeValue(QStringLiteral("pos_waiter_table_access_mode"), enumName(*update.waiterTableAccessMode)))
            return {false, notSaved(QStringLiteral("pos_waiter_table_access_mode"))};
        _waiterTableAccessMode = *update.waiterTableAccessMode;
    }
    KAVRI_SETTINGS_TABLES(KAVRI_SAVE_SETTING)

    if (update.soundsMaster) {
        KAVRI_SAVE_VALUE(true, _soundsMaster, *update.soundsMaster, "pos_sound_effects")
        if (_services.setSoundsEnabled)
            _services.setSoundsEnabled(_soundsMaster);
    }
    KAVRI_SETTINGS_SOUNDS(KAVRI_SAVE_SETTING)

    KAVRI_SETTINGS_SALES(KAVRI_SAVE_SETTING)
    if (update.managerPinRequiredOnVoid && !writeValue(QStringLiteral("pos_manager_pin_void"), *update.managerPinRequiredOnVoid))
        return {false, notSaved(QStringLiteral("pos_manager_pin_void"))};
    if (update.supervisorPin) {
        const SettingsResult pin = saveSupervisorPin(*update.supervisorPin);
        if (!pin.success)
            return pin;
    }

    KAVRI_SETTINGS_CATALOG(KAVRI_SAVE_SETTING)
    if (update.smtpPassword) {
        if (!writeSecret(QStringLiteral("pos_smtp_password"), *update.smtpPassword, {QStringLiteral("smtp_password")}, &error))
            return {false, error};
        _smtpPassword = *update.smtpPassword;
    }

    if (update.printerWidth) {
        if (!writeValue(QStringLiteral("printer_width"), *update.printerWidth == PaperSizeWidth::mm58 ? QStringLiteral("58mm") : QStringLiteral("80mm")))
            return {false, notSaved(QStringLiteral("printer_width"))};
        _printerWidth = *update.printerWidth;
        if (_services.setPreferredWidth)
            _services.setPreferredWidth(_printerWidth);
    }
    if (update.companyLogoPath) {
        const QString logo = update.companyLogoPath->trimmed();
        if (logo.isEmpty() ? !removeKey(QStringLiteral("pos_company_logo_path")) : !writeValue(QStringLiteral("pos_company_logo_path"), logo))
            return {false, notSaved(QStringLiteral("pos_company_logo_path"))};
        _companyLogoPath = logo.isEmpty() ? std::nullopt : std::optional<QString>(logo);
    }
    KAVRI_SAVE_VALUE(update.androidPrinterTransport, _androidPrinterTransport,
                     _normalizeAndroidPrinterTransport(*update.androidPrinterTransport), "pos_android_printer_transport")
    KAVRI_SETTINGS_PRINTER(KAVRI_SAVE_SETTING)
    KAVRI_SAVE_VALUE(update.barcodeType, _barcodeType, normalizeBarcodeType(*update.barcodeType), "pos_barcode_type")

    if (update.displayReceiptPrintDialog || update.autoPrintReceiptAfterSale) {
        const QString mode = _displayReceiptPrintDialog ? QStringLiteral("preview")
            : _autoPrintReceiptAfterSale                ? QStringLiteral("direct")
                                                        : QStringLiteral("disabled");
        KAVRI_SAVE_VALUE(true, _printMode, mode, "pos_print_mode")
    }

    KAVRI_SETTINGS_ERP(KAVRI_SAVE_SETTING)
    if (update.dolibarrApiKey) {
        if (!writeSecret(QStringLiteral("dolibarr_api_key"), *update.dolibarrApiKey, {QStringLiteral("pos_dolibarr_api_key")}, &error))
            return {false, error};
        _dolibarrApiKey = *update.dolibarrApiKey;
    }
    if ((update.syncIntervalSeconds && _syncIntervalSeconds != previousInterval)
        || (update.dolibarrUrl && _dolibarrUrl != previousUrl) || (update.dolibarrApiKey && _dolibarrApiKey != previousApiKey))
        restartPeriodicSync();

    KAVRI_SETTINGS_LATE(KAVRI_SAVE_SETTING)
    if (update.glovoWebhookSecret) {
        if (!writeSecret(QStringLiteral("pos_glovo_webhook_secret"), update.glovoWebhookSecret->trimmed(), {}, &error))
            return {false, error};
        _glovoWebhookSecret = update.glovoWebhookSecret->trimmed();
    }
    if (update.yassirWebhookSecret) {
        if (!writeSecret(QStringLiteral("pos_yassir_webhook_secret"), update.yassirWebhookSecret->trimmed(), {}, &error))
            return {false, error};
        _yassirWebhookSecret = update.yassirWebhookSecret->trimmed();
    }

#undef KAVRI_SAVE_VALUE
#undef KAVRI_SAVE_SETTING

    emit changed();
    return {};
}

SettingsResult SettingsProvider::saveSupervisorPin(const QString& given)
{
    const QString pin = given.trimmed();
    if (!removeKey(QStringLiteral("pos_supervisor_pin")))
        return {false, notSaved(QStringLiteral("pos_supervisor_pin"))};
    // An empty PIN clears only a PIN set during this run: after a restart the screen holds no
    // plain PIN, and an untouched field must not wipe the stored one.
    // The PIN in force follows the stored hash: while the hash cannot be written or removed, the
    // previous PIN stays the one that opens supervisor actions, now and after a restart.
    if ((pin.isEmpty() && !_supervisorPin.isEmpty()) || isRefusedSupervisorPin(pin)) {
        if (!removeKey(QStringLiteral("pos_supervisor_pin_hash")))
            return {false, notSaved(QStringLiteral("pos_supervisor_pin_hash"))};
        _supervisorPin.clear();
        _supervisorPinHash.clear();
        _supervisorPinLength = 4;
        if (!removeKey(QStringLiteral("pos_supervisor_pin_length")))
            return {false, notSaved(QStringLiteral("pos_supervisor_pin_length"))};
        return {};
    }
    if (pin.isEmpty())
        return {};
    const QString hash = _encodeSupervisorPinHash(pin);
    if (!writeValue(QStringLiteral("pos_supervisor_pin_hash"), hash))
        return {false, notSaved(QStringLiteral("pos_supervisor_pin_hash"))};
    _supervisorPin = pin;
    _supervisorPinHash = hash;
    _supervisorPinLength = std::clamp<qint64>(pin.size(), 4, 8);
    if (!writeValue(QStringLiteral("pos_supervisor_pin_length"), _supervisorPinLength))
        return {false, notSaved(QStringLiteral("pos_supervisor_pin_length"))};
    return {};
}

void SettingsProvider::restartPeriodicSync()
{
    // The save itself has succeeded; a synchronisation that cannot be restarted is retried by
    // the next save or start-up.
    try {
        if (isDolibarrEnabled() && _syncIntervalSeconds >= 1) {
            if (_services.startPeriodicSync)
                _services.startPeriodicSync(_syncIntervalSeconds);
        } else if (_services.stopPeriodicSync) {
            _services.stopPeriodicSync();
        }
    } catch (const std::exception& e) {
        kWarning("SettingsProvider") << QStringLiteral("Periodic sync not restarted: ") + QString::fromUtf8(e.what());
    }
}
