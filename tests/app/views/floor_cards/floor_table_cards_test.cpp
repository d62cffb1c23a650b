/*
 * Drives the inspector's free and occupied table cards and checks both what they display and what
 * a tap on them changes. A test starts the card, brings a table into some state through the cart
 * or the restaurant holder, and calls show() so that the card draws that state; labels, buttons
 * and lists are then found by object name. Taps are judged by their effects: the workspace's guest
 * count, the stored table status, the tab in front, or the lists entered, coverSteps and settled.
 * FloorCardTexts stands apart, as it needs no card and calls the formatting functions directly.
 */
#include "floor_cards_fixture.h"

#include <QDateTime>
#include <QScrollBar>

#include "views/restaurant/floor_ready_badge.h"
#include "views/restaurant/split_bill_dialog.h"
#include "views/restaurant/table_action_dialog.h"

TEST(FloorCardTexts, ElapsedTimesAndQuantities)
{
    // Zero and negative minutes share one text, so a seating time slightly in the future does not
    // show a minus sign. From 60 on, the text splits into hours and two-digit minutes: 125 is 2 ×
    // 60 + 5, hence "2h 05".
    const QList<std::pair<qint64, QString>> elapsed = {
        {-3, QStringLiteral("< 1 min")}, {0, QStringLiteral("< 1 min")}, {1, QStringLiteral("1 min")}, {45, QStringLiteral("45 min")},
        {59, QStringLiteral("59 min")}, {60, QStringLiteral("1h 00")}, {95, QStringLiteral("1h 35")}, {125, QStringLiteral("2h 05")},
        {600, QStringLiteral("10h 00")},
    };
    for (const auto& [minutes, text] : elapsed)
        EXPECT_EQ(FloorTableInspectorCard::formatElapsedLong(minutes), text) << minutes;

    // Quantities keep at most one decimal and drop it when it is zero: 1.25 rounds to "1.3", while
    // the tiny excess in 2.0000004 disappears and leaves "2".
    const QList<std::pair<double, QString>> quantities = {
        {2, QStringLiteral("2")}, {0.5, QStringLiteral("0.5")}, {1.5, QStringLiteral("1.5")}, {2.0000004, QStringLiteral("2")}, {1.25, QStringLiteral("1.3")},
    };
    for (const auto& [quantity, text] : quantities)
        EXPECT_EQ(FloorCardPreviewLine::quantityText(quantity), text) << quantity;

    // The compact pill is the narrower one, and both are drawn within their painted size.
    EXPECT_LT(FloorReadyBadge::paintedSize(true).width(), FloorReadyBadge::paintedSize(false).width());
    // The painted size is fractional and a size hint holds whole pixels, so the two are compared
    // after toSize() has rounded.
    EXPECT_EQ(FloorReadyBadge(false).sizeHint(), FloorReadyBadge::paintedSize(false).toSize());
}

