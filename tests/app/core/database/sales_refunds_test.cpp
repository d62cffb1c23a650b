/*
 * Checks what createRefundSale writes when goods come back: the credit note's number and tax, the
 * money given back, and the effect on stock, lots, sizes, serial numbers, the customer's account
 * and the open shift. A test usually stores a ticket with sold(), refunds lines of it, then reads
 * the tables directly to compare them with amounts worked out by hand. A refund's amounts are
 * negative on the sale it creates. Without RefundChoices an account refund that is too large is
 * cut down to what the ticket allows; with refuseBeyondSold it throws and writes nothing. Units
 * cost 12 unless a test sets another price.
 */
#include <gtest/gtest.h>

#include "sales_test_support.h"
#include "core/database/stock_store.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"
#include "core/database/purchasing_store.h"

namespace {

// Lets a test turn the station into one that syncs through a master. The store is given a pointer
// to this object, so a change to the flag counts from the next write on.
struct RefundSettings : SalesSettings {
    bool secondary = false;
    bool syncsThroughMaster() const override { return secondary; }
};

// Each test starts from two products with 10 in stock and a customer who already owes 60. That
// earlier debt matters: it shows whether a refund takes more off the account than its own ticket
// put there.
struct Refunds : ::testing::Test {
    TempDatabase t;
    RefundSettings config;
    SqliteConnection& c() { return t.conn(); }
    void SetUp() override
    {
        t.db->setSettings(&config);
        // Removes whatever products the new database holds, so that ids 1 and 2 are free for the
        // test's own.
        c().execute(QStringLiteral("DELETE FROM products"));
        insertProduct(c(), 1, QStringLiteral("A"), 10);
        insertProduct(c(), 2, QStringLiteral("B"), 10);
        // Product 1 also has its 10 units in a warehouse, so a test can check that both figures
        // move together. Product 2 has no warehouse row.
        c().execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES (1, 1, 10, 'x')"));
        c().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance) VALUES (7, 'Karim', 0, 60)"));
    }
    Product product(qint64 id) { return catalogProduct(*t.db, id); }
    // Stores a ticket for customer 7 and returns the copy held in memory. Later changes in the
    // database do not reach that copy, and changes made to it do not reach the row.
    SaleOrder sold(const QString& ref, const QList<CartItem>& lines)
    {
        SaleOrder sale = makeSale(ref, lines);
        sale.customerId = 7;
        sale.customerName = QStringLiteral("Karim");
        t.db->sales().insertSaleAtomic(sale, false);
        return sale;
    }
    double stockOf(qint64 id) { return c().scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), { id }).toDouble(); }
};

} // namespace

TEST_F(Refunds, NumbersFollowEarlierRefundsAndNeverRepeat)
{
    const SaleOrder sale = sold(QStringLiteral("T1"), { line(product(1), 3) });
    QStringList refs;
    for (int i = 0; i < 3; ++i)
        refs << t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("Casse"), QStringLiteral("cash"), QStringLiteral("Sara"), true)
                    .localRef;
    EXPECT_EQ(refs, (QStringList { QStringLiteral("AV-T1"), QStringLiteral("AV-T1-R2"), QStringLiteral("AV-T1-R3") }));
    // The original reference is matched without its outer spaces and whatever its case, and the
    // refunds come oldest first.
    const QList<SaleOrder> listed = t.db->sales().getRefundsForOriginalRef(QStringLiteral(" t1 "));
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.first().localRef, QStringLiteral("AV-T1"));
    EXPECT_TRUE(t.db->sales().getRefundsForOriginalRef(QStringLiteral("  ")).isEmpty());

    // With the first refund deleted, two rows are left. Counting them would give R3 again, which
    // is taken, so the next number has to follow the highest one used: R4.
    c().execute(QStringLiteral("DELETE FROM sales WHERE local_ref = 'AV-T1'"));
    EXPECT_EQ(t.db->sales().createRefundSale(sale, {}, 1, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true).localRef,
        QStringLiteral("AV-T1-R4"));
    // The database itself refuses a second credit note with the same reference, even when the row
    // does not come from createRefundSale.
    EXPECT_THROW(insertSale(c(), QStringLiteral("dup"), QStringLiteral("[]"), -1, QStringLiteral("pending"), QStringLiteral("AV-T1-R2")), SqliteError);
    // Refunds stay outside the chain.
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
    // Three credit notes are stored at this point, yet the chain counts the one sale.
    EXPECT_EQ(t.db->fiscal().verifyFiscalHashChain().checkedSales, 1);
}

