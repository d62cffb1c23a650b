/*
 * Checks the customer statement over a hand-picked range of days, first as plain date arithmetic
 * and then through the dialog. The first test feeds fixed dates to periodRange and periodLabel, so
 * it needs neither a window nor a database. The dialog tests insert a customer and tickets dated
 * relative to today, open the statement, drive the range picker from a callback while it is modal,
 * and compare the ledger, the totals and the chip text with the picked span. Loading is
 * asynchronous, so figures are read only after the loaded signal or once isLoading is false.
 */
#include "test_support.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "../widgets/cart_panel_fixture.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "views/management/customer_statement_dialog.h"
#include "views/management/customer_statement_figures.h"
#include "views/management/customer_statement_ledger.h"
#include "views/management/reports_range_dialog.h"

namespace {

using namespace CustomerStatementFigures;

TEST(CustomerStatementCustomPeriodTest, TheCustomPeriodIsBoundedByThePickedDaysAndNamesThem)
{
    // Mid-March is chosen so that the picked February days and the THIS_MONTH preset can't give
    // the same start: 1 February against 1 March.
    const QDateTime now(QDate(2026, 3, 14), QTime(15, 30));
    const QDate start(2026, 2, 1);
    const QDate end(2026, 2, 28);
    EXPECT_EQ(periodLabel(QStringLiteral("CUSTOM"), now, start, end), QStringLiteral("Du 01/02/2026 au 28/02/2026"));
    // One missing bound is enough to fall back to the generic wording; a label never names half a
    // range.
    EXPECT_EQ(periodLabel(QStringLiteral("CUSTOM"), now, start, std::nullopt), QStringLiteral("Période personnalisée"));
    EXPECT_EQ(periodLabel(QStringLiteral("CUSTOM"), now), QStringLiteral("Période personnalisée"));
    const Range range = periodRange(QStringLiteral("CUSTOM"), now, start, end);
    EXPECT_EQ(range.start, QDateTime(start, QTime(0, 0)));
    // The end is midnight at the start of the last picked day, not the end of that day. The dialog
    // test below still expects a ticket sold at noon on the last day to be listed, so that day
    // counts in full.
    EXPECT_EQ(range.end, QDateTime(end, QTime(0, 0)));
    // The picked days are kept aside: the presets are worked out as before.
    EXPECT_EQ(periodRange(QStringLiteral("THIS_MONTH"), now, start, end).start, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
}

// Adds one customer with a stored balance to the cart fixture, and a helper that writes back-dated
// tickets for that customer.
class CustomerStatementCustomPeriodDialogTest : public CartViewTest {
protected:
    Customer customer;

    void SetUp() override
    {
        CartViewTest::SetUp();
        // The balance of 400 is written directly and matches no sum of the tickets' credits (500,
        // 80, 0 and 90), so a total taken from the wrong source shows up in the metrics.
        db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, phone, town, is_particulier, outstanding_balance) VALUES (?, ?, ?, ?, 0, ?)"),
                               {52, QStringLiteral("Garage Nour"), QStringLiteral("0661 20 30 40"), QStringLiteral("Rabat"), 400});
        // The customer is read back through the store, so the dialog receives the record as the
        // application loads it. Without a match, the member would keep its default values.
        for (const Customer& c : db().people().getCustomers())
            if (c.id == 52)
                customer = c;
        window->show();
    }

    // Stores a one-line ticket dated daysAgo days before today. Any credit makes it a credit sale
    // and the rest counts as cash: a total of 120 with a credit of 80 leaves 40 in cash.
    void store(const QString& ref, double total, double credit, int daysAgo)
    {
        SaleOrder s;
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.totalTtc = total;
        s.totalHt = total;
        s.paymentMethod = credit > 0 ? PaymentMethodType::credit : PaymentMethodType::cash;
        s.creditAmount = credit;
        s.cashAmount = total - credit;
        s.customerId = customer.id;
        s.customerName = customer.name;
        // Noon keeps each ticket well inside its day, so only the day offset decides whether it
        // falls in a range.
        s.createdAt = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 0));
        s.items = {CartItem(product(8, QStringLiteral("Plaquettes de frein"), total, 10), 1)};
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    static void waitLoaded(CustomerStatementDialog* d)
    {
        // Once loading is over, a new spy would wait for a signal that has already been sent, so
        // the helper returns at once.
        if (!d->isLoading())
            return;
        QSignalSpy loaded(d, &CustomerStatementDialog::loaded);
        ASSERT_TRUE(loaded.wait(5000));
    }
};

