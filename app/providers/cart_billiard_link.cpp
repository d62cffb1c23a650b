#include "providers/cart_billiard_link.h"

#include "providers/cart_provider.h"

CartBilliardLink::CartBilliardLink(CartProvider& cart)
    : _cart(cart)
{
}

void CartBilliardLink::openOrSwitchToTableTab(const RestaurantTable& table, const QString& floorName, qint64 guestCount)
{
    _cart.openOrSwitchToTableTab(table, floorName.isEmpty() ? std::nullopt : std::optional<QString>(floorName), guestCount);
}

QList<CartItem> CartBilliardLink::activeTabLines() const
{
    return _cart.items();
}

void CartBilliardLink::setActiveTabLines(const QList<CartItem>& lines)
{
    _cart.replaceTabLines(_cart.activeTab().id, lines);
}

void CartBilliardLink::refreshCartState()
{
    // Every edit made through this link is stored and announced as it is made: a second save
    // here would write the check again and announce it to every station once more.
}

std::optional<BilliardCart::TableTab> CartBilliardLink::findTabForTable(const QString& tableId) const
{
    const std::optional<OrderTab> tab = _cart.findTabForTable(tableId);
    if (!tab)
        return std::nullopt;
    return TableTab { tab->id, tab->title, tab->guestCount, tab->items, tab->totalTtc(_cart.settings()) };
}

void CartBilliardLink::setTabLines(const QString& tableId, const QList<CartItem>& lines)
{
    if (const std::optional<OrderTab> tab = _cart.findTabForTable(tableId))
        _cart.replaceTabLines(tab->id, lines);
}

void CartBilliardLink::clearTableTab(const QString& tableId)
{
    _cart.clearTableTab(tableId);
}
