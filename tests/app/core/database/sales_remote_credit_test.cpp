/*
 * Exercises the sales store in three areas: sales and refunds arriving from another station,
 * stored responses found by idempotency key, and the settlement of what a customer owes on
 * account. Each test works on the database held by its own SalesDatabase, calls the store, then
 * reads the rows back with plain SQL, so what is checked is the stored state and not just the
 * returned value. The Remote tests follow stock from a known starting quantity. The Credit tests
 * start from two unpaid tickets, of 100 and 50, and follow each payment through the tickets,
 * customer balance, shift totals, audit log and sync queue. Where a dialog or statement shows the
 * same debt, its figure must match the stored one.
 */
#include <gtest/gtest.h>

#include "sales_test_support.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"
#include "core/database/credit_refunded_on_account.h"
#include "core/database/people_store.h"
#include "views/management/customer_statement_figures.h"
#include "views/widgets/payment/credit_payment_dialog.h"

namespace {

// Starts each test with product 1 at a stock of 10 under warehouse 3; the stock figures in the
// tests count from that 10.
struct Remote : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }
    void SetUp() override
    {
        // A warehouse set here can be recognised later: the stock delta of the first test must
        // carry this same 3.
        t.config.warehouse = 3;
        insertProduct(c(), 1, QStringLiteral("A"), 10);
    }
    Product product() { return catalogProduct(*t.db, 1); }
};

} // namespace

TEST_F(Remote, StoredOnceByIdAndByReferenceWithDeltas)
{
    // Two lines of the same product, 1 and 2 units, must be merged into a single delta of -3,
    // which takes the stock from 10 to 7.
    SaleOrder sale = makeSale(QStringLiteral("TK-C02-2026-000001"), { line(product(), 1), line(product(), 2) });
    const RemoteSaleResult first = t.db->sales().insertRemoteSaleFromLane(sale, false);
    EXPECT_TRUE(first.inserted);
    // The size is asserted, not just expected, because the lines below index the first delta and
    // would read past the end of an empty list.
    ASSERT_EQ(first.stockDeltas.size(), 1);
    EXPECT_DOUBLE_EQ(first.stockDeltas[0].value(QStringLiteral("delta_qty")).toDouble(), -3);
    EXPECT_DOUBLE_EQ(first.stockDeltas[0].value(QStringLiteral("stock_reel")).toDouble(), 7);
    EXPECT_EQ(first.stockDeltas[0].value(QStringLiteral("warehouse_id")).toLongLong(), 3);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT sync_status FROM sales")).toString(), QStringLiteral("remote_synced"));
    // Sent again with the same id and the other value of the flag: the sale is still recognised,
    // so no second row is written and the stock stays at 7 instead of falling to 4.
    const RemoteSaleResult second = t.db->sales().insertRemoteSaleFromLane(sale, true);
    EXPECT_FALSE(second.inserted);
    EXPECT_TRUE(second.stockDeltas.isEmpty());
    EXPECT_DOUBLE_EQ(t.stockOf(1), 7);

    // A ticket reference names one sale of one station: the same reference under another id is
    // the same sale sent again (a flush overlapping the checkout) and moves no stock.
    SaleOrder clash = makeSale(sale.localRef, { line(product(), 1) });
    // The clashing sale has one unit, so a stock of 6 at the end would betray that it was applied.
    EXPECT_FALSE(t.db->sales().insertRemoteSaleFromLane(clash, true).inserted);
    EXPECT_EQ(t.count(QStringLiteral("sales")), 1);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 7);
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

