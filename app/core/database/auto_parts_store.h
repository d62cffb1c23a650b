#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

class PosDatabase;

// The auto-parts catalogue's answer cache, the parts linked to vehicles and the customers'
// vehicles.
class AutoPartsStore {
public:
    AutoPartsStore(const AutoPartsStore&) = delete;
    AutoPartsStore& operator=(const AutoPartsStore&) = delete;

    std::optional<QString> getAutoPartsCache(const QString& cacheKey);
    void saveAutoPartsCache(const QString& cacheKey, const QString& responseJson);
    qint64 saveVehiclePartLink(const QString& category, const QString& oemRef, const QString& partName, qint64 productId,
        const QString& productRef, const QString& vehicleKey);
    // Newest first; every link when the key is blank.
    QList<QVariantMap> getVehiclePartLinks(const QString& vehicleKey);
    // Updates the vehicle with the same VIN, else adds one; returns its id.
    qint64 saveCustomerVehicle(const QVariantMap& vehicle);
    void deleteCustomerVehicle(qint64 vehicleId);
    // The 50 newest vehicles, matching the literal search text when one is given.
    QList<QVariantMap> getCustomerVehicles(const std::optional<QString>& search = std::nullopt);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    explicit AutoPartsStore(PosDatabase& db);
    PosDatabase& _db;
};