TEST_F(Refunds, VatSplit)
{
    // The ht and vat columns are the expected amounts before tax and of tax, written as positive
    // numbers and negated in the checks. The rate is that of the refunded line, 20 unless given.
    struct Case {
        const char* name;
        double soldVat;
        double unitPrice;
        double amount;
        double ht;
        double vat;
        double rate = 20;
    };
    // The tax follows the lines' own rates, also when they carry no price (never a fixed 20 %).
    const Case cases[] = {
        { "ticket without VAT", 0, 12, 12, 12, 0 },
        { "share of the lines", 20, 100, 50, 50.0 / 1.2, 50 - 50.0 / 1.2 },
        { "lines without price", 20, 0, 12, 10, 2 },
        { "lines without price at 10 %", 10, 0, 11, 10, 1, 10 },
        { "share of the lines at 7 %", 7, 107, 53.5, 50, 3.5, 7 },
    };
    // At 20 %, a line of 100 holds 83.33 before tax and 16.67 of tax, so refunding 50 gives half
    // of each: 41.67 and 8.33. At 7 %, 107 is 100 + 7 and half of it is 50 + 3.5. Lines without a
    // price have no share to take, so the amount is split by their rate: 12 / 1.2 = 10, and 11 /
    // 1.1 = 10.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SaleOrder sale = sold(QStringLiteral("V-") + QString::fromLatin1(k.name), { line(product(1), 1) });
        // The ticket's tax is changed on the copy handed to createRefundSale, after the row was
        // stored. With 0 there, the whole amount counts as before tax although the line says 20 %.
        sale.totalVat = k.soldVat;
        CartItem item = line(product(1), 1);
        item.unitPriceTtc = k.unitPrice;
        item.vatRateOverride = k.rate;
        const SaleOrder refund = t.db->sales().createRefundSale(sale, { item }, k.amount, QStringLiteral("x"), QStringLiteral("voucher"), QStringLiteral("Sara"), true);
        // The expected values come from divisions, so they are compared within a small margin.
        EXPECT_NEAR(refund.totalHt, -k.ht, 1e-9);
        EXPECT_NEAR(refund.totalVat, -k.vat, 1e-9);
        EXPECT_DOUBLE_EQ(refund.totalTtc, -k.amount);
        EXPECT_DOUBLE_EQ(refund.voucherAmount, -k.amount);
    }
}

// Without RefundChoices the excess is cut off, not refused. The refund is written for its full
// amount, but the account moves only by what the ticket had put on credit.
TEST_F(Refunds, CreditRefundTakesBackAtMostTheCreditSold)
{
    SaleOrder credit = makeSale(QStringLiteral("C1"), { line(product(1), 1) });
    credit.customerId = 7;
    credit.customerName = QStringLiteral("Karim");
    credit.paymentMethod = PaymentMethodType::credit;
    credit.creditAmount = 50;
    // 80 is asked and 50 was on credit, so the account goes from 60 to 10. Ticket C1 is not stored
    // beforehand, so the limit comes from the copy passed in.
    const SaleOrder refund = t.db->sales().createRefundSale(credit, { line(product(1), 1) }, 80, QStringLiteral("x"), QStringLiteral("Crédit"), QStringLiteral("Sara"), true);
    EXPECT_DOUBLE_EQ(refund.creditAmount, -50);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 10);
    // C2 has no credit part: the refund still bears the credit method, but takes 0 off the
    // account, which stays at 10.
    const SaleOrder cash = sold(QStringLiteral("C2"), { line(product(1), 1) });
    const SaleOrder second = t.db->sales().createRefundSale(cash, { line(product(1), 1) }, 80, QStringLiteral("x"), QStringLiteral("credit"), QStringLiteral("Sara"), true);
    EXPECT_EQ(second.paymentMethod, PaymentMethodType::credit);
    EXPECT_DOUBLE_EQ(second.creditAmount, 0);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 10);
}

