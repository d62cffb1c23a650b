/*
 * Saves, renames and deletes one table for the edit-mode panel. Each function works on the table
 * it is handed and writes to the restaurant provider; a rename or a deletion also updates the
 * cart's tab for that table. The two that return a bool tell the caller whether the change went
 * through.
 */
#include "views/restaurant/floor_edit_table_commands.h"

#include <algorithm>

#include <QDebug>
#include <QPointer>
#include <QWidget>

#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_edit_actions.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_table_check.h"
#include "views/restaurant/table_action_dialog.h"

namespace FloorEditTableCommands {

void save(FloorPlanWorkspace& workspace, const RestaurantTable& table, const RestaurantTable::Changes& changes)
{
    FloorEditActions::saveTable(workspace.restaurant(), table.copyWith(changes));
}

bool commitName(FloorPlanWorkspace& workspace, const RestaurantTable& table, const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || name == table.name)
        return false;
    SoundService::instance().playClick();
    RestaurantTable::Changes changes;
    changes.name = name;
    const RestaurantTable renamed = table.copyWith(changes);
    if (!FloorEditActions::saveTable(workspace.restaurant(), renamed))
        return false;
    const QString floorName = workspace.restaurant().floorNameForId(table.floorId);
    try {
        // The table is already stored under its new name, so a failure here is logged and the
        // rename still counts as done. An empty floor name is passed as no floor at all.
        workspace.cart().reassignTableTab(table.id, renamed, floorName.isEmpty() ? std::nullopt : std::optional<QString>(floorName));
    } catch (const std::exception& error) {
        qWarning() << "[FloorEdit] tab not renamed:" << table.id << error.what();
    }
    return true;
}

bool remove(FloorPlanWorkspace& workspace, const RestaurantTable& table, QWidget* context)
{
    SoundService::instance().playClick();
    // The widget may be deleted while the clear-table dialog is open; the pointer then turns null
    // and the deletion is given up.
    QPointer<QWidget> guard(context);
    // A table stored as free may still carry a check with lines (not yet synced, or from another
    // station): deleting it at once would drop that order unasked.
    const FloorTableCheck check = FloorTableCheck::of(table, workspace.cart());
    if (table.status != TableStatus::free || check.hasLines) {
        // The stored total and the check may differ: with 40 stored and 55 on the check, 55 is
        // passed on. Without lines the check's amount is left out.
        const double owed = check.hasLines ? std::max(table.totalAmount, check.amount) : table.totalAmount;
        bool cleared = false;
        try {
            cleared = TableActionDialog::confirmAndClearTable(workspace.cart(), context, workspace.restaurant(), table, owed);
        } catch (const std::exception& error) {
            qWarning() << "[FloorEdit] table not cleared:" << table.id << error.what();
        }
        if (!cleared || !guard)
            return false;
    }
    workspace.cart().clearTableTab(table.id);
    try {
        workspace.restaurant().deleteTable(table.id);
    } catch (const std::exception& error) {
        qWarning() << "[FloorEdit] table not deleted:" << table.id << error.what();
        return false;
    }
    workspace.restaurant().selectTable(std::nullopt);
    return true;
}

} // namespace FloorEditTableCommands
