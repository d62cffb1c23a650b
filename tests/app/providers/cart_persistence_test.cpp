#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <memory>

#include "cart_recorded_station.h"
#include "cart_test_support.h"
#include "core/database/hospitality_store.h"

TEST(CartPersistence, OnlyHospitalityCounterTabsWithLinesAreSaved)
{
    ProviderDatabase d;
    {
        CartProvider retail(*d.db, cartSettings(false));
        CartProviderTestAccess::addLine(retail, dish(1, 10));
        drainEvents();
        EXPECT_TRUE(d.db->hospitality().getOpenOrderTabs().isEmpty());
    }
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.setTabCallNumber(QStringLiteral("#004"));
    EXPECT_TRUE(d.db->hospitality().getOpenOrderTabs().isEmpty()); // no lines yet
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    drainEvents();
    EXPECT_EQ(d.db->hospitality().getOpenOrderTabs().size(), 1);
    cart.clearCart();
    drainEvents();
    EXPECT_TRUE(d.db->hospitality().getOpenOrderTabs().isEmpty());
}

TEST(CartPersistence, TabsSurviveARestart)
{
    ProviderDatabase d;
    QString tableTabId;
    {
        CartProvider cart(*d.db, cartSettings(true));
        drainEvents();
        cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")), QStringLiteral("Salle"));
        CartProviderTestAccess::addLine(cart, dish(7, 12.5, 2));
        tableTabId = cart.activeTab().id;
        cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
        cart.setTabCallNumber(QStringLiteral("#007"));
        CartProviderTestAccess::addLine(cart, dish(8, 3));
        cart.openOrSwitchToCounterTab(QStringLiteral("delivery"), true);
        cart.setTabCallNumber(QStringLiteral("12"));
        cart.setDeliveryDetails(QStringLiteral(" 0611 "), QStringLiteral("Rue 1"), QString(), QString(), 15);
        CartProviderTestAccess::addLine(cart, dish(9, 5));
        cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
        cart.setTabCallNumber(QStringLiteral("K-02"));
        CartProviderTestAccess::addLine(cart, dish(9, 5));
        drainEvents();
    }
    CartProvider restarted(*d.db, cartSettings(true));
    drainEvents();
    const QList<OrderTab> tabs = restarted.tabs();
    ASSERT_EQ(tabs.size(), 4); // the empty placeholder gave way
    const auto table = restarted.findTabForTable(QStringLiteral("T1"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->id, tableTabId);
    EXPECT_EQ(table->floorName, QStringLiteral("Salle"));
    ASSERT_EQ(table->items.size(), 1);
    EXPECT_EQ(table->items.first().quantity, 2);
    EXPECT_EQ(table->items.first().product.label, QStringLiteral("Plat 7")); // product gone: rebuilt from the line
    EXPECT_EQ(table->items.first().product.stockReel, 999);
    EXPECT_NEAR(table->itemsTotalTtc(), 25, 1e-9);
    bool deliveryFound = false;
    for (const OrderTab& tab : tabs) {
        if (tab.serviceType == u"delivery") {
            deliveryFound = true;
            EXPECT_EQ(tab.deliveryPhone, QStringLiteral("0611"));
            EXPECT_EQ(tab.deliveryFee, 15);
        }
    }
    EXPECT_TRUE(deliveryFound);
    // #007 and 12 count, K-02 does not.
    EXPECT_EQ(restarted.nextCallNumber(), 13);
}

TEST(CartPersistence, TwoStationsOnOneTableNeverOverwriteEachOther)
{
    ProviderDatabase d;
    PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
    const RestaurantTable t1 = makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1"));
    CartProvider a(*d.db, cartSettings(true));
    CartProvider b(second, cartSettings(true));
    drainEvents();
    a.openOrSwitchToTableTab(t1);
    CartProviderTestAccess::addLine(a, dish(1, 10));
    drainEvents();
    // Station B opened the same table before it saw A's row: its write is against no row.
    b.openOrSwitchToTableTab(t1);
    drainEvents();
    // B reloaded A's row on the announcement of its own write; make B stale again by a second A edit.
    CartProviderTestAccess::addLine(a, dish(2, 20));
    CartProviderTestAccess::addLine(b, dish(3, 30));
    drainEvents();
    EXPECT_TRUE(b.lastConflictMessage().has_value());
    const auto stored = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    ASSERT_TRUE(stored);
    const QString items = stored->value(QStringLiteral("items_json")).toString();
    for (const char* label : { "Plat 1", "Plat 2", "Plat 3" })
        EXPECT_TRUE(items.contains(QLatin1String(label))) << label << " lost from " << items.toStdString();
}

TEST(CartPersistence, AnnouncementDuringOwnWriteIsAppliedAfterwards)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    EXPECT_GT(cart.pendingPersistCount(), 0);
    // Another station's tab arrives while our write is still pending.
    OrderTab other(QStringLiteral("other"), QStringLiteral("Table 9"));
    other.tableId = QStringLiteral("T9");
    other.items = { dish(5, 4) };
    d.db->hospitality().saveOpenOrderTab(other.toOpenTabMap(QStringLiteral("Ali")), true);
    drainEvents();
    EXPECT_EQ(cart.pendingPersistCount(), 0);
    EXPECT_TRUE(cart.findTabForTable(QStringLiteral("T9")).has_value());
}

