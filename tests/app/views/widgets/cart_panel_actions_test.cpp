/*
 * Works the cart panel's actions as a cashier would, by clicking its buttons and answering the
 * dialogs they open, and checks the outcome in the cart, the database and the on-screen notice.
 * Modal dialogs are answered by a handler set up with `whenModal` before the click that opens
 * them. Parking is covered most closely: it must store the ticket and close its table's check
 * together, or refuse and leave the ticket open. Refusals are provoked by changing the tables
 * directly with SQL, or by opening a second `PosDatabase` on the same file to play another
 * station.
 */
#include <QHBoxLayout>
#include <QLineEdit>

#include "core/database/audit_store.h"
#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "models/restaurant_table.h"
#include "models/vehicle_info.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/cart_panel_customer_bar.h"
#include "views/widgets/cart_panel_park_dialog.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "models/kitchen_order.h"

namespace {

// Puts a real panel in the window of the base fixture, which also supplies the cart and the
// database. The window is the panel's parent and owns it, so `panel` is a plain pointer; a test
// that deletes the panel must reset the pointer before anything uses it again.
class CartPanelActionsTest : public CartViewTest {
protected:
    CartPanel* panel = nullptr;

    void SetUp() override
    {
        // Has to come first: the lines below build on the window the base fixture provides.
        CartViewTest::SetUp();
        auto* layout = new QHBoxLayout(window.get());
        panel = new CartPanel([] {}, window.get());
        // Fixed at 400 pixels, with the stretch taking the rest of the window, so the panel does
        // not grow with it.
        panel->setFixedWidth(400);
        layout->addWidget(panel);
        layout->addStretch(1);
        window->show();
        // Lets the show and layout events through, so the buttons are in place when a test clicks
        // them.
        QApplication::processEvents();
    }

    // Opens the table's check on the cart.
    RestaurantTable openTable(const QString& id, const QString& name)
    {
        RestaurantTable table;
        table.id = id;
        table.name = name;
        cart().openOrSwitchToTableTab(table);
        return table;
    }

    // Parks the ticket through the panel, typing `name` and `note` in the park dialog.
    void park(const std::optional<QString>& name, const QString& note)
    {
        // Set up before the click because the dialog blocks until it is answered. Capturing by
        // reference holds as long as the dialog opens within this call, while `name` and `note`
        // are alive.
        whenModal<CartPanelParkDialog>([&](CartPanelParkDialog* d) {
            // A null QString still counts as a value: `park(QString(), ...)` empties the field,
            // whereas std::nullopt would leave the text the dialog put there.
            if (name)
                named<QLineEdit>(d, QStringLiteral("parkOrderName"))->setText(*name);
            named<QLineEdit>(d, QStringLiteral("parkOrderNote"))->setText(note);
            QTest::mouseClick(named<QPushButton>(d, QStringLiteral("park_order_confirm_btn")), Qt::LeftButton);
        });
        QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartParkButton")), Qt::LeftButton);
        // Handles what the park left queued before the caller reads the notice and the stores.
        QApplication::processEvents();
    }
};

TEST_F(CartPanelActionsTest, AParkedTicketIsNamedStoredAndClosed)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Savon"), 12, 50), 3));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Shampooing"), 35, 50), 3));
    // Read before parking, because the park closes this ticket and its title is needed for the
    // expected name.
    const QString title = cart().activeTab().title;
    park(QString(), QString());
    const QList<QVariantMap> rows = db().sales().getParkedOrders();
    ASSERT_EQ(rows.size(), 1);
    // With no name typed, the name is made of the ticket's title, the customer and a count. That
    // count is of lines, not units: two products of 3 each give "2 art.", not 6.
    const QString expected = title + QStringLiteral(" (Client Passager (Comptoir) - 2 art.)");
    EXPECT_EQ(rows.first().value(QStringLiteral("name")).toString(), expected);
    // An empty note is stored as null rather than as an empty string.
    EXPECT_TRUE(rows.first().value(QStringLiteral("note")).isNull());
    EXPECT_EQ(db().sales().parseParkedItems(rows.first().value(QStringLiteral("items_json")).toString()).size(), 2);
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(notice(), QStringLiteral("Ticket mis en attente (%1)").arg(expected));

    ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Dentifrice"), 18, 50)));
    // Both texts have spaces around them to show that they are trimmed. The notice then joins name
    // and note with " · ".
    park(QStringLiteral("  Mme Alaoui  "), QStringLiteral(" revient à 18h "));
    EXPECT_EQ(notice().toStdString(), "Ticket mis en attente (Mme Alaoui · revient à 18h)");
    picture(window.get(), QStringLiteral("cart_panel_after_park_notice"));
}

