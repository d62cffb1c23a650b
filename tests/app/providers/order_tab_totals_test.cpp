/*
 * Checks the money, item count, notes and channel rules of OrderTab on tabs built in memory, with
 * no database. Totals are compared with sums worked out by hand, each under its own CartSettings.
 * The notes tests encode delivery details into the notes text and decode them again, since both
 * travel in one string and must not be mistaken for each other.
 */
#include <gtest/gtest.h>

#include "providers/order_tab.h"

namespace {

// The price includes VAT; the VAT rate and the discount are percentages, so 20 means 20 %.
CartItem line(double price, double quantity, double vat = 20, double discountPercent = 0)
{
    Product product = Product::fromMap({ { "id", 1 }, { "ref", "P1" }, { "label", "Plat" }, { "price_ttc", price }, { "vat_rate", vat } });
    CartItem::Init init;
    init.discountPercent = discountPercent;
    return CartItem(product, quantity, init);
}

// One tab, the settings it is priced under, and its expected totals with VAT (ttc) and without
// (ht). The table flag decides whether the tab gets a table id, on which the service charge cases
// depend.
struct TotalsCase {
    const char* name;
    QList<CartItem> lines;
    QString serviceType;
    bool table;
    double fee;
    double chargePercent;
    bool hospitality;
    double ttc;
    double ht;
};

} // namespace

TEST(OrderTabTotals, TicketsWorkedOutByHand)
{
    // 2 x 12.50 at 10 % off = 22.50; 1 x 7.30 = 7.30; lines 29.80.
    const QList<CartItem> meal { line(12.5, 2, 20, 10), line(7.3, 1, 10) };
    // Each line is freed of VAT at its own rate: 22.50 / 1.2 = 18.75 and 7.30 / 1.1 = 6.636...,
    // together 25.386...
    const double mealHt = 22.5 / 1.2 + 7.3 / 1.1;
    const std::vector<TotalsCase> cases {
        { "counter, no extras", meal, "dineIn", false, 0, 0, false, 29.8, mealHt },
        // 29.80 x 10 % = 2.98 charge, counted at the default 20 % in HT.
        { "table with service charge", meal, "dineIn", true, 0, 10, false, 32.78, mealHt + 2.98 / 1.2 },
        // 29.80 x 12.5 % = 3.725 -> 3.73 (half away from zero).
        { "charge rounded to cents", meal, "dineIn", true, 0, 12.5, false, 33.53, mealHt + 3.73 / 1.2 },
        { "counter takeaway gets no charge", meal, "takeaway", false, 0, 10, true, 29.8, mealHt },
        { "delivery fee", meal, "delivery", false, 15, 0, true, 44.8, mealHt + 15 / 1.2 },
        { "fee on takeaway not counted", meal, "takeaway", false, 15, 0, true, 29.8, mealHt },
        { "fee with a capital D not counted", meal, "Delivery", false, 15, 0, true, 29.8, mealHt },
        { "fee of 0.004 not counted", meal, "delivery", false, 0.004, 0, true, 29.8, mealHt },
        { "empty tab is its fee", {}, "delivery", false, 20, 10, true, 20, 20 / 1.2 },
    };
    for (const TotalsCase& c : cases) {
        OrderTab tab(QStringLiteral("t"), QStringLiteral("T"));
        tab.items = c.lines;
        tab.serviceType = c.serviceType;
        if (c.table)
            tab.tableId = QStringLiteral("T1");
        tab.deliveryFee = c.fee;
        CartSettings settings;
        settings.serviceChargePercent = c.chargePercent;
        settings.isHospitalityMode = c.hospitality;
        // The tolerance is far below a cent, so the total without VAT is expected unrounded:
        // 25.386..., not 25.39.
        EXPECT_NEAR(tab.totalTtc(settings), c.ttc, 1e-9) << c.name;
        EXPECT_NEAR(tab.totalHt(settings), c.ht, 1e-9) << c.name;
    }
}

// The steps share one tab and one settings object, so each check builds on the values left by the
// one before.
TEST(OrderTabTotals, ChargeVatAndBalanceRules)
{
    OrderTab tab(QStringLiteral("t"), QStringLiteral("T"));
    tab.items = { line(100, 1, 20) };
    tab.tableId = QStringLiteral("T1");
    CartSettings settings;
    settings.serviceChargePercent = 10;
    settings.isVatDisabled = true;
    // Disabling VAT affects the charge and not the line: 100 / 1.2 = 83.33 plus the full charge of
    // 10.
    EXPECT_NEAR(tab.totalHt(settings), 100 / 1.2 + 10, 1e-9);
    settings.isVatDisabled = false;
    settings.useServiceChannelVat = true;
    // Same result by another route: VAT is on again, but the charge takes the dine-in rate of 0 %,
    // so 10 stays 10.
    settings.dineInVatRate = 0;
    EXPECT_NEAR(tab.totalHt(settings), 100 / 1.2 + 10, 1e-9);
    // 0.0001 % of 100 is 0.0001, which rounds to exactly zero cents.
    settings.serviceChargePercent = 0.0001;
    EXPECT_EQ(tab.serviceChargeAmount(settings), 0);
    tab.serviceChargeWaived = true;
    // The rate goes back to 10 % so that the zero can come from the waiver alone.
    settings.serviceChargePercent = 10;
    EXPECT_EQ(tab.serviceChargeAmount(settings), 0);
    // Paying 500 on a smaller total leaves a balance of 0, not a negative one.
    tab.paidPartialAmount = 500;
    EXPECT_EQ(tab.remainingBalanceTtc(settings), 0);

    OrderTab weighed(QStringLiteral("w"), QStringLiteral("W"));
    // A weight of 0.2 still counts as one item, and 2.5 with 1 gives 4: the fraction is not
    // dropped.
    weighed.items = { line(10, 0.2) };
    EXPECT_EQ(weighed.itemCount(), 1);
    weighed.items = { line(10, 2.5), line(1, 1) };
    EXPECT_EQ(weighed.itemCount(), 4);
}