TEST_F(Remote, RefundFromAnotherStationGoesThroughTheRefundPath)
{
    // The line keeps a positive quantity of 2 while the totals below are negative. The goods come
    // back, so the stock goes from 10 up to 12 and the delta is +2.
    SaleOrder refund = makeSale(QStringLiteral("AV-TK-C02-2026-000001"), { line(product(), 2) });
    refund.totalTtc = -24;
    refund.totalHt = -20;
    refund.totalVat = -4;
    refund.cashAmount = -24;
    // For a refund this field carries a marker followed by the reason. The second half of the test
    // changes the marker to show that it also decides whether the goods return to stock.
    refund.tpeAuthNumber = QStringLiteral("REFUND-Casse");
    const RemoteSaleResult result = t.db->sales().insertRemoteSaleFromLane(refund, true);
    ASSERT_TRUE(result.inserted);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 12);
    EXPECT_DOUBLE_EQ(result.stockDeltas[0].value(QStringLiteral("delta_qty")).toDouble(), 2);
    // The refund is the sole row in sales at this point, so the query needs no filter. A refund
    // received from another station is stored without a fiscal hash here.
    EXPECT_TRUE(c().scalar(QStringLiteral("SELECT fiscal_hash FROM sales")).isNull());
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT movement_type FROM stock_movements")).toString(), QStringLiteral("avoir"));

    SaleOrder kept = refund;
    // The copy needs both a new id and a new reference. With either one repeated it would count as
    // the same sale sent again, and its empty deltas would say nothing about the no-restock
    // marker.
    kept.id = newId();
    kept.localRef = QStringLiteral("AV-TK-C02-2026-000002");
    kept.tpeAuthNumber = QStringLiteral("REFUND-NORESTOCK-Casse");
    // Same lines and totals as the refund before it, but the marker says the goods are not put
    // back: no delta is reported and the stock stays at 12, not 14.
    EXPECT_TRUE(t.db->sales().insertRemoteSaleFromLane(kept, true).stockDeltas.isEmpty());
    EXPECT_DOUBLE_EQ(t.stockOf(1), 12);
}

// A size sold on another till and brought back there goes back to that size on this one, as
// the sale took it from there: the article stays the sum of its sizes.
TEST_F(Remote, RefundOfASizeFromAnotherStationPutsItBackOnTheSize)
{
    // The article's 7 must equal the sizes added below, 3 of S and 4 of M, since the test relies
    // on that sum holding again at the end.
    insertProduct(c(), 2, QStringLiteral("TSHIRT"), 7);
    for (const auto& [id, size, stock] : { std::tuple { 10, "S", 3.0 }, { 11, "M", 4.0 } })
        c().execute(QStringLiteral("INSERT INTO product_variants (id, parent_product_id, sku, size_label, color_label, stock_reel, is_active) "
                                   "VALUES (?, 2, ?, ?, 'Noir', ?, 1)"),
            { id, QStringLiteral("SKU-%1").arg(size), QString::fromLatin1(size), stock });
    CartItem::Init init;
    // The sale and the refund share this setting, so both lines point at variant 11, the M size.
    // The other size must not be touched.
    init.variantId = 11;
    ASSERT_TRUE(t.db->sales().insertRemoteSaleFromLane(makeSale(QStringLiteral("TK-C02-2026-000009"), { line(catalogProduct(*t.db, 2), 1, init) }), true).inserted);
    // One M sold: 4 - 1 = 3. This is asserted so that the later return to 4 is known to come from
    // the refund and not from a sale that never moved the size.
    ASSERT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_variants WHERE id = 11")).toDouble(), 3);

    SaleOrder refund = makeSale(QStringLiteral("AV-TK-C02-2026-000009"), { line(catalogProduct(*t.db, 2), 1, init) });
    refund.totalTtc = -12;
    refund.totalHt = -10;
    refund.totalVat = -2;
    refund.cashAmount = -12;
    refund.tpeAuthNumber = QStringLiteral("REFUND-Taille");
    ASSERT_TRUE(t.db->sales().insertRemoteSaleFromLane(refund, true).inserted);
    // The size goes from 3 back to 4 and the article back to 7, which is again 3 + 4. Crediting
    // just one of the two would break that sum.
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_variants WHERE id = 11")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(t.stockOf(2), 7);
    // Filtered by type to read the refund's movement and not one of the sale. Taking value(0)
    // yields an empty map when there is no row, so the checks below fail cleanly instead of
    // reading out of range.
    const QVariantMap movement
        = c().query(QStringLiteral("SELECT * FROM stock_movements WHERE movement_type = 'avoir'")).value(0);
    // The movement mixes two levels: the reference is the SKU of the size, while new_stock is the
    // article's total of 7 and not the 4 left in that size.
    EXPECT_EQ(movement.value(QStringLiteral("product_ref")).toString(), QStringLiteral("SKU-M"));
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("new_stock")).toDouble(), 7);
    EXPECT_EQ(movement.value(QStringLiteral("reason")).toString(), QStringLiteral("Avoir / Retour AV-TK-C02-2026-000009 [M / Noir] (Remis en stock)"));
}

