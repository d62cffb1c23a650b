#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "core/database/pos_database.h"

// A database file of its own, opened through a PosDatabase of its own.
struct ProviderDatabase {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("kavri_test.db")));
};

inline void drainEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

inline RestaurantTable makeTable(const QString& id, const QString& floorId, const QString& name, double x = 100, double y = 100)
{
    RestaurantTable table;
    table.id = id;
    table.floorId = floorId;
    table.name = name;
    table.posX = x;
    table.posY = y;
    return table;
}

inline Floor makeFloor(const QString& id, const QString& name, qint64 orderIndex = 0, bool active = true)
{
    Floor floor;
    floor.id = id;
    floor.name = name;
    floor.orderIndex = orderIndex;
    floor.isActive = active;
    return floor;
}

// Empties the seeded floor plan so that a test starts from its own.
inline void clearFloorPlan(PosDatabase& db)
{
    db.writer()->execute(QStringLiteral("DELETE FROM restaurant_tables"));
    db.writer()->execute(QStringLiteral("DELETE FROM floors"));
}
