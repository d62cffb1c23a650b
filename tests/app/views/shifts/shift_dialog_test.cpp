/*
 * Drives the shift dialog as an operator would, with clicks, keys and PINs, then compares what it
 * shows with what reached the shift store, the print queue and a local printer. The fixture cases
 * set up users, shifts and sales first, open the dialog at a tab number and act on it; the two
 * plain cases call static helpers on text. Reports, the history and printing finish in the
 * background, so checks on them sit inside waitUntil. A handler for a modal dialog has to be set
 * before the click that brings it up. The float plus the cash sales and movements gives the
 * expected cash that the later figures rest on.
 */
#include "shift_dialog_fixture.h"
#include "picture_ink.h"

#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>

#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_figures.h"
#include "utils/iso_date_time.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/shifts/shift_close_tab.h"
#include "views/shifts/shift_fiscal_report_body.h"
#include "views/shifts/shift_history_view.h"
#include "views/shifts/shift_numpad.h"
#include "views/shifts/shift_x_report_preview.h"
#include "views/shifts/shift_z_report_dialog.h"
#include "views/widgets/pos_dialog_shell.h"
#include "core/database/shifts_store.h"
#include "core/database/sales_store.h"
#include "core/services/kavri_locale_controller.h"

// The rows pin the two modes of applyKey. While the untouched flag is up, the amount is a
// proposal: a first digit replaces it, backspace empties it whole and a point starts from "0.".
// Once the flag is down, keys work at the end of the text, so "500.00" then 5 gives "500.005": a
// third decimal is let in here, and the centime is settled when the amount is used.
TEST(ShiftNumpad, KeysEditTheAmountLikeTheTill)
{
    // One row holds the text before, whether it is still a proposal, the keys pressed in turn and
    // the text wanted at the end.
    struct Case {
        QString start;
        bool untouched;
        QStringList keys;
        QString result;
    };
    const QString back = ShiftNumpad::kBackspace;
    // A lone zero is no prefix: after "0", another "0" leaves "0", "00" gives "00" and "7" gives
    // "7". A second point is dropped, so 1 . . 5 reads "1.5", and backspace on an empty text
    // leaves it empty.
    const std::vector<Case> cases = {
        {"500.00", true, {"2"}, "2"},         {"500.00", true, {"."}, "0."},      {"500.00", true, {"00"}, "00"},
        {"500.00", true, {back}, ""},         {"500.00", true, {"C"}, ""},        {"500.00", false, {"5"}, "500.005"},
        {"", false, {"1", ".", ".", "5"}, "1.5"}, {"", false, {"0", "0"}, "0"}, {"", false, {"0", "00"}, "00"},
        {"", false, {"0", "7"}, "7"},         {"12", false, {back}, "1"},         {"", false, {back}, ""},
    };
    for (const Case& c : cases) {
        QString text = c.start;
        // A copy, because applyKey writes through the pointer: the flag cleared by one key has to
        // reach the next key of the same row.
        bool untouched = c.untouched;
        for (const QString& key : c.keys)
            ShiftNumpad::applyKey(text, key, &untouched);
        EXPECT_EQ(text, c.result) << c.start.toStdString() << " " << c.keys.join(' ').toStdString();
        // Whatever the keys were, "C" and backspace included, the proposal is over after them.
        EXPECT_FALSE(untouched);
    }
}

// Two things decide which tabs show: the operator's rights and the blind close setting. The test
// changes one at a time (a cashier, blind close on, a manager, a locked session) and reads the tab
// list after each change.
TEST_F(ShiftDialogTest, TheTabsFollowTheOperatorsRightsAndBlindClose)
{
    shifts().openShift(QStringLiteral("Sara"), 300);
    people.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    // A cashier sees the summary alone, without a tab bar, whatever first tab is asked.
    ShiftDialog* dialog = open(2);
    EXPECT_EQ(dialog->visibleTabs(), QList<ShiftTabKind>{ShiftTabKind::summary});
    // With a single tab the bar does not exist at all, so a null child is expected and not a
    // hidden widget.
    EXPECT_EQ(dialog->findChild<QTabBar*>(QStringLiteral("shiftTabBar")), nullptr);
    EXPECT_EQ(text(dialog, "shiftDialogTitle"), QStringLiteral("Session de Caisse"));
    // Amounts but the float are masked; the X button asks for a supervisor.
    EXPECT_EQ(text(find<QWidget>(dialog, "cardStartingCash"), "cardValue"), QStringLiteral("300,00 DH"));
    EXPECT_EQ(text(find<QWidget>(dialog, "cardTotalSales"), "cardValue"), QStringLiteral("•••••• DH"));
    EXPECT_EQ(text(dialog, "dockSubtitle"), QStringLiteral("Fond initial + Ventes espèces + Entrées - Sorties"));
    EXPECT_TRUE(find<QPushButton>(dialog, "xReportButton")->text().contains(QStringLiteral("DÉVERROUILLER")));
    picture(dialog, QStringLiteral("shift_06_cashier_masked_summary"));

    // Blind close on: the close tab appears for the cashier, masked.
    setting([](SettingsUpdate& u) { u.blindCloseEnabled = true; });
    // The setting changed while the dialog was open, so the tab list has to follow without the
    // dialog being opened again.
    ASSERT_TRUE(waitUntil([&] { return dialog->visibleTabs().contains(ShiftTabKind::close); }));
    EXPECT_EQ(dialog->visibleTabs(), (QList<ShiftTabKind>{ShiftTabKind::summary, ShiftTabKind::close}));
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::summary); // the tab shown stays shown
    EXPECT_EQ(text(dialog, "dockSubtitle"), QStringLiteral("Masqué par la clôture à l'aveugle (autorisation superviseur requise)"));
    // The cashier's dialog is ended before the manager logs in, so the next checks are made on a
    // dialog opened under the new rights.
    dialog->done(QDialog::Rejected);
    drain();

    // initialTab 9 reads as the history; the manager sees every tab.
    people.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4815")));
    dialog = open(9);
    // The four are the summary, the movements, the close and the history.
    EXPECT_EQ(dialog->visibleTabs().size(), 4);
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::history);
    EXPECT_EQ(text(dialog, "shiftDialogTitle"), QStringLiteral("Gestion de Session Caisse & Z-Report"));
    // Locking the session takes every right: the summary and the blind close tab stay.
    people.auth->lock();
    // Blind close is still on from the step above, which is why two tabs remain and not the
    // summary alone. The history tab that was showing is no longer among them, so the dialog has
    // to fall back to the summary.
    ASSERT_TRUE(waitUntil([&] { return dialog->visibleTabs().size() == 2; }));
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::summary);
    EXPECT_EQ(text(dialog, "shiftDialogTitle"), QStringLiteral("Session de Caisse"));
}

TEST_F(ShiftDialogTest, TheStartOfDayPromptEndsWithAChangeOfOperator)
{
    // Receives the reason the dialog ended with; it is read once the dialog itself is gone.
    QString result;
    ShiftDialog* dialog = open(0, true, &result);
    // A QPointer turns null when its object is deleted, so the wait below can see the end of the
    // dialog without using a dangling pointer.
    QPointer<ShiftDialog> guard(dialog);
    // Nobody logged in and an empty cart name: the shift would open as "Caissier".
    cart().setCashierName(QString());
    EXPECT_TRUE(text(dialog, "operatorLabel").startsWith(QStringLiteral("Opérateur : ")));
    // The header's buttons keep room around their words.
    drain();
    for (const char* name : { "shiftSwitchUserButton", "shiftHistoryButton" }) {
        auto* b = find<QPushButton>(dialog, name);
        // A hidden button has no width worth checking. The least room accepted is 20 pixels beyond
        // the text: a label 90 wide needs a button of at least 110.
        if (b && b->isVisible())
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 20) << name;
    }
    click(dialog, "shiftSwitchUserButton");
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    EXPECT_EQ(result, QStringLiteral("switch_user"));
    // Leaving for a change of operator must not open a shift on the way out.
    EXPECT_FALSE(shifts().activeShift());
}

