/*
 * Tests the workshop part of the production store: repair orders with their lines, and consigne
 * deposits that are held and later refunded. An order gets its reference, line ids and total when
 * saved, and its status and linked sale are changed by a separate call. A refund changes the
 * deposit and, when paid in cash, also the open shift and the cash movements. Triggers that abort
 * an insert show that each of these operations keeps nothing after a failure.
 */
#include <gtest/gtest.h>

#include <QDate>

#include <stdexcept>

#include "sales_test_support.h"
#include "core/database/production_store.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own database.
struct Workshop : ::testing::Test {
    SalesDatabase t;

    SqliteConnection& c() { return t.conn(); }
    // The id is empty by default, which leaves the store to assign one.
    static RepairOrderLine part(double quantity, double price, const QString& id = QString())
    {
        RepairOrderLine line;
        line.id = id;
        line.label = QStringLiteral("Plaquettes");
        line.quantity = quantity;
        line.unit_price_ttc = price;
        return line;
    }
    // The estimate matters just for an order without lines; otherwise the store computes the total
    // from them.
    static RepairOrder order(const QList<RepairOrderLine>& lines, double estimate = 0)
    {
        RepairOrder o;
        o.customer_name = QStringLiteral("Karim");
        o.vehicle_plate = QStringLiteral("12345-A-6");
        o.vehicle_make_model = QStringLiteral("Dacia Logan");
        o.estimated_total_ttc = estimate;
        o.created_at = QDateTime::currentDateTime();
        o.lines = lines;
        return o;
    }
    // Goes through the store, so the returned deposit has the id needed to refund it.
    ConsigneDeposit deposit(double amount)
    {
        ConsigneDeposit d;
        d.customer_name = QStringLiteral("Karim");
        d.part_label = QStringLiteral("Alternateur");
        d.deposit_amount_ttc = amount;
        d.created_at = QDateTime::currentDateTime();
        return t.db->production().createConsigneDeposit(d);
    }
    void openShift()
    {
        c().execute(QStringLiteral("INSERT INTO shifts (id, cashier_name, start_time, starting_cash, total_cash_sales, total_card_sales, "
                                   "cash_in, cash_out, status) VALUES ('SH-1', 'Amina', '2026-01-01T08:00:00.000', 0, 0, 0, 0, 0, 'open')"));
        // Another till's open shift as the master keeps it, opened later: nothing of this station's
        // drawer goes on it.
        c().execute(QStringLiteral("INSERT INTO shifts (id, cashier_name, start_time, starting_cash, total_cash_sales, total_card_sales, "
                                   "cash_in, cash_out, status, is_remote) VALUES ('SH-C02', 'Lane', '2026-01-01T09:00:00.000', 0, 0, 0, 0, 0, "
                                   "'open', 1)"));
    }
    // A missing SH-1 would also read as 0, so call openShift() before relying on a zero.
    double cashOut() { return c().scalar(QStringLiteral("SELECT cash_out FROM shifts WHERE id = 'SH-1'")).toDouble(); }
};

} // namespace

TEST_F(Workshop, EstimatesReferencesAndLineIds)
{
    // The estimate is rounded to cents: 349.999 becomes 350.00.
    const RepairOrder bare = t.db->production().createRepairOrder(order({}, 349.999));
    EXPECT_DOUBLE_EQ(bare.estimated_total_ttc, 350.0);
    EXPECT_TRUE(bare.id.startsWith(QStringLiteral("OR-")));
    // First number drawn for the current year, padded to six digits.
    EXPECT_EQ(bare.order_ref, QStringLiteral("OR-%1-000001").arg(QDate::currentDate().year()));

    // The 999 is ignored because there are lines: 2 * 45.50 + 120.00 = 211.00.
    RepairOrder withRef = order({ part(2, 45.50), part(1, 120.00) }, 999);
    withRef.order_ref = QStringLiteral(" OR-MANUEL ");
    const RepairOrder lined = t.db->production().createRepairOrder(withRef);
    EXPECT_DOUBLE_EQ(lined.estimated_total_ttc, 211.0);
    // A reference given by the caller is kept, trimmed, instead of a generated one.
    EXPECT_EQ(lined.order_ref, QStringLiteral("OR-MANUEL"));
    ASSERT_EQ(lined.lines.size(), 2);
    EXPECT_TRUE(lined.lines[0].id.startsWith(QStringLiteral("ORL-")));
    EXPECT_EQ(lined.lines[1].repair_order_id, lined.id);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT action FROM audit_logs ORDER BY rowid DESC LIMIT 1")).toString(), QStringLiteral("repair_order_create"));

    const QList<RepairOrder> all = t.db->production().getRepairOrders();
    ASSERT_EQ(all.size(), 2);
    // Picks the order by id, so the check does not depend on the order of the list.
    const RepairOrder& readLined = all[0].id == lined.id ? all[0] : all[1];
    ASSERT_EQ(readLined.lines.size(), 2);
    EXPECT_DOUBLE_EQ(readLined.lines[0].quantity, 2);
    EXPECT_DOUBLE_EQ(readLined.estimated_total_ttc, 211.0);
}