TEST(CartPersistence, RowsDeletedElsewhereLeaveAndWalkInCustomersStay)
{
    ProviderDatabase d;
    OrderTab row(QStringLiteral("r1"), QString());
    row.tableId = QStringLiteral("T2");
    row.items = { dish(5, 4) };
    row.selectedCustomer.id = 12;
    row.selectedCustomer.name = QStringLiteral("Client Passager");
    QVariantMap map = row.toOpenTabMap(QStringLiteral("Ali"));
    map.remove(QStringLiteral("title"));
    map.remove(QStringLiteral("guest_count"));
    d.db->hospitality().saveOpenOrderTab(map);
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Commande"));
    EXPECT_EQ(cart.activeTab().selectedCustomer.id, 0);
    d.db->hospitality().deleteOpenOrderTab(QStringLiteral("r1"));
    drainEvents();
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
}

// Another station writes the table's check between two saves of this one: the next save checks
// the version, carries the other station's lines in and writes the whole row, all in one write
// of the row, which keeps this station's customer and discount.
TEST(CartPersistence, ConflictingSaveIsOneWriteOfTheWholeRow)
{
    ProviderDatabase d;
    PosDatabase other(d.dir.filePath(QStringLiteral("kavri_test.db")));
    other.writer()->execute(QStringLiteral("CREATE TABLE tab_write_log (items TEXT, version INTEGER, customer TEXT, discount REAL)"));
    other.writer()->execute(QStringLiteral(
        "CREATE TRIGGER log_tab_writes AFTER INSERT ON open_order_tabs BEGIN "
        "INSERT INTO tab_write_log VALUES (NEW.items_json, NEW.tab_version, NEW.customer_name, NEW.global_discount_percent); END"));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
    cart.addHospitalityProduct(dish(1, 10).product);
    Customer karim;
    karim.id = 4;
    karim.name = QStringLiteral("Karim");
    cart.selectCustomer(karim);
    cart.setGlobalDiscount(DiscountType::percentage, 10);
    drainEvents();

    // The other station adds its own line to the check it read.
    const QVariantMap stored = *other.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(stored.value(QStringLiteral("items_json")).toString(), {});
    CartItem theirs = dish(2, 20);
    theirs.lineId = QStringLiteral("their-line");
    lines.append(theirs);
    QVariantMap theirRow = stored;
    theirRow.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    other.hospitality().saveOpenOrderTabRowWithCas(theirRow, lines, stored.value(QStringLiteral("tab_version")).toLongLong());
    const qint64 versionBefore = other.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("tab_version")).toLongLong();
    other.writer()->execute(QStringLiteral("DELETE FROM tab_write_log"));

    cart.addHospitalityProduct(dish(3, 30).product);
    drainEvents();
    EXPECT_TRUE(cart.lastConflictMessage().has_value());
    const QList<QVariantMap> writes = other.writer()->query(QStringLiteral("SELECT * FROM tab_write_log"));
    ASSERT_EQ(writes.size(), 1);
    const QVariantMap write = writes.first();
    EXPECT_EQ(write.value(QStringLiteral("version")).toLongLong(), versionBefore + 1);
    EXPECT_EQ(write.value(QStringLiteral("customer")).toString(), QStringLiteral("Karim"));
    EXPECT_EQ(write.value(QStringLiteral("discount")).toDouble(), 10);
    const QString items = write.value(QStringLiteral("items")).toString();
    for (const char* label : { "Plat 1", "Plat 2", "Plat 3" })
        EXPECT_TRUE(items.contains(QLatin1String(label))) << label << " missing from " << items.toStdString();
    // The cart shows the check as stored.
    QStringList labels;
    for (const CartItem& line : cart.activeTab().items)
        labels.append(line.product.label);
    EXPECT_EQ(labels, (QStringList { QStringLiteral("Plat 1"), QStringLiteral("Plat 3"), QStringLiteral("Plat 2") }));
}

