#include "order_panel_fixture.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>

#include "providers/billiard_provider.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"

namespace {

QStringList chipTexts(TableTransferMergeDialog* dialog)
{
    QStringList texts;
    for (QPushButton* chip : dialog->findChildren<QPushButton*>(QStringLiteral("transferFloorChip")))
        if (!chip->isHidden())
            texts << chip->text();
    return texts;
}

QPushButton* chipNamed(TableTransferMergeDialog* dialog, const QString& text)
{
    for (QPushButton* chip : dialog->findChildren<QPushButton*>(QStringLiteral("transferFloorChip")))
        if (chip->text() == text)
            return chip;
    ADD_FAILURE() << "no chip " << text.toStdString();
    return nullptr;
}

QStringList candidateIds(TableTransferMergeDialog* dialog)
{
    QStringList ids;
    for (const TransferCandidate& candidate : dialog->candidates())
        ids << candidate.table.id;
    return ids;
}

// Taps the row of `tableId` in the candidate list, as a finger would.
void tapRow(TableTransferMergeDialog* dialog, const QString& tableId)
{
    const int row = dialog->candidateModel()->rowOfTable(tableId);
    ASSERT_GE(row, 0) << "no row for " << tableId.toStdString();
    QListView* list = dialog->candidateList();
    list->scrollTo(dialog->candidateModel()->index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(dialog->candidateModel()->index(row)).center());
}

QPushButton* confirmOf(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("transferConfirm"));
}

} // namespace

class TableTransferMergeTest : public OrderPanelFloorTest {
protected:
    QStringList gamesStarted;

    void TearDown() override
    {
        if (view) {
            for (const QString& tableId : std::as_const(gamesStarted))
                if (holders().billiard().sessionForTable(tableId))
                    holders().billiard().cancelSession(tableId, QStringLiteral("Samira"), QStringLiteral("Fin du test"), std::nullopt,
                                                       *holders().restaurant().findTableById(tableId));
        }
        // The next tests find the floor plan on its first room, nothing selected.
        RestaurantProvider& restaurant = RestaurantProvider::instance();
        if (!restaurant.floors().isEmpty())
            restaurant.selectFloor(restaurant.floors().first().id);
        restaurant.selectTable(std::nullopt);
        OrderPanelFloorTest::TearDown();
    }

    // Whether the notice shown is drawn on `colour`.
    bool noticeOn(QRgb colour)
    {
        for (QLabel* label : view->findChildren<QLabel*>(QStringLiteral("floatingNotice")))
            if (!label->isHidden() && label->property("noticeText").toString() == notice())
                return label->styleSheet().contains(QStringLiteral("background: ") + CartViews::colourText(QColor::fromRgba(colour)));
        return false;
    }

    RestaurantTable table(const QString& id) { return *holders().restaurant().findTableById(id); }

    // A check of `tableId` in the cart holding one dish; the table's stored status is set to
    // `stored` afterwards (free: a check the floor plan still stores as free).
    void checkWithDish(const QString& tableId, TableStatus stored)
    {
        cart().openOrSwitchToTableTab(table(tableId));
        addDish(steak);
        PosDatabase::instance().hospitality().updateTableStatus(tableId, stored);
        holders().restaurant().loadRestaurantData(true, true);
        ASSERT_TRUE(waitFor([&] { return holders().restaurant().findTableById(tableId)->status == stored; }));
    }

    std::unique_ptr<TableTransferMergeDialog> openDialog(const QString& sourceId)
    {
        auto dialog = std::make_unique<TableTransferMergeDialog>(table(sourceId), holders().restaurant(), view.get());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
};

TEST_F(TableTransferMergeTest, RoomChipsShowOnlyWithMoreThanOneRoom)
{
    ASSERT_NE(startRestaurant(), nullptr);
    // The floor plan of this station has two rooms.
    auto dialog = openDialog(QStringLiteral("tab_1"));
    EXPECT_TRUE(dialog->findChild<QScrollArea*>(QStringLiteral("transferFloorChips"))->isVisible());
    EXPECT_EQ(chipTexts(dialog.get()),
              QStringList({QStringLiteral("Toutes les salles"), QStringLiteral("Salle Principale"), QStringLiteral("Terrasse Extérieure")}));
    EXPECT_TRUE(chipNamed(dialog.get(), QStringLiteral("Toutes les salles"))->isChecked());
    EXPECT_EQ(dialog->options().title, QStringLiteral("Table T1 — Transférer / Fusionner"));
    // Held within the window: at most 580 wide and 660 high on a 1366 × 768 window.
    EXPECT_EQ(dialog->width(), 580);
    EXPECT_EQ(dialog->height(), 660);
    dialog.reset();

    // A restaurant of one room (a tenant's own plan, its terrace removed) shows no chips.
    people.db->hospitality().deleteFloor(QStringLiteral("floor_terrasse"));
    RestaurantProvider oneRoom(*people.db);
    oneRoom.loadRestaurantData();
    ASSERT_EQ(oneRoom.floors().size(), 1);
    TableTransferMergeDialog single(*oneRoom.findTableById(QStringLiteral("tab_1")), oneRoom, view.get());
    single.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&single));
    EXPECT_FALSE(single.findChild<QScrollArea*>(QStringLiteral("transferFloorChips"))->isVisible());
    EXPECT_TRUE(chipTexts(&single).isEmpty());
    EXPECT_FALSE(single.candidates().isEmpty());
    oneRoom.dispose();
}

