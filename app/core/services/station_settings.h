#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "app/models/dolibarr_bank_account.h"
#include "app/models/dolibarr_warehouse.h"
#include "core/services/station_settings_enums.h"
#include "core/services/station_settings_keys.h"
#include "models/restaurant_visual_identity.h"
#include "models/table_access_policy.h"
#include "models/waiter_pay_config.h"

// Outcome of loading or saving; on failure the French message names the key that stopped it.
struct SettingsResult {
    bool success = true;
    QString message;
};

// What the services below the state holders (the store network, the ERP link) read of the
// station's settings, and the few master-data lists the ERP link hands back. The settings
// store implements it; the start-up hands the store to the services as this interface, so a
// service never reaches up to the state holders. UI thread, like the store; changed() is
// emitted once after every persisted change.
class StationSettings : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~StationSettings() override = default;

    // Every plain setting, as the store holds it (see station_settings_keys.h).
#define KAVRI_STATION_SETTING_GETTER(type, name, key, fallback, rule) virtual type name() const = 0;
    KAVRI_SETTINGS_ALL(KAVRI_STATION_SETTING_GETTER)
#undef KAVRI_STATION_SETTING_GETTER

    virtual QString activeTenantSlug() const = 0;
    virtual DeviceRole deviceRole() const = 0;
    virtual qint64 warehouseId() const = 0;
    virtual QString currencySymbol() const = 0;
    virtual QString dolibarrApiKey() const = 0;
    virtual RestaurantVisualIdentity visualIdentity() const = 0;
    virtual QString effectiveRestaurantBrandName() const = 0;
    virtual WaiterPayConfig waiterPayConfig() const = 0;
    virtual TableAccessConfig tableAccessConfig() const = 0;
    virtual bool payFirstFastFoodMode() const = 0;
    virtual bool isAutoPartsMode() const = 0;
    virtual bool isHospitalityMode() const = 0;
    virtual bool shouldPushSalesDirectlyToDolibarr() const = 0;
    virtual QString smtpPassword() const = 0;
    virtual std::optional<QString> companyLogoPath() const = 0;
    virtual bool isCustomerPassager(std::optional<qint64> customerId, const QString& customerName = QString()) const = 0;
    virtual QString asciiCurrencySymbol() const = 0;
    virtual QString effectiveReceiptFooter() const = 0;

    virtual void setAvailableWarehouses(const std::vector<DolibarrWarehouse>& warehouses, bool preserveSelectedId = false) = 0;
    virtual void setAvailableBankAccounts(const std::vector<DolibarrBankAccount>& accounts) = 0;
    virtual SettingsResult setDolibarrDefaultClientId(qint64 id) = 0;
    virtual SettingsResult setWarehouse(qint64 id, const QString& name) = 0;

    // VAT rules read from the settings above, one home for the cart, the tablets and the desk.
    // No VAT at all: VAT disabled, or the walk-in customer while walk-ins are sold without VAT.
    bool isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName = QString()) const;
    // A line's rate on a service channel: 0 without VAT for the customer; the channel's rate in
    // the hospitality modes that use channel rates; else the product's own rate.
    double vatRateForServiceChannel(const QString& serviceType, double productVatRate, std::optional<qint64> customerId = std::nullopt,
        const QString& customerName = QString()) const;

    // Value rules: pure functions of their arguments.
    // Trimmed, upper-cased, A-Z and 0-9 only, at most 6 characters; empty gives the fallback.
    static QString normalizeStationCode(const QString& code, const QString& fallback = QStringLiteral("C01"));
    // The tenant key from an ERP address and a company name.
    static QString tenantSlugFor(const QString& dolibarrUrl, const QString& companyName);
    // The walk-in customer's names ("passager", "comptoir", "client standard", "client anonyme").
    static bool isPassagerCustomerName(const QString& name);
    // "#007": the call number as tickets and screens show it.
    static QString formatDailyCallNumber(qint64 number);

signals:
    void changed();
};