// The account takes back only what the ticket still owes on it: a refund beyond it asked by the
// refund dialog is refused (the rest would be given back nowhere), and a second refund counts
// what the first one already took off.
TEST_F(Refunds, TheAccountTakesBackAtMostWhatTheTicketStillOwesOnIt)
{
    c().execute(QStringLiteral("UPDATE customers SET outstanding_balance = 200 WHERE id = 7"));
    SaleOrder mixed = makeSale(QStringLiteral("C3"), { line(product(1), 2), line(product(2), 2) });
    mixed.customerId = 7;
    mixed.customerName = QStringLiteral("Karim");
    // Four units make 48: 24 on the account and 24 in cash.
    mixed.creditAmount = mixed.totalTtc / 2;
    mixed.cashAmount = mixed.totalTtc / 2;
    ASSERT_TRUE(t.db->sales().insertSaleAtomic(mixed, false));
    const double half = mixed.totalTtc / 2;
    const double each = mixed.items[0].unitPriceDiscountedTtc();
    // With this choice, a request beyond the limit throws instead of being cut down.
    RefundChoices dialog;
    dialog.refuseBeyondSold = true;
    const auto balance = [&] { return c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(); };
    // Read after the sale, so the comparisons below start from a balance that already includes
    // whatever the sale did to it.
    const double owing = balance();
    try {
        t.db->sales().createRefundSale(mixed, mixed.items, mixed.totalTtc, QStringLiteral("x"), QStringLiteral("credit"), QStringLiteral("Sara"), true, dialog);
        FAIL() << "a refund beyond the ticket's credit was written";
    } catch (const std::runtime_error& e) {
        // The message gives the amount the account can still take, with two decimals and a comma:
        // 24,00.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Retour refusé : le compte client ne reprend que %1 sur ce ticket ; "
                                                              "remboursez le reste par Espèces, Bon d'Avoir ou Re-crédit CB / TPE.")
                                                   .arg(QString::number(half, 'f', 2).replace(u'.', u',')));
    }
    // The refusal left the balance as it was.
    EXPECT_DOUBLE_EQ(balance(), owing);
    // One unit on the account, then two more: the second finds only what the first left.
    const SaleOrder first = t.db->sales().createRefundSale(mixed, { line(product(1), 1) }, each, QStringLiteral("x"), QStringLiteral("credit"),
        QStringLiteral("Sara"), true, dialog);
    EXPECT_DOUBLE_EQ(first.creditAmount, -each);
    // Two units ask for 24, but the first refund already took 12 of the 24 on credit, so 12 are
    // left. No choices are passed here, so the amount is cut to 12 instead of refused. Both
    // refunds together take off exactly the 24.
    const SaleOrder second = t.db->sales().createRefundSale(mixed, { line(product(2), 2) }, 2 * each, QStringLiteral("x"), QStringLiteral("credit"),
        QStringLiteral("Sara"), true);
    EXPECT_DOUBLE_EQ(second.creditAmount, -(half - each));
    EXPECT_DOUBLE_EQ(balance(), owing - half);
}