// A writer on another thread, with a PosDatabase of its own, keeps adding lines to the check
// while the cart adds its own: every line of both is in the stored row at the end.
TEST(CartPersistence, ConcurrentStationsNeverLoseALine)
{
    ProviderDatabase d;
    const QString path = d.dir.filePath(QStringLiteral("kavri_test.db"));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
    drainEvents();
    constexpr int kRounds = 25;
    std::unique_ptr<QThread> writer(QThread::create([&] {
        PosDatabase own(path);
        for (int i = 0; i < kRounds; ++i) {
            const QVariantMap row = *own.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
            QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(row.value(QStringLiteral("items_json")).toString(), {});
            CartItem line = dish(100 + i, 1);
            line.lineId = QStringLiteral("other-%1").arg(i);
            lines.append(line);
            QVariantMap next = row;
            next.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
            QThread::usleep(300);
            own.hospitality().saveOpenOrderTabRowWithCas(next, lines, row.value(QStringLiteral("tab_version")).toLongLong());
        }
    }));
    writer->start();
    for (int i = 0; i < kRounds; ++i) {
        cart.addHospitalityProduct(dish(200 + i, 1).product);
        QThread::usleep(300);
    }
    ASSERT_TRUE(writer->wait(60000));
    cart.refreshCartState(); // one more save, after the last of the other writer's
    drainEvents();
    const QString items = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("items_json")).toString();
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_TRUE(items.contains(QStringLiteral("\"other-%1\"").arg(i))) << i;
        EXPECT_TRUE(items.contains(QStringLiteral("Plat %1\"").arg(200 + i))) << i;
    }
}

// The announcement of the cart's own save does not reload the tabs: a line keeps the product it
// was added with (a reload would rebuild it from the row, with a stock of 999).
TEST(CartPersistence, OwnSavesDoNotReloadTheTabs)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, [] {
        CartSettings s;
        s.isHospitalityMode = true;
        s.preventNegativeInventory = true;
        return s;
    });
    drainEvents();
    Product p = dish(1, 10).product;
    p.stockReel = 2;
    p.isService = 0;
    ASSERT_TRUE(cart.addProduct(p, 2));
    drainEvents();
    EXPECT_EQ(cart.activeTab().items.first().product.stockReel, 2);
    EXPECT_EQ(cart.pendingPersistCount(), 0);
    // Another writer's change is still followed.
    OrderTab other(QStringLiteral("other"), QStringLiteral("Table 9"));
    other.tableId = QStringLiteral("T9");
    other.items = { dish(5, 4) };
    d.db->hospitality().saveOpenOrderTab(other.toOpenTabMap(QStringLiteral("Ali")), true);
    drainEvents();
    EXPECT_TRUE(cart.findTabForTable(QStringLiteral("T9")).has_value());
}

TEST(CartPersistence, OpeningOneRowShowsItsTotal)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    RecordedStation station;
    cart.setServices(station.services());
    OrderTab empty(QStringLiteral("e"), QStringLiteral("Commande"));
    empty.callNumber = QStringLiteral("#005");
    EXPECT_FALSE(cart.loadOpenTabRow(empty.toOpenTabMap(QStringLiteral("Ali"))));
    OrderTab row(QStringLiteral("r"), QStringLiteral("À Emporter #006"));
    row.serviceType = QStringLiteral("takeaway");
    row.callNumber = QStringLiteral("#006");
    row.items = { dish(1, 4, 3) };
    EXPECT_TRUE(cart.loadOpenTabRow(row.toOpenTabMap(QStringLiteral("Ali"))));
    EXPECT_EQ(cart.activeTab().id, QStringLiteral("r"));
    EXPECT_EQ(station.take(), QStringList { QStringLiteral("total 1 12.0") });
}

// The table was cleared and opened again on another station, whose new check has reached the
// same version as this station's stale one: it is another check all the same, and its lines are
// carried in rather than overwritten.
TEST(CartPersistence, AnotherCheckOfTheTableAtTheSameVersionIsNotOverwritten)
{
    ProviderDatabase d;
    PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    drainEvents();
    const qint64 version = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("tab_version")).toLongLong();

    second.hospitality().deleteOpenOrderTabByTableId(QStringLiteral("T1"));
    OrderTab theirs(QStringLiteral("their-check"), QStringLiteral("Table 1"));
    theirs.tableId = QStringLiteral("T1");
    theirs.items = { dish(5, 4) };
    for (qint64 i = 0; i < version; ++i)
        second.hospitality().saveOpenOrderTab(theirs.toOpenTabMap(QStringLiteral("Ali")));
    ASSERT_EQ(second.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("tab_version")).toLongLong(), version);

    CartProviderTestAccess::addLine(cart, dish(2, 20));
    drainEvents();
    EXPECT_TRUE(cart.lastConflictMessage().has_value());
    const QString items = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("items_json")).toString();
    for (const char* label : { "Plat 1", "Plat 2", "Plat 5" })
        EXPECT_TRUE(items.contains(QLatin1String(label))) << label << " lost from " << items.toStdString();
}

