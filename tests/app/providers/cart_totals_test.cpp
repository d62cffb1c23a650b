/*
 * Checks what a ticket adds up to and what each edit of a line sets off around the cart. The first
 * group builds tickets through the cart's public calls and compares TTC, HT, VAT and discount with
 * sums done by hand, along with VAT exemption, stock limits and serial numbers. The second group
 * makes one edit at a time and looks outside the cart: at the sounds and display messages a
 * recorded station collects, at the audit log, and at the restaurant table tied to the tab. Most
 * tests are tables of cases run by one loop, so a new rule usually needs only a new row.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "cart_recorded_station.h"
#include "cart_test_support.h"
#include "app/models/audit_log_entry.h"
#include "providers/restaurant_provider.h"
#include "core/database/audit_store.h"
#include "core/database/hospitality_store.h"
#include "utils/rounding.h"

namespace {

// Builds on dish, so rated(1, 12, 20) is product 9001, "Plat 1", with an HT price of 12 / 1.2 =
// 10.
Product rated(qint64 id, double price, double vat)
{
    Product product = dish(id, price).product;
    product.vatRate = vat;
    product.priceHt = price / (1 + vat / 100);
    // Tests that want a stock limit set this back to 0 and give stockReel a value.
    product.isService = 1;
    return product;
}

} // namespace

// Each case builds a ticket on a new cart and compares four totals. The expected HT is written as
// a sum per VAT rate, such as 25.5 / 1.2 + 10, so that a discount shared wrongly between two rates
// shows up even when the TTC is right.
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
              // The discount is taken on the TTC of the line: 15 % of 30.00 is 4.50. Only that
              // line's HT changes, to 25.50 / 1.2 = 21.25, while the second line keeps its 10.00.
              c.setItemDiscount(0, DiscountType::percentage, 15); }, 36.5, 25.5 / 1.2 + 10, 4.5 },
        // 2.00 off per unit of the second line: 30.00 + 7.00.
        { "line amount", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3); c.addProduct(rated(2, 5.5, 10), 2);
              // The amount is per unit, so 2.00 on a line of two units takes 4.00 off the ticket.
              c.setItemDiscount(1, DiscountType::amount, 2); }, 37, 25 + 7 / 1.1, 4 },
        // 8.20 off a 41.00 ticket = 20 % of each line's value.
        { "global amount", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3); c.addProduct(rated(2, 5.5, 10), 2);
              c.setGlobalDiscount(DiscountType::amount, 8.2); }, 32.8, 24 / 1.2 + 8.8 / 1.1, 8.2 },
        // 10 % global then a price override to 12.00 on the first line: 3 x 10.80 + 2 x 4.95.
        { "global percent and price override", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3);
              // A percentage is applied again to the new price: 36.00 + 11.00 = 47.00, less 4.70.
              // Had the discount stayed at the 1.00 a unit worked out on the old price, the first
              // line would come to 33.00 instead of 32.40.
              c.addProduct(rated(2, 5.5, 10), 2); c.setGlobalDiscount(DiscountType::percentage, 10); c.setItemPrice(0, 12); },
            42.3, 32.4 / 1.2 + 9.9 / 1.1, 4.7 },
        { "global amount above the base", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 1);
              // The discount stops at what there is to pay: 50.00 on a 10.00 ticket counts as
              // 10.00, and the total ends at 0 instead of going negative.
              c.setGlobalDiscount(DiscountType::amount, 50); }, 0, 0, 10 },
        // More units of a discounted line share its amount: the ticket's 8.20 stays 8.20 when the
        // first article is scanned again, raised with "+" or typed as 4 (4 x 10.00 + 11.00 - 8.20).
        { "global amount then a scan of the same article", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3);
              // Before the scan the first line holds 6.00 of the 8.20, or 2.00 a unit. With four
              // units it still holds 6.00, now 1.50 a unit, which gives 40 - 6 = 34.00 for the
              // line and 8.80 for the other.
              c.addProduct(rated(2, 5.5, 10), 2); c.setGlobalDiscount(DiscountType::amount, 8.2); c.addProduct(rated(1, 10, 20), 1); },
            42.8, (40 - 6) / 1.2 + (11 - 2.2) / 1.1, 8.2 },
        { "global amount then +", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3);
              // The same ticket reached through "+", since a scan, "+" and a typed quantity are
              // separate entry points that must agree on the total.
              c.addProduct(rated(2, 5.5, 10), 2); c.setGlobalDiscount(DiscountType::amount, 8.2); c.incrementQuantity(0); },
            42.8, (40 - 6) / 1.2 + (11 - 2.2) / 1.1, 8.2 },
        { "global amount then a typed quantity", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 3);
              c.addProduct(rated(2, 5.5, 10), 2); c.setGlobalDiscount(DiscountType::amount, 8.2); c.setItemQuantity(0, 4); },
            42.8, (40 - 6) / 1.2 + (11 - 2.2) / 1.1, 8.2 },
        // Back to one unit, the share is whole again: 100.00 - 20.00.
        { "global amount then + and -", [](CartProvider& c) { c.addProduct(rated(1, 100, 10), 1);
              // At two units the 20.00 is 10.00 a unit. Going back to one must not leave only that
              // 10.00 on the line, which would make the ticket 90.00.
              c.setGlobalDiscount(DiscountType::amount, 20); c.incrementQuantity(0); c.decrementQuantity(0); }, 80, 80 / 1.1, 20 },
        { "global amount then 3 then 1", [](CartProvider& c) { c.addProduct(rated(1, 100, 10), 1);
              // A detour through three units splits 20.00 into parts that are not whole centimes
              // (6.666...). The line still has to come back to exactly 20.00 off.
              c.setGlobalDiscount(DiscountType::amount, 20); c.setItemQuantity(0, 3); c.setItemQuantity(0, 1); }, 80, 80 / 1.1, 20 },
        // A line given its own amount after the ticket's follows its units: 4.00 off each of A's.
        { "own line amount under the ticket's, then -", [](CartProvider& c) { c.addProduct(rated(1, 20, 20), 3);
              // The ticket's 10.00 is first 10 % of 100.00: 6.00 on the first line and 4.00 on the
              // second. The line's own 4.00 a unit then takes the place of its share, while the
              // second line keeps its 4.00.
              c.addProduct(rated(2, 40, 10), 1); c.setGlobalDiscount(DiscountType::amount, 10); c.setItemDiscount(0, DiscountType::amount, 4);
              // Two units at 16.00 and one at 36.00 make 68.00, with 2 x 4.00 + 4.00 = 12.00 off.
              // A line's own amount shrinks with its units, where a share of the ticket's amount
              // would stay whole.
              c.decrementQuantity(0); }, 68, 32 / 1.2 + 36 / 1.1, 12 },
        { "own line amount under the ticket's, then +", [](CartProvider& c) { c.addProduct(rated(1, 20, 20), 3);
              c.addProduct(rated(2, 40, 10), 1); c.setGlobalDiscount(DiscountType::amount, 10); c.setItemDiscount(0, DiscountType::amount, 4);
              // Four units at 16.00 and one at 36.00 make 100.00, with 4 x 4.00 + 4.00 = 20.00
              // off.
              c.incrementQuantity(0); }, 100, 64 / 1.2 + 36 / 1.1, 20 },
        // An amount off each unit, typed on the line alone, comes off the new unit too.
        { "line amount then a scan of the same article", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 1);
              // Both units carry the 2.00, so the line is 2 x 8.00 and the discount doubles from
              // 2.00 to 4.00. This is the opposite of an amount set on the ticket, which keeps its
              // total when units are added.
              c.setItemDiscount(0, DiscountType::amount, 2); c.addProduct(rated(1, 10, 20), 1); }, 16, 16 / 1.2, 4 },
        { "line amount then +", [](CartProvider& c) { c.addProduct(rated(1, 10, 20), 1);
              c.setItemDiscount(0, DiscountType::amount, 2); c.incrementQuantity(0); }, 16, 16 / 1.2, 4 },
        // 50.00 off a ticket of an offered 100.00 dish and a 100.00 one: 50.00 to pay (the
        // offered dish counts among the discounts).
        { "global amount beside an offered line", [](CartProvider& c) { c.addProduct(rated(1, 100, 10), 1);
              c.addProduct(rated(2, 100, 10), 1); c.markItemAsComp(0, QStringLiteral("Chef"), QStringLiteral("Anniversaire"));
              // The whole 50.00 falls on the dish that is still charged, as the offered one has
              // nothing left to take it from. The discount total is 100.00 for the offered dish
              // plus 50.00, hence 150.
              c.setGlobalDiscount(DiscountType::amount, 50); }, 50, 50 / 1.1, 150 },
        // A deposit given back takes no discount: 30.00 off a 100.00 part beside a returned
        // 50.00 deposit is 30.00 off the part (100 - 30 - 50), not 60 % of it.
        { "global amount beside a deposit given back", [](CartProvider& c) { c.addProduct(rated(1, 100, 20), 1);
              // The deposit line carries no VAT, so its HT is the same -50.00 as its TTC: HT is 70
              // / 1.2 - 50 = 8.33 and the VAT of 11.67 comes from the part alone.
              c.addConsigneItem(QStringLiteral("Batterie"), 50, true); c.setGlobalDiscount(DiscountType::amount, 30); },
            20, 70 / 1.2 - 50, 30 },
        { "global amount above the deposit given back", [](CartProvider& c) { c.addProduct(rated(1, 100, 20), 1);
              // The part drops to 60.00, of which 50.00 is HT. The returned deposit cancels that
              // HT, so the 10.00 left to pay is all VAT.
              c.addConsigneItem(QStringLiteral("Batterie"), 50, true); c.setGlobalDiscount(DiscountType::amount, 40); },
            10, 60 / 1.2 - 50, 40 },
    };
    for (const Case& c : cases) {
        // A cart of its own for each case, so no line or discount is carried over from the one
        // before.
        CartProvider cart(*d.db, cartSettings(false));
        c.build(cart);
        EXPECT_NEAR(cart.totalTtc(), c.ttc, 1e-9) << c.name;
        EXPECT_NEAR(cart.totalHt(), c.ht, 1e-9) << c.name;
        // VAT is compared with TTC minus HT, which also checks that the three totals agree with
        // each other.
        EXPECT_NEAR(cart.totalVat(), c.ttc - c.ht, 1e-9) << c.name;
        EXPECT_NEAR(cart.totalDiscount(), c.discount, 1e-9) << c.name;
    }
}

// The receipt prints every line to the centime and the ticket's total to the centime: after an
// amount off the ticket, the lines as printed add up to the total and their discounts to the
// amount, whatever share of each line the amount is.
TEST(CartTotals, TicketAmountDiscountLeavesLinesInWholeCentimes)
{
    // Plain sharing fails here: 1.00 over three lines of 1.00 is 0.333 each, every line prints as
    // 0.67, and the receipt adds up to 2.01 under a total of 2.00. The cart has to hand out whole
    // centimes and give the odd one to some line.
    ProviderDatabase d;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> lines; // unit price, quantity
        double amount;
    };
    const std::vector<Case> cases {
        { "a third of three lines", { { 1, 1 }, { 1, 1 }, { 1, 1 } }, 1 },
        { "five off three prices", { { 12.5, 1 }, { 7.3, 1 }, { 4.2, 1 } }, 5 },
        { "units and a small line", { { 3.35, 3 }, { 0.05, 1 }, { 19.99, 2 } }, 7.77 },
        { "one line of several units", { { 2.99, 7 } }, 1 },
    };
    for (const Case& c : cases) {
        CartProvider cart(*d.db, cartSettings(false));
        double base = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // Ids follow the position, so lines with the same price stay separate products and are
            // not merged.
            cart.addProduct(rated(qint64(i) + 1, c.lines[i].first, 20), c.lines[i].second);
            // For the third case this is 10.05 + 0.05 + 39.98 = 50.08, and 7.77 off leaves 42.31
            // to be found again in the printed lines.
            base += c.lines[i].first * c.lines[i].second;
        }
        cart.setGlobalDiscount(DiscountType::amount, c.amount);
        double printedLines = 0;
        double printedDiscounts = 0;
        for (const CartItem& line : cart.items()) {
            // Rounded line by line before adding, in the order a receipt does it. Rounding only
            // the sum would hide the very gap this test looks for.
            printedLines += Rounding::cents(line.totalTtc());
            // discountAmount is per unit and may hold fractions of a centime: 1.00 over seven
            // units is 0.142857 each. Only its product with the quantity has to be a whole
            // centime.
            printedDiscounts += Rounding::cents(line.discountAmount * line.quantity);
            // A line discount that equals its own rounded value is already in whole centimes,
            // whichever line received the odd one.
            EXPECT_NEAR(line.totalDiscount(), Rounding::cents(line.totalDiscount()), 1e-9) << c.name;
        }
        EXPECT_NEAR(printedLines, Rounding::cents(cart.totalTtc()), 1e-9) << c.name;
        // The lines could agree with a total that is itself wrong, so the total is also compared
        // with the undiscounted base less the amount.
        EXPECT_NEAR(Rounding::cents(cart.totalTtc()), Rounding::cents(base - c.amount), 1e-9) << c.name;
        EXPECT_NEAR(printedDiscounts, c.amount, 1e-9) << c.name;
        EXPECT_NEAR(cart.totalDiscount(), c.amount, 1e-9) << c.name;
    }
}

// Follows one ticket through a change of customer, then through edits that meet the stock limit,
// then down to nothing. The steps depend on each other, as each starts from the quantity the last
// one left.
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
    // Back to a stocked article: with three in stock and preventNegativeInventory on, a fourth
    // unit is refused.
    p.isService = 0;
    p.stockReel = 3;
    cart.addProduct(p, 2);
    // No customer is chosen yet, so the walk-in rule applies: the price to pay stays 24.00 and all
    // of it counts as HT.
    EXPECT_TRUE(cart.isVatExempt());
    EXPECT_EQ(cart.totalHt(), 24);
    EXPECT_EQ(cart.totalVat(), 0);
    Customer known;
    known.id = 4;
    known.name = QStringLiteral("Karim");
    // A known customer ends the exemption for lines already on the ticket: 24.00 is again 20.00 HT
    // plus 4.00 VAT.
    cart.selectCustomer(known);
    EXPECT_NEAR(cart.totalHt(), 20, 1e-9);

    // A refused quantity leaves the line at 2. The next two calls depend on it: one "+" reaches 3
    // and succeeds, the second would make 4 and fails.
    EXPECT_FALSE(cart.setItemQuantity(0, 4));
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Stock insuffisant pour \"Plat 1\" (Demandé : 4, disponible : 3)."));
    EXPECT_TRUE(cart.incrementQuantity(0));
    EXPECT_FALSE(cart.incrementQuantity(0));
    // "+" has its own wording, with the maximum alone, where a typed quantity also repeats what
    // was asked for.
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Stock insuffisant pour \"Plat 1\" (Maximum disponible : 3)."));
    EXPECT_TRUE(cart.setItemQuantity(0, 1.5));
    // "-" takes a full unit off, 1.5 to 0.5. From 0.5 there is no full unit left, so the next one
    // removes the line and, with it, the selection.
    cart.decrementQuantity(0);
    EXPECT_EQ(cart.items().first().quantity, 0.5);
    cart.decrementQuantity(0);
    EXPECT_TRUE(cart.items().isEmpty());
    EXPECT_EQ(cart.selectedItemIndex(), -1);
}

// Serial numbers are trimmed, blanks are dropped, and two that differ only in case count as one.
TEST(CartTotals, SerialNumbersKeepFirstSpelling)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    cart.addProduct(rated(1, 10, 20), 3);
    // " abc " comes first and is kept as "abc"; "ABC" is then a duplicate and the empty entry is
    // skipped, which leaves two numbers on a line of three units.
    cart.setItemSerialNumbers(0, { QStringLiteral(" abc "), QStringLiteral("ABC"), QString(), QStringLiteral("d") });
    EXPECT_EQ(cart.items().first().serialNumbers, (QStringList { QStringLiteral("abc"), QStringLiteral("d") }));
    EXPECT_EQ(cart.items().first().serialNumber(), QStringLiteral("abc"));
    // An empty list is a valid value and wipes the numbers already on the line.
    cart.setItemSerialNumbers(0, {});
    EXPECT_TRUE(cart.items().first().serialNumbers.isEmpty());
}

// A phone line's IMEIs are all written as sold with it: units taken off the line take theirs off.
TEST(CartTotals, LoweringAPhoneLineDropsTheImeisOfTheUnitsTakenOff)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    Product phone = rated(1, 1499, 20);
    // trackImei is set because the label "Plat 1" says nothing of a phone.
    phone.trackImei = true;
    cart.addProduct(phone, 3);
    const QStringList imeis { QStringLiteral("356938035643809"), QStringLiteral("490154203237518"), QStringLiteral("353918057412345") };
    cart.setItemSerialNumbers(0, imeis);
    // Numbers go from the end of the list, so the first ones entered stay with the units that
    // remain, for "-" as for a typed quantity.
    cart.decrementQuantity(0);
    EXPECT_EQ(cart.items().first().effectiveSerialNumbers(), imeis.first(2));
    cart.setItemQuantity(0, 1);
    EXPECT_EQ(cart.items().first().effectiveSerialNumbers(), imeis.first(1));
    EXPECT_TRUE(cart.items().first().hasCompleteImeis());
    // Half a unit still needs a number, so the last IMEI stays on the line.
    cart.setItemQuantity(0, 0.5);
    EXPECT_EQ(cart.items().first().serialNumber(), imeis.first());
}

// Ties each edit to the exact sequence of sounds and display messages it causes. An edit that
// raises a quantity shows the article, the other edits that change the ticket show its total, and
// a ticket with no lines shows the welcome screen.
TEST(CartLineEdits, EachEditPlaysItsCueAndShowsTheTicket)
{
    struct Case {
        const char* name;
        std::function<void(CartProvider&)> edit;
        // What the station should have recorded, in order. "item Plat 1 35.0 3.0 10.0" reads as
        // label, ticket total, line quantity and unit price; "total 2 15.0" is the number of
        // lines, not of units, then the ticket total.
        QStringList calls;
    };
    // Every case starts from two lines: 2 x 10.00 (Plat 1) and 1 x 5.00 (Plat 2), 25.00 in all.
    const std::vector<Case> cases {
        { "quantity raised", [](CartProvider& c) { c.setItemQuantity(0, 3); }, { "beep", "item Plat 1 35.0 3.0 10.0" } },
        { "quantity lowered", [](CartProvider& c) { c.setItemQuantity(0, 1); }, { "click", "total 2 15.0" } },
        { "quantity unchanged", [](CartProvider& c) { c.setItemQuantity(0, 2); }, { "click", "total 2 25.0" } },
        { "quantity refused", [](CartProvider& c) { c.setItemQuantity(0, 9); }, { "error" } },
        { "plus one", [](CartProvider& c) { c.incrementQuantity(1); }, { "beep", "item Plat 2 30.0 2.0 5.0" } },
        { "minus one", [](CartProvider& c) { c.decrementQuantity(0); }, { "click", "total 2 15.0" } },
        { "minus one removes the last unit", [](CartProvider& c) { c.decrementQuantity(1); }, { "delete", "total 1 20.0" } },
        { "removing every line", [](CartProvider& c) { c.removeItem(0); c.removeItem(0); }, { "delete", "total 1 5.0", "delete", "welcome" } },
        { "price override", [](CartProvider& c) { c.setItemPrice(1, 7); }, { "click", "total 2 27.0" } },
        { "line discount", [](CartProvider& c) { c.setItemDiscount(0, DiscountType::percentage, 50); }, { "click", "total 2 15.0" } },
        { "line discount removed", [](CartProvider& c) { c.removeItemDiscount(0); }, { "delete", "total 2 25.0" } },
        { "global discount", [](CartProvider& c) { c.setGlobalDiscount(DiscountType::percentage, 50); }, { "click", "total 2 12.5" } },
        { "global discount of 0", [](CartProvider& c) { c.setGlobalDiscount(DiscountType::amount, 0); }, { "delete", "total 2 25.0" } },
        { "global discount removed", [](CartProvider& c) { c.removeGlobalDiscount(); }, { "delete", "total 2 25.0" } },
        { "customer", [](CartProvider& c) { c.selectCustomer(OrderTab::walkInCustomer()); }, { "total 2 25.0" } },
        { "refresh", [](CartProvider& c) { c.refreshCartState(); }, { "total 2 25.0" } },
        { "serials", [](CartProvider& c) { c.setItemSerialNumbers(0, { QStringLiteral("A") }); }, {} },
        { "selection", [](CartProvider& c) { c.selectItem(1); }, {} },
        { "clear", [](CartProvider& c) { c.clearCart(); }, { "delete", "welcome" } },
        { "new tab", [](CartProvider& c) { c.addNewTab(); }, { "welcome" } },
        { "back to a tab", [](CartProvider& c) { c.addNewTab(); c.selectTab(0); }, { "welcome", "total 2 25.0" } },
        { "closing a tab", [](CartProvider& c) { c.addNewTab(); c.closeTab(1); }, { "welcome", "total 2 25.0" } },
    };
    ProviderDatabase d;
    // Some rows are easy to misread. The refused quantity of 9 exceeds the stock of 5 and leaves
    // the display alone. Removing every line calls removeItem(0) twice, because the second line
    // moves up to index 0. Editing serials or the selection must record nothing.
    for (const Case& c : cases) {
        CartProvider cart(*d.db, [] {
            CartSettings s;
            s.preventNegativeInventory = true;
            return s;
        });
        RecordedStation station;
        cart.setServices(station.services());
        Product one = rated(1, 10, 20);
        // Only the first product has a stock limit: 3 units pass, 9 are refused.
        one.isService = 0;
        one.stockReel = 5;
        cart.addProduct(one, 2);
        cart.addProduct(rated(2, 5, 20));
        // Throws away what adding the two starting lines recorded, so the next take holds the
        // calls of the edit alone.
        station.take();
        c.edit(cart);
        EXPECT_EQ(station.take(), c.calls) << c.name;
    }
}

// The setting silences the beep but not the display: both messages still come, for the first unit
// and for "+".
TEST(CartLineEdits, ItemAddedBeepFollowsTheSetting)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, [] {
        CartSettings s;
        s.soundItemAdded = false;
        return s;
    });
    RecordedStation station;
    cart.setServices(station.services());
    cart.addProduct(rated(1, 10, 20));
    cart.incrementQuantity(0);
    EXPECT_EQ(station.take(), (QStringList { "item Plat 1 10.0 1.0 10.0", "item Plat 1 20.0 2.0 10.0" }));
}

// Checks that edits which change a price or grant a discount leave an audit entry, and that those
// which change nothing leave none.
TEST(CartLineEdits, PriceOverridesAndDiscountsAreAudited)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    cart.setCashierName(QStringLiteral("Samira"));
    cart.addProduct(rated(1, 10, 20), 3);
    cart.setItemPrice(0, 10.004); // no real change
    EXPECT_TRUE(d.db->audit().getAuditLogs().isEmpty());
    cart.setItemPrice(0, 12);
    cart.setItemDiscount(0, DiscountType::percentage, 15);
    // Under a centime, so it grants nothing and is not logged. The 0 % on the ticket further down
    // is not logged either.
    cart.setItemDiscount(0, DiscountType::amount, 0.004);
    cart.setItemDiscount(0, DiscountType::amount, 50); // clamped to the unit price
    cart.setGlobalDiscount(DiscountType::percentage, 0);
    cart.setGlobalDiscount(DiscountType::amount, 8.2);

    // Keyed by the details text, so the test does not depend on the order in which the log returns
    // its entries.
    QHash<QString, AuditLogEntry> logs;
    for (const AuditLogEntry& entry : d.db->audit().getAuditLogs())
        logs.insert(entry.details, entry);
    struct Expected {
        const char* action;
        QString details;
        double amount;
        const char* entityType;
        QString entityId;
    };
    // The amount is what the edit is worth, not what was typed: 15 % of 3 x 12.00 is 5.40, and
    // 50.00 a unit, cut to the price of 12.00, is 36.00. The details keep the typed 50.00.
    const std::vector<Expected> expected {
        { "price_override", QStringLiteral("Plat 1 : 10.00 → 12.00"), 12, "cart_item", QStringLiteral("9001") },
        { "discount", QStringLiteral("Remise article Plat 1 : 15.00 (%)"), 5.4, "cart_item", QStringLiteral("9001") },
        { "discount", QStringLiteral("Remise article Plat 1 : 50.00 (montant)"), 36, "cart_item", QStringLiteral("9001") },
        { "discount", QStringLiteral("Remise globale (Ticket 1) : 8.20 (montant)"), 8.2, "order_tab", QStringLiteral("1") },
    };
    // Exactly four entries, so an entry for one of the edits without effect would fail here.
    ASSERT_EQ(logs.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(logs.contains(expected[i].details)) << expected[i].details.toStdString();
        const AuditLogEntry entry = logs.value(expected[i].details);
        EXPECT_EQ(entry.action, QLatin1String(expected[i].action)) << i;
        // An entry without an amount reads as -1, which matches none of the expected values.
        EXPECT_NEAR(entry.amount.value_or(-1), expected[i].amount, 1e-9) << i;
        EXPECT_EQ(entry.entity_type, QLatin1String(expected[i].entityType)) << i;
        EXPECT_EQ(entry.entity_id, expected[i].entityId) << i;
        EXPECT_EQ(entry.user_name, QStringLiteral("Samira")) << i;
    }
}

// Each change to a table's ticket must reach the stored table at once. The steps run on one cart,
// so every expected total builds on the step before it.
TEST(CartLineEdits, TableTabsAreMirroredOntoTheirTable)
{
    ProviderDatabase d;
    clearFloorPlan(*d.db);
    d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f1"), QStringLiteral("Salle")));
    d.db->hospitality().saveTable(makeTable(QStringLiteral("T1"), QStringLiteral("f1"), QStringLiteral("1")));
    RestaurantProvider restaurant(*d.db);
    // The table has to be saved before this load, and the provider loaded before it is handed to
    // the cart's services.
    restaurant.loadRestaurantData();
    CartProvider cart(*d.db, cartSettings(true));
    RecordedStation station;
    cart.setServices(station.services(&restaurant));
    drainEvents();
    cart.openOrSwitchToTableTab(*d.db->hospitality().getTable(QStringLiteral("T1")), QStringLiteral("Salle"), 2);
    const QString tabId = cart.activeTab().id;
    // Reads the table from the store each time, so the checks see what was saved and not a copy
    // held by a provider.
    const auto table = [&] { return *d.db->hospitality().getTable(QStringLiteral("T1")); };
    ProductVariant large;
    large.id = 4;
    large.size_label = QStringLiteral("L");
    large.stock_reel = 10;
    // The size's own price replaces the product's 12.00: the ticket goes from 7.00 to 7.00 + 15.00
    // = 22.00.
    large.price_ttc_override = 15;

    struct Step {
        const char* name;
        std::function<void()> act;
        double total;
        qint64 covers;
    };
    // The totals run 2 x 10 = 20, 30, 40, 30, then 3 x 8 = 24, half of it, 24 again, 24 - 4 = 20,
    // and 24. The covers stay at 2 until they are set to 6, and outlive both the removal of the
    // last line and the clearing.
    const std::vector<Step> steps {
        { "dish added", [&] { cart.addHospitalityProduct(rated(1, 10, 10), CourseType::main, {}, QString(), 2); }, 20, 2 },
        { "quantity", [&] { cart.setItemQuantity(0, 3); }, 30, 2 },
        { "plus one", [&] { cart.incrementQuantity(0); }, 40, 2 },
        { "minus one", [&] { cart.decrementQuantity(0); }, 30, 2 },
        { "price", [&] { cart.setItemPrice(0, 8); }, 24, 2 },
        { "line discount", [&] { cart.setItemDiscount(0, DiscountType::percentage, 50); }, 12, 2 },
        { "line discount removed", [&] { cart.removeItemDiscount(0); }, 24, 2 },
        { "global discount", [&] { cart.setGlobalDiscount(DiscountType::amount, 4); }, 20, 2 },
        { "global discount removed", [&] { cart.removeGlobalDiscount(); }, 24, 2 },
        { "covers", [&] { cart.setTabGuestCount(6); }, 24, 6 },
        { "line removed", [&] { cart.removeItem(0); }, 0, 6 },
        { "dish again", [&] { cart.addHospitalityProduct(rated(2, 7, 10)); }, 7, 6 },
        { "size added", [&] { cart.addVariantProduct(rated(3, 12, 10), large); }, 22, 6 },
        { "cleared", [&] { cart.clearCart(); }, 0, 6 },
    };
    for (const Step& step : steps) {
        step.act();
        const RestaurantTable t = table();
        EXPECT_NEAR(t.totalAmount, step.total, 1e-9) << step.name;
        EXPECT_EQ(t.guestCount, step.covers) << step.name;
        EXPECT_EQ(t.activeOrderId, tabId) << step.name;
        // Checked even when the total is 0, since an empty ticket must not free the table.
        EXPECT_EQ(t.status, TableStatus::occupied) << step.name;
    }
    // Cleared, the table stays open with an empty check.
    drainEvents();
    const auto row = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("items_json")).toString(), QStringLiteral("[]"));
}

// Covers the IMEI check on its own, then which lines still lack numbers, then the joint edit of a
// serial and a note.
TEST(CartLineEdits, SerialsNotesAndImeiChecks)
{
    struct Imei {
        const char* text;
        bool valid;
    };
    // In the first number every second digit is doubled, with the digits of the result added up:
    // 30 from those and 30 from the others make 60, a multiple of 10. Ending in 9 gives 61 and
    // fails. Spaces and dashes are ignored, but a letter, 14 digits or 16 digits are refused.
    const std::vector<Imei> imeis {
        { "490154203237518", true },
        { " 4901-5420 3237-518 ", true },
        { "490154203237519", false },
        { "49015420323751", false },
        { "4901542032375180", false },
        { "49015420323751A", false },
    };
    for (const Imei& imei : imeis)
        EXPECT_EQ(CartProvider::isValidImeiLuhn(QLatin1String(imei.text)), imei.valid) << imei.text;

    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    Product phone = rated(1, 900, 20);
    // The label is enough for the cart to ask for IMEIs here; the test never sets trackImei.
    phone.label = QStringLiteral("Galaxy S24");
    cart.addProduct(phone, 2);
    cart.addProduct(rated(2, 5, 20));
    cart.addProduct(phone, 1.5); // a phone never merges
    // Indices into the ticket: the two phone lines, with the other article at index 1 between
    // them.
    EXPECT_EQ(cart.lineIndicesNeedingImei(), (QList<int> { 0, 2 }));
    cart.setItemSerialNumbers(0, { QStringLiteral("A1"), QStringLiteral("B2") });
    cart.setItemSerialNumbers(2, { QStringLiteral("C3") });
    EXPECT_EQ(cart.lineIndicesNeedingImei(), (QList<int> { 2 })); // 1.5 units need 2 serials
    ASSERT_EQ(cart.pendingPhoneItemsWithoutImei().size(), 1);
    EXPECT_EQ(cart.collectCartSerials(), (QSet<QString> { QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3") }));
    // The index names a line to leave out, so that a line being edited does not clash with its own
    // numbers.
    EXPECT_EQ(cart.collectCartSerials(0), (QSet<QString> { QStringLiteral("C3") }));

    // The note comes first and the serial second, whatever the method's name suggests. The serial
    // replaces only the first of the line's numbers, so B2 stays.
    cart.setItemSerialAndNote(0, QStringLiteral(" cadeau "), QStringLiteral(" Z9 "));
    EXPECT_EQ(cart.items().first().serialNumbers, (QStringList { QStringLiteral("Z9"), QStringLiteral("B2") }));
    EXPECT_EQ(cart.items().first().note, QStringLiteral("cadeau"));
    // A blank note is stored as no note, and a missing serial clears the whole list, B2 included.
    cart.setItemSerialAndNote(0, QStringLiteral("  "), std::nullopt);
    EXPECT_TRUE(cart.items().first().serialNumbers.isEmpty());
    EXPECT_FALSE(cart.items().first().serialNumber());
    EXPECT_FALSE(cart.items().first().note);
}
