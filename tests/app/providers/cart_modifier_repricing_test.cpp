/*
 * Checks that editing a line's options moves its price by the options' share and by nothing else.
 * Three ways of arriving at a price run through the same series of edits: note only, one option,
 * another option under a discount, then none. The starting price has to come back at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cart_test_support.h"
#include "core/database/catalog_store.h"

namespace {

// The id is the name in lower case, so options with different names count as different options.
ProductModifier option(const QString& name, double delta)
{
    ProductModifier modifier;
    modifier.id = name.toLower();
    modifier.name = name;
    modifier.price_delta = delta;
    return modifier;
}

// Listed at 120 and sold wholesale at 80. The cases expect 150, 80 and 99, never 120, so a line
// wrongly repriced from the catalogue would show up. It is stored because the size needs a real
// parent id.
Product polo(ProviderDatabase& d)
{
    Product product = dish(0, 120).product;
    product.label = QStringLiteral("Polo");
    product.stockReel = 10;
    product.isService = 0;
    product.priceWholesale = 80;
    product.hasVariants = true;
    product.id = d.db->catalog().createProduct(product);
    return product;
}

} // namespace

// Editing a line's options, note or course changes its price by the options' share only: a
// price that came from a size, the customer's tariff or the cashier stays, and so does its
// discount.
TEST(CartModifierRepricing, OptionsMoveOnlyTheirShareOfTheLinePrice)
{
    // addLine has to leave exactly one line in the cart, priced at expectedBase before any option
    // is added.
    struct Case {
        const char* name;
        double expectedBase;
        std::function<void(ProviderDatabase&, CartProvider&)> addLine;
    };
    const Case cases[] = {
        { "size with its own price", 150,
            [](ProviderDatabase& d, CartProvider& cart) {
                const Product product = polo(d);
                ProductVariant size;
                size.parent_product_id = product.id;
                size.size_label = QStringLiteral("XXL");
                size.stock_reel = 5;
                size.price_ttc_override = 150;
                const QList<ProductVariant> saved = d.db->catalog().saveProductVariantsBatch(product.id, { size });
                // A fatal check inside the lambda ends the lambda and not the test. The line count
                // checked after addLine stops the case then.
                ASSERT_EQ(saved.size(), 1);
                ASSERT_TRUE(cart.addVariantProduct(product, saved.first()));
            } },
        { "wholesale customer", 80,
            [](ProviderDatabase& d, CartProvider& cart) {
                Customer trader;
                trader.id = 9;
                trader.name = QStringLiteral("Boutique Atlas");
                trader.isWholesale = true;
                // The customer is chosen before the product is added, so the line already gets the
                // wholesale price of 80.
                cart.selectCustomer(trader);
                ASSERT_TRUE(cart.addProduct(polo(d)));
            } },
        { "price typed on the line", 99,
            [](ProviderDatabase& d, CartProvider& cart) {
                ASSERT_TRUE(cart.addProduct(polo(d)));
                cart.setItemPrice(0, 99);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderDatabase d;
        CartProvider cart(*d.db, cartSettings(true));
        c.addLine(d, cart);
        ASSERT_EQ(cart.activeTab().items.size(), 1);
        ASSERT_DOUBLE_EQ(cart.activeTab().items.at(0).unitPriceTtc, c.expectedBase);
        // Fetches a fresh copy at each use, since the edits below change the line in the cart.
        const auto line = [&] { return cart.activeTab().items.at(0); };

        ASSERT_TRUE(cart.updateItemModifiersAndCourse(0, CourseType::main, {}, QStringLiteral("sans oignon"), 1));
        EXPECT_DOUBLE_EQ(line().unitPriceTtc, c.expectedBase);
        EXPECT_EQ(line().note, QStringLiteral("sans oignon"));

        ASSERT_TRUE(cart.updateItemModifiersAndCourse(0, CourseType::main, { option(QStringLiteral("Brodé"), 5) }, QString(), 1));
        EXPECT_DOUBLE_EQ(line().unitPriceTtc, c.expectedBase + 5);

        // A second edit swaps the options: the old one's share leaves, the new one's comes in.
        cart.setItemDiscount(0, DiscountType::percentage, 10);
        // For the first case this goes from 155 to 153 and not to 158. With the 10 % discount the
        // customer pays 137.70.
        ASSERT_TRUE(cart.updateItemModifiersAndCourse(0, CourseType::dessert, { option(QStringLiteral("Gravé"), 3) }, QString(), 1));
        EXPECT_DOUBLE_EQ(line().unitPriceTtc, c.expectedBase + 3);
        // Compared with a tolerance, because multiplying by 0.9 is not exact in binary floating
        // point.
        EXPECT_NEAR(line().unitPriceDiscountedTtc(), (c.expectedBase + 3) * 0.9, 1e-9);
        EXPECT_EQ(line().course, CourseType::dessert);

        // Taking the last option away has to land on the starting price, so no share of an earlier
        // option may linger.
        ASSERT_TRUE(cart.updateItemModifiersAndCourse(0, CourseType::main, {}, QString(), 1));
        EXPECT_DOUBLE_EQ(line().unitPriceTtc, c.expectedBase);
    }
}
