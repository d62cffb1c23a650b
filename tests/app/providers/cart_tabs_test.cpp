/*
 * Tests how a CartProvider numbers, opens, reuses, closes and moves its tabs, and how a table's
 * tab agrees with its stored check and with the floor plan. The first tests drive a cart straight
 * over a ProviderDatabase. The table moves go through FloorFixture, which writes the floor, the
 * tables and the open checks before it builds the providers, so the cart starts with those checks
 * as tabs. A move test then calls reassignTableTab or mergeTableTabs and compares the tab in
 * memory. What the move left in the database is read after drainEvents.
 */
#include <gtest/gtest.h>

#include "cart_recorded_station.h"
#include "cart_test_support.h"
#include "providers/restaurant_provider.h"
#include "core/database/hospitality_store.h"
#include "models/billiard_session.h"

TEST(CartTabs, TicketAndCallNumbers)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    // The size is asserted, not just expected, because the next lines read the active tab. A new
    // cart starts with one tab, so there is an active one from the start.
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().id, QStringLiteral("1"));
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
    cart.addNewTab();
    cart.addNewTab();
    EXPECT_EQ(cart.tabs().at(1).title, QStringLiteral("Ticket 2"));
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 3"));
    EXPECT_EQ(cart.activeTabIndex(), 2);

    // A second cart over the same database counts for itself: its first tab and the added one use
    // tickets 1 and 2, so the next is 3, with nothing carried over from the three tabs of the cart
    // above.
    CartProvider hospitality(*d.db, cartSettings(true, true));
    hospitality.addNewTab();
    EXPECT_EQ(hospitality.activeTab().title, QStringLiteral("À Emporter #001"));
    EXPECT_EQ(hospitality.nextTicketNumber(), 3);
    for (int i = 0; i < 998; ++i)
        hospitality.setTabCallNumber(QString());
    // Stops when 999 is the next number to be given, wherever the calls above left the counter.
    // The tab opened after the loop therefore takes #999, and the one after that shows the wrap to
    // #001 rather than #000 or #1000.
    while (hospitality.nextCallNumber() != 999)
        hospitality.addNewTab();
    hospitality.addNewTab();
    EXPECT_EQ(hospitality.activeTab().callNumber, QStringLiteral("#999"));
    hospitality.addNewTab();
    EXPECT_EQ(hospitality.activeTab().callNumber, QStringLiteral("#001"));
}

TEST(CartTabs, CounterChannelsReuseAndForceNew)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    // Both "emporter" and "takeaway" lead to the takeaway channel: this call stores the service
    // type as "takeaway", and the call below finds the same tab under the other word.
    cart.openOrSwitchToCounterTab(QStringLiteral("emporter"));
    // The empty active tab is relabelled, not duplicated.
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("À Emporter #001"));
    EXPECT_EQ(cart.activeTab().serviceType, QStringLiteral("takeaway"));
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    EXPECT_EQ(cart.tabs().size(), 1);
    // Switching back to the open takeaway tab uses up no number: #001 is given and 2 is still
    // next. A number drawn at each switch would leave gaps in the calls.
    EXPECT_EQ(cart.nextCallNumber(), 2);
    // The second argument forces a new tab even though an empty takeaway tab is open, and it takes
    // the number 2 that was still waiting.
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    ASSERT_EQ(cart.tabs().size(), 2);
    EXPECT_EQ(cart.activeTab().guestCount, 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("À Emporter #002"));
}

TEST(CartTabs, TableCoversAndClamps)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    RestaurantTable big = makeTable(QStringLiteral("T20"), QStringLiteral("F"), QStringLiteral("20"));
    // With no guests recorded on the table, the covers come from its seats, limited to 12 when the
    // tab opens: 20 seats give 12. The table without seats below gives 1, the lower limit.
    big.seats = 20;
    big.guestCount = 0;
    cart.openOrSwitchToTableTab(big);
    EXPECT_EQ(cart.tabs().size(), 1); // the empty counter tab was bound
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Table 20"));
    EXPECT_EQ(cart.activeTab().guestCount, 12);
    RestaurantTable none = makeTable(QStringLiteral("T0"), QStringLiteral("F"), QStringLiteral("0"));
    none.seats = 0;
    cart.openOrSwitchToTableTab(none);
    EXPECT_EQ(cart.tabs().size(), 2);
    EXPECT_EQ(cart.activeTab().guestCount, 1);
    cart.setTabGuestCount(0);
    EXPECT_EQ(cart.activeTab().guestCount, 1);
    // Covers set by hand have a wider range than those taken from the seats, 1 to 50: 0 becomes 1
    // and 80 becomes 50.
    cart.setTabGuestCount(80);
    EXPECT_EQ(cart.activeTab().guestCount, 50);
    // The table already has a tab, so this goes back to index 0 instead of opening a third one.
    // Closing index 0 afterwards must leave the check of T0.
    cart.openOrSwitchToTableTab(big);
    EXPECT_EQ(cart.activeTabIndex(), 0);
    cart.closeTab(0);
    EXPECT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().tableId, QStringLiteral("T0"));
    cart.closeTab(0); // the last tab is cleared, never removed
    EXPECT_EQ(cart.tabs().size(), 1);
}

