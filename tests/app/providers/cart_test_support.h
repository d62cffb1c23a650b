/*
 * Shared helpers for the cart tests: fixed settings sources, sample dish lines, and a way into the
 * cart's private save path and clock.
 */
#pragma once

#include "provider_test_support.h"
#include "providers/cart_provider.h"

// Reaches the cart's own save path, for tests that change a tab's lines directly.
class CartProviderTestAccess {
public:
    static void addLine(CartProvider& cart, const CartItem& line)
    {
        // Appending here skips the public add methods, so the save has to be asked for by hand.
        cart.active().items.append(line);
        cart._persistTabAsync(cart.active().id);
    }
    static void setClock(CartProvider& cart, std::function<QDateTime()> clock) { cart._now = std::move(clock); }
};

inline CartProvider::SettingsSource cartSettings(bool hospitality, bool fastFood = false)
{
    return [hospitality, fastFood] {
        CartSettings s;
        s.isHospitalityMode = hospitality;
        s.isFastFoodMode = fastFood;
        return s;
    };
}

inline CartItem dish(qint64 id, double price, double quantity = 1)
{
    // dish(1, 10) has product id 9001, ref P1 and label "Plat 1".
    const Product product = Product::fromMap({ { "id", 9000 + id }, { "ref", QStringLiteral("P%1").arg(id) },
        { "label", QStringLiteral("Plat %1").arg(id) }, { "price_ttc", price }, { "vat_rate", 10.0 } });
    return CartItem(product, quantity);
}
