/*
 * Runs the whole sales screen in restaurant, fast-food, supermarket and auto-parts modes, driving
 * it with key presses, clicks and scans as a cashier would. The tests open a shift and write the
 * operating mode before start(), then read the outcome from the screen's workspace, the cart, the
 * kitchen provider or the database. Results are mostly polled with waitFor, because the screen
 * reacts through the event loop. Dialog handlers are registered with onModal before the click or
 * scan that opens the dialog, since they act while it is open.
 */
#include "sales_screen_fixture.h"
#include "../hospitality_test_records.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "views/pos/widgets/auto_parts_lookup_dialog.h"
#include "views/restaurant/combo_builder_dialog.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/sales_screen/hospitality_top_bar.h"
#include "views/sales_screen/kitchen_queue_pill.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_chip_bar.h"
#include "views/widgets/product_grid_notice.h"
#include "core/database/hospitality_store.h"
#include "providers/kitchen_display_provider.h"
#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "views/sales_screen/retail_top_bar.h"

TEST_F(SalesScreenTest, ATableServiceRestaurantOpensOnItsFloorPlanAndF6ShowsTheOrder)
{
    // The shift has to exist before start(): without one, the start-of-day cash dialog comes up
    // and would take the keys meant for the screen.
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->showFloorPlan());
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::floorPlan);
    ASSERT_NE(screen->findChild<HospitalityTopBar*>(), nullptr);
    // The two bars exclude each other: a restaurant must have the hospitality bar and no retail
    // bar at all, not merely a hidden one.
    EXPECT_EQ(screen->findChild<RetailTopBar*>(), nullptr);
    EXPECT_TRUE(named<QPushButton>(screen, QStringLiteral("segmentFloorPlan"))->property("selected").toBool());
    picture(QStringLiteral("sales_screen_restaurant_floor_plan.png"));

    // The key goes to the working content with the focus on it, so F6 is handled as a screen
    // shortcut and not typed into a field.
    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    content->setFocus();
    QTest::keyClick(content, Qt::Key_F6);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(screen->showFloorPlan());
    // A counter tab: the takeaway segment is the selected one.
    ASSERT_TRUE(waitFor([&] {
        // The segment is looked up again on each poll and tested for null, because a rebuilt bar
        // destroys its old buttons.
        auto* takeaway = named<QPushButton>(screen, QStringLiteral("segmentTakeaway"));
        return takeaway && takeaway->property("selected").toBool();
    }));
    picture(QStringLiteral("sales_screen_restaurant_order.png"));
    // Nothing unsent: F6 goes back to the floor plan.
    named(screen, QStringLiteral("salesWorkingContent"))->setFocus();
    QTest::keyClick(named(screen, QStringLiteral("salesWorkingContent")), Qt::Key_F6);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
}