TEST(IdempotencyKeys, BoundToKeyDeviceAndRoute)
{
    SalesDatabase t;
    // A key made of blanks counts as no key: nothing is stored, otherwise unrelated requests
    // without a key would share one answer.
    t.db->sales().saveIdempotentResponse(QStringLiteral("  "), QStringLiteral("{}"), QStringLiteral("tab-1"), QStringLiteral("/kiosk/order"));
    EXPECT_EQ(t.count(QStringLiteral("idempotency_keys")), 0);
    t.db->sales().saveIdempotentResponse(QStringLiteral("k1"), QStringLiteral("{\"ok\":true}"), QStringLiteral("tab-1"), QStringLiteral("/kiosk/order"));
    // The key was saved as k1 and is asked for with spaces around it, so the lookup must trim it
    // too.
    EXPECT_EQ(t.db->sales().getIdempotentResponse(QStringLiteral(" k1 "), QStringLiteral("tab-1"), QStringLiteral("/kiosk/order")).value(),
        QStringLiteral("{\"ok\":true}"));
    // Each of these three lookups changes one part and keeps the other two: the device, the route,
    // then the case of the key. A single difference is enough to find nothing.
    EXPECT_FALSE(t.db->sales().getIdempotentResponse(QStringLiteral("k1"), QStringLiteral("tab-2"), QStringLiteral("/kiosk/order")));
    EXPECT_FALSE(t.db->sales().getIdempotentResponse(QStringLiteral("k1"), QStringLiteral("tab-1"), QStringLiteral("/kds/bump")));
    EXPECT_FALSE(t.db->sales().getIdempotentResponse(QStringLiteral("K1"), QStringLiteral("tab-1"), QStringLiteral("/kiosk/order")));
}

// ---------------------------------------------------------------------------------------------
// Credit settlement

namespace {

// Gives customer 7 two unpaid tickets, an older one of 100 and a newer one of 50. His balance
// starts at 0 and reaches 150 through the sales themselves, so it is not written by hand.
struct Credit : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }
    QString oldId;
    QString newerId;
    void SetUp() override
    {
        insertProduct(c(), 1, QStringLiteral("A"), 100);
        c().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance) VALUES (7, 'Karim', 0, 0)"));
        // Two shifts exist, and the one from the other station has the later date. Money from a
        // settlement must still land on the local shift, which a plain choice of the latest would
        // miss.
        t.db->shifts().insertShift(makeShift(QStringLiteral("s"), QDateTime::currentDateTime().addSecs(-60)));
        t.db->shifts().upsertRemoteShift(makeShift(QStringLiteral("remote"), QDateTime::currentDateTime()));
        // The dates are set apart explicitly because settlement goes by age: the ticket of 100
        // must be clearly older than the ticket of 50.
        oldId = creditSale(100, QDateTime::currentDateTime().addSecs(-20));
        newerId = creditSale(50, QDateTime::currentDateTime().addSecs(-10));
    }
    QString creditSale(double total, const QDateTime& at)
    {
        // The reference is built from the total, giving TK-100 and TK-50. Two calls with the same
        // total would produce the same reference, so each total should be used once per test.
        SaleOrder sale = makeSale(QStringLiteral("TK-%1").arg(total), { line(catalogProduct(*t.db, 1), 1) });
        sale.createdAt = at;
        sale.customerId = 7;
        sale.customerName = QStringLiteral("Karim");
        sale.paymentMethod = PaymentMethodType::credit;
        // The totals are overwritten whatever the line is worth: the whole amount is owed, with
        // nothing in cash and nothing paid, so any later cash on the ticket comes from a
        // settlement.
        sale.totalTtc = total;
        sale.creditAmount = total;
        sale.cashAmount = 0;
        sale.amountPaid = 0;
        t.db->sales().insertSaleAtomic(sale, false);
        return sale.id;
    }
    // Reads the row afresh on each call, so call it again after a settlement to see the new
    // amounts. The id must exist, as first() needs at least one row.
    QVariantMap sale(const QString& id) { return c().query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), { id }).first(); }
};

} // namespace

