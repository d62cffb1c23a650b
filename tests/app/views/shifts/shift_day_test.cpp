/*
 * Takes one till through a whole day in a single case: opening, sales, a cash drop, the count and
 * the Z report. The stages cannot be reordered, because each amount expected builds on the ones
 * before it. Input goes through the widgets, found by object name, while results are read in three
 * places: the labels on screen, the bytes the fake printer has collected, and the stored shift.
 * The printer's connections pile up in order over the day, so the position of a document in that
 * list also tells when it was sent.
 */
#include "shift_dialog_fixture.h"

#include <QLineEdit>
#include <QListView>

#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "views/shifts/shift_movements_tab.h"
#include "views/shifts/shift_z_report_dialog.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"

// Opening with a float, two sales, a cash drop, a counted close and the Z report: on screen and
// on paper the same figures, and the closed shift sealed in the fiscal chain.
TEST_F(ShiftDialogTest, ADayFromTheFloatToThePrintedZReport)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    // A value the dialog does not produce here, so that the empty result expected below proves the
    // callback did run.
    QString result = QStringLiteral("unset");
    ShiftDialog* opening = open(0, true, &result);
    ASSERT_NE(find<QWidget>(opening, "shiftOpenView"), nullptr);
    EXPECT_EQ(text(opening, "operatorLabel"), QStringLiteral("Opérateur : Karim"));
    EXPECT_EQ(find<QLineEdit>(opening, "startCashField")->text(), QStringLiteral("500.00"));
    // The start-of-day prompt is not left by Escape, and has no close button.
    QTest::keyClick(opening, Qt::Key_Escape);
    drain();
    EXPECT_TRUE(opening->isVisible());
    EXPECT_FALSE(find<QWidget>(opening, "shiftCloseButton")->isVisible());
    keys(opening, {"1", "5", "0", "0"}); // the first key replaces the default float
    EXPECT_EQ(find<QLineEdit>(opening, "startCashField")->text(), QStringLiteral("1500"));
    picture(opening, QStringLiteral("shift_01_opening_view"));
    // The pointer turns null when the dialog is destroyed, which is what the wait looks for. From
    // then on `opening` must not be used.
    QPointer<ShiftDialog> openingGuard(opening);
    click(opening, "openShiftButton");
    ASSERT_TRUE(waitUntil([&] { return !openingGuard; }));
    EXPECT_EQ(result, QString());
    ASSERT_TRUE(shifts().activeShift());
    EXPECT_EQ(shifts().activeShift()->starting_cash, 1500);
    EXPECT_EQ(shifts().activeShift()->cashier_name, QStringLiteral("Karim"));
    EXPECT_EQ(cart().cashierName(), QStringLiteral("Karim"));
    // Looked up on the main window, since the dialog that opened the shift no longer exists.
    EXPECT_TRUE(noticeTexts(&window).contains(QStringLiteral("Session de caisse ouverte avec succès. Prêt pour les encaissements !")));

    // Both sales count in the total, 120 + 80 = 200, but the card sale leaves the drawer alone:
    // 1500 of float + 120 = 1620 expected in cash.
    sell(120);
    sell(80, PaymentMethodType::card);
    drain();

    ShiftDialog* dialog = open(0);
    ASSERT_NE(find<QWidget>(dialog, "shiftSummaryTab"), nullptr);
    // The detailed report arrives some time after the dialog opens; until then the cards have no
    // final figures to compare.
    ASSERT_TRUE(waitUntil([&] { return dialog->state().detailedReport.has_value(); }));
    drain();
    EXPECT_EQ(text(find<QWidget>(dialog, "cardTotalSales"), "cardValue"), QStringLiteral("200,00 DH"));
    EXPECT_EQ(text(find<QWidget>(dialog, "cardCashSales"), "cardValue"), QStringLiteral("120,00 DH"));
    EXPECT_EQ(text(find<QWidget>(dialog, "cardCashOut"), "cardValue"), QStringLiteral("0,00 DH")); // never "-0,00"
    EXPECT_EQ(text(dialog, "dockExpectedCash"), QStringLiteral("1 620,00 DH"));
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("fiscalReportBody")));
    picture(dialog, QStringLiteral("shift_02_summary_tab"));

    // A cash drop of 200 to the supplier.
    selectTab(dialog, ShiftTabKind::movements);
    auto* movements = find<ShiftMovementsTab>(dialog, "shiftMovementsTab");
    // Counts the reads of the movement history. Choosing an amount and typing must leave it as it
    // is, and recording a movement must raise it by exactly one.
    const int loadsBefore = movements->movementLoads();
    click(dialog, "movementOutButton");
    click(dialog, "movementQuick_200");
    EXPECT_EQ(find<QLineEdit>(dialog, "movementAmountField")->text(), QStringLiteral("200.00"));
    click(dialog, "movementReason_1");
    // Three steps back take "200.00" to "200", and the next three keys bring it to "200.00" again,
    // so the amount is the same after six changes to the field.
    keys(movements, {"back", "back", "back"}); // typing never reads the history again
    keys(movements, {".", "0", "0"});
    EXPECT_EQ(movements->movementLoads(), loadsBefore);
    EXPECT_EQ(find<QLineEdit>(dialog, "movementAmountField")->text(), QStringLiteral("200.00"));
    click(dialog, "recordMovementButton");
    // The drop is recorded in the background; the notice, the list and the emptied field are
    // checked once the shift itself shows it.
    ASSERT_TRUE(waitUntil([&] { return shifts().activeShift()->cash_out == 200; }));
    drain();
    EXPECT_TRUE(noticeTexts(dialog).contains(QStringLiteral("Prélèvement de 200,00 DH enregistré • Tiroir ouvert")));
    EXPECT_EQ(movements->movementLoads(), loadsBefore + 1);
    auto* list = find<QListView>(dialog, "movementList");
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Fournisseur"));
    EXPECT_EQ(find<QLineEdit>(dialog, "movementAmountField")->text(), QString());
    // The drawer pulse, then the voucher with the balance after the drop.
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= 2; }));
    // Positions 0 and 1 belong to the drop, so neither the opening nor the two sales have sent
    // anything to the printer.
    EXPECT_EQ(printer->connections[0], PrinterService::getCashDrawerPulseBytes());
    // 1500 + 120 - 200 = 1420. Paper uses a point and no thousands space, where the screen writes
    // "1 420,00 DH".
    EXPECT_TRUE(printer->connections[1].contains("Nouveau solde tiroir : 1420.00 DH"));
    EXPECT_TRUE(printer->connections[1].contains("Motif        : Fournisseur"));
    picture(dialog, QStringLiteral("shift_03_movements_tab"));

    // The count: seven 200 bills and a 20 give the expected cash exactly.
    selectTab(dialog, ShiftTabKind::close);
    click(dialog, "billCounterButton");
    for (int i = 0; i < 7; ++i)
        click(dialog, "bill_200");
    click(dialog, "bill_20");
    // 7 × 200 + 20 = 1420: the bill counter writes its sum into the counted cash field, and the
    // difference follows from it.
    EXPECT_EQ(find<QLineEdit>(dialog, "countedCashField")->text(), QStringLiteral("1420"));
    EXPECT_EQ(text(dialog, "expectedCashValue"), QStringLiteral("1 420,00 DH"));
    EXPECT_EQ(text(dialog, "differenceValue"), QStringLiteral("+0,00 DH"));
    EXPECT_TRUE(find<QPushButton>(dialog, "bill_200")->text().endsWith(QStringLiteral("×7")));
    picture(dialog, QStringLiteral("shift_04_close_tab"));

    // Kept now, because there is no active shift to ask once the close has gone through, and the
    // stored row is looked up by this id.
    const QString shiftId = shifts().activeShift()->id;
    // The drop has already used the first connections; the documents of the close are counted from
    // here.
    const int before = int(printer->connections.size());
    click(dialog, "closeShiftButton");
    ShiftZReportDialog* z = nullptr;
    // The report comes up as a window of its own after the close, so the condition both looks for
    // it and keeps the pointer.
    ASSERT_TRUE(waitUntil([&] { return (z = topLevel<ShiftZReportDialog>()) != nullptr; }));
    EXPECT_FALSE(shifts().activeShift());
    EXPECT_EQ(z->windowTitle(), QStringLiteral("Session de Caisse Clôturée (Rapport Z)"));
    EXPECT_EQ(text(z, "zTotalSales"), QStringLiteral("200,00 DH"));
    // 1 500 of float and 120 of cash sales, less the drop of 200.
    EXPECT_EQ(text(z, "zCashOut"), QStringLiteral("-200,00 DH"));
    // With no cash paid in, the line is left out altogether and not shown as zero.
    EXPECT_FALSE(z->findChild<QLabel*>(QStringLiteral("zCashIn")));
    EXPECT_EQ(text(z, "zExpectedCash"), QStringLiteral("1 420,00 DH"));
    EXPECT_EQ(text(z, "zCountedCash"), QStringLiteral("1 420,00 DH"));
    EXPECT_EQ(text(z, "zDifference"), QStringLiteral("+0,00 DH"));
    EXPECT_EQ(find<QPushButton>(z, "zDoneButton")->text(), QStringLiteral("TERMINER"));
    picture(z, QStringLiteral("shift_05_z_report_dialog"));

    // Drawer pulse and the Z ticket, with the figures of the screen.
    ASSERT_TRUE(waitUntil([&] { return printer->closed >= before + 2; }));
    EXPECT_EQ(printer->connections[size_t(before)], PrinterService::getCashDrawerPulseBytes());
    const QByteArray ticket = printer->connections[size_t(before) + 1];
    EXPECT_TRUE(ticket.contains("CLOTURE DE CAISSE (Z-REPORT)"));
    // Searched one by one so that a failure names the figure that is missing; the comparison to
    // the byte below would only say that the tickets differ.
    for (const QByteArray& figure : {QByteArray("Total Ventes"), QByteArray("200.00 DH"), QByteArray("1420.00 DH"),
                                     QByteArray("+0.00 DH"), QByteArray("Caissier : Karim"), QByteArray("\x1C.Tickets")})
        EXPECT_TRUE(ticket.contains(figure)) << figure.toStdString();
    // The ticket is the document of the shift and the report the dialog shows, to the byte.
    EXPECT_EQ(ticket, ShiftReportDocuments(PrinterService::instance()).generateZReportBytes(z->shift(), z->report()));

    // Read back from the database, as the dialog shows its own copy of the shift and would not
    // reveal a close that was never written.
    const std::optional<Shift> stored = people.db->shifts().getShiftById(shiftId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, QStringLiteral("closed"));
    EXPECT_EQ(*stored->actual_cash, 1420);
    // Queried directly from the table: a hash must be there for this shift, and then the chain as
    // a whole must verify with it.
    const QVariantMap seal = people.db->writer()->query(QStringLiteral("SELECT fiscal_hash FROM shifts WHERE id = ?"), {shiftId}).value(0);
    EXPECT_FALSE(seal.value(QStringLiteral("fiscal_hash")).toString().isEmpty());
    EXPECT_TRUE(people.db->fiscal().verifyFiscalHashChain().valid);

    click(z, "zDoneButton");
    // topLevel() looks at visible windows only, so a dialog that is closed but not yet destroyed
    // counts as gone.
    EXPECT_FALSE(topLevel<ShiftZReportDialog>());
}
