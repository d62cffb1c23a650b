#pragma once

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
};