TEST_F(Credit, SpreadOldestFirstWithoutTouchingTheFiscalDigest)
{
    // A payment of zero changes nothing, and it leaves no journal entry either: the count of 2
    // further down belongs to the next payment alone.
    t.db->sales().settleCustomerCredit(7, 0, PaymentMethodType::cash, QStringLiteral("R1"), false, {});
    EXPECT_DOUBLE_EQ(sale(oldId).value(QStringLiteral("credit_amount")).toDouble(), 100);

    // 120 clears the older ticket of 100 and puts the remaining 20 on the newer one, which then
    // owes 30, the same as the customer's balance.
    t.db->sales().settleCustomerCredit(7, 120, PaymentMethodType::cash, QStringLiteral("R1"), false, {});
    const QVariantMap first = sale(oldId);
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("credit_amount")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("amount_paid")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("cash_amount")).toDouble(), 100);
    // The ticket remains a credit sale even when paid off. The tender used to pay it shows in
    // cash_amount, not in the payment method.
    EXPECT_EQ(first.value(QStringLiteral("payment_method")).toString(), QStringLiteral("credit"));
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("credit_amount")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 30);
    // One entry for each ticket that received money, so 2 for a single payment.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'credit_payment'")).toInt(), 2);
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("s"))->total_cash_sales, 120);
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("remote"))->total_cash_sales, 0);
    // Settled tickets still verify.
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
    // Not synced yet: their own push carries the new amounts, nothing is queued.
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 0);
}

// The journal names who took the money, on which station, the rest beyond the tickets too.
TEST_F(Credit, ASettlementIsJournaledUnderItsOperatorWithWhatTheTicketsDidNotTake)
{
    // The tickets take 150 of the 210, which leaves 60 over. The operator's name is passed with
    // spaces around it and must be journaled trimmed.
    t.db->sales().settleCustomerCredit(7, 210, PaymentMethodType::cash, QStringLiteral("R2"), false, {}, QStringLiteral(" Sara "),
        QStringLiteral("cashier"));
    // Sorting by entity type brings the customer's entry, the 60 beyond the tickets, ahead of the
    // two ticket entries, which is what the checks on the first row rely on.
    const QList<QVariantMap> rows = c().query(QStringLiteral(
        "SELECT user_name, station_name, entity_type, amount FROM audit_logs WHERE action = 'credit_payment' ORDER BY entity_type"));
    ASSERT_EQ(rows.size(), 3); // 60 beyond the two tickets, 100 and 50 on them
    double total = 0;
    for (const QVariantMap& row : rows) {
        EXPECT_EQ(row.value(QStringLiteral("user_name")).toString(), QStringLiteral("Sara"));
        EXPECT_FALSE(row.value(QStringLiteral("station_name")).toString().isEmpty());
        total += row.value(QStringLiteral("amount")).toDouble();
    }
    EXPECT_DOUBLE_EQ(total, 210);
    EXPECT_EQ(rows.first().value(QStringLiteral("entity_type")).toString(), QStringLiteral("customer"));
    EXPECT_DOUBLE_EQ(rows.first().value(QStringLiteral("amount")).toDouble(), 60);
}

TEST_F(Credit, CancellingASettledTicketTakesBackOnlyWhatItStillOwes)
{
    // Leaves 0 owed on the older ticket and 30 on the newer. A cancellation must go by these open
    // amounts: taking the older ticket's full 100 off the balance would also wipe out the 30 still
    // owed.
    t.db->sales().settleCustomerCredit(7, 120, PaymentMethodType::cash, QStringLiteral("R1"), false, {});
    ASSERT_TRUE(t.db->sales().deleteSale(oldId, false)); // paid off: the 30 of the newer one stays owed
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 30);
    ASSERT_TRUE(t.db->sales().deleteSale(newerId, false)); // settled in part: its open 30 goes
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 0);
}