TEST_F(ShiftDialogTest, AnEmptyFloatOpensAtZeroAndASecondPressOpensNothing)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    ShiftDialog* dialog = open(0);
    // C takes the proposed float away, so the shift is opened from an empty field, which has to
    // read as 0.
    keys(dialog, {"C"});
    // Two presses before the dialog has gone open one shift only.
    dialog->openShiftFromView();
    dialog->openShiftFromView();
    drain();
    ASSERT_TRUE(shifts().activeShift());
    EXPECT_EQ(shifts().activeShift()->starting_cash, 0);
    // A second opening would show up here: opening over a shift that is still open sends the
    // earlier one to the list waiting for a count, as the pending shift case further down does on
    // purpose.
    EXPECT_TRUE(people.db->shifts().getPendingReconciliationShifts().isEmpty());
}

// The drawer should hold 500 + 45.50 = 545.50 and the count is 540, so the gap is 540 - 545.50 =
// -5.50. The close tab hides it, and it is first read on the Z report, after the supervisor's PIN.
TEST_F(ShiftDialogTest, ABlindCloseNeedsASupervisorAndRevealsTheDifferenceOnTheZReport)
{
    setting([](SettingsUpdate& u) { u.blindCloseEnabled = true; });
    // The manager is registered for the PIN alone. The cashier is the one logged in, and that is
    // what makes the close ask for a supervisor.
    people.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    login(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    shifts().openShift(QStringLiteral("Sara"), 500);
    sell(45.5);
    ShiftDialog* dialog = open(2);
    ASSERT_EQ(*dialog->currentTab(), ShiftTabKind::close);
    EXPECT_EQ(text(dialog, "expectedCashValue"), QStringLiteral("•••••• DH (Masqué)"));
    EXPECT_EQ(text(dialog, "expectedCardValue"), QStringLiteral("•••••• DH (Masqué)"));
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("Masqué"));
    EXPECT_FALSE(find<QWidget>(dialog, "exactExpectedButton")->isVisible());
    EXPECT_TRUE(find<QWidget>(dialog, "blindNotice")->isVisible());
    keys(dialog, {"5", "4", "0"});
    // The cashier's own count stays readable; what is masked is the figures it would be compared
    // with.
    EXPECT_EQ(text(dialog, "countedCashValue"), QStringLiteral("540,00 DH"));
    picture(dialog, QStringLiteral("shift_07_blind_close_tab"));

    // Without a supervisor nothing closes.
    bool seen = false;
    // This handler enters no PIN. The seen flag matters because a shift left open could also mean
    // that the click did nothing; with it, the test knows that the supervisor was asked for and
    // the close was then dropped.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &seen);
    click(dialog, "closeShiftButton");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shifts().activeShift());
    // A refused close has to give the button back, or the second attempt below could not start.
    EXPECT_TRUE(find<QPushButton>(dialog, "closeShiftButton")->isEnabled());
    // The print switch off: no ticket, but the drawer opens and the Z report shows.
    find<QCheckBox>(dialog, "printZSwitch")->setChecked(false);
    // The PIN typed is the manager's, while the cashier stays logged in. The handler is set before
    // the click because the supervisor dialog comes up during that click.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Clôture de Caisse (Rapport Z)"));
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    click(dialog, "closeShiftButton");
    ShiftZReportDialog* z = nullptr;
    // The Z report is looked for among the top-level widgets, not among the children of the shift
    // dialog.
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_EQ(text(z, "zExpectedCash"), QStringLiteral("545,50 DH"));
    EXPECT_EQ(text(z, "zDifference"), QStringLiteral("-5,50 DH"));
    // The report can be on screen before the printer has been reached, so the connection has its
    // own wait. A single connection holding exactly the pulse bytes means that no ticket went out
    // beside the opening of the drawer.
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 1; }));
    EXPECT_EQ(printer->connections.size(), 1u);
    EXPECT_EQ(printer->connections[0], PrinterService::getCashDrawerPulseBytes());
}