// Another station took a partial payment on the check: this station's stale save carries the
// lines in and must not write the amount already paid back to what it last saw.
TEST(CartPersistence, ConflictingSaveKeepsAPaymentTakenElsewhere)
{
    ProviderDatabase d;
    PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
    CartProviderTestAccess::addLine(cart, dish(1, 50));
    drainEvents();

    const QVariantMap stored = *second.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    QVariantMap paid = stored;
    paid.insert(QStringLiteral("paid_partial_amount"), 30.0);
    const QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(stored.value(QStringLiteral("items_json")).toString(), {});
    second.hospitality().saveOpenOrderTabRowWithCas(paid, lines, stored.value(QStringLiteral("tab_version")).toLongLong());

    CartProviderTestAccess::addLine(cart, dish(2, 20));
    drainEvents();
    EXPECT_TRUE(cart.lastConflictMessage().has_value());
    const auto paidOf = [&] {
        return d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("paid_partial_amount")).toDouble();
    };
    EXPECT_EQ(paidOf(), 30);
    EXPECT_EQ(cart.activeTab().paidPartialAmount, 30);
    EXPECT_NEAR(cart.amountDueTtc(), 40, 1e-9);
    // The next save, now in step, keeps it too.
    cart.setTabGuestCount(3);
    drainEvents();
    EXPECT_EQ(paidOf(), 30);
}

// Two lines of one dish stored by the other writer, one of them new: the stale check's single
// line of that dish stands for one of them only, and the new one is carried in.
TEST(CartPersistence, ConflictingSaveKeepsEveryLineOfARepeatedDish)
{
    ProviderDatabase d;
    PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
    OrderTab tablet(QStringLiteral("tablet-check"), QStringLiteral("Table 1"));
    tablet.tableId = QStringLiteral("T1");
    tablet.tableName = QStringLiteral("1");
    tablet.items = { dish(1, 10) }; // written by a waiter tablet: no line id
    second.hospitality().saveOpenOrderTab(tablet.toOpenTabMap(QStringLiteral("Ali")));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    ASSERT_TRUE(cart.findTabForTable(QStringLiteral("T1")));
    cart.selectTab(int(cart.tabs().size()) - 1);
    ASSERT_EQ(cart.activeTab().tableId, QStringLiteral("T1"));

    const QVariantMap stored = *second.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(stored.value(QStringLiteral("items_json")).toString(), {});
    CartItem another = dish(1, 10);
    another.lineId = QStringLiteral("their-line");
    lines.append(another);
    QVariantMap next = stored;
    next.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    second.hospitality().saveOpenOrderTabRowWithCas(next, lines, stored.value(QStringLiteral("tab_version")).toLongLong());

    cart.setTabGuestCount(4);
    drainEvents();
    EXPECT_TRUE(cart.lastConflictMessage().has_value());
    const QList<CartItem> kept = HospitalityStore::parseCartItemsJsonWithFallback(
        d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("items_json")).toString(), {});
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept.at(1).lineId, QStringLiteral("their-line"));
    EXPECT_EQ(cart.activeTab().items.size(), 2);
}

// Two stations on one file: the first has a counter ticket holding `first`, which the second
// reads at its start.
struct SharedCounterTicket {
    ProviderDatabase d;
    PosDatabase second { d.dir.filePath(QStringLiteral("kavri_test.db")) };
    CartProvider a { *d.db, cartSettings(true) };
    std::unique_ptr<CartProvider> b;
    QString ticketId;

    explicit SharedCounterTicket(const CartItem& first)
    {
        drainEvents();
        a.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
        CartProviderTestAccess::addLine(a, first);
        drainEvents();
        ticketId = a.activeTab().id;
        b = std::make_unique<CartProvider>(second, cartSettings(true));
        drainEvents();
    }
    // The ticket's stored lines; empty when its row is gone.
    QString storedItems()
    {
        for (const QVariantMap& row : d.db->hospitality().getOpenOrderTabs()) {
            if (row.value(QStringLiteral("id")).toString() == ticketId)
                return row.value(QStringLiteral("items_json")).toString();
        }
        return QString();
    }
    // Makes the ticket the second station's active one; false when it does not hold it.
    bool openOnSecond()
    {
        for (int i = 0; i < b->tabs().size(); ++i) {
            if (b->tabs().at(i).id == ticketId) {
                b->selectTab(i);
                return true;
            }
        }
        return false;
    }
};

