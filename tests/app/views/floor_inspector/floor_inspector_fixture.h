/*
 * Sets up the inspector panel over two floors and gives tests the means to read and click its list
 * of checks. startFloors saves the floors and tables, builds the workspace and shows the panel;
 * after that, changes of the cart run sync, which passes a new frame to the workspace before the
 * panel refreshes. Rows are found by heading, then turned into rectangles for clicks or colour
 * samples. TearDown removes what was added to the station, recognising it by its ids.
 */
#pragma once

#include "../restaurant/order_panel_fixture.h"
#include "../floor_plan_testing.h"

#include <QMouseEvent>
#include <QToolButton>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_edit_inspector.h"
#include "views/restaurant/floor_inspector_panel.h"
#include "views/restaurant/floor_inspector_sheet_handle.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_service_check_delegate.h"
#include "views/restaurant/floor_service_checks.h"
#include "views/restaurant/floor_table_inspector_card.h"

namespace FloorInspectorTesting {

// Each channel may differ by up to 39: 200 against 239 is near, 200 against 240 is not. This
// leaves room for blending at drawn edges.
inline bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

inline RestaurantTable tableOn(const QString& floorId, const QString& name, TableStatus status)
{
    RestaurantTable table;
    // The insp_ prefix is how TearDown finds the checks to clear and how rows() tells these tables
    // from the station's others.
    table.id = QStringLiteral("insp_") + name;
    table.floorId = floorId;
    table.name = name;
    table.status = status;
    table.seats = 6;
    return table;
}

} // namespace FloorInspectorTesting

using namespace FloorInspectorTesting;

// Two floors of our own: "Salle" on show and "Terrasse"; the inspector's panel over a workspace of
// the running station, redrawn as the floor plan does. The floors and their checks go after the test.
class FloorInspectorPanelTest : public OrderPanelFloorTest {
protected:
    Floor salle;
    Floor terrasse;
    std::unique_ptr<FloorPlanWorkspace> workspace;
    FloorInspectorPanel* panel = nullptr;
    // Goes into each frame built by sync(), so a test that changes it has to call sync() for the
    // panel to show it.
    FloorPlanReadySets ready;
    QStringList entered;
    int backToCounter = 0;

    void TearDown() override
    {
        if (view) {
            // The panel goes first: its connection to the cart ends with it, so clearing checks
            // and deleting floors below cannot refresh it. It must also go before the workspace it
            // was built on.
            delete panel;
            panel = nullptr;
            for (const OrderTab& tab : cart().tabs())
                if (tab.tableId && tab.tableId->startsWith(QStringLiteral("insp_")))
                    cart().clearTableTab(*tab.tableId);
            for (const Floor& floor : {salle, terrasse})
                if (!floor.id.isEmpty())
                    holders().restaurant().deleteFloor(floor.id);
        }
        workspace.reset();
        // Undoes a theme(true) so that the next test starts light.
        AppTheme::install(AppTheme::lightTheme());
        OrderPanelFloorTest::TearDown();
    }

    // Returns false when the restaurant view does not start or the panel's window is never
    // exposed, so the caller has to check the result before using `panel`.
    bool startFloors(const QList<RestaurantTable>& tables, QSize size = QSize(420, 720))
    {
        if (!startRestaurant())
            return false;
        salle.id = QStringLiteral("floor_insp_a");
        salle.name = QStringLiteral("Salle");
        salle.orderIndex = 8;
        terrasse.id = QStringLiteral("floor_insp_b");
        terrasse.name = QStringLiteral("Terrasse");
        terrasse.orderIndex = 9;
        // Floors are saved before the tables that name them, and the state is loaded again before
        // a floor is selected.
        holders().restaurant().saveFloor(salle);
        holders().restaurant().saveFloor(terrasse);
        for (const RestaurantTable& table : tables)
            holders().restaurant().saveTable(table);
        holders().restaurant().loadRestaurantData(true, true);
        holders().restaurant().selectFloor(salle.id);
        workspace = std::make_unique<FloorPlanWorkspace>(holders().restaurant(), cart(), *settings);
        workspace->hooks.enterTable = [this](const RestaurantTable& t, std::optional<int>) { entered << t.name; };
        workspace->hooks.backToCounter = [this] { ++backToCounter; };
        workspace->setInspectorOpen(true);
        panel = new FloorInspectorPanel(*workspace, view.get());
        FloorPlanTesting::showAsWindow(panel, size, *workspace, holders().restaurant(), [this] { sync(); });
        // The rows depend on open checks, so cart changes have to redraw the panel too.
        QObject::connect(&cart(), &CartProvider::changed, panel, [this] { sync(); });
        sync();
        return QTest::qWaitForWindowExposed(panel);
    }

