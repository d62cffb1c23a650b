/*
 * Drives the restaurant order panel inside a running sales screen and checks what its pre-bill,
 * discount, park, void and free-table actions do to the cart, the table's status, the audit
 * journal and the notice on screen. The table tests open a check by tapping a floor plan card, put
 * dishes straight into the cart, register handlers for the dialogs to come, and then click or call
 * the action. The handlers have to be in place first, because the action returns after its dialogs
 * were answered; a shared `seen` counter then tells how many were. Table status is read from the
 * process's own database, while the journal and the parked orders are read through `people.db`.
 */
#include "order_panel_fixture.h"

#include <QLineEdit>

#include "loopback_devices.h"
#include "core/database/audit_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "providers/billiard_provider.h"
#include "views/widgets/discount_dialog.h"

namespace {

// Finds a reason button by its visible text, since the chips share one object name. A miss is
// recorded as a failure that names the text, and the result is then nullptr.
QPushButton* chip(QWidget* prompt, const QString& text)
{
    // findChildren searches the whole subtree, so the chips are found however deep the prompt
    // nests them.
    for (QPushButton* button : prompt->findChildren<QPushButton*>(QStringLiteral("orderReasonChip")))
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no chip " << text.toStdString();
    return nullptr;
}

} // namespace

// Adds a journal lookup to the floor fixture, whose TearDown puts the tables of the shared
// database back to free between tests.
class OrderPanelActionsTest : public OrderPanelFloorTest {
protected:
    // Whether a journal entry of `action` ends with `text`; entries may reach the journal a turn late.
    bool journaled(const QString& action, const QString& text)
    {
        // Matching the end of the details leaves their beginning open: "Motif : Erreur saisie"
        // finds "Annulation commande (3 art.) · Motif : Erreur saisie". An earlier entry of the
        // same action with the same ending matches too, so cases run in one test need different
        // endings to be told apart.
        return waitFor([&] {
            for (const AuditLogEntry& entry : people.db->audit().getAuditLogs(action))
                if (entry.details.endsWith(text))
                    return true;
            return false;
        });
    }
};

// Prints a table's pre-bill through the real button and reads the ticket back from a fake printer,
// then builds the record of a counter check directly, without printing, to look at its reference
// and amounts.
TEST_F(OrderPanelActionsTest, APreBillPrintsTheCheckWithoutTheDrawerAndMarksTheTable)
{
    FakePrinter printer;
    // The receipt printer is pointed at the fake one's port, so the bytes of the ticket end up in
    // `printer.bytes`, where the checks below look for text and control codes.
    receiptPrinterOnLoopback(printer.port());
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = openTableWithDishes(screen, 1);
    RestaurantOrderPanel* p = shownPanel(screen);
    auto* preBill = control(p, QStringLiteral("orderPanelUtilPreBill"));
    // The dishes went into the cart without passing through the panel, so the button is given time
    // to become enabled; Qt drops a click on a disabled button.
    ASSERT_TRUE(waitFor([&] { return preBill->isEnabled(); }));
    QTest::mouseClick(preBill, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return notice() == QStringLiteral("Pré-addition imprimée sans ouverture du tiroir."); }));
    EXPECT_EQ(statusOf(table.id), TableStatus::billRequested);
    // The ticket's bytes may come in after the notice, so the total is waited for before the rest
    // is looked at. One steak and two sodas make 145 + 2 × 15 = 175, written with a point on the
    // ticket but with a comma in the dialogs.
    ASSERT_TRUE(waitFor([&] { return printer.bytes.contains("175.00"); }));
    EXPECT_TRUE(printer.bytes.contains("ADDITION / PRO-FORMA"));
    // No drawer kick on a pre-bill.
    EXPECT_FALSE(printer.bytes.contains(QByteArray("\x1b\x70", 2)));
    // The check stays as it was.
    EXPECT_EQ(cart().activeTab().items.size(), 2);
    picture(QStringLiteral("order_panel_pre_bill_printed.png"));

    // A counter check's pre-bill is referenced by its call number, else its title.
    cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    addDish(tiramisu);
    OrderTab counter = cart().activeTab();
    // preBillRecord is static and works from the cart it is given, so no panel or printer takes
    // part. The active check is now the counter one with its single tiramisu, hence a total of 45,
    // and nothing is paid yet.
    const SaleOrder record = RestaurantOrderPanel::preBillRecord(cart(), QStringLiteral("Samira"), std::nullopt);
    // The call number wins when the check has one; value_or falls back to the title otherwise, so
    // the test holds in both situations.
    EXPECT_EQ(record.localRef, QStringLiteral("ADDITION ") + counter.callNumber.value_or(counter.title));
    EXPECT_TRUE(record.id.startsWith(QStringLiteral("PRE-")));
    EXPECT_DOUBLE_EQ(record.totalTtc, 45);
    EXPECT_DOUBLE_EQ(record.amountPaid, 0);
    EXPECT_EQ(record.waiterName, QStringLiteral("Samira"));
}