// A counter ticket is shared through its row like a table's check: two stations adding to it
// at once both keep their lines.
TEST(CartPersistence, TwoStationsOnOneCounterTicketNeverOverwriteEachOther)
{
    SharedCounterTicket shared(dish(1, 10));
    ASSERT_TRUE(shared.openOnSecond());
    CartProvider& a = shared.a;
    CartProvider& b = *shared.b;

    CartProviderTestAccess::addLine(a, dish(2, 20));
    CartProviderTestAccess::addLine(b, dish(3, 30));
    drainEvents();
    EXPECT_TRUE(b.lastConflictMessage().has_value());
    const QString items = shared.storedItems();
    for (const char* label : { "Plat 1", "Plat 2", "Plat 3" })
        EXPECT_TRUE(items.contains(QLatin1String(label))) << label << " lost from " << items.toStdString();
}

// A station empties a counter ticket another has added to since it last read it: the ticket's
// row is not deleted with the other's lines; they come to this station's ticket instead.
TEST(CartPersistence, EmptyingACounterTicketKeepsWhatAnotherStationAddedSince)
{
    // Lines as the till makes them, each with an id of its own.
    const auto line = [](qint64 id, double price) {
        CartItem made = dish(id, price);
        made.lineId = QStringLiteral("l-%1").arg(id);
        return made;
    };
    SharedCounterTicket shared(line(1, 10));
    ASSERT_TRUE(shared.openOnSecond());
    CartProvider& a = shared.a;
    CartProvider& b = *shared.b;

    CartProviderTestAccess::addLine(a, line(2, 20));
    drainEvents();
    b.removeItem(0);
    drainEvents();
    const QString items = shared.storedItems();
    EXPECT_TRUE(items.contains(QLatin1String("Plat 2"))) << items.toStdString();
    EXPECT_FALSE(items.contains(QLatin1String("Plat 1"))) << items.toStdString();
    ASSERT_EQ(b.activeTab().id, shared.ticketId);
    ASSERT_EQ(b.items().size(), 1);
    EXPECT_EQ(b.items().first().product.label, QStringLiteral("Plat 2"));

    // Emptied again, now as stored: the row goes.
    b.removeItem(0);
    drainEvents();
    EXPECT_TRUE(shared.storedItems().isEmpty());
}

// The other station's change since added nothing (one unit fewer): the ticket emptied here is
// still empty once merged, and its row goes rather than staying as a blank ticket everywhere.
TEST(CartPersistence, EmptyingACounterTicketAnotherStationOnlyLoweredDeletesIt)
{
    CartItem two = dish(1, 10, 2);
    two.lineId = QStringLiteral("l-1");
    SharedCounterTicket shared(two);
    ASSERT_TRUE(shared.openOnSecond());
    shared.b->setItemQuantity(0, 1);
    drainEvents();
    ASSERT_TRUE(shared.storedItems().contains(QLatin1String("Plat 1")));
    shared.a.removeItem(0);
    drainEvents();
    EXPECT_TRUE(shared.storedItems().isEmpty());
    for (const QVariantMap& row : shared.d.db->hospitality().getOpenOrderTabs())
        EXPECT_NE(row.value(QStringLiteral("id")).toString(), shared.ticketId);
}

// Every station starts on the same first ticket: the first tickets of two stations, or a table's
// check begun on one, are stored apart and keep their own lines.
TEST(CartPersistence, FirstTicketsOfTwoStationsAreStoredApart)
{
    for (const bool atTable : { false, true }) {
        SCOPED_TRACE(atTable ? "a table's check begun on the first ticket" : "two counter tickets");
        ProviderDatabase d;
        PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
        CartProvider a(*d.db, cartSettings(true));
        CartProvider b(second, cartSettings(true));
        drainEvents();
        if (atTable)
            a.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
        CartProviderTestAccess::addLine(a, dish(1, 10));
        drainEvents();
        CartProviderTestAccess::addLine(b, dish(2, 20));
        drainEvents();

        const QList<QVariantMap> rows = d.db->hospitality().getOpenOrderTabs();
        ASSERT_EQ(rows.size(), 2);
        QStringList items;
        for (const QVariantMap& row : rows)
            items << row.value(QStringLiteral("items_json")).toString();
        EXPECT_NE(items.at(0).contains(QLatin1String("Plat 1")), items.at(1).contains(QLatin1String("Plat 1")));
        EXPECT_NE(items.at(0).contains(QLatin1String("Plat 2")), items.at(1).contains(QLatin1String("Plat 2")));

        // Station A, told of B's ticket, still holds its own one as it was.
        a.loadPersistedOpenTabs();
        ASSERT_EQ(a.activeTab().items.size(), 1);
        EXPECT_EQ(a.activeTab().items.first().product.label, QStringLiteral("Plat 1"));
        EXPECT_EQ(a.tabs().size(), 2);
    }
}

