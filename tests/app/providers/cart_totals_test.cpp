#include <gtest/gtest.h>

#include "cart_test_support.h"

namespace {

Product rated(qint64 id, double price, double vat)
{
    Product product = dish(id, price).product;
    product.vatRate = vat;
    product.priceHt = price / (1 + vat / 100);
    product.isService = 1;
    return product;
}

} // namespace

TEST(CartTotals, TicketsWorkedOutByHand)
{
    ProviderDatabase d;
    struct Case {
        const char* name;
        std::function<void(CartProvider&)> build;
        double ttc;
        double ht;
        double discount;
    };
    const std::vector<Case> cases {
        // 3 x 10.00 at 20 % and 2 x 5.50 at 10 %: 41.00 TTC, 25.00 + 10.00 HT.
        { "two rates", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3); c.addProduct(rated(2, 5.5, 10), 2); }, 41, 35, 0 },
        // 15 % off the first line: 25.50 + 11.00.
        { "line percentage", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3); c.addProduct(rated(2, 5.5, 10), 2);
              c.setItemDiscount(0, DiscountType::percentage, 15); }, 36.5, 25.5 / 1.2 + 10, 4.5 },
        // 2.00 off per unit of the second line: 30.00 + 7.00.
        { "line amount", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3); c.addProduct(rated(2, 5.5, 10), 2);
              c.setItemDiscount(1, DiscountType::amount, 2); }, 37, 25 + 7 / 1.1, 4 },
        // 8.20 off a 41.00 ticket = 20 % of each line's value.
        { "global amount", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3); c.addProduct(rated(2, 5.5, 10), 2);
              c.setGlobalDiscount(DiscountType::amount, 8.2); }, 32.8, 24 / 1.2 + 8.8 / 1.1, 8.2 },
        // 10 % global then a price override to 12.00 on the first line: 3 x 10.80 + 2 x 4.95.
        { "global percent and price override", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3);
              c.addProduct(rated(2, 5.5, 10), 2); c.setGlobalDiscount(DiscountType::percentage, 10); c.setItemPrice(0, 12); },
            42.3, 32.4 / 1.2 + 9.9 / 1.1, 4.7 },
        { "global amount above the base", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 1);
              c.setGlobalDiscount(DiscountType::amount, 50); }, 0, 0, 10 },
    };
    for (const Case& c : cases) {
        CartProvider cart(*d.db, cartSettings(false));
        c.build(cart);
        EXPECT_NEAR(cart.totalTtc(), c.ttc, 1e-9) << c.name;
        EXPECT_NEAR(cart.totalHt(), c.ht, 1e-9) << c.name;
        EXPECT_NEAR(cart.totalVat(), c.ttc - c.ht, 1e-9) << c.name;
        EXPECT_NEAR(cart.totalDiscount(), c.discount, 1e-9) << c.name;
    }
}

TEST(CartTotals, WalkInVatRemovalAndQuantityEdits)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, [] {
        CartSettings s;
        s.removeVatForPassager = true;
        s.preventNegativeInventory = true;
        return s;
    });
    Product p = rated(1, 12, 20);
    p.isService = 0;
    p.stockReel = 3;
    cart.addProduct(p, 2);
    EXPECT_TRUE(cart.isVatExempt());
    EXPECT_EQ(cart.totalHt(), 24);
    EXPECT_EQ(cart.totalVat(), 0);
    Customer known;
    known.id = 4;
    known.name = QStringLiteral("Karim");
    cart.selectCustomer(known);
    EXPECT_NEAR(cart.totalHt(), 20, 1e-9);

    EXPECT_FALSE(cart.setItemQuantity(0, 4));
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Stock insuffisant pour \"Plat 1\" (Demandé : 4, disponible : 3)."));
    EXPECT_TRUE(cart.incrementQuantity(0));
    EXPECT_FALSE(cart.incrementQuantity(0));
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Stock insuffisant pour \"Plat 1\" (Maximum disponible : 3)."));
    EXPECT_TRUE(cart.setItemQuantity(0, 1.5));
    cart.decrementQuantity(0);
    EXPECT_EQ(cart.items().first().quantity, 0.5);
    cart.decrementQuantity(0);
    EXPECT_TRUE(cart.items().isEmpty());
    EXPECT_EQ(cart.selectedItemIndex(), -1);
}

TEST(CartTotals, SerialNumbersKeepFirstSpelling)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    cart.addProduct(rated(1, 10, 20), 3);
    cart.setItemSerialNumbers(0, { QStringLiteral(" abc "), QStringLiteral("ABC"), QString(), QStringLiteral("d") });
    EXPECT_EQ(cart.items().first().serialNumbers, (QStringList { QStringLiteral("abc"), QStringLiteral("d") }));
    EXPECT_EQ(cart.items().first().serialNumber(), QStringLiteral("abc"));
    cart.setItemSerialNumbers(0, {});
    EXPECT_TRUE(cart.items().first().serialNumbers.isEmpty());
}
