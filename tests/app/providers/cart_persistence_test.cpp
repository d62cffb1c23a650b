#include <gtest/gtest.h>

#include <QSignalSpy>

#include "cart_test_support.h"

TEST(CartPersistence, OnlyHospitalityCounterTabsWithLinesAreSaved)
{
    ProviderDatabase d;
    {
        CartProvider retail(*d.db, cartSettings(false));
        CartProviderTestAccess::addLine(retail, dish(1, 10));
        drainEvents();
        EXPECT_TRUE(d.db->getOpenOrderTabs().isEmpty());
    }
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    cart.setTabCallNumber(QStringLiteral("#004"));
    EXPECT_TRUE(d.db->getOpenOrderTabs().isEmpty()); // no lines yet
    CartProviderTestAccess::addLine(cart, dish(1, 10));
    drainEvents();
    EXPECT_EQ(d.db->getOpenOrderTabs().size(), 1);
    cart.clearCart();
    drainEvents();
    EXPECT_TRUE(d.db->getOpenOrderTabs().isEmpty());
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
    const auto stored = d.db->getOpenOrderTabForTable(QStringLiteral("T1"));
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
    d.db->saveOpenOrderTab(other.toOpenTabMap(QStringLiteral("Ali")), true);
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
    d.db->saveOpenOrderTab(map);
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Commande"));
    EXPECT_EQ(cart.activeTab().selectedCustomer.id, 0);
    d.db->deleteOpenOrderTab(QStringLiteral("r1"));
    drainEvents();
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
}