// A line this station could not store stays when another station's change reloads the tabs,
// and goes into the stored check with the other station's line at the next save.
TEST(CartPersistence, ALineNotYetStoredSurvivesAReload)
{
    ProviderDatabase d;
    PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    drainEvents();

    d.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_tab BEFORE INSERT ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    CartProviderTestAccess::addLine(cart, dish(2, 20));
    drainEvents();
    d.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_tab"));
    ASSERT_FALSE(d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("items_json")).toString().contains(QLatin1String("Plat 2")));

    // The other station adds its own line to the stored check; its announcement reloads the tabs.
    const QVariantMap stored = *second.hospitality().getOpenOrderTabForTable(QStringLiteral("T1"));
    QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(stored.value(QStringLiteral("items_json")).toString(), {});
    CartItem theirs = dish(3, 30);
    theirs.lineId = QStringLiteral("their-line");
    lines.append(theirs);
    QVariantMap row = stored;
    row.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    second.hospitality().saveOpenOrderTabRowWithCas(row, lines, stored.value(QStringLiteral("tab_version")).toLongLong());
    d.db->notifyOpenTabsUpdated();
    drainEvents();

    const QString items = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T1"))->value(QStringLiteral("items_json")).toString();
    for (const char* label : { "Plat 1", "Plat 2", "Plat 3" }) {
        EXPECT_TRUE(items.contains(QLatin1String(label))) << label << " lost from " << items.toStdString();
        bool inCart = false;
        for (const CartItem& line : cart.activeTab().items)
            inCart = inCart || line.product.label == QLatin1String(label);
        EXPECT_TRUE(inCart) << label;
    }
}

// The stored lines of a table check, kept encoded between saves, are after every kind of edit
// the text of the whole encoding: what other stations and the stored row compare.
TEST(CartPersistence, AStoredCheckAfterEachEditIsTheEncodingOfItsLines)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T4"), QStringLiteral("F"), QStringLiteral("4")), QStringLiteral("Salle"));
    const auto stored = [&] {
        return d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T4")).value_or(QVariantMap()).value(QStringLiteral("items_json")).toString();
    };
    for (qint64 i = 1; i <= 6; ++i)
        ASSERT_TRUE(cart.addProduct(dish(i, 5 + double(i)).product));
    EXPECT_EQ(stored(), CartItem::encodeLineList(cart.items()));
    const std::pair<const char*, std::function<void()>> edits[] = {
        { "quantity", [&] { cart.setItemQuantity(2, 4); } },
        { "removed", [&] { cart.removeItem(1); } },
        { "discount", [&] { cart.setItemDiscount(3, DiscountType::percentage, 10); } },
        { "same article again", [&] { cart.addProduct(dish(6, 11).product); } },
        { "price", [&] { cart.setItemPrice(0, 2.5); } },
        { "line added", [&] { cart.addProduct(dish(9, 1).product); } },
    };
    for (const auto& [name, edit] : edits) {
        edit();
        EXPECT_EQ(stored(), CartItem::encodeLineList(cart.items())) << name;
    }
}

// Opening a stored row gives its lines the catalogue's articles as they now stand.
TEST(CartPersistence, OpeningARowResolvesItsLinesToTheCatalogue)
{
    ProviderDatabase d;
    d.db->writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, category) "
                                           "VALUES (9001, 'P1', 'Tajine', 4, 4, 10, 1, 42, 0, 'Plats')"));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    OrderTab row(QStringLiteral("r"), QStringLiteral("À Emporter #006"));
    row.callNumber = QStringLiteral("#006");
    row.items = { dish(1, 4, 3), dish(2, 6) };
    ASSERT_TRUE(cart.loadOpenTabRow(row.toOpenTabMap(QStringLiteral("Ali"))));
    ASSERT_EQ(cart.items().size(), 2);
    EXPECT_EQ(cart.items().at(0).product.label, QStringLiteral("Tajine"));
    EXPECT_EQ(cart.items().at(0).product.stockReel, 42);
    EXPECT_EQ(cart.items().at(0).product.category, QStringLiteral("Plats"));
    EXPECT_EQ(cart.items().at(0).quantity, 3);
    EXPECT_EQ(cart.items().at(1).product.label, QStringLiteral("Plat 2")); // gone: rebuilt from the line
    EXPECT_EQ(cart.items().at(1).product.stockReel, 999);
}

