/*
 * Feeds the cart numbers it must reject, then numbers it must take, then a stored ticket holding
 * unusable ones. The refusal cases form a table, each run on a fresh database and cart and
 * compared with the total read just before the call. The stored ticket bypasses CartProvider: its
 * JSON goes straight to the line parser, and an OrderTab counts the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "cart_test_support.h"
#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Only the price with tax is replaced; the other fields stay as dish() built them for a price of
// 10.
Product article(double price)
{
    Product product = dish(1, 10).product;
    product.priceTtc = price;
    return product;
}

} // namespace

// Every figure that enters the cart is finite and within what a ticket holds; a refusal is a
// French message and leaves the ticket as it was.
TEST(CartBadFigures, NaNInfinityAndAbsurdValuesAreRefusedWithAMessage)
{
    const struct {
        const char* what;
        std::function<void(CartProvider&)> act;
    } cases[] = {
        {"added quantity NaN", [](CartProvider& c) { c.addProduct(article(10), kNaN); }},
        {"added quantity 1e300", [](CartProvider& c) { c.addProduct(article(10), 1e300); }},
        {"price NaN", [](CartProvider& c) { c.addProduct(article(kNaN), 1); }},
        {"price infinite", [](CartProvider& c) { c.addProduct(article(kInf), 1); }},
        {"quantity set to NaN", [](CartProvider& c) { c.setItemQuantity(0, kNaN); }},
        {"quantity set to 1e300", [](CartProvider& c) { c.setItemQuantity(0, 1e300); }},
        {"price set to infinity", [](CartProvider& c) { c.setItemPrice(0, kInf); }},
        {"line discount NaN", [](CartProvider& c) { c.setItemDiscount(0, DiscountType::percentage, kNaN); }},
        {"line discount amount 1e300", [](CartProvider& c) { c.setItemDiscount(0, DiscountType::amount, 1e300); }},
        {"global discount NaN", [](CartProvider& c) { c.setGlobalDiscount(DiscountType::percentage, kNaN); }},
        {"global discount amount infinite", [](CartProvider& c) { c.setGlobalDiscount(DiscountType::amount, kInf); }},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case, so a message or line left by one case cannot satisfy the next.
        ProviderDatabase d;
        CartProvider cart(*d.db, cartSettings(false));
        ASSERT_TRUE(cart.addProduct(article(10), 2)) << c.what;
        const double before = cart.totalTtc();
        c.act(cart);
        EXPECT_TRUE(cart.lastErrorMessage().has_value()) << c.what;
        EXPECT_FALSE(cart.lastErrorMessage().value_or(QString()).isEmpty()) << c.what;
        // A refused add must not leave a second line; a change to the existing line would show in
        // the total.
        EXPECT_EQ(cart.activeTab().items.size(), 1) << c.what;
        EXPECT_DOUBLE_EQ(cart.totalTtc(), before) << c.what;
        // Equality alone would accept a total that was infinite both before and after.
        EXPECT_TRUE(std::isfinite(cart.totalTtc())) << c.what;
    }
}

TEST(CartBadFigures, SoundFiguresStillPass)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    ASSERT_TRUE(cart.addProduct(article(10), 2));
    EXPECT_TRUE(cart.setItemQuantity(0, 3.5));
    cart.setItemDiscount(0, DiscountType::percentage, 10);
    EXPECT_FALSE(cart.lastErrorMessage().has_value());
    // 3.5 units at 10 make 35, less 10 % gives 31.5.
    EXPECT_NEAR(cart.totalTtc(), 31.5, 0.001);
}

// A stored ticket with one bad line keeps that line, flagged, and every line after it.
TEST(CartBadFigures, AStoredTabWithABadLineKeepsAllItsLines)
{
    // In the middle line, 1e19 and 93e18 both exceed the largest signed 64-bit integer, about
    // 9.22e18.
    const QString items = QStringLiteral(
        "[{\"product_id\":1,\"product_label\":\"Thé\",\"quantity\":1,\"unit_price_ttc\":8.0},"
        "{\"product_id\":1e19,\"product_label\":\"Fantôme\",\"quantity\":93e18,\"unit_price_ttc\":5.0},"
        "{\"product_id\":3,\"product_label\":\"Jus\",\"quantity\":2,\"unit_price_ttc\":15.0}]");
    const QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(items, {});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).note, std::nullopt);
    EXPECT_EQ(lines.at(1).note, CartItem::unreadableNote());
    EXPECT_EQ(lines.at(1).product.id, 0);
    EXPECT_EQ(lines.at(1).quantity, 1);
    EXPECT_EQ(lines.at(2).product.label, QStringLiteral("Jus"));
    OrderTab tab(QStringLiteral("t"), QStringLiteral("T"));
    tab.items = lines;
    // 1 + 1 + 2: the bad line counts for its fallback quantity of 1.
    EXPECT_EQ(tab.itemCount(), 4);
}
