/*
 * Computes table sizes and positions for a floor plan and stores the results through the
 * restaurant provider. Arranging a floor and adding a leisure table both snap positions to the
 * same grid and both save through saveTable(), which turns a failed save into a reload and false.
 * The arrangement goes on after a failure, while the quick creation stops before selecting
 * anything. The size presets stand apart: sizeForPreset() gives a size and presetOf() reads a
 * preset back from one.
 */
#include "views/restaurant/floor_edit_actions.h"

#include <algorithm>
#include <cmath>

#include <QDebug>
#include <QSet>
#include <QUuid>

#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_plan_positions.h"
#include "views/restaurant/floor_plan_workspace.h"

namespace FloorEditActions {

namespace {

bool elongated(TableShape shape)
{
    return shape == TableShape::rectangle || shape == TableShape::booth;
}

// On the 20-unit grid, halves away from zero, then inside [low, high] (high never below low).
double snapped(double value, double low, double high)
{
    // 70 / 20 is 3.5, rounded to 4, so 70 becomes 80. The clamp comes after the rounding, so a
    // limit that is off the grid is returned as it stands.
    return std::clamp(std::round(value / 20) * 20, low, std::max(low, high));
}

// Takes the lowest free number after the kind's prefix, so gaps are filled: with B1 and B3 present
// the next is B2. Names are compared in upper case, so "b2" counts as taken, and only against the
// tables given.
QString leisureName(const QList<RestaurantTable>& tables, TableKind kind)
{
    const QString prefix = kind == TableKind::consoleVip ? QStringLiteral("PS") : kind == TableKind::snooker ? QStringLiteral("SN") : QStringLiteral("B");
    QSet<QString> taken;
    for (const RestaurantTable& table : tables)
        taken.insert(table.name.toUpper());
    int n = 1;
    while (taken.contains(prefix + QString::number(n)))
        ++n;
    return prefix + QString::number(n);
}

// Tries 40 slots, four per row, and returns the first with no table near it.
QPointF freeLeisureSlot(const Floor& floor, const QList<RestaurantTable>& tables, const QSizeF& size)
{
    // Keeps 20 units free at the far edge: a floor 1000 wide and a table of 196 give 784. On a
    // floor too small for the table the limit stays at 20.
    const double maxX = std::clamp(floor.gridWidth - size.width() - 20, 20.0, 1200.0);
    const double maxY = std::clamp(floor.gridHeight - size.height() - 20, 20.0, 800.0);
    const QList<QPointF> occupied = FloorPlanPositions::normalized(tables, floor.gridWidth, floor.gridHeight).values();
    QPointF slot;
    for (int i = 0; i < 40; ++i) {
        // Slot 5 is column 1, row 1: x 330 snaps to 340 and y stays 260. On a narrow floor the
        // limits can make several slots fall on the same point.
        slot = QPointF(snapped((i % 4) * 260 + 70, 20, maxX), snapped((i / 4) * 190 + 70, 20, maxY));
        // A slot is taken only when a table is close on both axes; one 180 or more away in x
        // leaves it free whatever its y.
        const bool taken = std::any_of(occupied.begin(), occupied.end(), [&](const QPointF& spot) {
            return std::abs(spot.x() - slot.x()) < 180 && std::abs(spot.y() - slot.y()) < 120;
        });
        if (!taken)
            return slot;
    }
    // Every slot is taken: the last one serves all the same, the operator moves the table.
    return slot;
}

} // namespace

// A preset outside 0 to 2 is pulled to the nearest one, so 5 reads as "Grande". Shapes that are
// not elongated get equal sides.
QSizeF sizeForPreset(TableShape shape, int preset)
{
    const int p = std::clamp(preset, 0, 2);
    if (!elongated(shape)) {
        static const double sides[] = {92, 112, 136};
        return QSizeF(sides[p], sides[p]);
    }
    static const double widths[] = {132, 156, 188};
    // Not static like the widths: the middle height depends on the shape of this call, and a
    // static array would keep the first one.
    const double heights[] = {90, shape == TableShape::booth ? 108.0 : 100.0, 116};
    return QSizeF(widths[p], heights[p]);
}

int presetOf(const RestaurantTable& table)
{
    // A small rectangle or booth is 132 wide: read by the round tables' 98 it would show as
    // "Standard" right after "Petite" was chosen.
    const double smallUpTo = elongated(table.shape) ? 138 : 98;
    if (table.width <= smallUpTo)
        return 0;
    // The height test is for the large equal-sided size: its width of 136 falls short of 168, but
    // its height of 136 passes 130.
    if (table.width >= 168 || table.height >= 130)
        return 2;
    return 1;
}

// Keeps an exception thrown by the save from reaching the caller. The last catch takes those not
// derived from std::exception, which have no message to log.
bool saveTable(RestaurantProvider& restaurant, const RestaurantTable& table)
{
    try {
        restaurant.saveTable(table);
        return true;
    } catch (const std::exception& error) {
        qWarning() << "[FloorEdit] table not saved:" << table.id << error.what();
    } catch (...) {
        qWarning() << "[FloorEdit] table not saved:" << table.id;
    }
    // The holder took the change before the store refused it: the plan goes back to what is
    // stored, or it would show a change that was never kept.
    restaurant.loadRestaurantData(true, true);
    return false;
}

// Places the tables in list order, whatever their present positions. Table 7 is column 2, row 1: x
// 490 snaps to 500 and y stays 260. A table that fails to save does not stop the others.
void autoArrange(FloorPlanWorkspace& workspace, const Floor& floor, const QList<RestaurantTable>& tables)
{
    if (tables.isEmpty())
        return;
    const double w = floor.gridWidth;
    const double h = floor.gridHeight;
    for (int i = 0; i < tables.size(); ++i) {
        const RestaurantTable& table = tables.at(i);
        // std::clamp needs an upper bound no lower than its lower one; the inner max keeps that
        // true on a floor less than 20 wide.
        const double maxX = std::clamp(w - table.width - 20, 20.0, std::max(20.0, w));
        const double maxY = std::clamp(h - table.height - 20, 20.0, std::max(20.0, h));
        RestaurantTable::Changes changes;
        changes.posX = snapped((i % 5) * 210 + 70, 20, maxX);
        changes.posY = snapped((i / 5) * 190 + 70, 20, maxY);
        saveTable(workspace.restaurant(), table.copyWith(changes));
    }
    workspace.clearDragPositions();
    workspace.requestRedraw();
}

// Consoles become booths of 148 by 104, other kinds rectangles of 196 by 112. The size is settled
// first because the search for a free slot depends on it.
void quickAddLeisureTable(FloorPlanWorkspace& workspace, const Floor& floor, const QList<RestaurantTable>& tables, TableKind kind)
{
    const bool console = kind == TableKind::consoleVip;
    const QSizeF size = console ? QSizeF(148, 104) : QSizeF(196, 112);
    const QPointF at = freeLeisureSlot(floor, tables, size);
    const SettingsProvider& settings = workspace.settings();

    RestaurantTable table;
    table.id = QStringLiteral("bil_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    table.floorId = floor.id;
    table.name = leisureName(tables, kind);
    table.seats = 4;
    table.shape = console ? TableShape::booth : TableShape::rectangle;
    table.posX = at.x();
    table.posY = at.y();
    table.width = size.width();
    table.height = size.height();
    table.status = TableStatus::free;
    table.totalAmount = 0;
    table.guestCount = 0;
    table.tableKind = kind;
    table.billiardBillingMode = BilliardBillingMode::hourly;
    table.hourlyRate = settings.billiardDefaultHourlyRate();
    table.nightHourlyRate = settings.billiardDefaultNightRate();
    table.perGameRate = settings.billiardDefaultPerGameRate();
    table.relayType = BilliardRelayType::none;
    table.relayChannel = 1;
    table.relayTriggerMode = BilliardRelayTriggerMode::lampOnOff;
    if (!saveTable(workspace.restaurant(), table))
        return;
    // Selects the provider's own copy after the save, and the local one only if the id is not
    // found there.
    workspace.restaurant().selectTable(workspace.restaurant().findTableById(table.id).value_or(table));
}

} // namespace FloorEditActions