// Covers a mode change on a running screen: the floor plan must give way and the active tab must
// become a takeaway one without a restart.
TEST_F(SalesScreenTest, SwitchingToFastFoodHidesTheFloorPlanAndOpensATakeawayCounterTab)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->showFloorPlan());
    // Writing the store does not by itself tell the running screen anything; loadSettings() then
    // reads the new mode back into the settings object the screen follows.
    ASSERT_TRUE(store.setString(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood")));
    ASSERT_TRUE(settings->loadSettings().success);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(screen->showFloorPlan());
    // The cart's tab is polled separately, since its service type may settle after the workspace
    // has already changed.
    ASSERT_TRUE(waitFor([&] { return cart().activeTab().serviceType == QStringLiteral("takeaway"); }));
}

// A dish whose options must be chosen is not left without a word when this station has no
// options sheet: the cashier is told so, and nothing is added.
// A scanned dish whose options must be chosen goes on the ticket through its sheet, with them;
// a menu through its builder. Closing either adds nothing.
TEST_F(SalesScreenTest, ADishWhoseOptionsMustBeChosenGoesThroughItsSheetAndAMenuThroughItsBuilder)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    Product steak;
    steak.label = QStringLiteral("Entrecôte grillée");
    steak.barcode = QStringLiteral("6110000000123");
    steak.priceTtc = 140;
    steak.priceHt = 140 / 1.1;
    steak.vatRate = 10;
    steak.stockReel = 30;
    steak.category = QStringLiteral("Grillades");
    upsert(steak);
    // The ids "g-cuisson" and "m-saignant" ticked further down belong to this group, so changing
    // the record means changing them too.
    people.db->hospitality().saveModifierGroup(requiredDonenessGroup());
    ComboMenu combo;
    combo.id = QStringLiteral("combo-1");
    combo.name = QStringLiteral("Menu Grill");
    combo.priceTtc = 95;
    // Two default slots are enough here, because the builder is opened and rejected without a
    // choice being made.
    combo.comboSlots = {ComboSlot(), ComboSlot()};
    people.db->hospitality().saveComboMenu(combo);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ProductGrid* grid = nullptr;
    // The assignment inside the condition keeps the grid for the rest of the test; it is tested
    // for null before isVisible() is called on it.
    ASSERT_TRUE(waitFor([&] { return (grid = screen->findChild<ProductGrid*>()) && grid->isVisible(); }));

    // The code is typed into the grid's search field and confirmed with Return, so this takes the
    // search route to the dish.
    const auto scanSteak = [&] {
        grid->searchField()->setText(QStringLiteral("6110000000123"));
        QTest::keyClick(grid->searchField(), Qt::Key_Return);
    };
    // One counter serves both sheet handlers, hence the expected values of 1 after the first scan
    // and 2 after the second.
    int sheets = 0;
    onModal<PosModifierSheet>([](PosModifierSheet* sheet) { sheet->reject(); }, &sheets);
    scanSteak();
    ASSERT_TRUE(waitFor([&] { return sheets == 1; }));
    EXPECT_TRUE(cart().items().isEmpty());

    // Starts false so that the test fails if the handler never gets as far as the first
    // confirmation.
    bool confirmRefused = false;
    onModal<PosModifierSheet>([&](PosModifierSheet* sheet) {
        // Without its doneness the dish is not added; with it, it is.
        sheet->_handleConfirm();
        // Read between the two confirmations: the first, with no option ticked, must leave the
        // sheet open and the cart empty. Checked later, the line added by the second would hide a
        // wrong acceptance.
        confirmRefused = sheet->isVisible() && cart().items().isEmpty();
        sheet->_toggleModifier(QStringLiteral("g-cuisson"), QStringLiteral("m-saignant"));
        sheet->_handleConfirm();
    }, &sheets);
    scanSteak();
    ASSERT_TRUE(waitFor([&] { return sheets == 2 && cart().items().size() == 1; }));
    EXPECT_TRUE(confirmRefused);
    QStringList chosen;
    for (const ProductModifier& option : cart().items().at(0).selectedModifiers)
        chosen << option.name;
    EXPECT_TRUE(chosen.contains(QStringLiteral("Saignant"))) << chosen.join(u',').toStdString();

    int builders = 0;
    onModal<ComboBuilderDialog>([](ComboBuilderDialog* builder) { builder->reject(); }, &builders);
    ProductGridChipBar* combos = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // The bar can exist before its menus are loaded, so the wait also requires it to be
        // visible and to hold at least one chip.
        combos = grid->findChild<ProductGridChipBar*>(QStringLiteral("productGridCombosBar"));
        return combos && combos->isVisible() && !combos->chips().isEmpty();
    }));
    // The chip is hit by position: the click goes to the bar's viewport, at the centre of the
    // rectangle reported for the menu's id.
    QTest::mouseClick(combos->viewport(), Qt::LeftButton, {}, combos->chipRect(QStringLiteral("combo-1")).center());
    ASSERT_TRUE(waitFor([&] { return builders == 1; }));
    // The one line is still the steak added earlier; the rejected builder added nothing.
    EXPECT_EQ(cart().items().size(), 1);
}

// The floor plan setting alone does not turn a shop into a restaurant: with it on, supermarket
// mode still gives the retail bar and the visual workspace.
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

