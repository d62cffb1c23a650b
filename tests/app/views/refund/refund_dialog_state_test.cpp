/*
 * Exercises the dialog's state on its own, without widgets or a database. Tickets are built in
 * memory and given to loadOrder() together with what was already refunded, either as quantities
 * per article or as quantities per line key; the tests then step, toggle and select lines and read
 * back quantities, amounts and destinations. Ticket search and supplier matching are covered the
 * same way.
 */
#include <gtest/gtest.h>

#include "core/database/refund_request.h"
#include "models/cart_item.h"
#include "models/product.h"
#include "views/refund/refund_dialog_state.h"

namespace {

Product article(qint64 id, const QString& label, double price)
{
    return Product::fromMap({ { "id", id }, { "ref", QStringLiteral("R%1").arg(id) }, { "label", label }, { "price_ttc", price }, { "vat_rate", 20.0 } });
}

// The total is given separately and is not computed from the lines, so a test can make a zero
// ticket that still has an article.
SaleOrder ticket(const QString& ref, const QList<CartItem>& lines, double total = 100, const QString& customer = QStringLiteral("Client comptoir"))
{
    SaleOrder s;
    s.id = QStringLiteral("id-") + ref;
    s.localRef = ref;
    s.items = lines;
    s.totalTtc = total;
    s.customerName = customer;
    return s;
}

} // namespace

TEST(RefundDialogStateTest, RecentTicketsLeaveOutCreditNotesEmptyAndZeroTicketsAndMatchAsAScannerTypesThem)
{
    const Product a = article(1, QStringLiteral("Chargeur USB-C"), 50);
    // Five tickets go in and two come out. The credit note has a line and a positive total like
    // the tickets that are kept, so its ref is what sets it apart; the others dropped have a total
    // of 0 or no lines.
    const QList<SaleOrder> sales { ticket(QStringLiteral("AV-TK-1"), { CartItem(a, 1) }), ticket(QStringLiteral("TK-2026-000042"), { CartItem(a, 1) }),
        ticket(QStringLiteral("TK-0"), { CartItem(a, 1) }, 0), ticket(QStringLiteral("TK-E"), {}),
        ticket(QStringLiteral("TK-2026-000043"), { CartItem(a, 2) }, 100, QStringLiteral("Yasmine")) };
    RefundDialogState state;
    state.setRecentOrders(RefundDialogState::refundableRecent(sales));
    ASSERT_EQ(state.recentOrders().size(), 2);

    struct Case {
        QString typed;
        QString found;
    };
    // Lower case, surrounding spaces and spaces in place of dashes all find the ticket. In
    // TK620266000043 each dash has arrived as a 6: TK, 6, 2026, 6, 000043. An unknown ref or a
    // blank entry finds nothing.
    for (const Case& c : { Case { QStringLiteral("tk-2026-000042"), QStringLiteral("TK-2026-000042") },
             Case { QStringLiteral(" TK 2026 000042 "), QStringLiteral("TK-2026-000042") },
             Case { QStringLiteral("TK620266000043"), QStringLiteral("TK-2026-000043") },
             Case { QStringLiteral("TK-2026-000044"), QString() }, Case { QStringLiteral("  "), QString() } }) {
        const std::optional<SaleOrder> match = state.findInRecentOrders(c.typed);
        EXPECT_EQ(match ? match->localRef : QString(), c.found) << c.typed.toStdString();
    }
    // The filter ignores case and searches customer names as well as article labels: "yas" finds
    // Yasmine's ticket, "chargeur" both.
    EXPECT_EQ(state.filteredRecentOrders(QStringLiteral("yas")).size(), 1);
    EXPECT_EQ(state.filteredRecentOrders(QStringLiteral("chargeur")).size(), 2);
    EXPECT_EQ(state.filteredRecentOrders(QStringLiteral("zzz")).size(), 0);
}

TEST(RefundDialogStateTest, LinesStartAtWhatIsLeftAndNeverGoBeyondIt)
{
    const Product a = article(1, QStringLiteral("Câble"), 10);
    const Product w = article(2, QStringLiteral("Olives (kg)"), 40);
    CartItem::Init comp;
    comp.isComp = true;
    RefundDialogState state;
    // 3 + 2 of one article with 4 already refunded: the first line is used up, the second has 1.
    state.loadOrder(ticket(QStringLiteral("T1"), { CartItem(a, 3), CartItem(a, 2), CartItem(w, 1.5), CartItem(a, 1, comp) }), { { 1, 4.0 } });
    EXPECT_EQ(state.returnQty(0), 0);
    EXPECT_EQ(state.returnQty(1), 1);
    EXPECT_EQ(state.maxReturnQty(1), 1);
    EXPECT_EQ(state.returnQty(2), 1.5);
    state.stepReturnQty(1, +1);
    EXPECT_EQ(state.returnQty(1), 1);
    // Selecting everything means everything still returnable, so the used-up line stays at 0.
    state.selectAllItems(true);
    EXPECT_EQ(state.returnQty(0), 0);
    EXPECT_EQ(state.returnQty(1), 1);

    // A weighed line steps by one unit and stops at its quantity or at 0.
    state.stepReturnQty(2, -1);
    EXPECT_DOUBLE_EQ(state.returnQty(2), 0.5);
    state.stepReturnQty(2, -1);
    EXPECT_EQ(state.returnQty(2), 0);
    state.stepReturnQty(2, +1);
    state.stepReturnQty(2, +1);
    EXPECT_DOUBLE_EQ(state.returnQty(2), 1.5);

    // A line given away refunds nothing and alone cannot be validated.
    state.selectAllItems(false);
    state.toggleLine(3);
    EXPECT_EQ(state.selectedReturnLinesCount(), 1);
    EXPECT_EQ(state.totalRefundAmount(), 0);
    EXPECT_FALSE(state.canValidate());
    // The weighed line adds 1.5 x 40 = 60, while the free line still adds nothing. The units, 1
    // and 1.5, are reported as the whole number 3.
    state.toggleLine(2);
    EXPECT_DOUBLE_EQ(state.totalRefundAmount(), 60);
    EXPECT_EQ(state.selectedReturnUnitsCount(), 3);
    EXPECT_TRUE(state.canValidate());
}