// While a Z close runs (its report read after the supervisor's PIN), nothing else starts on the
// shift: an X report would wait in a PIN dialog the close's end destroys with this dialog, and a
// movement recorded after the count would seal a false difference.
TEST_F(ShiftDialogTest, NoXReportNorMovementStartsWhileAZCloseRuns)
{
    // Float and count are both 500 and nothing is sold, so the gap must be +0,00; any movement let
    // in during the close would move it.
    setting([](SettingsUpdate& u) { u.blindCloseEnabled = true; });
    people.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    login(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
    shifts().openShift(QStringLiteral("Sara"), 500);
    ShiftDialog* dialog = open(2);
    keys(dialog, {"5", "0", "0"});
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); });
    // No event is handled between the press and the taps below: the close's read is still out.
    QTest::mouseClick(find<QPushButton>(dialog, "closeShiftButton"), Qt::LeftButton);
    // The PIN has been accepted by now and the report is still being read: this is the window of
    // time the test is about, so there is no point in going on if it has passed.
    ASSERT_TRUE(dialog->state().isClosing);
    auto* bar = find<QTabBar>(dialog, "shiftTabBar");
    // tabRect takes a position, and positions follow the list of visible tabs. Looking the index
    // up by kind keeps the tap on the right tab when the rights change which tabs are there.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(dialog->visibleTabs().indexOf(ShiftTabKind::summary))).center());
    auto* xReport = find<QPushButton>(dialog, "xReportButton");
    EXPECT_FALSE(xReport->isEnabled());
    bool asked = false;
    // Waits for a PIN dialog that should not come, and rejects it if it does, so that a failure
    // ends in a check and not in a test that hangs. The flag is read after the Z report has shown,
    // once the close has had its full time.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); }, &asked);
    QTest::mouseClick(xReport, Qt::LeftButton);
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(shifts().activeShift());
    EXPECT_EQ(text(z, "zDifference"), QStringLiteral("+0,00 DH"));
    // The first Z report is closed before the second close begins, so that the later search for a
    // Z report does not find this one.
    z->close();
    drain();

    // A manager's close: the movement's button stays off until the close ends.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4815")));
    // No PIN handler is set for this second close: blind close is still on, but the manager's own
    // rights are enough.
    shifts().openShift(QStringLiteral("Karim"), 300);
    dialog = open(2);
    keys(dialog, {"3", "0", "0"});
    QTest::mouseClick(find<QPushButton>(dialog, "closeShiftButton"), Qt::LeftButton);
    ASSERT_TRUE(dialog->state().isClosing);
    bar = find<QTabBar>(dialog, "shiftTabBar");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(dialog->visibleTabs().indexOf(ShiftTabKind::movements))).center());
    auto* record = find<QPushButton>(dialog, "recordMovementButton");
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isEnabled());
    // Both conditions count: the shift has left the service and a Z report is showing. Float and
    // count are both 300, so the gap is again zero.
    ASSERT_TRUE(waitUntil([&] { return !shifts().activeShift() && (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_EQ(text(z, "zDifference"), QStringLiteral("+0,00 DH"));
    // The button being off is what the operator sees; the empty table shows that nothing was
    // recorded behind it either.
    EXPECT_TRUE(people.db->writer()->query(QStringLiteral("SELECT id FROM cash_movements")).isEmpty());
}

// Follows one Z report through the queue of failed prints: a refused print, a refused reprint, a
// queue that refuses the job, a printer that is back, and a dialog deleted while printing. The
// steps end with 1, 1, 1, 0 and 1 copies queued, so the report is neither doubled nor lost.
TEST_F(ShiftDialogTest, AFailedZPrintIsShownAndKeptInTheQueue)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // Nothing answers on the closed port, so the print fails. With the drawer switched off, the Z
    // ticket is the one job that can reach the queue.
    setting([](SettingsUpdate& u) {
        u.printerPort = HardwareTest::closedPort();
        u.cashDrawerEnabled = false;
    });
    shifts().openShift(QStringLiteral("Karim"), 100);
    ShiftDialog* dialog = open(2);
    click(dialog, "exactExpectedButton");
    // Float 100 and no sale make 100 expected. The field gets it in the keypad's form, with a
    // point and two decimals, not in the comma form of the labels.
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("100.00"));
    click(dialog, "closeShiftButton");
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !noticeTexts(z).isEmpty(); }));
    EXPECT_TRUE(noticeTexts(z).first().startsWith(QStringLiteral("Erreur imprimante : Impossible de joindre l'imprimante réseau 127.0.0.1:")));
    EXPECT_TRUE(noticeTexts(z).first().endsWith(QStringLiteral("\nLe rapport Z est gardé dans la file des impressions en échec.")));
    picture(z, QStringLiteral("shift_08_z_report_print_failed"));
    const QList<QVariantMap> jobs = people.db->writer()->query(QStringLiteral("SELECT job_type, status, payload_base64 FROM print_jobs"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].value("job_type").toString(), QStringLiteral("zreport"));
    EXPECT_EQ(jobs[0].value("status").toString(), QStringLiteral("failed"));
    // The queue keeps the ticket's bytes as base64, so they are decoded before the title is
    // searched.
    EXPECT_TRUE(QByteArray::fromBase64(jobs[0].value("payload_base64").toByteArray()).contains("CLOTURE DE CAISSE (Z-REPORT)"));
    // The reprint fails the same way, says so, and its copy takes the place of the one queued:
    // the Z report comes out once when the printer is back.
    const QVariant firstId = people.db->writer()->query(QStringLiteral("SELECT id FROM print_jobs")).value(0).value("id");
    // Reads the table afresh at each call. The ids are compared, and not just counted, because one
    // row before and one row after would look the same whether or not the copy was replaced.
    const auto queuedIds = [&] {
        QVariantList ids;
        for (const QVariantMap& row : people.db->writer()->query(QStringLiteral("SELECT id FROM print_jobs")))
            ids << row.value("id");
        return ids;
    };
    click(z, "zReprintButton");
    ASSERT_TRUE(waitUntil([&] { return queuedIds().size() == 1 && queuedIds().first() != firstId; }));
    const QVariantList afterReprint = queuedIds();

    // A queue that cannot take the job: the notice does not claim it is kept.
    people.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER refuse_jobs BEFORE INSERT ON print_jobs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // The trigger makes SQLite abort the insert, so this reprint fails twice: the printer is out
    // of reach and the new copy cannot be stored.
    click(z, "zReprintButton");
    // Notices of the earlier failures, which do contain "gardé", may still be listed. The search
    // therefore goes through the whole list for one that reports the printer error without that
    // word.
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& notice : noticeTexts(z))
            if (notice.startsWith(QStringLiteral("Erreur imprimante : ")) && !notice.contains(QStringLiteral("gardé")))
                return true;
        return false;
    }));
    // This fixes the order of the replacement: if the old copy were removed before the new one was
    // stored, the failed insert would leave the queue empty here.
    EXPECT_EQ(queuedIds(), afterReprint) << "the copy queued before stays";

    // A reprint that comes out: nothing of it is left to print again.
    people.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_jobs"));
    setting([&](SettingsUpdate& u) { u.printerPort = printer->port(); });
    click(z, "zReprintButton");
    // The ticket reaches the printer first and the job leaves the queue afterwards, hence two
    // waits in this order.
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 1; }));
    ASSERT_TRUE(waitUntil([&] { return queuedIds().isEmpty(); }));

    // A failed reprint whose dialog was closed before the printer answered is still kept.
    setting([](SettingsUpdate& u) { u.printerPort = HardwareTest::closedPort(); });
    click(z, "zReprintButton");
    // The dialog is deleted while its print is still out. The queue was empty a step earlier, so
    // the one row that appears comes from this reprint and was stored without the dialog's help.
    delete z;
    ASSERT_TRUE(waitUntil([&] { return queuedIds().size() == 1; }));
}

TEST_F(ShiftDialogTest, ParkedTicketsAreCheckedBeforeTheClose)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 100);
    // Each parked order has an empty item list: the warning counts the rows, whatever they
    // contain.
    for (const char* id : {"p1", "p2"})
        people.db->sales().upsertParkedOrderRaw({{"id", id}, {"name", "Attente"}, {"created_at", IsoDateTime::nowText()}, {"customer_id", 0},
                                         {"customer_name", "Client"}, {"items_json", "[]"}});
    ShiftDialog* dialog = open(2);
    // The warning comes once the shift's report has been read in the background.
    whenModalAppears<PosDialogShell>([this](PosDialogShell* warning) {
        EXPECT_EQ(text(warning, "preCloseSummary"),
                  QStringLiteral("2 ticket(s) en attente / 0 table(s) ouverte(s) — Clôturer quand même ?"));
        EXPECT_EQ(text(warning, "preCloseParked"), QStringLiteral("⏸ 2 ticket(s) mis en attente non encaissé(s)."));
        // With no open table the line about tables is not created, although the summary above
        // still counts them as 0.
        EXPECT_EQ(warning->findChild<QLabel*>(QStringLiteral("preCloseTables")), nullptr);
        picture(warning, QStringLiteral("shift_09_pre_close_warning"));
        QTest::mouseClick(warning->findChild<QPushButton*>(QStringLiteral("preCloseCancel")), Qt::LeftButton);
    });
    click(dialog, "closeShiftButton");
    // Cancelling the warning has to end the closing state too; the second press below depends on a
    // dialog that is no longer busy.
    ASSERT_TRUE(waitUntil([&] { return !dialog->state().isClosing; }));
    EXPECT_TRUE(shifts().activeShift());
    whenModalAppears<PosDialogShell>([](PosDialogShell* warning) {
        QTest::mouseClick(warning->findChild<QPushButton*>(QStringLiteral("preCloseConfirm")), Qt::LeftButton);
    });
    click(dialog, "closeShiftButton");
    ASSERT_TRUE(waitUntil([&] { return topLevel<ShiftZReportDialog>() != nullptr; }));
    // An empty count closes at 0.
    EXPECT_EQ(*people.db->shifts().getAllShifts(1).first().actual_cash, 0);
}