// Checks the pill's count and tooltip, its text helpers, and a hand-over made from the sheet while
// both the bar and the list are redrawn beneath it.
TEST_F(SalesScreenTest, TheKitchenQueueCountsActiveTicketsAndAHandOverTakesOneOut)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    setting(QStringLiteral("pos_pay_first_fastfood_mode"), false);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    // Builds a ticket with a single line that shares its status; the line id derives from the
    // ticket's, so "k1" gets "k1-1".
    auto order = [](const QString& id, const QString& number, KitchenStatus status) {
        KitchenOrder o;
        o.id = id;
        o.orderNumber = number;
        o.orderType = QStringLiteral("kiosk");
        o.status = status;
        KitchenOrderItem line;
        line.id = id + QStringLiteral("-1");
        line.kitchenOrderId = id;
        line.productLabel = QStringLiteral("Burger");
        line.quantity = 2;
        line.status = status;
        o.items = {line};
        return o;
    };
    people.db->kitchen().saveKitchenOrder(order(QStringLiteral("k1"), QStringLiteral(" 07 "), KitchenStatus::ready), true);
    people.db->kitchen().saveKitchenOrder(order(QStringLiteral("k2"), QStringLiteral("08"), KitchenStatus::preparing), true);
    KitchenOrder voidNotice = order(QStringLiteral("k3"), QStringLiteral("09"), KitchenStatus::pending);
    // A void notice is stored like a ticket and is even pending here, yet it must not be counted
    // as work in the kitchen.
    voidNotice.isVoidNotice = true;
    people.db->kitchen().saveKitchenOrder(voidNotice, true);
    // The tickets were written straight to the database, so the provider has to reload before the
    // pill can show them.
    holders().kds().loadOrders();
    auto pill = [&] { return named<QPushButton>(screen, QStringLiteral("sales_active_kitchen_queue_pill")); };
    // Of the three stored tickets, k1 (ready) and k2 (preparing) count and the void notice k3 does
    // not, which gives 2 active, 1 of them ready.
    ASSERT_TRUE(waitFor([&] { return pill() && pill()->isVisible() && pill()->text() == QStringLiteral("Cuisine (2)"); }));
    EXPECT_EQ(pill()->toolTip(), QStringLiteral("1 commande(s) prête(s) à remettre au client (2 active(s) en cuisine)"));
    // The order number is trimmed and the "kiosk" type becomes "Borne", so " 07 " reads "Borne
    // 07".
    EXPECT_EQ(KitchenQueuePill::formatKitchenOrderTitle(order(QStringLiteral("x"), QStringLiteral(" 07 "), KitchenStatus::ready)),
              QStringLiteral("Borne 07"));
    // A quantity a hair under a whole number, as floating-point sums can leave, shows as that
    // number, while a real half such as 1.5 keeps its decimal.
    EXPECT_EQ(KitchenQueuePill::quantityText(0.9999999), QStringLiteral("1"));
    EXPECT_EQ(KitchenQueuePill::quantityText(1.5), QStringLiteral("1.5"));
    picture(QStringLiteral("sales_screen_fastfood_kitchen_pill.png"));

    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        savePicture(sheet, QStringLiteral("kitchen_queue_sheet.png"));
        // The bar is rebuilt under the open sheet (its pill with it), then the kitchen's list
        // changes: the sheet redraws on its own.
        QPointer<QPushButton> shown = pill();
        screen->findChild<HospitalityTopBar*>()->rebuild();
        // No wait here: rebuild() must have destroyed the old pill by the time it returns, which
        // the QPointer shows by turning null.
        EXPECT_TRUE(shown.isNull());
        QPointer<QPushButton> card = named<QPushButton>(sheet, QStringLiteral("kitchen_queue_handover_k2"));
        holders().kds().loadOrders();
        // Both halves matter: the old button must be gone and a new one with the same name
        // present, which proves a redraw and not just an unchanged list.
        EXPECT_TRUE(waitFor([&] { return card.isNull() && named<QPushButton>(sheet, QStringLiteral("kitchen_queue_handover_k2")) != nullptr; }));
        // The button is fetched again because the redraw destroyed the earlier one. Ticket k2 is
        // still being prepared, so this also covers a hand-over before the kitchen marks it ready.
        QTest::mouseClick(named<QPushButton>(sheet, QStringLiteral("kitchen_queue_handover_k2")), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return named<QPushButton>(sheet, QStringLiteral("kitchen_queue_handover_k2")) == nullptr; }));
        sheet->reject();
    }, nullptr, 5000, QStringLiteral("kitchenQueueSheet"));
    QTest::mouseClick(pill(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return pill() && pill()->text() == QStringLiteral("Cuisine (1)"); }));
}

