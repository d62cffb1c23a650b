/*
 * Checks what a customer owes, has paid and sees on a statement, first as plain calculations and
 * then in the real dialog. The first two tests build tickets in memory and pass them straight to
 * the figure functions, with no window or database. The others use a fixture that stores customer
 * 41: store() writes tickets under him, then open() builds the dialog and waits for its tickets.
 * Tickets must be stored before open(), and a change of period brings a new load to wait for.
 */
#include "test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include "../widgets/cart_panel_fixture.h"
#include "views/management/customer_statement_dialog.h"
#include "views/management/customer_statement_figures.h"
#include "views/management/customer_statement_ledger.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"

namespace {

using namespace CustomerStatementFigures;

// The total is taken as including 20% VAT: 120 gives 120 / 1.2 = 100 before tax and 20 of VAT. The
// payment amounts go in unchecked, so a case can hold a credit above the total or a payment that
// falls short.
SaleOrder ticket(const QString& ref, double total, PaymentMethodType method, double credit = 0, double cash = 0, double card = 0)
{
    SaleOrder s;
    s.id = QStringLiteral("id-") + ref;
    s.localRef = ref;
    s.totalTtc = total;
    s.totalHt = total / 1.2;
    s.totalVat = total - total / 1.2;
    s.paymentMethod = method;
    s.creditAmount = credit;
    s.cashAmount = cash;
    s.cardAmount = card;
    s.createdAt = QDateTime::currentDateTime();
    return s;
}

TEST(CustomerStatementFiguresTest, WhatATicketStillOwes)
{
    struct Case {
        SaleOrder sale;
        double owed;
        double settled;
    };
    // 60 + 39.995 leaves 0.005 unpaid, and that half centime must count as paid: 0 owed, 100
    // settled.
    SaleOrder tendered = ticket(QStringLiteral("T-5"), 100, PaymentMethodType::split, 0, 60, 39.995);
    SaleOrder tiny = ticket(QStringLiteral("T-6"), 0.004, PaymentMethodType::credit, 0.004);
    // T-1 has 150 on credit for a total of 100, so the debt is capped at 100. T-2 settles 100 - 40
    // = 60 with no cash or card amount set, so the settled part follows from the debt and not from
    // the tender. T-3 is a split without a credit amount and owes what the tenders leave: 100 - 60
    // - 30 = 10. T-4 is a cash sale and counts as fully paid even with 50 recorded for 80.
    for (const Case& c : {Case{ticket(QStringLiteral("T-1"), 100, PaymentMethodType::credit, 150), 100, 0},
                          Case{ticket(QStringLiteral("T-2"), 100, PaymentMethodType::credit, 40), 40, 60},
                          Case{ticket(QStringLiteral("T-3"), 100, PaymentMethodType::split, 0, 60, 30), 10, 90},
                          Case{tendered, 0, 100},
                          Case{ticket(QStringLiteral("T-4"), 80, PaymentMethodType::cash, 50), 0, 80},
                          Case{tiny, 0, 0.004},
                          Case{ticket(QStringLiteral("av-7"), 30, PaymentMethodType::credit, 30), 0, 0}}) {
        EXPECT_DOUBLE_EQ(CustomerStatementDialog::computeUnpaidCreditForSale(c.sale), c.owed) << c.sale.localRef.toStdString();
        EXPECT_NEAR(settledAmount(c.sale), c.settled, 1e-9) << c.sale.localRef.toStdString();
    }
    // A lower-case "av-" reference is a credit note even with a positive total.
    EXPECT_TRUE(isCreditNote(ticket(QStringLiteral("av-7"), 30, PaymentMethodType::cash)));
    EXPECT_TRUE(isCreditNote(ticket(QStringLiteral("T-8"), -12, PaymentMethodType::cash)));
    EXPECT_EQ(badgeText(ticket(QStringLiteral("T-9"), 10, PaymentMethodType::cash)), QStringLiteral("ESPÈCES"));
    EXPECT_EQ(badgeTone(ticket(QStringLiteral("T-2"), 100, PaymentMethodType::credit, 40)), BadgeTone::red);
    // A ticket on account that a refund to the account cleared is no longer marked as owed.
    EXPECT_EQ(badgeTone(ticket(QStringLiteral("T-2"), 100, PaymentMethodType::credit, 40), 40), BadgeTone::green);
    // The last argument is what refunds have cleared: 30 of the 40 owed still leaves 10, so the
    // badge stays red.
    EXPECT_EQ(badgeTone(ticket(QStringLiteral("T-2"), 100, PaymentMethodType::credit, 40), 30), BadgeTone::red);
    EXPECT_EQ(badgeTone(ticket(QStringLiteral("T-10"), 10, PaymentMethodType::card, 0, 0, 10)), BadgeTone::blue);
}

TEST(CustomerStatementFiguresTest, TheStoredBalanceCountsOnlyForTheWholeHistory)
{
    Customer c;
    c.id = 9;
    c.name = QStringLiteral("Atlas");
    // Kept different from the 300 the tickets owe, so the checks below can tell which of the two
    // was used.
    c.outstandingBalance = 500;
    // Newest first: a credit note, then two credit sales owing 300 together.
    const QList<SaleOrder> tickets = {ticket(QStringLiteral("AV-3"), -20, PaymentMethodType::cash),
                                      ticket(QStringLiteral("T-2"), 200, PaymentMethodType::credit, 200),
                                      ticket(QStringLiteral("T-1"), 150, PaymentMethodType::credit, 100)};
    const auto noVatOff = [](qint64, const QString&) { return false; };
    const Figures all = compute(tickets, c, QStringLiteral("ALL"), noVatOff);
    EXPECT_DOUBLE_EQ(all.balanceDue, 500);
    // Sales alone make the gross, 200 + 150 = 350. The credit note of -20 is held as a positive
    // refund of 20, which gives a net of 330, and the settled part is 350 less the 300 on credit.
    EXPECT_DOUBLE_EQ(all.grossInvoiced, 350);
    EXPECT_DOUBLE_EQ(all.refunds, 20);
    EXPECT_DOUBLE_EQ(all.netTotal, 330);
    EXPECT_DOUBLE_EQ(all.settled, 50);
    EXPECT_EQ(all.salesCount, 2);
    EXPECT_EQ(all.creditNoteCount, 1);
    // For a period short of the whole history the stored balance is left aside and the tickets'
    // own debts are added: 200 + 100 = 300.
    EXPECT_DOUBLE_EQ(compute(tickets, c, QStringLiteral("THIS_MONTH"), noVatOff).balanceDue, 300);
    // The running balance of the newest row is what the period owes, not the stored balance.
    EXPECT_EQ(runningBalances(tickets), (QList<double>{300, 300, 100}));

    // VAT below half a centime counts the whole total as HT; so does VAT switched off.
    SaleOrder small = ticket(QStringLiteral("T-4"), 10, PaymentMethodType::cash);
    small.totalVat = 0.004;
    small.totalHt = 9.996;
    EXPECT_DOUBLE_EQ(compute({small}, c, QStringLiteral("ALL"), noVatOff).totalHt, 10);
    SaleOrder exempt = ticket(QStringLiteral("T-5"), 120, PaymentMethodType::cash);
    // The callback below matches on id 9. The ticket itself still holds 100 HT and 20 VAT, so 120
    // and 0 can come only from VAT being switched off.
    exempt.customerId = 9;
    const Figures off = compute({exempt}, c, QStringLiteral("ALL"),
                                [](qint64 id, const QString&) { return id == 9; });
    EXPECT_DOUBLE_EQ(off.totalHt, 120);
    EXPECT_DOUBLE_EQ(off.totalVat, 0);

    const QDateTime now(QDate(2026, 3, 14), QTime(15, 30));
    EXPECT_EQ(periodLabel(QStringLiteral("TODAY"), now), QStringLiteral("Aujourd'hui (14/03/2026)"));
    EXPECT_EQ(periodLabel(QStringLiteral("THIS_MONTH"), now), QStringLiteral("Ce mois (03/2026)"));
    EXPECT_EQ(periodLabel(QStringLiteral("ALL"), now), QStringLiteral("Tout l'historique"));
    EXPECT_EQ(periodRange(QStringLiteral("THIS_MONTH"), now).start, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // 30 × 86,400 = 2,592,000 seconds back from the given time itself, unlike the month, which
    // starts at midnight on its first day.
    EXPECT_EQ(periodRange(QStringLiteral("LAST_30"), now).start, now.addSecs(-2592000));
    EXPECT_FALSE(periodRange(QStringLiteral("ALL"), now).start.has_value());
}

class CustomerStatementTest : public CartViewTest {
protected:
    // Read back from the database in SetUp() and not refreshed afterwards, so it does not follow
    // the balance that later sales add.
    Customer customer;

    void SetUp() override
    {
        CartViewTest::SetUp();
        db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, phone, town, is_particulier, ice) VALUES (?, ?, ?, ?, ?, ?)"),
                               {41, QStringLiteral("Atlas Pièces"), QStringLiteral("0522 44 55 66"), QStringLiteral("Casablanca"), 0,
                                QStringLiteral("001525486000078")});
        for (const Customer& c : db().people().getCustomers())
            if (c.id == 41)
                customer = c;
        window->show();
    }