// A ticket on account that the customer has since paid, wholly or in part, leaves the account
// only what is still owed on it: the paid part is money to give back (cash, voucher, card), and
// taking it off the balance instead would wipe the customer's other debts. The write reads the
// ticket as it stands, not the copy the dialog loaded before the settlement.
TEST_F(Refunds, AnAccountRefundOfAPaidTicketLeavesTheOtherDebtsOwed)
{
    const auto balance = [&] { return c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(); };
    // Sells two units wholly on the account, 24, which raises the balance from 60 to 84. The copy
    // returned still shows the full credit after a settlement, like a dialog opened before the
    // payment.
    const auto onAccount = [&](const QString& ref) {
        SaleOrder sale = makeSale(ref, { line(product(1), 2) });
        sale.customerId = 7;
        sale.customerName = QStringLiteral("Karim");
        sale.paymentMethod = PaymentMethodType::credit;
        sale.cashAmount = 0;
        sale.amountPaid = sale.totalTtc;
        sale.creditAmount = sale.totalTtc;
        // The ASSERT macros return nothing from the function they are in, so a lambda that returns
        // a value has to use EXPECT.
        EXPECT_TRUE(t.db->sales().insertSaleAtomic(sale, false));
        return sale;
    };
    RefundChoices dialog;
    dialog.refuseBeyondSold = true;
    const auto refundToAccount = [&](const SaleOrder& ticket, double quantity) {
        const double amount = ticket.items[0].unitPriceDiscountedTtc() * quantity;
        return t.db->sales().createRefundSale(ticket, { line(product(1), quantity) }, amount, QStringLiteral("x"), QStringLiteral("credit"),
            QStringLiteral("Sara"), true, dialog);
    };
    // Returns the text of the refusal, or an empty string if the refund went through. Comparing it
    // with a message therefore also fails when nothing was thrown.
    const auto refusal = [&](const SaleOrder& ticket, double quantity) {
        try {
            refundToAccount(ticket, quantity);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };

    // Paid off in full: the 60 owed on other tickets stays owed, nothing is written.
    const SaleOrder paid = onAccount(QStringLiteral("P-FULL"));
    // The payment of 24 brings the balance from 84 back to 60, the debt that does not come from
    // this ticket.
    t.db->sales().settleCustomerCredit(7, paid.totalTtc, PaymentMethodType::cash, QStringLiteral("REG-1"), true, {});
    ASSERT_DOUBLE_EQ(balance(), 60);
    const SaleOrder paidAsStored = t.db->sales().getSaleByRefOrBarcode(QStringLiteral("P-FULL")).value();
    // The outdated copy and the one read again after the payment must get the same answer, since
    // the stored row decides.
    for (const SaleOrder& copy : { paid, paidAsStored }) {
        EXPECT_EQ(refusal(copy, 2), "Retour refusé : ce ticket est déjà réglé, le compte client n'a rien à reprendre ; "
                                    "remboursez par Espèces, Bon d'Avoir ou Re-crédit CB / TPE.");
        EXPECT_DOUBLE_EQ(balance(), 60);
    }
    // Neither of the two refused attempts left a credit note behind.
    EXPECT_TRUE(t.db->sales().getRefundsForOriginalRef(QStringLiteral("P-FULL")).isEmpty());

    // Paid in half, refunded from the copy loaded before the payment: the account takes back
    // the half still owed, not the whole.
    const SaleOrder half = onAccount(QStringLiteral("P-HALF"));
    const double each = half.items[0].unitPriceDiscountedTtc();
    // One unit's price is paid: 84 - 12 = 72, of which 12 still belong to this ticket.
    t.db->sales().settleCustomerCredit(7, each, PaymentMethodType::cash, QStringLiteral("REG-2"), true, {});
    ASSERT_DOUBLE_EQ(balance(), 60 + each);
    // Two units ask for 24 while 12 are owed on the ticket. Part of it can still go to the
    // account, so the message names that amount instead of saying the ticket is settled.
    EXPECT_EQ(refusal(half, 2), QStringLiteral("Retour refusé : le compte client ne reprend que %1 sur ce ticket ; "
                                               "remboursez le reste par Espèces, Bon d'Avoir ou Re-crédit CB / TPE.")
                                    .arg(QString::number(each, 'f', 2).replace(u'.', u','))
                                    .toStdString());
    EXPECT_DOUBLE_EQ(balance(), 60 + each);
    // One unit takes off the 12 still owed, and the balance is back to the other 60.
    EXPECT_DOUBLE_EQ(refundToAccount(half, 1).creditAmount, -each);
    EXPECT_DOUBLE_EQ(balance(), 60);
    // What is left of the ticket was paid: the account takes nothing more.
    EXPECT_FALSE(refusal(half, 1).empty());
    EXPECT_DOUBLE_EQ(balance(), 60);
}

TEST_F(Refunds, PartialRestockReturnRecordsAndMovements)
{
    // Product 2 becomes a service, which has no stock to move.
    c().execute(QStringLiteral("UPDATE products SET is_service = 1 WHERE id = 2"));
    const SaleOrder sale = sold(QStringLiteral("P1"), { line(product(1), 2), line(product(2), 1) });
    RefundChoices choices;
    // The key is the position of the line in the refund, not a product id: 1 is the second line. A
    // line missing from the map follows the general restock argument, here true.
    choices.restockByLine.insert(1, false);
    const SaleOrder refund = t.db->sales().createRefundSale(sale, { line(product(1), 2), line(product(2), 1) }, 24,
        QStringLiteral("Défaut NORESTOCK client"), QStringLiteral("card"), QStringLiteral("Sara"), true, choices);
    // The field carries the kind of restock as a tag in front of the reason, so the word NORESTOCK
    // inside the reason must not change how it is read.
    EXPECT_EQ(refund.tpeAuthNumber.value(), QStringLiteral("REFUND-PARTIALRESTOCK-Défaut NORESTOCK client"));
    // 10 - 2 sold + 2 brought back. The warehouse row went through the same two moves.
    EXPECT_DOUBLE_EQ(stockOf(1), 10);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock WHERE product_id = 1")).toDouble(), 10);
    const QList<QVariantMap> returns = c().query(QStringLiteral("SELECT * FROM product_returns ORDER BY product_id"));
    ASSERT_EQ(returns.size(), 2);
    // Sorted by product: the first record is product 1, restocked, and the second is the service,
    // not restocked.
    EXPECT_EQ(returns[0].value(QStringLiteral("is_restocked")).toInt(), 1);
    EXPECT_EQ(returns[1].value(QStringLiteral("is_restocked")).toInt(), 0);
    // The return record points to the credit note, not to the ticket first sold.
    EXPECT_EQ(returns[0].value(QStringLiteral("sale_order_id")).toString(), refund.id);
    // The service line has a return record but no movement.
    const QList<QVariantMap> movements = c().query(QStringLiteral("SELECT * FROM stock_movements WHERE movement_type = 'avoir'"));
    ASSERT_EQ(movements.size(), 1);
    EXPECT_DOUBLE_EQ(movements[0].value(QStringLiteral("quantity")).toDouble(), 2);
    // A line that is not restocked normally gets this movement; the service must not get one
    // either.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE movement_type = 'retour_sav_hors_stock'")).toInt(), 0);

    // The restock tag is read as a prefix: a reason holding "NORESTOCK" is not a no-restock refund.
    const SaleOrder again = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("NORESTOCK"), QStringLiteral("cash"),
        QStringLiteral("Sara"), true);
    // The tag here is "REFUND-" followed by the reason, and the unit did go back into stock. The
    // pending total below has to count it: -2 + 2 + 1 = 1.
    EXPECT_EQ(again.tpeAuthNumber.value(), QStringLiteral("REFUND-NORESTOCK"));
    // Sold 2, restocked 2 by the partial refund, 1 by the full one.
    EXPECT_DOUBLE_EQ(t.db->stock().getPendingStockDeltas().deltaFor(1, QStringLiteral("A")), 1);
}

