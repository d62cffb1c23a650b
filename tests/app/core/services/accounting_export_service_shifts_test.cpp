/*
 * Compares the till shift export with one complete expected text, using a shift still awaiting its
 * count and a closed one. The expected cash is the opening float plus cash sales and cash put in,
 * less cash taken out; the other tenders do not enter it.
 */
#include <gtest/gtest.h>

#include "core/services/accounting_export_service.h"
#include "app/models/shift.h"

using Csv = AccountingExportService;

TEST(ZReportsCsv, OpenAndClosedShifts)
{
    Shift open;
    open.id = QStringLiteral("s-open");
    open.cashier_name = QStringLiteral("Amina");
    open.start_time = QDateTime(QDate(2026, 3, 6), QTime(8, 0));
    open.starting_cash = 500;
    open.total_cash_sales = 320.5;
    // Awaiting the count is still reported as Ouvert. With no counted cash the Compté column is
    // empty and the gap is 0,00, while the expected cash is already 500 + 320.50 = 820,50.
    open.status = QStringLiteral("pending_blind_count");
    Shift closed;
    closed.id = QStringLiteral("s-closed");
    // The leading equals sign must come out behind an apostrophe.
    closed.cashier_name = QStringLiteral("=Youssef");
    closed.start_time = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    closed.end_time = QDateTime(QDate(2026, 3, 5), QTime(20, 30));
    closed.starting_cash = 500;
    closed.total_cash_sales = 1200;
    closed.total_card_sales = 800;
    // The values 1 to 7 differ so that two swapped columns would show up in the row.
    closed.total_check_sales = 1;
    closed.total_transfer_sales = 2;
    closed.total_mobile_pay_sales = 3;
    closed.total_meal_voucher_sales = 4;
    closed.total_voucher_sales = 5;
    closed.total_credit_sales = 6;
    closed.total_tips = 7;
    closed.cash_in = 100;
    closed.cash_out = 250;
    // Expected is 500 + 1200 + 100 - 250 = 1550, so a count of 1540 gives a gap of -10,00: counted
    // minus expected.
    closed.actual_cash = 1540;
    closed.status = QStringLiteral("  CLOSED ");
    EXPECT_EQ(Csv::buildZReportsCsv({open, closed}),
              QString(QChar(0xFEFF))
                  + QStringLiteral("ID;Caissier;Ouverture;Clôture;Fond Caisse;Espèces;Carte;Chèque;Virement;Mobile Pay;Ticket Resto;"
                                   "Bon Avoir;Crédit;Pourboires;Apports;Prélèvements;Attendu;Compté;Écart;Statut\r\n"
                                   "s-open;Amina;06/03/2026 08:00;;500,00;320,50;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;"
                                   "820,50;;0,00;Ouvert\r\n"
                                   "s-closed;'=Youssef;05/03/2026 08:00;05/03/2026 20:30;500,00;1200,00;800,00;1,00;2,00;3,00;4,00;"
                                   "5,00;6,00;7,00;100,00;250,00;1550,00;1540,00;-10,00;Clôturé\r\n"));
}
