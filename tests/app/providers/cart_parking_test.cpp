/*
 * Checks how a ticket is parked, handed to the master till and resumed, and what happens when a
 * step fails. Parking stores the lines in parked_orders, removes the open check, frees the table
 * and then clears or closes the tab, while resuming takes the row away and opens a new tab. The
 * fixture records sounds, welcome screens and hand-overs. SQL triggers and dropped tables force
 * the failures, and a second PosDatabase on the same file plays another station. The common rule
 * is that a ticket is never parked and open at once, and is resumed once.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "cart_test_support.h"
#include "models/kitchen_order.h"
#include "providers/restaurant_provider.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/sales_store.h"

namespace {

// A cart whose station services record what parking asks of them.
struct ParkingFixture {
    // Declared before the cart, which is built on it and so is destroyed first.
    ProviderDatabase d;
    CartProvider cart;
    QList<CartSound> sounds;
    int welcomes = 0;
    QList<QVariantMap> handedOver;
    // Read at each park through the callback, so a test can switch sharing off halfway.
    bool sharesWithMaster = true;

    explicit ParkingFixture(bool hospitality = false, RestaurantProvider* restaurant = nullptr)
        : cart(*d.db, cartSettings(hospitality))
    {
        attach(cart, restaurant);
    }

    // Can also wire a cart that is not the fixture's own. The callbacks write into this fixture
    // through this, so it has to stay alive while the target uses them.
    void attach(CartProvider& target, RestaurantProvider* restaurant = nullptr)
    {
        CartServices services;
        services.restaurant = restaurant;
        services.playSound = [this](CartSound sound) { sounds << sound; };
        services.showIdleWelcome = [this] { ++welcomes; };
        services.showCartTotal = [](int, double) {};
        services.showItemAdded = [](const QString&, double, double, double) {};
        target.setServices(services);
        CartParkingServices parking;
        parking.stationCode = [] { return QStringLiteral("C07"); };
        parking.stationName = [] { return QStringLiteral("Caisse terrasse"); };
        parking.sharesParkedOrdersWithMaster = [this] { return sharesWithMaster; };
        parking.pushSharedParkedOrder = [this](const QVariantMap& order) { handedOver << order; };
        target.setParkingServices(parking);
    }

    // The lines differ by index, and the quantity applies to the first one: a count of 2 with
    // quantity 5 gives lines of 5 and 1.
    void addLines(CartProvider& target, int count, double quantity = 1)
    {
        for (int i = 0; i < count; ++i)
            CartProviderTestAccess::addLine(target, dish(i, 10 + i, i == 0 ? quantity : 1));
    }

    QList<QVariantMap> parked() { return d.db->sales().getParkedOrders(); }
};

Customer regular(const QString& name = QStringLiteral("Karim"))
{
    Customer customer;
    customer.id = 7;
    customer.name = name;
    return customer;
}

} // namespace

// Parking an empty ticket is a quiet no-op: no row, no sound, no hand-over and no exception.
TEST(CartParking, EmptyTabParksNothing)
{
    ParkingFixture f;
    f.cart.parkCurrentOrder(QStringLiteral("Plus tard"));
    EXPECT_TRUE(f.parked().isEmpty());
    EXPECT_TRUE(f.sounds.isEmpty());
    EXPECT_TRUE(f.handedOver.isEmpty());
    EXPECT_EQ(f.cart.tabs().size(), 1);
}

// A blank name counts as none, so the title is built from ticket, customer and number of lines. As
// this is the last tab, it is emptied in place and not removed.
TEST(CartParking, OnlyTabIsStoredUnderItsAutomaticNameAndEmptied)
{
    ParkingFixture f;
    f.cart.setCashierName(QStringLiteral("Salma"));
    f.addLines(f.cart, 2, 5);
    f.cart.parkCurrentOrder(QStringLiteral("   "));

    const QList<QVariantMap> rows = f.parked();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& row = rows.first();
    // "2 art." counts lines and not pieces: the quantities are 5 and 1.
    EXPECT_EQ(row.value("name").toString(), "Ticket 1 (Client Passager (Comptoir) - 2 art.)");
    // The automatic name is not copied into the note. A name given by the cashier is, as the next
    // test shows.
    EXPECT_TRUE(row.value("note").isNull());
    EXPECT_EQ(row.value("station_code").toString(), "C07");
    EXPECT_EQ(row.value("station_name").toString(), "Caisse terrasse");
    EXPECT_EQ(row.value("cashier_name").toString(), "Salma");
    const QList<CartItem> lines = f.d.db->sales().parseParkedItems(row.value("items_json").toString());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines.first().quantity, 5);

    ASSERT_EQ(f.cart.tabs().size(), 1);
    // The emptied tab starts over as the first ticket, with id and title to match.
    EXPECT_EQ(f.cart.activeTab().id, "1");
    EXPECT_EQ(f.cart.activeTab().title, "Ticket 1");
    EXPECT_TRUE(f.cart.activeTab().items.isEmpty());
    EXPECT_EQ(f.cart.activeTab().guestCount, 0);
    EXPECT_EQ(f.sounds, QList<CartSound> { CartSound::deleteSound });
    EXPECT_EQ(f.welcomes, 1);
}

// With other tabs open, the parked one is closed, and neither the sound nor the welcome screen of
// the single-tab case follows.
TEST(CartParking, OneOfThreeTabsIsRemovedWithoutSound)
{
    ParkingFixture f;
    f.cart.addNewTab();
    f.cart.addNewTab();
    f.cart.selectTab(2);
    f.addLines(f.cart, 1);
    // Setting up the tabs may already have shown the welcome screen, so the check compares with
    // this count and not with zero.
    const int welcomesBefore = f.welcomes;
    f.cart.parkCurrentOrder(QStringLiteral("Mme Alaoui"));
    ASSERT_EQ(f.cart.tabs().size(), 2);
    EXPECT_EQ(f.cart.activeTabIndex(), 1); // the last tab, once the active one is gone
    EXPECT_TRUE(f.sounds.isEmpty());
    EXPECT_EQ(f.welcomes, welcomesBefore);
    const QVariantMap row = f.parked().first();
    EXPECT_EQ(row.value("name").toString(), "Mme Alaoui");
    EXPECT_EQ(row.value("note").toString(), "Mme Alaoui");
}

// The ticket is stored on this till in all three rounds. The hand-over to the master comes on top
// of that and depends on the sharing setting.
TEST(CartParking, SecondaryTillHandsTheTicketToTheMasterOnlyWhenSharing)
{
    ParkingFixture f;
    f.cart.selectCustomer(regular());
    f.addLines(f.cart, 1);
    f.cart.parkCurrentOrder(QStringLiteral("Table du fond"));
    ASSERT_EQ(f.handedOver.size(), 1);
    const QVariantMap shared = f.handedOver.first();
    const QVariantMap row = f.parked().first();
    // Both copies carry the same id, so the master's ticket and the local row can be recognised as
    // one.
    EXPECT_EQ(shared.value("id"), row.value("id"));
    EXPECT_EQ(shared.value("name").toString(), "Table du fond");
    EXPECT_EQ(shared.value("customer_id").toLongLong(), 7);
    EXPECT_EQ(shared.value("customer_name").toString(), "Karim");
    EXPECT_EQ(shared.value("note").toString(), "Table du fond");
    EXPECT_EQ(shared.value("station_code").toString(), "C07");
    EXPECT_EQ(shared.value("cashier_name").toString(), "Admin");
    EXPECT_FALSE(shared.value("created_at").toString().isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(shared.value("items_json").toString().toUtf8()).array().size(), 1);
    // Fixes the size of the hand-over, so a key added or dropped unnoticed fails here.
    EXPECT_EQ(shared.size(), 10);

    f.sharesWithMaster = false;
    f.addLines(f.cart, 1);
    f.cart.parkCurrentOrder();
    // Still the one from before: with sharing off the second ticket is stored but not handed over.
    EXPECT_EQ(f.handedOver.size(), 1);
    EXPECT_EQ(f.parked().size(), 2);

    // Without a hand-over the station simply keeps its own parked tickets.
    f.cart.setParkingServices({});
    f.addLines(f.cart, 1);
    f.cart.parkCurrentOrder();
    EXPECT_EQ(f.parked().size(), 3);
}

// Parking clears the table and its stored check but leaves the kitchen's orders alone. The dishes
// are already being made, and the lines' marks prevent a second dispatch after resuming.
TEST(CartParking, ParkedTableIsFreedButKeepsItsKitchenOrders)
{
    ProviderDatabase owner;
    clearFloorPlan(*owner.db);
    owner.db->hospitality().saveFloor(makeFloor(QStringLiteral("f1"), QStringLiteral("Salle")));
    owner.db->hospitality().saveTable(makeTable(QStringLiteral("t5"), QStringLiteral("f1"), QStringLiteral("5")));
    RestaurantProvider restaurant(*owner.db);
    restaurant.loadRestaurantData();
    drainEvents();

    // The recorder lends its callbacks only. The cart and the restaurant under test both work on
    // the owner's database.
    ParkingFixture recorder;
    CartProvider cart(*owner.db, cartSettings(true));
    recorder.attach(cart, &restaurant);
    const RestaurantTable table = *restaurant.findTableById(QStringLiteral("t5"));
    restaurant.selectTable(table);
    cart.openOrSwitchToTableTab(table, QStringLiteral("Salle"));
    CartItem sent = dish(1, 45, 2);
    // 2 of 2 already sent, the state a dispatch would have left. The table's status and the
    // kitchen order are written by hand below to match.
    sent.sentToKitchenQty = 2;
    CartProviderTestAccess::addLine(cart, sent);
    owner.db->writer()->execute(QStringLiteral("UPDATE restaurant_tables SET status = 'kitchenSent' WHERE id = 't5'"));

    KitchenOrder order;
    order.id = QStringLiteral("k1");
    order.tableId = QStringLiteral("t5");
    order.tableName = QStringLiteral("5");
    owner.db->kitchen().saveKitchenOrder(order);
    // Makes sure the order counts as live before parking, or the same check afterwards would prove
    // nothing.
    ASSERT_EQ(owner.db->kitchen().getKitchenOrders(true).size(), 1);

    cart.parkCurrentOrder();
    const QList<QVariantMap> rows = owner.db->sales().getParkedOrders();
    ASSERT_EQ(rows.size(), 1);
    // The usual "Table 5" title already says which table it was.
    EXPECT_EQ(rows.first().value("name").toString(), "Table 5 (Client Passager (Comptoir) - 1 art.)");
    EXPECT_EQ(owner.db->writer()->scalar(QStringLiteral("SELECT status FROM restaurant_tables WHERE id = 't5'")).toString(), "free");
    EXPECT_EQ(owner.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs")).toLongLong(), 0);
    // The restaurant drops its selection too, so the freed table is not left selected.
    EXPECT_FALSE(restaurant.selectedTable());
    EXPECT_FALSE(cart.activeTab().isTableOrder());

    // What the kitchen already has stays live, and the parked lines still count it as sent,
    // so resuming neither loses nor repeats it.
    const QList<KitchenOrder> live = owner.db->kitchen().getKitchenOrders(true);
    ASSERT_EQ(live.size(), 1);
    // Parking must not cancel or finish the order, so it is still pending.
    EXPECT_EQ(live.first().status, KitchenStatus::pending);
    const QList<CartItem> parkedLines = owner.db->sales().parseParkedItems(rows.first().value("items_json").toString());
    ASSERT_EQ(parkedLines.size(), 1);
    // The mark survives being written to and read from the parked row.
    EXPECT_DOUBLE_EQ(parkedLines.first().sentToKitchenQty, 2);
}

// A given name gets the table added in brackets unless it already contains the word "table". The
// second case shows that upper and lower case do not matter there.
TEST(CartParking, TableSuffixFollowsTheGivenName)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        { "Pour plus tard", "Pour plus tard [Table 9]" },
        { "TaBlE du fond", "TaBlE du fond" },
    };
    for (const auto& c : cases) {
        ParkingFixture f(true);
        RestaurantTable table = makeTable(QStringLiteral("t9"), QStringLiteral("f1"), QStringLiteral("9"));
        table.seats = 4;
        f.cart.openOrSwitchToTableTab(table);
        f.addLines(f.cart, 1);
        f.cart.parkCurrentOrder(QString::fromUtf8(c.given));
        EXPECT_EQ(f.parked().first().value("name").toString(), QString::fromUtf8(c.stored)) << c.given;
    }
}

// The ticket is stored before anything else is touched. With the table dropped that first step
// throws, and the lines, the hand-over and the sound are as if nothing had been asked.
TEST(CartParking, FailedStoreLeavesEverythingAsItWas)
{
    ParkingFixture f;
    f.addLines(f.cart, 2);
    f.d.db->writer()->execute(QStringLiteral("DROP TABLE parked_orders"));
    EXPECT_ANY_THROW(f.cart.parkCurrentOrder(QStringLiteral("X")));
    EXPECT_EQ(f.cart.activeTab().items.size(), 2);
    EXPECT_TRUE(f.handedOver.isEmpty());
    EXPECT_TRUE(f.sounds.isEmpty());
}

// A game that cannot be read may be running: parking would free the table under it.
TEST(CartParking, ATableWhoseGameCannotBeReadIsNotParked)
{
    ParkingFixture f(true);
    f.cart.openOrSwitchToTableTab(makeTable(QStringLiteral("t3"), QStringLiteral("f1"), QStringLiteral("3")));
    f.addLines(f.cart, 1);
    // Makes the lookup of the game fail, which is not the same as finding no game: the answer is
    // unknown and so counts as a refusal.
    f.d.db->writer()->execute(QStringLiteral("DROP TABLE billiard_sessions"));
    // Gives the reason without trying to park. Parking itself throws too, so a caller that does
    // not ask first is stopped as well.
    const std::optional<QString> refusal = f.cart.parkingRefusal();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, QStringLiteral("Partie de billard de cette table illisible : réessayez avant de mettre le ticket en attente."));
    EXPECT_ANY_THROW(f.cart.parkCurrentOrder());
    EXPECT_TRUE(f.parked().isEmpty());
    EXPECT_TRUE(f.cart.activeTab().isTableOrder());
    EXPECT_EQ(f.cart.activeTab().items.size(), 1);
}

// The parked row works as a claim: whoever removes it may open the ticket, and a second attempt
// finds it gone.
TEST(CartParking, ResumeOpensANewTabAndTakesTheTicketOnce)
{
    ParkingFixture f(true);
    f.addLines(f.cart, 2);
    f.cart.parkCurrentOrder(QStringLiteral("Karim"));
    const QVariantMap row = f.parked().first();
    const QString id = row.value("id").toString();
    // Read before resuming, because the row is deleted by then. The caller hands in the lines, and
    // the id decides whether they may be opened.
    const QList<CartItem> lines = f.d.db->sales().parseParkedItems(row.value("items_json").toString());

    ASSERT_TRUE(f.cart.resumeParkedOrder(id, lines, regular()));
    ASSERT_EQ(f.cart.tabs().size(), 2);
    EXPECT_EQ(f.cart.activeTabIndex(), 1);
    EXPECT_EQ(f.cart.activeTab().title, "Repris (Karim)");
    // In hospitality mode the resumed ticket gets a call number. Outside it there is none, as the
    // next test checks.
    EXPECT_EQ(f.cart.activeTab().callNumber, "#001");
    EXPECT_EQ(f.cart.activeTab().items.size(), 2);
    EXPECT_EQ(f.cart.activeTab().selectedItemIndex, 0);
    EXPECT_EQ(f.cart.selectedCustomer().id, 7);
    EXPECT_TRUE(f.parked().isEmpty());
    // Saved as an open tab in hospitality mode.
    EXPECT_EQ(f.d.db->hospitality().getOpenOrderTabs().size(), 1);

    // The same ticket a second time: refused, nothing opened.
    f.sounds.clear();
    // The call reports false with an error message and sound, although id and lines are still
    // perfectly readable.
    EXPECT_FALSE(f.cart.resumeParkedOrder(id, lines, regular()));
    EXPECT_EQ(f.cart.tabs().size(), 2);
    EXPECT_TRUE(f.cart.lastErrorMessage().has_value());
    EXPECT_EQ(f.sounds, QList<CartSound> { CartSound::error });
}

TEST(CartParking, ResumeOutsideHospitalityAdvancesTicketNumbers)
{
    ParkingFixture f;
    f.addLines(f.cart, 1);
    f.cart.parkCurrentOrder();
    const QVariantMap row = f.parked().first();
    ASSERT_TRUE(f.cart.resumeParkedOrder(row.value("id").toString(), {}, OrderTab::walkInCustomer()));
    EXPECT_EQ(f.cart.activeTab().title, "Repris (Client Passager (Comptoir))");
    // The ticket was resumed with an empty list of lines, so there is nothing to select.
    EXPECT_EQ(f.cart.activeTab().selectedItemIndex, -1);
    EXPECT_FALSE(f.cart.activeTab().callNumber);
    // The emptied tab is Ticket 1 and the resumed one uses up number 2, which makes 3 the next.
    EXPECT_EQ(f.cart.nextTicketNumber(), 3);
}

// Both carts hold the id and the lines before either resumes, so the copies in memory cannot
// decide. The shared database has to let one through and refuse the other.
TEST(CartParking, TwoCartsOnOneFileResumeTheSameTicketOnlyOnce)
{
    ParkingFixture f;
    f.addLines(f.cart, 1);
    f.cart.parkCurrentOrder(QStringLiteral("Partagé"));
    const QVariantMap row = f.parked().first();
    const QString id = row.value("id").toString();
    const QList<CartItem> lines = f.d.db->sales().parseParkedItems(row.value("items_json").toString());

    // A second connection to the same file, as another till would have.
    PosDatabase otherStation(f.d.dir.filePath(QStringLiteral("kavri_test.db")));
    CartProvider other(otherStation, cartSettings(false));
    f.attach(other);

    const bool first = f.cart.resumeParkedOrder(id, lines, regular());
    const bool second = other.resumeParkedOrder(id, lines, regular());
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    // The first cart has its emptied tab and the resumed one, the other its single starting tab: 2
    // + 1 = 3.
    EXPECT_EQ(f.cart.tabs().size() + other.tabs().size(), 3);
    EXPECT_EQ(other.tabs().size(), 1);
    EXPECT_TRUE(other.activeTab().items.isEmpty());
    EXPECT_TRUE(otherStation.sales().getParkedOrders().isEmpty());
}

// When the list cannot be read the call throws and does not return false, which stands for a
// ticket already taken. In both cases no tab is opened.
TEST(CartParking, UnreachableParkedListOpensNothing)
{
    ParkingFixture f;
    f.d.db->writer()->execute(QStringLiteral("DROP TABLE parked_orders"));
    EXPECT_ANY_THROW(f.cart.resumeParkedOrder(QStringLiteral("p1"), { dish(1, 10) }, regular()));
    EXPECT_EQ(f.cart.tabs().size(), 1);
    EXPECT_TRUE(f.cart.activeTab().items.isEmpty());
}

namespace {

// Another station's connection puts the line "their-line" on the table's stored check.
void addLineFromAnotherStation(ParkingFixture& f, const QString& tableId)
{
    // A connection of its own that closes when the function returns, so the fixture's cart learns
    // of the change through the database alone.
    PosDatabase other(f.d.dir.filePath(QStringLiteral("kavri_test.db")));
    // Dereferenced without a check: the caller has to drain its pending saves first, so that the
    // table's check is already stored.
    const QVariantMap stored = *other.hospitality().getOpenOrderTabForTable(tableId);
    QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(stored.value(QStringLiteral("items_json")).toString(), {});
    CartItem theirs = dish(42, 8);
    theirs.lineId = QStringLiteral("their-line");
    lines.append(theirs);
    QVariantMap next = stored;
    next.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    // Written against the version just read, so it goes through and moves the version on. The
    // fixture's cart is left holding an older one.
    other.hospitality().saveOpenOrderTabRowWithCas(next, lines, stored.value(QStringLiteral("tab_version")).toLongLong());
}

// The ticket parked whole, this till's line and then the other station's, and the table's stored
// check gone with the park.
void expectParkedWithTheirLine(ParkingFixture& f, const QString& tableId)
{
    const QList<QVariantMap> rows = f.parked();
    ASSERT_EQ(rows.size(), 1);
    const QList<CartItem> parkedLines = f.d.db->sales().parseParkedItems(rows.first().value("items_json").toString());
    // A fatal check, as the next line reads the second entry.
    ASSERT_EQ(parkedLines.size(), 2);
    EXPECT_EQ(parkedLines.at(1).lineId, QStringLiteral("their-line"));
    EXPECT_FALSE(f.d.db->hospitality().getOpenOrderTabForTable(tableId));
}

} // namespace

// A line another station added to the table's stored check is parked with the ticket instead of
// going with the deleted row.
TEST(CartParking, ParkedTableTicketKeepsLinesAddedElsewhere)
{
    ParkingFixture f(true);
    f.cart.openOrSwitchToTableTab(makeTable(QStringLiteral("t5"), QStringLiteral("f1"), QStringLiteral("5")));
    f.addLines(f.cart, 1);
    // The check has to be in the database before the other station can add to it.
    drainEvents();
    addLineFromAnotherStation(f, QStringLiteral("t5"));

    // This till still knows of one line. The other one is taken in on the way to the parked row,
    // before the check is deleted.
    f.cart.parkCurrentOrder(QStringLiteral("Attente"));
    expectParkedWithTheirLine(f, QStringLiteral("t5"));
}

// A stored ticket is parked and its open check goes in one write: a check that cannot be removed
// leaves the ticket open (and the cashier told), never parked and open at once, to be resumed
// and paid twice.
TEST(CartParking, AStoredCheckThatCannotBeRemovedIsNotParked)
{
    // Table checks and counter tickets are both stored as open tabs, so the rule is tried on each.
    for (const bool table : { false, true }) {
        SCOPED_TRACE(table ? "table check" : "counter ticket");
        ParkingFixture f(true);
        if (table)
            f.cart.openOrSwitchToTableTab(makeTable(QStringLiteral("t5"), QStringLiteral("f1"), QStringLiteral("5")));
        else
            f.cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
        f.addLines(f.cart, 2);
        drainEvents();
        // Confirms that there is a stored check to remove. Without one the trigger would never
        // fire and the test would pass for nothing.
        ASSERT_EQ(f.d.db->hospitality().getOpenOrderTabs().size(), 1);
        f.d.db->writer()->execute(
            QStringLiteral("CREATE TRIGGER keep_checks BEFORE DELETE ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

        EXPECT_ANY_THROW(f.cart.parkCurrentOrder(QStringLiteral("Attente")));
        drainEvents();
        // The parked row is undone together with the failed delete, leaving the open check as the
        // one copy of the ticket.
        EXPECT_TRUE(f.parked().isEmpty());
        EXPECT_EQ(f.d.db->hospitality().getOpenOrderTabs().size(), 1);
        EXPECT_EQ(f.cart.activeTab().items.size(), 2);
        EXPECT_EQ(f.cart.activeTab().isTableOrder(), table);
        EXPECT_TRUE(f.handedOver.isEmpty());

        // Once the check can go, the ticket is parked and no longer open.
        f.d.db->writer()->execute(QStringLiteral("DROP TRIGGER keep_checks"));
        // The same ticket parks normally now, so the failed attempt left the cart in a usable
        // state.
        f.cart.parkCurrentOrder(QStringLiteral("Attente"));
        drainEvents();
        EXPECT_EQ(f.parked().size(), 1);
        EXPECT_TRUE(f.d.db->hospitality().getOpenOrderTabs().isEmpty());
        EXPECT_TRUE(f.cart.activeTab().items.isEmpty());
    }
}

// A line another station put on the table's check after this station last wrote it is not
// removed with the check: the park is refused with the changed-check message, and the line
// joins the ticket on the next try.
TEST(CartParking, ACheckChangedElsewhereSinceTheLastSaveIsNotParked)
{
    ParkingFixture f(true);
    f.cart.openOrSwitchToTableTab(makeTable(QStringLiteral("t5"), QStringLiteral("f1"), QStringLiteral("5")));
    f.addLines(f.cart, 1);
    drainEvents();
    // Done before the trigger exists. The trigger is part of the database file and would refuse
    // this station's write as well.
    addLineFromAnotherStation(f, QStringLiteral("t5"));
    // This station's own save before the park does not get through: its version is the old one.
    f.d.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER no_save BEFORE INSERT ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

    // The message is examined because any error would satisfy a plain throw check, including the
    // trigger's own. The cashier has to hear that the check changed elsewhere.
    try {
        f.cart.parkCurrentOrder(QStringLiteral("Attente"));
        ADD_FAILURE() << "a changed check was parked";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("modifiée sur un autre poste"))) << error.what();
    }
    drainEvents();
    EXPECT_TRUE(f.parked().isEmpty());
    const std::optional<QVariantMap> kept = f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t5"));
    ASSERT_TRUE(kept);
    // The refusal matters for this line: deleting the check would have lost it, since this till
    // has not seen it.
    EXPECT_TRUE(kept->value(QStringLiteral("items_json")).toString().contains(QStringLiteral("their-line")));
    EXPECT_TRUE(f.cart.activeTab().isTableOrder());
    EXPECT_TRUE(f.handedOver.isEmpty());

    // Once this station can write again, the other station's line is taken in and parked too.
    f.d.db->writer()->execute(QStringLiteral("DROP TRIGGER no_save"));
    f.cart.parkCurrentOrder(QStringLiteral("Attente"));
    drainEvents();
    expectParkedWithTheirLine(f, QStringLiteral("t5"));
}

// A table's check paid or deleted on another station since this till read it is not parked:
// the parked copy could be resumed and paid a second time. The save before the park does not
// bring the check back either, whether this station can write or not.
TEST(CartParking, ACheckSettledElsewhereIsNotParked)
{
    // The two rounds reach the refusal by different ways: in one the save before the park could
    // put the deleted check back, in the other that save fails.
    for (const bool canWrite : { true, false }) {
        SCOPED_TRACE(canWrite ? "the till can write" : "the till cannot write");
        ParkingFixture f(true);
        f.cart.openOrSwitchToTableTab(makeTable(QStringLiteral("t5"), QStringLiteral("f1"), QStringLiteral("5")));
        f.addLines(f.cart, 2);
        drainEvents();
        // Shows that the check was really stored and known to this till, so its absence later
        // means it was settled and not that it was never saved.
        ASSERT_TRUE(f.cart.activeTab().tabVersion.value_or(0) >= 1);
        {
            // The inner block closes the other station's connection before this till goes on.
            PosDatabase other(f.d.dir.filePath(QStringLiteral("kavri_test.db")));
            other.hospitality().deleteOpenOrderTabByTableId(QStringLiteral("t5"));
        }
        if (!canWrite)
            f.d.db->writer()->execute(
                QStringLiteral("CREATE TRIGGER no_save BEFORE INSERT ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

        try {
            f.cart.parkCurrentOrder(QStringLiteral("Attente"));
            ADD_FAILURE() << "a check settled elsewhere was parked";
        } catch (const std::exception& error) {
            // The wording differs from the changed-check message: here nothing is left to merge,
            // so trying again would not help.
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("réglée ou supprimée sur un autre poste"))) << error.what();
        }
        drainEvents();
        EXPECT_TRUE(f.parked().isEmpty());
        EXPECT_TRUE(f.handedOver.isEmpty());
        // The save before the park must not write the row anew, or a paid check would be open
        // again.
        EXPECT_FALSE(f.d.db->hospitality().getOpenOrderTabForTable(QStringLiteral("t5")));
    }
}