// A size set aside for the supplier and put back on sale later goes back onto that size: the
// article's stock is the sum of its sizes, so a unit added to the article alone would vanish at
// the next sum.
TEST_F(Refunds, AReturnedSizeReintegratedLaterGoesBackOntoItsSize)
{
    // Sizes S and M hold 3 and 4, and the article is set to their sum, 7, just after. Only M is
    // sold and returned, so S must stay at 3 throughout.
    for (const auto& [id, size, stock] : { std::tuple { 10, "S", 3.0 }, { 11, "M", 4.0 } })
        c().execute(QStringLiteral("INSERT INTO product_variants (id, parent_product_id, sku, size_label, color_label, stock_reel, is_active) "
                                   "VALUES (?, 2, ?, ?, 'Noir', ?, 1)"),
            { id, QStringLiteral("SKU-%1").arg(size), QString::fromLatin1(size), stock });
    c().execute(QStringLiteral("UPDATE products SET stock_reel = 7, has_variants = 1 WHERE id = 2"));
    CartItem::Init medium;
    medium.variantId = 11;
    medium.variantLabel = QStringLiteral("M / Noir");
    const SaleOrder sale = sold(QStringLiteral("V1"), { line(product(2), 1, medium) });
    // The sale took the unit from the size, 4 to 3, and from the article, 7 to 6.
    ASSERT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_variants WHERE id = 11")).toDouble(), 3);
    // The last argument is false: the unit is set aside and the article stays at 6 until it is
    // reintegrated.
    t.db->sales().createRefundSale(sale, { line(product(2), 1, medium) }, 12, QStringLiteral("SAV"), QStringLiteral("cash"), QStringLiteral("Sara"), false);
    EXPECT_DOUBLE_EQ(stockOf(2), 6);

    const QString returnId = c().scalar(QStringLiteral("SELECT id FROM product_returns")).toString();
    ASSERT_TRUE(t.db->purchasing().reintegrateReturnToStock(QStringLiteral("Karim"), returnId));
    // The unit is back in M, and the article is again the sum of its sizes, 3 + 4 = 7.
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_variants WHERE id = 11")).toDouble(), 4);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_variants WHERE id = 10")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(stockOf(2), 7);
    const QVariantMap movement = c().query(QStringLiteral("SELECT * FROM stock_movements WHERE movement_type = 'reintegration_sav'")).value(0);
    // The movement gives the article's stock, 6 to 7, not the size's 3 to 4, while its reference
    // is that of the size.
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("previous_stock")).toDouble(), 6);
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("new_stock")).toDouble(), 7);
    EXPECT_EQ(movement.value(QStringLiteral("product_ref")).toString(), QStringLiteral("SKU-M"));
}

