/*
 * Feeds the same input to several readers of a rule and compares their answers with each other as
 * well as with fixed values. The price and placeholder tests first empty the products table, then
 * store a sale as JSON lines, so that the readers of stored sales must decode the text themselves.
 * The money and service channel tests need no database and work from literal cases.
 */
#include <gtest/gtest.h>

#include "core/services/receipt_line_helpers.h"
#include "models/line_placeholder.h"
#include "models/line_price.h"
#include "providers/order_tab.h"
#include "reports_test_support.h"
#include "utils/json_text.h"
#include "utils/money.h"
#include "core/database/catalog_store.h"
#include "core/database/reports_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"

// Rules that used to be written in several places, each now giving one answer wherever it is
// asked: the cart line, the ticket readers and the margin statistics.

TEST(OneRule, TheDiscountedUnitPriceOfALineIsTheSameInTheCartAndInTheMarginReport)
{
    TempDatabase t;
    // Empties the table so that id 1 is sure to be free for the article, priced at 50, that the
    // cases share.
    t.conn().execute(QStringLiteral("DELETE FROM products"));
    insertRatedProduct(t.conn(), 1, QStringLiteral("A"), 50, 20, 10, QStringLiteral("Cat"));
    const Product product = *t.db->catalog().getProductById(1);

    struct Case {
        const char* name;
        DiscountType type;
        double percent;
        double amount;
        bool comp;
        double unit;
    };
    // From a price of 50: 10 % off gives 45 and 12 off gives 38; 80 off would give -30 and is held
    // at 0; a gift costs 0 even with no discount set.
    const Case cases[] = {
        { "percent", DiscountType::percentage, 10, 0, false, 45 },
        { "amount", DiscountType::amount, 0, 12, false, 38 },
        { "amount above the price", DiscountType::amount, 0, 80, false, 0 },
        { "gift", DiscountType::percentage, 0, 0, true, 0 },
    };
    QList<CartItem> lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartItem line(product, 2);
        line.discountType = c.type;
        line.discountPercent = c.percent;
        line.discountAmount = c.amount;
        line.isComp = c.comp;
        EXPECT_DOUBLE_EQ(line.unitPriceDiscountedTtc(), c.unit);
        // The rule is also called directly with plain numbers, so a difference between it and the
        // cart line shows up before the report is involved.
        EXPECT_DOUBLE_EQ(LinePrice::discountedUnitTtc(50, c.comp, c.type == DiscountType::amount, c.amount, c.percent), c.unit);
        lines << line;
    }
    // The report is held to the cart's own totals; with two of each line, 45, 38, 0 and 0 come to
    // 90 + 76 = 166.
    double cart = 0;
    for (const CartItem& line : lines)
        cart += line.totalTtc();
    insertSale(t.conn(), QStringLiteral("s1"), CartItem::encodeLineList(lines), cart, QStringLiteral("synced"));
    const QVariantMap stats = t.db->reports().getProfitMarginStats();
    // All four lines name product 1, so the report adds them up in a single row.
    const QVariantMap row = rowWhere(stats.value(QStringLiteral("product_stats")), QStringLiteral("product_id"), 1);
    EXPECT_NEAR(row.value(QStringLiteral("total_ttc")).toDouble(), cart, 1e-9);
}