// A row an older version cancelled kept its pending state: the settlement passes it by, as the
// customer's list does, and pays the ticket the cashier was shown.
TEST_F(Credit, SettlementPassesByATicketCancelledUnderItsOldState)
{
    // The cancelled ticket is the older one, so by age alone it would receive the 50. The payment
    // has to skip it and clear the newer ticket.
    c().execute(QStringLiteral("UPDATE sales SET cancelled_at = '2026-01-01T10:00:00.000', sync_status = 'pending' WHERE id = ?"), { oldId });
    t.db->sales().settleCustomerCredit(7, 50, PaymentMethodType::cash, QStringLiteral("R1"), false, {});
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("credit_amount")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(sale(oldId).value(QStringLiteral("credit_amount")).toDouble(), 100);
}

// A ticket on account from a file older than the credit column holds its whole total as paid and
// no credit part: the list and the balance count it owed, so the settlement pays it, once.
TEST_F(Credit, ATicketStoredWithoutItsCreditPartIsSettledOnce)
{
    // The row now looks fully paid, with 100 paid and no credit, yet no tender amount accounts for
    // it. It must be read as still owing its total of 100.
    c().execute(QStringLiteral("UPDATE sales SET credit_amount = 0, amount_paid = total_ttc WHERE id = ?"), { oldId });
    c().execute(QStringLiteral("UPDATE customers SET outstanding_balance = 150 WHERE id = 7"));
    t.db->sales().settleCustomerCredit(7, 100, PaymentMethodType::cash, QStringLiteral("R1"), false, {});
    EXPECT_DOUBLE_EQ(sale(oldId).value(QStringLiteral("cash_amount")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("credit_amount")).toDouble(), 50);
    // No entry under the customer means that nothing was left over: the whole 100 found its
    // ticket.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM audit_logs WHERE action = 'credit_payment' AND entity_type = 'customer'")).toInt(), 0);

    // Paid off, it takes nothing more: the next payment goes to the newer ticket.
    t.db->sales().settleCustomerCredit(7, 50, PaymentMethodType::cash, QStringLiteral("R2"), false, {});
    // Still 100 and not 150: once paid, the older ticket must not be mistaken again for one that
    // never recorded its credit.
    EXPECT_DOUBLE_EQ(sale(oldId).value(QStringLiteral("cash_amount")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("credit_amount")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 0);

    // One that recorded a part paid owes the rest.
    c().execute(QStringLiteral("UPDATE sales SET credit_amount = 0, amount_paid = 30, cash_amount = 0 WHERE id = ?"), { newerId });
    // With a total of 80 and 30 recorded as paid, the ticket owes 50 although its credit column
    // says 0. Paying 20 leaves 30; of the next 40 it takes 30, which brings the paid amount to 80.
    c().execute(QStringLiteral("UPDATE sales SET total_ttc = 80 WHERE id = ?"), { newerId });
    t.db->sales().settleCustomerCredit(7, 20, PaymentMethodType::cash, QStringLiteral("R3"), false, {});
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("credit_amount")).toDouble(), 30);
    t.db->sales().settleCustomerCredit(7, 40, PaymentMethodType::cash, QStringLiteral("R4"), false, {});
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("credit_amount")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("amount_paid")).toDouble(), 80);

    // Paid off, it is owed nothing more, in the settlement dialog nor on the statement, and the
    // next payment goes to no ticket.
    SaleOrder paidOff;
    // The dialog and the statement work on SaleOrder objects, so the ticket is fetched through the
    // store and not as a raw row.
    for (const SaleOrder& one : t.db->sales().getSalesByCustomer(7, QString()))
        if (one.id == newerId)
            paidOff = one;
    // Without this check, a ticket missing from the list would leave a default order, whose
    // figures could pass as zero debt.
    ASSERT_EQ(paidOff.id, newerId);
    EXPECT_DOUBLE_EQ(CreditPaymentDialog::openCredit(paidOff), 0);
    EXPECT_DOUBLE_EQ(CustomerStatementFigures::computeUnpaidCreditForSale(paidOff), 0);
    t.db->sales().settleCustomerCredit(7, 20, PaymentMethodType::cash, QStringLiteral("R5"), false, {});
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("cash_amount")).toDouble(), 80);
}