TEST_F(ShiftDialogTest, APendingShiftIsCountedFromTheBannerAndListedInTheHistory)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // Leaves three shifts in three states: the first counted and closed at 500, the second left
    // uncounted when the third opens over it, the third still open.
    shifts().openShift(QStringLiteral("Nadia"), 500);
    shifts().closeShift(500);
    shifts().openShift(QStringLiteral("Omar"), 200);
    shifts().openShift(QStringLiteral("Karim"), 300); // Omar's shift now waits for its count
    ASSERT_EQ(shifts().pendingReconciliationShifts().size(), 1);
    ShiftDialog* dialog = open(3);
    ASSERT_TRUE(find<QWidget>(dialog, "shiftPendingBanner")->isVisible());
    EXPECT_TRUE(text(dialog, "shiftPendingText").endsWith(QStringLiteral(" (Omar) en attente de comptage réel.")));
    auto* history = find<ShiftHistoryView>(dialog, "shiftHistoryTab");
    // Two rows for three shifts: the open one is not listed. The shift that waits for its count
    // comes first, before the closed one.
    ASSERT_TRUE(waitUntil([&] { return history->listedShifts().size() == 2; }));
    EXPECT_TRUE(history->listedShifts()[0].isPendingBlindCount());
    EXPECT_EQ(history->listedShifts()[1].cashier_name, QStringLiteral("Nadia"));
    picture(dialog, QStringLiteral("shift_10_history_with_pending"));

    // Letters and a negative amount are refused, by the button as by Enter; 12,5 typed on an
    // Arabic layout is read as 12.5, and Enter confirms it.
    whenModal<PosDialogShell>([this](PosDialogShell* counting) {
        picture(counting, QStringLiteral("shift_11_pending_count_dialog"));
        auto* field = counting->findChild<QLineEdit*>(QStringLiteral("reconcileAmountField"));
        auto* validate = counting->findChild<QPushButton*>(QStringLiteral("reconcileValidateButton"));
        // The confirmation alone is drawn as the default button.
        EXPECT_TRUE(validate->isDefault());
        EXPECT_FALSE(counting->findChild<QPushButton*>(QStringLiteral("reconcileCancelButton"))->isDefault());
        // Each bad text is tried by both paths, the button and Enter. The dialog staying visible
        // shows the refusal, and a result still at 0 shows that nothing was accepted.
        for (const char* bad : {"abc", "-3"}) {
            field->setText(QString::fromLatin1(bad));
            QTest::mouseClick(validate, Qt::LeftButton);
            EXPECT_TRUE(counting->isVisible()) << bad;
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_TRUE(counting->isVisible()) << bad;
            EXPECT_EQ(counting->result(), 0) << bad;
        }
        // Spaces around the Arabic-Indic digits 1 and 2, a comma and the digit 5: once trimmed and
        // converted it reads 12.5. This shift opened with 200 and sold nothing, so the gap
        // announced below is 12.5 - 200 = -187.50.
        field->setText(QStringLiteral(" \u0661\u0662,\u0665 "));
        QTest::keyClick(field, Qt::Key_Return);
    });
    click(dialog, "shiftPendingCountButton");
    drain();
    EXPECT_FALSE(shifts().hasPendingReconciliation());
    EXPECT_FALSE(find<QWidget>(dialog, "shiftPendingBanner")->isVisible());
    EXPECT_TRUE(noticeTexts(dialog).contains(QStringLiteral("Session clôturée : écart -187,50 DH")));
    // The list is read again after the count.
    ASSERT_TRUE(waitUntil([&] { return history->listedShifts().size() == 2 && !history->listedShifts()[0].isPendingBlindCount(); }));

    // A closed shift opens its Z report, as a past close.
    QListView* list = history->listView();
    // Row 1 is the shift that was counted at its close; row 0 is the one just reconciled. The
    // click goes to the viewport because that is the widget of an item view that receives the
    // mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    // The title and the button's word set a report reopened from the history apart from one shown
    // at the end of a close.
    EXPECT_EQ(z->windowTitle(), QStringLiteral("Détail Clôture Historique (Rapport Z)"));
    EXPECT_EQ(find<QPushButton>(z, "zDoneButton")->text(), QStringLiteral("FERMER"));
    EXPECT_EQ(z->shift().cashier_name, QStringLiteral("Nadia"));
}

TEST_F(ShiftDialogTest, TheHistoryIsReadOnlyOnceShownAndTheModalListsAtOnce)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Nadia"), 500);
    shifts().closeShift(480);
    // No shift is open at this point, so the history is reached through a button and a modal
    // window instead of a tab.
    ShiftDialog* noShift = open(0);
    EXPECT_FALSE(noShift->state().history.has_value());
    click(noShift, "shiftHistoryButton");
    PosDialogShell* modal = nullptr;
    // The modal is a child of the dialog and has to be found by its object name, as other dialogs
    // share its class.
    ASSERT_TRUE(waitUntil([&] { return (modal = noShift->findChild<PosDialogShell*>(QStringLiteral("shiftHistoryModal"))) != nullptr; }));
    auto* view = find<ShiftHistoryView>(modal, "shiftHistoryModalView");
    ASSERT_TRUE(waitUntil([&] { return view->listedShifts().size() == 1; }));
    picture(modal, QStringLiteral("shift_12_history_modal"));
    // The modal is ended first, then the dialog that owns it, before a new shift opens and a new
    // dialog takes over.
    modal->reject();
    noShift->done(QDialog::Rejected);
    drain();

    shifts().openShift(QStringLiteral("Karim"), 100);
    ShiftDialog* dialog = open(0);
    EXPECT_FALSE(dialog->state().history.has_value());
    selectTab(dialog, ShiftTabKind::history);
    // The background read may already be over when this line runs, so either state is right. What
    // is ruled out is a history tab on screen with no read begun.
    EXPECT_TRUE(dialog->state().historyLoading || dialog->state().history.has_value());
    // One row is expected: the closed shift. The one opened just above is not part of the list
    // while it runs.
    ASSERT_TRUE(waitUntil([&] { return find<ShiftHistoryView>(dialog, "shiftHistoryTab")->listedShifts().size() == 1; }));
    EXPECT_TRUE(dialog->state().history.has_value());
}

TEST_F(ShiftDialogTest, TheXReportIsPreviewedAndPrinted)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 250);
    // 250 + 99.90 = 349.90 expected in the drawer. The screen writes it with a comma and the
    // ticket with a point, so the checks below look for both forms.
    sell(99.9);
    ShiftDialog* dialog = open(0);
    click(dialog, "xReportButton");
    ShiftXReportPreview* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = dialog->findChild<ShiftXReportPreview*>()) != nullptr && preview->isVisible(); }));
    EXPECT_EQ(text(preview, "xTotalSales"), QStringLiteral("99,90 DH"));
    EXPECT_EQ(text(preview, "xExpectedCash"), QStringLiteral("349,90 DH"));
    picture(preview, QStringLiteral("shift_13_x_report_preview"));
    // Printing takes the preview away, either hidden or deleted. The guard lets the wait accept
    // both without reading a deleted object.
    QPointer<ShiftXReportPreview> guard(preview);
    click(preview, "xPreviewPrint");
    ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return noticeTexts(dialog).contains(QStringLiteral("Rapport X imprimé avec succès !")); }));
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 1; }));
    EXPECT_TRUE(printer->connections[0].contains("ESPECES EN TIROIR"));
    EXPECT_TRUE(printer->connections[0].contains("349.90 DH"));
}