TEST_F(Workshop, UpdateReplacesLinesAndReinsertsADeletedOrder)
{
    RepairOrder stored = t.db->production().createRepairOrder(order({ part(1, 10), part(1, 20) }));
    // The new line has no id. It replaces both old lines and brings the total to 3 * 5 = 15.
    stored.lines = { part(3, 5) };
    const RepairOrder updated = t.db->production().updateRepairOrder(stored);
    EXPECT_EQ(updated.order_ref, stored.order_ref);
    EXPECT_DOUBLE_EQ(updated.estimated_total_ttc, 15.0);
    EXPECT_EQ(t.count(QStringLiteral("repair_order_lines")), 1);
    EXPECT_TRUE(updated.lines[0].id.startsWith(QStringLiteral("ORL-")));

    // Removes the order behind the store's back; the update must then insert it again, with its
    // line.
    c().execute(QStringLiteral("DELETE FROM repair_orders"));
    t.db->production().updateRepairOrder(updated);
    EXPECT_EQ(t.count(QStringLiteral("repair_orders")), 1);
    EXPECT_EQ(t.db->production().getRepairOrders().first().lines.size(), 1);
    // An update never draws a number from the sequence.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT last_value FROM fiscal_sequences WHERE seq_name LIKE 'OR_%'")).toLongLong(), 1);

    RepairOrder blank = updated;
    blank.id = QStringLiteral("  ");
    // Without an id there is no order to update, so a blank one is refused.
    EXPECT_THROW(t.db->production().updateRepairOrder(blank), std::invalid_argument);
}

TEST_F(Workshop, OrderWithLinesFailingPartWayKeepsNothing)
{
    // The line with quantity 1 passes and the one with quantity 2 aborts, so the order fails after
    // part of it may have been written.
    c().execute(QStringLiteral("CREATE TRIGGER fail_line BEFORE INSERT ON repair_order_lines WHEN NEW.quantity = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->production().createRepairOrder(order({ part(1, 10), part(2, 20) })), SqliteError);
    EXPECT_EQ(t.count(QStringLiteral("repair_orders")), 0);
    EXPECT_EQ(t.count(QStringLiteral("repair_order_lines")), 0);
    // The audit entry must vanish with the order, or the log would report one that does not exist.
    EXPECT_EQ(t.count(QStringLiteral("audit_logs")), 0);
}

TEST_F(Workshop, StatusChangeRecordsTheSale)
{
    const RepairOrder stored = t.db->production().createRepairOrder(order({}));
    // The sale id is trimmed before it is stored and before it goes into the audit text.
    t.db->production().updateRepairOrderStatus(stored.id, QStringLiteral("invoiced"), QStringLiteral(" TK-77 "));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT linked_sale_id FROM repair_orders")).toString(), QStringLiteral("TK-77"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT details FROM audit_logs ORDER BY rowid DESC LIMIT 1")).toString(),
        QStringLiteral("Statut OR -> invoiced (Vente TK-77)"));
}

