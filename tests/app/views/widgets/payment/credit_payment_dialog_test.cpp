#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>

#include "payment_test_fixture.h"
#include "views/widgets/payment/credit_payment_dialog.h"
#include "views/widgets/payment/tpe_wait_dialog.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"

namespace {

class CreditPaymentDialogTest : public PaymentFixture {
protected:
    // A credit sale of `amount` for the customer, written through the cart.
    SaleOrder creditSale(const Customer& customer, double amount, qint64 productId)
    {
        cart().selectCustomer(customer);
        ticketOf(amount, 1, productId);
        CheckoutRequest request;
        request.method = PaymentMethodType::credit;
        request.amountPaid = amount;
        request.creditAmount = amount;
        return cart().completeCheckout(request);
    }

    CreditPaymentDialog* openOn(const QString& name)
    {
        auto* dialog = CreditPaymentDialog::openFor(window.get());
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
    EXPECT_EQ(find<QLineEdit>(dialog, QStringLiteral("creditAmount"))->text(), QStringLiteral("120.00"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("creditBalance"))->text(), QStringLiteral("120,00 DH"));
    picture(dialog, QStringLiteral("credit_settlement_account"));
    QLineEdit* amount = find<QLineEdit>(dialog, QStringLiteral("creditAmount"));
    amount->clear();
    QTest::keyClicks(amount, QStringLiteral("50,5"));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    ASSERT_EQ(settled.count(), 1);
    const QString reference = settled.first().at(0).toString();
    EXPECT_TRUE(reference.startsWith(QStringLiteral("REG-C01-")));
    const QList<SaleOrder> after = db.sales().getSalesByCustomer(77, QStringLiteral("Atlas Distribution"));
    ASSERT_EQ(after.size(), 1);
    EXPECT_NEAR(after.first().creditAmount, 69.5, 0.001);
    EXPECT_NEAR(after.first().cashAmount, 50.5, 0.001);
    EXPECT_NEAR(db.people().getCustomerById(77)->outstandingBalance, 69.5, 0.001);
    Q_UNUSED(sale);
    // One stored balance, one ticket: the balance due is the ticket, not twice it.
    EXPECT_DOUBLE_EQ(CreditPaymentDialog::balanceDue(*db.people().getCustomerById(77), after), 69.5);
}

TEST_F(CreditPaymentDialogTest, ATicketPaidOffOrCancelledIsNoLongerAskedFor)
{
    const Customer atlas = customer(77, QStringLiteral("Atlas Distribution"), 0, 0, 0);
    creditSale(atlas, 120, 801);
    CreditPaymentDialog* first = openOn(QStringLiteral("Atlas"));
    ASSERT_EQ(find<QLineEdit>(first, QStringLiteral("creditAmount"))->text(), QStringLiteral("120.00"));
    QSignalSpy settled(first, &CreditPaymentDialog::settled);
    click(first, QStringLiteral("creditSubmit"));
    ASSERT_EQ(settled.count(), 1);
    first->close();

    // The settled ticket stays "credit": it must not be offered for payment a second time.
    CreditPaymentDialog* again = openOn(QStringLiteral("Atlas"));
    EXPECT_TRUE(again->openSales().isEmpty());
    EXPECT_EQ(find<QLineEdit>(again, QStringLiteral("creditAmount"))->text(), QStringLiteral("0.00"));
    again->close();

    const SaleOrder cancelled = creditSale(atlas, 80, 802);
    ASSERT_TRUE(db.sales().deleteSale(cancelled.id, true));
    CreditPaymentDialog* after = openOn(QStringLiteral("Atlas"));
    EXPECT_TRUE(after->openSales().isEmpty());
    EXPECT_EQ(find<QLineEdit>(after, QStringLiteral("creditAmount"))->text(), QStringLiteral("0.00"));
}

TEST_F(CreditPaymentDialogTest, ReferencesNeverRepeatAndBlankAmountsAreRefused)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(CreditPaymentDialog::newReference(QStringLiteral("C01")));
    EXPECT_EQ(seen.size(), 200);

    customer(78, QStringLiteral("Souk Madina"));
    CreditPaymentDialog* dialog = openOn(QStringLiteral("Souk"));
    EXPECT_EQ(find<QLabel>(dialog, QStringLiteral("creditNoSales"))->text(), QStringLiteral("Aucun impayé enregistré pour ce client."));
    QSignalSpy settled(dialog, &CreditPaymentDialog::settled);
    click(dialog, QStringLiteral("creditSubmit"));
    EXPECT_EQ(settled.count(), 0);
    dialog->close();
}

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