// The void asks its reason, then (for a table) whether the table goes free too; what is voided is
// the check the question was asked for.
TEST_F(OrderPanelActionsTest, VoidingATableCheckAsksTheReasonAndWhetherToFreeTheTable)
{
    // With the automatic return off, the case that keeps its table can be checked on the same
    // check afterwards. The loop goes back to the floor plan by itself when it has to.
    setting(QStringLiteral("pos_auto_return_floor_plan"), false);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // `chosen` is the text of the chip to click, `typed` goes into the free text when that is
    // shown, and `reason` is what the journal entry must end with.
    struct Case {
        const char* chosen;
        QString typed;
        bool freeTable;
        QString reason;
    };
    // Free text is trimmed, and blank text falls back to the chip's own label: three spaces under
    // "Autre" give "Autre", "  client parti  " gives "client parti". A chip other than "Autre" is
    // journaled as it reads. The three reasons differ, so an entry left by one case cannot satisfy
    // the next.
    const QList<Case> cases = {
        {"Autre", QStringLiteral("   "), false, QStringLiteral("Autre")},
        {"Autre", QStringLiteral("  client parti  "), true, QStringLiteral("client parti")},
        {"Rupture", QString(), true, QStringLiteral("Rupture")},
    };
    int row = 0;
    for (const Case& c : cases) {
        // The previous case may have ended on the order panel or on the floor plan, depending on
        // whether its table was freed. The "Salle" button is clicked just when the floor plan is
        // not there yet.
        if (screen->workspace() != SalesScreen::Workspace::floorPlan)
            QTest::mouseClick(control(shownPanel(screen), QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
        // A table of its own for each case, since the first one keeps its table occupied. `row` is
        // already incremented when the dialogs read it by reference: it is 1, 2, 3 for the three
        // cases, so `row == 2` takes the pictures during the "client parti" case.
        const RestaurantTable table = openTableWithDishes(screen, row++);
        RestaurantOrderPanel* p = shownPanel(screen);
        ASSERT_NE(p, nullptr);
        // Kept to tell an emptied check from a new one opened in its place: both would have no
        // lines, but not the same id.
        const QString checkId = cart().activeTab().id;
        int seen = 0;
        onModal<PosDialogShell>([&](PosDialogShell* prompt) {
            EXPECT_EQ(prompt->options().title, QStringLiteral("Motif d'annulation de la commande"));
            // Articles are counted by quantity, not by line: 1 steak + 2 sodas = 3.
            EXPECT_EQ(control<QLabel>(prompt, QStringLiteral("orderReasonMessage"))->text(), QStringLiteral("3 article(s) • 175,00 DH"));
            // The first reason is chosen at first; the free text shows only under "Autre".
            EXPECT_TRUE(chip(prompt, QStringLiteral("Erreur saisie"))->isChecked());
            EXPECT_FALSE(control<QLineEdit>(prompt, QStringLiteral("orderReasonOther"))->isVisible());
            QTest::mouseClick(chip(prompt, QString::fromUtf8(c.chosen)), Qt::LeftButton);
            auto* other = control<QLineEdit>(prompt, QStringLiteral("orderReasonOther"));
            // Visibility is looked at again after the click, because choosing a chip shows or
            // hides the free text.
            EXPECT_EQ(other->isVisible(), QString::fromUtf8(c.chosen) == QStringLiteral("Autre"));
            if (other->isVisible())
                QTest::keyClicks(other, c.typed);
            if (row == 2)
                savePicture(prompt, QStringLiteral("order_panel_void_reason.png"));
            QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
        }, &seen, 5000, QStringLiteral("orderReasonPrompt"));
        // The second question comes once the reason is confirmed. Both handlers are registered
        // before the void starts and are told apart by the object name of their dialog.
        onModal<PosDialogShell>([&](PosDialogShell* question) {
            EXPECT_EQ(question->options().title, QStringLiteral("Libérer la Table ") + table.name + QStringLiteral(" ?"));
            if (row == 2)
                savePicture(question, QStringLiteral("order_panel_void_table_question.png"));
            QTest::mouseClick(control(question, c.freeTable ? QStringLiteral("orderPanelVoidFreeTable") : QStringLiteral("orderPanelVoidKeepTable")),
                              Qt::LeftButton);
        }, &seen, 5000, QStringLiteral("orderPanelVoidTableQuestion"));
        // Called directly, it returns after both dialogs were answered, so `seen` and the cart can
        // be read on the next line without waiting.
        p->_handleVoidOrder();
        EXPECT_EQ(seen, 2);
        EXPECT_TRUE(journaled(QStringLiteral("void_item"), QStringLiteral("Motif : ") + c.reason)) << c.reason.toStdString();
        // Freeing the table removes its check altogether. Keeping it leaves the same check, now
        // without lines, and the table stays occupied.
        if (c.freeTable) {
            EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
            EXPECT_EQ(statusOf(table.id), TableStatus::free);
        } else {
            ASSERT_EQ(cart().activeTab().id, checkId);
            EXPECT_TRUE(cart().activeTab().items.isEmpty());
            EXPECT_NE(statusOf(table.id), TableStatus::free);
        }
    }
}

// A void is tied to the check as it stood when the question was asked. The test changes things
// under the open prompt in two ways, another check coming in front and the same check gaining a
// line; both times the confirmation must change nothing and say so.
TEST_F(OrderPanelActionsTest, AVoidAnsweredAfterAnotherCheckCameInFrontVoidsNothing)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTableWithDishes(screen, 0);
    RestaurantOrderPanel* p = shownPanel(screen);
    const QString first = cart().activeTab().id;
    // No counter is passed here: the notice and the untouched lines show how the confirmation was
    // taken.
    onModal<PosDialogShell>([&](PosDialogShell* prompt) {
        // Another check comes in front while the reason is asked.
        cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
        addDish(tiramisu);
        QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
    }, nullptr, 5000, QStringLiteral("orderReasonPrompt"));
    p->_handleVoidOrder();
    // The counter check that came in front keeps its tiramisu, so the void did not fall on
    // whatever was active at the time of the answer.
    EXPECT_EQ(cart().activeTab().items.size(), 1);
    std::optional<OrderTab> table;
    // The table's check is no longer the active one, so it is searched by id among the open tabs.
    // It must still have its steak line and its soda line.
    for (const OrderTab& tab : cart().tabs())
        if (tab.id == first)
            table = tab;
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->items.size(), 2);
    EXPECT_EQ(notice(), CartViews::lineChangedMeanwhileText());

    // The check in front, grown by a dish while the reason was asked (a tablet's, a merge): the
    // void asked for the check as it stood voids nothing.
    CartViews::hideNotice(view.get());
    // With the first notice hidden, the same text at the end can come just from the second void.
    // This time the active check keeps its id and grows from one line to two.
    const QString counter = cart().activeTab().id;
    ASSERT_EQ(cart().activeTab().items.size(), 1);
    onModal<PosDialogShell>([&](PosDialogShell* prompt) {
        addDish(soda);
        QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
    }, nullptr, 5000, QStringLiteral("orderReasonPrompt"));
    p->_handleVoidOrder();
    // The id is the same as before the question, so comparing ids would not have noticed the
    // change; the lines have to be compared as well.
    ASSERT_EQ(cart().activeTab().id, counter);
    EXPECT_EQ(cart().activeTab().items.size(), 2);
    EXPECT_EQ(notice(), CartViews::lineChangedMeanwhileText());
}