    // The sale is taken by value, so the caller's ticket keeps its own date and customer. A failed
    // ASSERT leaves this helper but not the test that called it, though the test is marked as
    // failed.
    void store(SaleOrder sale, int daysAgo)
    {
        sale.customerId = customer.id;
        sale.customerName = customer.name;
        sale.createdAt = QDateTime::currentDateTime().addDays(-daysAgo);
        if (sale.items.isEmpty())
            sale.items = {CartItem(product(7, QStringLiteral("Filtre à huile"), sale.totalTtc, 10), 1)};
        ASSERT_TRUE(db().sales().insertSale(sale));
    }

    std::unique_ptr<CustomerStatementDialog> open(bool preview = false)
    {
        // The window is the Qt parent, but the caller owns the dialog and must release it before
        // the window goes.
        auto d = std::make_unique<CustomerStatementDialog>(customer, preview, window.get());
        d->resize(1120, 720);
        d->show();
        // The wait is made only while a load is still running: once the signal has gone out, a spy
        // created afterwards would sit through the 5 seconds and fail. EXPECT is used because
        // ASSERT does not compile in a function that returns a value.
        if (d->isLoading()) {
            QSignalSpy loaded(d.get(), &CustomerStatementDialog::loaded);
            EXPECT_TRUE(loaded.wait(5000));
        }
        return d;
    }
};

