/*
 * Checks the financial summary per customer: what was sold, refunded, paid and left on credit.
 * Three customers with different stored balances are set up, then tickets are inserted in plain
 * SQL with their tender amounts chosen one by one. The report is read back as a list in name
 * order, Dupont, Karim, Zed, so the tests pick a customer by position. The expected figures
 * combine the tickets with the stored balance.
 */
#include <gtest/gtest.h>

#include "reports_test_support.h"
#include "core/database/reports_store.h"

namespace {

constexpr double kEps = 1e-9;

struct CustomerSummary : ::testing::Test {
    TempDatabase t;
    SqliteConnection& c() { return t.conn(); }
    // Numbers the tickets of one test. It makes the ids unique and sets the minute of the sale, so
    // later tickets have later times; it must stay below 60 to give a valid time.
    int n = 0;

    void SetUp() override
    {
        c().execute(QStringLiteral("DELETE FROM customers"));
        // The stored balances are positive, negative and zero, so that each way of combining them
        // with the credit from tickets is met.
        c().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance) VALUES "
                                   "(7, 'Karim', 0, 50), (8, 'Dupont', 1, -10), (9, 'Zed', 1, 0)"));
    }
    // The credit part comes before cash and card in the parameters but after them in the SQL, so
    // the bound list is in a different order. Net and VAT are split at 20%: a total of 120 gives
    // 100 and 20.
    void ticket(qint64 customerId, const QString& name, double total, const QString& method, double credit, double cash,
        double card, double amountPaid = 0, const QString& sync = QStringLiteral("pending"), double check = 0)
    {
        ++n;
        c().execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, "
                                   "total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, "
                                   "credit_amount, check_amount, sync_status, cashier_name) "
                                   "VALUES (?, ?, ?, ?, ?, '[]', ?, ?, ?, 0, ?, ?, 0, ?, ?, ?, ?, ?, 'Sara')"),
            { QStringLiteral("s%1").arg(n), QStringLiteral("TK-%1").arg(n), QStringLiteral("2026-03-07T10:%1:00.000").arg(n, 2, 10, QLatin1Char('0')),
                customerId, name, total / 1.2, total - total / 1.2, total, method, amountPaid, cash, card, credit, check, sync });
    }
};

} // namespace

TEST_F(CustomerSummary, PaidAndCreditPartsPerCustomer)
{
    ticket(7, QStringLiteral("Karim"), 100, QStringLiteral("credit"), 60, 0, 0, 0, QStringLiteral("synced")); // paid 40, credit 60
    // With no credit or tender amount stored, the paid part comes from amountPaid and the
    // remainder, 100 - 30, is owed.
    ticket(7, QStringLiteral("Karim"), 100, QStringLiteral("credit"), 0, 0, 0, 30);                           // paid 30, credit 70
    // No customer has id 999, so this ticket reaches Karim by its name, compared without case or
    // outer spaces.
    ticket(999, QStringLiteral(" karim "), 100, QStringLiteral("split"), 0, 50, 0, 0, QStringLiteral("pending"), 50); // paid 100 (cash + cheque)
    ticket(7, QStringLiteral("Karim"), -40, QStringLiteral("credit"), 0, 0, 0);                               // refund on credit
    ticket(8, QStringLiteral("Dupont"), 100, QStringLiteral("split"), 0, 99.995, 0);                           // paid 100
    // The credit amount of 150 exceeds the ticket, so it counts for no more than the total of 100.
    // The method in capitals must still be recognised.
    ticket(7, QStringLiteral("Karim"), 100, QStringLiteral("CREDIT"), 150, 0, 0);                              // credit 100, paid 0
    ticket(999, QString(), 70, QStringLiteral("cash"), 0, 70, 0);                                              // nobody's
    ticket(7, QStringLiteral("Karim"), 500, QStringLiteral("credit"), 500, 0, 0);                              // cancelled
    // n still holds the number of the last ticket inserted, so this must directly follow it.
    c().execute(QStringLiteral("UPDATE sales SET cancelled_at = '2026-03-07T11:00:00.000', sync_status = 'cancelled' WHERE id = ?"),
        { QStringLiteral("s%1").arg(n) });

    const QList<std::pair<qint64, QVariantMap>> all = t.db->reports().getCustomersFinancialSummary();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].first, 8); // name order
    EXPECT_EQ(all[1].first, 7);
    const QVariantMap karim = all[1].second;
    EXPECT_EQ(karim.value("sales_count").toLongLong(), 4);
    EXPECT_EQ(karim.value("refunds_count").toLongLong(), 1);
    EXPECT_NEAR(num(karim, "gross_ttc"), 400, kEps);
    EXPECT_NEAR(num(karim, "refunds_ttc"), 40, kEps);
    EXPECT_NEAR(num(karim, "net_ttc"), 360, kEps);
    // 40 + 30 + 100 + 0 from the four sales; the refund on credit takes nothing off what was paid.
    EXPECT_NEAR(num(karim, "paid_ttc"), 170, kEps);
    // 60 + 70 + 100 of credit, less the refund of 40.
    EXPECT_NEAR(num(karim, "local_credit"), 190, kEps);
    EXPECT_NEAR(num(karim, "synced_local_credit"), 60, kEps);
    // 70 + 100 from the unsynced sales. The refund lowers local_credit but not this figure, so the
    // synced and pending parts add up to 230, not 190.
    EXPECT_NEAR(num(karim, "pending_local_credit"), 170, kEps);
    // The larger of the stored balance, 50, and the local credit, 190; they are not added
    // together.
    EXPECT_NEAR(num(karim, "credit_balance"), 190, kEps);
    // The sixth ticket is Karim's latest: the seventh belongs to nobody and the eighth is
    // cancelled.
    EXPECT_EQ(karim.value("last_sale_at").toString(), QStringLiteral("2026-03-07T10:06:00.000"));

    const QVariantMap dupont = all[0].second;
    EXPECT_NEAR(num(dupont, "paid_ttc"), 100, kEps);
    EXPECT_NEAR(num(dupont, "local_credit"), 0, kEps);
    EXPECT_NEAR(num(dupont, "credit_balance"), 0, kEps); // a negative balance counts as 0

    const QVariantMap zed = all[2].second;
    // A customer without tickets is still listed, with a zero count and a null date.
    EXPECT_EQ(zed.value("sales_count").toLongLong(), 0);
    EXPECT_TRUE(zed.value("last_sale_at").isNull());
}