// A refund put back on the customer's account takes the refunded ticket's credit off the
// balance: the ticket no longer owes it, in the settlement, its dialog or the statement, and the
// money the customer brings goes to what he still owes.
TEST_F(Credit, WhatARefundToTheAccountTookOffIsNotAskedForAgain)
{
    // Returns the customer's ticket as the store loads it, or a default order when the id is not
    // in the list, which the assertion on the older ticket guards against.
    const auto stored = [this](const QString& id) {
        for (const SaleOrder& one : t.db->sales().getSalesByCustomer(7, QString()))
            if (one.id == id)
                return one;
        return SaleOrder();
    };
    const SaleOrder old = stored(oldId);
    const SaleOrder newer = stored(newerId);
    ASSERT_EQ(old.id, oldId);
    ASSERT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 150);
    // The older ticket is refunded in full, 100, and the newer one for 20 of its 50, both to the
    // account: 150 - 120 = 30 remains owed, all of it on the newer ticket.
    t.db->sales().createRefundSale(old, old.items, 100, QStringLiteral("Retour"), QStringLiteral("credit"), QStringLiteral("Sara"), true);
    t.db->sales().createRefundSale(newer, newer.items, 20, QStringLiteral("Casse"), QStringLiteral("credit"), QStringLiteral("Sara"), true);
    ASSERT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 30);

    const QList<SaleOrder> account = t.db->sales().getSalesByCustomer(7, QString());
    // The map is worked out from the customer's whole list, credit notes included, and is keyed by
    // the refunded ticket, not by the credit note.
    const QHash<QString, double> refunded = CreditRefundedOnAccount::byTicket(account);
    EXPECT_DOUBLE_EQ(refunded.value(oldId), 100);
    EXPECT_DOUBLE_EQ(refunded.value(newerId), 20);
    // The list and the stored customer are both passed in. The dialog's figure and the statement's
    // must each agree with the balance of 30 in the database.
    EXPECT_DOUBLE_EQ(CreditPaymentDialog::balanceDue(*t.db->people().getCustomerById(7), account), 30);
    const Customer karim = *t.db->people().getCustomerById(7);
    EXPECT_DOUBLE_EQ(CustomerStatementFigures::compute(account, karim, QStringLiteral("THIS_MONTH"), {}, refunded).balanceDue, 30);

    // Oldest first would send this 30 to the ticket of 100 if its refund were ignored. It has to
    // go to the newer ticket, the one with something left to pay.
    t.db->sales().settleCustomerCredit(7, 30, PaymentMethodType::cash, QStringLiteral("R1"), false, {});
    EXPECT_DOUBLE_EQ(sale(oldId).value(QStringLiteral("cash_amount")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(sale(newerId).value(QStringLiteral("cash_amount")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 0);
    // The list is loaded again because the earlier one still holds the amounts from before the
    // payment.
    const QList<SaleOrder> after = t.db->sales().getSalesByCustomer(7, QString());
    EXPECT_DOUBLE_EQ(CreditPaymentDialog::balanceDue(*t.db->people().getCustomerById(7), after), 0);
    EXPECT_DOUBLE_EQ(CustomerStatementFigures::compute(after, *t.db->people().getCustomerById(7), QStringLiteral("ALL"), {},
                         CreditRefundedOnAccount::byTicket(after))
                         .balanceDue,
        0);
    EXPECT_EQ(CustomerStatementFigures::runningBalances(after, CreditRefundedOnAccount::byTicket(after)).first(), 0);
}

// A credit note cancelled gives back nothing after all: what it took off the account is owed
// again, on the stored balance as on its ticket.
TEST_F(Credit, CancellingARefundToTheAccountPutsItsCreditBack)
{
    SaleOrder old;
    for (const SaleOrder& one : t.db->sales().getSalesByCustomer(7, QString()))
        if (one.id == oldId)
            old = one;
    ASSERT_EQ(old.id, oldId);
    // The returned order is kept for its id, which is needed to cancel the credit note. The refund
    // takes the balance from 150 to 50.
    const SaleOrder refund = t.db->sales().createRefundSale(old, old.items, 100, QStringLiteral("Retour"), QStringLiteral("credit"), QStringLiteral("Sara"), true);
    ASSERT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 50);
    ASSERT_TRUE(t.db->sales().deleteSale(refund.id, false));
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 150);
    // Checks the ticket side of the same debt: the reloaded list must no longer count the
    // cancelled credit note against the ticket, or the dialog would show less than the stored 150.
    EXPECT_DOUBLE_EQ(CreditPaymentDialog::balanceDue(*t.db->people().getCustomerById(7), t.db->sales().getSalesByCustomer(7, QString())), 150);
    // Cancelling it again changes nothing.
    EXPECT_FALSE(t.db->sales().deleteSale(refund.id, false));
    // A second cancellation that added the 100 again would bring the balance to 250.
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 150);
}

