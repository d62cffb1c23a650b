#pragma once

#include "providers/billiard_ports.h"

class CartProvider;

// Gives the leisure-table holder the table tickets of the cart: the session's time line is put
// on the table's check before it is paid, and taken off it when the session is cancelled.
class CartBilliardLink final : public BilliardCart {
public:
    explicit CartBilliardLink(CartProvider& cart);

    void openOrSwitchToTableTab(const RestaurantTable& table, const QString& floorName, qint64 guestCount) override;
    QList<CartItem> activeTabLines() const override;
    void setActiveTabLines(const QList<CartItem>& lines) override;
    void refreshCartState() override;
    std::optional<TableTab> findTabForTable(const QString& tableId) const override;
    void setTabLines(const QString& tableId, const QList<CartItem>& lines) override;
    void clearTableTab(const QString& tableId) override;

private:
    CartProvider& _cart;
};
