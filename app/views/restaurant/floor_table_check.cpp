/*
 * Works out what a table owes and how many it seats, preferring its cart tab to the table's own
 * record, and gives each status its colour.
 */
#include "views/restaurant/floor_table_check.h"

#include "providers/cart_provider.h"

FloorTableCheck FloorTableCheck::of(const RestaurantTable& table, const std::optional<OrderTab>& tab, const CartSettings& settings)
{
    FloorTableCheck check;
    check.tab = tab;
    check.hasLines = tab && !tab->items.isEmpty();
    // A tab without lines leaves the table's recorded total in force.
    check.amount = check.hasLines ? tab->totalTtc(settings) : table.totalAmount;
    // A tab's guest count is taken even when it is 0; without a tab, a count of 0 at a table of 4
    // seats gives 4.
    check.covers = tab ? tab->guestCount : table.guestCount >= 1 ? table.guestCount : table.seats;
    return check;
}

FloorTableCheck FloorTableCheck::of(const RestaurantTable& table, const CartProvider& cart)
{
    // A table without an id is never looked up in the cart.
    return of(table, table.id.isEmpty() ? std::nullopt : cart.findTabForTable(table.id), cart.settings());
}

QColor FloorTableCheck::statusColour(TableStatus status)
{
    switch (status) {
    case TableStatus::free:
        return QColor(0x05, 0x96, 0x69);
    case TableStatus::occupied:
        return QColor(0xD9, 0x77, 0x06);
    case TableStatus::kitchenSent:
        return QColor(0x25, 0x63, 0xEB);
    case TableStatus::billRequested:
        return QColor(0x7C, 0x3A, 0xED);
    case TableStatus::paidCleaning:
        break;
    }
    return QColor(0x64, 0x74, 0x8B);
}
