/*
 * Drives the floor edit widgets against a real restaurant state and workspace, without the
 * surrounding floor plan view. A test calls startFloor, adds tables to that floor and shows a
 * widget. From then on a change signal from either object runs redraw, which builds a fresh frame,
 * hands it to the workspace and refreshes the shown widgets. Actions the workspace passes outward
 * through hooks end up as text in hookCalls.
 */
#pragma once

#include <QLineEdit>
#include <QTest>

#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "core/database/hospitality_store.h"
#include "providers/settings_provider_update.h"
#include "views/restaurant/floor_plan_workspace.h"

// A floor of our own in the station's database, shown through a workspace as the floor plan
// does: every change of the restaurant state or of the workspace redraws the edit tools.
class FloorEditTest : public CartViewTest {
protected:
    Floor floor;
    std::unique_ptr<FloorPlanWorkspace> workspace;
    // One refresh per widget passed to show(). The callbacks hold raw widget pointers, so TearDown
    // empties the list before the base class takes its objects down.
    QList<std::function<void()>> redraws;
    QStringList hookCalls;

    void SetUp() override
    {
        CartViewTest::SetUp();
        restaurant->loadRestaurantData(false, true);
        workspace = std::make_unique<FloorPlanWorkspace>(*restaurant, cart(), *settings);
        workspace->setEditMode(true);
        workspace->hooks.quickAddTable = [this] { hookCalls << QStringLiteral("quickAddTable"); };
        workspace->hooks.quickCreateFloor = [this] { hookCalls << QStringLiteral("quickCreateFloor"); };
        workspace->hooks.openFullEditor = [this] { hookCalls << QStringLiteral("openFullEditor"); };
        // The hooks note the call and create nothing, so "duplicate T1 x2" in hookCalls leaves the
        // stored tables as they were.
        workspace->hooks.duplicateTable = [this](const RestaurantTable& t, int count) {
            hookCalls << QStringLiteral("duplicate %1 x%2").arg(t.name).arg(count);
        };
        // The workspace is the context object of both connections, so they end with it and a late
        // change cannot call redraw on a finished test.
        QObject::connect(restaurant.get(), &RestaurantProvider::changed, workspace.get(), [this] { redraw(); });
        QObject::connect(workspace.get(), &FloorPlanWorkspace::changed, workspace.get(), [this] { redraw(); });
    }

    void TearDown() override
    {
        redraws.clear();
        workspace.reset();
        CartViewTest::TearDown();
    }

    void addonOn(bool on = true)
    {
        save([on](SettingsUpdate& u) { u.billiardAddonEnabled = on; });
    }

    void startFloor(double width = 1200, double height = 800, const QString& name = QStringLiteral("Terrasse"))
    {
        floor.id = QStringLiteral("floor_edit");
        floor.name = name;
        floor.orderIndex = 9;
        floor.gridWidth = width;
        floor.gridHeight = height;
        restaurant->saveFloor(floor);
        restaurant->selectFloor(floor.id);
        redraw();
    }

    // Needs startFloor first, since the table takes floor.id. The id comes from the name: "T1" is
    // stored as "fe_T1", and the same name again means the same id.
    RestaurantTable addTable(const QString& name, double x = 0, double y = 0, double width = 100, double height = 80,
                             TableShape shape = TableShape::square, qint64 seats = 4)
    {
        RestaurantTable table;
        table.id = QStringLiteral("fe_") + name;
        table.floorId = floor.id;
        table.name = name;
        table.posX = x;
        table.posY = y;
        table.width = width;
        table.height = height;
        table.shape = shape;
        table.seats = seats;
        restaurant->saveTable(table);
        return table;
    }

    void select(const QString& id)
    {
        restaurant->selectTable(restaurant->findTableById(id));
    }

    // Reads the database, not the provider's memory, so a test sees what was really saved. A
    // missing table fails the test but still returns a default one.
    RestaurantTable stored(const QString& id)
    {
        const std::optional<RestaurantTable> table = db().hospitality().getTable(id);
        EXPECT_TRUE(table.has_value()) << "no table " << id.toStdString();
        return table.value_or(RestaurantTable());
    }

    QList<RestaurantTable> floorTables() { return restaurant->tablesForFloor(floor.id); }

    // What the floor plan view works out before it redraws its parts.
    void redraw()
    {
        if (!workspace)
            return;
        FloorPlanFrame frame;
        frame.floor = restaurant->selectedFloor();
        // With another floor selected, the list of shown tables stays empty.
        if (frame.floor && frame.floor->id == floor.id)
            frame.shown = restaurant->tablesForSelectedFloor();
        frame.selected = restaurant->selectedTable();
        frame.mayAdminister = true;
        workspace->setFrame(frame);
        for (const auto& redrawPart : redraws)
            redrawPart();
    }

    // `widget` as a window of its own under the test window, which provides the holders.
    template <typename W>
    W* show(W* widget, QSize size)
    {
        widget->setWindowFlag(Qt::Window);
        widget->resize(size);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        redraws << [widget] { widget->refresh(); };
        redraw();
        return widget;
    }

    // Changes theme and palette without refreshing; the caller follows with refresh() or redraw().
    static void darkOn(QWidget* widget, bool dark)
    {
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        AppTheme::install(theme);
        widget->setPalette(theme.palette);
    }
};