// Follows one table through the actions sheet, from empty check to unpaid dish to cleaning to
// free, then frees a second table from the empty state's button. `seen` runs on through the whole
// test, 1, 3, 5 and still 5, so a dialog too many or too few shows at the next count.
TEST_F(OrderPanelActionsTest, TheSheetOffersWhatTheCheckAllowsAndFreesItsTable)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable table = tapTable(screen, 3);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    const QString shortName = RestaurantOrderPanel::tableShortName(table.name);

    // An empty table check: nothing to discount, park or void; its table can be freed.
    int seen = 0;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        EXPECT_EQ(sheet->options().title, QStringLiteral("Actions sur la commande"));
        EXPECT_FALSE(control(sheet, QStringLiteral("orderActionDiscount"))->isEnabled());
        // Parking is left out of the sheet for an empty check, so the lookup gives nullptr,
        // whereas discount and void are present but disabled. Once a dish is added the entry
        // exists and is enabled.
        EXPECT_EQ(control(sheet, QStringLiteral("orderActionPark")), nullptr);
        EXPECT_FALSE(control(sheet, QStringLiteral("orderActionVoid"))->isEnabled());
        EXPECT_TRUE(control(sheet, QStringLiteral("orderActionNewCounter"))->isEnabled());
        EXPECT_EQ(control(sheet, QStringLiteral("orderActionFreeTable"))->text(), RestaurantOrderPanel::freeTableLabel(shortName));
        // Closes the sheet without choosing anything, which lets the click that opened it return.
        sheet->reject();
    }, &seen, 5000, QStringLiteral("orderPanelActionsSheet"));
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilMore")), Qt::LeftButton);
    EXPECT_EQ(seen, 1);

    // With dishes on it: freeing asks first; "Marquer À Débarrasser" keeps the check.
    addDish(steak);
    // Freeing from the sheet opens a second dialog, so two handlers are registered before the
    // single click and `seen` goes from 1 to 3.
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        EXPECT_TRUE(control(sheet, QStringLiteral("orderActionPark"))->isEnabled());
        savePicture(sheet, QStringLiteral("order_panel_actions_sheet.png"));
        QTest::mouseClick(control(sheet, QStringLiteral("orderActionFreeTable")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelActionsSheet"));
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        // The unpaid amount is the single steak, 145.
        EXPECT_EQ(control<QLabel>(question, QStringLiteral("tableFreeUnpaid"))->text(), QStringLiteral("Note non encaissée : 145,00 DH"));
        savePicture(question, QStringLiteral("order_panel_free_table_question.png"));
        QTest::mouseClick(control(question, QStringLiteral("tableFreeCleaning")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableFreeQuestion"));
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilMore")), Qt::LeftButton);
    EXPECT_EQ(seen, 3);
    // Marking the table to be cleaned changes its status and nothing else: the check is still
    // attached to it and still holds its unpaid line.
    EXPECT_EQ(statusOf(table.id), TableStatus::paidCleaning);
    ASSERT_TRUE(cart().findTabForTable(table.id).has_value());
    EXPECT_EQ(cart().findTabForTable(table.id)->items.size(), 1);

    // Marked for cleaning with its dish still unpaid, it is asked again; "Libérer & Vider la note"
    // frees it, the check given up journaled, and the floor plan comes in front.
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        QTest::mouseClick(control(sheet, QStringLiteral("orderActionFreeTable")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelActionsSheet"));
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        QTest::mouseClick(control(question, QStringLiteral("tableFreeClear")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableFreeQuestion"));
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilMore")), Qt::LeftButton);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(statusOf(table.id), TableStatus::free);
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
    // Giving up a check by freeing its table is journaled as "void_order", with the articles and
    // the amount lost, while the void action writes "void_item".
    EXPECT_TRUE(journaled(QStringLiteral("void_order"), QStringLiteral(" · Table libérée avec 1 art. (145,00 DH)")));
    EXPECT_EQ(notice(), QStringLiteral("Table ") + shortName + QStringLiteral(" libérée et remise en Libre."));
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));

    // A table whose check is empty is freed at once from the empty state's button.
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    const RestaurantTable second = tapTable(screen, 0);

    // The panel is looked up again because the floor plan has been in front since; the earlier
    // pointer may belong to a layout that was replaced.
    p = shownPanel(screen);
    auto* freeButton = control<QPushButton>(p, QStringLiteral("orderPanelFreeTable"));
    ASSERT_TRUE(waitFor([&] { return freeButton->isVisible(); }));
    EXPECT_EQ(freeButton->text(), RestaurantOrderPanel::freeTableLabel(RestaurantOrderPanel::tableShortName(second.name)));
    picture(QStringLiteral("order_panel_empty_table_free_button.png"));
    QTest::mouseClick(freeButton, Qt::LeftButton);
    // Nothing is owed on this table, so no dialog comes up and the count stays at 5.
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(statusOf(second.id), TableStatus::free);
    EXPECT_FALSE(cart().findTabForTable(second.id).has_value());
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::floorPlan; }));
}

// Needs no screen, as both functions are static. A leading "table" is dropped whatever its case,
// and extra spaces go: "  Table   7 " becomes "7". "Terrasse 3" is kept whole, and a bare "table"
// leaves an empty name whose label has no trailing space.
TEST_F(OrderPanelActionsTest, TableNamesGiveTheFreeTableLabel)
{
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("TABLE 12"), QStringLiteral("Libérer la Table 12")},
        {QStringLiteral("Terrasse 3"), QStringLiteral("Libérer la Table Terrasse 3")},
        {QStringLiteral("table"), QStringLiteral("Libérer la Table")},
        {QStringLiteral("  Table   7 "), QStringLiteral("Libérer la Table 7")},
    };
    for (const auto& [name, label] : cases)
        EXPECT_EQ(RestaurantOrderPanel::freeTableLabel(RestaurantOrderPanel::tableShortName(name)), label) << name.toStdString();
}