// Closing a tab, or clearing a table's, leaves the check in front where it was: the one after a
// tab closed before it would take the next dish.
TEST(CartTabs, ClosingAnotherTabKeepsTheActiveCheckInFront)
{
    struct Case {
        const char* name;
        int closed;
        const char* activeAfter;
    };
    // T2 is active at index 1 in each case. Closing index 0 moves it to index 0, so the active
    // index has to follow; closing index 1 brings T3 into its place; closing index 2 shifts
    // nothing before it. A fresh database and cart for each case keep one close from affecting the
    // next.
    for (const Case& c : {Case {"before the active one", 0, "T2"}, Case {"the active one", 1, "T3"}, Case {"after it", 2, "T2"}}) {
        SCOPED_TRACE(c.name);
        ProviderDatabase d;
        CartProvider cart(*d.db, cartSettings(true));
        for (const char* id : {"T1", "T2", "T3"})
            cart.openOrSwitchToTableTab(makeTable(QString::fromLatin1(id), QStringLiteral("F"), QString::fromLatin1(id).mid(1)));
        // The first table takes over the empty counter tab, so T1, T2 and T3 sit at indexes 0, 1
        // and 2 with no counter tab in front. The assertion below guards that layout, which the
        // closed indexes rely on.
        cart.selectTab(1);
        ASSERT_EQ(cart.activeTab().tableId, QStringLiteral("T2"));
        cart.closeTab(c.closed);
        EXPECT_EQ(cart.activeTab().tableId, QString::fromLatin1(c.activeAfter));
    }
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    for (const char* id : {"T1", "T2", "T3"})
        cart.openOrSwitchToTableTab(makeTable(QString::fromLatin1(id), QStringLiteral("F"), QString::fromLatin1(id).mid(1)));
    cart.selectTab(2);
    cart.clearTableTab(QStringLiteral("T1"));
    // Compared by table and not by index, since the position of T3 may change when an earlier tab
    // goes.
    EXPECT_EQ(cart.activeTab().tableId, QStringLiteral("T3"));
}

namespace {

// A floor with tables T1..T3 in the database, the floor-plan state over it, and a hospitality
// cart mirroring its table tabs onto it.
struct FloorFixture {
    // Declared first and so destroyed last: the providers below are built on this database and
    // must not outlive it.
    ProviderDatabase d;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<CartProvider> cart;
    RecordedStation station;

    // The order matters. The tables are written before the restaurant provider loads them, and the
    // rows before the cart is built, since the tests expect one tab for each row as soon as the
    // fixture is ready. The final drain lets queued work finish before the test acts.
    explicit FloorFixture(bool separateRows = false, const QList<OrderTab>& rows = {})
    {
        clearFloorPlan(*d.db);
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f1"), QStringLiteral("Salle")));
        for (const char* id : { "T1", "T2", "T3" })
            d.db->hospitality().saveTable(makeTable(QLatin1String(id), QStringLiteral("f1"), QLatin1String(id).mid(1)));
        for (const OrderTab& row : rows)
            d.db->hospitality().saveOpenOrderTab(row.toOpenTabMap(QStringLiteral("Ali")));
        restaurant = std::make_unique<RestaurantProvider>(*d.db);
        restaurant->loadRestaurantData();
        // The cart is given a function that returns its settings, not the settings themselves. The
        // flag is captured by value because the function is kept in use after the constructor's
        // parameter is gone.
        cart = std::make_unique<CartProvider>(*d.db, [separateRows] {
            CartSettings s;
            s.isHospitalityMode = true;
            s.separateRowForEachItem = separateRows;
            return s;
        });
        cart->setServices(station.services(restaurant.get()));
        drainEvents();
    }

