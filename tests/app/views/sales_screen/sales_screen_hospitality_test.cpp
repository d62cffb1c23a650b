#include "sales_screen_fixture.h"

#include <QPushButton>

#include "views/sales_screen/hospitality_top_bar.h"
#include "views/sales_screen/retail_top_bar.h"

TEST_F(SalesScreenTest, ATableServiceRestaurantOpensOnItsFloorPlanAndF6ShowsTheOrder)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->showFloorPlan());
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::floorPlan);
    ASSERT_NE(screen->findChild<HospitalityTopBar*>(), nullptr);
    EXPECT_EQ(screen->findChild<RetailTopBar*>(), nullptr);
    EXPECT_TRUE(named<QPushButton>(screen, QStringLiteral("segmentFloorPlan"))->property("selected").toBool());
    picture(QStringLiteral("sales_screen_restaurant_floor_plan.png"));

    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    content->setFocus();
    QTest::keyClick(content, Qt::Key_F6);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(screen->showFloorPlan());
    // A counter tab: the takeaway segment is the selected one.
    ASSERT_TRUE(waitFor([&] {
        auto* takeaway = named<QPushButton>(screen, QStringLiteral("segmentTakeaway"));
        return takeaway && takeaway->property("selected").toBool();
    }));
    picture(QStringLiteral("sales_screen_restaurant_order.png"));
    // Nothing unsent: F6 goes back to the floor plan.
    named(screen, QStringLiteral("salesWorkingContent"))->setFocus();
    QTest::keyClick(named(screen, QStringLiteral("salesWorkingContent")), Qt::Key_F6);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
}

TEST_F(SalesScreenTest, SwitchingToFastFoodHidesTheFloorPlanAndOpensATakeawayCounterTab)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->showFloorPlan());
    ASSERT_TRUE(store.setString(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood")));
    ASSERT_TRUE(settings->loadSettings().success);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(screen->showFloorPlan());
    ASSERT_TRUE(waitFor([&] { return cart().activeTab().serviceType == QStringLiteral("takeaway"); }));
}

TEST_F(SalesScreenTest, ASupermarketWithFloorPlansOnKeepsTheRetailBar)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("supermarket"));
    setting(QStringLiteral("pos_use_floor_plans"), true);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->findChild<RetailTopBar*>(), nullptr);
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
}