// The sheet is drawn again at every change of the kitchen (and every 15 seconds): the cards stay
// where the cashier scrolled them, so "Remis au client" is tapped on the ticket seen.
TEST_F(SalesScreenTest, TheKitchenSheetKeepsItsScrollAcrossTheKitchensChanges)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    // Fourteen tickets, numbered 10 to 23, make the list taller than the sheet; with too few there
    // would be nothing to scroll.
    for (int i = 0; i < 14; ++i) {
        KitchenOrder ticket;
        ticket.id = QStringLiteral("k%1").arg(i);
        ticket.orderNumber = QStringLiteral("%1").arg(i + 10);
        ticket.orderType = QStringLiteral("kiosk");
        ticket.status = KitchenStatus::preparing;
        KitchenOrderItem line;
        line.id = ticket.id + QStringLiteral("-1");
        line.kitchenOrderId = ticket.id;
        line.productLabel = QStringLiteral("Burger");
        line.quantity = 1;
        line.status = KitchenStatus::preparing;
        ticket.items = {line};
        people.db->kitchen().saveKitchenOrder(ticket, true);
    }
    holders().kds().loadOrders();
    auto pill = [&] { return named<QPushButton>(screen, QStringLiteral("sales_active_kitchen_queue_pill")); };
    ASSERT_TRUE(waitFor([&] { return pill() && pill()->isVisible(); }));

    // These starting values differ and scrolled is 0, so the checks after the click fail if the
    // handler never runs.
    int kept = -1;
    int scrolled = 0;
    QString seen;
    QString after;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        auto* area = sheet->findChild<QScrollArea*>();
        QScrollBar* bar = area->verticalScrollBar();
        // The scroll range stays at 0 until the cards have been laid out, and setting the bar
        // before that would move nothing.
        ASSERT_TRUE(waitFor([&] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
        scrolled = bar->value();
        // Names the ticket at the middle of the view: childAt() gives the innermost widget, the
        // loop climbs to its card, and the card's button name identifies the ticket. Returns an
        // empty string when no card is there.
        const auto underCentre = [&] {
            QWidget* hit = area->viewport()->childAt(area->viewport()->rect().center());
            while (hit && hit->objectName() != QLatin1String("kitchenQueueCard"))
                hit = hit->parentWidget();
            const auto* button = hit ? hit->findChild<QPushButton*>() : nullptr;
            return button ? button->objectName() : QString();
        };
        seen = underCentre();
        // The redraw replaces the scroll area's content widget, so this pointer turning null marks
        // the moment the new cards are in.
        QPointer<QWidget> before = area->widget();
        holders().kds().loadOrders(true);
        EXPECT_TRUE(waitFor([&] { return before.isNull(); }));
        // Lets pending layout and scroll events run, so the position read next is the settled one.
        QCoreApplication::processEvents();
        kept = bar->value();
        after = underCentre();
        sheet->reject();
    }, nullptr, 5000, QStringLiteral("kitchenQueueSheet"));
    QTest::mouseClick(pill(), Qt::LeftButton);
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(kept, scrolled);
    // Without this check, two misses would compare as equal empty strings and the next expectation
    // would pass for nothing.
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(after.toStdString(), seen.toStdString());
}

// A hand-over whose write fails keeps the ticket where it was, every line as it was, and the
// till running: a ready ticket, and one handed over before the kitchen marked it ready.
TEST_F(SalesScreenTest, AHandOverThatCannotBeWrittenKeepsTheTicket)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    ASSERT_NE(start(), nullptr);
    KdsProvider& kds = holders().kds();
    // The same refusal is tried on a ready ticket and on a pending one, and each must come back
    // with its own status.
    for (const KitchenStatus status : { KitchenStatus::ready, KitchenStatus::pending }) {
        SCOPED_TRACE(enumName(status).toStdString());
        // Both passes save the same id "k1", so the previous pass's lines and ticket are cleared
        // first.
        people.db->writer()->execute(QStringLiteral("DELETE FROM kitchen_order_items"));
        people.db->writer()->execute(QStringLiteral("DELETE FROM kitchen_orders"));
        KitchenOrder ticket;
        ticket.id = QStringLiteral("k1");
        ticket.orderNumber = QStringLiteral("07");
        ticket.orderType = QStringLiteral("kiosk");
        ticket.status = status;
        KitchenOrderItem line;
        line.id = QStringLiteral("k1-1");
        line.kitchenOrderId = ticket.id;
        line.productLabel = QStringLiteral("Burger");
        line.quantity = 1;
        line.status = status;
        ticket.items = { line };
        people.db->kitchen().saveKitchenOrder(ticket, true);
        kds.loadOrders();
        // The status is part of the wait because the previous pass leaves one active ticket in the
        // provider: the size alone would already be 1 before the new ticket is loaded.
        ASSERT_TRUE(waitFor([&] { return kds.activeOrders().size() == 1 && kds.activeOrders().first().status == status; }));
        // Makes SQLite abort any UPDATE of kitchen_orders with an error. The lines' table is not
        // blocked, so a hand-over that writes lines first must also undo them.
        people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_kitchen BEFORE UPDATE ON kitchen_orders "
                                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        EXPECT_NO_THROW(KitchenQueuePill::markKitchenOrderHandedOver(kds, *people.db, kds.activeOrders().first()));
        // Dropped inside the loop, since creating a trigger of the same name on the next pass
        // would fail.
        people.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_kitchen"));
        const std::optional<KitchenOrder> stored = people.db->kitchen().getKitchenOrder(QStringLiteral("k1"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->status, status);
        ASSERT_EQ(stored->items.size(), 1u);
        // The line's status is checked apart from the ticket's, to catch a half-written hand-over
        // that changed one and not the other.
        EXPECT_EQ(stored->items.front().status, status);
        // The provider's list in memory must agree with the database: the ticket stays active and
        // unchanged there too.
        ASSERT_EQ(kds.activeOrders().size(), 1);
        EXPECT_EQ(kds.activeOrders().first().status, status);
    }
}