TEST_F(CustomerStatementTest, TheLedgerListsTheTicketsWithTheirFiguresAndRunningBalance)
{
    // 240 is 90 on credit plus 150 in cash. At 40 days old the ticket belongs to the whole history
    // but not to the last 30 days.
    store(ticket(QStringLiteral("T-100"), 240, PaymentMethodType::credit, 90, 150), 40);
    store(ticket(QStringLiteral("T-101"), 60, PaymentMethodType::cash, 0, 60), 2);
    store(ticket(QStringLiteral("AV-102"), -30, PaymentMethodType::cash), 0);
    auto d = open();
    EXPECT_EQ(d->view(), 0);
    ASSERT_EQ(d->tickets().size(), 3);
    EXPECT_EQ(d->tickets().first().localRef, QStringLiteral("AV-102")); // newest first
    // Sales are 240 + 60 = 300, the credit note is shown apart as -30, the net is 270, and 150 +
    // 60 = 210 has been paid.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue0")), QStringLiteral("300,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricCaption0")), QStringLiteral("2 vente(s)"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue1")), QStringLiteral("-30,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue2")), QStringLiteral("270,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue3")), QStringLiteral("210,00 DH"));
    // The stored balance (the credit sale's 90) and the computed one agree here.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue4")), QStringLiteral("90,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricCaption4")), QStringLiteral("Encours crédit"));
    EXPECT_TRUE(named<QPushButton>(d.get(), QStringLiteral("customerStatementSettle"))->isVisible());
    EXPECT_TRUE(labelText(d.get(), QStringLiteral("customerStatementInfo")).contains(QStringLiteral("Période : Tout l'historique")));
    EXPECT_TRUE(labelText(d.get(), QStringLiteral("customerStatementChips")).contains(QStringLiteral("ICE : 001525486000078")));

    QTableView* ledger = d->ledger();
    ASSERT_TRUE(ledger->isVisible());
    auto* model = qobject_cast<CustomerStatementLedgerModel*>(ledger->model());
    ASSERT_TRUE(model);
    // Row 0 is the credit note: nothing in debit, its amount in credit. Row 2 is the oldest
    // ticket, whose credit is the 240 - 90 = 150 paid at the sale.
    EXPECT_EQ(model->text(0, CustomerStatementLedgerModel::debit), QStringLiteral("—"));
    EXPECT_EQ(model->text(0, CustomerStatementLedgerModel::credit), QStringLiteral("-30,00 DH"));
    EXPECT_EQ(model->text(2, CustomerStatementLedgerModel::credit), QStringLiteral("150,00 DH"));
    EXPECT_EQ(model->text(0, CustomerStatementLedgerModel::balance), QStringLiteral("90,00 DH"));
    EXPECT_EQ(model->subText(2, CustomerStatementLedgerModel::balance), QStringLiteral("Dû +90,00 DH"));
    EXPECT_TRUE(model->subText(2, CustomerStatementLedgerModel::operation).startsWith(QStringLiteral("1× Filtre à huile · HT ")));
    EXPECT_GE(ledger->rowHeight(0), 68);
    EXPECT_EQ(named<QPushButton>(d.get(), QStringLiteral("customerStatementLedgerView"))->text(), QStringLiteral("Grand Livre (3)"));
    picture(d.get(), QStringLiteral("customer_statement_ledger"));

    // The last 30 days leave the 40-day-old credit sale out; the stored balance no longer applies.
    QSignalSpy loaded(d.get(), &CustomerStatementDialog::loaded);
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementPeriod_LAST_30")), Qt::LeftButton);
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(d->tickets().size(), 2);
    // What remains is a paid cash sale and a credit note, so nothing is owed and the settle button
    // goes away.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue4")), QStringLiteral("0,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricCaption4")), QStringLiteral("Soldé (0,00 DH)"));
    EXPECT_FALSE(named<QPushButton>(d.get(), QStringLiteral("customerStatementSettle"))->isVisible());

    // The printable view shows the statement text and its summary.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementPreviewView")), Qt::LeftButton);
    EXPECT_EQ(d->view(), 1);
    // The preview keeps the period chosen in the ledger, and its count takes in the credit note,
    // unlike the caption that counts sales.
    EXPECT_TRUE(labelText(d.get(), QStringLiteral("customerStatementSummary")).contains(QStringLiteral("2 ticket(s)")));
    picture(d.get(), QStringLiteral("customer_statement_preview"));
}