TEST(OneRule, ALineWhoseArticleIsGoneGetsOnePlaceholderEverywhere)
{
    TempDatabase t;
    t.conn().execute(QStringLiteral("DELETE FROM products"));
    // The stored line has blanks around its reference, an empty label and no category, so each of
    // these fallbacks is put to work.
    const QString items = QStringLiteral(R"([{"product_id":4711,"product_ref":" OLD-1 ","product_label":"","quantity":3,)"
                                         R"("unit_price_ttc":11.0,"vat_rate":10.0,"total_ht":30.0}])");
    const QVariantMap line = JsonText::parse(items.toUtf8()).toList().first().toMap();
    const Product expected = placeholderProductForLine(line);
    EXPECT_EQ(expected.ref, QStringLiteral("OLD-1"));
    EXPECT_EQ(expected.label, QStringLiteral("Article"));
    EXPECT_EQ(expected.category, QStringLiteral("Général"));
    EXPECT_NEAR(expected.priceHt, 10.0, 1e-9); // the unit price without tax, not the line's total
    EXPECT_DOUBLE_EQ(expected.stockReel, 0);

    insertSale(t.conn(), QStringLiteral("s1"), items);
    // Compares a reader's product with the placeholder field by field; EXPECT does not stop at a
    // failure, so one run shows each field that differs.
    const auto same = [&](const Product& p) {
        EXPECT_EQ(p.id, expected.id);
        EXPECT_EQ(p.ref, expected.ref);
        EXPECT_EQ(p.label, expected.label);
        EXPECT_EQ(p.category, expected.category);
        EXPECT_NEAR(p.priceHt, expected.priceHt, 1e-9);
        EXPECT_DOUBLE_EQ(p.vatRate, expected.vatRate);
    };
    const QList<SaleOrder> history = t.db->sales().getSalesHistory();
    ASSERT_EQ(history.size(), 1);
    same(history.first().items.first().product);
    // The empty map offers no article to look up, which forces the placeholder.
    same(HospitalityStore::parseCartItemsJsonWithFallback(items, {}).first().product);
    same(t.db->sales().parseParkedItems(items).first().product);

    const QVariantMap stats = t.db->reports().getProfitMarginStats();
    const QVariantMap row = rowWhere(stats.value(QStringLiteral("product_stats")), QStringLiteral("product_id"), 4711);
    EXPECT_EQ(row.value(QStringLiteral("ref")).toString(), expected.ref);
    EXPECT_EQ(row.value(QStringLiteral("label")).toString(), expected.label);
    EXPECT_EQ(row.value(QStringLiteral("category")).toString(), expected.category);
}

// The bound itself is outside on both sides: 0.005 is neither zero nor positive, while 0.0049 is
// zero and 0.0051 positive. Two amounts are the same when their difference stays under it, so
// 10.004 matches 10 and 10.006 does not.
TEST(OneRule, MoneyToleranceIsHalfACent)
{
    EXPECT_TRUE(Money::isZero(0.0049));
    EXPECT_FALSE(Money::isZero(0.005));
    EXPECT_TRUE(Money::isPositive(0.0051));
    EXPECT_FALSE(Money::isPositive(0.005));
    EXPECT_TRUE(Money::isNegative(-0.0051));
    EXPECT_TRUE(Money::same(10.004, 10.0));
    EXPECT_FALSE(Money::same(10.006, 10.0));
}

// Case and surrounding blanks do not matter, and French and English words lead to the same
// channel.
TEST(OneRule, AServiceChannelReadsTheSameInTheCartAndOnTheReceipt)
{
    const struct {
        const char* text;
        HospitalityServiceChannel channel;
    } cases[] = {
        { "takeaway", HospitalityServiceChannel::takeaway },
        { "  EMPORTER ", HospitalityServiceChannel::takeaway },
        { "Livraison", HospitalityServiceChannel::delivery },
        { "delivery", HospitalityServiceChannel::delivery },
        { "dineIn", HospitalityServiceChannel::dineIn },
        { "table", HospitalityServiceChannel::dineIn },
        { "Sur place", HospitalityServiceChannel::dineIn },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ServiceChannels::fromString(text), c.channel);
        EXPECT_EQ(hospitalityServiceChannelFromString(text), c.channel);
        EXPECT_EQ(ReceiptLineHelpers::formatServiceChannelLabel(text), ServiceChannels::label(c.channel));
    }
    // parse tells an unknown word apart by returning nothing, while the cart's reader turns it
    // into dineIn; a caller that must detect bad text needs parse.
    EXPECT_EQ(ServiceChannels::parse(QStringLiteral("kiosk")), std::nullopt);
    EXPECT_EQ(hospitalityServiceChannelFromString(QStringLiteral("kiosk")), HospitalityServiceChannel::dineIn);
    EXPECT_EQ(ServiceChannels::name(HospitalityServiceChannel::takeaway), QStringLiteral("takeaway"));
}