// Walks one free table through the covers stepper, from the lower stop to the upper one, then
// opens it. The order matters: the 24 reached by stepping is the number expected when the table is
// entered.
TEST_F(FloorCardsTest, TheFreeCardStepsCoversWithinOneAndTwentyFourAndOpensTheTableWithThem)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    // The workspace holds the chosen covers, so it is given the table before the card is drawn
    // from it.
    workspace->syncSelectedTable(table);
    show(table.id);
    ASSERT_TRUE(freeCard()->isVisible());
    EXPECT_FALSE(occupied()->isVisible());
    EXPECT_EQ(label(freeCard(), QStringLiteral("floorCardTitle")), QStringLiteral("Table ") + table.name);
    EXPECT_EQ(label(freeCard(), QStringLiteral("floorCardStatusChip")), QStringLiteral("Libre"));
    // A floor without a name leaves out the bullet as well, so the subtitle then starts directly
    // with the seats.
    const QString floor = holders().restaurant().floorNameForId(table.floorId);
    EXPECT_EQ(label(freeCard(), QStringLiteral("floorCardSubtitle")),
              (floor.isEmpty() ? QString() : floor + QStringLiteral(" • ")) + QString::number(table.seats) + QStringLiteral(" places"));
    EXPECT_EQ(in(freeCard(), QStringLiteral("floorCardClose"))->toolTip(), QStringLiteral("Désélectionner"));
    savePicture(host.get(), QStringLiteral("floor_card_free_light.png"));

    // Down to 1, where minus stops.
    tap(freeCard(), QStringLiteral("floorCardCoversPick1"));
    // Redraws at once, so the label and the disabled button can be read without waiting for the
    // card to follow the workspace by itself.
    show(table.id);
    EXPECT_EQ(workspace->selectedGuestCount(), 1);
    EXPECT_EQ(label(freeCard(), QStringLiteral("floorCardCovers")), QStringLiteral("1 couv."));
    EXPECT_FALSE(in(freeCard(), QStringLiteral("floorCardCoversMinus"))->isEnabled());

    // A pick of 8 then plus: 9; the card follows the workspace without being asked.
    tap(freeCard(), QStringLiteral("floorCardCoversPick8"));
    tap(freeCard(), QStringLiteral("floorCardCoversPlus"));
    // There is no show() here on purpose: the wait passes only if the card redraws itself after
    // the two taps.
    ASSERT_TRUE(waitFor([&] { return label(freeCard(), QStringLiteral("floorCardCovers")) == QStringLiteral("9 couv."); }));
    EXPECT_EQ(workspace->selectedGuestCount(), 9);

    // Up to 24, where plus stops.
    workspace->setSelectedGuestCount(23);
    // Starting from 23 makes a single plus reach the upper limit, where the button has to become
    // disabled while minus stays usable.
    show(table.id);
    tap(freeCard(), QStringLiteral("floorCardCoversPlus"));
    show(table.id);
    EXPECT_EQ(workspace->selectedGuestCount(), 24);
    EXPECT_FALSE(in(freeCard(), QStringLiteral("floorCardCoversPlus"))->isEnabled());
    EXPECT_TRUE(in(freeCard(), QStringLiteral("floorCardCoversMinus"))->isEnabled());

    // Enter on the focused way in opens the table with the chosen covers.
    QAbstractButton* open = in(freeCard(), QStringLiteral("floorCardOpen"));
    EXPECT_GE(open->height(), 54);
    open->setFocus();
    QTest::keyClick(open, Qt::Key_Return);
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered.first().first, table.id);
    // The covers travel with the request to open: 24 is the count left by the stepping above, not
    // the table's own proposal.
    EXPECT_EQ(entered.first().second, std::optional<int>(24));

    // Another table proposes its own covers: its guests, else its seats held to 1..6.
    const RestaurantTable other = tableAt(1);
    workspace->syncSelectedTable(other);
    show(other.id);
    // Switching tables must not carry over the 24 chosen for the previous one. The expected value
    // comes from proposedCovers(), so the check holds whatever guests and seats the second table
    // has.
    EXPECT_EQ(workspace->selectedGuestCount(), FloorPlanWorkspace::proposedCovers(other));
    EXPECT_EQ(label(freeCard(), QStringLiteral("floorCardCovers")), QString::number(FloorPlanWorkspace::proposedCovers(other)) + QStringLiteral(" couv."));

    // The close button lets go of the table.
    holders().restaurant().selectTable(other);
    // The selection that closing clears is the restaurant holder's, which is why the table was
    // selected there just before.
    tap(freeCard(), QStringLiteral("floorCardClose"));
    EXPECT_FALSE(holders().restaurant().selectedTable().has_value());
}

