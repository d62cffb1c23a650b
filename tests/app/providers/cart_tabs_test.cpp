#include <gtest/gtest.h>

#include "cart_test_support.h"

TEST(CartTabs, TicketAndCallNumbers)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().id, QStringLiteral("1"));
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 1"));
    cart.addNewTab();
    cart.addNewTab();
    EXPECT_EQ(cart.tabs().at(1).title, QStringLiteral("Ticket 2"));
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("Ticket 3"));
    EXPECT_EQ(cart.activeTabIndex(), 2);

    CartProvider hospitality(*d.db, cartSettings(true, true));
    hospitality.addNewTab();
    EXPECT_EQ(hospitality.activeTab().title, QStringLiteral("À Emporter #001"));
    EXPECT_EQ(hospitality.nextTicketNumber(), 3);
    for (int i = 0; i < 998; ++i)
        hospitality.setTabCallNumber(QString());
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
    cart.openOrSwitchToCounterTab(QStringLiteral("emporter"));
    // The empty active tab is relabelled, not duplicated.
    ASSERT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("À Emporter #001"));
    EXPECT_EQ(cart.activeTab().serviceType, QStringLiteral("takeaway"));
    cart.openOrSwitchToCounterTab(QStringLiteral("takeaway"));
    EXPECT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.nextCallNumber(), 2);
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
    cart.setTabGuestCount(80);
    EXPECT_EQ(cart.activeTab().guestCount, 50);
    cart.openOrSwitchToTableTab(big);
    EXPECT_EQ(cart.activeTabIndex(), 0);
    cart.closeTab(0);
    EXPECT_EQ(cart.tabs().size(), 1);
    EXPECT_EQ(cart.activeTab().tableId, QStringLiteral("T0"));
    cart.closeTab(0); // the last tab is cleared, never removed
    EXPECT_EQ(cart.tabs().size(), 1);
}
