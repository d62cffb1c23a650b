/*
 * Drives the credit settlement dialog as a cashier would, then checks the result in the database
 * as well as on screen. Each test stores a customer, usually gives it an unpaid ticket through the
 * cart, opens the dialog, picks the account and usually submits. The outcome is read from the
 * settled signal, the ticket's amounts, the customer's outstanding balance and, where it matters,
 * the session totals, the journal or the sync queue. Card tests queue one terminal reply in
 * advance and count requests, so a second charge would show. The order counts: the ticket must
 * exist before the account is opened, and the spy must be attached before submitting.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QPointer>

#include "config/app_theme.h"
#include "payment_test_fixture.h"
#include "views/widgets/payment/credit_payment_dialog.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/tpe_wait_dialog.h"
#include "views/widgets/payment/checkout_notice_dialog.h"
#include "core/database/audit_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"

namespace {

// Adds the two steps most tests here share: writing an unpaid ticket and opening the dialog on one
// account. The window, cart, database and session holders come from the payment fixture.
class CreditPaymentDialogTest : public PaymentFixture {
protected:
    // A credit sale of `amount` for the customer, written through the cart.
    SaleOrder creditSale(const Customer& customer, double amount, qint64 productId)
    {
        cart().selectCustomer(customer);
        ticketOf(amount, 1, productId);
        // The whole ticket goes on the account, so its creditAmount starts equal to its total.
        // Later checks read that field as what is still owed.
        CheckoutRequest request;
        request.method = PaymentMethodType::credit;
        request.amountPaid = amount;
        request.creditAmount = amount;
        return cart().completeCheckout(request);
    }

    // Types the name into the search and takes row 0. The name has to leave exactly one match,
    // otherwise row 0 could be another customer; tests with two matches open the dialog
    // themselves.
    CreditPaymentDialog* openOn(const QString& name)
    {
        auto* dialog = CreditPaymentDialog::openFor(window.get());
        // EXPECT and not ASSERT, because the gtest ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::keyClicks(find<QLineEdit>(dialog, QStringLiteral("creditSearch")), name);
        auto* list = find<QListView>(dialog, QStringLiteral("creditCustomers"));
        EXPECT_EQ(list->model()->rowCount(), 1);
        dialog->selectCustomerRow(0);
        return dialog;
    }
};

} // namespace

TEST_F(CreditPaymentDialogTest, ACashSettlementIsSpreadOnTheTicketUnderItsOwnReference)
{
    const Customer atlas = customer(77, QStringLiteral("Atlas Distribution"), 0, 0, 0);
    const SaleOrder sale = creditSale(atlas, 120, 801);
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Atlas"));
    EXPECT_EQ(dialog->openSales().size(), 1);
    // The amount field is prefilled with everything due and uses a decimal point, while the
    // balance label uses a comma and the currency.
    EXPECT_EQ(find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->text(), QStringLiteral("120.00"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("creditBalance"))->text(), QStringLiteral("120,00 DH"));
    // The account shown is the customer row marked in the list, a row a finger can take.
    auto* list = find<QListView>(dialog, QStringLiteral("creditCustomers"));
    const QModelIndex row = list->model()->index(0, 0);
    EXPECT_TRUE(row.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(row.data(Qt::ForegroundRole).value<QColor>(), AppTheme::accentBlueOf(dialog));
    EXPECT_GE(list->visualRect(row).height(), 44);
    picture(dialog, QStringLiteral("credit_settlement_account"));
    QLineEdit* amount = find<QLineEdit>(dialog, QStringLiteral("creditAmount"));
    amount->clear();
    // Typed with a comma on purpose: the field must read it as 50.5 even though its own prefilled
    // text uses a point.
    QTest::keyClicks(amount, QStringLiteral("50,5"));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    // ASSERT, since first() on the next line is not valid on an empty list of signals.
    ASSERT_EQ(settled.count(), 1);
    const QString reference = settled.first().at(0).toString();
    EXPECT_TRUE(reference.startsWith(QStringLiteral("REG-C01-")));
    const QList<SaleOrder> after = db.sales().getSalesByCustomer(77, QStringLiteral("Atlas Distribution"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_NEAR(after.first().creditAmount, 69.5, 0.001);
    EXPECT_NEAR(after.first().cashAmount, 50.5, 0.001);
    EXPECT_NEAR(db.people().getCustomerById(77)->outstandingBalance, 69.5, 0.001);
    // Journaled under the cashier who took the money.
    const QList<AuditLogEntry> journal = db.audit().getAuditLogs(QStringLiteral("credit_payment"));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first().user_name, QStringLiteral("Sara"));
    Q_UNUSED(sale);
    // One stored balance, one ticket: the balance due is the ticket, not twice it.
    EXPECT_DOUBLE_EQ(CreditPaymentDialog::balanceDue(*db.people().getCustomerById(77), after), 69.5);
}

// Covers two ways a ticket stops being due: paid in full, then cancelled. In both cases the dialog
// opened afterwards must list no ticket and propose 0.00.
TEST_F(CreditPaymentDialogTest, ATicketPaidOffOrCancelledIsNoLongerAskedFor)
{
    const Customer atlas = customer(77, QStringLiteral("Atlas Distribution"), 0, 0, 0);
    creditSale(atlas, 120, 801);
    CreditPaymentDialog* first = openOn(QStringLiteral("Atlas"));
    ASSERT_EQ(find<QLineEdit>(first, QStringLiteral("creditAmount"))->text(), QStringLiteral("120.00"));
    QSignalSpy settled(first, &CreditPaymentDialog::settled);
    // Submits the prefilled 120.00 unchanged, so the ticket is paid in full.
    click(first, QStringLiteral("creditSubmit"));
    ASSERT_EQ(settled.count(), 1);
    first->close();

    // The settled ticket stays "credit": it must not be offered for payment a second time.
    CreditPaymentDialog* again = openOn(QStringLiteral("Atlas"));
    EXPECT_TRUE(again->openSales().isEmpty());
    EXPECT_EQ(find<QLineEdit>(again, QStringLiteral("creditAmount"))->text(), QStringLiteral("0.00"));
    again->close();

    const SaleOrder cancelled = creditSale(atlas, 80, 802);
    // The 80 ticket is cancelled before the dialog opens, so what is checked is the list built on
    // opening, not a refresh of one already shown.
    ASSERT_TRUE(db.sales().deleteSale(cancelled.id, true));
    CreditPaymentDialog* after = openOn(QStringLiteral("Atlas"));
    EXPECT_TRUE(after->openSales().isEmpty());
    EXPECT_EQ(find<QLineEdit>(after, QStringLiteral("creditAmount"))->text(), QStringLiteral("0.00"));
}

// Goods brought back and refunded to the account: the ticket is owed no more, so it is neither
// listed nor put in the amount to collect.
TEST_F(CreditPaymentDialogTest, ATicketRefundedToTheAccountIsNoLongerAskedFor)
{
    const Customer atlas = customer(77, QStringLiteral("Atlas Distribution"), 0, 0, 0);
    const SaleOrder sale = creditSale(atlas, 120, 801);
    db.sales().createRefundSale(sale, sale.items, 120, QStringLiteral("Retour"), QStringLiteral("credit"), QStringLiteral("Sara"), true);
    // The refund of the full 120 has already cleared the stored balance. If a ticket or an amount
    // still appears below, it comes from how the dialog reads the tickets and not from a leftover
    // balance.
    ASSERT_NEAR(db.people().getCustomerById(77)->outstandingBalance, 0, 0.001);
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Atlas"));
    EXPECT_TRUE(dialog->openSales().isEmpty());
    EXPECT_EQ(find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->text(), QStringLiteral("0.00"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("creditBalance"))->text(), QStringLiteral("0,00 DH"));
}

// Two separate rules: references made in quick succession for the same register code differ, and
// an amount that is not a usable number settles nothing.
TEST_F(CreditPaymentDialogTest, ReferencesNeverRepeatAndBlankAmountsAreRefused)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(CreditPaymentDialog::newReference(QStringLiteral("C01")));
    // A set drops duplicates, so one repeated reference among the 200 would leave it smaller.
    EXPECT_EQ(seen.size(), 200);

    customer(78, QStringLiteral("Souk Madina"));
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Souk"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("creditNoSales"))->text(), QStringLiteral("Aucun impayé enregistré pour ce client."));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    EXPECT_EQ(settled.count(), 0);
    dialog->close();

    // Words that read as numbers are no amount either.
    customer(79, QStringLiteral("Souk Atlas"), 0, 350, 0);
    // This customer owes 350 on the stored balance with no ticket written here, so there is a real
    // debt that a badly read amount could change.
    CreditPaymentDialog* owed = openOn(QStringLiteral("Souk Atlas"));
    QSignalSpy owedSettled(owed, &CreditPaymentDialog::settled);
    // "inf" and "nan" are accepted by common text-to-double conversions, and every ordered
    // comparison with NaN is false, so a plain "is it zero or less" test would let it through.
    // "1e30" is finite but far above the 350 owed.
    for (const char* typed : {"inf", "nan", "1e30"}) {
        QLineEdit* amount = find<QLineEdit>(owed, QStringLiteral("creditAmount"));
        amount->clear();
        QTest::keyClicks(amount, QString::fromLatin1(typed));
        click(owed, QStringLiteral("creditSubmit"));
        EXPECT_EQ(owedSettled.count(), 0) << typed;
        EXPECT_NEAR(db.people().getCustomerById(79)->outstandingBalance, 350, 0.001) << typed;
    }
    // None of the refused amounts may have reached the session's cash total either.
    EXPECT_NEAR(holders->shift().activeShift()->total_cash_sales, 0, 0.001);
}

// The code in the terminal's reply becomes the settlement reference: AUTH=CRD555 is reported as
// TPE-CRD555, and the 80 is stored as card money on the ticket.
TEST_F(CreditPaymentDialogTest, ACardSettlementWaitsForTheTerminalAndKeepsItsCode)
{
    FakeTerminal terminal;
    terminal.replies << "REP=00;AUTH=CRD555";
    useTerminal(terminal);
    const Customer atlas = customer(79, QStringLiteral("Atlas Pièces"), 0, 0, 0);
    creditSale(atlas, 80, 802);
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Atlas Pi"));
    click(dialog, QStringLiteral("creditCard"));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.first().at(0).toString(), QStringLiteral("TPE-CRD555"));
    EXPECT_EQ(terminal.requests.size(), 1);
    const QList<SaleOrder> after = db.sales().getSalesByCustomer(79, QStringLiteral("Atlas Pièces"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_NEAR(after.first().cardAmount, 80, 0.001);
}

// A card approved on the terminal whose settlement could not be written stays this customer's
// settlement of this amount: another amount or tender is refused rather than charged again or
// booked as cash, the same amount takes the approval, and closing asks for the void and logs it.
TEST_F(CreditPaymentDialogTest, AnApprovalWhoseWriteFailedIsKeptForItsCustomerAndAmount)
{
    FakeTerminal terminal;
    terminal.replies << "REP=00;AUTH=CRD777";
    useTerminal(terminal);
    const Customer atlas = customer(81, QStringLiteral("Atlas Freins"), 0, 0, 0);
    customer(82, QStringLiteral("Atlas Freins Sud"), 0, 0, 0);
    creditSale(atlas, 500, 803);
    // Opened by hand because the search matches both customers, and the second one is needed later
    // to try switching accounts.
    auto* dialog = CreditPaymentDialog::openFor(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClicks(find<QLineEdit>(dialog, QStringLiteral("creditSearch")), QStringLiteral("Atlas Freins"));
    ASSERT_EQ(find<QListView>(dialog, QStringLiteral("creditCustomers"))->model()->rowCount(), 2);
    dialog->selectCustomerRow(0);
    ASSERT_EQ(dialog->selectedCustomer()->id, 81);
    click(dialog, QStringLiteral("creditCard"));
    // Makes SQLite abort an update of the balance column, so the write fails after the terminal
    // has approved. It is created after the credit sale, which has to raise that same balance.
    db.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_balance BEFORE UPDATE OF outstanding_balance ON customers "
                                        "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    // The state under test: the terminal was asked once and approved, yet nothing was settled.
    ASSERT_EQ(terminal.requests.size(), 1);
    ASSERT_EQ(settled.count(), 0);
    // Removed so that the later retry can be written.
    db.writer()->execute(QStringLiteral("DROP TRIGGER refuse_balance"));

    // While the approval is held, the cash tender, the quick amount and typing in the field are
    // all locked.
    EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("creditCash"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(dialog, QStringLiteral("creditPill200"))->isEnabled());
    EXPECT_TRUE(find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->isReadOnly());
    dialog->selectCustomerRow(1);
    EXPECT_EQ(dialog->selectedCustomer()->id, 81) << "the approval stays with its customer";
    picture(dialog, QStringLiteral("credit_settlement_approval_kept"));

    // Closing asks first; going back keeps the dialog and the approval.
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* notice) {
        EXPECT_EQ(notice->objectName(), QStringLiteral("unrecordedCardDialog"));
        notice->reject();
    });
    // The answer to the notice is prepared before the key press, because a modal notice holds up
    // the code that opened it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(dialog->isVisible());

    // Whatever moved the amount, the approved card is not charged again.
    find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->setText(QStringLiteral("400.00"));
    // setText still works on a read-only QLineEdit, so this reaches the check made on submitting,
    // beyond the locked field. 400 does not match the approved 500: nothing is settled and the
    // terminal is not asked again.
    click(dialog, QStringLiteral("creditSubmit"));
    EXPECT_EQ(settled.count(), 0);
    EXPECT_EQ(terminal.requests.size(), 1);
    find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->setText(QStringLiteral("500.00"));
    // Back at 500 the kept approval is used. The request count stays at 1 and the reference
    // carries the code from the first reply.
    click(dialog, QStringLiteral("creditSubmit"));
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.first().at(0).toString(), QStringLiteral("TPE-CRD777"));
    EXPECT_EQ(terminal.requests.size(), 1);
    EXPECT_NEAR(db.sales().getSalesByCustomer(81, QString()).first().cardAmount, 500, 0.001);
}

// The synchronisation gives an offline customer its ERP id while its account is open.
TEST_F(CreditPaymentDialogTest, ACustomerRenumberedWhileItsAccountIsOpenIsNotSettledUnderItsOldId)
{
    const Customer offline = customer(900000123, QStringLiteral("Atlas Nouveau"), 0, 0, 0);
    creditSale(offline, 80, 804);
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Atlas Nouveau"));
    // Moves the account to id 42 behind the open dialog, which still holds 900000123. The last
    // checks find both the balance and the ticket under 42.
    ASSERT_TRUE(db.people().updateCustomerIdInSales(900000123, 42));
    // Counted after the renumbering, so that anything it queued itself is not mistaken for a
    // settlement.
    const qint64 queuedBefore = db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")).toLongLong();
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    EXPECT_EQ(settled.count(), 0);
    // Stops here if no notice is shown, since the next line reads its text through the pointer.
    ASSERT_NE(PaymentNotice::current(dialog), nullptr);
    EXPECT_EQ(PaymentNotice::current(dialog)->text(), QStringLiteral("Erreur: Client introuvable (sa fiche a changé) : rouvrez son compte."));
    EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")).toLongLong(), queuedBefore);
    EXPECT_NEAR(db.people().getCustomerById(42)->outstandingBalance, 80, 0.001);
    EXPECT_NEAR(db.sales().getSalesByCustomer(42, QString()).first().creditAmount, 80, 0.001);
}

// The same failed write as above, but the cashier confirms the closing. The dialog goes away and
// one journal entry keeps the 90 that was approved without being recorded.
TEST_F(CreditPaymentDialogTest, ClosingOverAnUnrecordedApprovalIsConfirmedAndJournaled)
{
    FakeTerminal terminal;
    terminal.replies << "REP=00;AUTH=CRD888";
    useTerminal(terminal);
    const Customer atlas = customer(83, QStringLiteral("Atlas Moteurs"), 0, 0, 0);
    creditSale(atlas, 90, 804);
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Atlas Mo"));
    click(dialog, QStringLiteral("creditCard"));
    db.writer()->execute(QStringLiteral("CREATE TRIGGER refuse_balance BEFORE UPDATE OF outstanding_balance ON customers "
                                        "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    click(dialog, QStringLiteral("creditSubmit"));
    db.writer()->execute(QStringLiteral("DROP TRIGGER refuse_balance"));
    // A QPointer turns null when its object is destroyed, so the wait below can accept a dialog
    // that is either deleted or only hidden.
    QPointer<CreditPaymentDialog> alive(dialog);
    whenModal<CheckoutNoticeDialog>([](CheckoutNoticeDialog* notice) { click(notice, QStringLiteral("noticeConfirm")); });
    QTest::keyClick(dialog, Qt::Key_Escape);
    KAVRI_WAIT_TRUE(!alive || !alive->isVisible(), 5000);
    const QList<AuditLogEntry> logs = db.audit().getAuditLogs(QStringLiteral("tpe_unrecorded_approval"));
    ASSERT_EQ(logs.size(), 1);
    // An entry without an amount would read as 0 and fail against 90.
    EXPECT_DOUBLE_EQ(logs.first().amount.value_or(0), 90.0);
}

// Another customer of the same name: his ticket is not asked for here, the settlement could not
// reach it.
TEST_F(CreditPaymentDialogTest, AnotherCustomersTicketOfTheSameNameIsNotAskedFor)
{
    const Customer first = customer(84, QStringLiteral("Mohamed Alami"), 0, 0, 1);
    creditSale(first, 300, 805);
    customer(85, QStringLiteral("Mohamed Alami"), 0, 0, 1);
    auto* dialog = CreditPaymentDialog::openFor(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClicks(find<QLineEdit>(dialog, QStringLiteral("creditSearch")), QStringLiteral("Mohamed"));
    ASSERT_EQ(find<QListView>(dialog, QStringLiteral("creditCustomers"))->model()->rowCount(), 2);
    dialog->selectCustomerRow(0);
    // Two rows with the same name have no order to rely on, so the customer is chosen by id.
    if (dialog->selectedCustomer()->id != 85)
        dialog->selectCustomerRow(1);
    ASSERT_EQ(dialog->selectedCustomer()->id, 85);
    // The 300 ticket belongs to id 84. Matching on the name alone would list it here and propose
    // 300 to customer 85.
    EXPECT_TRUE(dialog->openSales().isEmpty());
    EXPECT_EQ(find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->text(), QStringLiteral("0.00"));
}

// After the Z, a customer's payment is refused before the terminal is asked: booked on no session,
// it would be in no Z and the next count would be over by it. Once a session is open it is hers.
TEST_F(CreditPaymentDialogTest, APaymentWithNoSessionOpenIsRefusedBeforeTheTerminalIsAsked)
{
    FakeTerminal terminal;
    terminal.replies << "REP=00;AUTH=CRD556";
    useTerminal(terminal);
    const Customer atlas = customer(81, QStringLiteral("Atlas Marine"), 0, 0, 0);
    creditSale(atlas, 500, 805);
    // Closed only after the credit sale, so the debt exists and the missing session is the one
    // thing in the way.
    ASSERT_TRUE(holders->shift().closeShift(0));
    ASSERT_FALSE(holders->shift().hasActiveShift());
    const qint64 queuedBefore = db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")).toLongLong();

    CreditPaymentDialog* dialog = openOn(QStringLiteral("Atlas Marine"));
    click(dialog, QStringLiteral("creditCard"));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    EXPECT_EQ(settled.count(), 0);
    // The reply is queued and unused: the refusal has to come before the terminal is contacted, or
    // the card would be charged for a payment that cannot be booked.
    EXPECT_TRUE(terminal.requests.isEmpty());
    ASSERT_NE(PaymentNotice::current(dialog), nullptr);
    EXPECT_EQ(PaymentNotice::current(dialog)->text(), QStringLiteral("Veuillez ouvrir une session de caisse d'abord."));
    picture(dialog, QStringLiteral("credit_settlement_no_session"));
    EXPECT_NEAR(db.people().getCustomerById(81)->outstandingBalance, 500, 0.001);
    EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")).toLongLong(), queuedBefore);
    dialog->close();

    holders->shift().openShift(QStringLiteral("Sara"), 0);
    CreditPaymentDialog* again = openOn(QStringLiteral("Atlas Marine"));
    // No tender is clicked this time, and the 500 lands in the cash total of the newly opened
    // session.
    click(again, QStringLiteral("creditSubmit"));
    EXPECT_NEAR(db.people().getCustomerById(81)->outstandingBalance, 0, 0.001);
    ASSERT_TRUE(holders->shift().activeShift());
    EXPECT_NEAR(holders->shift().activeShift()->total_cash_sales, 500, 0.001);
}
