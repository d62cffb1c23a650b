/*
 * Creates tables for the floor editor, either as copies of an existing one or as a ready-made
 * billiard room. Each copy gets the next free name and a free spot near the table before it, then
 * is stored and added to the working list, so that later copies avoid it as well. Both operations
 * write straight to the hospitality store and reload the plan once at the end, then set the
 * selection, which that reload resets.
 */
#include "providers/restaurant_provider.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"

// The floor editor's helpers: copies of a table placed in free room, and the billiard room preset.

namespace {

// The room size used for placing copies when the table's floor is not among the loaded ones.
constexpr double kDefaultWidth = 1200;
constexpr double kDefaultHeight = 800;
constexpr double kMargin = 32;
// Snapping shifts a position by at most half of kSnap, 10, so a copy set 28 away still keeps at
// least 18 from its source, more than the 12 of kClearance.
constexpr double kGap = 28;
constexpr double kSnap = 20;
constexpr double kClearance = 12;
constexpr double kLastResortOffset = 40;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QString RestaurantProvider::generateNextTableName(const QString& baseName, const QStringList& existingNames)
{
    // Names are compared trimmed and in lower case, so "t2 " blocks "T2".
    QSet<QString> taken;
    for (const QString& name : existingNames) {
        const QString key = name.trimmed().toLower();
        if (!key.isEmpty())
            taken.insert(key);
    }
    QString text = baseName.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("T1");
    // The first group is lazy so that the second takes the whole run of final digits: "Table 12"
    // splits into "Table " and 12, not "Table 1" and 2.
    static const QRegularExpression pattern(QStringLiteral("^(.*?)([0-9]+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const QString prefix = match.captured(1);
        const QString digits = match.captured(2);
        // Only a leading zero asks for padding: "T07" gives "T08" and "T09" gives "T10", while
        // "T9" has width 0 and gives "T10". A number that outgrows the width is not cut.
        const int width = digits.size() >= 2 && digits.startsWith(QLatin1Char('0')) ? static_cast<int>(digits.size()) : 0;
        bool ok = false;
        qint64 n = digits.toLongLong(&ok);
        // A run of digits too long for 64 bits cannot be counted on, so numbering restarts and the
        // first candidate ends in 2.
        if (!ok)
            n = 1;
        for (qint64 i = 1; i <= 1000; ++i) {
            const QString candidate = prefix + QString::number(n + i).rightJustified(width, QLatin1Char('0'));
            if (!taken.contains(candidate.toLower()))
                return candidate;
        }
    }
    // Used for names without a final number, "Bar" giving "Bar 2", and when the 1000 numbers after
    // the base are all taken.
    for (int k = 2; k <= 1001; ++k) {
        const QString candidate = text + QLatin1Char(' ') + QString::number(k);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
    return text + QStringLiteral(" (") + QString::number(QDateTime::currentMSecsSinceEpoch() % 1000) + QLatin1Char(')');
}

QPointF RestaurantProvider::computeDuplicatePosition(const RestaurantTable& table, const QList<RestaurantTable>& tablesOnFloor,
    const std::optional<Floor>& floor, bool snapToGrid)
{
    const double x = table.posX;
    const double y = table.posY;
    const double w = table.width;
    const double h = table.height;
    const double areaW = floor ? floor->gridWidth : kDefaultWidth;
    const double areaH = floor ? floor->gridHeight : kDefaultHeight;
    // The largest left edge that keeps the table inside the margin: 1200 - 100 - 32 = 1068 for a
    // width of 100. It never falls below kMargin, even for a table wider than the room, because
    // std::clamp needs its low bound not to exceed its high one.
    const double maxX = std::clamp(areaW - w - kMargin, kMargin, std::max(kMargin, areaW));
    const double maxY = std::clamp(areaH - h - kMargin, kMargin, std::max(kMargin, areaH));
    const auto fit = [&](double a, double b) {
        if (snapToGrid) {
            a = std::round(a / kSnap) * kSnap;
            b = std::round(b / kSnap) * kSnap;
        }
        // Clamping comes after snapping, so staying in the room wins over the grid: 1080 becomes
        // 1068 in the example above.
        return QPointF(std::clamp(a, kMargin, maxX), std::clamp(b, kMargin, maxY));
    };
    const auto overlapsAny = [&](const QPointF& p) {
        return std::any_of(tablesOnFloor.begin(), tablesOnFloor.end(), [&](const RestaurantTable& t) {
            // Two tables clash when they are closer than kClearance on both axes. Beside a table
            // at 100 with width 100, a left edge of 212 is just free and 211 is not.
            return p.x() < t.posX + t.width + kClearance && p.x() + w + kClearance > t.posX && p.y() < t.posY + t.height + kClearance
                && p.y() + h + kClearance > t.posY;
        });
    };
    // Tries right, below, diagonally below right, left, then above. The fitted position is the one
    // tested, as the clamp may push a candidate back onto a table.
    for (const QPointF& candidate : { QPointF(x + w + kGap, y), QPointF(x, y + h + kGap), QPointF(x + w + kGap, y + h + kGap),
             QPointF(x - w - kGap, y), QPointF(x, y - h - kGap) }) {
        const QPointF fitted = fit(candidate.x(), candidate.y());
        if (!overlapsAny(fitted))
            return fitted;
    }
    // With no room nearby, the floor is scanned row by row from the top left. The lower bound of
    // 80 limits the number of steps for small tables; the upper one of 260 keeps large tables from
    // skipping over too much space.
    const double stepX = std::clamp(w + kGap, 80.0, 260.0);
    const double stepY = std::clamp(h + kGap, 80.0, 260.0);
    for (double row = kMargin; row <= maxY; row += stepY) {
        for (double column = kMargin; column <= maxX; column += stepX) {
            const QPointF fitted = fit(column, row);
            if (!overlapsAny(fitted))
                return fitted;
        }
    }
    // On a full floor the copy may overlap others, but it is shifted from its source and stays
    // inside the room.
    return fit(x + kLastResortOffset, y + kLastResortOffset);
}

QList<RestaurantTable> RestaurantProvider::duplicateTable(const RestaurantTable& table, int count, bool snapToGrid)
{
    // A count of 0 or less still makes one copy, and more than 20 makes 20.
    count = std::clamp(count, 1, 20);
    std::optional<Floor> floor;
    for (const Floor& f : _floors) {
        if (f.id == table.floorId)
            floor = f;
    }
    QList<RestaurantTable> working = tablesForFloor(table.floorId);
    // With no tables of that floor in memory, the source itself is added so that its name and
    // place are avoided.
    if (working.isEmpty())
        working.append(table);
    QList<RestaurantTable> created;
    RestaurantTable previous = table;
    for (int i = 0; i < count; ++i) {
        QStringList names;
        for (const RestaurantTable& t : working)
            names << t.name;
        const QPointF position = computeDuplicatePosition(previous, working, floor, snapToGrid);
        // Only layout, kind and rates are carried over. Status, waiter, notes and the like keep
        // the values of a new table, so a copy of an occupied table does not take over its order.
        RestaurantTable copy;
        copy.id = newId();
        copy.floorId = table.floorId;
        copy.name = generateNextTableName(previous.name, names);
        copy.seats = table.seats;
        copy.shape = table.shape;
        copy.width = table.width;
        copy.height = table.height;
        copy.tableKind = table.tableKind;
        copy.billiardBillingMode = table.billiardBillingMode;
        copy.hourlyRate = table.hourlyRate;
        copy.nightHourlyRate = table.nightHourlyRate;
        copy.perGameRate = table.perGameRate;
        copy.relayTriggerMode = table.relayTriggerMode;
        copy.posX = position.x();
        copy.posY = position.y();
        // Each copy is stored at once. An error here reaches the caller and leaves the earlier
        // copies in the database.
        _db.hospitality().saveTable(copy);
        working.append(copy);
        created.append(copy);
        // The next copy starts from this one, so names and places run on: T1 gives T2, then T3,
        // each beside the last.
        previous = copy;
    }
    loadRestaurantData(false, true);
    if (!created.isEmpty()) {
        // Set after the reload, which clears the selection. The copy in hand serves when the
        // reload failed, as that failure is only logged.
        _selectedTable = findTableById(created.last().id).value_or(created.last());
        emit changed();
    }
    return created;
}

Floor RestaurantProvider::createBilliardZonePreset()
{
    // The floors must be current before the search, or an existing billiard room could be missed
    // and a second one made.
    loadRestaurantData(true, true);
    std::optional<Floor> billiard;
    for (const Floor& floor : _floors) {
        // Looks for the French spelling in any case. The first match is used, so calling this
        // again adds no second room.
        if (floor.name.toLower().contains(QStringLiteral("billard"))) {
            billiard = floor;
            break;
        }
    }
    if (!billiard) {
        Floor floor;
        floor.id = newId();
        floor.name = QStringLiteral("Salle Billard");
        floor.orderIndex = _floors.size();
        floor.gridWidth = 1200;
        floor.gridHeight = 800;
        floor.colorHex = QStringLiteral("#0F766E");
        floor.isActive = true;
        _db.hospitality().saveFloor(floor);
        billiard = floor;
    }
    // The four tables are added only to a room that has none, which leaves an existing layout
    // untouched.
    if (tablesForFloor(billiard->id).isEmpty()) {
        for (int i = 0; i < 4; ++i) {
            RestaurantTable table;
            table.id = newId();
            table.floorId = billiard->id;
            table.name = QStringLiteral("B%1").arg(i + 1);
            table.seats = 4;
            table.shape = TableShape::rectangle;
            // Two columns and two rows, by remainder and whole division of i: B1 at 140,130, B2 at
            // 560,130, B3 at 140,410 and B4 at 560,410. The last one ends at 770,528, within the
            // 1200 by 800 preset room.
            table.posX = 140 + 420 * (i % 2);
            table.posY = 130 + 280 * (i / 2);
            table.width = 210;
            table.height = 118;
            table.tableKind = TableKind::billiardPool;
            table.billiardBillingMode = BilliardBillingMode::hourly;
            // The rates last given to setBilliardRateDefaults, which has to be called beforehand
            // for the settings to count.
            table.hourlyRate = _billiardRates.hourlyRate;
            table.nightHourlyRate = _billiardRates.nightHourlyRate;
            table.perGameRate = _billiardRates.perGameRate;
            _db.hospitality().saveTable(table);
        }
    }
    loadRestaurantData(false, true);
    // Needs the reload above: selectFloor searches the loaded floors and would fall back to the
    // first one for a room it does not know.
    selectFloor(billiard->id);
    return *billiard;
}