TEST_F(CustomerStatementCustomPeriodDialogTest, PickedDaysFilterTheLedgerAndTotalsAndNameThePeriod)
{
    // Only the two middle tickets fall within the days picked (20 to 10 days ago).
    store(QStringLiteral("T-401"), 500, 500, 40);
    store(QStringLiteral("T-402"), 120, 80, 15);
    // Sold exactly on the last picked day, this ticket checks that the upper bound is inclusive.
    store(QStringLiteral("T-403"), 60, 0, 10);
    store(QStringLiteral("T-404"), 90, 90, 2);
    auto d = std::make_unique<CustomerStatementDialog>(customer, false, window.get());
    d->resize(1120, 720);
    d->show();
    waitLoaded(d.get());
    ASSERT_EQ(d->tickets().size(), 4);
    auto* chip = named<QPushButton>(d.get(), QStringLiteral("customerStatementPeriod_CUSTOM"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QStringLiteral("Dates..."));

    const QDate today = QDate::currentDate();
    const QDate first = today.addDays(-20);
    const QDate last = today.addDays(-10);
    bool seen = false;
    // The callback must be registered before the click that opens the picker, because seen is
    // asserted as soon as that click returns.
    whenModal<ReportsRangeDialog>([&](ReportsRangeDialog* picker) {
        // Without a range kept, the picker offers the last 30 days, from 2022 to tomorrow.
        EXPECT_EQ(picker->firstDay(), today.addDays(-30));
        EXPECT_EQ(picker->lastDay(), today);
        auto* calendar = picker->findChild<QCalendarWidget*>(QStringLiteral("reportsRangeFirst"));
        EXPECT_EQ(calendar->minimumDate(), QDate(2022, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDateTime::currentDateTime().addSecs(86400).date());
        // Picked the wrong way round, the span between them is meant.
        picker->setRange(last, first);
        picker->accept();
    }, &seen);
    // The spy is in place before the click, so a load that finishes while the click is still being
    // handled is counted too; the later check accepts either a signal already caught or one still
    // to come.
    QSignalSpy loaded(d.get(), &CustomerStatementDialog::loaded);
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(seen);
    ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(5000));
    EXPECT_EQ(d->period(), QStringLiteral("CUSTOM"));
    const QString label = QStringLiteral("Du ") + first.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ")
        + last.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(d->periodLabel(), label);
    EXPECT_EQ(chip->text(), label);
    EXPECT_TRUE(labelText(d.get(), QStringLiteral("customerStatementInfo")).endsWith(QStringLiteral("Période : ") + label));
    ASSERT_EQ(d->tickets().size(), 2);
    // The newest ticket comes first: T-403 from 10 days ago, then T-402 from 15 days ago.
    EXPECT_EQ(d->tickets().at(0).localRef, QStringLiteral("T-403"));
    EXPECT_EQ(d->tickets().at(1).localRef, QStringLiteral("T-402"));
    // 120 + 60 from the two tickets in range.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue0")), QStringLiteral("180,00 DH"));
    // The cash parts alone: 120 - 80 = 40 from T-402, plus the whole 60 of T-403.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue3")), QStringLiteral("100,00 DH"));
    // The stored balance of 400 is for the whole history, not for a picked period.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("customerStatementMetricValue4")), QStringLiteral("80,00 DH"));
    EXPECT_EQ(named<QPushButton>(d.get(), QStringLiteral("customerStatementLedgerView"))->text(), QStringLiteral("Grand Livre (2)"));
    picture(d.get(), QStringLiteral("customer_statement_custom_period"));

    // A preset keeps the picked days for the next use of the picker; a cancelled picker changes nothing.
    QTest::mouseClick(named<QPushButton>(d.get(), QStringLiteral("customerStatementPeriod_ALL")), Qt::LeftButton);
    waitLoaded(d.get());
    EXPECT_EQ(chip->text(), QStringLiteral("Dates..."));
    EXPECT_EQ(d->tickets().size(), 4);
    // Reset because the first picker left it true; otherwise the second assertion would pass
    // without a picker having opened.
    seen = false;
    whenModal<ReportsRangeDialog>([&](ReportsRangeDialog* picker) {
        EXPECT_EQ(picker->firstDay(), first);
        EXPECT_EQ(picker->lastDay(), last);
        picker->reject();
    }, &seen);
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(d->period(), QStringLiteral("ALL"));
    // Cancelling must not start a new load, and the preset stays the active period while the
    // picked start is still remembered.
    EXPECT_FALSE(d->isLoading());
    EXPECT_EQ(d->customStart(), first);
}

} // namespace