    // Reads the database at each call, so a test sees the table as stored at that moment and must
    // call again after a move. The result is dereferenced unchecked: the id has to be one of T1 to
    // T3.
    RestaurantTable table(const QString& id) const { return *d.db->hospitality().getTable(id); }
};

// Builds a check as it would be stored for a table. The name is the id without its first letter,
// so "T1" gives the name "1" and the title "Table 1", the form that openOrSwitchToTableTab also
// gives.
OrderTab tableRow(const QString& tabId, const QString& tableId, const QList<CartItem>& lines)
{
    OrderTab tab(tabId, QStringLiteral("Table ") + tableId.mid(1));
    tab.tableId = tableId;
    tab.tableName = tableId.mid(1);
    tab.floorName = QStringLiteral("Salle");
    tab.items = lines;
    return tab;
}

// A line of a dish at 10 each, so expected totals can be read off the quantities. Two calls with
// the same product id differ in nothing that keeps lines apart unless the caller changes the
// discount, note or price.
CartItem line(qint64 id, double quantity, const QString& lineId, double percent = 0, double sent = 0)
{
    CartItem item = dish(id, 10, quantity);
    item.lineId = lineId;
    item.setDiscount(DiscountType::percentage, percent);
    item.sentToKitchenQty = sent;
    return item;
}

// The label is the one change from an ordinary line, so two of these staying apart in a merge is
// down to the label and not to the product id or price.
CartItem phone(double quantity, const QString& lineId)
{
    CartItem item = line(50, quantity, lineId);
    item.product.label = QStringLiteral("iPhone 15");
    return item;
}

// The time of one game on its table's check, at the minimum charge.
CartItem gameTime(const QString& table, const QString& sessionId)
{
    // Starts as one unit already sent to the kitchen, so none of it is left to send. The product
    // id and the price of 10 set here are replaced below.
    CartItem item = line(1, 1, QStringLiteral("billiard-") + sessionId, 0, 1);
    item.product.id = BilliardSession::timeArticleIdOf(TableKind::billiardPool);
    item.product.ref = QStringLiteral("LOISIR-") + table;
    item.product.label = QStringLiteral("Billard ") + table + QStringLiteral(" \u00B7 15 min");
    // The product's price and the line's own price are set together; changing one alone would make
    // the line look repriced.
    item.product.priceTtc = 15;
    item.unitPriceTtc = 15;
    return item;
}

} // namespace