// In fast-food mode the panel is there without a table being tapped, and the dishes go on a
// counter check. Discount, park and void are then used one after the other from the panel's own
// buttons.
TEST_F(OrderPanelActionsTest, ACounterCheckIsDiscountedParkedAndVoidedFromItsRow)
{
    SalesScreen* screen = startRestaurant(QSize(1280, 800), QStringLiteral("fastFood"));
    ASSERT_NE(screen, nullptr);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    addDish(soda);
    auto* discount = control(p, QStringLiteral("orderPanelUtilDiscount"));
    ASSERT_TRUE(waitFor([&] { return discount->isEnabled(); }));
    int seen = 0;
    onModal<DiscountDialog>([&](DiscountDialog* d) {
        EXPECT_EQ(d->options().title, QStringLiteral("Remise globale sur l'addition"));
        // The mode is set before the digits, so "1" then "0" means 10 percent and not an amount.
        // On 145 + 15 = 160 that takes off 16 and leaves 144.
        d->switchMode(DiscountType::percentage);
        d->pressDigit(QStringLiteral("1"));
        d->pressDigit(QStringLiteral("0"));
        d->apply();
    }, &seen);
    QTest::mouseClick(discount, Qt::LeftButton);
    EXPECT_EQ(seen, 1);
    EXPECT_DOUBLE_EQ(cart().activeTab().globalDiscountPercent, 10);
    EXPECT_NEAR(cart().totalTtc(), 144, 0.001);

    // "Attente" parks a check with lines, under the name typed.
    const OrderTab before = cart().activeTab();
    onModal<PosDialogShell>([&](PosDialogShell* dialog) {
        auto* name = control<QLineEdit>(dialog, QStringLiteral("orderPanelParkName"));
        EXPECT_EQ(name->text(), before.title + QStringLiteral(" - ") + before.selectedCustomer.name);
        name->setText(QStringLiteral("Livreur Yassine"));
        QTest::mouseClick(control(dialog, QStringLiteral("orderPanelParkConfirm")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelParkDialog"));
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilPark")), Qt::LeftButton);
    EXPECT_EQ(seen, 2);
    // Parking moves the lines out of the cart and into the database, so the order is read back
    // from there under the name typed.
    const QList<QVariantMap> parked = people.db->sales().getParkedOrders();
    ASSERT_EQ(parked.size(), 1);
    EXPECT_EQ(parked.first().value(QStringLiteral("name")).toString(), QStringLiteral("Livreur Yassine"));
    EXPECT_TRUE(cart().activeTab().items.isEmpty());

    // "Vider" on a counter check asks no table question and leaves an empty check.
    addDish(tiramisu);
    auto* voidButton = control(p, QStringLiteral("orderPanelUtilVoid"));
    ASSERT_TRUE(waitFor([&] { return voidButton->isEnabled(); }));
    // Just the reason prompt gets a handler, and the count goes up by one. The prompt is confirmed
    // as it opens, so its first reason, "Erreur saisie", is what gets journaled.
    onModal<PosDialogShell>([&](PosDialogShell* prompt) {
        QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderReasonPrompt"));
    QTest::mouseClick(voidButton, Qt::LeftButton);
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(cart().activeTab().items.isEmpty());
    EXPECT_TRUE(journaled(QStringLiteral("void_item"), QStringLiteral("Motif : Erreur saisie")));
    picture(QStringLiteral("order_panel_counter_after_void.png"));
}

// Freeing a table needs the supervisor for what is still owed: a dish marked to be cleaned, or a
// game still running, which freeing the table ends.
TEST_F(OrderPanelActionsTest, FreeingWhatIsStillOwedNeedsTheSupervisorAndEndsTheGame)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580"))); // a cashier, without voidOrder
    const RestaurantTable table = openTableWithDishes(screen, 6);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // The table is marked to be cleaned by hand while its two lines are still unpaid. That status
    // alone must not let the cashier free it without a supervisor.
    holders().restaurant().updateTableStatus(table.id, TableStatus::paidCleaning);
    int seen = 0;
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        QTest::mouseClick(control(question, QStringLiteral("tableFreeClear")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableFreeQuestion"));
    onModal<QDialog>([&](QDialog* supervisor) { supervisor->reject(); }, &seen, 5000, QStringLiteral("supervisorAuthDialog"));
    // Two dialogs follow: the choice to clear the check, then the supervisor's refusal. The
    // refusal has to leave both the lines and the table as they were, although clearing had
    // already been chosen.
    p->_handleFreeCurrentTable(cart().activeTab());
    EXPECT_EQ(seen, 2);
    ASSERT_TRUE(cart().findTabForTable(table.id).has_value());
    EXPECT_EQ(cart().findTabForTable(table.id)->items.size(), 2);
    EXPECT_NE(statusOf(table.id), TableStatus::free);

    // A game on a table whose check is empty: its time is what is owed.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4826")));
    // This user is not asked for a supervisor, so freeing the next table takes one dialog and
    // `seen` goes from 2 to 3.
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilSalle")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    const RestaurantTable billiard = tapTable(screen, 5);
    p = shownPanel(screen);
    holders().billiard().startSession(billiard, BilliardBillingMode::perGame, std::nullopt, 2, QStringLiteral("Samira"), 0);
    // Worked out before the dialog opens and compared with its text as formatted currency, so the
    // amount must not move in between. The session is billed per game.
    const double game = holders().billiard().sessionForTable(billiard.id)->calculateCurrentAmount(QDateTime::currentDateTime());
    ASSERT_GT(game, 0);
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        EXPECT_EQ(control<QLabel>(question, QStringLiteral("tableFreeUnpaid"))->text(),
                  QStringLiteral("Note non encaissée : ") + AppTheme::formatCurrency(game));
        QTest::mouseClick(control(question, QStringLiteral("tableFreeClear")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableFreeQuestion"));
    // The check has no lines, so the empty state's button is offered. Unlike on an idle table, the
    // running game makes it ask first.
    auto* freeButton = control<QPushButton>(p, QStringLiteral("orderPanelFreeTable"));
    ASSERT_TRUE(waitFor([&] { return freeButton->isVisible(); }));
    QTest::mouseClick(freeButton, Qt::LeftButton);
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(holders().billiard().sessionForTable(billiard.id).has_value());
    EXPECT_EQ(statusOf(billiard.id), TableStatus::free);

    // A check voided with its table freed ends the game on it too.
    ASSERT_TRUE(waitFor([&] { return floorPlan(screen) != nullptr; }));
    // The same row is used again, as the table has just been freed and its session ended. This
    // time the check has dishes besides the game.
    const RestaurantTable played = openTableWithDishes(screen, 5);
    holders().billiard().startSession(played, BilliardBillingMode::perGame, std::nullopt, 1, QStringLiteral("Samira"), 0);
    // Its pre-bill carries the game's time, as its payment will.
    ASSERT_TRUE(waitFor([&] { return screen->workspace() != SalesScreen::Workspace::floorPlan && floorPlan(screen) == nullptr; }));
    shownPanel(screen)->_handlePrintPreBill();
    // The two dish lines plus one line for the game, which the pre-bill has added to the check
    // itself.
    ASSERT_EQ(cart().activeTab().items.size(), 3);
    // The game's line is recognised by the prefix of its reference; the fixture's dishes have
    // references made of "R" and a number, so they cannot match.
    EXPECT_TRUE(std::any_of(cart().activeTab().items.cbegin(), cart().activeTab().items.cend(),
                            [](const CartItem& line) { return line.product.ref.startsWith(QStringLiteral("LOISIR-")); }));
    onModal<PosDialogShell>([&](PosDialogShell* prompt) {
        QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderReasonPrompt"));
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        QTest::mouseClick(control(question, QStringLiteral("orderPanelVoidFreeTable")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelVoidTableQuestion"));
    // The game is asked for as the table's own freeing asks for it, under its own amount.
    const double time = holders().billiard().sessionForTable(played.id)->calculateCurrentAmount(QDateTime::currentDateTime());
    // Third dialog of one void, after the reason and the table question: `seen` goes from 3 to 6.
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        EXPECT_EQ(control<QLabel>(question, QStringLiteral("tableFreeUnpaid"))->text(),
                  QStringLiteral("Note non encaissée : ") + AppTheme::formatCurrency(time));
        QTest::mouseClick(control(question, QStringLiteral("tableFreeClear")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableFreeQuestion"));
    // The panel on screen once the floor plan has given way to it.
    ASSERT_TRUE(waitFor([&] { return screen->workspace() != SalesScreen::Workspace::floorPlan && floorPlan(screen) == nullptr; }));
    shownPanel(screen)->_handleVoidOrder();
    EXPECT_EQ(seen, 6);
    // The void counts the dishes only; the game is ended, and journaled, once.
    EXPECT_TRUE(journaled(QStringLiteral("void_item"), QStringLiteral("Annulation commande (3 art.) · Motif : Erreur saisie")));
    // The session must be gone as well as the lines, otherwise a freed table would still have a
    // game running on it.
    EXPECT_FALSE(holders().billiard().sessionForTable(played.id).has_value());
    EXPECT_EQ(statusOf(played.id), TableStatus::free);
}

// A cashier without the void right is asked for the supervisor, whose refusal voids nothing.
TEST_F(OrderPanelActionsTest, ACashiersVoidWaitsForTheSupervisor)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // The cashier logs in once the screen is up, so the right to void has to be looked up when the
    // void is made and not when the screen starts.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    openTableWithDishes(screen, 0);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    int seen = 0;
    onModal<PosDialogShell>([&](PosDialogShell* prompt) {
        QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderReasonPrompt"));
    // Rejecting stands for a supervisor who refuses. Both dialogs must have been shown, and the
    // steak and soda lines stay although the reason was confirmed.
    onModal<QDialog>([&](QDialog* supervisor) { supervisor->reject(); }, &seen, 5000, QStringLiteral("supervisorAuthDialog"));
    p->_handleVoidOrder();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(cart().activeTab().items.size(), 2);
}
