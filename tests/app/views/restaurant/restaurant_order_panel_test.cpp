/*
 * Drives a sales screen with taps and keys and checks that the order panel, the cart and the
 * payment dialog agree. A test usually starts the screen, taps a table or stays at the counter,
 * adds dishes to the active check, and then reads the panel's controls by object name. The panel
 * redraws after the cart has changed, not during the change, so a state is awaited before the next
 * step relies on it, and two tests act in that gap. Running games are kept for the process, which
 * is why several tests bill a session to end it.
 */
#include "order_panel_fixture.h"

#include "core/database/hospitality_store.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "providers/billiard_provider.h"
#include "views/restaurant/widgets/order_panel_line_delegate.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/scan_phone_imei_dialog.h"

namespace {

// Looks through the application's top-level widgets, so it finds the payment whoever opened it. A
// dialog that was closed may still exist until Qt deletes it, hence the test on visibility. The
// result is null when no payment shows, and callers ask again after a reject rather than keep the
// pointer.
PaymentDialog* visiblePayment()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<PaymentDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST_F(OrderPanelTest, ATappedTableOpensItsCheckInTheOrderPanelBesideTheGrid)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->workspace(), SalesScreen::Workspace::floorPlan);
    const RestaurantTable table = tapTable(screen, 3);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_EQ(cart().activeTab().tableId, table.id);
    ASSERT_TRUE(holders().restaurant().selectedTable().has_value());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, table.id);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // The search covers hidden descendants too, so a cart panel that was built and merely hidden
    // would fail here.
    EXPECT_EQ(screen->findChild<CartPanel*>(), nullptr);
    // The expected width comes from the screen's own function, so this checks that the panel takes
    // the computed width, not a fixed figure.
    ASSERT_TRUE(waitFor([&] { return p->width() == SalesScreen::visualPanelWidth(1366, true, false); }));
    EXPECT_FALSE(p->isCompactLayout());
    // An empty check: the placeholder, an idle kitchen button and no payment.
    EXPECT_TRUE(control<QLabel>(p, QStringLiteral("orderPanelEmptyTitle"))->isVisible());
    auto* kitchen = control<QPushButton>(p, QStringLiteral("orderPanelKitchen"));
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->text(), QStringLiteral("Envoyer Cuisine"));
    EXPECT_FALSE(kitchen->isEnabled());
    EXPECT_FALSE(control(p, QStringLiteral("orderPanelSettle"))->isEnabled());
    EXPECT_FALSE(control(p, QStringLiteral("orderPanelQuickCash"))->isVisible());
    EXPECT_TRUE(control(p, QStringLiteral("orderPanelTableStrip"))->text().contains(QStringLiteral("Table ") + table.name));
    picture(QStringLiteral("order_panel_empty_table_1366.png"));

    // Two steaks and one soda make two rows but three articles: the model counts lines, while the
    // kitchen button and the article count add up quantities, 2 + 1 = 3. The drink counts among
    // what is to be sent.
    addDish(steak, 2);
    addDish(soda, 1, CourseType::drinks);
    ASSERT_TRUE(waitFor([&] { return p->linesModel()->rowCount() == 2; }));
    ASSERT_TRUE(waitFor([&] { return kitchen->text() == QStringLiteral("Envoyer Cuisine\n3 à envoyer"); }));
    EXPECT_TRUE(kitchen->isEnabled());
    EXPECT_EQ(control(p, QStringLiteral("orderPanelSettle"))->text(), QStringLiteral("Encaisser\n") + AppTheme::formatCurrency(305));
    EXPECT_EQ(control<QLabel>(p, QStringLiteral("orderPanelAmountDue"))->text(), AppTheme::formatCurrency(305));
    EXPECT_EQ(control<QLabel>(p, QStringLiteral("orderPanelItemCount"))->text(), QStringLiteral("3 articles"));
    EXPECT_EQ(control<QLabel>(p, QStringLiteral("orderPanelVatLabel"))->text(), QStringLiteral("TVA (10%)"));
    EXPECT_EQ(control<QLabel>(p, QStringLiteral("orderPanelTotalCaption"))->text(), QStringLiteral("Total TTC"));
    EXPECT_FALSE(control(p, QStringLiteral("orderPanelEmptyTitle")) && control<QLabel>(p, QStringLiteral("orderPanelEmptyTitle"))->isVisible());

    // Tapping a row selects it in the cart; tapping it again keeps it selected.
    QListView* list = p->lineList();
    // The row's rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the list itself.
    const QRect first = list->visualRect(p->linesModel()->index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_TRUE(waitFor([&] { return cart().selectedItemIndex() == 0; }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    // Waiting for index 0 would succeed at once, as it is selected already. Running the pending
    // events first gives a deselection by the second tap the time to show.
    QApplication::processEvents();
    EXPECT_EQ(cart().selectedItemIndex(), 0);
    picture(QStringLiteral("order_panel_table_two_lines_1366.png"));

    // "Encaisser" opens the payment of the check.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelSettle")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return visiblePayment() != nullptr; }));
    // Rejecting abandons the payment, and the check must keep its two lines for the last assertion
    // of this test.
    visiblePayment()->reject();
    ASSERT_TRUE(waitFor([] { return visiblePayment() == nullptr; }));

    // The strip and "Salle" lead back to the floor plan; the check stays.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
    EXPECT_EQ(cart().activeTab().items.size(), 2);
}

TEST_F(OrderPanelTest, TheFloorPlansCounterAndSettleActionsChooseTheCheck)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // Read while the floor plan is up, because the tap on the next line leaves it for the order
    // layout.
    const RestaurantTable other = floorPlan(screen)->tableAt(1);
    const RestaurantTable table = tapTable(screen, 0);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    // This steak makes the difference at the end: settling the table that holds a line opens a
    // payment, settling the other one, still empty, goes to its check.
    addDish(steak);
    screen->setShowFloorPlan(true);
    // The floor plan is looked up again after each return to it, and no pointer from an earlier
    // showing is reused.
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));

    // Back to the counter: the selection goes, a takeaway counter check comes to the front.
    QTest::mouseClick(named<QPushButton>(screen, QStringLiteral("floorPlanBackToCounter")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_FALSE(cart().activeTab().isTableOrder());
    EXPECT_EQ(cart().activeTab().serviceType, QStringLiteral("takeaway"));
    EXPECT_FALSE(holders().restaurant().selectedTable().has_value());
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // A counter check pays from the quick bar; two checks give the switcher.
    ASSERT_TRUE(waitFor([&] { return control(p, QStringLiteral("orderPanelQuickCash"))->isVisible(); }));
    EXPECT_EQ(control(p, QStringLiteral("orderPanelPay"))->text(), QStringLiteral("Payer / Carte"));
    EXPECT_FALSE(control(p, QStringLiteral("orderPanelKitchen"))->isVisible());
    EXPECT_TRUE(control<QWidget>(p, QStringLiteral("orderPanelSwitcher"))->isVisible());
    EXPECT_TRUE(control(p, QStringLiteral("orderPanelCallNumber"))->text().contains(QStringLiteral("Commande ")));
    picture(QStringLiteral("order_panel_counter_with_switcher_1366.png"));

    // Settling an empty table returns to the order layout on its check.
    screen->setShowFloorPlan(true);
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    // The row is found from the table's id at the moment of use, so the test does not depend on
    // the order of the floor plan staying as it was when the table was read.
    settleFromMenu(screen, rowOf(screen, other.id));
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    EXPECT_TRUE(cart().activeTab().isTableOrder());
    EXPECT_EQ(cart().activeTab().tableId, other.id);
    EXPECT_EQ(visiblePayment(), nullptr);

    // Settling the table with a line starts its payment and leaves the floor plan shown.
    screen->setShowFloorPlan(true);
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    settleFromMenu(screen, rowOf(screen, table.id));
    ASSERT_TRUE(waitFor([] { return visiblePayment() != nullptr; }));
    EXPECT_EQ(cart().activeTab().tableId, table.id);
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::floorPlan);
    // Closing the payment here keeps it from outliving the test as a visible top-level window,
    // where a later search for a payment would find it.
    visiblePayment()->reject();
    ASSERT_TRUE(waitFor([] { return visiblePayment() == nullptr; }));
}

