/*
 * Switches between two child cards, one for a free table and one for a table in service, and keeps
 * the shown one current. showTable remembers the table's id and its ready flag; a change in the
 * workspace, the cart or the restaurant schedules a redraw, which looks the table up again by that
 * id and goes back through showTable.
 */
#include "views/restaurant/floor_table_inspector_card.h"

#include <QVBoxLayout>

#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_card_free.h"
#include "views/restaurant/floor_card_occupied.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/restaurant/floor_plan_workspace.h"

FloorTableInspectorCard::FloorTableInspectorCard(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorTableInspectorCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _free = new FloorCardFree(workspace, this);
    _occupied = new FloorCardOccupied(workspace, this);
    column->addWidget(_free);
    column->addWidget(_occupied);
    // Both stay hidden until the first showTable picks one.
    _free->hide();
    _occupied->hide();
    // The covers stepped here, a line sent to the kitchen or a table changed at another station
    // show at once, whoever redraws the inspector.
    const auto schedule = [this] { _redraw.schedule(); };
    connect(&workspace, &FloorPlanWorkspace::changed, this, schedule);
    connect(&workspace.cart(), &CartProvider::changed, this, schedule);
    connect(&workspace.restaurant(), &RestaurantProvider::changed, this, schedule);
}

void FloorTableInspectorCard::showTable(const RestaurantTable& table, bool ready)
{
    _tableId = table.id;
    _ready = ready;
    const std::optional<OrderTab> tab = _workspace.cart().findTabForTable(table.id);
    // The choice of card rests on the status worked out from the table and its check together, not
    // on the table's own field alone.
    const TableStatus status = FloorPlanStatusFilter::effectiveStatus(table, tab);
    const QString floorName = _workspace.restaurant().floorNameForId(table.floorId);
    if (status == TableStatus::free) {
        _free->showTable(table, floorName);
        _occupied->hide();
        _free->show();
    } else {
        _occupied->showTable(table, status, ready, tab, floorName);
        _free->hide();
        _occupied->show();
    }
}

void FloorTableInspectorCard::refresh()
{
    // No table has been shown yet, so there is nothing to redraw. If the id is no longer found,
    // the card keeps its last content.
    if (_tableId.isEmpty())
        return;
    if (const std::optional<RestaurantTable> table = _workspace.restaurant().findTableById(_tableId))
        showTable(*table, _ready);
}

QString FloorTableInspectorCard::formatElapsedLong(qint64 minutes)
{
    if (minutes < 1)
        return QStringLiteral("< 1 min");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    // Minutes are padded to two digits and hours do not roll over into days: 60 gives "1h 00",
    // 1500 gives "25h 00".
    return QString::number(minutes / 60) + QStringLiteral("h ") + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