// A delivery platform's numeric order code on an open check is not one of the till's call
// numbers: counter tickets opened around a reload of the checks never share a number.
TEST(CartPersistence, APlatformsOrderCodeLeavesTheCounterNumbersAlone)
{
    ProviderDatabase d;
    OrderTab delivery(QStringLiteral("deliv-1"), QStringLiteral("Glovo #98765"));
    delivery.callNumber = QStringLiteral("98765");
    delivery.serviceType = QStringLiteral("delivery");
    delivery.items = { dish(1, 10) };
    d.db->hospitality().saveOpenOrderTab(delivery.toOpenTabMap(QStringLiteral("Glovo")), true);
    CartProvider cart(*d.db, cartSettings(true));
    cart.loadPersistedOpenTabs();
    cart.addNewTab();
    const std::optional<QString> first = cart.activeTab().callNumber;
    cart.loadPersistedOpenTabs();
    cart.addNewTab();
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(cart.activeTab().callNumber, first);
}

namespace {

void storeCounterTicket(PosDatabase& db, const QString& id, const QString& number)
{
    OrderTab ticket(id, QStringLiteral("À Emporter ") + number);
    ticket.callNumber = number;
    ticket.serviceType = QStringLiteral("takeaway");
    ticket.items = { dish(1, 10) };
    db.hospitality().saveOpenOrderTab(ticket.toOpenTabMap(QStringLiteral("Ali")), true);
}

// Opens a counter ticket with a line (so that it is stored) and gives its call number.
QString openCounterTicket(CartProvider& cart)
{
    cart.addNewTab();
    CartProviderTestAccess::addLine(cart, dish(2, 5));
    drainEvents();
    return cart.activeTab().callNumber.value_or(QString());
}

} // namespace