// Holds the width at 400 and moves the height across the limit by a single pixel, 460 then 459,
// and back up to 600, so that the change of layout is checked in both directions.
TEST_F(OrderPanelTest, FromHeight460ThePanelIsTallAndBelowItScrollsAsOneColumn)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    tapTable(screen, 0);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    addDish(steak, 2);
    addDish(soda, 1, CourseType::drinks);
    addDish(water, 1, CourseType::drinks);
    addDish(tiramisu, 1, CourseType::dessert);

    // A second panel, child of the screen but placed in no layout, so that resize alone sets its
    // size. It shows the same active check as the screen's own panel, hence the four rows awaited
    // below. It is raised to lie above its siblings.
    auto* free = new RestaurantOrderPanel({}, {}, screen);
    free->raise();
    free->resize(400, 460);
    free->show();
    ASSERT_TRUE(waitFor([&] { return free->linesModel()->rowCount() == 4; }));
    EXPECT_FALSE(free->isCompactLayout());
    free->resize(400, 459);
    ASSERT_TRUE(waitFor([&] { return free->isCompactLayout(); }));
    auto* scroll = control<QScrollArea>(free, QStringLiteral("orderPanelCompactScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isVisible());
    // The rows take their full height; the column scrolls instead of the list.
    int rows = 0;
    // The sum of the four row heights is what the list needs to show its rows without scrolling. A
    // list that were lower would scroll inside a column that scrolls already.
    for (int row = 0; row < 4; ++row)
        rows += free->lineList()->sizeHintForRow(row);
    EXPECT_EQ(free->lineList()->height(), rows);
    EXPECT_TRUE(waitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    // The scroll bar narrows the rows: the selected line's buttons still show their captions whole.
    auto* hold = control<QPushButton>(free, QStringLiteral("orderLineHold"));
    ASSERT_TRUE(waitFor([&] { return hold->isVisible(); }));
    // Widths are compared only after the layouts have settled: the scroll bar takes its share of
    // the width first, and a button measured before that would still have its earlier size.
    TestSupport::settleLayouts();
    for (const char* name : {"orderLineDiscount", "orderLineComp", "orderLineHold", "orderLineCourse"}) {
        auto* button = control<QPushButton>(free, QString::fromLatin1(name));
        // A button at least as wide as its size hint has room for its caption. The name goes into
        // the message, as the four buttons share this one line.
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
    }
    pictureOf(free, QStringLiteral("order_panel_compact_459.png"));
    // The same scroll area is examined after the change, so it has to be hidden by the return to
    // the tall layout and not deleted.
    free->resize(400, 600);
    ASSERT_TRUE(waitFor([&] { return !free->isCompactLayout(); }));
    EXPECT_FALSE(scroll->isVisible());
    pictureOf(free, QStringLiteral("order_panel_tall_600.png"));
    // Deleted while the screen still lives: Qt takes the panel out of its parent's children, so
    // the screen will not delete it a second time.
    delete free;
}

// The window is 470 high, less than the 540 the panel keeps, so the panel scrolls as a block
// inside an outer area. Because 540 is above the 460 limit of the compact layout, the panel stays
// tall although the window is short.
TEST_F(OrderPanelTest, AShortWindowPutsThePanelInAScrollAreaOf540)
{
    SalesScreen* screen = startRestaurant(QSize(1000, 470));
    ASSERT_NE(screen, nullptr);
    // Turns to the order layout without choosing a table, as the panel is wanted here and the
    // check does not matter.
    screen->setShowFloorPlan(false);
    ASSERT_NE(shownPanel(screen), nullptr);
    auto* scroll = named<QScrollArea>(screen, QStringLiteral("orderPanelScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(panel(screen)->height(), 540);
    EXPECT_EQ(scroll->width(), SalesScreen::visualPanelWidth(1000, true, false));
    EXPECT_FALSE(panel(screen)->isCompactLayout());
    picture(QStringLiteral("order_panel_short_window_1000x470.png"));
}

TEST_F(OrderPanelTest, AFastFoodCounterShowsPayFirstAndTheParkedTicketsFromAnEmptyCheck)
{
    // Set before the screen is built, so that the panel is drawn with this mode from the start.
    setting(QStringLiteral("pos_pay_first_fastfood_mode"), true);
    SalesScreen* screen = startRestaurant(QSize(1280, 800), QStringLiteral("fastFood"));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // Without a floor plan the utility row parks and voids instead of leading to the tables.
    EXPECT_FALSE(control<QWidget>(p, QStringLiteral("orderPanelUtilSalle"))->isVisible());
    ASSERT_TRUE(control(p, QStringLiteral("orderPanelUtilPark"))->isVisible());
    // Buttons show "&" written twice in their text.
    EXPECT_EQ(control(p, QStringLiteral("orderPanelPay"))->text(), QStringLiteral("Encaisser && Cuisine"));
    EXPECT_FALSE(control(p, QStringLiteral("orderPanelBackToTables"))->isVisible());
    int seen = 0;
    // The handler is set before the click that opens the dialog, so it can answer as soon as the
    // dialog shows. It adds to the counter given to it, which the test then awaits to know that
    // the dialog really came.
    onModal<ParkedOrdersDialog>([](ParkedOrdersDialog* dialog) { dialog->reject(); }, &seen);
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilPark")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return seen == 1; }));

    addDish(steak);
    // The line break in the quick cash caption is the sign awaited that the panel has been redrawn
    // with the dish. The checks that follow look at that new state.
    ASSERT_TRUE(waitFor([&] { return control(p, QStringLiteral("orderPanelQuickCash"))->text().contains(u'\n'); }));
    // A check with lines is parked from the same button.
    EXPECT_TRUE(control(p, QStringLiteral("orderPanelUtilPark"))->isEnabled());
    // The delivery channel shows its information line.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelChannel_delivery")), Qt::LeftButton);
    // Two waits in order: the tap changes the cart's service type first, and the panel shows the
    // information line as a result of it.
    ASSERT_TRUE(waitFor([&] { return cart().activeTab().serviceType == QStringLiteral("delivery"); }));
    ASSERT_TRUE(waitFor([&] { return control(p, QStringLiteral("delivery_info_bar"))->isVisible(); }));
    EXPECT_TRUE(control(p, QStringLiteral("delivery_info_bar"))->text().contains(QStringLiteral("\nConfigurer adresse, livreur && source")));
    picture(QStringLiteral("order_panel_fastfood_delivery_1280.png"));
}

TEST_F(OrderPanelTest, TheCallNumberAndTheCoversAreChangedFromTheStrips)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    tapTable(screen, 0);
    ASSERT_TRUE(waitFor([&] { return panel(screen) != nullptr; }));
    RestaurantOrderPanel* p = shownPanel(screen);
    int seen = 0;
    // The cover picker and the call number dialog share the type PosDialogShell, so each handler
    // is given an object name to tell its dialog from the other.
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        savePicture(dialog, QStringLiteral("order_panel_cover_picker.png"));
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(control(dialog, QStringLiteral("orderPanelCoverPlus")), Qt::LeftButton);
        QTest::mouseClick(control(dialog, QStringLiteral("orderPanelCoverOk")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelCoverPicker"));
    // The count is read before the tap on the covers, since the picker's handler changes it as
    // soon as the dialog opens.
    const qint64 before = cart().activeTab().guestCount;
    QTest::mouseClick(control(p, QStringLiteral("orderPanelCovers")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return seen == 1; }));
    // The picker starts from the present count held between 1 and 99, and ten taps on plus stop at
    // 50. From 0 covers it starts at 1 and gives 11, from 4 it gives 14, and from 45 the sum of 55
    // is cut to 50.
    EXPECT_EQ(cart().activeTab().guestCount, std::min<qint64>(std::clamp<qint64>(before, 1, 99) + 10, 50));
    // The strip is compared with the cart's own count, so this shows that the new figure reached
    // the label, whatever it is.
    ASSERT_TRUE(waitFor([&] {
        return TestSupport::shownText(control(p, QStringLiteral("orderPanelCovers"))->text()).endsWith(QString::number(cart().activeTab().guestCount) + QStringLiteral(" couv."));
    }));

    // A counter check: the number typed with blanks around it is kept trimmed.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelChannel_takeaway")), Qt::LeftButton);
    // Choosing takeaway on a table's check brings a check without a table to the front. The call
    // number can be asked for only after that, when its button shows.
    ASSERT_TRUE(waitFor([&] { return !cart().activeTab().isTableOrder(); }));
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("orderPanelCallNumberField"));
        field->setText(QStringLiteral("  Chevalet 14 "));
        QTest::mouseClick(control(dialog, QStringLiteral("orderPanelCallNumberSave")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelCallNumberDialog"));
    ASSERT_TRUE(waitFor([&] { return control(p, QStringLiteral("orderPanelCallNumber"))->isVisible(); }));
    QTest::mouseClick(control(p, QStringLiteral("orderPanelCallNumber")), Qt::LeftButton);
    // The counter of handled dialogs is shared with the cover picker above, so the second dialog
    // brings it to 2.
    ASSERT_TRUE(waitFor([&] { return seen == 2; }));
    EXPECT_EQ(cart().activeTab().callNumber, QStringLiteral("Chevalet 14"));
}

// Needs no screen, cart or fixture: the functions under test are static and work on tabs and
// kitchen orders filled in by hand.
TEST(OrderPanelTexts, ShortLabelsOrderLabelsAndDispatchMessages)
{
    // One check and the two labels expected for it. An absent table or call number is a null
    // optional, which differs from an empty text.
    struct Case {
        std::optional<QString> tableId, tableName, callNumber;
        QString title, shortLabel, orderLabel;
    };
    // The short label makes "T12" of "12" and of "Table 12" alike, and leaves "Terrasse 3" as it
    // is. The order label instead puts "Table " or "Commande " before the text exactly as stored:
    // "Table 12" gives "Table Table 12", and " #007 " keeps its blanks. With neither a table nor a
    // number, the tab's title stands in for them.
    const QList<Case> cases = {
        {QStringLiteral("t1"), QStringLiteral("12"), std::nullopt, QStringLiteral("T"), QStringLiteral("T12"), QStringLiteral("Table 12")},
        {QStringLiteral("t2"), QStringLiteral("Table 12"), std::nullopt, QStringLiteral("T"), QStringLiteral("T12"), QStringLiteral("Table Table 12")},
        {QStringLiteral("t3"), QStringLiteral("Terrasse 3"), std::nullopt, QStringLiteral("T"), QStringLiteral("Terrasse 3"), QStringLiteral("Table Terrasse 3")},
        {QStringLiteral("t4"), QStringLiteral("table "), std::nullopt, QStringLiteral("T"), QStringLiteral("Table"), QStringLiteral("Table table ")},
        {std::nullopt, std::nullopt, QStringLiteral(" #007 "), QStringLiteral("Sur Place #007"), QStringLiteral("#007"), QStringLiteral("Commande  #007 ")},
        {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Ticket 3"), QStringLiteral("Ticket 3"), QStringLiteral("Commande Ticket 3")},
    };
    for (const Case& c : cases) {
        OrderTab tab(QStringLiteral("tab"), c.title);
        tab.tableId = c.tableId;
        tab.tableName = c.tableName;
        tab.callNumber = c.callNumber;
        tab.title = c.title;
        EXPECT_EQ(RestaurantOrderPanel::shortTabLabel(tab), c.shortLabel) << c.title.toStdString();
        EXPECT_EQ(RestaurantOrderPanel::orderLabel(tab), c.orderLabel) << c.title.toStdString();
    }
    // Builds a kitchen order that carries quantities alone, as these and the number of orders are
    // what changes between the two messages below.
    auto order = [](std::initializer_list<double> quantities) {
        KitchenOrder o;
        for (double q : quantities) {
            KitchenOrderItem item;
            item.quantity = q;
            o.items.push_back(item);
        }
        return o;
    };
    // Half an article counts as one: 0.5 gives "1 art.". In the second message 2 + 1.5 + 1 = 4.5
    // gives "5 art.", and the two orders give "2 postes". Rounding halves to the even number would
    // give 0 and 4 instead, and the cases would fail. The plural of "poste" follows the number of
    // orders.
    EXPECT_EQ(RestaurantOrderPanel::dispatchMessage(QStringLiteral("Table 4"), {order({0.5})}),
              QStringLiteral("Table 4 envoyée en cuisine (1 art. • 1 poste)"));
    EXPECT_EQ(RestaurantOrderPanel::dispatchMessage(QStringLiteral("Commande #002"), {order({2, 1.5}), order({1})}),
              QStringLiteral("Commande #002 envoyée en cuisine (5 art. • 2 postes)"));
}

TEST_F(OrderPanelTest, TheMobileCartSheetOfAHospitalityTillHoldsTheOrderPanel)
{
    SalesScreen* screen = startRestaurant(QSize(800, 600), QStringLiteral("fastFood"));
    ASSERT_NE(screen, nullptr);
    // A window of 800 x 600 selects the mobile layout, where the panel is reached through a sheet
    // and not shown beside the products.
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::mobile; }));
    addDish(steak);
    int seen = 0;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        auto* inside = sheet->findChild<RestaurantOrderPanel*>();
        // EXPECT and not ASSERT: an ASSERT would return from the handler before the reject at its
        // end and leave the sheet open. The test goes on after a failure, which is why the pointer
        // is checked again before it is used below.
        EXPECT_NE(inside, nullptr);
        EXPECT_EQ(sheet->options().title, QStringLiteral("Commande en cours"));
        EXPECT_TRUE(waitFor([&] { return inside && inside->linesModel()->rowCount() == 1; }));
        savePicture(sheet, QStringLiteral("order_panel_mobile_sheet_800x600.png"));
        sheet->reject();
    }, &seen, 5000, QStringLiteral("mobile_pos_cart_sheet"));
    auto* summary = named<QPushButton>(screen, QStringLiteral("mobileCartSummary"));
    ASSERT_NE(summary, nullptr);
    QTest::mouseClick(summary, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return seen == 1; }));
}