// A unit brought back intact goes back into the lot it was sold from, as a cancellation puts it
// back: the lots stay the article's stock, and the unit can be sold from its lot again.
TEST_F(Refunds, ARestockedLineGoesBackIntoItsLot)
{
    c().execute(QStringLiteral("INSERT INTO product_lots (id, product_id, warehouse_id, lot_number, expiry_date, qty_remaining, created_at) "
                               "VALUES (7, 1, 1, 'L7', '2099-01-01T00:00:00.000', 10, 'x')"));
    CartItem::Init lot;
    lot.lotId = 7;
    const SaleOrder sale = sold(QStringLiteral("L1"), { line(product(1), 3, lot) });
    const auto lotLeft = [&] { return c().scalar(QStringLiteral("SELECT qty_remaining FROM product_lots WHERE id = 7")).toDouble(); };
    // The sale took 3 of the lot's 10 units.
    ASSERT_DOUBLE_EQ(lotLeft(), 7);
    t.db->sales().createRefundSale(sale, { line(product(1), 2, lot) }, 24, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    // 7 + 2 = 9 in the lot, and 10 - 3 + 2 = 9 for the article: the two stay equal.
    EXPECT_DOUBLE_EQ(lotLeft(), 9);
    EXPECT_DOUBLE_EQ(stockOf(1), 9);
    // Set aside for the supplier, the unit stays out of its lot as out of the stock.
    t.db->sales().createRefundSale(sale, { line(product(1), 1, lot) }, 12, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), false);
    EXPECT_DOUBLE_EQ(lotLeft(), 9);
    EXPECT_DOUBLE_EQ(stockOf(1), 9);
}