// An earlier refund of one size, or of the discounted unit, is taken off that line: the other
// line of the article stays on offer, so the article brought back goes onto its own size and is
// refunded at its own price.
TEST(RefundDialogStateTest, AnEarlierRefundOfOneLineLeavesTheOtherLineOfTheArticleOnOffer)
{
    const Product a = article(1, QStringLiteral("T-shirt"), 100);
    CartItem::Init small;
    small.variantId = 5;
    CartItem::Init large;
    large.variantId = 6;
    CartItem::Init half;
    half.discountPercent = 50;
    const QList<CartItem> sizes { CartItem(a, 1, small), CartItem(a, 1, large) };
    const QList<CartItem> prices { CartItem(a, 1), CartItem(a, 1, half) };
    CartItem::Init other;
    other.customUnitPriceTtc = 80;
    RefundDialogState state;
    // The earlier refund is given by line key, here the large size, so the first line is untouched
    // even though both share one article id.
    state.loadOrder(ticket(QStringLiteral("T1"), sizes), {}, false, { { RefundLines::keyOf(sizes[1]), 1.0 } });
    EXPECT_EQ(state.maxReturnQty(0), 1);
    EXPECT_EQ(state.maxReturnQty(1), 0);
    // The same holds for two prices: the 50 unit is gone, and the amount offered is the 100 of the
    // full-priced one.
    state.loadOrder(ticket(QStringLiteral("T2"), prices), {}, false, { { RefundLines::keyOf(prices[1]), 1.0 } });
    EXPECT_EQ(state.maxReturnQty(0), 1);
    EXPECT_EQ(state.maxReturnQty(1), 0);
    EXPECT_DOUBLE_EQ(state.totalRefundAmount(), 100);
    // A refund naming no sold line (a price set otherwise) still uses up the article in ticket order.
    state.loadOrder(ticket(QStringLiteral("T3"), prices), {}, false, { { RefundLines::keyOf(CartItem(a, 1, other)), 1.0 } });
    EXPECT_EQ(state.maxReturnQty(0), 0);
    EXPECT_EQ(state.maxReturnQty(1), 1);
}

TEST(RefundDialogStateTest, TheDestinationSwitchSetsEveryLineAndALineChipRecomputesIt)
{
    const Product a = article(1, QStringLiteral("Câble"), 10);
    RefundDialogState state;
    state.loadOrder(ticket(QStringLiteral("T1"), { CartItem(a, 1), CartItem(a, 1) }));
    EXPECT_FALSE(state.restockOf(0));
    // One restocked line is enough to turn the general switch on, without changing the other line.
    // Setting the switch itself overwrites every line.
    state.toggleRestock(1);
    EXPECT_TRUE(state.restockOf(1));
    EXPECT_TRUE(state.restockToStock());
    EXPECT_FALSE(state.restockOf(0));
    state.setRestockToStock(false);
    EXPECT_FALSE(state.restockOf(1));
    // A later ticket takes the switch's value; the method and the reason stay.
    state.setRestockToStock(true);
    state.setRefundMethod(QStringLiteral("voucher"));
    state.setReturnReason(QStringLiteral("Erreur de commande"));
    state.loadOrder(ticket(QStringLiteral("T2"), { CartItem(a, 1) }));
    EXPECT_TRUE(state.restockOf(0));
    EXPECT_EQ(state.refundMethod(), QStringLiteral("voucher"));
    EXPECT_EQ(state.returnReason(), QStringLiteral("Erreur de commande"));
}

// The ticket is loaded before any supplier is known, so both lines start without one, and
// setSuppliers() has to match the lines already loaded.
TEST(RefundDialogStateTest, SuppliersAreMatchedByIdThenByNameAndRetriedWhenTheyArrive)
{
    Product byId = article(1, QStringLiteral("Câble"), 10);
    byId.supplierId = 7;
    Product byName = article(2, QStringLiteral("Coque"), 10);
    // Written in lower case to show that the name comparison ignores case; this article has no
    // supplier id set.
    byName.supplierName = QStringLiteral("atlas distribution");
    RefundDialogState state;
    state.loadOrder(ticket(QStringLiteral("T1"), { CartItem(byId, 1), CartItem(byName, 1) }));
    EXPECT_FALSE(state.supplierOf(0));
    Supplier seven;
    seven.id = 7;
    seven.name = QStringLiteral("Sept");
    Supplier atlas;
    atlas.id = 9;
    atlas.name = QStringLiteral("Atlas Distribution");
    // Listed in the opposite order to the lines, so a match by position would give the wrong
    // supplier.
    state.setSuppliers({ atlas, seven });
    ASSERT_TRUE(state.supplierOf(0));
    EXPECT_EQ(state.supplierOf(0)->id, 7);
    ASSERT_TRUE(state.supplierOf(1));
    EXPECT_EQ(state.supplierOf(1)->id, 9);
}