TEST_F(OrderPanelTest, AGameOnTheTableIsPutOnItsCheckBeforeItIsPaid)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = tapTable(screen, 5);
    holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Samira"), 0);
    // Puts the running game on the table's check and returns the amount it wrote, which must equal
    // the line's total. The return value is compared with the cart, so a line written with another
    // price would be noticed.
    const double amount = holders().billiard().syncSessionLineIntoCart(table, std::nullopt);
    EXPECT_GT(amount, 0);
    EXPECT_EQ(cart().activeTab().tableId, table.id);
    ASSERT_EQ(cart().items().size(), 1);
    // The start of the reference is what marks the line as a leisure one among ordinary dishes.
    EXPECT_TRUE(cart().items().first().product.ref.startsWith(QStringLiteral("LOISIR-")));
    EXPECT_DOUBLE_EQ(cart().items().first().totalTtc(), amount);
    // Asked again before payment, the line is replaced, not added.
    holders().billiard().syncSessionLineIntoCart(table, std::nullopt);
    EXPECT_EQ(cart().items().size(), 1);
    holders().billiard().markSessionBilledForTable(table.id, QStringLiteral("TK-1")); // the leisure tables are the process's
}

// The floor plan's "Encaisser la table" and F12 start the payment without the order panel: the
// game's time must be on the check all the same, since the payment then bills the session.
TEST_F(OrderPanelTest, EveryWayOfPayingATablePutsItsRunningGameOnTheCheck)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = tapTable(screen, 5);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    addDish(soda, 1, CourseType::drinks);
    holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Samira"), 0);
    // Taken once and compared in both rounds below. The session is billed per game, so the amount
    // is expected to stay the same during the moments the test takes.
    const double game = holders().billiard().sessionForTable(table.id)->calculateCurrentAmount(QDateTime::currentDateTime());
    ASSERT_GT(game, 0);
    // Reads the active check afresh at each call and returns a copy, so the result stays valid
    // when the line in the cart is replaced. It gives nothing when the check holds no game line.
    const auto timeLine = [&]() -> std::optional<CartItem> {
        for (const CartItem& line : cart().activeTab().items)
            if (BilliardProvider::_isSyntheticBilliardCartItem(line))
                return line;
        return std::nullopt;
    };

    // The order of the rounds matters: the first must find no game line on the check and leaves
    // one behind, which the second needs to show that the line is replaced.
    for (const bool fromFloorPlan : { true, false }) {
        SCOPED_TRACE(fromFloorPlan ? "Encaisser la table" : "F12");
        // The second round finds the line the first one left (its payment abandoned): it is
        // replaced, never doubled.
        EXPECT_EQ(bool(timeLine()), !fromFloorPlan);
        if (fromFloorPlan) {
            screen->setShowFloorPlan(true);
            ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
            settleFromMenu(screen, rowOf(screen, table.id));
        } else {
            // The key is sent to the top-level window, so no button of the order panel takes part
            // in this way of paying.
            QTest::keyClick(screen->window(), Qt::Key_F12);
        }
        ASSERT_TRUE(waitFor([] { return visiblePayment() != nullptr; }));
        EXPECT_EQ(cart().activeTab().tableId, table.id);
        ASSERT_TRUE(timeLine());
        EXPECT_DOUBLE_EQ(timeLine()->totalTtc(), game);
        // The soda and one game line. A second round that added its line to the first one's would
        // make three.
        EXPECT_EQ(cart().activeTab().items.size(), 2);
        // Abandoning the payment leaves the session running and its line on the check, the state
        // the next round starts from.
        visiblePayment()->reject();
        ASSERT_TRUE(waitFor([] { return visiblePayment() == nullptr; }));
    }
    holders().billiard().markSessionBilledForTable(table.id, QStringLiteral("TK-1")); // the leisure tables are the process's
}