TEST_F(Refunds, SerialsLeaveTheSoldState)
{
    c().execute(QStringLiteral("UPDATE products SET stock_reel = 10 WHERE id = 1"));
    QList<CartItem> lines;
    // One line per serial number. The test adds no row to product_serials itself, so the rows read
    // below come from the sale.
    for (const char* serial : { "S1", "S2", "S3", "S4" }) {
        CartItem::Init init;
        init.serialNumber = QString::fromLatin1(serial);
        lines << line(product(1), 1, init);
    }
    const SaleOrder sale = sold(QStringLiteral("IMEI-1"), lines);
    // The refund line names no serial number. Its 2.5 units are rounded up, so three of the four
    // serials leave the sold state, and they become 'rma' because the goods are not restocked.
    t.db->sales().createRefundSale(sale, { line(product(1), 2.5) }, 30, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), false);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM product_serials WHERE status = 'rma'")).toInt(), 3);
    CartItem::Init init;
    // A serial number given on the line picks that very unit, trimmed and whatever its case. This
    // refund is restocked, so the unit becomes 'returned' and not 'rma', and its note names the
    // credit note and the reason.
    init.serialNumber = QStringLiteral(" s4 ");
    t.db->sales().createRefundSale(sale, { line(product(1), 1, init) }, 10, QStringLiteral("y"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    const QVariantMap s4 = c().query(QStringLiteral("SELECT * FROM product_serials WHERE serial_number = 'S4'")).first();
    EXPECT_EQ(s4.value(QStringLiteral("status")).toString(), QStringLiteral("returned"));
    EXPECT_EQ(s4.value(QStringLiteral("notes")).toString(), QStringLiteral("Avoir AV-IMEI-1-R2 (y)"));
    // One movement for the single line of the first refund, not one per serial. The restocked
    // refund adds none of this type.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE movement_type = 'retour_sav_hors_stock'")).toInt(), 1);
}

TEST_F(Refunds, DrawerEffectsOnlyOnThisStationsOpenShift)
{
    const SaleOrder sale = sold(QStringLiteral("D1"), { line(product(1), 4) });
    // With no shift open yet, the refund is still written and the unit goes back: 10 - 4 + 1 = 7.
    t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    EXPECT_DOUBLE_EQ(stockOf(1), 7);

    // The local shift opened a minute before the remote one, so picking the most recent open shift
    // would charge the wrong station.
    Shift local = makeShift(QStringLiteral("local"), QDateTime::currentDateTime().addSecs(-60));
    local.total_card_sales = 100;
    t.db->shifts().insertShift(local);
    t.db->shifts().upsertRemoteShift(makeShift(QStringLiteral("remote"), QDateTime::currentDateTime()));
    t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("x"), QStringLiteral("espèces"), QStringLiteral("Sara"), true);
    t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 30, QStringLiteral("x"), QStringLiteral("carte"), QStringLiteral("Sara"), true);
    const Shift after = t.db->shifts().getShiftById(QStringLiteral("local")).value();
    // 12 and not 24: the refund made before the shift opened does not count in it.
    EXPECT_DOUBLE_EQ(after.cash_out, 12);
    // The card refund lowers the card sales, 100 - 30 = 70, and is also kept in a total of its
    // own. It takes nothing out of the cash drawer.
    EXPECT_DOUBLE_EQ(after.total_card_sales, 70);
    EXPECT_DOUBLE_EQ(after.total_card_refunds, 30);
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("remote"))->cash_out, 0);

    // From here on the station depends on a master, so its refunds wait for the master and not for
    // a direct push.
    config.secondary = true;
    EXPECT_EQ(t.db->sales().createRefundSale(sale, {}, 1, QStringLiteral("x"), QStringLiteral("?"), QStringLiteral("Sara"), true).syncStatus,
        QStringLiteral("pending_master"));
}

// A cancelled credit note gave nothing back: it is not one of the ticket's refunds, or the lane
// refund check would refuse a lawful refund of the same lines.
TEST_F(Refunds, CancelledRefundIsNotListed)
{
    const SaleOrder sale = sold(QStringLiteral("T7"), { line(product(1), 2) });
    const SaleOrder first = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    // T7 never sold product 2. The refund is accepted because no choices ask for the check against
    // what was sold.
    const SaleOrder second = t.db->sales().createRefundSale(sale, { line(product(2), 1) }, 12, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    // The first credit note is cancelled, not deleted with SQL, so the list has to leave it out by
    // its mark.
    ASSERT_TRUE(t.db->sales().deleteSale(first.id, true));
    const QList<SaleOrder> listed = t.db->sales().getRefundsForOriginalRef(QStringLiteral("T7"));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, second.id);
}
