/*
 * Checks how the order panel sends a check's lines to the kitchen: a first send, a resend that
 * asks first, held courses fired later, and answers that come too late or fail halfway. Results
 * are read from the kitchen orders in the database, from the lines' sent and held state in the
 * cart, and from the notice. Sending a table's check brings the floor plan back in front unless
 * `pos_auto_return_floor_plan` is off, so tests that go on with the same panel turn it off, and
 * others look the panel up again. Dialog handlers are registered before the click that opens the
 * dialog.
 */
#include "order_panel_fixture.h"

#include <QScopeGuard>

namespace {

// The buttons of the course sheet from top to bottom.
QStringList sheetButtons(PosDialogShell* sheet)
{
    // The shared prefix takes in the button of each course as well as "orderPanelFireAll", and
    // leaves out the sheet's other buttons.
    QList<QPushButton*> buttons;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        if (button->objectName().startsWith(QStringLiteral("orderPanelFire")))
            buttons << button;
    // findChildren follows the object tree, not the screen, so the buttons are sorted by height.
    // y() is relative to the parent widget, so this is the visual order for buttons that share one
    // parent.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QPushButton* button : buttons)
        texts << button->text();
    return texts;
}

} // namespace

// Follows one table's check from its first send to a refused and then an accepted resend. The
// number of kitchen orders goes 2, 2, 4.
TEST_F(OrderPanelTest, SendingATableCheckTellsArticlesAndStationsThenAResendIsAskedFirst)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = tapTable(screen, 2);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak, 2);
    addDish(soda, 0.5, CourseType::drinks);
    auto* kitchen = control<QPushButton>(p, QStringLiteral("orderPanelKitchen"));
    ASSERT_TRUE(waitFor([&] { return kitchen->isEnabled(); }));
    QTest::mouseClick(kitchen, Qt::LeftButton);
    // One order for each station: the steak goes to the grill and the soda to the bar.
    ASSERT_EQ(kitchenOrders().size(), 2);
    // 0.5 of a drink is one article to prepare; the check was a table: back to the floor plan.
    EXPECT_EQ(notice(), QStringLiteral("Table ") + table.name + QStringLiteral(" envoyée en cuisine (3 art. • 2 postes)"));
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
    picture(QStringLiteral("order_panel_sent_back_on_floor_plan.png"));
    // The quantity recorded as sent is the exact one, 0.5 for the drink; rounding up to one
    // article is for the count in the notice. The check is still the active one although the floor
    // plan is in front.
    for (const CartItem& line : cart().activeTab().items)
        EXPECT_DOUBLE_EQ(line.sentToKitchenQty, line.quantity);

    // Everything went: the button offers a resend, which asks first.
    tapTable(screen, rowOf(screen, table.id));
    p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // The button belongs to the panel now on screen, so it is fetched again along with it.
    kitchen = control<QPushButton>(p, QStringLiteral("orderPanelKitchen"));
    ASSERT_TRUE(waitFor([&] { return kitchen->text() == QStringLiteral("Renvoyer Cuisine"); }));
    EXPECT_TRUE(kitchen->isEnabled());
    picture(QStringLiteral("order_panel_all_sent_resend_button.png"));
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        EXPECT_EQ(dialog->options().title, QStringLiteral("Renvoyer en cuisine ?"));
        EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("kitchenQuestionText"))->text(),
                  QStringLiteral("Tous les articles de cette commande ont déjà été envoyés. Voulez-vous renvoyer l'intégralité du bon en cuisine ?"));
        savePicture(dialog, QStringLiteral("order_panel_resend_question.png"));
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionCancel")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelResendQuestion"));
    QTest::mouseClick(kitchen, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    // Cancelling writes no order and leaves the check in front, which is why the same button can
    // be clicked again below.
    EXPECT_EQ(kitchenOrders().size(), 2);
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);

    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionConfirm")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelResendQuestion"));
    QTest::mouseClick(kitchen, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    // Confirming sends the whole check again, two more orders on top of the first two.
    EXPECT_EQ(kitchenOrders().size(), 4);
}

// The water's station is "none", so its line has nowhere to go. Such a check must not look as if
// it had been sent: no order is written, the notice says so and the screen stays.
TEST_F(OrderPanelTest, ACheckWhoseLinesAllSkipTheKitchenSendsNothingAndStays)
{
    setting(QStringLiteral("pos_auto_return_floor_plan"), false);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    tapTable(screen, 0);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(water, 2, CourseType::drinks);
    auto* kitchen = control<QPushButton>(p, QStringLiteral("orderPanelKitchen"));
    // Nothing is waiting for a station: the button offers the resend.
    ASSERT_TRUE(waitFor([&] { return kitchen->text() == QStringLiteral("Renvoyer Cuisine"); }));
    int asked = 0;
    // The resend is confirmed, not cancelled, so the missing orders come from the lines having no
    // station and not from the answer.
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionConfirm")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelResendQuestion"));
    QTest::mouseClick(kitchen, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(kitchenOrders().isEmpty());
    EXPECT_EQ(notice(), QStringLiteral("Aucun article à envoyer vers un poste cuisine."));
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);

    // With the return off, a dish that does go stays on the check too.
    addDish(steak);
    // The label goes back to sending as soon as a line waits for a station. This first send needs
    // no question, so no handler is registered.
    ASSERT_TRUE(waitFor([&] { return kitchen->text().startsWith(QStringLiteral("Envoyer Cuisine")); }));
    QTest::mouseClick(kitchen, Qt::LeftButton);
    EXPECT_EQ(kitchenOrders().size(), 1);
    // Lets queued events run first, so that a return to the floor plan posted for later would have
    // happened before the screen is looked at.
    QApplication::processEvents();
    EXPECT_EQ(screen->workspace(), SalesScreen::Workspace::visual);
}

