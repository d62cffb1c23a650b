/*
 * Checks how a ticket's cart lines and its HT, VAT and TTC totals become one row per VAT rate. The
 * tests build lines with small helpers, pass them with matching totals or inside a SaleOrder, and
 * compare the rows as text rounded to cents. They cover discounts, refunds, exchanges, the
 * fallback to ticket totals, the empty result and the rate labels.
 */
#include <gtest/gtest.h>

#include "core/services/vat_breakdown.h"
#include "models/cart_item.h"
#include "models/sale_order.h"
#include "utils/rounding.h"

namespace {

Product product(qint64 id, double vatRate)
{
    Product p;
    p.id = id;
    p.label = QStringLiteral("Article %1").arg(id);
    p.vatRate = vatRate;
    return p;
}

// The price is written into a by-value copy of init, so a test can prepare discounts, comp or a
// rate override without repeating the price. A customUnitPriceTtc set by the caller is
// overwritten.
CartItem line(qint64 id, double vatRate, double unitPriceTtc, double quantity, CartItem::Init init = {})
{
    init.customUnitPriceTtc = unitPriceTtc;
    return CartItem(product(id, vatRate), quantity, init);
}

// The breakdown as it is shown: "label ht/vat/ttc" in cents.
QStringList shown(const std::vector<VatBreakdownLine>& lines)
{
    QStringList result;
    for (const VatBreakdownLine& l : lines)
        result << QStringLiteral("%1 %2/%3/%4").arg(l.rateLabel, Rounding::fixedText(l.ht, 2), Rounding::fixedText(l.vat, 2),
                                                    Rounding::fixedText(l.ttc, 2));
    return result;
}

} // namespace

TEST(VatBreakdown, MixedRatesComeInAscendingOrder)
{
    // The 20 % line goes in first, so the expected order cannot come from the input order.
    const auto lines = VatBreakdown::computeOrderVatBreakdown({line(1, 20, 120, 1), line(2, 10, 55, 1)}, 150, 25, 175);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rate, 10);
    EXPECT_EQ(shown(lines), (QStringList{"10% 50.00/5.00/55.00", "20% 100.00/20.00/120.00"}));
}

TEST(VatBreakdown, LineDiscountsCountAndCompOrFreeLinesDoNot)
{
    CartItem::Init tenPercent;
    tenPercent.discountPercent = 10;
    CartItem::Init seventyCentsOff;
    seventyCentsOff.discountType = DiscountType::amount;
    seventyCentsOff.discountAmount = 0.70;
    CartItem::Init comp;
    comp.isComp = true;
    CartItem::Init everything;
    everything.discountPercent = 100;
    // 2 x 60 at -10 % = 108 TTC (90 + 18); 3 x (10.70 - 0.70) = 30 TTC at 7 % (28.04 + 1.96);
    // 24 TTC at 20 % (20 + 4); the comp and the fully discounted lines are left out.
    const QList<CartItem> items{line(1, 20, 60, 2, tenPercent), line(2, 7, 10.70, 3, seventyCentsOff), line(3, 20, 24, 1),
                                line(4, 20, 99, 1, comp), line(5, 14, 40, 1, everything)};
    // The totals cover the kept lines only: 108 + 30 + 24 = 162 TTC. The 20 % row merges two
    // lines, 90 + 20 = 110 HT and 18 + 4 = 22 VAT, and no 14 % row may appear.
    const auto lines = VatBreakdown::computeOrderVatBreakdown(items, 138.04, 23.96, 162);
    EXPECT_EQ(shown(lines), (QStringList{"7% 28.04/1.96/30.00", "20% 110.00/22.00/132.00"}));
    for (const VatBreakdownLine& l : lines)
        EXPECT_DOUBLE_EQ(l.ht + l.vat, l.ttc);
}

TEST(VatBreakdown, RefundLinesGiveNegativeGroups)
{
    // Here the quantities carry the sign: 11 x -2 = -22 TTC at 10 %, which splits into -20 HT and
    // -2 VAT.
    const auto lines = VatBreakdown::computeOrderVatBreakdown({line(1, 20, 120, -1), line(2, 10, 11, -2)}, -120, -22, -142);
    EXPECT_EQ(shown(lines), (QStringList{"10% -20.00/-2.00/-22.00", "20% -100.00/-20.00/-120.00"}));
}

