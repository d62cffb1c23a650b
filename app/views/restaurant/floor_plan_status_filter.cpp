/*
 * Holds the rules that decide which tables a status filter lets through and how each filter looks.
 * One constant table supplies the name, label and colour of each filter, and its row order is the
 * order members() returns. Matching goes through effectiveStatus, so an open tab can change the
 * outcome, while the counts in metaFor come straight from the restaurant state. Nothing here keeps
 * state between calls.
 */
#include "views/restaurant/floor_plan_status_filter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include "providers/order_tab.h"
#include "providers/restaurant_provider.h"

namespace {

struct Row {
    FloorStatusFilter filter;
    const char* name;
    const char* label;
    QRgb colour;
};

// The colours are the status colours of the whole floor plan; the same in both themes.
constexpr Row kRows[] = {
    {FloorStatusFilter::all, "all", "Toutes", 0xFF2563EB},
    {FloorStatusFilter::free, "free", "Libres", 0xFF059669},
    {FloorStatusFilter::occupied, "occupied", "Occupées", 0xFFD97706},
    {FloorStatusFilter::kitchenSent, "kitchenSent", "En Cuisine", 0xFF2563EB},
    {FloorStatusFilter::billRequested, "billRequested", "Addition", 0xFF7C3AED},
    {FloorStatusFilter::cleaning, "cleaning", "À Débarrasser", 0xFF64748B},
};

// A filter without a row falls back to the first one, so "all" has to stay at the top and a new
// member needs its own row.
const Row& rowOf(FloorStatusFilter filter)
{
    for (const Row& row : kRows)
        if (row.filter == filter)
            return row;
    return kRows[0];
}

} // namespace

QString enumName(FloorStatusFilter filter)
{
    return QString::fromLatin1(rowOf(filter).name);
}

namespace FloorPlanStatusFilter {

QList<FloorStatusFilter> members()
{
    QList<FloorStatusFilter> all;
    for (const Row& row : kRows)
        all << row.filter;
    return all;
}

QColor colourOf(FloorStatusFilter filter)
{
    return QColor::fromRgba(rowOf(filter).colour);
}

QString labelOf(FloorStatusFilter filter)
{
    // Labels hold accented letters and are decoded as UTF-8, unlike the plain ASCII names above.
    return QString::fromUtf8(rowOf(filter).label);
}

TableStatus effectiveStatus(const RestaurantTable& table, const std::optional<OrderTab>& tab)
{
    // Only a free table is promoted; a paidCleaning table keeps its status even if its tab has
    // lines.
    if (table.status == TableStatus::free && tab && !tab->items.isEmpty())
        return TableStatus::occupied;
    return table.status;
}

// Search and filter must both pass. A free table "T12" with two lines on its tab, searched with "
// t1 ", passes under occupied but not under free.
bool matches(const RestaurantTable& table, const std::optional<OrderTab>& tab, FloorStatusFilter filter, const QString& query)
{
    const QString needle = query.trimmed();
    // A blank query skips the name test altogether.
    if (!needle.isEmpty() && !table.name.toLower().contains(needle.toLower()))
        return false;
    const TableStatus status = effectiveStatus(table, tab);
    switch (filter) {
    case FloorStatusFilter::all:
        return true;
    case FloorStatusFilter::free:
        return status == TableStatus::free;
    case FloorStatusFilter::occupied:
        // Covers everything but free, so a table in kitchenSent, billRequested or paidCleaning
        // matches here as well as under its own filter.
        return status != TableStatus::free;
    case FloorStatusFilter::kitchenSent:
        return status == TableStatus::kitchenSent;
    case FloorStatusFilter::billRequested:
        return status == TableStatus::billRequested;
    case FloorStatusFilter::cleaning:
        return status == TableStatus::paidCleaning;
    }
    return true;
}

// The count takes no account of the search text or of open tabs, so it can differ from the number
// of tables that matches() lets through.
FloorStatusFilterMeta metaFor(FloorStatusFilter filter, const RestaurantProvider& restaurant)
{
    FloorStatusFilterMeta meta;
    meta.colour = colourOf(filter);
    meta.label = labelOf(filter);
    switch (filter) {
    case FloorStatusFilter::all:
        meta.count = restaurant.totalTablesCount();
        break;
    case FloorStatusFilter::free:
        meta.count = restaurant.freeTablesCount();
        break;
    case FloorStatusFilter::occupied:
        meta.count = restaurant.occupiedTablesCount();
        break;
    case FloorStatusFilter::kitchenSent:
        meta.count = restaurant.kitchenSentCount();
        break;
    case FloorStatusFilter::billRequested:
        meta.count = restaurant.billRequestedCount();
        break;
    case FloorStatusFilter::cleaning:
        meta.count = restaurant.cleaningTablesCount();
        break;
    }
    return meta;
}

QIcon dotIcon(const QColor& colour, int diameter)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    constexpr int kGap = 5;
    // The size is in device pixels: a diameter of 8 at ratio 2 gives 26 by 16. Once the ratio is
    // set on the pixmap, before the painter opens, drawing uses logical units and the dot fills
    // the left 8 of 13.
    QPixmap pixmap(QSize(diameter + kGap, diameter) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it is cleared to keep the gap and corners
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    painter.end();
    return QIcon(pixmap);
}

// From cleaning, tapping cleaning gives all, while tapping free gives free.
FloorStatusFilter afterPillTap(FloorStatusFilter current, FloorStatusFilter tapped)
{
    return tapped == current && tapped != FloorStatusFilter::all ? FloorStatusFilter::all : tapped;
}

} // namespace FloorPlanStatusFilter