// Which card appears depends on the check as well as on the stored status: a table stored as free
// is drawn by the occupied card as soon as its check has lines. Two lines are sent to the kitchen
// and a third is added afterwards, which leaves exactly one to send.
TEST_F(FloorCardsTest, AFreeTableWithLinesShowsItsCheckWithWhatIsLeftToSend)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    ASSERT_EQ(table.status, TableStatus::free);
    openCheck(table, 3);
    addDish(steak);
    addDish(soda, 2);
    // Must come before the tiramisu is added: the steak and the sodas count as sent from here on,
    // and only a later line is still waiting.
    TableActionDialog::dispatchTableOrderToKitchen(cart(), host.get(), holders().restaurant(), table);
    // Back to free as stored: its check alone makes it in service.
    holders().restaurant().updateTableStatus(table.id, TableStatus::free);
    ProductModifier rare;
    rare.id = QStringLiteral("m-saignant");
    rare.name = QStringLiteral("Saignant");
    ProductModifier fries;
    fries.id = QStringLiteral("m-frites");
    fries.name = QStringLiteral("Frites");
    // The half portion checks a fractional quantity and amount, and the spaces around the note
    // check that the card trims it.
    ASSERT_TRUE(cart().addHospitalityProduct(product(tiramisu), std::nullopt, {rare, fries}, QStringLiteral("  sans glaçons "), 0.5));
    show(table.id);

    ASSERT_TRUE(occupied()->isVisible());
    EXPECT_FALSE(freeCard()->isVisible());
    EXPECT_EQ(label(occupied(), QStringLiteral("floorCardStatusChip")), QStringLiteral("Occupée"));
    EXPECT_EQ(label(occupied(), QStringLiteral("floorCardCovers")), QStringLiteral("3"));
    EXPECT_EQ(label(occupied(), QStringLiteral("floorCardToSend")), QStringLiteral("1 à envoyer"));
    EXPECT_TRUE(in<QLabel>(occupied(), QStringLiteral("floorCardToSend"))->isVisible());
    EXPECT_FALSE(in<QLabel>(occupied(), QStringLiteral("floorCardEmptyPreview"))->isVisible());

    // The lines come in the order they were added: steak, sodas, tiramisu. The indexes below rely
    // on it.
    const QList<FloorCardPreviewLine> lines = previewLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).quantity, QStringLiteral("1×"));
    EXPECT_EQ(lines.at(1).quantity, QStringLiteral("2×"));
    EXPECT_EQ(lines.at(1).amount, AppTheme::formatCurrency(30));
    EXPECT_EQ(lines.at(2).quantity, QStringLiteral("0.5×"));
    // Modifiers are joined with commas, and the trimmed note follows after a bullet.
    EXPECT_EQ(lines.at(2).detail, QStringLiteral("Saignant, Frites • sans glaçons"));
    // Half of a tiramisu at 45 gives 22.5, so the amount is that of the line and not the unit
    // price.
    EXPECT_EQ(lines.at(2).amount, AppTheme::formatCurrency(22.5));
    // Counts the lines not yet sent; the result has to agree with the "1 à envoyer" shown on the
    // card.
    int amber = 0;
    for (const FloorCardPreviewLine& line : lines)
        amber += line.sent ? 0 : 1;
    EXPECT_EQ(amber, 1);
    const QAbstractItemModel* model = in<FloorCardPreviewList>(occupied(), QStringLiteral("floorCardPreviewList"))->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Envoyé en cuisine"));
    EXPECT_EQ(model->index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("En attente d'envoi cuisine"));

    // The expected total is asked from the check itself with the cart's settings, so the test does
    // not depend on how those settings make up the price.
    const double total = cart().findTabForTable(table.id)->totalTtc(cart().settings());
    EXPECT_EQ(label(occupied(), QStringLiteral("floorCardTotal")), AppTheme::formatCurrency(total));
    EXPECT_EQ(in(occupied(), QStringLiteral("floorCardSettle"))->text(), QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(total));
    for (const char* tile : {"floorCardKitchen", "floorCardBill", "floorCardSplit", "floorCardTransfer"})
        EXPECT_TRUE(in(occupied(), QString::fromLatin1(tile))->isEnabled()) << tile;
    EXPECT_EQ(in(occupied(), QStringLiteral("floorCardFreeTable"))->text(), QStringLiteral("Libérer / Table Propre"));
    savePicture(host.get(), QStringLiteral("floor_card_occupied_light.png"));

    // Covers: minus and plus ask the view for one less or one more.
    tap(occupied(), QStringLiteral("floorCardCoversMinus"));
    tap(occupied(), QStringLiteral("floorCardCoversPlus"));
    // Both requests start from the 3 covers of the check, giving 3 - 1 = 2 and 3 + 1 = 4. The
    // second is not 3, because the card only asks and does not count the first request as done.
    EXPECT_EQ(coverSteps, (QList<std::pair<QString, int>>{{table.id, 2}, {table.id, 4}}));

    // The way in opens the order without a covers override.
    tap(occupied(), QStringLiteral("floorCardOpen"));
    ASSERT_EQ(entered.size(), 1);
    // No covers are passed, unlike on the free card: the check already has its own.
    EXPECT_EQ(entered.first().second, std::nullopt);
}

