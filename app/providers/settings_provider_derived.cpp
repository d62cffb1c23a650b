#include "providers/settings_provider.h"

#include "core/platform/preference_store.h"
#include "app/models/pos_user.h"
#include "models/service_channel.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"

bool SettingsProvider::shouldPushSalesDirectlyToDolibarr() const
{
    return !(_deviceRole == DeviceRole::secondaryPos && _multiLaneSyncViaMaster);
}


bool SettingsProvider::isCustomerPassager(std::optional<qint64> customerId, const QString& customerName) const
{
    if (!customerName.trimmed().isEmpty())
        return isPassagerCustomerName(customerName);
    if (!customerId || *customerId <= 0)
        return true;
    return _dolibarrDefaultClientId >= 1 && *customerId == _dolibarrDefaultClientId;
}

QString SettingsProvider::currencySymbol() const
{
    const QString trimmed = _currency.trimmed();
    const QString upper = trimmed.toUpper();
    if (upper == u"EUR" || upper == u"€")
        return QStringLiteral("€");
    if (upper == u"USD" || upper == u"$")
        return QStringLiteral("$");
    return trimmed.isEmpty() ? QStringLiteral("DH") : trimmed;
}

QString SettingsProvider::asciiCurrencySymbol() const
{
    const QString trimmed = _currency.trimmed();
    const QString upper = trimmed.toUpper();
    if (upper == u"EUR" || upper == u"€")
        return QStringLiteral("EUR");
    if (upper == u"USD" || upper == u"$")
        return QStringLiteral("USD");
    return trimmed.isEmpty() ? QStringLiteral("DH") : trimmed;
}

QStringList SettingsProvider::scalePricePrefixList() const
{
    QStringList prefixes;
    for (const QString& piece : _scalePriceBarcodePrefixes.split(u',')) {
        const QString prefix = piece.trimmed();
        if (prefix.size() == 2)
            prefixes << prefix;
    }
    return prefixes;
}

QStringList SettingsProvider::deliveryDriversList() const
{
    QStringList drivers;
    for (const QString& piece : _deliveryDriversCsv.split(u',')) {
        const QString driver = piece.trimmed();
        if (!driver.isEmpty())
            drivers << driver;
    }
    return drivers;
}

bool SettingsProvider::_constantTimeEquals(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= a[i].unicode() ^ b[i].unicode();
    return difference == 0;
}

bool SettingsProvider::verifySupervisorPin(const QString& pin) const
{
    const QString trimmed = pin.trimmed();
    if (trimmed.isEmpty() || isRefusedSupervisorPin(trimmed) || _supervisorPinHash.isEmpty())
        return false;
    const qsizetype colon = _supervisorPinHash.indexOf(u':');
    if (colon < 1 || colon == _supervisorPinHash.size() - 1)
        return false;
    const QString salt = _supervisorPinHash.left(colon);
    return _constantTimeEquals(PosUser::hashPin(trimmed, salt), _supervisorPinHash.mid(colon + 1));
}

QString SettingsProvider::effectiveReceiptFooter() const
{
    const QString footer = _receiptFooter.trimmed();
    if (isHospitalityMode() && footer == u"Garantie SAV sur présentation de ce ticket.")
        return QStringLiteral("Merci pour votre visite !");
    return footer;
}

WaiterPayConfig SettingsProvider::waiterPayConfig() const
{
    return WaiterPayConfig{_waiterPayEnabled,          _waiterPayAllowCash,        _waiterPayAllowCard,
                           _waiterPayAllowMixed,       _waiterPayAutoPrintReceipt, _waiterPayRequireOpenShift,
                           _enableTips,                _waiterPayAllowAllWaiters};
}

TableAccessConfig SettingsProvider::tableAccessConfig() const
{
    return TableAccessConfig{_waiterTableAccessMode, _allowOpenUnassignedTables, _hideOtherWaitersAmounts,
                             _allowManagerOverrideLockedTable};
}

SettingsResult SettingsProvider::setAppLocale(const QString& code)
{
    return storeAndNotify(QStringLiteral("pos_app_locale"), normalizeLocale(code), _appLocaleCode);
}

void SettingsProvider::setDarkModeSink(std::function<void(bool)> sink)
{
    _services.setDarkMode = std::move(sink);
    if (_services.setDarkMode)
        _services.setDarkMode(_isDarkMode);
}

