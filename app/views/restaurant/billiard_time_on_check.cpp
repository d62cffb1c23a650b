#include "views/restaurant/billiard_time_on_check.h"

#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"

void putBilliardTimeOnActiveCheck(RootHolders& holders)
{
    const OrderTab tab = holders.cart().activeTab();
    if (!holders.settings().billiardAddonEnabled() || !tab.isTableOrder())
        return;
    BilliardProvider& billiard = holders.billiard();
    const std::optional<BilliardSession> session = billiard.sessionForTable(*tab.tableId);
    const std::optional<RestaurantTable> table = holders.restaurant().findTableById(*tab.tableId);
    if (session && (session->status == BilliardSessionStatus::active || session->status == BilliardSessionStatus::paused) && table)
        billiard.syncSessionLineIntoCart(*table, tab.floorName);
}
