#pragma once

#include "models/restaurant_table.h"
#include "models/table_access_policy.h"

class CartProvider;
class QWidget;
class SettingsProvider;

// The waiter table-access rule on this till, the same one the tablets are held to: which tables
// the operator sees and may open, and the manager's unlock of a locked one. Every road of the
// till to a table's ticket (a tap on its card, its menu, the "Carte" tab) goes through it.
namespace TableAccessGate {

// The decision for the operator logged in on `context`'s window (none logged in: the cashier's
// name alone, no rights).
TableAccessDecision evaluate(const QWidget* context, const SettingsProvider& settings, const CartProvider& cart,
    const RestaurantTable& table);

// Whether the operator may go on with the table: allowed, or locked and unlocked for this once
// by a manager's PIN. A locked table tells why; a closed dialog or a refused PIN answers no.
bool ensure(QWidget* context, const SettingsProvider& settings, const CartProvider& cart, const RestaurantTable& table);

} // namespace TableAccessGate
