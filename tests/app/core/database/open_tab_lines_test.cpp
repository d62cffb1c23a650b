#include <gtest/gtest.h>

#include "core/database/hospitality_store.h"

// A line of the usual shape that names a known article but holds a figure no ticket holds is
// kept, flagged, with the article it names; the lines around it read whole.
TEST(OpenTabLines, ARefusedLineOfAKnownArticleIsKeptFlaggedWithItsArticle)
{
    Product tea;
    tea.id = 1;
    tea.ref = QStringLiteral("THE");
    tea.label = QStringLiteral("Thé");
    tea.priceTtc = 8;
    tea.vatRate = 10;
    const QString items = QStringLiteral(
        "[{\"product_id\":1,\"quantity\":1e12,\"unit_price_ttc\":5.0},"
        "{\"product_id\":1,\"quantity\":2,\"unit_price_ttc\":8.0,\"note\":\"sans sucre\"},"
        "{\"product_id\":1,\"quantity\":1,\"unit_price_ttc\":1e300}]");
    const QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(items, { { 1, tea } });
    ASSERT_EQ(lines.size(), 3);
    for (const int bad : { 0, 2 }) {
        EXPECT_EQ(lines.at(bad).note, CartItem::unreadableNote()) << bad;
        EXPECT_EQ(lines.at(bad).product.label, QStringLiteral("Thé")) << bad;
        EXPECT_EQ(lines.at(bad).quantity, 1) << bad;
    }
    EXPECT_EQ(lines.at(0).unitPriceTtc, 5);
    EXPECT_EQ(lines.at(2).unitPriceTtc, 0);
    EXPECT_EQ(lines.at(1).note, QStringLiteral("sans sucre"));
    EXPECT_EQ(lines.at(1).quantity, 2);
    EXPECT_EQ(lines.at(1).product.ref, QStringLiteral("THE"));
}
