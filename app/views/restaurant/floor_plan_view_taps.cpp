#include "views/restaurant/floor_plan_view.h"

#include <algorithm>
#include <exception>

#include <QDebug>
#include <QPointer>

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/floor_cover_picker_dialog.h"
#include "views/restaurant/floor_plan_rail_new_floor_dialog.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/table_access_gate.h"
#include "views/restaurant/table_waiter.h"
#include "views/widgets/cart_panel_support.h"

// What a tap, a long press and the inspector do with a table: the access check, the leisure
// dialog, the covers, and opening the table's order for the sales screen.

void FloorPlanView::wireHooks()
{
    FloorPlanWorkspace::Hooks& hooks = _workspace->hooks;
    // Each operation works on its own copy of the table: the caller's may sit in a card or a
    // list that the reload, the dialog or the cart change it sets off replaces or deletes.
    hooks.tapTable = [this](const RestaurantTable& table) { tapTable(RestaurantTable(table)); };
    hooks.longPressTable = [this](const RestaurantTable& table) { longPressTable(RestaurantTable(table)); };
    hooks.enterTable = [this](const RestaurantTable& table, std::optional<int> covers) { enterTable(RestaurantTable(table), covers); };
    hooks.updateGuestCount = [this](const RestaurantTable& table, int covers) { updateGuestCount(RestaurantTable(table), covers); };
    hooks.duplicateTable = [this](const RestaurantTable& table, int count) { duplicateTable(RestaurantTable(table), count); };
    hooks.quickAddTable = [this] { quickAddTable(); };
    hooks.quickCreateFloor = [this] { FloorPlanNewFloorDialog::show(this, _restaurant); };
    hooks.openFullEditor = [this] {
        if (_actions.openEditor)
            _actions.openEditor();
    };
    hooks.settleTable = [this](const RestaurantTable& table) {
        if (_actions.settleTable)
            _actions.settleTable(table);
    };
    hooks.backToCounter = [this] {
        if (_actions.backToCounter)
            _actions.backToCounter();
    };
}

void FloorPlanView::openRow(int row)
{
    if (row >= 0 && row < _model->rowCount())
        tapTable(tableAt(row));
}

void FloorPlanView::tapTable(const RestaurantTable& table)
{
    SoundService::instance().playClick();
    if (_workspace->editMode() && mayAdminister()) {
        _restaurant.selectTable(table);
        _workspace->setInspectorOpen(true);
        return;
    }
    QPointer<FloorPlanView> self(this);
    if (!TableAccessGate::ensure(this, _settings, _cart, table) || !self)
        return;
    // A leisure table is rented by time or by game: its session dialog starts, follows and
    // settles the game, and opens the order only when asked.
    if (_settings.billiardAddonEnabled() && table.tableKind != TableKind::dining) {
        const auto settle = [self](const RestaurantTable& chosen) {
            if (self)
                self->_workspace->settleTable(chosen);
        };
        const auto openOrder = [self](const RestaurantTable& chosen) {
            if (self)
                self->enterTable(chosen, std::nullopt);
        };
        if (BilliardSessionDialog::show(this, _restaurant.floorNameForId(table.floorId), settle, openOrder, table))
            return;
    }
    const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : _cart.findTabForTable(table.id);
    switch (FloorPlanStatusFilter::effectiveStatus(table, tab)) {
    case TableStatus::paidCleaning:
        // The access was just checked (and a manager's unlock given): the inspector clears it.
        _workspace->takeTable(table);
        _workspace->setInspectorOpen(true);
        _restaurant.selectTable(table);
        return;
    case TableStatus::free:
        if (_settings.requireCoversOnTableOpen()) {
            const std::optional<int> covers = FloorCoverPickerDialog::ask(this, table);
            if (covers && self)
                enterTable(table, covers);
            return;
        }
        enterTable(table, int(std::clamp<qint64>(table.seats, 1, 4)));
        return;
    default:
        enterTable(table, std::nullopt);
        return;
    }
}

void FloorPlanView::longPressTable(const RestaurantTable& table)
{
    SoundService::instance().playClick();
    if (!(_workspace->editMode() && mayAdminister())) {
        QPointer<FloorPlanView> self(this);
        if (!TableAccessGate::ensure(this, _settings, _cart, table) || !self)
            return;
    }
    _workspace->takeTable(table);
    _workspace->setInspectorOpen(true);
    _restaurant.selectTable(table);
}

void FloorPlanView::enterTable(const RestaurantTable& table, std::optional<int> covers)
{
    // One table's order is never opened twice at once: a second request is dropped.
    if (_entering)
        return;
    _entering = true;
    struct Release {
        QPointer<FloorPlanView> view;
        ~Release()
        {
            if (view)
                view->_entering = false;
        }
    } release{this};
    QPointer<FloorPlanView> self(this);
    try {
        const QString floorName = _restaurant.floorNameForId(table.floorId);
        std::optional<OrderTab> tab = _cart.findTabForTable(table.id);
        const qint64 count = covers ? *covers
            : tab                   ? tab->guestCount
            : table.guestCount >= 1 ? table.guestCount
                                    : std::clamp<qint64>(table.seats, 1, 4);
        _cart.openOrSwitchToTableTab(table, floorName, count);
        tab = _cart.findTabForTable(table.id);
        // A free table is taken at once, with its covers, its waiter and its seating time: the
        // other stations see it occupied from now on, and the table-access rule knows whose it is.
        const RestaurantTable stored = _restaurant.findTableById(table.id).value_or(table);
        if (stored.status == TableStatus::free) {
            const TableWaiter waiter = TableWaiter::of(this, _cart);
            const bool active = _cart.activeTab().tableId == table.id;
            _restaurant.openTableOrder(stored, count, waiter.name, tab && active ? _cart.totalTtc() : 0,
                tab ? std::optional<QString>(tab->id) : std::nullopt, QStringLiteral("Table ") + stored.name, waiter.id);
        }
        const RestaurantTable fresh = _restaurant.findTableById(table.id).value_or(table);
        _restaurant.selectTable(fresh);
        if (!self)
            return;
        _workspace->setInspectorOpen(false);
        if (_actions.openTableOrder)
            _actions.openTableOrder(fresh);
    } catch (const std::exception& error) {
        qWarning() << "[FloorPlanView] table order not opened:" << error.what();
    }
}

void FloorPlanView::updateGuestCount(const RestaurantTable& table, int covers)
{
    const qint64 count = std::clamp(covers, 1, 30);
    const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : _cart.findTabForTable(table.id);
    if (tab) {
        _cart.openOrSwitchToTableTab(table, _restaurant.floorNameForId(table.floorId), count);
        _cart.setTabGuestCount(count);
        return;
    }
    TableStatusChange change;
    change.guestCount = count;
    change.total = table.totalAmount;
    change.waiter = table.waiterName;
    change.orderId = table.activeOrderId;
    change.orderNumber = table.activeOrderNumber;
    change.notes = table.notes;
    try {
        _restaurant.database().hospitality().updateTableStatus(table.id, table.status, change);
    } catch (const std::exception& error) {
        qWarning() << "[FloorPlanView] covers not saved:" << error.what();
        CartViews::playError(this);
        return;
    }
    _restaurant.loadRestaurantData(true, true);
}