TEST_F(OrderPanelTest, AGameOnTheTableShowsItsBannerOnlyWithTheBilliardAddOn)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = tapTable(screen, 5);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // The banner exists from the start and is shown or hidden later, so one pointer serves the
    // whole test.
    QWidget* banner = control<QWidget>(p, QStringLiteral("orderPanelBilliardBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    // Nothing is put on the check here: the start of the session by itself has to bring up the
    // banner. The session returned is kept because its table's kind decides the first word
    // expected.
    const BilliardSession session =
        holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 1, QStringLiteral("Samira"), 0);
    ASSERT_TRUE(waitFor([&] { return banner->isVisible(); }));
    // The banner names the kind of the session's table.
    const QString kind = session.tableKind == TableKind::billiardPool ? QStringLiteral("Billard")
                         : session.tableKind == TableKind::dining     ? QStringLiteral("Table")
                                                                      : QString();
    // Only the start of the text is compared. What follows the last colon is left open, so the
    // amount is not checked here.
    EXPECT_TRUE(control<QLabel>(p, QStringLiteral("orderPanelBilliardText"))->text().startsWith(kind + QStringLiteral(" · 1 partie\nJeu en cours : ")));
    picture(QStringLiteral("order_panel_billiard_banner.png"));
    // A counter check never shows it.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelChannel_takeaway")), Qt::LeftButton);
    // The session is still running at this point. The banner has to go because the check in front
    // no longer belongs to the table.
    ASSERT_TRUE(waitFor([&] { return !cart().activeTab().isTableOrder(); }));
    ASSERT_TRUE(waitFor([&] { return !banner->isVisible(); }));
}

