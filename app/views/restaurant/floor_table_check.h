#pragma once

#include <optional>

#include <QColor>

#include "models/restaurant_table.h"
#include "providers/order_tab.h"

class CartProvider;
struct CartSettings;

// What a table's check comes to wherever the floor shows it: owed is the check's total once it
// holds lines, else the amount stored on the table; the covers are the check's, else the
// table's guests, else its seats.
struct FloorTableCheck {
    std::optional<OrderTab> tab;
    bool hasLines = false;
    double amount = 0;
    qint64 covers = 0;

    static FloorTableCheck of(const RestaurantTable& table, const std::optional<OrderTab>& tab, const CartSettings& settings);
    // Looks the check up in the cart; a table without an id has none.
    static FloorTableCheck of(const RestaurantTable& table, const CartProvider& cart);

    // "Libre" green, "Occupée" amber, "En Cuisine" blue, "Addition Demandée" violet,
    // "À Débarrasser" slate.
    static QColor statusColour(TableStatus status);
};
