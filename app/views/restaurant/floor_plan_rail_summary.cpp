/*
 * Condenses the tables of one floor into the figures and flags its card shows. The kitchen's ready
 * tickets are first gathered into two sets of ids and names, so that tables can be tested by
 * lookup instead of walking the tickets again. FloorRailSummary::of then makes one pass over the
 * tables, combining those sets with the stored statuses and the leisure sessions.
 */
#include "views/restaurant/floor_plan_rail_summary.h"

#include <algorithm>
#include <initializer_list>

#include "models/kitchen_order.h"
#include "providers/billiard_provider.h"
#include "providers/kitchen_display_provider.h"

namespace {

// The caller lower-cases the name first, as the comparison is case-sensitive and the words are in
// lower case. A word also matches inside a longer one.
bool nameHasAny(const QString& lowerName, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return lowerName.contains(QString::fromUtf8(word)); });
}

bool anyOfKind(const QList<RestaurantTable>& tables, std::initializer_list<TableKind> kinds)
{
    return std::any_of(tables.begin(), tables.end(), [&](const RestaurantTable& table) {
        return std::find(kinds.begin(), kinds.end(), table.tableKind) != kinds.end();
    });
}

} // namespace

FloorPlanReadySets FloorPlanReadySets::from(const KdsProvider* kds)
{
    FloorPlanReadySets sets;
    if (!kds)
        return sets;
    for (const KitchenOrder& ticket : kds->activeOrders()) {
        // Void notices are skipped even when their status is ready.
        if (ticket.isVoidNotice || ticket.status != KitchenStatus::ready)
            continue;
        const QString id = ticket.tableId.value_or(QString()).trimmed();
        if (!id.isEmpty())
            sets.ids.insert(id);
        // A ticket with both an id and a name enters both sets. Blank names stay out, otherwise a
        // table with a blank name would match.
        const QString name = ticket.tableName.value_or(QString()).trimmed().toLower();
        if (!name.isEmpty())
            sets.names.insert(name);
    }
    return sets;
}

bool FloorPlanReadySets::isTableReady(const RestaurantTable& table) const
{
    return ids.contains(table.id) || (table.status != TableStatus::free && names.contains(table.name.trimmed().toLower()));
}

// The first match wins, so the order of the tests matters: "Terrasse Bar" gets the sun, not the
// cup, and a single snooker table outranks whatever the name says.
QString FloorRailSummary::iconFor(const Floor& floor, const QList<RestaurantTable>& tables)
{
    // Five pictograms that stay apart: ball, game pad, sun, cup, table.
    const QString name = floor.name.toLower();
    if (anyOfKind(tables, {TableKind::billiardPool, TableKind::snooker}) || nameHasAny(name, {"billard", "snooker", "pool"}))
        return QStringLiteral("album");
    if (anyOfKind(tables, {TableKind::consoleVip}) || nameHasAny(name, {"ps5", "vip", "gaming", "console"}))
        return QStringLiteral("sports_esports");
    if (nameHasAny(name, {"terrasse", "jardin", "patio", "extér"}))
        return QStringLiteral("wb_sunny");
    if (nameHasAny(name, {"bar", "comptoir", "café"}))
        return QStringLiteral("local_cafe");
    return QStringLiteral("table_restaurant");
}

FloorRailSummary FloorRailSummary::of(const Floor& floor, const QList<RestaurantTable>& tables, const QString& selectedFloorId,
    const FloorPlanReadySets& ready, const BilliardProvider* billiard, const QDateTime& now)
{
    FloorRailSummary summary;
    summary.floorId = floor.id;
    summary.name = floor.name;
    summary.iconName = iconFor(floor, tables);
    // With no floor selected, no card is marked, not even for a floor whose own id is empty.
    summary.selected = !selectedFloorId.isEmpty() && floor.id == selectedFloorId;
    summary.total = int(tables.size());
    summary.hasBilliardTables = anyOfKind(tables, {TableKind::billiardPool, TableKind::snooker});
    for (const RestaurantTable& table : tables) {
        // Counts the stored status, without looking at open tabs: one free, one occupied and one
        // paidCleaning table read "2/3".
        if (table.status != TableStatus::free)
            ++summary.occupied;
        if (ready.ids.contains(table.id) || ready.names.contains(table.name.trimmed().toLower()))
            summary.ready = true;
        // Skips the rest of the loop body, so anything that does not depend on leisure sessions
        // belongs above this line.
        if (!billiard)
            continue;
        const std::optional<BilliardSession> session = billiard->sessionForTable(table.id);
        if (session && session->isOpen()) {
            ++summary.openSessions;
            if (session->isPrepaidExpired(now))
                summary.expired = true;
        }
    }
    return summary;
}
