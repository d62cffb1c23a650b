#include "providers/settings_provider.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "core/platform/preference_store.h"
#include "core/services/auto_start_service.h"
#include "core/services/hardware_id_service.h"
#include "core/services/secure_local_vault.h"
#include "app/models/pos_user.h"
#include "providers/settings_provider_reading.h"
#include "utils/log.h"

using namespace SettingsReading;

namespace {

QString text(const QVariantMap& stored, const QString& key, const QString& fallback = QString())
{
    return typed<QString>(stored, key).value_or(fallback);
}

// Decodes a cached ERP list; throws std::runtime_error for text that is not a list of objects.
template <typename Record>
std::vector<Record> decodeList(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(error.errorString().toStdString());
    if (!document.isArray())
        throw std::runtime_error("not a list");
    std::vector<Record> records;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            throw std::runtime_error("an element is not a map");
        records.push_back(Record::fromMap(element.toObject().toVariantMap()));
    }
    return records;
}

} // namespace

SettingsResult SettingsProvider::loadSettings()
{
    const QVariantMap stored = _services.preferences->getAll();
    if (_services.hardwareId)
        _services.hardwareId->init();

#define KAVRI_LOAD_SETTING(type, name, key, fallback, rule) \
    _##name = onLoad<type>(rule, typed<type>(stored, QStringLiteral(key)).value_or(fallback));
    KAVRI_SETTINGS_ALL(KAVRI_LOAD_SETTING)
#undef KAVRI_LOAD_SETTING

    _stationCode = normalizeStationCode(text(stored, QStringLiteral("pos_station_code"), QStringLiteral("C01")));
    _launchOnStartup = typed<bool>(stored, QStringLiteral("pos_launch_on_startup")).value_or(false);
    _isDarkMode = typed<bool>(stored, QStringLiteral("pos_skin_dark_mode")).value_or(true);
    _appLocaleCode = normalizeLocale(text(stored, QStringLiteral("pos_app_locale"), QStringLiteral("fr")));
    if (_services.setDarkMode)
        _services.setDarkMode(_isDarkMode);

    std::optional<QString> mode = typed<QString>(stored, QStringLiteral("pos_operating_mode"));
    if (!mode)
        mode = typed<QString>(stored, QStringLiteral("business_mode"));
    _posOperatingMode = mode && !mode->trimmed().isEmpty() ? posOperatingModeFromString(*mode) : PosOperatingMode::retail;
    _useFloorPlans = typed<bool>(stored, QStringLiteral("pos_use_floor_plans")).value_or(false);
    _deviceRole = deviceRoleFromString(text(stored, QStringLiteral("pos_device_role")));

    _payFirstFastFoodMode = typed<bool>(stored, QStringLiteral("pos_pay_first_fastfood_mode"))
                                .value_or(_posOperatingMode == PosOperatingMode::fastFood);
    _waiterTableAccessMode = waiterTableAccessModeFromString(text(stored, QStringLiteral("pos_waiter_table_access_mode")));
    _soundsMaster = typed<bool>(stored, QStringLiteral("pos_sound_effects")).value_or(true);
    _stationPrinters = StationPrinterConfig::decodeMap(text(stored, QStringLiteral("pos_station_printers_json")));
    _visualIdentity = RestaurantVisualIdentity::fromJson(text(stored, QStringLiteral("pos_restaurant_visual_identity_json")));

    if (!typed<QString>(stored, QStringLiteral("pos_customer_display_line1")))
        _customerDisplayLine1 = _companyName.isEmpty() ? QStringLiteral("KAVRI POS") : _companyName;
    if (_receiptHeader.trimmed() == _companyName.trimmed())
        _receiptHeader.clear();
    const QString logo = text(stored, QStringLiteral("pos_company_logo_path")).trimmed();
    _companyLogoPath = logo.isEmpty() ? std::nullopt : std::optional<QString>(logo);
    _barcodeType = normalizeBarcodeType(text(stored, QStringLiteral("pos_barcode_type"), QStringLiteral("CODE128")));
    _printerWidth = text(stored, QStringLiteral("printer_width")) == u"58mm" ? PaperSizeWidth::mm58 : PaperSizeWidth::mm80;
    _androidPrinterTransport = _normalizeAndroidPrinterTransport(
        text(stored, QStringLiteral("pos_android_printer_transport"), QStringLiteral("network")));
    if (_printerType == u"network" && _printerIp.trimmed().isEmpty())
        _printerType = QStringLiteral("system");
    _printMode = text(stored, QStringLiteral("pos_print_mode"), QStringLiteral("preview"));
    _lastBackupAt = text(stored, QStringLiteral("pos_last_backup_at"));
    _adminRecoveryCodeHash = text(stored, QStringLiteral("pos_admin_recovery_code_hash"));

    // Read before any step that writes: a write refused by a full or locked disk stops the load,
    // and an installed shop must not read as a new one and be offered the first-run setup.
    if (const std::optional<bool> completed = typed<bool>(stored, QStringLiteral("pos_setup_completed"))) {
        _isSetupCompleted = *completed;
    } else {
        const std::optional<QString> name = typed<QString>(stored, QStringLiteral("pos_company_name"));
        _isSetupCompleted = name && !name->trimmed().isEmpty() && *name != u"Kavri POS Store";
    }

    QString error;
    if (!loadSupervisorPin(stored, &error) || !loadSecrets(&error) || !loadErpCaches(stored, &error))
        return {false, error};

    // A secondary till set up without the wizard (its settings carried over from an older
    // install) takes its own code here, as the wizard gives one.
    if (_isSetupCompleted && _isSecondaryOnTheFirstStationCode()) {
        _stationCode = drawOwnStationCode();
        if (!writeValue(QStringLiteral("pos_station_code"), _stationCode))
            return {false, QStringLiteral("Le réglage « pos_station_code » n'a pas pu être enregistré.")};
    }

    if (_services.setSoundsEnabled)
        _services.setSoundsEnabled(_soundsMaster);
    if (!writeValue(QStringLiteral("printer_width"), _printerWidth == PaperSizeWidth::mm58 ? QStringLiteral("58mm") : QStringLiteral("80mm")))
        return {false, QStringLiteral("Le réglage « printer_width » n'a pas pu être enregistré.")};
    // The printer lays out every document it builds itself (the shift reports, the reprints,
    // the tablets' receipts) at its own preferred width: it is told the station's.
    if (_services.setPreferredWidth)
        _services.setPreferredWidth(_printerWidth);

    if (!_services.testRun)
        askLateAnswers();
    _isLoaded = true;
    emit changed();
    return {};
}

