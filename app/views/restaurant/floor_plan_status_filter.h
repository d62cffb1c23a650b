#pragma once

#include <optional>

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include "models/restaurant_table.h"

class RestaurantProvider;
struct OrderTab;

// The statuses the floor plan narrows its tables to, in the order they are offered.
enum class FloorStatusFilter { all, free, occupied, kitchenSent, billRequested, cleaning };

QString enumName(FloorStatusFilter filter);

// One filter as the staff read it: its colour, how many tables of the selected floor it
// counts, its label.
struct FloorStatusFilterMeta {
    QColor colour;
    int count = 0;
    QString label;
};

// The rules of the status filter and search, shared by the grid, the pills, the menu and the
// open-checks count.
namespace FloorPlanStatusFilter {

QList<FloorStatusFilter> members();
QColor colourOf(FloorStatusFilter filter);
QString labelOf(FloorStatusFilter filter);

// A table stored as free whose open tab holds lines is in service: it is shown, filtered and
// opened as occupied.
TableStatus effectiveStatus(const RestaurantTable& table, const std::optional<OrderTab>& tab);
// Whether the table passes the search (its name contains the trimmed query, case aside) and
// the filter (tested on its effective status).
bool matches(const RestaurantTable& table, const std::optional<OrderTab>& tab, FloorStatusFilter filter, const QString& query);
// The counts are the restaurant state's, over the stored statuses of the selected floor's
// tables, hidden ones included: a free table in service counts under "Libres".
FloorStatusFilterMeta metaFor(FloorStatusFilter filter, const RestaurantProvider& restaurant);
// The filled dot of a filter's colour that leads its label, a gap after it.
QIcon dotIcon(const QColor& colour, int diameter = 8);
// A pill tapped again turns its filter off; "Toutes" stays.
FloorStatusFilter afterPillTap(FloorStatusFilter current, FloorStatusFilter tapped);

} // namespace FloorPlanStatusFilter