TEST_F(CustomerSummary, RefundsOnCreditNeverTakeTheCreditBelowZeroNorUnderTheStoredBalance)
{
    ticket(7, QStringLiteral("Karim"), 20, QStringLiteral("credit"), 20, 0, 0);
    ticket(7, QStringLiteral("Karim"), -40, QStringLiteral("credit"), 0, 0, 0);
    // Position 1 is Karim in name order. The value() call gives an empty entry when the list is
    // too short, so the checks fail instead of reading out of range.
    const QVariantMap karim = t.db->reports().getCustomersFinancialSummary().value(1).second;
    // 20 - 40 would be -20, which is held at 0.
    EXPECT_NEAR(num(karim, "local_credit"), 0, kEps);
    EXPECT_NEAR(num(karim, "pending_local_credit"), 20, kEps);
    EXPECT_NEAR(num(karim, "credit_balance"), 50, kEps); // the stored balance
}

// What the customer handed over in any tender is paid: a meal voucher topped up in cash, or a
// credit ticket settled later part in cash and part by cheque, leaves nothing owed.
TEST_F(CustomerSummary, EveryTenderCountsAsPaidNotOnlyCashAndCard)
{
    // Inserts a ticket of 100 for Zed with any mix of tenders. The parameters put credit first,
    // while the SQL takes amountPaid and cash before it.
    const auto sale = [&](const QString& method, double credit, double cash, double meal, double check, double transfer, double amountPaid) {
        ++n;
        c().execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, "
                                   "total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, credit_amount, "
                                   "meal_voucher_amount, check_amount, transfer_amount, sync_status, cashier_name) "
                                   "VALUES (?, ?, '2026-03-07T10:00:00.000', 9, 'Zed', '[]', 83.33, 16.67, 100, 0, ?, ?, 0, ?, 0, ?, ?, ?, ?, "
                                   "'pending', 'Sara')"),
            { QStringLiteral("s%1").arg(n), QStringLiteral("TK-%1").arg(n), method, amountPaid, cash, credit, meal, check, transfer });
    };
    sale(QStringLiteral("split"), 0, 20, 80, 0, 0, 100);   // meal voucher topped up in cash
    // The amount_paid of 200 is larger than the ticket; the paid part must remain 100.
    sale(QStringLiteral("credit"), 0, 50, 0, 50, 0, 200);  // credit settled in cash and by cheque
    sale(QStringLiteral("split"), 50, 30, 0, 0, 20, 100);  // a part really left on the account
    const QVariantMap zed = t.db->reports().getCustomersFinancialSummary().value(2).second;
    // Makes sure position 2 is the intended customer before its figures are compared.
    ASSERT_EQ(zed.value("customer_id").toLongLong(), 9);
    // 100 + 100 + 50: the third ticket is paid by 30 in cash and 20 by transfer, and its other 50
    // is the credit expected below.
    EXPECT_NEAR(num(zed, "paid_ttc"), 250, kEps);
    EXPECT_NEAR(num(zed, "local_credit"), 50, kEps);
    EXPECT_NEAR(num(zed, "pending_local_credit"), 50, kEps);
    EXPECT_NEAR(num(zed, "credit_balance"), 50, kEps);
}