// A billiard hall's commonest sale: the table's check holds nothing yet but its running game. Its
// pay button takes it as it takes any check, the game's time put on it as the payment opens.
TEST_F(OrderPanelTest, ATableCheckHoldingOnlyItsRunningGameCanBePaid)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = tapTable(screen, 5);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(cart().activeTab().items.isEmpty());
    holders().billiard().markSessionBilledForTable(table.id, QStringLiteral("TK-0")); // the leisure tables are the process's: a game another test left
    QWidget* settle = control(p, QStringLiteral("orderPanelSettle"));
    // The starting point for what follows: with no line and no game the button is off, so its
    // coming on later can be due only to the session.
    EXPECT_FALSE(settle->isEnabled());
    holders().billiard().startSession(table, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Samira"), 0);
    const double game = holders().billiard().sessionForTable(table.id)->calculateCurrentAmount(QDateTime::currentDateTime());
    ASSERT_GT(game, 0);
    ASSERT_TRUE(waitFor([&] { return settle->isEnabled(); }));
    // The running game enables the button without adding a line. The line appears on the check
    // when the payment opens, as the loop below shows.
    EXPECT_TRUE(cart().activeTab().items.isEmpty());
    picture(QStringLiteral("order_panel_check_with_only_a_game.png"));

    // The panel offers a different pay button with the quick bar on than with it off, and a check
    // with only a game must be payable from either.
    for (const bool quickBar : { false, true }) {
        SCOPED_TRACE(quickBar ? "Payer / Carte" : "Encaisser");
        SettingsUpdate update;
        update.quickBarCashMode = quickBar;
        ASSERT_TRUE(holders().settings().saveSettings(update).success);
        QWidget* pay = control(p, quickBar ? QStringLiteral("orderPanelPay") : QStringLiteral("orderPanelSettle"));
        // The saved setting reaches the panel after a redraw, so the button of the new layout is
        // awaited before it is clicked. A click on a hidden or disabled button would open nothing.
        ASSERT_TRUE(waitFor([&] { return pay->isVisible() && pay->isEnabled(); }));
        if (quickBar) {
            EXPECT_TRUE(control(p, QStringLiteral("orderPanelQuickCash"))->isEnabled());
        }
        QTest::mouseClick(pay, Qt::LeftButton);
        ASSERT_TRUE(waitFor([] { return visiblePayment() != nullptr; }));
        EXPECT_EQ(cart().activeTab().tableId, table.id);
        ASSERT_EQ(cart().activeTab().items.size(), 1);
        EXPECT_TRUE(BilliardProvider::_isSyntheticBilliardCartItem(cart().activeTab().items.first()));
        // The game is the sole line, so the amount due for the check is exactly the amount of the
        // game worked out before the payment.
        EXPECT_DOUBLE_EQ(cart().amountDueTtc(), game);
        visiblePayment()->reject();
        ASSERT_TRUE(waitFor([] { return visiblePayment() == nullptr; }));
        // Takes the game line off again, so that the second round also starts from a check holding
        // nothing but the session. After the loop it leaves the check empty; with the line still
        // there, the pay button would have a line to sell and stay enabled.
        cart().replaceTabLines(cart().activeTab().id, {});
    }
    // Once the game has ended, an empty check has nothing to pay.
    holders().billiard().markSessionBilledForTable(table.id, QStringLiteral("TK-1")); // the leisure tables are the process's
    // The quick bar is still on from the second round, which is why its two buttons are the ones
    // examined here.
    ASSERT_TRUE(waitFor([&] { return !control(p, QStringLiteral("orderPanelPay"))->isEnabled(); }));
    EXPECT_FALSE(control(p, QStringLiteral("orderPanelQuickCash"))->isEnabled());
}

