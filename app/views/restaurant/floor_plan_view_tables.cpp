#include "views/restaurant/floor_plan_view.h"

#include <exception>

#include <QDebug>
#include <QListView>
#include <QMenu>
#include <QPointer>

#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/floor_plan_status_filter_empty.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/table_access_gate.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/widgets/cart_panel_support.h"

// What the floor plan does with its tables: open one, its card's menu, the first table of an
// empty floor, and the count of open checks.

int FloorPlanView::openChecksCount() const
{
    const QList<RestaurantTable> tables = _settings.showAllOccupiedTables() && !_restaurant.allTables().isEmpty()
        ? _restaurant.allTables()
        : _restaurant.tablesForSelectedFloor();
    int count = 0;
    for (const RestaurantTable& table : tables) {
        if (!TableAccessGate::evaluate(this, _settings, _cart, table).visible)
            continue;
        const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : _cart.findTabForTable(table.id);
        if (table.status != TableStatus::free || (tab && !tab->items.isEmpty()))
            ++count;
    }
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
    // The floor shows no table: the first one starts the count and takes the first slot.
    const RestaurantTable table = FloorPlanEmptyState::quickTableFor(*floor, {});
    try {
        _restaurant.saveTable(table);
    } catch (const std::exception& error) {
        qWarning() << "[FloorPlanView] table not saved:" << error.what();
        CartViews::playError(this);
        return;
    }
    _restaurant.selectTable(_restaurant.findTableById(table.id).value_or(table));
}

void FloorPlanView::openRow(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    SoundService::instance().playClick();
    const RestaurantTable table = tableAt(row);
    QPointer<FloorPlanView> self(this);
    if (!TableAccessGate::ensure(this, _settings, _cart, table) || !self)
        return;
    // A leisure table is rented by time or by game: its session dialog starts, follows and
    // settles the game, and opens the order only when asked (the tap does not wait for it).
    if (_settings.billiardAddonEnabled() && table.tableKind != TableKind::dining) {
        const auto settle = [self](const RestaurantTable& chosen) {
            if (self && self->_actions.settleTable)
                self->_actions.settleTable(chosen);
        };
        const auto openOrder = [self](const RestaurantTable& chosen) {
            if (self && self->_actions.openTableOrder)
                self->_actions.openTableOrder(chosen);
        };
        if (BilliardSessionDialog::show(this, _restaurant.floorNameForId(table.floorId), settle, openOrder, table))
            return;
    }
    if (_actions.openTableOrder)
        _actions.openTableOrder(table);
}

void FloorPlanView::showCardMenu(const QPoint& position)
{
    const QModelIndex index = _grid->indexAt(position);
    if (!index.isValid())
        return;
    const QString tableId = tableAt(index.row()).id;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("floorPlanCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 4px 28px 4px 36px; }"));
    // The table as it stands when an entry is chosen: another station may have taken it while
    // the menu stood open, and its waiter decides who may open it.
    const auto allowed = [this, tableId]() -> std::optional<RestaurantTable> {
        const std::optional<RestaurantTable> table = _restaurant.findTableById(tableId);
        if (!table)
            return std::nullopt;
        QPointer<FloorPlanView> self(this);
        if (!TableAccessGate::ensure(this, _settings, _cart, *table) || !self)
            return std::nullopt;
        return table;
    };
    connect(menu->addAction(QStringLiteral("Ouvrir la commande")), &QAction::triggered, this, [this, allowed] {
        if (const std::optional<RestaurantTable> table = allowed(); table && _actions.openTableOrder)
            _actions.openTableOrder(*table);
    });
    connect(menu->addAction(QStringLiteral("Encaisser la table")), &QAction::triggered, this, [this, allowed] {
        if (const std::optional<RestaurantTable> table = allowed(); table && _actions.settleTable)
            _actions.settleTable(*table);
    });
    // A table in service also takes its quick actions from here, without opening its order.
    const RestaurantTable shown = tableAt(index.row());
    const std::optional<OrderTab> check = _cart.findTabForTable(tableId);
    const bool hasLines = check && !check->items.isEmpty();
    if (shown.status != TableStatus::free || hasLines) {
        menu->addSeparator();
        QAction* kitchen = menu->addAction(QStringLiteral("Cuisine"));
        kitchen->setEnabled(hasLines);
        connect(kitchen, &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed())
                TableActionDialog::dispatchTableOrderToKitchen(_cart, this, _restaurant, *table);
        });
        connect(menu->addAction(QStringLiteral("Addition")), &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed())
                TableActionDialog::printTablePreBill(_cart, this, _restaurant, *table);
        });
        const double total = hasLines ? check->remainingBalanceTtc(_cart.settings()) : shown.totalAmount;
        QAction* split = menu->addAction(QStringLiteral("Diviser"));
        split->setEnabled(total > 0 && hasLines && _actions.splitTable);
        connect(split, &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed(); table && _actions.splitTable)
                _actions.splitTable(*table);
        });
        connect(menu->addAction(QStringLiteral("Transférer")), &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed()) {
                TableTransferMergeDialog dialog(*table, _restaurant, window());
                dialog.exec();
            }
        });
        const bool cleaning = shown.status == TableStatus::paidCleaning && !hasLines;
        connect(menu->addAction(cleaning ? QStringLiteral("Table Propre (Remettre Libre)") : QStringLiteral("Libérer / Table Propre")),
                &QAction::triggered, this, [this, allowed] {
                    const std::optional<RestaurantTable> table = allowed();
                    if (!table)
                        return;
                    // The amount owed as the check stands when the entry is chosen.
                    const std::optional<OrderTab> tab = _cart.findTabForTable(table->id);
                    const double owed = tab && !tab->items.isEmpty() ? tab->remainingBalanceTtc(_cart.settings()) : table->totalAmount;
                    TableActionDialog::confirmAndClearTable(_cart, this, _restaurant, *table, owed);
                });
    }
    menu->popup(_grid->viewport()->mapToGlobal(position));
}