// Held lines are left out of the ordinary send and go when their course is fired. The orders go 1
// for the steak, still 1 after a cancelled question, then 3.
TEST_F(OrderPanelTest, HeldLinesStayBackUntilTheirCourseIsFired)
{
    setting(QStringLiteral("pos_auto_return_floor_plan"), false);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    tapTable(screen, 1);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    addDish(soda, 1.5, CourseType::drinks);
    addDish(tiramisu, 1, CourseType::dessert);
    // Lines are held by position: 1 is the soda and 2 the tiramisu, while the steak at 0 stays
    // free to go. The button counts 3 articles, as 1.5 sodas round up to 2 and the dessert adds 1.
    cart().toggleItemHeld(1);
    cart().toggleItemHeld(2);
    auto* fire = control<QPushButton>(p, QStringLiteral("orderPanelFireHeld"));
    ASSERT_TRUE(waitFor([&] { return fire->isVisible() && fire->text() == QStringLiteral("Réclamer la suite (3)"); }));
    picture(QStringLiteral("order_panel_held_lines.png"));

    // One unsent line and held lines: the unsent one goes without a question.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelKitchen")), Qt::LeftButton);
    ASSERT_EQ(kitchenOrders().size(), 1);
    EXPECT_EQ(cart().heldItems().size(), 2);

    // Nothing unsent but held lines: the F6 send asks about the 3 held articles.
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("kitchenQuestionText"))->text(),
                  QStringLiteral("Tous les articles immédiats ont déjà été envoyés. Voulez-vous envoyer maintenant les 3 article(s) en attente ?"));
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionCancel")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelHeldQuestion"));
    // Calls the static send with the screen instead of clicking. It gives false when the question
    // is cancelled, and nothing is sent.
    EXPECT_FALSE(RestaurantOrderPanel::dispatchCurrentTabToKitchen(screen));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(kitchenOrders().size(), 1);

    // Two held courses: the sheet lists them in firing order; all of them go.
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        // Each course shows its own rounded count, 2 for the drinks and 1 for the dessert, and the
        // last button their sum.
        EXPECT_EQ(sheetButtons(sheet), (QStringList{QStringLiteral("Réclamer Boissons (2 art.)"), QStringLiteral("Réclamer Dessert (1 art.)"),
                                                    QStringLiteral("Tout réclamer (3 art.)")}));
        savePicture(sheet, QStringLiteral("order_panel_course_sheet.png"));
        QTest::mouseClick(control(sheet, QStringLiteral("orderPanelFireAll")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelCourseSheet"));
    ASSERT_TRUE(waitFor([&] { return fire->isEnabled(); }));
    QTest::mouseClick(fire, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(cart().heldItems().isEmpty());
    // The two courses add one order each to the steak's: 1 + 2 = 3.
    EXPECT_EQ(kitchenOrders().size(), 3);
    EXPECT_EQ(notice(), QStringLiteral("Suite complète réclamée en cuisine !"));
    ASSERT_TRUE(waitFor([&] { return !fire->isVisible(); }));
}

// "Tout réclamer" whose second course cannot be written: the first stays fired, the second held,
// and the screen says it failed rather than "Suite complète".
TEST_F(OrderPanelTest, FiringEveryHeldCourseWhereOneFailsKeepsTheErrorOnScreen)
{
    setting(QStringLiteral("pos_auto_return_floor_plan"), false);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    tapTable(screen, 1);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(soda, 1, CourseType::drinks);
    addDish(tiramisu, 1, CourseType::dessert);
    cart().toggleItemHeld(0);
    cart().toggleItemHeld(1);
    // The trigger aborts inserts of dessert items alone, so the drinks, which come first in firing
    // order, are written and the next course fails.
    people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_dessert BEFORE INSERT ON kitchen_order_items WHEN NEW.course = 'dessert' "
                                                "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // The guard drops the trigger however the test ends, including when an ASSERT returns early,
    // so later inserts are not refused.
    const auto dropTrigger = qScopeGuard([&] { people.db->writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_dessert")); });
    auto* fire = control<QPushButton>(p, QStringLiteral("orderPanelFireHeld"));
    ASSERT_TRUE(waitFor([&] { return fire->isVisible() && fire->isEnabled(); }));
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        QTest::mouseClick(control(sheet, QStringLiteral("orderPanelFireAll")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelCourseSheet"));
    QTest::mouseClick(fire, Qt::LeftButton);
    ASSERT_EQ(asked, 1);
    // Courses are written one by one: the drinks' order stays, the failed dessert leaves no order
    // behind, and its line is still held so it can be fired again.
    EXPECT_EQ(kitchenOrders().size(), 1);
    ASSERT_EQ(cart().heldItems().size(), 1);
    EXPECT_EQ(cart().heldItems().first().course, CourseType::dessert);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur lors de l'envoi en cuisine : "))) << notice().toStdString();
}

// With one held course there is nothing to choose, so it fires without the sheet; with several,
// the sheet lists them by course and one can be fired alone.
TEST_F(OrderPanelTest, ASingleHeldCourseFiresAtOnceAndTheSheetOrdersMainSideDessert)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    tapTable(screen, 4);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(tiramisu, 1, CourseType::dessert);
    cart().toggleItemHeld(0);
    auto* fire = control<QPushButton>(p, QStringLiteral("orderPanelFireHeld"));
    ASSERT_TRUE(waitFor([&] { return fire->isVisible(); }));
    QTest::mouseClick(fire, Qt::LeftButton);
    EXPECT_EQ(notice(), QStringLiteral("Suite « Dessert » réclamée en cuisine !"));
    EXPECT_EQ(kitchenOrders().size(), 1);

    addDish(dish(QStringLiteral("Crème brûlée"), 40, QStringLiteral("dessert")), 1, CourseType::dessert);
    addDish(steak, 1, CourseType::main);
    addDish(dish(QStringLiteral("Frites maison"), 20, QStringLiteral("grill")), 1, CourseType::side);
    for (int i = 1; i < cart().items().size(); ++i)
        cart().toggleItemHeld(i);
    ASSERT_EQ(cart().heldItems().size(), 3);
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        // The lines were added as dessert, main, side, yet the sheet shows main, side, dessert:
        // the order comes from the course and not from the cart.
        EXPECT_EQ(sheetButtons(sheet),
                  (QStringList{QStringLiteral("Réclamer Plat Principal (1 art.)"), QStringLiteral("Réclamer Accompagnement (1 art.)"),
                               QStringLiteral("Réclamer Dessert (1 art.)"), QStringLiteral("Tout réclamer (3 art.)")}));
        QTest::mouseClick(control(sheet, QStringLiteral("orderPanelFire_main")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelCourseSheet"));
    ASSERT_TRUE(waitFor([&] { return fire->isVisible() && fire->isEnabled(); }));
    QTest::mouseClick(fire, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(notice(), QStringLiteral("Suite « Plat Principal » réclamée en cuisine !"));
    // Just the main course went, so the side and the dessert are still held.
    EXPECT_EQ(cart().heldItems().size(), 2);
}

// The table was paid or closed elsewhere while the resend question was open, and another
// table's check is now the active one: that check is not sent in its place (cooked twice).
TEST_F(OrderPanelTest, AResendAnsweredAfterTheTicketChangedSendsNothing)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // Sends the check in front and waits for the floor plan, so the next table can be tapped.
    // "Envoyer" shows that the panel has taken in the new dish, as a check already sent reads
    // "Renvoyer". A failed ASSERT in here leaves the lambda, not the test.
    const auto send = [&] {
        auto* button = control<QPushButton>(shownPanel(screen), QStringLiteral("orderPanelKitchen"));
        ASSERT_TRUE(waitFor([&] { return button->isEnabled() && button->text().startsWith(QStringLiteral("Envoyer")); }));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan && floorPlan(screen) != nullptr; }))
            << notice().toStdString();
    };
    const RestaurantTable first = tapTable(screen, 2);
    ASSERT_NE(shownPanel(screen), nullptr);
    addDish(steak, 1);
    send();
    const RestaurantTable second = tapTable(screen, 1);
    ASSERT_NE(second.id, first.id);
    ASSERT_NE(shownPanel(screen), nullptr);
    addDish(steak, 1);
    send();
    // Both tables have been sent by now, so this is the count that the late answer must leave
    // unchanged.
    const int sent = int(kitchenOrders().size());

    tapTable(screen, rowOf(screen, first.id));
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    auto* kitchen = control<QPushButton>(p, QStringLiteral("orderPanelKitchen"));
    ASSERT_TRUE(waitFor([&] { return kitchen->text() == QStringLiteral("Renvoyer Cuisine"); }));
    int asked = 0;
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        // Brings the second table's check in front while the question about the first is open.
        // selectTab takes a position, so the tab is searched by its table id.
        const QList<OrderTab> tabs = cart().tabs();
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs.at(i).tableId == second.id)
                cart().selectTab(i);
        ASSERT_EQ(cart().activeTab().tableId, second.id);
        QTest::mouseClick(control(dialog, QStringLiteral("kitchenQuestionConfirm")), Qt::LeftButton);
    }, &asked, 5000, QStringLiteral("orderPanelResendQuestion"));
    QTest::mouseClick(kitchen, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    // Neither check was sent again: not the second, which was active at the time of the answer,
    // nor the first, which the question was about.
    EXPECT_EQ(int(kitchenOrders().size()), sent);
    EXPECT_EQ(notice(), QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."));
}