SettingsResult SettingsProvider::setDarkMode(bool value)
{
    if (value == _isDarkMode)
        return {};
    if (!writeValue(QStringLiteral("pos_skin_dark_mode"), value))
        return {false, QStringLiteral("Le réglage « pos_skin_dark_mode » n'a pas pu être enregistré.")};
    _isDarkMode = value;
    if (_services.setDarkMode)
        _services.setDarkMode(value);
    emit changed();
    return {};
}

SettingsResult SettingsProvider::recordLastBackupAt(const QDateTime& time)
{
    return storeAndNotify(QStringLiteral("pos_last_backup_at"), IsoDateTime::toText(time.toLocalTime()), _lastBackupAt);
}

SettingsResult SettingsProvider::setAdminRecoveryCodeHash(const QString& hash)
{
    // Held only once stored: a code that works now and no longer after a restart (while the
    // one it replaced works again) would lock the administrator out with the code just printed.
    const QString key = QStringLiteral("pos_admin_recovery_code_hash");
    if (!writeValue(key, hash))
        return {false, QStringLiteral("Le réglage « %1 » n'a pas pu être enregistré.").arg(key)};
    _adminRecoveryCodeHash = hash;
    emit changed();
    return {};
}

std::optional<qint64> SettingsProvider::nextDailyCallNumber()
{
    // Read and raise with nothing in between: the event loop runs one allocation at a time, and
    // the number is returned only once the raised counter is persisted. A counter stored in
    // another form (a real or text written by another tool) still counts on from its value.
    const QString key = QStringLiteral("pos_daily_call_counter");
    const qint64 current = std::max<qint64>(0, MapValues::integerOrText(_services.preferences->get(key)).value_or(0));
    const qint64 next = current + 1;
    if (!_services.preferences->setInt(key, next))
        return std::nullopt;
    return next;
}

SettingsResult SettingsProvider::resetDailyOrderCounter()
{
    if (!_services.preferences->setInt(QStringLiteral("pos_daily_call_counter"), 0)
        || !_services.preferences->setInt(QStringLiteral("pos_order_seq_counter"), 0))
        return {false, QStringLiteral("Le compteur des commandes n'a pas pu être remis à zéro.")};
    return {};
}

QString SettingsProvider::effectiveRestaurantBrandName() const
{
    const QString brand = _visualIdentity.brandName.trimmed();
    if (!brand.isEmpty())
        return brand;
    const QString company = _companyName.trimmed();
    return company.isEmpty() ? QStringLiteral("KAVRI RESTO") : company;
}

bool SettingsProvider::saveStationPrinters(const StationPrinterConfigMap& printers)
{
    QVariantMap encoded;
    for (const auto& [code, config] : printers)
        encoded.insert(code, config.toMap());
    // Held only once stored: the kitchen tickets keep going where the stored map sends them,
    // as they will after a restart, when the window says the change was not kept.
    if (!_services.preferences->setString(QStringLiteral("pos_station_printers_json"), JsonText::writeString(encoded))) {
        kDebug("SettingsProvider") << QStringLiteral("Error saving station printers: the preference store refused the write");
        return false;
    }
    _stationPrinters = printers;
    emit changed();
    return true;
}

StationPrinterConfig SettingsProvider::printerConfigForStation(KitchenStation station) const
{
    const QString code = enumName(station);
    for (const auto& [stationCode, config] : _stationPrinters)
        if (stationCode == code)
            return config;
    StationPrinterConfig fallback;
    fallback.stationCode = code;
    return fallback;
}

bool SettingsProvider::saveVisualIdentity(const RestaurantVisualIdentity& identity, bool fromMesh)
{
    const bool stored = _services.preferences->setString(QStringLiteral("pos_restaurant_visual_identity_json"), identity.toJson());
    if (!stored) {
        kDebug("SettingsProvider") << QStringLiteral("Error saving visual identity: the preference store refused the write");
        // An identity edited here and not kept is neither shown nor sent to the kiosks: the
        // studio says it was not saved and keeps it as its draft. One that came from the store
        // network is the shop's current one, shown even though this file could not keep it.
        if (!fromMesh)
            return false;
    }
    _visualIdentity = identity;
    emit changed();
    if (fromMesh || !_services.broadcastVisualIdentity)
        return stored;
    try {
        _services.broadcastVisualIdentity(identity);
    } catch (const std::exception& e) {
        kWarning("SettingsProvider") << QStringLiteral("Error broadcasting visual identity: ") + QString::fromUtf8(e.what());
    }
    return stored;
}