TEST_F(CartPanelActionsTest, ATableTicketNamesItsTableUnlessTheNameAlreadyDoes)
{
    login(QStringLiteral("admin"));
    const RestaurantTable table = openTable(QStringLiteral("T-7"), QStringLiteral("7"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Thé à la menthe"), 15, 50)));
    park(QStringLiteral("Famille Berrada"), QString());
    ASSERT_EQ(db().sales().getParkedOrders().size(), 1);
    // The table's name is "7", so " [Table 7]" is added to the typed name.
    EXPECT_EQ(db().sales().getParkedOrders().first().value(QStringLiteral("name")).toString().toStdString(), "Famille Berrada [Table 7]");

    // Parking closed the table's tab, so the table has to be opened again for the second ticket.
    cart().openOrSwitchToTableTab(table);
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Thé à la menthe"), 15, 50)));
    // This name already contains the word "table", in capitals, so no suffix is added.
    park(QStringLiteral("TABLE du fond"), QString());
    QStringList names;
    for (const QVariantMap& row : db().sales().getParkedOrders())
        names << row.value(QStringLiteral("name")).toString();
    // Looks for the name anywhere in the list, so the test does not depend on the order in which
    // parked tickets come back.
    EXPECT_TRUE(names.contains(QStringLiteral("TABLE du fond")));
}

TEST_F(CartPanelActionsTest, AParkThatCannotBeStoredKeepsTheTicketAndSaysSoInRed)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Savon"), 12, 50), 2));
    // Without its table the insert must fail, which stands in for any storage error while parking.
    db().writer()->execute(QStringLiteral("DROP TABLE parked_orders"));
    park(QStringLiteral("Client pressé"), QString());
    // The ticket keeps its single line, which holds a quantity of 2.
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Mise en attente impossible : "))) << notice().toStdString();
    // The notice carries its tone as a property, so the error look can be checked without
    // comparing colours.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("floatingNotice"))->property("noticeTone").toString(), QStringLiteral("error"));
}

// A table's check that cannot be removed is not parked beside it: the ticket would be both open
// and parked, to be resumed and paid twice.
TEST_F(CartPanelActionsTest, ACheckThatCannotBeRemovedKeepsTheTicketOpenAndUnparked)
{
    login(QStringLiteral("admin"));
    const RestaurantTable table = openTable(QStringLiteral("T-7"), QStringLiteral("7"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Thé à la menthe"), 15, 50)));
    // The table's check reaches the database once events have run; the next line makes sure of it,
    // as the trigger needs a row to protect.
    QApplication::processEvents();
    ASSERT_TRUE(db().hospitality().getOpenOrderTabForTable(QStringLiteral("T-7")));
    // `RAISE(ABORT)` in a BEFORE DELETE trigger makes the delete statement fail in SQLite, so the
    // check stays in the table. The park can then no longer complete both of its halves.
    db().writer()->execute(
        QStringLiteral("CREATE TRIGGER keep_checks BEFORE DELETE ON open_order_tabs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    park(QStringLiteral("Famille Berrada"), QString());
    // The parked row must be absent although nothing stops its own insert: the failed delete has
    // to take it back or keep it from being written.
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
    EXPECT_TRUE(db().hospitality().getOpenOrderTabForTable(QStringLiteral("T-7")));
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Mise en attente impossible : "))) << notice().toStdString();
}

// A line another station put on the table's check since this till last saved it is not removed
// with the check: the park is refused, and the line shows on the ticket.
TEST_F(CartPanelActionsTest, ACheckChangedElsewhereIsNotParkedAndShowsTheNewLine)
{
    login(QStringLiteral("admin"));
    const RestaurantTable table = openTable(QStringLiteral("T-7"), QStringLiteral("7"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Thé à la menthe"), 15, 50)));
    QApplication::processEvents();
    {
        // A second connection to the same file acts as the other station. The block closes it
        // before this till parks.
        PosDatabase other(db().getActiveDatabasePath());
        const QVariantMap check = *other.hospitality().getOpenOrderTabForTable(QStringLiteral("T-7"));
        QList<CartItem> lines = HospitalityStore::parseCartItemsJsonWithFallback(check.value(QStringLiteral("items_json")).toString(), {});
        CartItem theirs(stored(2, QStringLiteral("Café noir"), 12, 50), 1);
        // A fixed id makes this line easy to find again, both in the stored JSON and on the
        // ticket.
        theirs.lineId = QStringLiteral("their-line");
        lines.append(theirs);
        // Starts from the row as read, so everything but the lines stays as this till saved it.
        QVariantMap next = check;
        next.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
        // The version passed is the one just read, so this save is accepted, and the copy held by
        // the till is now out of date.
        other.hospitality().saveOpenOrderTabRowWithCas(next, lines, check.value(QStringLiteral("tab_version")).toLongLong());
    }
    // The till still shows its own single line, so it is the park that has to discover the change.
    ASSERT_EQ(cart().items().size(), 1);

    park(QStringLiteral("Famille Berrada"), QString());
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
    const std::optional<QVariantMap> kept = db().hospitality().getOpenOrderTabForTable(QStringLiteral("T-7"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->value(QStringLiteral("items_json")).toString().contains(QStringLiteral("their-line")));
    EXPECT_TRUE(notice().contains(QStringLiteral("modifiée sur un autre poste"))) << notice().toStdString();
    // The refused park brings the ticket up to date: its own line plus the other station's makes
    // two.
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(1).lineId, QStringLiteral("their-line"));
    EXPECT_TRUE(cart().activeTab().isTableOrder());
    picture(window.get(), QStringLiteral("cart_panel_park_changed_check"));
}

// What the kitchen already has for a parked table stays live: the parked lines still count it as
// sent, so resuming the ticket never sends it again.
TEST_F(CartPanelActionsTest, AParkedTableKeepsItsKitchenOrders)
{
    login(QStringLiteral("admin"));
    const RestaurantTable table = openTable(QStringLiteral("T-7"), QStringLiteral("7"));
    ASSERT_TRUE(cart().addProduct(stored(1, QStringLiteral("Tajine"), 60, 50)));
    // Works on a copy of the lines, which then goes back into the tab through `replaceTabLines`.
    QList<CartItem> lines = cart().items();
    lines[0].sentToKitchenQty = 1;
    cart().replaceTabLines(cart().activeTab().id, lines);
    KitchenOrder order;
    // The order is tied to the table by its id, T-7, which is how a park could reach it when it
    // closes that table's check.
    order.id = QStringLiteral("k1");
    order.tableId = QStringLiteral("T-7");
    order.tableName = QStringLiteral("7");
    db().kitchen().saveKitchenOrder(order);
    QApplication::processEvents();

    park(QStringLiteral("Famille Berrada"), QString());
    const QList<QVariantMap> parked = db().sales().getParkedOrders();
    ASSERT_EQ(parked.size(), 1);
    const QList<CartItem> parkedLines = db().sales().parseParkedItems(parked.first().value(QStringLiteral("items_json")).toString());
    ASSERT_EQ(parkedLines.size(), 1);
    // The sent quantity has gone into the parked row's JSON and back, and must still be 1 out of
    // the 1 ordered.
    EXPECT_DOUBLE_EQ(parkedLines.first().sentToKitchenQty, 1);
    const QList<KitchenOrder> live = db().kitchen().getKitchenOrders(true);
    ASSERT_EQ(live.size(), 1);
    // No status was set on the order above, so pending is what it started with: parking neither
    // ended nor cancelled it.
    EXPECT_EQ(live.first().status, KitchenStatus::pending);
}

// A table's check paid or deleted on another station while this till still shows it is not
// parked, and not brought back either: resumed, the parked copy would be paid a second time.
TEST_F(CartPanelActionsTest, ACheckSettledElsewhereIsNotParked)
{
    login(QStringLiteral("admin"));
    const RestaurantTable table = openTable(QStringLiteral("T-8"), QStringLiteral("8"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Thé à la menthe"), 15, 50)));
    QApplication::processEvents();
    // A version of at least 1 shows the check was saved. Its absence later then means it was
    // removed elsewhere, not that it had yet to be written.
    ASSERT_TRUE(cart().activeTab().tabVersion.value_or(0) >= 1);
    {
        PosDatabase other(db().getActiveDatabasePath());
        other.hospitality().deleteOpenOrderTabByTableId(QStringLiteral("T-8"));
    }

    park(QStringLiteral("Famille Berrada"), QString());
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
    // The refusal must not write the check back: the other station has already dealt with it.
    EXPECT_FALSE(db().hospitality().getOpenOrderTabForTable(QStringLiteral("T-8")));
    EXPECT_TRUE(notice().contains(QStringLiteral("réglée ou supprimée sur un autre poste"))) << notice().toStdString();
    picture(window.get(), QStringLiteral("cart_panel_park_settled_check"));
}

TEST_F(CartPanelActionsTest, APartlyPaidTicketIsNotParked)
{
    login(QStringLiteral("admin"));
    Product soap = product(1, QStringLiteral("Savon"), 12, 50);
    // Loads a ticket of five soaps at 12, 60 in all, with 20 already paid. Parking it would set
    // aside a ticket that still has money against it.
    ASSERT_TRUE(cart().loadOpenTabRow({{QStringLiteral("id"), QStringLiteral("tab-paid")}, {QStringLiteral("title"), QStringLiteral("Ticket 7")},
                                       {QStringLiteral("items_json"), CartItem::encodeLineList({CartItem(soap, 5)})},
                                       {QStringLiteral("paid_partial_amount"), 20.0}}));
    ASSERT_NEAR(cart().activeTab().paidPartialAmount, 20, 1e-9);
    // Recorded but not asserted: the refusal may come before or after the park dialog. The handler
    // is there so that the dialog, if it opens, does not block the test.
    bool asked = false;
    whenModal<CartPanelParkDialog>([&](CartPanelParkDialog* d) {
        asked = true;
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("park_order_confirm_btn")), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartParkButton")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_EQ(notice(), QStringLiteral("Mise en attente impossible : Ticket partiellement réglé : encaissez le solde avant de le mettre en attente."));
    Q_UNUSED(asked);
}

TEST_F(CartPanelActionsTest, ATableWithAGameRunningIsNotParked)
{
    login(QStringLiteral("admin"));
    const RestaurantTable table = openTable(QStringLiteral("B-1"), QStringLiteral("B1"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Thé à la menthe"), 15, 50)));
    // The session is paused, not being played, and still counts as running for this table. It is
    // linked through `table_id`, which matches the table opened above.
    db().writer()->execute(QStringLiteral("INSERT INTO billiard_sessions (id, table_id, table_name, status, started_at, updated_at) "
                                          "VALUES ('g1', 'B-1', 'B1', 'paused', '2026-12-29T20:00:00', '2026-12-29T20:00:00')"));
    const QString refusal = QStringLiteral("Partie de billard en cours sur cette table : encaissez-la avant de mettre le ticket en attente.");
    whenModal<CartPanelParkDialog>([&](CartPanelParkDialog* d) {
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("park_order_confirm_btn")), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartParkButton")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(notice(), QStringLiteral("Mise en attente impossible : ") + refusal);
    // The F2 road refuses it too, and the ticket stays on its table.
    try {
        // Goes straight to the cart, without the panel or its dialog. The rule therefore has to
        // live in the cart, which refuses by throwing; getting past this call is a failure.
        cart().parkCurrentOrder(QStringLiteral("Ticket rapide"));
        ADD_FAILURE() << "parked";
    } catch (const std::exception& error) {
        // The exception holds the bare reason. The panel's notice is the same text with "Mise en
        // attente impossible : " in front.
        EXPECT_EQ(QString::fromUtf8(error.what()), refusal);
    }
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
    EXPECT_EQ(cart().activeTab().tableId, std::optional<QString>(QStringLiteral("B-1")));
    EXPECT_EQ(cart().items().size(), 1);

    // Once the session is billed the same call goes through, which shows that the game alone was
    // holding the ticket back.
    db().writer()->execute(QStringLiteral("UPDATE billiard_sessions SET status = 'billed'"));
    cart().parkCurrentOrder(QStringLiteral("Ticket rapide"));
    EXPECT_EQ(db().sales().getParkedOrders().size(), 1);
}

TEST_F(CartPanelActionsTest, VoidingTheTicketAsksWithItsCountAndTotal)
{
    // A cashier cannot void alone: the click brings up the supervisor dialog, which the manager
    // added on the next line can answer.
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Bougie"), 25, 50), 1));
    QString message;
    // The first round is cancelled with Escape. It must leave the line on the ticket and write
    // nothing to the audit log.
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        message = labelText(d, QStringLiteral("messageLabel"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartVoidButton")), Qt::LeftButton);
    EXPECT_EQ(message, QStringLiteral("Annulation de la commande (1 articles, %1) demandée par Sara.").arg(AppTheme::formatCurrency(25)));
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_TRUE(db().audit().getAuditLogs(QStringLiteral("void_order")).isEmpty());
    // Kept before the void, because the log entry must name the ticket that was voided, not the
    // one that is active afterwards.
    const QString ticket = cart().activeTab().id;
    // The digits go to the dialog itself and no button is pressed after them: a correct code is
    // enough to confirm.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartVoidButton")), Qt::LeftButton);
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(notice().toStdString(), "Commande annulée avec succès.");
    // Journaled as the ticket's close is: the cashier's entry, the manager who allowed it beside.
    const QList<AuditLogEntry> voids = db().audit().getAuditLogs(QStringLiteral("void_order"));
    // A single entry for two attempts: the one that was cancelled is not logged.
    ASSERT_EQ(voids.size(), 1);
    EXPECT_EQ(voids.first().authorized_by, QStringLiteral("Karim"));
    EXPECT_EQ(voids.first().user_role, QStringLiteral("cashier"));
    EXPECT_EQ(voids.first().entity_id, ticket);
    EXPECT_NEAR(voids.first().amount.value_or(0), 25, 1e-9);
}

TEST_F(CartPanelActionsTest, TheGlobalDiscountGoesThroughTheDiscountDialog)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Couscous 1kg"), 20, 50), 5));
    // Set inside the handler and checked after the click, so the test fails if the discount dialog
    // was not opened.
    double base = 0;
    whenModal<DiscountDialog>([&](DiscountDialog* d) {
        d->switchMode(DiscountType::amount);
        // Digits add up as on a keypad: "1" then "5" make an entry of 15.
        d->pressDigit(QStringLiteral("1"));
        d->pressDigit(QStringLiteral("5"));
        base = 100;
        picture(d, QStringLiteral("discount_dialog_global_amount_15"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("discountApply")), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartDiscountButton")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(base, 100);
    // The ticket is 5 × 20 = 100, so 15 DH and 15 % would both leave 85. This field is what shows
    // the discount was taken as an amount.
    EXPECT_DOUBLE_EQ(cart().activeTab().globalDiscountAmount, 15);
    EXPECT_NEAR(cart().totalTtc(), 85, 0.001);
    EXPECT_EQ(notice().toStdString(), "Remise globale de 15 DH appliquée sur le ticket");
    EXPECT_TRUE(TestSupport::shownText(named<QPushButton>(panel, QStringLiteral("cartDiscountButton"))->text()).endsWith(QStringLiteral("Remise (-15 DH)")));
}

// The screen lays its columns out again under an open discount (a window made narrower): the
// panel that opened it is gone when the cashier applies it.
TEST_F(CartPanelActionsTest, TheGlobalDiscountAppliesAfterItsPanelWasRebuilt)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Couscous 1kg"), 20, 50), 5));
    // The order matters: the first round applies 5 %, which gives the second round a discount to
    // remove.
    for (const bool removing : {false, true}) {
        whenModal<DiscountDialog>([&](DiscountDialog* d) {
            // The panel is deleted while its own `showDiscountDialog` is still waiting for the
            // dialog. Once the dialog is answered, that method must reach the cart without using
            // any member of the panel.
            delete panel;
            panel = nullptr;
            if (removing) {
                QTest::mouseClick(named<QPushButton>(d, QStringLiteral("discountRemove")), Qt::LeftButton);
                return;
            }
            d->switchMode(DiscountType::percentage);
            d->pressDigit(QStringLiteral("5"));
            d->apply();
        });
        panel->showDiscountDialog();
        EXPECT_DOUBLE_EQ(cart().activeTab().globalDiscountPercent, removing ? 0 : 5);
        // The next round calls `showDiscountDialog` on a live panel, so a new one replaces the
        // deleted one, and the fixture is not left with a null pointer.
        panel = new CartPanel([] {}, window.get());
        panel->setFixedWidth(400);
        window->layout()->addWidget(panel);
        panel->show();
    }
}

TEST_F(CartPanelActionsTest, AnAmountTypedForALineComesOffTheWholeLine)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Jus d'orange 1L"), 20, 50), 3));
    whenModal<DiscountDialog>([&](DiscountDialog* d) {
        d->switchMode(DiscountType::amount);
        d->pressDigit(QStringLiteral("6"));
        // 6 off a line of 3 × 20 = 60 is 10 %, which leaves 54. The preview already treats the
        // amount as taken off the whole line.
        EXPECT_EQ(labelText(d, QStringLiteral("discountPreview")), QStringLiteral("Soit -10.0% · Reste : %1").arg(AppTheme::formatCurrency(54)));
        d->apply();
    });
    panel->showItemDiscountDialog(0);
    // 6 DH typed on a line of 3 × 20: the line costs 54, not 42.
    EXPECT_NEAR(cart().items().first().unitPriceDiscountedTtc() * 3, 54, 0.001);
    EXPECT_EQ(notice().toStdString(), "Remise de 6 DH appliquée sur Jus d'orange 1L");
    // Reopened, the dialog shows what was typed.
    QString entry;
    // Spread over the line, 6 DH is 2 a unit. The dialog must bring back the 6 that was typed, not
    // the share of one unit.
    whenModal<DiscountDialog>([&](DiscountDialog* d) { entry = d->entry(); });
    panel->showItemDiscountDialog(0);
    EXPECT_EQ(entry.toStdString(), "6");
}

TEST_F(CartPanelActionsTest, PayingOpensThePaymentDialogUnlessAPhoneLacksItsImei)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Câble USB-C"), 49, 50)));
    // No handler is set up here: the payment dialog does not block the click, so it is found
    // afterwards among the window's children.
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartPayButton")), Qt::LeftButton);
    PaymentDialog* payment = window->findChild<PaymentDialog*>();
    ASSERT_NE(payment, nullptr);
    // Closed, with events run after it, so that the later checks for no payment dialog do not find
    // this one.
    payment->close();
    QApplication::processEvents();

    Product phone = product(2, QStringLiteral("Smartphone Redmi 13"), 1499, 5);
    phone.trackImei = true;
    ASSERT_TRUE(cart().addProduct(phone));
    QList<int> asked;
    // Replaces the IMEI capture with one that notes the lines it is asked about. Returning false
    // must stop the payment.
    panel->setImeiCapture([&](QWidget*, const QList<int>& lines) {
        asked = lines;
        return false; // the cashier cancels the capture
    });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartPayButton")), Qt::LeftButton);
    EXPECT_EQ(asked, QList<int>({ 1 }));
    EXPECT_EQ(window->findChild<PaymentDialog*>(), nullptr);

    // Answered, but another ticket was put in front meanwhile: that one is not paid.
    panel->setImeiCapture([&](QWidget*, const QList<int>&) {
        // Makes another ticket the active one while the capture is running. The true returned
        // below concerns the earlier ticket, so it must not open a payment for this one.
        cart().addNewTab();
        EXPECT_TRUE(cart().addProduct(product(3, QStringLiteral("Coque"), 99, 5)));
        return true;
    });
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartPayButton")), Qt::LeftButton);
    EXPECT_EQ(window->findChild<PaymentDialog*>(), nullptr);
}

TEST_F(CartPanelActionsTest, TheCustomerBarSaysWhoTheTicketIsFor)
{
    // One customer and the subtitle expected for it. A null text leaves that field of the customer
    // unset.
    struct Case {
        qint64 particulier;
        const char* phone;
        const char* town;
        const char* ice;
        const char* subtitle;
    };
    // A company shows its ICE and then its town, an individual a phone number and then the town.
    // With none of these, each kind has a default text of its own. The spaces around the ICE and
    // the phone number are there to be trimmed.
    const Case cases[] = {
        { 0, nullptr, nullptr, nullptr, "Société B2B" },
        { 0, nullptr, "Rabat", nullptr, "Rabat" },
        { 0, nullptr, "Fès", " 001525486000078 ", "ICE: 001525486000078 • Fès" },
        { 1, " 0612345678 ", "Tanger", nullptr, "Tél: 0612345678 • Tanger" },
        { 1, nullptr, nullptr, nullptr, "Client comptoir standard" },
    };
    for (const Case& c : cases) {
        Customer k;
        k.id = 5;
        k.name = QStringLiteral("Client");
        k.isParticulier = c.particulier;
        if (c.phone)
            k.phone = QString::fromUtf8(c.phone);
        if (c.town)
            k.town = QString::fromUtf8(c.town);
        if (c.ice)
            k.ice = QString::fromUtf8(c.ice);
        EXPECT_EQ(CartPanelCustomerBar::subtitleFor(k).toStdString(), c.subtitle);
    }

    Customer loyal;
    loyal.id = 12;
    loyal.name = QStringLiteral("Youssef El Amrani");
    loyal.phone = QStringLiteral("0661000000");
    // Points are shown rounded to a whole number: 12.6 reads "13 pts".
    loyal.loyaltyPoints = 12.6;
    loyal.isWholesale = true;
    cart().selectCustomer(loyal);
    QApplication::processEvents();
    EXPECT_TRUE(labelText(panel, QStringLiteral("cartCustomerPoints")).endsWith(QStringLiteral("13 pts")));
    EXPECT_TRUE(named<QLabel>(panel, QStringLiteral("cartCustomerWholesale"))->isVisible());
    picture(window.get(), QStringLiteral("cart_panel_loyal_wholesale_customer"));

    Customer walkIn = OrderTab::walkInCustomer();
    // Given points on purpose, so the badge is hidden because this is the walk-in customer and not
    // because there is nothing to show.
    walkIn.loyaltyPoints = 40;
    cart().selectCustomer(walkIn);
    QApplication::processEvents();
    EXPECT_FALSE(named<QLabel>(panel, QStringLiteral("cartCustomerPoints"))->isVisible());
    EXPECT_FALSE(named<QWidget>(panel, QStringLiteral("cartVehicleStrip"))->isVisible());
}

TEST_F(CartPanelActionsTest, TheVehicleStripComesWithAVehicleAndGoesWithIt)
{
    EXPECT_FALSE(named<QWidget>(panel, QStringLiteral("cartVehicleStrip"))->isVisible());
    VehicleInfo car;
    car.vin = QStringLiteral("UU1LSDAG123456789");
    cart().setSelectedVehicle(car);
    QApplication::processEvents();
    EXPECT_TRUE(named<QWidget>(panel, QStringLiteral("cartVehicleStrip"))->isVisible());
    // The strip shows the vehicle's short label followed by its VIN. The label is asked of the
    // same object, so the test does not fix its wording.
    EXPECT_EQ(labelText(panel, QStringLiteral("cartVehicleText")), car.shortLabel() + QStringLiteral(" • UU1LSDAG123456789"));
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartVehicleDetach")), Qt::LeftButton);
    QApplication::processEvents();
    // Detaching must clear the vehicle from the cart itself, not just hide the strip.
    EXPECT_FALSE(cart().selectedVehicle().has_value());
    EXPECT_FALSE(named<QWidget>(panel, QStringLiteral("cartVehicleStrip"))->isVisible());
}

TEST_F(CartPanelActionsTest, APackFromThePriceCheckGoesOnAtItsUnitPrice)
{
    login(QStringLiteral("admin"));
    Product pack = product(1, QStringLiteral("Eau minérale 1,5L"), 6, 100);
    pack.packBarcode = QStringLiteral("6111000000001");
    pack.packQty = 6;
    // Six for 30 makes 5 each, against 6 when bought singly. The line must take the pack's unit
    // price.
    pack.packPriceTtc = 30;
    panel->addFromPriceCheck(true, pack);
    ASSERT_EQ(cart().items().size(), 1);
    // The pack goes on as 6 units on one line, not as one item priced 30.
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 6);
    EXPECT_NEAR(cart().items().first().unitPriceTtc, 5, 1e-9);
    // The price before tax follows the pack too: 5 / 1.2 is about 4.17, where the single price
    // would give 6 / 1.2 = 5.
    EXPECT_NEAR(cart().items().first().product.priceHt, 5 / 1.2, 1e-9);
    EXPECT_EQ(notice().toStdString(), "Pack (6×) ajouté — Eau minérale 1,5L");

    Product soldOut = product(2, QStringLiteral("Tajine poulet"), 70, 10);
    // Marks the product as sold out in the kitchen. The panel must then refuse it with a notice
    // and leave the cart at its one line.
    soldOut.is86 = true;
    panel->addFromPriceCheck(false, soldOut);
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_EQ(notice().toStdString(), "Article épuisé (86 Cuisine)");
}

} // namespace
