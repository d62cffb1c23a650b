/*
 * Works out table positions on a floor and builds the records for new tables and ids. Both
 * placement routines share a grid of five columns with steps of 210 and 190:
 * computeBlueprintSlot() searches it for a free cell and snaps to multiples of 20, while
 * arrangedPositions() simply gives the i-th table the i-th cell. Both keep a margin of 40 through
 * limitOf() and hold(). newDiningTable() saves nothing, so its caller has to.
 */
#include "views/restaurant/table_batch_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QUuid>

#include "providers/restaurant_provider.h"

namespace TableBatchPlacement {

namespace {

constexpr int kColumns = 5;
constexpr double kEdge = 40;
constexpr double kFirstCell = 80;
constexpr double kColumnStep = 210;
constexpr double kRowStep = 190;
constexpr double kSnap = 20;
// Both clearances are below the distance between neighbouring cells, at least 200 across and 180
// down after snapping, so a table on one cell doesn't block the next unless clamping has pulled
// them together.
constexpr double kClearX = 120;
constexpr double kClearY = 110;
constexpr int kAttempts = 40;

// Bounds that cross on a floor narrower than the margins give the lower one rather than
// undefined behaviour.
double hold(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

// Largest coordinate that leaves the table and the margin inside: a floor 1200 wide with a 112
// table gives 1048. A floor too small for both gives the margin, 40.
double limitOf(double extent, double size)
{
    return hold(extent - size - kEdge, kEdge, extent);
}

QString shortId(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

} // namespace

QPointF computeBlueprintSlot(int startIndex, const QList<RestaurantTable>& tables, const std::optional<Floor>& floor, QSizeF size)
{
    const double gridWidth = floor ? floor->gridWidth : kDefaultGridWidth;
    const double gridHeight = floor ? floor->gridHeight : kDefaultGridHeight;
    const double right = limitOf(gridWidth, size.width());
    const double bottom = limitOf(gridHeight, size.height());
    QPointF candidate;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Cells before startIndex aren't tried, and a negative index counts as 0. Cell 6 is column
        // 1, row 1, which snaps from (290, 270) to (300, 280).
        const int cell = std::max(0, startIndex) + attempt;
        const int column = cell % kColumns;
        const int row = cell / kColumns;
        // std::round takes halves away from zero: the columns fall at 80, 300, 500, 720, 920.
        const double x = hold(kSnap * std::round((column * kColumnStep + kFirstCell) / kSnap), kEdge, right);
        // Clamping comes after snapping, so the last position may be off the 20 step: on an 800
        // high floor a 112 table in row 3 goes from 660 to 648.
        const double y = hold(kSnap * std::round((row * kRowStep + kFirstCell) / kSnap), kEdge, bottom);
        candidate = QPointF(x, y);
        const bool taken = std::any_of(tables.begin(), tables.end(), [&](const RestaurantTable& table) {
            return std::abs(table.posX - x) < kClearX && std::abs(table.posY - y) < kClearY;
        });
        if (!taken)
            return candidate;
    }
    return candidate;
}

QSizeF batchTableSize(TableShape shape, qint64 seats)
{
    switch (shape) {
    case TableShape::rectangle:
        return seats >= 8 ? QSizeF(184, 108) : QSizeF(156, 100);
    case TableShape::booth:
        return seats >= 6 ? QSizeF(176, 116) : QSizeF(156, 108);
    // Round and square share the sizes below: 2 seats give 96, 4 give 112, 6 or more give 128.
    case TableShape::round:
    case TableShape::square:
        break;
    }
    if (seats <= 2)
        return {96, 96};
    return seats >= 6 ? QSizeF(128, 128) : QSizeF(112, 112);
}

QList<QPointF> arrangedPositions(const Floor& floor, const QList<RestaurantTable>& tables)
{
    QList<QPointF> positions;
    for (int i = 0; i < tables.size(); ++i) {
        const RestaurantTable& table = tables.at(i);
        // Without snapping the seventh table goes to (290, 270), not the (300, 280) of a searched
        // slot.
        const double x = hold((i % kColumns) * kColumnStep + kFirstCell, kEdge, limitOf(floor.gridWidth, table.width));
        const double y = hold((i / kColumns) * kRowStep + kFirstCell, kEdge, limitOf(floor.gridHeight, table.height));
        positions << QPointF(x, y);
    }
    return positions;
}

void autoArrangeFloorTables(RestaurantProvider& restaurant, const Floor& floor, const QList<RestaurantTable>& tables)
{
    const QList<QPointF> positions = arrangedPositions(floor, tables);
    for (int i = 0; i < tables.size(); ++i) {
        // A copy of the whole record is moved, so fields other than the position are saved as they
        // came.
        RestaurantTable moved = tables.at(i);
        moved.posX = positions.at(i).x();
        moved.posY = positions.at(i).y();
        restaurant.saveTable(moved);
    }
}

QString newTableId()
{
    return shortId("tab_");
}

QString newFloorId()
{
    return shortId("floor_");
}

RestaurantTable newDiningTable(const QString& floorId, const QString& name, qint64 seats, TableShape shape, QPointF position, QSizeF size)
{
    RestaurantTable table;
    table.id = newTableId();
    table.floorId = floorId;
    table.name = name;
    table.seats = seats;
    table.shape = shape;
    table.posX = position.x();
    table.posY = position.y();
    table.width = size.width();
    table.height = size.height();
    table.status = TableStatus::free;
    table.totalAmount = 0;
    table.guestCount = 0;
    table.tableKind = TableKind::dining;
    table.billiardBillingMode = BilliardBillingMode::hourly;
    table.hourlyRate = 60;
    table.nightHourlyRate = 0;
    table.perGameRate = 10;
    table.relayType = BilliardRelayType::none;
    table.relayChannel = 1;
    table.relayTriggerMode = BilliardRelayTriggerMode::lampOnOff;
    return table;
}

} // namespace TableBatchPlacement