// A table is in service when it is stored so, or when its check in the cart holds lines; the
// source is never offered.
TEST_F(TableTransferMergeTest, CandidatesFollowTheModeAndTheChecksInTheCart)
{
    ASSERT_NE(startRestaurant(), nullptr);
    checkWithDish(QStringLiteral("tab_2"), TableStatus::free);
    checkWithDish(QStringLiteral("tab_3"), TableStatus::kitchenSent);
    auto dialog = openDialog(QStringLiteral("tab_1"));
    const QStringList transfer = candidateIds(dialog.get());
    EXPECT_FALSE(transfer.contains(QStringLiteral("tab_1")));
    EXPECT_FALSE(transfer.contains(QStringLiteral("tab_2")));
    EXPECT_FALSE(transfer.contains(QStringLiteral("tab_3")));
    EXPECT_TRUE(transfer.contains(QStringLiteral("tab_4")));
    EXPECT_TRUE(transfer.contains(QStringLiteral("tab_10"))); // every room
    auto* subtitle = dialog->findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"));
    EXPECT_EQ(subtitle->text(), QStringLiteral("Touchez une table libre puis confirmez le transfert"));
    tapRow(dialog.get(), QStringLiteral("tab_4"));
    savePicture(dialog.get(), QStringLiteral("table_transfer_mode.png"));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("transferModeMerge")), Qt::LeftButton);
    EXPECT_EQ(candidateIds(dialog.get()), QStringList({QStringLiteral("tab_2"), QStringLiteral("tab_3")}));
    EXPECT_EQ(subtitle->text(), QStringLiteral("Touchez une table occupée puis confirmez la fusion"));
    // The amount is the check's in the cart; the status colour the stored status's.
    const QModelIndex second = dialog->candidateModel()->index(1);
    EXPECT_EQ(second.data(TableTransferCandidateModel::AmountTextRole).toString(), AppTheme::formatCurrency(145));
    EXPECT_EQ(second.data(TableTransferCandidateModel::StatusColourRole).value<QColor>(), QColor::fromRgba(OrderPanelStyle::blue));
    EXPECT_EQ(second.data(TableTransferCandidateModel::DetailRole).toString(), QStringLiteral("Carrée • 4 places"));
    EXPECT_EQ(second.data(TableTransferCandidateModel::FloorNameRole).toString(), QStringLiteral("Salle Principale"));
    tapRow(dialog.get(), QStringLiteral("tab_3"));
    EXPECT_EQ(confirmOf(dialog.get())->text(), QStringLiteral("Fusionner T1 + T3"));
    savePicture(dialog.get(), QStringLiteral("table_merge_mode.png"));
    dialog.reset();

    // Right to left (Arabic, the station turned before the dialog opens), the rows are mirrored.
    QImage wholeStation;
    {
        const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
        dialog = openDialog(QStringLiteral("tab_1"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("transferModeMerge")), Qt::LeftButton);
        tapRow(dialog.get(), QStringLiteral("tab_3"));
        TestSupport::settleLayouts();
        ASSERT_EQ(dialog->candidateList()->viewport()->layoutDirection(), Qt::RightToLeft);
        savePicture(dialog.get(), QStringLiteral("table_merge_mode_rtl.png"));
        wholeStation = dialog->candidateList()->viewport()->grab().toImage();
    }
    // The same rows when the dialog alone is turned.
    dialog->setLayoutDirection(Qt::RightToLeft);
    TestSupport::settleLayouts();
    EXPECT_EQ(dialog->candidateList()->viewport()->grab().toImage(), wholeStation);
}

