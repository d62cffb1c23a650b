#include <gtest/gtest.h>

#include "sales_test_support.h"
#include "core/database/sales_store.h"

namespace {

struct RefundLimit : ::testing::Test {
    TempDatabase t;
    SalesSettings config;
    SqliteConnection& c() { return t.conn(); }
    void SetUp() override
    {
        t.db->setSettings(&config);
        c().execute(QStringLiteral("DELETE FROM products"));
        insertProduct(c(), 1, QStringLiteral("Chargeur"), 10);
        insertProduct(c(), 2, QStringLiteral("Coque"), 10);
    }
    Product product(qint64 id) { return catalogProduct(*t.db, id); }
    SaleOrder refund(const SaleOrder& sale, const QList<CartItem>& lines, bool limited = true)
    {
        RefundChoices choices;
        choices.refuseBeyondSold = limited;
        double total = 0;
        for (const CartItem& l : lines)
            total += l.unitPriceDiscountedTtc() * l.quantity;
        return t.db->sales().createRefundSale(sale, lines, total, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true, choices);
    }
    // A refund line as the refund dialog builds it from a sold line.
    static CartItem back(const CartItem& sold, double quantity)
    {
        CartItem::Init init;
        init.customUnitPriceTtc = sold.unitPriceDiscountedTtc();
        init.variantId = sold.variantId;
        init.variantLabel = sold.variantLabel;
        return CartItem(sold.product, quantity, init);
    }
    int refundRows() { return c().scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref LIKE 'AV-%'")).toInt(); }
};

} // namespace

TEST_F(RefundLimit, ARefundTakesAtMostWhatTheTicketSoldMinusItsStandingRefunds)
{
    SaleOrder sale = makeSale(QStringLiteral("T9"), { line(product(1), 3), line(product(2), 1), line(product(1), 1) });
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(sale, false));

    // Two lines of one article add up: 4 sold.
    refund(sale, { line(product(1), 2.5) });
    EXPECT_THROW(refund(sale, { line(product(1), 1), line(product(1), 1) }), std::runtime_error);
    EXPECT_EQ(refundRows(), 1);
    try {
        refund(sale, { line(product(1), 2) });
        FAIL() << "refund beyond what is left was written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Retour refusé : « Article Chargeur » — il ne reste que 1.5 unité(s) à retourner sur ce ticket (2.5 déjà retournée(s))."));
    }
    // Nothing of the refused refund stays, not even its number: the next one is the second.
    EXPECT_EQ(refund(sale, { line(product(1), 1.5), line(product(2), 1) }).localRef, QStringLiteral("AV-T9-R2"));
    EXPECT_THROW(refund(sale, { line(product(2), 1) }), std::runtime_error);
    // An article the ticket never sold, and a zero quantity, are refused too.
    SaleOrder other = makeSale(QStringLiteral("T10"), { line(product(2), 1) });
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(other, false));
    EXPECT_THROW(refund(other, { line(product(1), 1) }), std::runtime_error);
    EXPECT_THROW(refund(other, { line(product(2), 0) }), std::runtime_error);
    EXPECT_EQ(refundRows(), 2);
    // A standing credit note whose lines cannot be read does not count as nothing given back.
    c().execute(QStringLiteral("UPDATE sales SET items_json = '{broken' WHERE local_ref = 'AV-T9'"));
    EXPECT_THROW(refund(sale, { line(product(1), 0.5) }), std::runtime_error);
    EXPECT_EQ(refundRows(), 2);
}

TEST_F(RefundLimit, ACancelledRefundGivesItsQuantityBackAndTheCheckIsOnlyOnRequest)
{
    SaleOrder sale = makeSale(QStringLiteral("T11"), { line(product(1), 1) });
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(sale, false));
    const SaleOrder first = refund(sale, { line(product(1), 1) });
    EXPECT_THROW(refund(sale, { line(product(1), 1) }), std::runtime_error);
    ASSERT_TRUE(t.db->sales().deleteSale(first.id, true));
    EXPECT_NO_THROW(refund(sale, { line(product(1), 1) }));
    // Without the request the write takes what it is given (a refund handed over by a till).
    EXPECT_NO_THROW(refund(sale, { line(product(1), 5) }, false));
}

// Two lines of one article are two things sold: a size and another, a unit at full price and one
// discounted. A line refunded once is not refunded again in the other's name, which would put
// the wrong size back on the shelf or give back the dearer unit twice.
TEST_F(RefundLimit, EachSoldLineIsRefundedAtMostOnceWhateverItsArticlesTotal)
{
    CartItem::Init half;
    half.discountPercent = 50;
    CartItem::Init small;
    small.variantId = 5;
    small.variantLabel = QStringLiteral("S");
    CartItem::Init large;
    large.variantId = 6;
    large.variantLabel = QStringLiteral("L");
    struct Case {
        const char* name;
        QList<CartItem> sold;
    };
    int n = 0;
    for (const Case& c : { Case { "full price and discounted", { line(product(1), 1), line(product(1), 1, half) } },
             Case { "two sizes", { line(product(1), 1, small), line(product(1), 1, large) } } }) {
        SaleOrder sale = makeSale(QStringLiteral("TL%1").arg(++n), c.sold);
        ASSERT_TRUE(t.db->sales().insertSaleAtomic(sale, false)) << c.name;
        EXPECT_NO_THROW(refund(sale, { back(c.sold[0], 1) })) << c.name;
        EXPECT_THROW(refund(sale, { back(c.sold[0], 1) }), std::runtime_error) << c.name;
        EXPECT_NO_THROW(refund(sale, { back(c.sold[1], 1) })) << c.name;
        EXPECT_THROW(refund(sale, { back(c.sold[1], 1) }), std::runtime_error) << c.name;
    }
    EXPECT_EQ(refundRows(), 4);
}
