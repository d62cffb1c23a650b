/*
 * Counts the checks still open, across tables and counter tickets, and adds a table to the
 * selected floor on request. Both read the current state from the holders at each call and keep
 * nothing between calls.
 */
#include "views/restaurant/floor_plan_view.h"

#include <exception>

#include <QDebug>

#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_plan_status_filter_empty.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/table_access_gate.h"
#include "views/widgets/cart_panel_support.h"

// The count of open checks and the quick first table of a floor.

int FloorPlanView::openChecksCount() const
{
    // The selected floor also serves as fallback while the list of all tables is empty.
    const QList<RestaurantTable> tables = _settings.showAllOccupiedTables() && !_restaurant.allTables().isEmpty()
        ? _restaurant.allTables()
        : _restaurant.tablesForSelectedFloor();
    int count = 0;
    const bool edit = _workspace->editMode() && mayAdminister();
    for (const RestaurantTable& table : tables) {
        // An administrator in edit mode counts tables the access rule would hide.
        if (!edit && !TableAccessGate::evaluate(this, _settings, _cart, table).visible)
            continue;
        const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : _cart.findTabForTable(table.id);
        // A free table counts once its tab has lines. Three occupied tables, one such free table
        // and two counter tickets with lines make 6.
        if (table.status != TableStatus::free || (tab && !tab->items.isEmpty()))
            ++count;
    }
    // Only tabs without a table are added here, so a table's own tab is not counted twice.
    for (const OrderTab& tab : _cart.tabs())
        if ((!tab.tableId || tab.tableId->isEmpty()) && !tab.items.isEmpty())
            ++count;
    return count;
}

void FloorPlanView::quickAddTable()
{
    const std::optional<Floor> floor = _restaurant.selectedFloor();
    if (!floor || !mayAdminister())
        return;
    const RestaurantTable table = FloorPlanEmptyState::quickTableFor(*floor, _restaurant.tablesForFloor(floor->id));
    try {
        _restaurant.saveTable(table);
    } catch (const std::exception& error) {
        qWarning() << "[FloorPlanView] table not saved:" << error.what();
        CartViews::playError(this);
        return;
    }
    // Selects the provider's copy of the saved table, or the one built here if the lookup finds
    // none.
    _restaurant.selectTable(_restaurant.findTableById(table.id).value_or(table));
}