// The session's report cannot be read: the preview shows the drawer's figures and says the rest
// is missing, instead of printing tickets, refunds and VAT as zeros read from nothing.
TEST_F(ShiftDialogTest, AnXReportWhoseReadFailedSaysSoAndIsNotPrinted)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 250);
    sell(99.9);
    // The sale is recorded before the table is renamed, so the shift's own totals already hold it
    // when the report's read finds no table to query. That is why 250 + 99.90 = 349.90 can still
    // be shown.
    people.db->writer()->execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_away"));
    ShiftDialog* dialog = open(0);
    click(dialog, "xReportButton");
    ShiftXReportPreview* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = dialog->findChild<ShiftXReportPreview*>()) != nullptr && preview->isVisible(); }));
    EXPECT_EQ(text(preview, "xExpectedCash"), QStringLiteral("349,90 DH"));
    EXPECT_TRUE(find<QLabel>(preview, "xReportUnavailable")->isVisible());
    // The print button is off, so the incomplete report cannot be turned into a ticket that looks
    // complete.
    EXPECT_FALSE(find<QPushButton>(preview, "xPreviewPrint")->isEnabled());
    picture(preview, QStringLiteral("shift_13b_x_report_unreadable"));
    preview->reject();
    // The table gets its name back before the test body ends.
    people.db->writer()->execute(QStringLiteral("ALTER TABLE sales_away RENAME TO sales"));
}

TEST_F(ShiftDialogTest, TheCashDropBannerLeadsToACashOut)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // Threshold and float are equal on purpose: the alert begins at the threshold itself and not
    // just above it. The cash out of 100 at the end brings the drawer to 500, under 600, and the
    // banner has to go.
    setting([](SettingsUpdate& u) { u.cashDropAlertThreshold = 600.0; });
    shifts().openShift(QStringLiteral("Karim"), 600);
    ShiftDialog* dialog = open(0);
    ASSERT_TRUE(find<QWidget>(dialog, "shiftCashDropBanner")->isVisible());
    // Each amount kept on one line (no-break spaces) when the line wraps.
    EXPECT_EQ(text(dialog, "shiftCashDropLine2"), QStringLiteral("Espèces théoriques : 600,00\u00A0DH (seuil configuré : 600,00\u00A0DH)"));
    picture(dialog, QStringLiteral("shift_14_cash_drop_banner"));
    click(dialog, "shiftCashDropButton");
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::movements);
    EXPECT_EQ(find<QLineEdit>(dialog, "movementReasonField")->text(), QStringLiteral("Prélèvement coffre"));
    EXPECT_TRUE(find<QPushButton>(dialog, "movementOutButton")->isChecked());
    // An empty amount is refused before any supervisor is asked.
    bool seen = false;
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &seen);
    click(dialog, "recordMovementButton");
    drain();
    EXPECT_FALSE(seen);
    EXPECT_TRUE(noticeTexts(dialog).contains(QStringLiteral("Veuillez saisir un montant valide (> 0 DH)")));
    // Nor is an amount the journal cannot keep (half a centime or less): it would open the
    // drawer with nothing recorded.
    keys(dialog, {"0", ".", "0", "0", "4"});
    click(dialog, "recordMovementButton");
    drain();
    EXPECT_FALSE(seen);
    EXPECT_TRUE(people.db->shifts().getCashMovements(shifts().activeShift()->id).isEmpty());
    // The absence of a journal row is not enough: an opened drawer would be announced in a notice,
    // so the notices are searched for that too.
    for (const QString& notice : noticeTexts(dialog))
        EXPECT_FALSE(notice.contains(QStringLiteral("Tiroir ouvert"))) << notice.toStdString();
    // The refusals leave the reason filled in, so the operator has just the amount to correct.
    EXPECT_EQ(find<QLineEdit>(dialog, "movementReasonField")->text(), QStringLiteral("Prélèvement coffre"));
    // Five presses for the five characters of "0.004". A press too few would leave a "0" or more
    // in front of the next amount.
    keys(dialog, {"back", "back", "back", "back", "back"});
    keys(dialog, {"1", "0", "0"});
    click(dialog, "recordMovementButton");
    // The banner follows the recorded movement: with 500 left in the drawer the alert no longer
    // holds, and no reopening is needed for it to hide.
    ASSERT_TRUE(waitUntil([&] { return !find<QWidget>(dialog, "shiftCashDropBanner")->isVisible(); }));
    EXPECT_EQ(shifts().activeShift()->cash_out, 100);
    EXPECT_EQ(people.db->shifts().getCashMovements(shifts().activeShift()->id).first().value("reason").toString(),
              QStringLiteral("Prélèvement coffre"));
}

// Bills are added by value and not appended as digits: 1234.5 + 5 gives "1239.50", written with
// two decimals because the sum is not whole, while 200 from an empty text stays "200".
TEST(ShiftCloseTab, BillsAddToTheCountedText)
{
    EXPECT_EQ(ShiftCloseTab::addBill(QString(), 200), QStringLiteral("200"));
    EXPECT_EQ(ShiftCloseTab::addBill(QStringLiteral("1234.5"), 5), QStringLiteral("1239.50"));
    // A text that is no number counts as 0, so the first bill becomes the total.
    EXPECT_EQ(ShiftCloseTab::addBill(QStringLiteral("abc"), 50), QStringLiteral("50"));
    // For an amount this large the bill is ignored and the text comes back as it was. A double has
    // no separate value for 10^19 + 200 in the first place.
    EXPECT_EQ(ShiftCloseTab::addBill(QStringLiteral("10000000000000000000"), 200), QStringLiteral("10000000000000000000"));
    // The comma is read as a decimal separator, and an empty text is a count of 0, not an error.
    EXPECT_EQ(ShiftCloseTab::countedAmount(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(ShiftCloseTab::countedAmount(QString()), 0);
    // Spaces around the channel are ignored, and a channel without a label of its own falls back
    // to the counter's.
    EXPECT_EQ(ShiftFiscalReportBody::channelLabel(QStringLiteral(" Table ")), QStringLiteral("Sur Place"));
    EXPECT_EQ(ShiftFiscalReportBody::channelLabel(QStringLiteral("drive")), QStringLiteral("Comptoir"));
    // 135 = 2 x 60 + 15. Under an hour the minutes stand alone, and from 60 on they are padded to
    // two digits, hence "1h 00m".
    EXPECT_EQ(ShiftReportFigures::screenMinutes(135), QStringLiteral("2h 15m"));
    EXPECT_EQ(ShiftReportFigures::screenMinutes(45), QStringLiteral("45 min"));
    EXPECT_EQ(ShiftReportFigures::screenMinutes(60), QStringLiteral("1h 00m"));
}

TEST_F(ShiftDialogTest, TheBillCounterTheExactAmountAndTheClearKey)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // 1000 + 234.50 = 1234.50 expected. The bills tapped below make 200 + 200 + 50 = 450, so the
    // gap is 450 - 1234.50 = -784.50.
    shifts().openShift(QStringLiteral("Karim"), 1000);
    sell(234.5);
    ShiftDialog* dialog = open(2);
    click(dialog, "billCounterButton");
    for (const char* bill : {"bill_200", "bill_200", "bill_50"})
        click(dialog, bill);
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("450"));
    // The button carries its own tally, two taps on 200 and one on 50, apart from the total in the
    // field.
    EXPECT_TRUE(find<QPushButton>(dialog, "bill_200")->text().endsWith(QStringLiteral("×2")));
    EXPECT_TRUE(find<QPushButton>(dialog, "bill_50")->text().endsWith(QStringLiteral("×1")));
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("-784,50 DH"));
    // A look at the summary keeps the count.
    selectTab(dialog, ShiftTabKind::summary);
    selectTab(dialog, ShiftTabKind::close);
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("450"));
    keys(dialog, {"C"});
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QString());
    // C clears the tallies along with the field. If they stayed, the bill buttons would still show
    // a count that the empty field denies.
    EXPECT_TRUE(dialog->state().billCounts.isEmpty());
    click(dialog, "exactExpectedButton");
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("1234.50"));
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("+0,00 DH"));
    // Five presses cut "1234.50" down to "12", and 3 then 0 make 1230. This shows that the exact
    // amount is edited like typed text: were it a mere proposal, the first backspace would empty
    // it and the count would end at 30.
    keys(dialog, {"back", "back", "back", "back", "back"});
    keys(dialog, {"3", "0"});
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("-4,50 DH")); // 1230 counted
}