TEST_F(Credit, QueueItemsForSyncedTicketsAndTheRest)
{
    // Once marked as synced, a ticket no longer carries its new amounts in its own push, so the
    // payment has to be queued separately.
    t.db->sales().markSaleSynced(oldId, 41, QStringLiteral("FA-41"));
    t.db->sales().markSaleSynced(newerId, 42, QStringLiteral("FA-42"));
    // 200 splits into 100 for the older ticket, 50 for the newer and 50 beyond them. The id 42
    // passed at the end is the newer ticket's, and no entry is queued for that one.
    t.db->sales().settleCustomerCredit(7, 200, PaymentMethodType::check, QStringLiteral("R2"), false, { 42 });
    const QList<QVariantMap> queued = c().query(QStringLiteral("SELECT * FROM sync_queue ORDER BY id"));
    // Two entries in the order they were queued: the older ticket's 100, then the 50 left over,
    // filed under the customer.
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued[0].value(QStringLiteral("local_id")).toString(), oldId);
    // The payload is compared as text, so the order of the keys, the lack of spaces and the
    // decimal in 100.0 all matter to this check.
    EXPECT_TRUE(queued[0].value(QStringLiteral("payload")).toString().contains(QStringLiteral("\"amount\":100.0,\"method\":\"check\"")));
    // The leftover belongs to no ticket, so its local id is built from the customer's id plus a
    // suffix; only the start is compared.
    EXPECT_TRUE(queued[1].value(QStringLiteral("local_id")).toString().startsWith(QStringLiteral("CUST-7-")));
    EXPECT_TRUE(queued[1].value(QStringLiteral("payload")).toString().contains(QStringLiteral("\"amount\":50.0")));
    // The balance stops at 0 and does not go to -50 for the leftover, while the shift below counts
    // the full 200 received.
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("s"))->total_check_sales, 200);
}

TEST(CreditTender, Normalisation)
{
    // Spaces and capitals around a known alias do not matter, and the accented French word is
    // recognised as well.
    EXPECT_EQ(SalesStore::normalizeSettlementTender(QStringLiteral(" CB ")), QStringLiteral("card"));
    EXPECT_EQ(SalesStore::normalizeSettlementTender(QStringLiteral("chèque")), QStringLiteral("check"));
    // Names in mixed case must come back with their capitals intact, so the result cannot simply
    // be the lower-cased input.
    EXPECT_EQ(SalesStore::normalizeSettlementTender(QStringLiteral("mealVoucher")), QStringLiteral("mealVoucher"));
    // A split is not a single tender that a settlement could be booked under, so it falls back to
    // cash.
    EXPECT_EQ(SalesStore::normalizeSettlementTender(QStringLiteral("split")), QStringLiteral("cash"));
    EXPECT_EQ(SalesStore::normalizeSettlementTender(QStringLiteral("mobilePay")), QStringLiteral("mobilePay"));
}