TEST(VatBreakdown, ARefundWrittenWithItsLinesAsSoldGivesNegativeGroups)
{
    SaleOrder refund;
    // Quantities are positive and add up to 142 TTC while the order total is -142, so the minus
    // sign in the rows can come only from the totals.
    refund.items = {line(1, 20, 120, 1), line(2, 10, 11, 2)};
    refund.totalHt = -120;
    refund.totalVat = -22;
    refund.totalTtc = -142;
    EXPECT_EQ(shown(VatBreakdown::computeOrderVatBreakdown(refund)), (QStringList{"10% -20.00/-2.00/-22.00", "20% -100.00/-20.00/-120.00"}));
    // A 0 % line gives back no VAT: 0.00, never "-0.00".
    SaleOrder bread = refund;
    bread.items.append(line(3, 0, 5, 1));
    bread.totalHt = -125;
    bread.totalTtc = -147;
    EXPECT_EQ(shown(VatBreakdown::computeOrderVatBreakdown(bread)),
              (QStringList{"0% -5.00/0.00/-5.00", "10% -20.00/-2.00/-22.00", "20% -100.00/-20.00/-120.00"}));
    // A ticket that gives money back for a return and sells something else keeps each line's sign.
    SaleOrder exchange;
    // These lines already add up to the total, -120 + 22 = -98, so the 10 % row must stay positive
    // although the ticket total is negative.
    exchange.items = {line(1, 20, 120, -1), line(2, 10, 11, 2)};
    exchange.totalHt = -80;
    exchange.totalVat = -18;
    exchange.totalTtc = -98;
    EXPECT_EQ(shown(VatBreakdown::computeOrderVatBreakdown(exchange)), (QStringList{"10% 20.00/2.00/22.00", "20% -100.00/-20.00/-120.00"}));
}

TEST(VatBreakdown, SaleAndReturnOnOneTicketOffsetWithinTheirRate)
{
    // 3 sold at 12 and 1 returned at 12 (20 %), plus 1 at 5.5 % for 10.55.
    const auto lines = VatBreakdown::computeOrderVatBreakdown({line(1, 20, 12, 3), line(1, 20, 12, -1), line(2, 5.5, 10.55, 1)},
                                                              30, 4.55, 34.55);
    // At 20 % the net is 36 - 12 = 24 TTC, giving 20 HT and 4 VAT.
    EXPECT_EQ(shown(lines), (QStringList{"5.5% 10.00/0.55/10.55", "20% 20.00/4.00/24.00"}));
}

TEST(VatBreakdown, RatesWithTheSameLabelFormOneGroupAtTheFirstRate)
{
    CartItem::Init override20;
    // The override replaces the product's 10 %. 20.004 is also labelled "20%", so this line joins
    // the first one, and the group keeps the rate 20 of the line that came first. The -7 line
    // counts as 0 %.
    override20.vatRateOverride = 20.004;
    const auto lines = VatBreakdown::computeOrderVatBreakdown({line(1, 20, 12, 1), line(2, 10, 12, 1, override20), line(3, -7, 5, 1)},
                                                              20, 4, 29);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rate, 0);
    EXPECT_EQ(lines[0].rateLabel, "0%");
    EXPECT_DOUBLE_EQ(lines[0].ttc, 5);
    EXPECT_EQ(lines[1].rate, 20);
    EXPECT_EQ(lines[1].rateLabel, "20%");
    EXPECT_DOUBLE_EQ(lines[1].ttc, 24);
}

TEST(VatBreakdown, TicketTotalsStandInWhenNoLineIsKept)
{
    CartItem::Init comp;
    comp.isComp = true;
    // The only line is a comp, so the rate is derived from the totals: 2 / 10 = 20 %.
    auto lines = VatBreakdown::computeOrderVatBreakdown({line(1, 20, 12, 1, comp)}, 10, 2, 12);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].rate, 20);
    EXPECT_EQ(lines[0].rateLabel, "20%");
    EXPECT_EQ(shown(lines), QStringList{"20% 10.00/2.00/12.00"});

    // Dividing by an HT of half a cent would give 10000 %; the row is expected to report 0
    // instead.
    lines = VatBreakdown::computeOrderVatBreakdown({}, 0.005, 0.5, 0.505);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rate, 0);
    EXPECT_EQ(lines[0].rateLabel, "0%");

    lines = VatBreakdown::computeOrderVatBreakdown({}, -10, -2, -12); // refund totals keep their signs
    EXPECT_EQ(shown(lines), QStringList{"20% -10.00/-2.00/-12.00"});
}

TEST(VatBreakdown, NoVatMeansNoBreakdown)
{
    // A VAT of 0.004 is zero once rounded to cents, so the result is empty even though the line
    // itself is at 20 %.
    EXPECT_TRUE(VatBreakdown::computeOrderVatBreakdown({line(1, 20, 12, 1)}, 10, 0.004, 10.004).empty());
    EXPECT_TRUE(VatBreakdown::computeOrderVatBreakdown({line(1, 0, 12, 1)}, 12, 0, 12).empty());
}

TEST(VatBreakdown, RateLabels)
{
    // Labels keep at most one decimal and drop a trailing zero: 19.996 becomes "20%", and the tie
    // 13.25 goes up to "13.3%". Negative rates read "0%".
    const struct { double rate; const char* label; } cases[] = {
        {20, "20%"}, {0, "0%"}, {7, "7%"}, {19.996, "20%"}, {5.5, "5.5%"}, {0.004, "0%"}, {-7, "0%"}, {5.54, "5.5%"}, {13.25, "13.3%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VatBreakdown::formatVatRateLabel(c.rate), c.label) << c.rate;
}