TEST_F(ShiftDialogTest, TheKeyboardTypesTheFloatAndEnterOpensTheShift)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    ShiftDialog* dialog = open(0);
    QPointer<ShiftDialog> guard(dialog);
    // The keys go to the widget with the focus, or to the dialog when none has it, as a keyboard's
    // would. The comma typed below has to arrive in the field as a point.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
    QTest::keyClicks(focused, QStringLiteral("25,5"));
    drain();
    EXPECT_EQ(find<QLineEdit>(dialog, "startCashField")->text(), QStringLiteral("25.5"));
    // The repeats of an Enter held since the PIN or the count open nothing.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        // The last argument marks the event as an auto-repeat, which is what tells a held key from
        // a new press. Return and Enter are both tried because Qt gives the main key and the
        // keypad's key different codes.
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, &held);
        drain();
        ASSERT_TRUE(guard && dialog->isVisible());
        EXPECT_FALSE(shifts().activeShift());
    }
    // A fresh press this time, with no repeat mark: the same key now opens the shift and the
    // dialog goes away.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
    ASSERT_TRUE(shifts().activeShift());
    EXPECT_EQ(shifts().activeShift()->starting_cash, 25.5);
}

// An Arabic keyboard layout types its own digits (Arabic-Indic, or Persian on some layouts):
// read as nothing, the count would close the day with the whole drawer short.
TEST_F(ShiftDialogTest, DigitsTypedOnAnArabicKeyboardCountAsTheirValue)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // QTest types ASCII only: the layout's characters come as the key events it sends.
    const auto type = [](QWidget* target, const QString& text) {
        for (const QChar c : text) {
            // The key code says nothing and the character travels as the event's text, so a
            // handler that looked at codes alone would miss these digits.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    };
    ShiftDialog* opening = open(0);
    // Arabic-Indic 2 and 5, a comma and Arabic-Indic 5: 25.5 once converted.
    type(QApplication::focusWidget() ? QApplication::focusWidget() : opening, QStringLiteral("\u0662\u0665,\u0665"));
    drain();
    EXPECT_EQ(find<QLineEdit>(opening, "startCashField")->text(), QStringLiteral("25.5"));
    opening->reject();
    drain();

    shifts().openShift(QStringLiteral("Karim"), 1000);
    // 1000 + 234.50 = 1234.50 expected, the very amount typed below in mixed digits. One digit
    // lost or misread would show as a gap.
    sell(234.5);
    ShiftDialog* dialog = open(2);
    // Persian 1 and 2, then 3, an Arabic-Indic 4 and 5 around the Arabic decimal separator.
    type(dialog, QStringLiteral("\u06F1\u06F23\u0664\u066B\u0665"));
    drain();
    // The events were sent to the dialog itself, so it also has to pass them on to the field of
    // the tab shown. The field then holds plain digits and a point.
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("1234.5"));
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("+0,00 DH"));
}

TEST_F(ShiftDialogTest, AStoreFailureKeepsTheShiftOpenAndSaysSo)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 100);
    // Makes SQLite refuse new journal rows, so that recording a movement fails inside the store
    // and not at an earlier check of the form.
    people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_movement BEFORE INSERT ON cash_movements "
                                                 "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    // Fires when the status column is updated and lets updates of the shift's cash totals pass.
    // The zero cash_in checks below thus have a meaning: a total written in spite of the refused
    // journal row would not be stopped by this trigger and would show.
    people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_close BEFORE UPDATE OF status ON shifts "
                                                 "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    ShiftDialog* dialog = open(1);
    click(dialog, "movementQuick_50");
    click(dialog, "recordMovementButton");
    drain();
    EXPECT_TRUE(noticeTexts(dialog).join('|').contains(QStringLiteral("Mouvement non enregistré : ")));
    EXPECT_EQ(find<QLineEdit>(dialog, "movementAmountField")->text(), QStringLiteral("50.00")); // kept for another try
    // Neither the journal row nor the drawer total was written.
    EXPECT_EQ(people.db->shifts().getShiftById(shifts().activeShift()->id)->cash_in, 0);
    // The shift held by the service has to agree with the stored row checked just above. A 50 left
    // in memory alone would enter the expected cash at the close.
    EXPECT_EQ(shifts().activeShift()->cash_in, 0);
    EXPECT_TRUE(find<QPushButton>(dialog, "recordMovementButton")->isEnabled());

    selectTab(dialog, ShiftTabKind::close);
    click(dialog, "closeShiftButton");
    // The failure comes back from the background, so the notice is waited for. The notices are
    // joined because its place in the list is not fixed.
    ASSERT_TRUE(waitUntil([&] { return noticeTexts(dialog).join('|').contains(QStringLiteral("La clôture a échoué : ")); }));
    ASSERT_TRUE(shifts().activeShift());
    // The service still has its shift and the store still calls it open: a failed close leaves
    // both sides as they were, and the button is ready for another try.
    EXPECT_EQ(people.db->shifts().getShiftById(shifts().activeShift()->id)->status, QStringLiteral("open"));
    EXPECT_TRUE(find<QPushButton>(dialog, "closeShiftButton")->isEnabled());
    EXPECT_FALSE(topLevel<ShiftZReportDialog>());
}

TEST_F(ShiftDialogTest, TheDayCloseResetsTheOrderCountersWhenAsked)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    setting([](SettingsUpdate& u) { u.resetOrderNumberOnDayClose = true; });
    // Both counters start away from 0 so that a reset can be seen. The value_or(-1) at the end
    // tells a key that is missing from a key that holds 0.
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_daily_call_counter"), 41));
    ASSERT_TRUE(store.setInt(QStringLiteral("pos_order_seq_counter"), 17));
    shifts().openShift(QStringLiteral("Karim"), 100);
    ShiftDialog* dialog = open(2);
    click(dialog, "closeShiftButton");
    // The counters are read once the Z report shows; by then the reset has to be done.
    ASSERT_TRUE(waitUntil([&] { return topLevel<ShiftZReportDialog>() != nullptr; }));
    EXPECT_EQ(store.getInt(QStringLiteral("pos_daily_call_counter")).value_or(-1), 0);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_order_seq_counter")).value_or(-1), 0);
}