TEST(CartTableMoves, TransferMovesTheCheckToTheNewTable)
{
    FloorFixture f;
    f.cart->openOrSwitchToTableTab(f.table(QStringLiteral("T1")), QStringLiteral("Salle"), 3);
    ASSERT_TRUE(f.cart->addHospitalityProduct(dish(1, 12.5).product, CourseType::main, {}, QString(), 2));
    const QString tabId = f.cart->activeTab().id;
    // Puts another tab in front, so the transfer below acts on a check that is not active and has
    // to leave the active index alone.
    f.cart->openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    const int active = f.cart->activeTabIndex();
    // Lets the check be stored under T1 before the move, so that its absence there afterwards
    // shows that the move took it away.
    drainEvents();

    f.cart->reassignTableTab(QStringLiteral("T1"), f.table(QStringLiteral("T2")), QStringLiteral("Terrasse"));
    drainEvents();
    EXPECT_EQ(f.cart->activeTabIndex(), active);
    const auto moved = f.cart->findTabForTable(QStringLiteral("T2"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, tabId);
    EXPECT_EQ(moved->title, QStringLiteral("Table 2"));
    EXPECT_EQ(moved->floorName, QStringLiteral("Terrasse"));
    EXPECT_EQ(moved->guestCount, 3);
    ASSERT_EQ(moved->items.size(), 1);
    EXPECT_FALSE(f.cart->findTabForTable(QStringLiteral("T1")));
    EXPECT_FALSE(f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1")));
    const auto row = f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T2"));
    ASSERT_TRUE(row);
    // The stored row keeps the tab's id: the same check has changed tables, and the new table's
    // activeOrderId below points to it.
    EXPECT_EQ(row->value(QStringLiteral("id")).toString(), tabId);
    const RestaurantTable t2 = f.table(QStringLiteral("T2"));
    EXPECT_EQ(t2.status, TableStatus::occupied);
    // Two dishes at 12.5 make 25.
    EXPECT_EQ(t2.totalAmount, 25);
    EXPECT_EQ(t2.activeOrderId, tabId);
    EXPECT_EQ(t2.guestCount, 3);

    // No floor name given: the tab keeps its own. An unknown table moves nothing.
    f.cart->reassignTableTab(QStringLiteral("T2"), f.table(QStringLiteral("T3")), std::nullopt);
    EXPECT_EQ(f.cart->findTabForTable(QStringLiteral("T3"))->floorName, QStringLiteral("Terrasse"));
    const QList<OrderTab> before = f.cart->tabs();
    // T9 is passed as a plain id and never looked up through the fixture, which could not find it.
    // T1 is free at this point, so a tab appearing there would come from this call.
    f.cart->reassignTableTab(QStringLiteral("T9"), f.table(QStringLiteral("T1")), QStringLiteral("Salle"));
    EXPECT_EQ(f.cart->tabs().size(), before.size());
    EXPECT_FALSE(f.cart->findTabForTable(QStringLiteral("T1")));
}

TEST(CartTableMoves, MergedLinesJoinBySignatureAndDiscount)
{
    struct Case {
        const char* name;
        bool separateRows;
        QList<CartItem> target;
        QList<CartItem> source;
        QList<double> quantities; // of the target's lines afterwards
        QList<double> sent;
    };
    CartItem noted = line(1, 1, QStringLiteral("s1"));
    noted.note = QStringLiteral("sans sel");
    CartItem happyHour = line(1, 1, QStringLiteral("s1"));
    happyHour.unitPriceTtc = 8;
    // The two discount cases bracket the tolerance: a difference of 0.0005 still joins, while 0.01
    // keeps the lines apart. The expected lists follow the order of the merged lines, with the
    // target's lines first and the source's unmatched lines after them.
    const std::vector<Case> cases {
        { "same dish, sent quantities add", false, { line(1, 2, QStringLiteral("t1"), 0, 2) }, { line(1, 1, QStringLiteral("s1"), 0, 1) }, { 3 }, { 3 } },
        { "discounts 10 and 10.0005 join", false, { line(1, 2, QStringLiteral("t1"), 10) }, { line(1, 1, QStringLiteral("s1"), 10.0005) }, { 3 }, { 0 } },
        { "discounts 10 and 10.01 stay apart", false, { line(1, 2, QStringLiteral("t1"), 10) }, { line(1, 1, QStringLiteral("s1"), 10.01) }, { 2, 1 }, { 0, 0 } },
        { "another note is another line", false, { line(1, 2, QStringLiteral("t1")) }, { noted }, { 2, 1 }, { 0, 0 } },
        { "another price is another line", false, { line(1, 2, QStringLiteral("t1")) }, { happyHour }, { 2, 1 }, { 0, 0 } },
        { "separate rows keep every line", true, { line(1, 2, QStringLiteral("t1")) }, { line(1, 1, QStringLiteral("s1")) }, { 2, 1 }, { 0, 0 } },
        { "phones never join", false, { phone(1, QStringLiteral("t1")) }, { phone(1, QStringLiteral("s1")) }, { 1, 1 }, { 0, 0 } },
        // Each game's line is the one its billing replaces or looks for on the paid sale.
        { "two games' time never join", false, { gameTime(QStringLiteral("B1"), QStringLiteral("billed")) },
            { gameTime(QStringLiteral("B2"), QStringLiteral("running")) }, { 1, 1 }, { 1, 1 } },
        { "the first matching line takes it", false, { line(2, 1, QStringLiteral("t1")), line(1, 1, QStringLiteral("t2")), line(1, 4, QStringLiteral("t3")) },
            { line(1, 2, QStringLiteral("s1")), line(3, 1, QStringLiteral("s2")) }, { 1, 3, 4, 1 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        FloorFixture f(c.separateRows, { tableRow(QStringLiteral("target"), QStringLiteral("T1"), c.target),
                                         tableRow(QStringLiteral("source"), QStringLiteral("T2"), c.source) });
        ASSERT_EQ(f.cart->tabs().size(), 2) << c.name;
        // The first argument is the table that gives up its check and the second the one that
        // receives it. Swapping them would keep the id "source" and reverse the line order.
        f.cart->mergeTableTabs(QStringLiteral("T2"), f.table(QStringLiteral("T1")), std::nullopt);
        ASSERT_EQ(f.cart->tabs().size(), 1) << c.name;
        const OrderTab& merged = f.cart->activeTab();
        EXPECT_EQ(merged.id, QStringLiteral("target")) << c.name;
        ASSERT_EQ(merged.items.size(), c.quantities.size()) << c.name;
        // In the last case the source's 2 go to the first line of product 1, making 1 + 2 = 3, and
        // the later line of 4 is untouched. Product 3 has no match and is added at the end, hence
        // 1, 3, 4, 1.
        for (int i = 0; i < c.quantities.size(); ++i) {
            EXPECT_EQ(merged.items.at(i).quantity, c.quantities.at(i)) << c.name << " line " << i;
            EXPECT_EQ(merged.items.at(i).sentToKitchenQty, c.sent.at(i)) << c.name << " line " << i;
        }
    }
}

TEST(CartTableMoves, MergeCarriesCoversNotesDiscountAndPayments)
{
    // The cases fill these fields by position, and neighbours of the same type would swap without
    // a compile error if the order changed.
    struct Case {
        const char* name;
        qint64 targetCovers, sourceCovers, covers;
        std::optional<QString> targetNotes, sourceNotes, notes;
        double targetPercent, sourcePercent, sourceAmount, percent, amount;
        DiscountType type;
        double targetPaid, sourcePaid;
    };
    // Covers add up and are then limited to 1 to 50: 30 + 30 gives 50, 2 + 3 gives 5, 0 + 0 gives
    // 1. Notes are trimmed, and joined with " | " only when both have text. A discount on the
    // target wins, 10 over 20 percent; without one, the source's discount comes over with its
    // type. Payments add up, 3 + 4.5 = 7.5.
    const std::vector<Case> cases {
        { "covers clamp at 50, blank target notes, the source's discount", 30, 30, 50, QStringLiteral("  "), QStringLiteral(" sans sel "),
            QStringLiteral("sans sel"), 0, 0, 5, 0, 5, DiscountType::amount, 3, 4.5 },
        { "notes joined, the target's discount stands", 2, 3, 5, QStringLiteral("VIP "), QStringLiteral("allergie"),
            QStringLiteral("VIP | allergie"), 10, 20, 0, 10, 0, DiscountType::percentage, 0, 0 },
        { "blank source notes change nothing, covers at least 1", 0, 0, 1, QStringLiteral("VIP"), QStringLiteral("   "),
            QStringLiteral("VIP"), 0, 0, 0, 0, 0, DiscountType::percentage, 0, 0 },
    };
    for (const Case& c : cases) {
        OrderTab target = tableRow(QStringLiteral("target"), QStringLiteral("T1"), { line(1, 1, QStringLiteral("t1")) });
        target.guestCount = c.targetCovers;
        target.notes = c.targetNotes;
        target.globalDiscountPercent = c.targetPercent;
        target.paidPartialAmount = c.targetPaid;
        // Another product than the target's, so the line is copied and not joined, and its empty
        // line id puts the handling of missing ids to the test.
        OrderTab source = tableRow(QStringLiteral("source"), QStringLiteral("T2"), { line(2, 1, QString()) });
        source.guestCount = c.sourceCovers;
        source.notes = c.sourceNotes;
        source.globalDiscountPercent = c.sourcePercent;
        source.globalDiscountAmount = c.sourceAmount;
        source.globalDiscountType = c.sourceAmount > 0 ? DiscountType::amount : DiscountType::percentage;
        source.paidPartialAmount = c.sourcePaid;
        source.callNumber = QStringLiteral("#042");
        FloorFixture f(false, { target, source });
        f.cart->addNewTab(); // the merge makes the target active whatever was active
        // The floor name has no effect here because the target already has a tab, which keeps
        // "Salle". It counts when the merge turns into a transfer.
        f.cart->mergeTableTabs(QStringLiteral("T2"), f.table(QStringLiteral("T1")), QStringLiteral("ignored"));
        drainEvents();
        const OrderTab& merged = f.cart->activeTab();
        EXPECT_EQ(merged.id, QStringLiteral("target")) << c.name;
        EXPECT_EQ(merged.guestCount, c.covers) << c.name;
        EXPECT_EQ(merged.notes, c.notes) << c.name;
        EXPECT_EQ(merged.globalDiscountPercent, c.percent) << c.name;
        EXPECT_EQ(merged.globalDiscountAmount, c.amount) << c.name;
        EXPECT_EQ(merged.globalDiscountType, c.type) << c.name;
        EXPECT_EQ(merged.paidPartialAmount, c.targetPaid + c.sourcePaid) << c.name;
        EXPECT_EQ(merged.floorName, QStringLiteral("Salle")) << c.name;
        // The source's #042 must not come along: the merged check is still the target's, which had
        // no call number.
        EXPECT_FALSE(merged.callNumber) << c.name;
        ASSERT_EQ(merged.items.size(), 2) << c.name;
        // A copied line without an id gets a fresh one.
        EXPECT_FALSE(merged.items.at(1).lineId.value_or(QString()).isEmpty()) << c.name;
        EXPECT_FALSE(f.cart->findTabForTable(QStringLiteral("T2"))) << c.name;
        const QList<QVariantMap> rows = f.d.db->hospitality().getOpenOrderTabs();
        ASSERT_EQ(rows.size(), 1) << c.name;
        EXPECT_EQ(rows.first().value(QStringLiteral("id")).toString(), QStringLiteral("target")) << c.name;
        // The floor plan shows what is still to pay, so partial payments come off the total, and
        // the result stops at 0 if more has been paid than is due.
        EXPECT_EQ(f.table(QStringLiteral("T1")).totalAmount, std::max(0.0, merged.totalTtc(f.cart->settings()) - merged.paidPartialAmount))
            << c.name;
        EXPECT_EQ(f.table(QStringLiteral("T1")).guestCount, c.covers) << c.name;
    }
}

TEST(CartTableMoves, MergeWithoutTargetTabIsATransferAndNeverIntoItself)
{
    FloorFixture f(false, { tableRow(QStringLiteral("source"), QStringLiteral("T2"), { line(1, 2, QStringLiteral("s1")) }) });
    // Source and target are the same table. Joining the check to itself would double the quantity
    // to 4, and removing the source afterwards would lose the check; it has to stay at 2.
    f.cart->mergeTableTabs(QStringLiteral("T2"), f.table(QStringLiteral("T2")), std::nullopt);
    ASSERT_TRUE(f.cart->findTabForTable(QStringLiteral("T2")));
    EXPECT_EQ(f.cart->findTabForTable(QStringLiteral("T2"))->items.first().quantity, 2);
    // T3 has no open check, so there is nothing to join: the source's tab moves there with its own
    // id and takes the floor name given.
    f.cart->mergeTableTabs(QStringLiteral("T2"), f.table(QStringLiteral("T3")), QStringLiteral("Terrasse"));
    drainEvents();
    const auto moved = f.cart->findTabForTable(QStringLiteral("T3"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, QStringLiteral("source"));
    EXPECT_EQ(moved->floorName, QStringLiteral("Terrasse"));
    EXPECT_TRUE(f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T3")));
    EXPECT_FALSE(f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T2")));
}

namespace {

// Another station (its own connection to the file) adds one line to a table's stored check.
void addLineElsewhere(const QString& path, const QString& tableId, const QString& lineId, qint64 product)
{
    PosDatabase other(path);
    const QVariantMap stored = *other.hospitality().getOpenOrderTabForTable(tableId);
    QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(stored.value(QStringLiteral("items_json")).toString(), {});
    lines.append(line(product, 1, lineId));
    QVariantMap next = stored;
    next.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    other.hospitality().saveOpenOrderTabRowWithCas(next, lines, stored.value(QStringLiteral("tab_version")).toLongLong());
}

// Searches the stored text for the id in its quotes, so "t1" is not found inside a longer id such
// as "t10". A table without a stored check counts as not having the line.
bool rowOfTableHasLine(PosDatabase& db, const QString& tableId, const QString& lineId)
{
    const auto row = db.hospitality().getOpenOrderTabForTable(tableId);
    return row && row->value(QStringLiteral("items_json")).toString().contains(u'"' + lineId + u'"');
}

} // namespace

// A line another station added to a check this station has not reloaded yet moves with the
// check: the transfer and the merge never drop the stored row that holds it.
TEST(CartTableMoves, MovesKeepLinesAddedElsewhere)
{
    // Must name the very file the fixture's database uses; with another name the second connection
    // would not see the checks stored by the fixture.
    const auto path = [](FloorFixture& f) { return f.d.dir.filePath(QStringLiteral("kavri_test.db")); };
    {
        FloorFixture f(false, { tableRow(QStringLiteral("check"), QStringLiteral("T1"), { line(1, 1, QStringLiteral("ours")) }) });
        addLineElsewhere(path(f), QStringLiteral("T1"), QStringLiteral("theirs"), 2);
        f.cart->reassignTableTab(QStringLiteral("T1"), f.table(QStringLiteral("T2")), std::nullopt);
        drainEvents();
        EXPECT_TRUE(rowOfTableHasLine(*f.d.db, QStringLiteral("T2"), QStringLiteral("ours")));
        EXPECT_TRUE(rowOfTableHasLine(*f.d.db, QStringLiteral("T2"), QStringLiteral("theirs")));
        EXPECT_FALSE(f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1")));
    }
    {
        FloorFixture f(false, { tableRow(QStringLiteral("target"), QStringLiteral("T1"), { line(1, 1, QStringLiteral("t1")) }),
                                tableRow(QStringLiteral("source"), QStringLiteral("T2"), { line(2, 1, QStringLiteral("s1")) }) });
        // Both checks get a foreign line, and the four products differ, so no lines can join and
        // each id must still be found afterwards. The merge has to take up the stored lines of the
        // source and of the target alike.
        addLineElsewhere(path(f), QStringLiteral("T2"), QStringLiteral("their-source"), 3);
        addLineElsewhere(path(f), QStringLiteral("T1"), QStringLiteral("their-target"), 4);
        f.cart->mergeTableTabs(QStringLiteral("T2"), f.table(QStringLiteral("T1")), std::nullopt);
        drainEvents();
        for (const char* id : { "t1", "s1", "their-source", "their-target" })
            EXPECT_TRUE(rowOfTableHasLine(*f.d.db, QStringLiteral("T1"), QLatin1String(id))) << id;
        EXPECT_FALSE(f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T2")));
        // The open tab has taken up the foreign lines too; with 2 here, the next save from this
        // cart could write the check back without them.
        EXPECT_EQ(f.cart->activeTab().items.size(), 4);
    }
}

// The till's merge: the floor plan's state joins the stored checks, then the cart joins the
// open ones; the check stored afterwards holds each dish once.
TEST(CartTableMoves, MergeAtTheTillStoresEachDishOnce)
{
    // The same dish on both checks: the cart folds the source's into the target's line.
    FloorFixture f(false, { tableRow(QStringLiteral("target"), QStringLiteral("T1"), { line(1, 2, QStringLiteral("t1")), line(2, 1, QStringLiteral("t2")) }),
                            tableRow(QStringLiteral("source"), QStringLiteral("T2"), { line(1, 1, QStringLiteral("s1")) }) });
    // The stored checks are joined first and the cart's tabs second, so the source's dish passes
    // through two merges. Counted in both, product 1 would reach 4 instead of 2 + 1 = 3.
    ASSERT_TRUE(f.restaurant->mergeTables(QStringLiteral("T2"), QStringLiteral("T1")));
    f.cart->mergeTableTabs(QStringLiteral("T2"), f.table(QStringLiteral("T1")), QStringLiteral("Salle"));
    drainEvents();
    ASSERT_TRUE(f.cart->findTabForTable(QStringLiteral("T1")));
    EXPECT_EQ(f.cart->findTabForTable(QStringLiteral("T1"))->items.size(), 2);
    const auto row = f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    ASSERT_TRUE(row);
    // A new cart over the same database shows what was really stored, independent of the tabs the
    // first cart holds in memory.
    CartProvider reloaded(*f.d.db, [] {
        CartSettings s;
        s.isHospitalityMode = true;
        return s;
    });
    drainEvents();
    const auto stored = reloaded.findTabForTable(QStringLiteral("T1"));
    ASSERT_TRUE(stored);
    // Quantities are added up instead of counting lines, so a dish stored twice is caught whether
    // it sits on a line of its own or was joined: 3 of product 1 and 1 of product 2 make 4, and at
    // 10 each the table shows 40.
    double quantity = 0;
    for (const CartItem& dish : stored->items)
        quantity += dish.quantity;
    EXPECT_EQ(quantity, 4);
    EXPECT_EQ(f.table(QStringLiteral("T1")).totalAmount, 40);
}