TEST_F(TableTransferMergeTest, WithNoFreeTableTheTransferOffersNothing)
{
    ASSERT_NE(startRestaurant(), nullptr);
    for (const RestaurantTable& t : holders().restaurant().allTables())
        if (t.id != u"tab_1")
            PosDatabase::instance().hospitality().updateTableStatus(t.id, TableStatus::occupied);
    holders().restaurant().loadRestaurantData(true, true);
    ASSERT_TRUE(waitFor([&] { return holders().restaurant().findTableById(QStringLiteral("tab_14"))->status == TableStatus::occupied; }));
    auto dialog = openDialog(QStringLiteral("tab_1"));
    EXPECT_TRUE(dialog->candidates().isEmpty());
    auto* empty = dialog->findChild<QLabel*>(QStringLiteral("transferEmptyText"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("Aucune table libre disponible pour le transfert."));
    EXPECT_FALSE(confirmOf(dialog.get())->isEnabled());
    EXPECT_EQ(confirmOf(dialog.get())->text(), QStringLiteral("Sélectionnez une table"));
    savePicture(dialog.get(), QStringLiteral("table_transfer_no_free_table.png"));
    // Enter does nothing without a target; Escape closes with no outcome.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->outcome().has_value());
}

// The target seated by another station before the list was drawn again: the database refuses
// the transfer, nothing moves, and the dialog stays open with the reason.
TEST_F(TableTransferMergeTest, ATransferTheDatabaseRefusesKeepsTheDialogOpen)
{
    ASSERT_NE(startRestaurant(), nullptr);
    checkWithDish(QStringLiteral("tab_1"), TableStatus::occupied);
    auto dialog = openDialog(QStringLiteral("tab_1"));
    tapRow(dialog.get(), QStringLiteral("tab_2"));
    PosDatabase::instance().hospitality().updateTableStatus(QStringLiteral("tab_2"), TableStatus::occupied);
    QTest::mouseClick(confirmOf(dialog.get()), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->outcome().has_value());
    EXPECT_FALSE(dialog->isProcessing());
    EXPECT_EQ(notice(), QStringLiteral("La table T2 est occupée : choisissez une table libre ou fusionnez les tables."));
    EXPECT_TRUE(noticeOn(OrderPanelStyle::red));
    EXPECT_EQ(statusOf(QStringLiteral("tab_1")), TableStatus::occupied);
    EXPECT_TRUE(cart().findTabForTable(QStringLiteral("tab_1")).has_value());
    // Once the plan is read again, the seated table is no longer offered.
    EXPECT_TRUE(waitFor([&] { return !candidateIds(dialog.get()).contains(QStringLiteral("tab_2")); }));
    EXPECT_FALSE(confirmOf(dialog.get())->isEnabled());
}

// A transfer the file cannot take (a full disk) is told in the staff's words, and nothing moves.
TEST_F(TableTransferMergeTest, ATransferThatCannotBeWrittenIsToldAndMovesNothing)
{
    ASSERT_NE(startRestaurant(), nullptr);
    checkWithDish(QStringLiteral("tab_1"), TableStatus::occupied);
    auto dialog = openDialog(QStringLiteral("tab_1"));
    tapRow(dialog.get(), QStringLiteral("tab_2"));
    // The floor plan's state writes to the process-wide file.
    PosDatabase& file = PosDatabase::instance();
    file.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_move BEFORE UPDATE ON restaurant_tables BEGIN "
                                          "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    const auto dropTrigger = qScopeGuard([&] { file.writer()->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_move")); });
    QTest::mouseClick(confirmOf(dialog.get()), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->outcome().has_value());
    EXPECT_EQ(notice(), QStringLiteral("Le transfert n'a pas pu être enregistré : réessayez."));
    EXPECT_TRUE(noticeOn(OrderPanelStyle::red));
    EXPECT_EQ(statusOf(QStringLiteral("tab_1")), TableStatus::occupied);
    EXPECT_EQ(statusOf(QStringLiteral("tab_2")), TableStatus::free);
    EXPECT_TRUE(cart().findTabForTable(QStringLiteral("tab_1")).has_value());
}

