/*
 * Puts a floor plan of the test's own over a running sales screen and clears up after it. A test
 * calls begin() first, which starts the station, notes the tables that exist and creates the plan;
 * the helpers then act through the plan's workspace and the station's providers. The plan's
 * actions do no more than record their calls in fields the test can read. TearDown() uses the
 * noted tables to delete what the test added and restores the theme.
 */
#pragma once

#include <QDir>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>

#include "../restaurant/order_panel_fixture.h"
#include "config/app_theme.h"
#include "views/restaurant/floor_architect_toolbar.h"
#include "views/restaurant/floor_blueprint_canvas.h"
#include "views/restaurant/floor_inspector_panel.h"
#include "views/restaurant/floor_plan_rail.h"
#include "views/restaurant/floor_plan_rail_floor_strip.h"
#include "views/restaurant/floor_plan_rail_mobile.h"
#include "views/restaurant/floor_plan_status_filter_empty.h"
#include "views/restaurant/floor_plan_status_filter_pills.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/table_batch_placement.h"

// A floor plan of our own over the restaurant's sales screen (the station's two floors, seven
// tables on the first), with the sales screen's actions counted instead of run.
class FloorWorkTest : public OrderPanelFloorTest {
protected:
    SalesScreen* screen = nullptr;
    FloorPlanView* plan = nullptr;
    QStringList opened;  // table ids handed to the order view
    QStringList settled;
    int editors = 0;
    // The theme in force before begin() changed it, put back by TearDown().
    bool wasDark = false;
    QStringList ownTables;
    // Ids of the tables present once the station has started. TearDown() deletes tables that are
    // not in it, but only if the screen was created: with an empty set, the station's own tables
    // would go too.
    QSet<QString> baseline;

    void TearDown() override
    {
        // The plan works on the station's providers and cart, so it goes first, while they still
        // exist.
        delete plan;
        plan = nullptr;
        AppTheme::install(wasDark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        // Every table added, duplicated or quickly created here goes.
        if (screen)
            for (const RestaurantTable& table : PosDatabase::instance().hospitality().getTables())
                if (!baseline.contains(table.id))
                    PosDatabase::instance().hospitality().deleteTable(table.id);
        // Floors other than the station's two are removed as well, each after the tables that
        // stand on it.
        for (const Floor& floor : PosDatabase::instance().hospitality().getFloors())
            if (floor.id != QStringLiteral("floor_main") && floor.id != QStringLiteral("floor_terrasse")) {
                for (const RestaurantTable& table : PosDatabase::instance().hospitality().getTables())
                    if (table.floorId == floor.id)
                        PosDatabase::instance().hospitality().deleteTable(table.id);
                holders().restaurant().deleteFloor(floor.id);
            }
        if (screen)
            holders().restaurant().selectFloor(QStringLiteral("floor_main"));
        // Comes last because the steps above still use the station that the base fixture shuts
        // down.
        OrderPanelFloorTest::TearDown();
    }

    void begin(QSize size = QSize(1366, 768), bool dark = false)
    {
        QDir().mkpath(TestSupport::outputDir());
        // Must be read before the setting and the install below change the theme.
        wasDark = AppTheme::isDarkContext(nullptr);
        // The station's own skin is installed as it starts: it decides light or dark.
        setting(QStringLiteral("pos_skin_dark_mode"), dark);
        screen = startRestaurant(size);
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        ASSERT_NE(screen, nullptr);
        // Read after the start, so tables that the start itself brings in count as the station's
        // own.
        for (const RestaurantTable& table : PosDatabase::instance().hospitality().getTables())
            baseline.insert(table.id);
        FloorPlanView::Actions actions;
        actions.openTableOrder = [this](const RestaurantTable& table) { opened << table.id; };
        actions.settleTable = [this](const RestaurantTable& table) { settled << table.id; };
        actions.openEditor = [this] { ++editors; };
        actions.openSections = [](const QString&) {};
        plan = new FloorPlanView(holders().restaurant(), cart(), holders().settings(), std::move(actions), screen);
        // A child widget does not paint a background by default, and the sales screen would show
        // through the plan.
        plan->setAutoFillBackground(true);
        plan->setGeometry(screen->rect());
        plan->show();
        plan->raise();
        TestSupport::settleLayouts();
        // Waits for the station's seven tables to reach the model; tests may then use tableAt(0)
        // and tableAt(1) directly.
        ASSERT_TRUE(waitFor([&] { return plan->model()->rowCount() == 7; }));
    }

    FloorPlanWorkspace& work() { return plan->workspace(); }
    FloorPlanFloorStrip* strip() { return plan->floorStrip(); }

    // Checks for null and visibility first, so a missing or hidden button is reported as such and
    // not as a click without effect.
    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The strip as the workspace stands once redrawn.
    bool stripShows(const QString& editText) { return strip()->editorButton()->text() == editText; }

    // A setting changed while the station runs.
    void changeSetting(const QString& key, const QVariant& value)
    {
        setting(key, value);
        // The stored value alone does not reach the running station; its settings holder has to
        // load it again.
        holders().settings().loadSettings();
    }

    void login(const QString& pin)
    {
        people.auth->logout();
        ASSERT_TRUE(people.auth->loginWithPin(pin));
    }

    // A dining table of our own on the first floor.
    RestaurantTable addTable(const QString& name, qint64 seats, QPointF at = QPointF(900, 600))
    {
        const RestaurantTable table = TableBatchPlacement::newDiningTable(QStringLiteral("floor_main"), name, seats, TableShape::square, at, QSizeF(112, 112));
        holders().restaurant().saveTable(table);
        ownTables << table.id;
        return holders().restaurant().findTableById(table.id).value_or(table);
    }

    // Returns -1 when the plan does not show the table, for instance because a filter or another
    // floor hides it.
    static int rowOf(FloorPlanView* view, const QString& tableId)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->tableAt(row).id == tableId)
                return row;
        return -1;
    }

    // The table as the provider holds it now, unlike a copy taken earlier. An unknown id gives a
    // default table and no failure, so compare the id where that matters.
    RestaurantTable stored(const QString& id) { return holders().restaurant().findTableById(id).value_or(RestaurantTable {}); }
};