// Three checks: the first table's with a steak, an empty counter ticket, and the second table's
// in front, empty.
class OrderPanelTabsTest : public OrderPanelTest {
protected:
    // Hands its results back through references and returns nothing, because the ASSERT macros
    // need a void function. A failed ASSERT ends this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void openTwoTablesAndACounter(SalesScreen*& screen, RestaurantTable& second)
    {
        screen = startRestaurant();
        ASSERT_NE(screen, nullptr);
        tapTable(screen, 0);
        ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
        addDish(steak);
        // Added after the first table's check, so that the counter ticket comes to lie between the
        // two tables. The tests rely on this order and address the ticket by its place, 1.
        cart().addNewTab();
        cart().addNewTab();
        screen->setShowFloorPlan(true);
        ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
        second = tapTable(screen, 1);
        ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    }
};

// The tabs moved since the strip was drawn (a check paid on another station went): an empty
// counter ticket's cross closes that ticket, never the table's check now at its place.
TEST_F(OrderPanelTabsTest, ACounterTicketsCrossClosesItEvenAfterTheTabsMoved)
{
    SalesScreen* screen = nullptr;
    RestaurantTable second;
    ASSERT_NO_FATAL_FAILURE(openTwoTablesAndACounter(screen, second));
    addDish(soda);
    // [first table, counter, second table]
    ASSERT_EQ(cart().tabs().size(), 3);
    ASSERT_EQ(cart().tabs().at(2).tableId, second.id);
    // The counter ticket is brought to the front, and the cross numbered 1 is awaited before
    // anything moves.
    cart().selectTab(1);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] { return p->findChild<QPushButton*>(QStringLiteral("orderPanelTabClose_1")) != nullptr; }));
    // The id is kept because the place of the ticket is about to change, and the id is what
    // identifies it afterwards.
    const QString counter = cart().tabs().at(1).id;
    QPushButton* cross = p->findChild<QPushButton*>(QStringLiteral("orderPanelTabClose_1"));
    // The removal moves the ticket from 1 to 0 and the second table from 2 to 1. No events may run
    // between here and the click, or the strip could be redrawn and the case would be lost.
    cart().closeTab(0); // not drawn again yet: the second table's check is now at 1
    ASSERT_EQ(cart().tabs().at(1).tableId, second.id);
    QTest::mouseClick(cross, Qt::LeftButton);
    EXPECT_EQ(cart().indexOfTab(counter), -1);
    ASSERT_EQ(cart().tabs().size(), 1);
    EXPECT_EQ(cart().tabs().at(0).tableId, second.id);
    // The store is asked as well as the cart: a check closed by mistake would also be gone as the
    // table's open order.
    EXPECT_TRUE(people.db->hospitality().getOpenOrderTabForTable(second.id).has_value());
}