TEST_F(ShiftDialogTest, OnASmallWindowTheHeaderIsCompactAndTheBodiesStandInOneColumn)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // A window 480 wide gives a dialog 464 wide, 16 less. The resize is let through first, before
    // the dialog takes its size.
    window.resize(480, 720);
    drain();
    ShiftDialog* opening = open(0, true);
    EXPECT_EQ(opening->width(), 464);
    EXPECT_EQ(find<QPushButton>(opening, "shiftSwitchUserButton")->text(), QStringLiteral("Quitter"));
    picture(opening, QStringLiteral("shift_15_small_window_opening"));
    // The close tab opened next needs a running shift, so the first dialog opens one at the
    // proposed float.
    opening->openShiftFromView();
    drain();
    ShiftDialog* dialog = open(2);
    picture(dialog, QStringLiteral("shift_16_small_window_close_tab"));
}

TEST_F(ShiftDialogTest, TheDarkThemeAndArabicLayoutKeepTheFiguresReadable)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Nadia"), 200);
    shifts().closeShift(195);
    shifts().openShift(QStringLiteral("Karim"), 500);
    sell(80);
    AppTheme::install(AppTheme::darkTheme());
    // The whole application in Arabic, as the language switch leaves it (fonts included), and
    // back to French and the light theme whatever a check says.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    // An ASSERT that fails returns from the test body at once. The destructor runs on that path as
    // well, so the language and the theme, shared by the whole application, do not leak into the
    // next test.
    struct French {
        ~French()
        {
            KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
            AppTheme::install(AppTheme::lightTheme());
        }
    } french;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    ShiftDialog* dialog = open(2);
    // 500 + 80 = 580 expected and 570 counted: a gap of -10.
    keys(dialog, {"5", "7", "0"});
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("-10,00 DH"));
    // The keypad keeps the keypad's order, 7 8 9 from the left.
    QWidget* closeTab = find<QWidget>(dialog, "shiftCloseTab");
    // The x of a button is relative to its direct parent, so it is mapped to the tab before two
    // keys are compared.
    const auto left = [&](const char* key) {
        QWidget* button = find<QPushButton>(closeTab, key);
        return button->mapTo(closeTab, QPoint(0, 0)).x();
    };
    EXPECT_LT(left("numpadKey_7"), left("numpadKey_8"));
    EXPECT_LT(left("numpadKey_8"), left("numpadKey_9"));
    picture(dialog, QStringLiteral("shift_17_dark_rtl_close_tab"));
    selectTab(dialog, ShiftTabKind::summary);
    // Each French label keeps to the far side from its amount, the right one under Arabic.
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("reportLabel")))
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << label->text().toStdString();
    picture(dialog, QStringLiteral("shift_18_dark_rtl_summary_tab"));
    // A card's caption stands above its figure, on the right; the drawer's caption opens its
    // row on the right, away from the amount at the far end.
    const auto inkEndsAtRight = [](QWidget* frame, QLabel* caption) {
        // Looks at the drawn pixels and not at the alignment flag. The frame is rendered to an
        // image and the columns of the caption's box are searched for ink. A caption's geometry is
        // in its parent's coordinates, so the box fits the image when the frame is that parent.
        const QImage shot = frame->grab().toImage();
        const QRect box = caption->geometry();
        // The background is sampled two pixels above the box, outside the caption. The 120 is the
        // colour distance beyond which a pixel counts as ink.
        const auto [first, last] = TestSupport::inkColumns(shot, shot.pixelColor(box.left() + 1, box.top() - 2), box, 120);
        // Without this check a caption that draws nothing could go unnoticed; the next one allows
        // the last ink column to stop up to six pixels short of the right edge.
        EXPECT_GE(first, 0) << caption->text().toStdString();
        EXPECT_GE(last, box.right() - 6) << caption->text().toStdString() << " is drawn from " << first << " to " << last << " in " << box.left()
                                         << ".." << box.right();
    };
    for (const char* name : {"cardStartingCash", "cardCashSales", "cardCashOut"}) {
        QWidget* card = find<QWidget>(dialog, name);
        for (QLabel* label : card->findChildren<QLabel*>())
            if (label->objectName() != u"cardValue")
                inkEndsAtRight(card, label);
    }
    // The drawer's row holds other labels, the amount among them, so the two captions are picked
    // out by text and by object name.
    QWidget* dock = find<QWidget>(dialog, "summaryDock");
    for (QLabel* label : dock->findChildren<QLabel*>())
        if (label->text() == u"ESPÈCES THÉORIQUES EN TIROIR" || label->objectName() == u"dockSubtitle")
            inkEndsAtRight(dock, label);
    auto* summaryScroll = find<QWidget>(dialog, "shiftSummaryTab")->findChild<QScrollArea*>();
    ASSERT_NE(summaryScroll, nullptr);
    // Scrolled to its end so that the picture shows the lower part of the summary, which the one
    // before may cut off.
    summaryScroll->verticalScrollBar()->setValue(summaryScroll->verticalScrollBar()->maximum());
    picture(dialog, QStringLiteral("shift_18b_dark_rtl_summary_tab_scrolled"));
    selectTab(dialog, ShiftTabKind::history);
    ASSERT_TRUE(waitUntil([&] { return !find<ShiftHistoryView>(dialog, "shiftHistoryTab")->listedShifts().isEmpty(); }));
    picture(dialog, QStringLiteral("shift_19_dark_rtl_history_tab"));
    {
        // The chevron at the row's far end, now on the left, points left: its tip, a single
        // point, is its leftmost ink, and its two arms end on its right.
        QListView* list = find<ShiftHistoryView>(dialog, "shiftHistoryTab")->listView();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QRect inner = row.adjusted(4, 3, -4, -3);
        // Works out the chevron's place as for a left-to-right row and then mirrors it within the
        // row. For a row of 400 pixels from x = 0, inner ends at 395, the box covers 371 to 390,
        // and mirrored it covers 9 to 28.
        const QRect chevron = QStyle::visualRect(Qt::RightToLeft, row, QRect(inner.right() - 24, inner.top(), 20, inner.height()));
        const QImage shot = list->viewport()->grab().toImage();
        // The row's own background, taken near the corner of the chevron's box. The dark theme is
        // on, so no fixed colour would do.
        const QColor ground = shot.pixelColor(chevron.left(), chevron.top() + 1);
        const auto [first, last] = TestSupport::inkColumns(shot, ground, chevron, 120);
        ASSERT_GE(first, 0);
        // Gives the vertical extent of the ink in one column, from its highest to its lowest
        // pixel, or 0 without ink. Between two arms the gap is included, so a column that crosses
        // both arms is tall and the tip's column is short.
        const auto height = [&](int x) {
            int top = -1;
            int bottom = -1;
            for (int y = chevron.top(); y <= chevron.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                // The differences of the three channels are added up: 50 in each makes 150 and
                // counts as ink, 30 in each makes 90 and does not. This leaves out the faint edge
                // pixels of smoothed lines.
                if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 120) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
            return top < 0 ? 0 : bottom - top + 1;
        };
        // For a chevron that points left, the first ink column is the tip and the last crosses the
        // ends of the arms. Pointing right, the two heights would be the other way round.
        EXPECT_LT(height(first), height(last)) << "the chevron points right in an Arabic row";
    }
    // The dialog is ended while Arabic and the dark theme still hold; the restoring object runs
    // after this line.
    dialog->done(QDialog::Rejected);
}