    void sync()
    {
        workspace->setFrame(FloorPlanTesting::frameOf(holders().restaurant(), ready));
        panel->refresh();
    }

    // Our own tables' rows, by the name they show.
    QHash<QString, FloorServiceCheck> rows()
    {
        QHash<QString, FloorServiceCheck> byName;
        for (const FloorServiceCheck& check : panel->checksModel()->checks())
            if (check.kind == FloorServiceCheck::Kind::counter || check.table.id.startsWith(QStringLiteral("insp_")))
                byName.insert(check.heading(), check);
        return byName;
    }

    // Searches the whole model without the filter of rows(), because the result has to be the real
    // row number. The first match wins; no match fails the test and gives -1.
    int rowOf(const QString& heading)
    {
        const QList<FloorServiceCheck>& checks = panel->checksModel()->checks();
        for (int row = 0; row < checks.size(); ++row)
            if (checks.at(row).heading() == heading)
                return row;
        ADD_FAILURE() << "no row " << heading.toStdString();
        return -1;
    }

    QRect rowRect(const QString& heading) { return panel->checksList()->visualRect(panel->checksModel()->index(rowOf(heading))); }

    void click(const QPoint& at) { QTest::mouseClick(panel->checksList()->viewport(), Qt::LeftButton, {}, at); }

    // The colour of a row's border, at the middle of its left edge.
    QColor borderOf(const QString& heading)
    {
        // The sample is taken one pixel inside the card's edge, halfway down, clear of the
        // corners.
        const QRect card = FloorServiceCheckDelegate::cardRect(rowRect(heading));
        return panel->checksList()->viewport()->grab().toImage().pixelColor(card.left() + 1, card.center().y());
    }

    void theme(bool dark)
    {
        const AppThemeData data = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        AppTheme::install(data);
        panel->setPalette(data.palette);
        sync();
    }

    void picture(const QString& name)
    {
        TestSupport::settleLayouts();
        panel->grab().save(TestSupport::outputDir() + QStringLiteral("/") + name + QStringLiteral(".png"));
    }

    // A ticket at the counter with `lines` sodas, of this service type.
    void counterTicket(const QString& serviceType, int lines)
    {
        cart().openOrSwitchToCounterTab(serviceType, true);
        for (int i = 0; i < lines; ++i)
            addDish(soda);
    }

    // `table`'s check with a steak, the table's stored status left as it was.
    void checkOn(const RestaurantTable& table, bool withLine = true)
    {
        // Remembered before the check is opened, since opening it or adding a dish can change the
        // status. It is written back just when it differs. The table must already be saved, as the
        // lookup is used without a check.
        const TableStatus stored = holders().restaurant().findTableById(table.id)->status;
        cart().openOrSwitchToTableTab(table);
        if (withLine)
            addDish(steak);
        if (holders().restaurant().findTableById(table.id)->status != stored)
            holders().restaurant().updateTableStatus(table.id, stored);
    }

    QList<RestaurantTable> service()
    {
        // The floor ids are spelled out because this list is built as an argument of startFloors,
        // before salle and terrasse have their ids. They must match the ones set there.
        RestaurantTable a1 = tableOn(QStringLiteral("floor_insp_a"), QStringLiteral("A1"), TableStatus::occupied);
        // Seated 95 minutes and 20 seconds ago. The whole minutes stay at 95 for another 40
        // seconds, so a slow test does not tip over to 96.
        a1.seatedAt = QDateTime::currentDateTime().addSecs(-95 * 60 - 20);
        a1.guestCount = 3;
        a1.totalAmount = 120;
        RestaurantTable a2 = tableOn(QStringLiteral("floor_insp_a"), QStringLiteral("A2"), TableStatus::kitchenSent);
        a2.totalAmount = 64.5;
        RestaurantTable b1 = tableOn(QStringLiteral("floor_insp_b"), QStringLiteral("B1"), TableStatus::billRequested);
        // 30 seconds is less than a full minute, which covers a table that has just sat down.
        b1.seatedAt = QDateTime::currentDateTime().addSecs(-30);
        b1.guestCount = 2;
        b1.totalAmount = 88;
        return {a1, a2, tableOn(QStringLiteral("floor_insp_a"), QStringLiteral("A3"), TableStatus::free),
            tableOn(QStringLiteral("floor_insp_a"), QStringLiteral("A4"), TableStatus::free),
            tableOn(QStringLiteral("floor_insp_a"), QStringLiteral("A5"), TableStatus::free), b1};
    }
};
