/*
 * Checks how the customer and supplier lists pulled from the ERP are merged into the local tables
 * while sales, payments and edits are still waiting to be sent. The tests seed a TempDatabase
 * through insertSale, queue or plain SQL, hand upsertCustomers or upsertSuppliers a list built by
 * the helpers, and read the rows back with SQL. Seeding has to come first, because the merge goes
 * by the sales and queue rows stored at the time of the call. A customer's balance is worked out
 * again from the ERP's figure, while a name or phone edited here stays.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"

namespace {

// The phone differs from the '0611' stored by the local-edit test, so an overwritten phone shows.
// Loyalty points, credit limit and the wholesale flag are left as the struct sets them.
Customer erpCustomer(qint64 id, const QString& name, double balance)
{
    Customer c;
    c.id = id;
    c.name = name;
    c.phone = QStringLiteral("0600000000");
    c.isParticulier = 0;
    c.outstandingBalance = balance;
    return c;
}

Supplier erpSupplier(qint64 id, const QString& name)
{
    Supplier s;
    s.id = id;
    s.name = name;
    return s;
}

// A missing customer also reads as 0.0, because an invalid QVariant converts to zero.
double balanceOf(TempDatabase& t, qint64 id)
{
    return t.conn().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = ?"), { id }).toDouble();
}

} // namespace

TEST(CustomerReconcile, BalanceCountsUnsentCredit)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // Customer 1 owes 40 on a pending credit ticket and has a queued payment of 25: 100 from the
    // ERP + 40 - 25 = 115.
    insertSale(conn, QStringLiteral("a"), QStringLiteral("[]"), 40, QStringLiteral("pending"), QStringLiteral("T-1"), QVariant(),
        QStringLiteral("credit"), 40, 1);
    queue(conn, QStringLiteral("credit_payment"), QStringLiteral("create"), QStringLiteral("p"), QStringLiteral(R"({"customer_id":1,"amount":25})"));
    // For customer 2 the failed card ticket counts for its credit part of 30, not its total of
    // 100. The next ticket has a credit part of 0 but is paid by "Credit", here with a capital, so
    // its total of 15 counts: 0 + 30 + 15 = 45.
    insertSale(conn, QStringLiteral("b"), QStringLiteral("[]"), 100, QStringLiteral("failed"), QStringLiteral("T-2"), QVariant(),
        QStringLiteral("card"), 30, 2);
    insertSale(conn, QStringLiteral("c"), QStringLiteral("[]"), 15, QStringLiteral("pending"), QStringLiteral("T-3"), QVariant(),
        QStringLiteral("Credit"), 0, 2);
    // A pending credit note lowers the debt of customer 3: 50 - 20 = 30. The synced ticket of 500
    // after it adds nothing to the ERP's figure.
    insertSale(conn, QStringLiteral("d"), QStringLiteral("[]"), -20, QStringLiteral("pending"), QStringLiteral("AV-1"), QVariant(),
        QStringLiteral("credit"), 0, 3);
    insertSale(conn, QStringLiteral("e"), QStringLiteral("[]"), 500, QStringLiteral("synced"), QStringLiteral("T-4"), QVariant(),
        QStringLiteral("credit"), 500, 3);
    // The payment of 50 exceeds the ERP's 10, and the balance stops at 0 instead of going down to
    // -40.
    queue(conn, QStringLiteral("credit_payment"), QStringLiteral("create"), QStringLiteral("q"), QStringLiteral(R"({"customer_id":4,"amount":50})"));
    // Unsent tickets on account settled at the till: in full (it stays "credit", with its credit
    // part gone) and in part.
    insertSale(conn, QStringLiteral("f"), QStringLiteral("[]"), 60, QStringLiteral("pending"), QStringLiteral("T-5"), QVariant(),
        QStringLiteral("credit"), 60, 5);
    insertSale(conn, QStringLiteral("g"), QStringLiteral("[]"), 80, QStringLiteral("pending"), QStringLiteral("T-6"), QVariant(),
        QStringLiteral("credit"), 0, 5);
    // The 90 pays off the ticket of 60 and 30 of the 80: 0 + 60 + 80 - 90 = 50. Taking the 90 off
    // twice, once on the tickets and again as a payment, would end at 0.
    t.db->sales().settleCustomerCredit(5, 90, PaymentMethodType::cash, QStringLiteral("REG-1"), false, {});
    t.db->people().upsertCustomers({ erpCustomer(1, QStringLiteral("Un"), 100), erpCustomer(2, QStringLiteral("Deux"), 0),
        erpCustomer(3, QStringLiteral("Trois"), 50), erpCustomer(4, QStringLiteral("Quatre"), 10), erpCustomer(5, QStringLiteral("Cinq"), 0) });
    EXPECT_DOUBLE_EQ(balanceOf(t, 1), 115.0);
    EXPECT_DOUBLE_EQ(balanceOf(t, 2), 45.0);
    EXPECT_DOUBLE_EQ(balanceOf(t, 3), 30.0);
    EXPECT_DOUBLE_EQ(balanceOf(t, 4), 0.0);
    EXPECT_DOUBLE_EQ(balanceOf(t, 5), 50.0);
}

// A settlement taken at the till and set aside by the ERP (refused five times) is still money in
// the drawer: the ERP's pull, which goes on listing the debt, does not put it back on the customer.
// Once sent (its row gone), the ERP's own figure holds.
TEST(CustomerReconcile, ASettlementTheErpSetAsideStillLowersTheBalance)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // The failed status stands for the refused payment, which is still subtracted: 300 - 300 = 0.
    queue(conn, QStringLiteral("credit_payment"), QStringLiteral("create"), QStringLiteral("p"), QStringLiteral(R"({"customer_id":9,"amount":300})"),
        QStringLiteral("failed"));
    t.db->people().upsertCustomers({ erpCustomer(9, QStringLiteral("Neuf"), 300) });
    EXPECT_DOUBLE_EQ(balanceOf(t, 9), 0.0);
    conn.execute(QStringLiteral("DELETE FROM sync_queue WHERE entity_type = 'credit_payment'"));
    t.db->people().upsertCustomers({ erpCustomer(9, QStringLiteral("Neuf"), 300) });
    EXPECT_DOUBLE_EQ(balanceOf(t, 9), 300.0);
}

// Only the tickets this station still sends add their credit to the ERP's balance: one the
// master took over, or another station's copy, is already counted there (or will be, from there).
TEST(CustomerReconcile, OnlyTicketsThisStationStillSendsAddTheirCredit)
{
    // 600 is the ERP's 300 plus the ticket's 300; 300 is the ERP's figure alone. A failed ticket
    // is still to be sent, so it counts like a pending one.
    const struct {
        const char* status;
        double balance;
    } cases[] = { { "pending", 600 }, { "pending_master", 600 }, { "failed", 600 }, { "delegated_master", 300 }, { "remote_synced", 300 },
        { "synced", 300 }, { "cancelled", 300 } };
    for (const auto& c : cases) {
        // A fresh database for each status keeps the tickets of earlier rounds out of the sum.
        TempDatabase t;
        insertSale(t.conn(), QStringLiteral("a"), QStringLiteral("[]"), 300, QString::fromLatin1(c.status), QStringLiteral("T-1"), QVariant(),
            QStringLiteral("credit"), 300, 42);
        t.db->people().upsertCustomers({ erpCustomer(42, QStringLiteral("Karim"), 300) });
        EXPECT_DOUBLE_EQ(balanceOf(t, 42), c.balance) << c.status;
    }
}

TEST(CustomerReconcile, LocalWorkWaitingInTheQueueIsKept)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    // Four starting points: customer 1 has a queued edit, 2 holds values that erpCustomer does not
    // set, 5 is absent from the ERP's list and 6 has a queued delete.
    conn.execute(QStringLiteral("INSERT INTO customers (id, name, phone, is_particulier, loyalty_points, is_wholesale, credit_limit) VALUES "
                                "(1, 'Local', '0611', 0, 0, 0, 0), (2, 'Fidèle', NULL, 0, 120, 1, 300), (5, 'Hors ERP', NULL, 1, 0, 0, 0), "
                                "(6, 'Supprimé', NULL, 1, 0, 0, 0)"));
    queue(conn, QStringLiteral("customer"), QStringLiteral("update"), QStringLiteral("1"), QStringLiteral("{}"));
    // The create for customer 3 has failed and this test stores no row for that id, so there is no
    // local text to protect and the ERP's row goes in.
    queue(conn, QStringLiteral("customer"), QStringLiteral("create"), QStringLiteral("3"), QStringLiteral("{}"), QStringLiteral("failed"));
    queue(conn, QStringLiteral("customer"), QStringLiteral("delete"), QStringLiteral("6"), QStringLiteral("{}"));
    insertSale(conn, QStringLiteral("a"), QStringLiteral("[]"), 30, QStringLiteral("pending"), QStringLiteral("T"), QVariant(),
        QStringLiteral("credit"), 30, 1);
    t.db->people().upsertCustomers({ erpCustomer(1, QStringLiteral("ERP"), 10), erpCustomer(2, QStringLiteral("Fidèle ERP"), 0),
        erpCustomer(3, QStringLiteral("Nouveau"), 0), erpCustomer(6, QStringLiteral("Revenu"), 0) });
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT name || '/' || phone FROM customers WHERE id = 1")).toString(), QStringLiteral("Local/0611"));
    // Keeping the local name does not freeze the balance: on the same row, the ERP's 10 plus the
    // unsent 30 gives 40.
    EXPECT_DOUBLE_EQ(balanceOf(t, 1), 40.0);
    // With no queued edit the ERP's name replaces the local one, but the points, credit limit and
    // wholesale flag survive the update.
    const QVariantMap loyal = conn.query(QStringLiteral("SELECT * FROM customers WHERE id = 2")).first();
    EXPECT_EQ(loyal.value(QStringLiteral("name")).toString(), QStringLiteral("Fidèle ERP"));
    EXPECT_DOUBLE_EQ(loyal.value(QStringLiteral("loyalty_points")).toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(loyal.value(QStringLiteral("credit_limit")).toDouble(), 300.0);
    EXPECT_EQ(loyal.value(QStringLiteral("is_wholesale")).toInt(), 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT name FROM customers WHERE id = 3")).toString(), QStringLiteral("Nouveau"));
    // Being absent from the pulled list does not delete a customer.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT name FROM customers WHERE id = 5")).toString(), QStringLiteral("Hors ERP"));
    // The waiting delete keeps the ERP's "Revenu" from being written over the local row.
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT name FROM customers WHERE id = 6")).toString(), QStringLiteral("Supprimé"));
}

TEST(SupplierReconcile, QueuedEditsAndDeletes)
{
    TempDatabase t;
    SqliteConnection& conn = t.conn();
    conn.execute(QStringLiteral("INSERT INTO suppliers (id, name) VALUES (1, 'Local 1'), (2, 'Local 2'), (3, 'Local 3'), (4, 'Local 4')"));
    // A failed update still protects the local name of supplier 1, while the failed delete of
    // supplier 2 protects nothing and the ERP's name comes in. The pending delete of supplier 3
    // leaves its row untouched.
    queue(conn, QStringLiteral("supplier"), QStringLiteral("update"), QStringLiteral("1"), QStringLiteral("{}"), QStringLiteral("failed"));
    queue(conn, QStringLiteral("supplier"), QStringLiteral("delete"), QStringLiteral("2"), QStringLiteral("{}"), QStringLiteral("failed"));
    queue(conn, QStringLiteral("supplier"), QStringLiteral("delete"), QStringLiteral("3"), QStringLiteral("{}"));
    // Supplier 4 is absent from this list and must survive; supplier 5 is new and must be
    // inserted.
    t.db->people().upsertSuppliers({ erpSupplier(1, QStringLiteral("ERP 1")), erpSupplier(2, QStringLiteral("ERP 2")), erpSupplier(3, QStringLiteral("ERP 3")),
        erpSupplier(5, QStringLiteral("ERP 5")) });
    const auto name = [&conn](int id) { return conn.scalar(QStringLiteral("SELECT name FROM suppliers WHERE id = ?"), { id }).toString(); };
    EXPECT_EQ(name(1), QStringLiteral("Local 1"));
    EXPECT_EQ(name(2), QStringLiteral("ERP 2"));
    EXPECT_EQ(name(3), QStringLiteral("Local 3"));
    EXPECT_EQ(name(4), QStringLiteral("Local 4"));
    EXPECT_EQ(name(5), QStringLiteral("ERP 5"));
}
