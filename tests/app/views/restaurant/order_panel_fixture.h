#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>

#include "../sales_screen/sales_screen_fixture.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_view.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/restaurant/widgets/restaurant_order_panel.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

// A table-service restaurant on its floor plan, with dishes that go to different kitchen
// stations; the kitchen tickets are not printed.
class OrderPanelTest : public SalesScreenTest {
protected:
    qint64 steak = 0;
    qint64 soda = 0;
    qint64 water = 0;
    qint64 tiramisu = 0;

    SalesScreen* startRestaurant(QSize size = QSize(1366, 768), const QString& mode = QStringLiteral("restaurant"))
    {
        openShift();
        setting(QStringLiteral("pos_operating_mode"), mode);
        setting(QStringLiteral("pos_kitchen_auto_print"), false);
        // A tap on a free table opens it at once, with its seats as covers.
        setting(QStringLiteral("pos_require_covers_table_open"), false);
        steak = dish(QStringLiteral("Entrecôte grillée"), 145, QStringLiteral("grill"));
        soda = dish(QStringLiteral("Coca-Cola 33cl"), 15, QStringLiteral("bar"));
        water = dish(QStringLiteral("Eau minérale"), 10, QStringLiteral("none"));
        tiramisu = dish(QStringLiteral("Tiramisu maison"), 45, QStringLiteral("dessert"));
        SalesScreen* screen = start(size);
        if (screen) {
            EXPECT_TRUE(waitFor([this] { return !holders().restaurant().tablesForSelectedFloor().isEmpty(); }));
        }
        return screen;
    }

    qint64 dish(const QString& label, double price, const QString& station)
    {
        Product p;
        p.id = ++lastProductId;
        p.ref = QStringLiteral("R") + QString::number(p.id);
        p.label = label;
        p.priceTtc = price;
        p.vatRate = 10;
        p.priceHt = price / 1.1;
        p.stockReel = 100;
        p.category = QStringLiteral("Carte");
        p.kitchenStation = station;
        return upsert(p);
    }

    Product product(qint64 id) { return *people.db->catalog().getProductById(id); }

    void addDish(qint64 id, double quantity = 1, std::optional<CourseType> course = std::nullopt)
    {
        ASSERT_TRUE(cart().addHospitalityProduct(product(id), course, {}, QString(), quantity));
    }

    // The order panel on screen (the one of a layout being replaced is hidden until it goes).
    RestaurantOrderPanel* panel(SalesScreen* screen)
    {
        for (RestaurantOrderPanel* candidate : screen->findChildren<RestaurantOrderPanel*>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    // Waits for the order panel to be on screen.
    RestaurantOrderPanel* shownPanel(SalesScreen* screen)
    {
        EXPECT_TRUE(waitFor([&] { return panel(screen) != nullptr; }));
        return panel(screen);
    }

    // The floor plan on screen, once it is.
    FloorPlanView* floorPlan(SalesScreen* screen)
    {
        for (FloorPlanView* candidate : screen->findChildren<FloorPlanView*>())
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    int rowOf(SalesScreen* screen, const QString& tableId)
    {
        FloorPlanView* view = floorPlan(screen);
        for (int row = 0; view && row < view->model()->rowCount(); ++row)
            if (view->tableAt(row).id == tableId)
                return row;
        ADD_FAILURE() << "no card for table " << tableId.toStdString();
        return -1;
    }

    // Taps the card of the table at `row` of the floor plan.
    RestaurantTable tapTable(SalesScreen* screen, int row)
    {
        FloorPlanView* view = floorPlan(screen);
        EXPECT_NE(view, nullptr);
        if (!view)
            return {};
        const RestaurantTable table = view->tableAt(row);
        const QRect card = view->grid()->visualRect(view->model()->index(row));
        QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {}, card.center());
        return table;
    }

    // Settles the table at `row` as the inspector's table card does.
    void settleFromMenu(SalesScreen* screen, int row)
    {
        FloorPlanView* view = floorPlan(screen);
        ASSERT_NE(view, nullptr);
        view->workspace().settleTable(view->tableAt(row));
    }

    QString notice() { return CartViews::currentNoticeText(view.get()); }

    QList<KitchenOrder> kitchenOrders() { return people.db->kitchen().getKitchenOrders(true); }

    template <typename W = QAbstractButton>
    W* control(QWidget* scope, const QString& name)
    {
        return scope ? scope->findChild<W*>(name) : nullptr;
    }
};

// The order panel over the floor plan's tables, which live where the restaurant state keeps them:
// the process's own database, shared by the program's tests. The tables a test used go back to free.
class OrderPanelFloorTest : public OrderPanelTest {
protected:
    void TearDown() override
    {
        for (const RestaurantTable& table : PosDatabase::instance().hospitality().getTables())
            if (table.status != TableStatus::free || table.totalAmount != 0)
                PosDatabase::instance().hospitality().clearTable(table.id);
        OrderPanelTest::TearDown();
    }

    TableStatus statusOf(const QString& tableId)
    {
        const std::optional<RestaurantTable> table = PosDatabase::instance().hospitality().getTable(tableId);
        EXPECT_TRUE(table.has_value()) << "no table " << tableId.toStdString();
        return table ? table->status : TableStatus::free;
    }

    // The table at `row` of the floor plan, its check opened in the order panel.
    RestaurantTable openTable(SalesScreen* screen, int row)
    {
        EXPECT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
        const RestaurantTable table = tapTable(screen, row);
        EXPECT_NE(shownPanel(screen), nullptr);
        return table;
    }

    // The same, its check holding a steak and two sodas (175,00).
    RestaurantTable openTableWithDishes(SalesScreen* screen, int row)
    {
        const RestaurantTable table = openTable(screen, row);
        addDish(steak);
        addDish(soda, 2);
        return table;
    }
};