// The target is chosen by a tap, cleared by a tap on it or a mode switch, and hidden (not
// forgotten) by a room filter that leaves it out.
TEST_F(TableTransferMergeTest, TheTargetFollowsTapsModesAndTheRoomFilter)
{
    ASSERT_NE(startRestaurant(), nullptr);
    auto dialog = openDialog(QStringLiteral("tab_1"));
    QPushButton* confirm = confirmOf(dialog.get());
    tapRow(dialog.get(), QStringLiteral("tab_2"));
    ASSERT_TRUE(dialog->target().has_value());
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(confirm->text(), QStringLiteral("Confirmer le transfert T1 → T2"));
    EXPECT_TRUE(dialog->candidateModel()->index(dialog->candidateModel()->rowOfTable(QStringLiteral("tab_2")))
                    .data(TableTransferCandidateModel::SelectedRole)
                    .toBool());

    QTest::mouseClick(chipNamed(dialog.get(), QStringLiteral("Terrasse Extérieure")), Qt::LeftButton);
    EXPECT_EQ(candidateIds(dialog.get()),
              QStringList({QStringLiteral("tab_10"), QStringLiteral("tab_11"), QStringLiteral("tab_12"), QStringLiteral("tab_13"),
                           QStringLiteral("tab_14")}));
    EXPECT_FALSE(dialog->target().has_value());
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(confirm->text(), QStringLiteral("Sélectionnez une table"));
    QTest::mouseClick(chipNamed(dialog.get(), QStringLiteral("Toutes les salles")), Qt::LeftButton);
    ASSERT_TRUE(dialog->target().has_value());
    EXPECT_EQ(dialog->target()->id, QStringLiteral("tab_2"));
    EXPECT_TRUE(confirm->isEnabled());

    // A tap on the chosen row clears it.
    tapRow(dialog.get(), QStringLiteral("tab_2"));
    EXPECT_FALSE(dialog->target().has_value());
    EXPECT_FALSE(confirm->isEnabled());

    // A mode switch clears it, and so does switching back.
    tapRow(dialog.get(), QStringLiteral("tab_5"));
    ASSERT_TRUE(dialog->target().has_value());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("transferModeMerge")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isMergeMode());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("transferEmptyText"))->text(),
              QStringLiteral("Aucune autre table occupée disponible pour la fusion."));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("transferModeTransfer")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isMergeMode());
    EXPECT_FALSE(dialog->target().has_value());
    EXPECT_EQ(confirm->text(), QStringLiteral("Sélectionnez une table"));
}