// Between a change of the cart and the redraw that follows it, a tap names what was drawn
// under the finger: the chip's check, the row's line, not whatever is now at their place.
TEST_F(OrderPanelTabsTest, ATapBeforeTheRedrawNamesTheCheckAndTheLineDrawn)
{
    SalesScreen* screen = nullptr;
    RestaurantTable second;
    ASSERT_NO_FATAL_FAILURE(openTwoTablesAndACounter(screen, second));
    addDish(steak);
    addDish(soda, 1, CourseType::drinks);
    addDish(tiramisu, 1, CourseType::dessert);
    // [first table, counter, second table], the second table's check in front
    ASSERT_EQ(cart().tabs().size(), 3);
    ASSERT_EQ(cart().activeTab().tableId, second.id);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] { return p->linesModel()->rowCount() == 3 && p->findChild<QPushButton*>(QStringLiteral("orderPanelTabChip_1")); }));

    QListView* list = p->lineList();
    // The point is taken before the line is removed, while the list still shows the soda in the
    // second row.
    const QPoint sodaRow = list->visualRect(p->linesModel()->index(1)).center();
    const QString sodaLine = cart().items().at(1).lineId.value_or(QString());
    // The soda moves from 1 to 0 and the tiramisu from 2 to 1. A tap resolved by row number would
    // select index 1, so the index 0 expected below proves that the line itself was looked up.
    cart().removeItem(0); // not drawn again yet: the tiramisu is now at the soda's place
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sodaRow);
    ASSERT_EQ(cart().selectedItemIndex(), 0);
    EXPECT_EQ(cart().items().at(0).lineId.value_or(QString()), sodaLine);
    // Lets the redraw catch up before the second half, so that the chip is fetched from the strip
    // as it then stands.
    QApplication::processEvents();

    const QString counter = cart().tabs().at(1).id;
    QPushButton* chip = p->findChild<QPushButton*>(QStringLiteral("orderPanelTabChip_1"));
    // The same shift for the tabs: the counter goes from 1 to 0 and the second table from 2 to 1.
    // A chip that used its number would bring the table's check to the front.
    cart().closeTab(0); // not drawn again yet: the second table's check is now at 1
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(cart().activeTab().id, counter);
}