TEST_F(ShiftDialogTest, AMovementTypedWithThreeDecimalsIsRecordedAtTheCentimeItsVoucherPrints)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 100);
    ShiftDialog* dialog = open(1);
    click(dialog, "movementOutButton");
    // 10.006 rounds to 10.01, and 100 - 10.01 leaves the 89.99 printed on the voucher.
    keys(dialog, {"1", "0", ".", "0", "0", "6"});
    click(dialog, "recordMovementButton");
    // Two connections are awaited, as the voucher is the second one; a check after the first would
    // come too early.
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 2; }));
    drain();
    // The journal, the drawer total, the notice and the voucher all carry the same 10,01.
    const QList<QVariantMap> rows = people.db->shifts().getCashMovements(shifts().activeShift()->id);
    ASSERT_EQ(rows.size(), 1);
    // An exact comparison of doubles on purpose: it holds if the stored value is the rounded
    // 10.01, and a 10.006 kept in the journal would fail it.
    EXPECT_EQ(rows.first().value("amount").toDouble(), 10.01);
    EXPECT_EQ(people.db->shifts().getShiftById(shifts().activeShift()->id)->cash_out, 10.01);
    EXPECT_TRUE(noticeTexts(dialog).contains(QStringLiteral("Prélèvement de 10,01 DH enregistré • Tiroir ouvert")));
    ASSERT_EQ(printer->connections.size(), 2u);
    EXPECT_TRUE(printer->connections[1].contains("MONTANT : -10.01 DH"));
    EXPECT_TRUE(printer->connections[1].contains("Nouveau solde tiroir : 89.99 DH"));
}

// A float, a count or a later count typed with a third decimal is taken at the centime the
// screens and the Z show, so that the float and the sales add up to the expected cash and the
// gap is the counted less the expected as read.
TEST_F(ShiftDialogTest, AFloatOrACountTypedWithAThirdDecimalIsTakenAtTheCentimeItShows)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // The first shift is left uncounted when the second opens over it, and the second is closed at
    // 0. The dialog then starts with no shift open and one count to make.
    shifts().openShift(QStringLiteral("Omar"), 40);
    shifts().openShift(QStringLiteral("Nadia"), 0); // Omar's shift now waits for its count
    shifts().closeShift(0);
    // Kept now because the shift leaves the pending list once it is counted, and its row is read
    // again by this id.
    const QString omar = shifts().pendingReconciliationShifts().value(0).id;
    ShiftDialog* opening = open(0);
    whenModal<PosDialogShell>([](PosDialogShell* counting) {
        auto* field = counting->findChild<QLineEdit*>(QStringLiteral("reconcileAmountField"));
        // 40.004 comes down to 40.00, the float of that shift, so the gap is zero and the stored
        // count is exactly 40.
        field->setText(QStringLiteral("40.004"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    click(opening, "shiftPendingCountButton");
    EXPECT_TRUE(noticeTexts(opening).contains(QStringLiteral("Session clôturée : écart +0,00 DH")));
    EXPECT_EQ(*people.db->shifts().getShiftById(omar)->actual_cash, 40.0);

    keys(opening, {"1", "2", ".", "3", "4", "5"});
    opening->openShiftFromView();
    drain();
    ASSERT_TRUE(shifts().activeShift());
    // 12.345 goes up to 12.35 here, while the 112.345 typed at the close goes down to 112.34. Both
    // look like exact halves, but the double nearest to 12.345 lies just above it and the one
    // nearest to 112.345 just below.
    EXPECT_EQ(shifts().activeShift()->starting_cash, 12.35);
    sell(100);
    ShiftDialog* dialog = open(0);
    EXPECT_EQ(text(find<QWidget>(dialog, "cardStartingCash"), "cardValue"), QStringLiteral("12,35 DH"));
    EXPECT_EQ(text(dialog, "dockExpectedCash"), QStringLiteral("112,35 DH"));

    selectTab(dialog, ShiftTabKind::close);
    keys(dialog, {"1", "1", "2", ".", "3", "4", "5"});
    EXPECT_EQ(text(dialog, "expectedCashValue"), QStringLiteral("112,35 DH"));
    // The expected cash is built from the rounded float, 12.35 + 100 = 112.35, so the gap is
    // 112.34 - 112.35 = -0.01 and can be worked out from the two figures on screen.
    EXPECT_EQ(text(dialog, "countedCashValue"), QStringLiteral("112,34 DH"));
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("-0,01 DH"));
    // Read before the close, as no shift is active afterwards to take the id from.
    const QString id = shifts().activeShift()->id;
    click(dialog, "closeShiftButton");
    ShiftZReportDialog* z = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_EQ(text(z, "zExpectedCash"), QStringLiteral("112,35 DH"));
    EXPECT_EQ(text(z, "zCountedCash"), QStringLiteral("112,34 DH"));
    EXPECT_EQ(text(z, "zDifference"), QStringLiteral("-0,01 DH"));
    // The row is read back from the store: the amounts kept have to be the rounded ones, 112.34
    // and 12.35, and not just be displayed that way.
    const std::optional<Shift> stored = people.db->shifts().getShiftById(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->actual_cash, 112.34);
    EXPECT_EQ(stored->starting_cash, 12.35);
}

// Under blind close the voucher of a movement does not print the drawer's expected balance: the
// one who counts would read on it what the close tab hides.
TEST_F(ShiftDialogTest, UnderBlindCloseAMovementVoucherLeavesTheDrawerBalanceOut)
{
    // A manager is logged in on purpose: the balance is left off the voucher because of the
    // setting, whatever the operator's rights.
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    setting([](SettingsUpdate& u) { u.blindCloseEnabled = true; });
    shifts().openShift(QStringLiteral("Karim"), 100);
    sell(45.5);
    ShiftDialog* dialog = open(1);
    click(dialog, "movementOutButton");
    click(dialog, "movementQuick_50");
    click(dialog, "recordMovementButton");
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 2; }));
    const QByteArray voucher = printer->connections[1];
    EXPECT_TRUE(voucher.contains("MONTANT : -50.00 DH"));
    EXPECT_FALSE(voucher.contains("Nouveau solde tiroir"));
    // 100 + 45.50 - 50 = 95.50 is the balance to hide. Searching for the number itself also
    // catches it under another label.
    EXPECT_FALSE(voucher.contains("95.50"));
    EXPECT_EQ(people.db->shifts().getShiftById(shifts().activeShift()->id)->cash_out, 50);
}

TEST_F(ShiftDialogTest, WithPrintingDisabledAMovementOpensTheDrawerWithoutAVoucher)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // The mode is written straight to the store, so the settings have to be loaded again before
    // the dialog can see it.
    ASSERT_TRUE(store.setString(QStringLiteral("pos_print_mode"), QStringLiteral("disabled")));
    ASSERT_TRUE(settings->loadSettings().success);
    shifts().openShift(QStringLiteral("Karim"), 100);
    ShiftDialog* dialog = open(1);
    // Neither a direction nor a reason is given: the movement is taken as cash in, and the reason
    // recorded below is the default one.
    click(dialog, "movementQuick_50");
    click(dialog, "recordMovementButton");
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 1; }));
    EXPECT_TRUE(noticeTexts(dialog).contains(QStringLiteral("Apport de 50,00 DH enregistré • Tiroir ouvert")));
    EXPECT_EQ(people.db->shifts().getCashMovements(shifts().activeShift()->id).first().value("reason").toString(),
              QStringLiteral("Apport de caisse"));
    // The drawer pulse alone reaches the printer.
    drain();
    // The count of connections is taken after pending work has been let through, so that a voucher
    // sent late would still be seen.
    EXPECT_EQ(printer->connections.size(), 1u);
    EXPECT_EQ(printer->connections[0], PrinterService::getCashDrawerPulseBytes());
}
