/*
 * Links the billiard session of a table to the order tab being paid: when the active tab is a
 * table order with a running game, the game's time line is synced into the cart. With the add-on
 * switched off, no table counts as having a running game.
 */
#include "views/restaurant/billiard_time_on_check.h"

#include <algorithm>

#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"

std::optional<BilliardSession> runningBilliardGame(RootHolders& holders, const QString& tableId)
{
    if (!holders.settings().billiardAddonEnabled())
        return std::nullopt;
    std::optional<BilliardSession> game = holders.billiard().sessionForTable(tableId);
    // The provider may hand back a session in another state; only active and paused count as
    // running.
    if (game && game->status != BilliardSessionStatus::active && game->status != BilliardSessionStatus::paused)
        return std::nullopt;
    return game;
}

bool holdsBilliardTime(const QList<CartItem>& lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](const CartItem& line) { return BilliardProvider::_isSyntheticBilliardCartItem(line); });
}

void putBilliardTimeOnActiveCheck(RootHolders& holders)
{
    // Held by value, so the tab read here stays the same while the sync changes the cart.
    const OrderTab tab = holders.cart().activeTab();
    // The table id is dereferenced only once isTableOrder() has held, so keep this order.
    if (!tab.isTableOrder() || !runningBilliardGame(holders, *tab.tableId))
        return;
    if (const std::optional<RestaurantTable> table = holders.restaurant().findTableById(*tab.tableId))
        holders.billiard().syncSessionLineIntoCart(*table, tab.floorName);
}
