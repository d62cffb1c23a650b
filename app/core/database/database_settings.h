#pragma once

#include <QString>
#include <QtGlobal>

// What the database needs of the settings service: the station's effective stock warehouse
// and the saving of the ERP warehouse setting. The settings service implements it and hands
// itself to PosDatabase::setSettings; without one, the station has no warehouse (0) and the
// save does nothing.
class DatabaseSettings {
public:
    virtual ~DatabaseSettings() = default;

    // The ERP warehouse id when it is 1 or more, otherwise the default warehouse id.
    virtual qint64 warehouseId() const = 0;
    // Stores the ERP warehouse id ("pos_dolibarr_warehouse_id") and notifies the settings'
    // listeners; may throw when the preference store fails.
    virtual void saveDolibarrWarehouseId(qint64 warehouseId) = 0;

    // Read by the sales, shift and refund writers; the defaults are the settings' own.
    // "pos_prevent_negative_inv"
    virtual bool preventNegativeInventory() const { return false; }
    // "pos_business_day_cutoff_hour", 0..12
    virtual int businessDayCutoffHour() const { return 5; }
    // "pos_station_code" and "pos_station_name"
    virtual QString stationCode() const { return QStringLiteral("C01"); }
    virtual QString stationName() const { return QStringLiteral("POS 1 - Comptoir"); }
    // "pos_vat_disabled"
    virtual bool vatDisabled() const { return false; }
    // "pos_dolibarr_cash_account_id"
    virtual qint64 dolibarrCashAccountId() const { return 0; }
    // "pos_device_role" is secondaryPos and "pos_multi_lane_sync_via_master" is on.
    virtual bool syncsThroughMaster() const { return false; }
};