// From the order panel's sheet: the check of table T4 goes to T10 on the terrace; a second
// confirmation in the same moment moves nothing more.
TEST_F(TableTransferMergeTest, ATransferFromTheSheetMovesTheCheckAndSelectsTheTarget)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    const RestaurantTable source = openTable(screen, rowOf(screen, QStringLiteral("tab_4")));
    ASSERT_EQ(source.id, QStringLiteral("tab_4"));
    addDish(steak);
    addDish(soda, 2);
    RestaurantOrderPanel* p = shownPanel(screen);
    QSignalSpy moves(&holders().restaurant(), &RestaurantProvider::tableTransferred);
    int seen = 0;
    std::optional<bool> outcome;
    int result = -1;
    onModal<PosDialogShell>([&](PosDialogShell* sheet) {
        auto* entry = control(sheet, QStringLiteral("orderActionTransfer"));
        EXPECT_TRUE(entry->isEnabled());
        QTest::mouseClick(entry, Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("orderPanelActionsSheet"));
    onModal<TableTransferMergeDialog>([&](TableTransferMergeDialog* dialog) {
        QObject::connect(dialog, &QDialog::finished, [&, dialog](int code) {
            result = code;
            outcome = dialog->outcome();
        });
        EXPECT_EQ(dialog->options().title, QStringLiteral("Table T4 — Transférer / Fusionner"));
        tapRow(dialog, QStringLiteral("tab_10"));
        QPushButton* confirm = confirmOf(dialog);
        EXPECT_EQ(confirm->text(), QStringLiteral("Confirmer le transfert T4 → T10"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseClick(confirm, Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableTransferMergeDialog"));
    QTest::mouseClick(control(p, QStringLiteral("orderPanelUtilMore")), Qt::LeftButton);
    ASSERT_EQ(seen, 2);
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(outcome, std::optional<bool>(true));
    EXPECT_EQ(moves.count(), 1);
    EXPECT_EQ(statusOf(QStringLiteral("tab_4")), TableStatus::free);
    EXPECT_NE(statusOf(QStringLiteral("tab_10")), TableStatus::free);
    EXPECT_FALSE(cart().findTabForTable(QStringLiteral("tab_4")).has_value());
    ASSERT_TRUE(cart().findTabForTable(QStringLiteral("tab_10")).has_value());
    EXPECT_EQ(cart().findTabForTable(QStringLiteral("tab_10"))->items.size(), 2);
    EXPECT_EQ(cart().findTabForTable(QStringLiteral("tab_10"))->floorName, std::optional<QString>(QStringLiteral("Terrasse Extérieure")));
    ASSERT_TRUE(holders().restaurant().selectedFloor().has_value());
    EXPECT_EQ(holders().restaurant().selectedFloor()->id, QStringLiteral("floor_terrasse"));
    ASSERT_TRUE(holders().restaurant().selectedTable().has_value());
    EXPECT_EQ(holders().restaurant().selectedTable()->id, QStringLiteral("tab_10"));
    EXPECT_EQ(notice(), QStringLiteral("Table T4 transférée vers Table T10."));
    EXPECT_TRUE(noticeOn(OrderPanelStyle::green));
    picture(QStringLiteral("table_transfer_done_notice.png"));
}

// Two tables that each run a game cannot be merged: both keep their checks and games. Once one
// game is over, the merge pours the first check into the second. (Terrace tables: other tests
// of this program leave games on the main room's tables.)
TEST_F(TableTransferMergeTest, AMergeOfTwoRunningGamesIsRefusedWithItsReasonThenAMergeJoinsTheChecks)
{
    setting(QStringLiteral("pos_billiard_addon_enabled"), true);
    ASSERT_NE(startRestaurant(), nullptr);
    for (const QString& id : {QStringLiteral("tab_11"), QStringLiteral("tab_12")}) {
        ASSERT_FALSE(holders().billiard().sessionForTable(id).has_value()) << "a game left on " << id.toStdString();
        checkWithDish(id, TableStatus::occupied);
        holders().billiard().startSession(table(id), BilliardBillingMode::perGame, std::nullopt, 1, QStringLiteral("Samira"), 0);
        gamesStarted << id;
        ASSERT_TRUE(holders().billiard().sessionForTable(id).has_value());
    }
    holders().restaurant().loadRestaurantData(true, true);
    const auto merge = [&](std::optional<bool>* outcome, bool* stillOpen) {
        auto dialog = openDialog(QStringLiteral("tab_11"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("transferModeMerge")), Qt::LeftButton);
        tapRow(dialog.get(), QStringLiteral("tab_12"));
        QTest::mouseClick(confirmOf(dialog.get()), Qt::LeftButton);
        *stillOpen = dialog->isVisible();
        *outcome = dialog->outcome();
    };
    // Refused with its reason, which the dialog tells, staying open for another table.
    std::optional<bool> outcome;
    bool stillOpen = false;
    merge(&outcome, &stillOpen);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(outcome, std::nullopt);
    EXPECT_EQ(notice(), QStringLiteral("Impossible de fusionner deux tables ayant chacune une session billard active."));
    EXPECT_TRUE(noticeOn(OrderPanelStyle::red));
    for (const QString& id : {QStringLiteral("tab_11"), QStringLiteral("tab_12")}) {
        ASSERT_TRUE(cart().findTabForTable(id).has_value()) << id.toStdString();
        EXPECT_FALSE(cart().findTabForTable(id)->items.isEmpty()) << id.toStdString();
        EXPECT_NE(statusOf(id), TableStatus::free) << id.toStdString();
        ASSERT_TRUE(holders().billiard().sessionForTable(id).has_value()) << id.toStdString();
    }

    holders().billiard().cancelSession(QStringLiteral("tab_12"), QStringLiteral("Samira"), QStringLiteral("Fin de partie"), std::nullopt,
                                       table(QStringLiteral("tab_12")));
    const qsizetype linesBefore = cart().findTabForTable(QStringLiteral("tab_11"))->items.size() + cart().findTabForTable(QStringLiteral("tab_12"))->items.size();
    merge(&outcome, &stillOpen);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(outcome, std::optional<bool>(true));
    EXPECT_EQ(notice(), QStringLiteral("Tables T11 et T12 fusionnées avec succès."));
    EXPECT_TRUE(noticeOn(OrderPanelStyle::amber));
    EXPECT_FALSE(cart().findTabForTable(QStringLiteral("tab_11")).has_value());
    ASSERT_TRUE(cart().findTabForTable(QStringLiteral("tab_12")).has_value());
    EXPECT_GE(cart().findTabForTable(QStringLiteral("tab_12"))->items.size(), linesBefore - 1); // equal dishes may add up on one line
    EXPECT_EQ(statusOf(QStringLiteral("tab_11")), TableStatus::free);
    // The game of the first table went with its check.
    EXPECT_TRUE(waitFor([&] { return holders().billiard().sessionForTable(QStringLiteral("tab_12")).has_value(); }));
    gamesStarted = {QStringLiteral("tab_12")};
}