// With no check to read, the card falls back on what the table itself stores. The same table is
// shown first with 80 owed and then with nothing, so the second pass also checks that a redraw
// takes back what the first one offered.
TEST_F(FloorCardsTest, AnEmptyCheckShowsTheStoredTotalAndOffersOnlyWhatItCan)
{
    startCard();
    struct Case {
        const char* what;
        double stored;
    };
    const RestaurantTable table = tableAt(0);
    for (const Case& c : {Case{"stored total", 80}, Case{"nothing owed", 0}}) {
        SCOPED_TRACE(c.what);
        changeTable(table.id, [&](RestaurantTable& t) {
            t.status = TableStatus::kitchenSent;
            t.totalAmount = c.stored;
            // With no guests stored either, the seats are the only number left for the covers
            // label.
            t.guestCount = 0;
        });
        show(table.id);
        ASSERT_TRUE(occupied()->isVisible());
        EXPECT_EQ(label(occupied(), QStringLiteral("floorCardStatusChip")), QStringLiteral("En Cuisine"));
        EXPECT_TRUE(in<QLabel>(occupied(), QStringLiteral("floorCardEmptyPreview"))->isVisible());
        EXPECT_EQ(label(occupied(), QStringLiteral("floorCardEmptyPreview")), QStringLiteral("Ouvrez la table pour ajouter des articles"));
        EXPECT_FALSE(in<QLabel>(occupied(), QStringLiteral("floorCardToSend"))->isVisible());
        EXPECT_EQ(label(occupied(), QStringLiteral("floorCardTotal")), AppTheme::formatCurrency(c.stored));
        // Without a check the covers are the seats.
        EXPECT_EQ(label(occupied(), QStringLiteral("floorCardCovers")), QString::number(table.seats));
        // With no lines there is nothing to send, so the kitchen tile is off in both cases, while
        // the bill and the transfer stay available even at a total of 0.
        EXPECT_FALSE(in(occupied(), QStringLiteral("floorCardKitchen"))->isEnabled());
        EXPECT_TRUE(in(occupied(), QStringLiteral("floorCardBill"))->isEnabled());
        EXPECT_TRUE(in(occupied(), QStringLiteral("floorCardTransfer"))->isEnabled());
        // At a stored total of 0 the split tile is only disabled, whereas the settle button
        // disappears altogether.
        EXPECT_EQ(in(occupied(), QStringLiteral("floorCardSplit"))->isEnabled(), c.stored > 0);
        EXPECT_EQ(in(occupied(), QStringLiteral("floorCardSettle"))->isVisible(), c.stored > 0);
    }
    savePicture(host.get(), QStringLiteral("floor_card_empty_check_light.png"));
}

TEST_F(FloorCardsTest, TheSubtitleNamesTheWaiterAndTheTimeSinceSeating)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    const QString floor = holders().restaurant().floorNameForId(table.floorId);
    // Built the same way as on the free card: the floor's name and its bullet, or nothing when the
    // floor has no name.
    const QString lead = floor.isEmpty() ? QString() : floor + QStringLiteral(" • ");
    struct Case {
        std::optional<QString> waiter;
        std::optional<qint64> seatedMinutesAgo;
        QString shown;
    };
    // A missing waiter and a name made of spaces both read "Serveur". Without a seating time the
    // bullet goes too, while 0 minutes still shows as "< 1 min".
    const QList<Case> cases = {
        {std::nullopt, std::nullopt, QStringLiteral("Serveur")},
        {QStringLiteral("  "), 45, QStringLiteral("Serveur • 45 min")},
        {QStringLiteral("Karim"), 125, QStringLiteral("Karim • 2h 05")},
        {QStringLiteral("Karim"), 0, QStringLiteral("Karim • < 1 min")},
    };
    for (const Case& c : cases) {
        changeTable(table.id, [&](RestaurantTable& t) {
            t.status = TableStatus::occupied;
            t.waiterName = c.waiter;
            // Half a minute more than the whole minutes, so that the count cannot tip while the test runs.
            t.seatedAt = c.seatedMinutesAgo ? QDateTime::currentDateTime().addSecs(-*c.seatedMinutesAgo * 60 - 20) : QDateTime();
        });
        show(table.id);
        EXPECT_EQ(label(occupied(), QStringLiteral("floorCardSubtitle")), lead + c.shown);
    }
}