// Another customer of the same name keeps his own tickets and debt off this statement; a ticket
// that names no stored customer still comes in by its name.
TEST_F(CustomerStatementTest, AnotherCustomerOfTheSameNameIsNotOnTheStatement)
{
    db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (42, ?, 0)"), {customer.name});
    const auto storeFor = [this](SaleOrder sale, qint64 id, const QString& name) {
        sale.customerId = id;
        sale.customerName = name;
        sale.items = {CartItem(product(7, QStringLiteral("Filtre à huile"), sale.totalTtc, 10), 1)};
        ASSERT_TRUE(db().sales().insertSale(sale));
    };
    storeFor(ticket(QStringLiteral("T-200"), 500, PaymentMethodType::credit, 500), 42, customer.name);
    // Id 0 points to no stored customer. The blanks and small letters show that names are compared
    // trimmed and without regard to case.
    storeFor(ticket(QStringLiteral("T-201"), 20, PaymentMethodType::cash, 0, 20), 0, QStringLiteral(" atlas pièces "));
    store(ticket(QStringLiteral("T-202"), 60, PaymentMethodType::credit, 60), 1);
    auto d = open();
    QStringList refs;
    for (const SaleOrder& sale : d->tickets())
        refs << sale.localRef;
    refs.sort();
    EXPECT_EQ(refs, (QStringList{QStringLiteral("T-201"), QStringLiteral("T-202")}));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue4")), QStringLiteral("60,00 DH"));
}

TEST_F(CustomerStatementTest, ACustomerWithoutTicketsShowsZerosAndNoSettlement)
{
    auto d = open();
    EXPECT_TRUE(d->tickets().isEmpty());
    EXPECT_TRUE(named<QLabel>(d.get(), QStringLiteral("customerStatementEmpty"))->isVisible());
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue0")), QStringLiteral("0,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricCaption4")), QStringLiteral("Soldé (0,00 DH)"));
    EXPECT_FALSE(named<QPushButton>(d.get(), QStringLiteral("customerStatementSettle"))->isVisible());
    // The preview flag alone must start the dialog in the printable view, and still over the whole
    // history.
    auto preview = open(true);
    EXPECT_EQ(preview->view(), 1);
    EXPECT_EQ(preview->period(), QStringLiteral("ALL"));
}

} // namespace