TEST(OrderTabNotes, DeliveryBlockRoundTripAndMalformedBlocks)
{
    OrderTab tab(QStringLiteral("t"), QStringLiteral("T"));
    // The outer spaces here and around the cake order id are lost in encoding, so the decoded
    // values are expected trimmed.
    tab.notes = QStringLiteral("  sans oignon ");
    tab.deliveryPhone = QStringLiteral("0600");
    tab.deliveryFee = 12.5;
    tab.deliverySource = QStringLiteral("Glovo");
    tab.serviceChargeWaived = true;
    tab.linkedCakeOrderId = QStringLiteral(" C-9 ");
    const auto stored = tab.encodedNotesWithDelivery();
    ASSERT_TRUE(stored);
    // Fixes the stored form: notes, a line break, the marker, then the JSON with its keys in this
    // order. An unset address is written as null and reads back as unset.
    EXPECT_TRUE(stored->startsWith(QStringLiteral("sans oignon\n__KAVRI_DELIVERY__:{\"phone\":\"0600\",\"address\":null,\"fee\":12.5,")));
    const DecodedTabNotes back = OrderTab::decodeNotesWithDelivery(stored);
    EXPECT_EQ(back.notes, QStringLiteral("sans oignon"));
    EXPECT_EQ(back.phone, QStringLiteral("0600"));
    EXPECT_FALSE(back.address);
    EXPECT_EQ(back.fee, 12.5);
    EXPECT_EQ(back.source, QStringLiteral("Glovo"));
    EXPECT_TRUE(back.serviceChargeWaived);
    EXPECT_EQ(back.linkedCakeOrderId, QStringLiteral("C-9"));

    // The waiver alone is enough to produce a block, and empty notes still leave the line break
    // before the marker.
    OrderTab waivedOnly(QStringLiteral("w"), QStringLiteral("W"));
    waivedOnly.serviceChargeWaived = true;
    EXPECT_TRUE(waivedOnly.encodedNotesWithDelivery()->startsWith(QStringLiteral("\n__KAVRI_DELIVERY__:")));

    // The marker counts only at the start of a line. Here text precedes it, so the string comes
    // back untouched, outer space included.
    const QString plain = QStringLiteral(" a __KAVRI_DELIVERY__:{\"fee\":1}");
    EXPECT_EQ(OrderTab::decodeNotesWithDelivery(plain).notes, plain);
    // A fee stored as text spoils the whole block: even the well-formed phone is dropped, while
    // the notes before it survive.
    const DecodedTabNotes textFee = OrderTab::decodeNotesWithDelivery(QStringLiteral("note\n__KAVRI_DELIVERY__:{\"phone\":\"1\",\"fee\":\"5\"}"));
    EXPECT_EQ(textFee.notes, QStringLiteral("note"));
    EXPECT_FALSE(textFee.phone);
    EXPECT_EQ(textFee.fee, 0);
}

// A marker typed into the notes neither forges a delivery block nor hides the real one, and
// the text reads back as typed.
TEST(OrderTabNotes, AMarkerTypedIntoTheNotesStaysText)
{
    const QString typed = QStringLiteral("note\n__KAVRI_DELIVERY__:{\"fee\":10,\"service_charge_waived\":true}");
    OrderTab plain(QStringLiteral("p"), QStringLiteral("P"));
    plain.notes = typed;
    const DecodedTabNotes forged = OrderTab::decodeNotesWithDelivery(plain.encodedNotesWithDelivery());
    EXPECT_EQ(forged.notes, typed);
    EXPECT_FALSE(forged.serviceChargeWaived);
    EXPECT_EQ(forged.fee, 0);

    // Two candidate blocks end up in one string. The real one must win: fee 15 and no waiver, not
    // the typed 10 with a waiver.
    OrderTab delivered(QStringLiteral("d"), QStringLiteral("D"));
    delivered.notes = typed;
    delivered.deliveryPhone = QStringLiteral("0611");
    delivered.deliveryFee = 15;
    const DecodedTabNotes real = OrderTab::decodeNotesWithDelivery(delivered.encodedNotesWithDelivery());
    EXPECT_EQ(real.notes, typed);
    EXPECT_EQ(real.phone, QStringLiteral("0611"));
    EXPECT_EQ(real.fee, 15);
    EXPECT_FALSE(real.serviceChargeWaived);
}

// Names are matched without regard to case or outer spaces, in French or English, and an empty
// name means dine-in. This is more lenient than the delivery fee rule in the totals above, which
// ignores "Delivery" with a capital.
TEST(OrderTabChannels, ReadsChannelNames)
{
    EXPECT_EQ(hospitalityServiceChannelFromString(QStringLiteral("  LIVRAISON ")), HospitalityServiceChannel::delivery);
    EXPECT_EQ(hospitalityServiceChannelFromString(QStringLiteral("EMPORTER")), HospitalityServiceChannel::takeaway);
    EXPECT_EQ(hospitalityServiceChannelFromString(QStringLiteral("TakeAway")), HospitalityServiceChannel::takeaway);
    EXPECT_EQ(hospitalityServiceChannelFromString(QStringLiteral("Delivery")), HospitalityServiceChannel::delivery);
    EXPECT_EQ(hospitalityServiceChannelFromString(QString()), HospitalityServiceChannel::dineIn);
}