// Readiness is not stored on the table here: it is passed as the second argument of show(), so the
// same table can be drawn ready and then not ready.
TEST_F(FloorCardsTest, ATableReadyAtThePassIsOutlinedInGreenWithItsBadge)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    openCheck(table, 2);
    addDish(steak);
    addDish(tiramisu);
    // Everything is sent, so the badge is not accompanied by a count of lines to send.
    TableActionDialog::dispatchTableOrderToKitchen(cart(), host.get(), holders().restaurant(), table);
    changeTable(table.id, [](RestaurantTable& t) {
        t.waiterName = QStringLiteral("Sara");
        t.seatedAt = QDateTime::currentDateTime().addSecs(-38 * 60);
    });
    show(table.id, true);
    auto* badge = in<FloorReadyBadge>(occupied(), QStringLiteral("floorReadyBadge"));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FALSE(in<QLabel>(occupied(), QStringLiteral("floorCardToSend"))->isVisible());
    savePicture(host.get(), QStringLiteral("floor_card_ready_light.png"));
    // The badge found earlier is checked again after this redraw: the same widget is hidden, not
    // replaced.
    show(table.id, false);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(FloorCardsTest, ARedrawKeepsTheCardsControlsAndTheFocus)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    openCheck(table, 2);
    // The twelve sodas differ by their notes, "Verre 0" to "Verre 11". They are enough to bring
    // the list to its maximum height and leave something to scroll, which the checks on the height
    // and the scroll position confirm.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(cart().addHospitalityProduct(product(soda), std::nullopt, {}, QStringLiteral("Verre ") + QString::number(i), 1));
    show(table.id);
    auto* list = in<FloorCardPreviewList>(occupied(), QStringLiteral("floorCardPreviewList"));
    EXPECT_EQ(list->height(), FloorCardPreviewList::kMaxHeight);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const int scrolled = list->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    QAbstractButton* plus = in(occupied(), QStringLiteral("floorCardCoversPlus"));
    plus->setFocus();
    // Stops the test if the button never got the focus, since the check after the redraws would
    // then say nothing about keeping it.
    ASSERT_TRUE(plus->hasFocus());
    show(table.id);
    show(table.id);
    // Compares the pointers: the button must be the very same object, as a rebuilt one with the
    // same name would have lost the focus and any press in progress.
    EXPECT_EQ(in(occupied(), QStringLiteral("floorCardCoversPlus")), plus);
    EXPECT_TRUE(plus->hasFocus());
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
}

TEST_F(FloorCardsTest, TakingPaymentBringsTheTablesCheckForwardAndClosesTheInspector)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    openCheck(table, 2);
    addDish(steak);
    // Puts a counter ticket in front, so that settling really has to switch tabs. A tab without a
    // table gives an empty id through value_or(), which cannot match the table's.
    cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"), true);
    ASSERT_NE(cart().activeTab().tableId.value_or(QString()), table.id);
    workspace->setInspectorOpen(true);
    show(table.id);
    tap(occupied(), QStringLiteral("floorCardSettle"));
    EXPECT_EQ(cart().activeTab().tableId.value_or(QString()), table.id);
    EXPECT_FALSE(workspace->inspectorOpen());
    // Comparing with the whole list also checks that payment was asked for once only, and for this
    // table.
    EXPECT_EQ(settled, QStringList{table.id});
}

