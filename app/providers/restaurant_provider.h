#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

#include "models/floor.h"
#include "models/restaurant_table.h"

class PosDatabase;

// The default rates of a new leisure table, from the settings.
struct BilliardRateDefaults {
    double hourlyRate = 60;
    double nightHourlyRate = 0;
    double perGameRate = 10;
};

// The floor plan in memory: the active floors, every table, the selected floor and table.
// Every change is written through PosDatabase and the lists are re-read from it; the
// database's restaurant signal reloads the holder silently, so writes of other screens and
// stations show up too.
//
// Threading: UI thread only. Getters return copies.
class RestaurantProvider : public QObject {
    Q_OBJECT

public:
    static RestaurantProvider& instance();

    explicit RestaurantProvider(PosDatabase& database, QObject* parent = nullptr);
    // The database the floors and tables are read from and written to.
    PosDatabase& database() const { return _db; }

    bool isLoading() const { return _isLoading; }
    QList<Floor> floors() const { return _floors; }
    std::optional<Floor> selectedFloor() const { return _selectedFloor; }
    QList<RestaurantTable> tables() const { return _tables; }
    QList<RestaurantTable> tablesForSelectedFloor() const { return _tables; }
    QList<RestaurantTable> allTables() const { return _allTables; }
    std::optional<RestaurantTable> selectedTable() const { return _selectedTable; }

    int totalTablesCount() const;
    int freeTablesCount() const;
    int occupiedTablesCount() const;
    int kitchenSentCount() const;
    int billRequestedCount() const;
    int cleaningTablesCount() const;
    int globalTotalTablesCount() const;
    int globalOccupiedTablesCount() const;
    int totalCountForFloor(const QString& floorId) const;
    int occupiedCountForFloor(const QString& floorId) const;

    QList<RestaurantTable> tablesForFloor(const QString& floorId) const;
    std::optional<RestaurantTable> findTableById(const QString& tableId) const;
    QString floorNameForId(const QString& floorId) const;
    void selectTable(const std::optional<RestaurantTable>& table);

    void loadRestaurantData(bool preserveSelection = false, bool silent = false);
    void selectFloor(const QString& floorId);
    void openTableOrder(const RestaurantTable& table, qint64 guestCount, const QString& waiterName, double total,
        const std::optional<QString>& orderId = std::nullopt, const std::optional<QString>& orderNumber = std::nullopt,
        std::optional<qint64> waiterId = std::nullopt);
    void syncTableCart(const QString& tableId, qint64 guestCount, const QString& orderId, const QString& orderNumber, double total,
        std::optional<int> itemCount = std::nullopt, std::optional<bool> hasSentKitchenItems = std::nullopt,
        const std::optional<QString>& waiterName = std::nullopt);
    void markTableKitchenSent(const QString& tableId);
    void markTableBillRequested(const QString& tableId);
    void updateTableStatus(const QString& tableId, TableStatus status);
    void clearTable(const QString& tableId, bool cancelActiveKitchenOrders = true);
    void saveTable(const RestaurantTable& table);
    void deleteTable(const QString& tableId);
    void saveFloor(const Floor& floor);
    void deleteFloor(const QString& floorId);
    int assignWaiterToTables(const QStringList& tableIds, std::optional<qint64> waiterId, const std::optional<QString>& waiterName);
    int assignWaiterToFloor(const QString& floorId, std::optional<qint64> waiterId, const std::optional<QString>& waiterName);
    // Never throws: a refusal or an error is logged and gives false.
    bool mergeTables(const QString& sourceTableId, const QString& targetTableId);
    // Database errors (a refused move among them) reach the caller.
    bool transferTable(const QString& sourceTableId, const QString& targetTableId);
    // On a secondary till both moves are made by the master (refused while it cannot be
    // reached). The French reason of the last move refused, empty after one that was not: a
    // merge gives only false.
    QString lastMoveRefusal() const { return _lastMoveRefusal; }

    // ----- floor editor helpers -------------------------------------------------------------
    QList<RestaurantTable> duplicateTable(const RestaurantTable& table, int count = 1, bool snapToGrid = true);
    Floor createBilliardZonePreset();
    void setBilliardRateDefaults(const BilliardRateDefaults& rates) { _billiardRates = rates; }
    static QString generateNextTableName(const QString& baseName, const QStringList& existingNames);
    static QPointF computeDuplicatePosition(const RestaurantTable& table, const QList<RestaurantTable>& tablesOnFloor,
        const std::optional<Floor>& floor, bool snapToGrid);

    void dispose();

signals:
    void changed();
    // After a committed move, for the leisure-session holder to follow it.
    void tableTransferred(const QString& sourceTableId, const QString& targetTableId);
    void tablesMerged(const QString& sourceTableId, const QString& targetTableId);

private:
    void _loadTablesForFloor(const QString& floorId, bool preserveSelectedTable = false, bool refreshAllTables = true);
    void _followStoredMove(const QString& sourceTableId, const QString& targetTableId, bool merge);
    void reloadSelectedFloorTables(bool preserveSelectedTable);
    int countSelected(bool (*predicate)(const RestaurantTable&)) const;

    PosDatabase& _db;
    bool _isLoading = false;
    QList<Floor> _floors;
    std::optional<Floor> _selectedFloor;
    QList<RestaurantTable> _tables;
    QList<RestaurantTable> _allTables;
    std::optional<RestaurantTable> _selectedTable;
    BilliardRateDefaults _billiardRates;
    QMetaObject::Connection _restaurantSubscription;
    QString _lastMoveRefusal;
};