// Past 999 the numbers start again at 1 while tickets of the last round are still open: a number
// an open ticket holds is never handed out again, and a reload of the checks does not send the
// counter back to the start of the round.
TEST(CartPersistence, CallNumbersAfterTheWrapSkipTheOpenTickets)
{
    struct Case {
        const char* name;
        QStringList stored;
        QString firstIssued;
    };
    const QList<Case> cases {
        { "last of the round open", { "#999" }, "#001" },
        { "first of the new round open too", { "#999", "#001", "#003" }, "#002" },
        { "next to last open", { "#998" }, "#999" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProviderDatabase d;
        for (const QString& number : c.stored)
            storeCounterTicket(*d.db, QStringLiteral("old-") + number.mid(1), number);
        CartProvider cart(*d.db, cartSettings(true));
        drainEvents();
        EXPECT_EQ(openCounterTicket(cart), c.firstIssued);
    }

    // #999 and #001 open: every reload after a new ticket would restart the round at 1.
    ProviderDatabase d;
    storeCounterTicket(*d.db, QStringLiteral("old-999"), QStringLiteral("#999"));
    storeCounterTicket(*d.db, QStringLiteral("old-001"), QStringLiteral("#001"));
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    QStringList issued;
    for (int i = 0; i < 3; ++i) {
        issued << openCounterTicket(cart);
        // Paid at once: its number is free, but the round has moved on past it.
        if (i == 0)
            cart.closeTab(cart.activeTabIndex());
        drainEvents();
        cart.loadPersistedOpenTabs();
    }
    EXPECT_EQ(issued, QStringList({ "#002", "#003", "#004" }));
    QStringList open;
    for (const OrderTab& tab : cart.tabs())
        open << tab.callNumber.value_or(QString());
    open.sort();
    EXPECT_EQ(open, QStringList({ "#001", "#003", "#004", "#999" }));
}

// A station idle on its empty ticket (a customer picked, the next article about to be scanned)
// is told of another station's check: it stays on its own ticket, whether it never sold yet or
// its ticket was just emptied, and what it scans next never lands on the other check.
TEST(CartPersistence, AnotherStationsCheckNeverTakesTheCashiersEmptyTicket)
{
    for (const bool emptied : { false, true }) {
        SCOPED_TRACE(emptied ? "ticket emptied after lines" : "station that never stored a ticket");
        ProviderDatabase d;
        PosDatabase second(d.dir.filePath(QStringLiteral("kavri_test.db")));
        CartProvider a(*d.db, cartSettings(true));
        CartProvider b(second, cartSettings(true));
        drainEvents();
        if (emptied) {
            CartProviderTestAccess::addLine(b, dish(3, 7));
            drainEvents();
            b.clearCart();
            drainEvents();
        }
        Customer ahmed;
        ahmed.id = 12;
        ahmed.name = QStringLiteral("Ahmed");
        b.selectCustomer(ahmed);

        a.openOrSwitchToTableTab(makeTable(QStringLiteral("T5"), QStringLiteral("F"), QStringLiteral("5")));
        CartProviderTestAccess::addLine(a, dish(1, 10));
        drainEvents();
        const QString storedLines = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T5"))->value(QStringLiteral("items_json")).toString();

        b.loadPersistedOpenTabs();
        EXPECT_EQ(b.tabs().size(), 2);
        EXPECT_FALSE(b.activeTab().isTableOrder());
        EXPECT_TRUE(b.activeTab().items.isEmpty());
        EXPECT_EQ(b.activeTab().selectedCustomer.id, 12);
        CartProviderTestAccess::addLine(b, dish(2, 20));
        drainEvents();
        EXPECT_EQ(d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T5"))->value(QStringLiteral("items_json")).toString(), storedLines);
    }
}

namespace {

// Tables 5 and 9 of floor F, in the file (a move reads them there).
std::pair<RestaurantTable, RestaurantTable> tablesFiveAndNine(ProviderDatabase& d)
{
    const RestaurantTable five = makeTable(QStringLiteral("T5"), QStringLiteral("F"), QStringLiteral("5"));
    const RestaurantTable nine = makeTable(QStringLiteral("T9"), QStringLiteral("F"), QStringLiteral("9"), 300);
    d.db->hospitality().saveTable(five);
    d.db->hospitality().saveTable(nine);
    return { five, nine };
}

} // namespace

// A tablet moves the till's table 9 check to table 5, which the till had opened without a
// line: the check comes back once, on table 5, and the empty one goes.
TEST(CartPersistence, ACheckMovedToATableThisTillOpenedEmptyComesBackOnce)
{
    ProviderDatabase d;
    const auto [five, nine] = tablesFiveAndNine(d);
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(five);
    drainEvents();
    ASSERT_TRUE(d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T5")).has_value());
    cart.openOrSwitchToTableTab(nine);
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    CartProviderTestAccess::addLine(cart, dish(2, 20));
    drainEvents();
    const QString moved = cart.activeTab().id;
    ASSERT_TRUE(d.db->hospitality().transferTable(QStringLiteral("T9"), QStringLiteral("T5")));
    drainEvents();
    int sameId = 0;
    int onFive = 0;
    for (const OrderTab& tab : cart.tabs()) {
        sameId += tab.id == moved;
        onFive += tab.tableId == std::optional<QString>(QStringLiteral("T5"));
        if (tab.id == moved) {
            EXPECT_EQ(tab.tableId.value_or(QString()), QStringLiteral("T5"));
        }
    }
    EXPECT_EQ(sameId, 1);
    EXPECT_EQ(onFive, 1);
}

// A line added before the till heard of the move is saved with the check on its new table,
// not written back under the old one.
TEST(CartPersistence, ASaveRightAfterAMoveFollowsTheCheckToItsNewTable)
{
    ProviderDatabase d;
    const auto [five, nine] = tablesFiveAndNine(d);
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(nine);
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    drainEvents();
    const QString id = cart.activeTab().id;
    ASSERT_TRUE(d.db->hospitality().transferTable(QStringLiteral("T9"), QStringLiteral("T5")));
    CartProviderTestAccess::addLine(cart, dish(2, 20));
    drainEvents();
    EXPECT_FALSE(d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T9")).has_value());
    const auto stored = d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T5"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value(QStringLiteral("id")).toString(), id);
    const QString items = stored->value(QStringLiteral("items_json")).toString();
    for (const char* label : { "Plat 1", "Plat 2" })
        EXPECT_TRUE(items.contains(QLatin1String(label))) << label << " lost from " << items.toStdString();
}

// A tablet takes the check's first line off while the cashier has the third selected: the pad's
// next price or discount is for the dish she chose, not the one that took its place.
TEST(CartPersistence, TheSelectedLineStaysSelectedWhenAnotherStationTakesOffALineAboveIt)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.openOrSwitchToTableTab(makeTable(QStringLiteral("T1"), QStringLiteral("F"), QStringLiteral("1")));
    for (const auto& [id, price] : { std::pair { 1, 15.0 }, { 2, 40.0 }, { 3, 200.0 } })
        ASSERT_TRUE(cart.addHospitalityProduct(dish(id, price).product, std::nullopt, {}, QString(), 1));
    drainEvents();
    cart.selectItem(1);

    OrderTab elsewhere = cart.activeTab();
    elsewhere.items.removeFirst();
    d.db->hospitality().saveOpenOrderTab(elsewhere.toOpenTabMap(QStringLiteral("Ali")), true);
    drainEvents();
    ASSERT_EQ(cart.items().size(), 2);
    ASSERT_GE(cart.selectedItemIndex(), 0);
    EXPECT_EQ(cart.items().at(cart.selectedItemIndex()).product.label, QStringLiteral("Plat 2"));

    // The selected line itself taken off: nothing stays selected for the pad to act on.
    elsewhere.items.removeFirst();
    d.db->hospitality().saveOpenOrderTab(elsewhere.toOpenTabMap(QStringLiteral("Ali")), true);
    drainEvents();
    ASSERT_EQ(cart.items().size(), 1);
    EXPECT_EQ(cart.selectedItemIndex(), -1);
}
