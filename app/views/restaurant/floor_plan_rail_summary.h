#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"

class BilliardProvider;
class KdsProvider;

// The tables whose kitchen tickets wait at the pass: the trimmed ids, and the trimmed,
// lower-cased names of the tickets that carry only a name.
struct FloorPlanReadySets {
    QSet<QString> ids;
    QSet<QString> names;

    // From the ready tickets of the kitchen display's station; empty without a kitchen display.
    static FloorPlanReadySets from(const KdsProvider* kds);
    // One table: by id, or by name for a table in service (a free table of the same name is
    // a different party).
    bool isTableReady(const RestaurantTable& table) const;
};

// What a floor's card in the rail or the mobile strip shows, from the tables of the floor the
// operator is shown.
struct FloorRailSummary {
    QString floorId;
    QString name;
    QString iconName;
    bool selected = false;
    int occupied = 0;
    int total = 0;
    // A table of the floor has a ticket at the pass; a name match counts whatever the status.
    bool ready = false;
    // Leisure sessions running or paused on the floor, and whether a prepaid one is over.
    int openSessions = 0;
    bool expired = false;
    bool hasBilliardTables = false;

    // `billiard` is null while the leisure add-on is off.
    static FloorRailSummary of(const Floor& floor, const QList<RestaurantTable>& tables, const QString& selectedFloorId,
        const FloorPlanReadySets& ready, const BilliardProvider* billiard, const QDateTime& now);
    // The icon font's name of the floor's pictogram: leisure tables, then words of the name.
    static QString iconFor(const Floor& floor, const QList<RestaurantTable>& tables);
    QString occupancyText() const { return QString::number(occupied) + QStringLiteral("/") + QString::number(total); }
};