// The payment takes the active check: another one put in front while a phone's number was asked
// (a tablet's merge, a check paid elsewhere) is not paid with its own phones unasked.
TEST_F(OrderPanelTest, ThePaymentAfterThePhoneNumbersIsForTheCheckTheyWereAskedFor)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    Product phone = product(dish(QStringLiteral("Smartphone Redmi 13"), 1499, QStringLiteral("none")));
    // The dish is created first, then saved again with the flag that makes the sale ask for an
    // IMEI.
    phone.trackImei = true;
    upsert(phone);
    tapTable(screen, 0);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    addDish(steak);
    // Dishes go to the active check, so the new tab receives the phone and the table's check at 0
    // keeps its steak.
    cart().addNewTab();
    addDish(phone.id);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    int asked = 0;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        // Changes the active check while the dialog is still open, before the number is submitted.
        // The number must be accepted for the payment step to be reached: it has fifteen digits
        // and a Luhn sum of 70, a multiple of 10.
        cart().selectTab(0);
        d->slotField(0)->setText(QStringLiteral("356938035643809"));
        d->_submitImei();
    }, &asked);
    QTest::mouseClick(control(p, QStringLiteral("orderPanelSettle")), Qt::LeftButton);
    // Checked without waiting, as the dialog has to be answered by the time the click returns.
    EXPECT_EQ(asked, 1);
    // Gives a payment that was queued the chance to open, since the absence checked next would
    // otherwise prove little.
    QApplication::processEvents();
    EXPECT_EQ(visiblePayment(), nullptr);
    EXPECT_EQ(notice(), QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."));
}

// A line's amount is money: a banquet's figure under a long currency symbol keeps all its digits, in
// its widened column or, on a narrow panel, in a smaller font; the label gives way.
TEST_F(OrderPanelTest, ALargeLineAmountKeepsAllItsDigits)
{
    setting(QStringLiteral("pos_currency"), QStringLiteral("MAD"));
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // At 90 a piece, the 1500 added below make the 135000 whose digits must all fit.
    const qint64 banquet = dish(QStringLiteral("Menu banquet mariage"), 90, QStringLiteral("grill"));
    tapTable(screen, 0);
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    addDish(banquet, 1500);
    // An ordinary line beside the large one, to compare the width of its amount column.
    addDish(soda);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] { return p->linesModel()->rowCount() == 2; }));
    // Stops the test if the currency setting has not taken effect: the widths below mean something
    // only for this long text.
    ASSERT_EQ(AppTheme::formatCurrency(135000), QStringLiteral("135 000,00 MAD"));
    QListView* list = p->lineList();
    auto* delegate = qobject_cast<OrderPanelLineDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The text is measured in the 14 figures font, the size used when the column is widened and
    // not reduced, so the large amount must fit here without shrinking.
    const QFontMetrics figures(CartViews::figuresFont(list->font(), 14, true));
    // Asks the list's own delegate for the place of the amount, with the row's real rectangle,
    // font and direction, so the figures are those of the list on screen.
    const auto amountBox = [&](int row) {
        return delegate->geometry(list->visualRect(p->linesModel()->index(row)), row, list->font(), list->layoutDirection()).amount;
    };
    EXPECT_GE(amountBox(0).width(), figures.horizontalAdvance(AppTheme::formatCurrency(135000)));
    EXPECT_EQ(amountBox(1).width(), 100);
    // The column grows towards the left: the large amount starts further left than the usual 100
    // wide one, and the space comes from the label.
    EXPECT_LT(amountBox(0).left(), amountBox(1).left());
    picture(QStringLiteral("order_panel_large_amount_1366.png"));
}