TEST_F(FloorCardsTest, ASplitOfTheWholeTotalFreesTheTableWhileASmallerShareLeavesIt)
{
    startCard();
    const RestaurantTable table = tableAt(0);
    openCheck(table, 2);
    addDish(steak);
    addDish(soda, 2);
    // Sets a known status after the check is opened, so that "occupied" after the first share
    // means the payment left it alone.
    holders().restaurant().updateTableStatus(table.id, TableStatus::occupied);
    show(table.id);
    const double total = cart().findTabForTable(table.id)->totalTtc(cart().settings());
    // Guarantees that a share of 50 is less than half of the check and leaves a real balance to
    // pay.
    ASSERT_GT(total, 100);

    // A share: the table and its check stay.
    SplitBillDialog* dialog = openSplit();
    ASSERT_NE(dialog, nullptr);
    dialog->_executePartialPayment(PaymentMethodType::cash, QStringLiteral("Espèces"), 50);
    EXPECT_TRUE(cart().findTabForTable(table.id).has_value());
    EXPECT_EQ(statusOf(table.id), TableStatus::occupied);
    // QPointer turns null when the dialog is destroyed. Waiting for that keeps the first dialog
    // from still being around when the second split is opened.
    QPointer<SplitBillDialog> first(dialog);
    dialog->reject();
    ASSERT_TRUE(waitFor([&] { return !first; }));

    // The rest, taken as one part of the whole total less a cent: freed, its check gone.
    show(table.id);
    dialog = openSplit();
    ASSERT_NE(dialog, nullptr);
    // 50 is already paid, so total - 50 settles exactly what remains: the two parts together make
    // up the whole check.
    dialog->_executePartialPayment(PaymentMethodType::cash, QStringLiteral("Espèces"), total - 50);
    ASSERT_TRUE(waitFor([&] { return statusOf(table.id) == TableStatus::free; }));
    EXPECT_FALSE(cart().findTabForTable(table.id).has_value());
}

TEST_F(FloorCardsTest, ATableWaitingForCleaningIsFreedWithoutAQuestion)
{
    startCard();
    const RestaurantTable table = showCleaningTable();
    EXPECT_EQ(label(occupied(), QStringLiteral("floorCardStatusChip")), QStringLiteral("À Débarrasser"));
    EXPECT_EQ(in(occupied(), QStringLiteral("floorCardFreeTable"))->text(), QStringLiteral("Table Propre (Remettre Libre)"));
    // The timer below writes to this variable by reference, so the timer has to fire before the
    // test function returns.
    bool asked = false;
    // Run by the event loop of a question, were one asked; else once the tap is over.
    QTimer::singleShot(0, host.get(), [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            // Rejecting the dialog ends its event loop; otherwise the tap would not return and the
            // test would hang instead of failing.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    tap(occupied(), QStringLiteral("floorCardFreeTable"));
    // Fires the timer when no question ran an event loop of its own, so that asked is final before
    // it is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(statusOf(table.id), TableStatus::free);
    // Freed, the table shows as free again.
    ASSERT_TRUE(waitFor([&] { return freeCard()->isVisible(); }));
}

// Goes through the free, occupied and ready cards in the dark theme mainly to save their pictures;
// the one thing asserted is that the occupied card is showing at the end.
TEST_F(FloorCardsTest, DarkCards)
{
    startCard(true);
    const RestaurantTable table = tableAt(0);
    workspace->syncSelectedTable(table);
    show(table.id);
    savePicture(host.get(), QStringLiteral("floor_card_free_dark.png"));

    openCheck(table, 4);
    addDish(steak);
    addDish(soda, 2);
    TableActionDialog::dispatchTableOrderToKitchen(cart(), host.get(), holders().restaurant(), table);
    ProductModifier rare;
    rare.id = QStringLiteral("m-saignant");
    rare.name = QStringLiteral("Saignant");
    // Added after the dispatch, so the picture holds a waiting line next to the sent ones.
    ASSERT_TRUE(cart().addHospitalityProduct(product(steak), std::nullopt, {rare}, QStringLiteral("Sauce à part"), 1));
    // 95 minutes is past the hour, so the picture shows the long form of the time, "1h 35".
    changeTable(table.id, [](RestaurantTable& t) { t.seatedAt = QDateTime::currentDateTime().addSecs(-95 * 60); });
    show(table.id);
    savePicture(host.get(), QStringLiteral("floor_card_occupied_dark.png"));
    show(table.id, true);
    savePicture(host.get(), QStringLiteral("floor_card_ready_dark.png"));
    EXPECT_TRUE(occupied()->isVisible());
}