// Back on the floor plan, the table's ticket stays the active one out of sight: the line keys
// and F2's parking leave it alone, and a scanned article shows the ticket it goes to.
TEST_F(SalesScreenTest, OnTheFloorPlanTheLineKeysLeaveTheHiddenTicketAndAScanShowsIt)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    Product water;
    water.label = QStringLiteral("Eau minérale 50 cl");
    water.barcode = QStringLiteral("6111000000014");
    water.priceTtc = 10;
    water.priceHt = 10 / 1.2;
    water.vatRate = 20;
    water.stockReel = 50;
    water.category = QStringLiteral("Boissons");
    // The carton has its own barcode and stands for 6 bottles at 54, against 60 for six bought
    // singly.
    water.packBarcode = QStringLiteral("6111000000021");
    water.packQty = 6;
    water.packPriceTtc = 54;
    upsert(water);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    screen->setShowFloorPlan(false);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    scan(QStringLiteral("6111000000014"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));

    screen->setShowFloorPlan(true);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    content->setFocus();
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Delete, Qt::Key_F2}) {
        QTest::keyClick(content, key);
        // This wait is meant to run out: it gives a delayed key action 300 ms to show itself. A
        // removal or F2's parking would change the number of lines, plus and minus the quantity.
        // The size is tested first, so first() is not called on an empty cart.
        EXPECT_FALSE(waitFor([&] { return cart().items().size() != 1 || cart().items().first().quantity != 1; }, 300)) << key;
    }
    ASSERT_EQ(cart().items().size(), 1);

    scan(QStringLiteral("6111000000014"));
    // The second scan joins the existing line, 1 + 1 = 2, instead of adding another.
    ASSERT_TRUE(waitFor([&] { return cart().items().first().quantity == 2; }));
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);

    // A carton's barcode, which takes the pack's own route, shows it too.
    screen->setShowFloorPlan(true);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
    scan(QStringLiteral("6111000000021"));
    ASSERT_TRUE(waitFor([&] {
        double units = 0;
        // Units are summed over the lines, so the check holds whether or not the carton gets a
        // line of its own: 2 bottles + 6 = 8.
        for (const CartItem& line : cart().items())
            units += line.quantity;
        return units == 8;
    }));
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
}

// An auto-parts counter's vehicle buttons open the vehicle and parts lookup.
TEST_F(SalesScreenTest, AnAutoPartsCountersVehicleButtonsOpenTheLookup)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("autoParts"));
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ProductGrid* grid = nullptr;
    ASSERT_TRUE(waitFor([&] { return (grid = screen->findChild<ProductGrid*>()) && grid->isVisible(); }));
    // The lookup has two entry points, one in the product grid and one in the cart, and both must
    // lead to the same dialog.
    for (const QString& name : {QStringLiteral("productGridVehicleLookupButton"), QStringLiteral("cartVehicleStrip")}) {
        auto* button = screen->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(waitFor([&] { return button->isVisible(); })) << name.toStdString();
        int lookups = 0;
        onModal<AutoPartsLookupDialog>([](AutoPartsLookupDialog* d) { d->reject(); }, &lookups);
        QTest::mouseClick(button, Qt::LeftButton);
        // Also waits until no modal window is left, because a dialog still closing would block the
        // click on the next button.
        ASSERT_TRUE(waitFor([&] { return lookups == 1 && QApplication::activeModalWidget() == nullptr; })) << name.toStdString();
    }
}