TEST_F(Workshop, CashRefundPaysOutOfTheShiftOnce)
{
    // The shift must be open before the refund, which books its cash on it.
    openShift();
    const ConsigneDeposit held = deposit(150);
    EXPECT_TRUE(held.id.startsWith(QStringLiteral("CSG-")));
    EXPECT_EQ(cashOut(), 0); // recording a deposit books nothing
    // The empty cashier and method fall back to "Atelier" and "cash", and the note is stored
    // trimmed.
    const ConsigneDeposit refunded = t.db->production().refundConsigneDeposit(held.id, QStringLiteral(" rendu "), QString(), QString());
    EXPECT_EQ(refunded.status, QStringLiteral("returned_refunded"));
    EXPECT_EQ(refunded.refund_method.value_or(QString()), QStringLiteral("cash"));
    // Booked on SH-1, although the remote shift was opened later.
    EXPECT_DOUBLE_EQ(cashOut(), 150);
    const QVariantMap movement = c().query(QStringLiteral("SELECT * FROM cash_movements")).first();
    EXPECT_EQ(movement.value(QStringLiteral("type")).toString(), QStringLiteral("out"));
    EXPECT_EQ(movement.value(QStringLiteral("cashier_name")).toString(), QStringLiteral("Atelier"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT notes FROM consigne_deposits")).toString(), QStringLiteral("rendu"));
    // Uses try and catch because the message is checked too; FAIL() ends the test if nothing is
    // thrown.
    try {
        t.db->production().refundConsigneDeposit(held.id, std::nullopt, QString(), QString());
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cette consigne ne peut pas être remboursée (statut actuel : returned_refunded).");
    }
    // The refused second refund must not raise the total to 300.
    EXPECT_DOUBLE_EQ(cashOut(), 150);
}

TEST_F(Workshop, CardRefundAndRefusals)
{
    openShift();
    const ConsigneDeposit held = deposit(80);
    // The method is trimmed and lowercased to "card". No cash leaves the drawer, so neither the
    // shift nor the movements change.
    t.db->production().refundConsigneDeposit(held.id, std::nullopt, QStringLiteral("Sara"), QStringLiteral(" CARD "));
    EXPECT_EQ(cashOut(), 0);
    EXPECT_EQ(t.count(QStringLiteral("cash_movements")), 0);
    EXPECT_EQ(t.db->production().getConsigneDeposits().first().refund_method.value_or(QString()), QStringLiteral("card"));
    // A blank id is an invalid argument, while an unknown id gives a runtime_error naming it. The
    // two types are unrelated, so a handler for one does not catch the other.
    EXPECT_THROW(t.db->production().refundConsigneDeposit(QStringLiteral(" "), std::nullopt, QString(), QString()), std::invalid_argument);
    try {
        t.db->production().refundConsigneDeposit(QStringLiteral("CSG-x"), std::nullopt, QString(), QString());
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Consigne introuvable (CSG-x).");
    }
}

TEST_F(Workshop, RefundFailingPartWayKeepsTheDepositHeld)
{
    openShift();
    const ConsigneDeposit held = deposit(150);
    // Makes the cash movement fail. A deposit marked refunded without its movement would leave the
    // drawer unexplained, so the status must stay held and the shift total unchanged.
    c().execute(QStringLiteral("CREATE TRIGGER fail_cash BEFORE INSERT ON cash_movements BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->production().refundConsigneDeposit(held.id, std::nullopt, QString(), QStringLiteral("cash")), SqliteError);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT status FROM consigne_deposits")).toString(), QStringLiteral("held"));
    EXPECT_EQ(cashOut(), 0);
}

TEST_F(Workshop, AnEditFromACopyReadBeforeTheSaleKeepsTheOrderInvoiced)
{
    // The editor holds the order as it was when opened; another register bills it meanwhile.
    const RepairOrder held = t.db->production().createRepairOrder(order({ part(1, 100) }));
    t.db->production().updateRepairOrderStatus(held.id, QStringLiteral("invoiced"), QStringLiteral("TK-9"));
    // This copy still has the status from creation and no linked sale; saving it must not
    // overwrite what the billing stored.
    RepairOrder edited = held;
    edited.lines = { part(1, 100), part(2, 15) };
    const RepairOrder saved = t.db->production().updateRepairOrder(edited);

    const RepairOrder stored = t.db->production().getRepairOrders().first();
    EXPECT_EQ(stored.status, QStringLiteral("invoiced"));
    EXPECT_EQ(stored.linked_sale_id.value_or(QString()), QStringLiteral("TK-9"));
    // The returned order carries the stored status and sale too, so the editor does not go on with
    // outdated values.
    EXPECT_EQ(saved.status, QStringLiteral("invoiced"));
    EXPECT_EQ(saved.linked_sale_id.value_or(QString()), QStringLiteral("TK-9"));
    // The line changes are still saved on an invoiced order: 100 + 2 * 15 = 130.
    EXPECT_DOUBLE_EQ(stored.estimated_total_ttc, 130.0);
}