bool SettingsProvider::loadSupervisorPin(const QVariantMap& stored, QString* error)
{
    const QString legacyKey = QStringLiteral("pos_supervisor_pin");
    const QString plain = text(stored, legacyKey).trimmed();
    QString hash = text(stored, QStringLiteral("pos_supervisor_pin_hash")).trimmed();
    qint64 length = typed<qint64>(stored, QStringLiteral("pos_supervisor_pin_length")).value_or(4);
    if (stored.contains(legacyKey) && !removeKey(legacyKey)) {
        *error = QStringLiteral("L'ancien code superviseur n'a pas pu être supprimé des préférences.");
        return false;
    }
    if (!plain.isEmpty() && !isRefusedSupervisorPin(plain) && hash.isEmpty()) {
        hash = _encodeSupervisorPinHash(plain);
        length = std::clamp<qint64>(plain.size(), 4, 8);
        if (!writeValue(QStringLiteral("pos_supervisor_pin_hash"), hash)
            || !writeValue(QStringLiteral("pos_supervisor_pin_length"), length)) {
            *error = QStringLiteral("Le code superviseur n'a pas pu être enregistré.");
            return false;
        }
    }
    _supervisorPinHash = hash;
    _supervisorPinLength = std::clamp<qint64>(length, 4, 8);
    _supervisorPin.clear();
    return true;
}

bool SettingsProvider::loadSecrets(QString* error)
{
    Q_UNUSED(error);
    SecureLocalVault& vault = *_services.vault;
    _smtpPassword = vault.readSecret(QStringLiteral("pos_smtp_password"), {QStringLiteral("smtp_password")}).value_or(QString());
    _dolibarrApiKey = vault.readSecret(QStringLiteral("dolibarr_api_key"), {QStringLiteral("pos_dolibarr_api_key")}).value_or(QString());
    _glovoWebhookSecret = vault.readSecret(QStringLiteral("pos_glovo_webhook_secret")).value_or(QString());
    _yassirWebhookSecret = vault.readSecret(QStringLiteral("pos_yassir_webhook_secret")).value_or(QString());
    return true;
}

bool SettingsProvider::loadErpCaches(const QVariantMap& stored, QString* error)
{
    const std::optional<QString> cachedSlug = typed<QString>(stored, QStringLiteral("pos_cached_tenant_slug"));
    const QString warehousesText = text(stored, QStringLiteral("pos_cached_warehouses"));
    const QString accountsText = text(stored, QStringLiteral("pos_cached_bank_accounts"));

    // Lists cached for another tenant, or left over from the demonstration server, belong to no
    // account of this station.
    const auto mentionsDemo = [](const QString& value) { return value.toLower().contains(QStringLiteral("morvel")); };
    const bool stale = (cachedSlug && *cachedSlug != activeTenantSlug())
        || (!_dolibarrUrl.toLower().contains(QStringLiteral("ostravine"))
            && (mentionsDemo(warehousesText) || mentionsDemo(accountsText) || mentionsDemo(_selectedWarehouseName)
                || mentionsDemo(_selectedCashAccountName) || mentionsDemo(_selectedCardAccountName)));

    _availableWarehouses.clear();
    _availableBankAccounts.clear();
    if (stale) {
        _dolibarrWarehouseId = 0;
        _dolibarrCashAccountId = 0;
        _dolibarrCardAccountId = 0;
        _selectedWarehouseName.clear();
        _selectedCashAccountName.clear();
        _selectedCardAccountName.clear();
        for (const char* key : {"pos_cached_warehouses", "pos_cached_bank_accounts", "pos_cached_tenant_slug",
                                "pos_dolibarr_warehouse_id", "pos_dolibarr_cash_account_id", "pos_dolibarr_card_account_id",
                                "pos_selected_warehouse_name", "pos_selected_cash_account_name", "pos_selected_card_account_name"}) {
            if (!removeKey(QString::fromLatin1(key))) {
                *error = QStringLiteral("Le réglage « %1 » n'a pas pu être supprimé.").arg(QString::fromLatin1(key));
                return false;
            }
        }
        return true;
    }

    if (!warehousesText.isEmpty()) {
        try {
            _availableWarehouses = decodeList<DolibarrWarehouse>(warehousesText);
        } catch (const std::exception& e) {
            _availableWarehouses.clear();
            kWarning("SettingsProvider") << QStringLiteral("Error loading cached warehouses: ") + QString::fromUtf8(e.what());
        }
    }
    if (!accountsText.isEmpty()) {
        try {
            _availableBankAccounts = decodeList<DolibarrBankAccount>(accountsText);
        } catch (const std::exception& e) {
            _availableBankAccounts.clear();
            kWarning("SettingsProvider") << QStringLiteral("Error loading cached bank accounts: ") + QString::fromUtf8(e.what());
        }
    }

    const auto nameOf = [](const auto& records, qint64 id) -> QString {
        for (const auto& record : records)
            if (record.id == id)
                return record.displayName();
        return {};
    };
    if (_dolibarrWarehouseId > 0 && _selectedWarehouseName.isEmpty())
        _selectedWarehouseName = nameOf(_availableWarehouses, _dolibarrWarehouseId);
    if (_dolibarrCashAccountId > 0 && _selectedCashAccountName.isEmpty())
        _selectedCashAccountName = nameOf(_availableBankAccounts, _dolibarrCashAccountId);
    if (_dolibarrCardAccountId > 0 && _selectedCardAccountName.isEmpty())
        _selectedCardAccountName = nameOf(_availableBankAccounts, _dolibarrCardAccountId);
    return true;
}

void SettingsProvider::askLateAnswers()
{
    // Both answers may come after loading has finished; each notifies once more when it changes
    // something. Their failures leave the loaded values as they are.
    if (_services.autoStart) {
        AutoStartService* autoStart = _services.autoStart;
        QTimer::singleShot(0, this, [this, autoStart] {
            const bool registered = autoStart->isEnabled();
            if (registered != _launchOnStartup) {
                _launchOnStartup = registered;
                emit changed();
            }
        });
    }
    if (_services.defaultSystemPrinter && _selectedSystemPrinter.trimmed().isEmpty()) {
        auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            if (watcher->future().resultCount() == 0)
                return;
            const std::optional<QString> name = watcher->result();
            if (!name || name->isEmpty() || !_selectedSystemPrinter.trimmed().isEmpty())
                return;
            _selectedSystemPrinter = *name;
            writeValue(QStringLiteral("pos_selected_system_printer"), *name);
            emit changed();
        });
        watcher->setFuture(_services.defaultSystemPrinter());
    }
}
