/*
 * Stores sales through the sales store, then reads the tables, shift totals and signals to see
 * what each write left behind. The fixture seeds one product and two customers; tests add a shift
 * or vouchers where needed and pass options for vouchers, loyalty and stock. One sale can touch
 * its own row, the stock, the open shift, the customer's balance, a voucher and the loyalty
 * ledger, so a refusal must leave them as they were. Tests that check shift totals after a sale
 * open the shift first and pass true as the second argument.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <thread>

#include "test_support.h"
#include "core/database/sale_exceptions.h"
#include "sales_test_support.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

namespace {

// Each test gets a new fixture with its own SalesDatabase: product 1 with 10 in stock, customers 7
// and 8, and neither a shift nor a voucher until the test adds them.
struct SaleWrite : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }

    void SetUp() override
    {
        insertProduct(c(), 1, QStringLiteral("A"), 10);
        // Customer 7 starts with 50 points and a NULL balance. In SQL, NULL + 120 is NULL, so a
        // credit sale only shows up if the write treats the missing balance as 0.
        c().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance, loyalty_points) VALUES "
                                   "(7, 'Karim', 0, NULL, 50), (8, 'CLIENT PASSAGER', 1, 0, 0)"));
    }
    // The local reference is the same on every call, yet a test can store several of these sales,
    // because each order comes with its own id.
    SaleOrder sale(double quantity = 1)
    {
        return makeSale(QStringLiteral("TK-C01-2026-000001"), { line(catalogProduct(*t.db, 1), quantity) });
    }
    double balanceOf(qint64 id)
    {
        return c().scalar(QStringLiteral("SELECT COALESCE(outstanding_balance, 0) FROM customers WHERE id = ?"), { id }).toDouble();
    }
    // value() throws when shift s is absent, so openShift must have run before.
    Shift shift() { return t.db->shifts().getShiftById(QStringLiteral("s")).value(); }
    void openShift() { t.db->shifts().insertShift(makeShift(QStringLiteral("s"), QDateTime::currentDateTime())); }
    // The code doubles as the row id, and original_amount is 100 whatever is left, so a voucher
    // can start partly spent, such as 30 out of 100.
    void addVoucher(const QString& code, double remaining)
    {
        c().execute(QStringLiteral("INSERT INTO store_vouchers (id, code, original_amount, remaining_amount, created_at, created_by, status) "
                                   "VALUES (?, ?, 100, ?, '2026-01-01T00:00:00.000', 'Admin', 'active')"),
            { code, code, remaining });
    }
    QVariantMap voucher(const QString& code)
    {
        return c().query(QStringLiteral("SELECT * FROM store_vouchers WHERE code = ?"), { code }).first();
    }
};

} // namespace

// With no shift open there is nowhere to add takings: the sale is stored, stock is announced once,
// and the row keeps the shift id the order carried.
TEST_F(SaleWrite, WithoutOpenShiftOnlyTheStockStreamFires)
{
    QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);
    QSignalSpy shifts(t.db.get(), &PosDatabase::onShiftUpdated);
    SaleOrder order = sale();
    order.shiftId = QStringLiteral("carried");
    EXPECT_TRUE(t.db->sales().insertSaleAtomic(order, true));
    // Signals can still be waiting in the event queue; without the flush, the zero expected for
    // shifts would prove nothing.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(stock.count(), 1);
    EXPECT_EQ(shifts.count(), 0);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT shift_id FROM sales")).toString(), QStringLiteral("carried"));
}

// The remote shift starts 60 seconds after the local one, so choosing by latest start alone would
// credit the wrong till. The tender amounts and the tip all differ, so two swapped columns would
// show.
TEST_F(SaleWrite, TendersGoToTheOpenLocalShift)
{
    openShift();
    t.db->shifts().upsertRemoteShift(makeShift(QStringLiteral("remote"), QDateTime::currentDateTime().addSecs(60)));
    SaleOrder order = sale();
    order.paymentMethod = PaymentMethodType::split;
    order.cashAmount = 5;
    order.cardAmount = 4;
    order.mealVoucherAmount = 1;
    order.checkAmount = 2;
    order.transferAmount = 3;
    order.mobilePayAmount = 6;
    order.voucherAmount = 7;
    order.tipAmount = 1.5;
    t.db->sales().insertSaleAtomic(order, true);
    const Shift s = shift();
    EXPECT_DOUBLE_EQ(s.total_cash_sales, 5);
    EXPECT_DOUBLE_EQ(s.total_card_sales, 4);
    EXPECT_DOUBLE_EQ(s.total_meal_voucher_sales, 1);
    EXPECT_DOUBLE_EQ(s.total_check_sales, 2);
    EXPECT_DOUBLE_EQ(s.total_transfer_sales, 3);
    EXPECT_DOUBLE_EQ(s.total_mobile_pay_sales, 6);
    EXPECT_DOUBLE_EQ(s.total_voucher_sales, 7);
    EXPECT_DOUBLE_EQ(s.total_tips, 1.5);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT shift_id FROM sales")).toString(), QStringLiteral("s"));
    EXPECT_DOUBLE_EQ(t.db->shifts().getShiftById(QStringLiteral("remote"))->total_cash_sales, 0);
}

TEST_F(SaleWrite, CustomerCredit)
{
    openShift();
    struct Case {
        const char* name;
        qint64 customer;
        const char* customerName;
        PaymentMethodType method;
        double total;
        // On a credit sale, 0 means that the whole total is owed: 120 with 0 here gives 120 of
        // credit. On a split sale the part is stated, 30 out of 100.
        double credit;
        // Can be less than the shift's growth: 50 on credit to the walk-in customer, or 40 without
        // a customer, counts in the shift but raises no balance.
        double balanceGrowth;
        double shiftCreditGrowth;
    };
    const Case cases[] = {
        { "credit sale without amount takes the total", 7, "Karim", PaymentMethodType::credit, 120, 0, 120, 120 },
        { "split with a credit part", 7, "Karim", PaymentMethodType::split, 100, 30, 30, 30 },
        { "total of 0.005 has no credit", 7, "Karim", PaymentMethodType::credit, 0.005, 0, 0, 0 },
        { "walk-in customer keeps no balance", 8, "client passager", PaymentMethodType::credit, 50, 0, 0, 50 },
        { "no customer", 0, "Karim", PaymentMethodType::credit, 40, 0, 0, 40 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one database, so only differences can be compared: the shift's credit
        // runs through 120, 150, 150, 200 and 240.
        const double balance = balanceOf(k.customer);
        const double shiftCredit = shift().total_credit_sales;
        SaleOrder order = sale();
        order.customerId = k.customer;
        order.customerName = QString::fromUtf8(k.customerName);
        order.paymentMethod = k.method;
        order.totalTtc = k.total;
        order.creditAmount = k.credit;
        order.cashAmount = 0;
        t.db->sales().insertSaleAtomic(order, true);
        EXPECT_DOUBLE_EQ(balanceOf(k.customer) - balance, k.balanceGrowth);
        EXPECT_DOUBLE_EQ(shift().total_credit_sales - shiftCredit, k.shiftCreditGrowth);
    }
}

TEST_F(SaleWrite, StoreVoucherRedemption)
{
    addVoucher(QStringLiteral("AVO-0000AAAA"), 30);
    addVoucher(QStringLiteral("AVO-0000BBBB"), 30);
    SaleWriteOptions options;
    // Padded and in lower case, yet it must find AVO-0000AAAA: outer blanks and case do not count.
    options.redeemVoucherCode = QStringLiteral("  avo-0000aaaa ");
    // More than the 30 the voucher holds. The remainder stops at 0 instead of -20, and the voucher
    // becomes redeemed under this sale's id.
    options.redeemVoucherAmount = 50;
    SaleOrder first = sale();
    t.db->sales().insertSaleAtomic(first, false, options);
    QVariantMap a = voucher(QStringLiteral("AVO-0000AAAA"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("remaining_amount")).toDouble(), 0);
    EXPECT_EQ(a.value(QStringLiteral("status")).toString(), QStringLiteral("redeemed"));
    EXPECT_EQ(a.value(QStringLiteral("redeemed_sale_id")).toString(), first.id);

    options.redeemVoucherCode = QStringLiteral("AVO-0000BBBB");
    options.redeemVoucherAmount = 12.5;
    t.db->sales().insertSaleAtomic(sale(), false, options);
    const QVariantMap b = voucher(QStringLiteral("AVO-0000BBBB"));
    // 30 - 12.5 leaves 17.5, so the voucher stays active.
    EXPECT_DOUBLE_EQ(b.value(QStringLiteral("remaining_amount")).toDouble(), 17.5);
    EXPECT_EQ(b.value(QStringLiteral("status")).toString(), QStringLiteral("active"));

    // A spent or unknown voucher does not fail the sale.
    options.redeemVoucherCode = QStringLiteral("AVO-0000AAAA");
    EXPECT_TRUE(t.db->sales().insertSaleAtomic(sale(), false, options));
    options.redeemVoucherCode = QStringLiteral("NOPE");
    EXPECT_TRUE(t.db->sales().insertSaleAtomic(sale(), false, options));
}

// Where this file decides, a voucher or points spent on another till meanwhile refuse the sale
// instead of being recorded as paid; a copy of another station's sale still passes.
TEST_F(SaleWrite, AVoucherOrPointsSpentElsewhereMeanwhileRefuseTheSale)
{
    openShift();
    addVoucher(QStringLiteral("AVO-T"), 100);
    addVoucher(QStringLiteral("AVO-P"), 30);
    addVoucher(QStringLiteral("AVO-E"), 100);
    // Empties AVO-T on behalf of lane-1 before the cases run. ASSERT is used because the first
    // case means nothing if the 100 is still there.
    ASSERT_EQ(t.db->sales().redeemStoreVoucherForLaneSale(QStringLiteral("AVO-T"), QStringLiteral("lane-1"), 100).outcome,
        SalesStore::LaneVoucherSpend::Outcome::spent);
    ASSERT_EQ(t.db->sales().applyLaneLoyaltyMove(7, -50, QStringLiteral("redeem"), QStringLiteral("lane-1"), std::nullopt, 5, QStringLiteral("Sara"),
                  std::nullopt).outcome,
        SalesStore::LaneLoyaltyMove::Outcome::applied);
    struct Case {
        const char* name;
        QString voucher;
        double voucherAmount;
        double points;
        bool refused;
        // Rows that stop before this field get 7; only the deleted customer's row gives another
        // id.
        qint64 customer = 7;
    };
    const Case cases[] = {
        {"voucher spent on another till", QStringLiteral("AVO-T"), 100, 0, true},
        {"voucher holding less than asked", QStringLiteral("AVO-P"), 50, 0, true},
        {"unknown voucher", QStringLiteral("AVO-NOPE"), 10, 0, true},
        {"points spent on another till", QString(), 0, 50, true},
        // Deleted from the customers screen while the ticket still offered the points.
        {"points of a customer no longer in the file", QString(), 0, 10, true, 999},
        {"voucher holding the amount", QStringLiteral("AVO-E"), 100, 0, false},
    };
    // Inside the loop c is the case and hides the fixture's c(), so the database is reached
    // through t and the other helpers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaleWriteOptions options;
        // Turns a short voucher or missing points into an exception. Without it the same shortage
        // lets the sale through, as the copy at the end shows.
        options.refuseShortVoucherOrPoints = true;
        if (!c.voucher.isEmpty()) {
            options.redeemVoucherCode = c.voucher;
            options.redeemVoucherAmount = c.voucherAmount;
        }
        if (c.points > 0) {
            options.loyaltyCustomerId = c.customer;
            options.loyaltyPointsToRedeem = c.points;
            options.loyaltyDiscountAmount = 5;
        }
        SaleOrder order = sale();
        // Gives the sale a voucher tender, so a refused sale that still reached the shift would
        // show in total_voucher_sales.
        order.voucherAmount = c.voucherAmount;
        const qint64 salesBefore = t.count(QStringLiteral("sales"));
        const double vouchersBefore = shift().total_voucher_sales;
        if (c.refused) {
            EXPECT_THROW(t.db->sales().insertSaleAtomic(order, true, options), VoucherOrPointsGoneError);
            EXPECT_EQ(t.count(QStringLiteral("sales")), salesBefore);
            EXPECT_DOUBLE_EQ(shift().total_voucher_sales, vouchersBefore);
        } else {
            EXPECT_TRUE(t.db->sales().insertSaleAtomic(order, true, options));
        }
    }
    // The refused sales took nothing over: AVO-T still names lane-1, AVO-P keeps its 30, and no
    // loyalty row names another sale.
    EXPECT_EQ(voucher(QStringLiteral("AVO-T")).value(QStringLiteral("redeemed_sale_id")).toString(), QStringLiteral("lane-1"));
    EXPECT_DOUBLE_EQ(voucher(QStringLiteral("AVO-P")).value(QStringLiteral("remaining_amount")).toDouble(), 30);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions WHERE sale_id <> 'lane-1'")).toInt(), 0);

    // A copy of a sale made elsewhere is written as it was.
    SaleWriteOptions copy;
    copy.redeemVoucherCode = QStringLiteral("AVO-T");
    copy.redeemVoucherAmount = 100;
    EXPECT_TRUE(t.db->sales().insertSaleAtomic(sale(), false, copy));
}

// Redeeming comes before earning and the balance is held at 0 in between: 50 - 80 gives 0, then +
// 10 gives 10. Earning first would end at 0, since 60 does not cover 80.
TEST_F(SaleWrite, LoyaltyRedeemThenEarn)
{
    SaleWriteOptions options;
    options.loyaltyCustomerId = 7;
    options.loyaltyPointsToRedeem = 80;
    options.loyaltyDiscountAmount = 8;
    options.loyaltyPointsToEarn = 10;
    options.loyaltyPointValue = 0.1;
    const SaleOrder order = sale();
    t.db->sales().insertSaleAtomic(order, false, options);
    const QList<QVariantMap> rows = c().query(QStringLiteral("SELECT * FROM loyalty_transactions ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(QStringLiteral("type")).toString(), QStringLiteral("redeem"));
    // The ledger keeps the 80 points asked although only 50 were there; balance_after carries the
    // figure held at 0.
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("points_delta")).toDouble(), -80);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("balance_after")).toDouble(), 0);
    EXPECT_EQ(rows[0].value(QStringLiteral("notes")).toString(), QStringLiteral("Utilisation points fidélité sur ") + order.localRef);
    EXPECT_EQ(rows[1].value(QStringLiteral("type")).toString(), QStringLiteral("earn"));
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("balance_after")).toDouble(), 10);
    // 10 points at 0.1 each.
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("amount_equivalent")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = 7")).toDouble(), 10);

    options.loyaltyCustomerId = 999; // no such customer: nothing for loyalty, the sale is stored
    EXPECT_TRUE(t.db->sales().insertSaleAtomic(sale(), false, options));
    EXPECT_EQ(t.count(QStringLiteral("loyalty_transactions")), 2);
}

// The first line can be served, 2 out of 10, and the second cannot, 5 out of 1. The order also
// carries credit, a voucher and points to earn, so a write that stopped halfway would show in at
// least one of the tables checked below.
TEST_F(SaleWrite, RefusalLeavesNothingOfTheSale)
{
    openShift();
    addVoucher(QStringLiteral("AVO-1"), 30);
    insertProduct(c(), 2, QStringLiteral("RARE"), 1);
    SaleOrder order = makeSale(QStringLiteral("TK-9"), { line(catalogProduct(*t.db, 1), 2), line(catalogProduct(*t.db, 2), 5) });
    order.customerId = 7;
    order.customerName = QStringLiteral("Karim");
    order.paymentMethod = PaymentMethodType::credit;
    SaleWriteOptions options;
    options.enforcePositiveStock = true;
    options.redeemVoucherCode = QStringLiteral("AVO-1");
    options.redeemVoucherAmount = 10;
    options.loyaltyCustomerId = 7;
    options.loyaltyPointsToEarn = 5;
    QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);
    EXPECT_THROW(t.db->sales().insertSaleAtomic(order, true, options), InsufficientStockException);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    // Listeners must not hear of a sale that was undone, even once the queue is emptied.
    EXPECT_EQ(stock.count(), 0);
    EXPECT_EQ(t.count(QStringLiteral("sales")), 0);
    EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 0);
    EXPECT_EQ(t.count(QStringLiteral("loyalty_transactions")), 0);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 10);
    EXPECT_DOUBLE_EQ(balanceOf(7), 0);
    EXPECT_DOUBLE_EQ(shift().total_credit_sales, 0);
    EXPECT_DOUBLE_EQ(voucher(QStringLiteral("AVO-1")).value(QStringLiteral("remaining_amount")).toDouble(), 30);

    // The setting applies when the caller does not say.
    t.config.preventNegative = true;
    // insertSale is given no options, so the configuration decides at the time of the call: the
    // same order is refused with the setting on and accepted with it off.
    EXPECT_THROW(t.db->sales().insertSale(order), InsufficientStockException);
    t.config.preventNegative = false;
    // True also shows that the refusals left no trace of this id, since a known id is answered
    // with false.
    EXPECT_TRUE(t.db->sales().insertSale(order));
}

// A sale sent twice must count once. The id decides, not the local reference: the sale stored in
// between has the same reference and is accepted.
TEST_F(SaleWrite, KnownIdIsAnsweredAsAlreadyStored)
{
    openShift();
    SaleOrder order = sale(3);
    order.customerId = 7;
    order.customerName = QStringLiteral("Karim");
    order.paymentMethod = PaymentMethodType::credit;
    order.creditAmount = 36;
    EXPECT_TRUE(t.db->sales().insertSaleAtomic(order, true));
    const QString hash = c().scalar(QStringLiteral("SELECT fiscal_hash FROM sales")).toString();
    // Adds a later link to the fiscal chain, so a change to the first sale's hash would break the
    // chain check below.
    t.db->sales().insertSaleAtomic(sale(), true);
    EXPECT_FALSE(t.db->sales().insertSaleAtomic(order, true));
    // 10 - 3 - 1 = 6; a repeat that counted would leave 3.
    EXPECT_DOUBLE_EQ(t.stockOf(1), 6);
    EXPECT_DOUBLE_EQ(balanceOf(7), 36);
    EXPECT_DOUBLE_EQ(shift().total_credit_sales, 36);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT fiscal_hash FROM sales WHERE id = ?"), { order.id }).toString(), hash);
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
}

// Without a shift the call changes nothing and announces nothing. The first amount goes to cash,
// the second to card.
TEST_F(SaleWrite, RecordSaleInShiftNeedsAnOpenShift)
{
    QSignalSpy shifts(t.db.get(), &PosDatabase::onShiftUpdated);
    t.db->sales().recordSaleInShift(20, 0);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(shifts.count(), 0);
    openShift();
    t.db->sales().recordSaleInShift(20, 5);
    EXPECT_DOUBLE_EQ(shift().total_cash_sales, 20);
    EXPECT_DOUBLE_EQ(shift().total_card_sales, 5);
}

// Taking a reference and storing the sale are two calls, so the threads can interleave between
// them. The references must still be unique, and the chain must still link the sales one after
// another.
TEST_F(SaleWrite, TwoThreadsSellingAtOnceKeepNumbersAndChainWhole)
{
    // 120 sales of one unit bring 1000 down to 880; a lost update would leave more.
    c().execute(QStringLiteral("UPDATE products SET stock_reel = 1000 WHERE id = 1"));
    const Product product = catalogProduct(*t.db, 1);
    QStringList refs[2];
    const auto seller = [&](int which) {
        for (int i = 0; i < 60; ++i) {
            SaleOrder order = makeSale(t.db->fiscal().nextMonotonicFiscalRef(QStringLiteral("TK"), QStringLiteral("C01")), { line(product, 1) });
            t.db->sales().insertSaleAtomic(order, false);
            refs[which] << order.localRef;
        }
    };
    std::thread a(seller, 0);
    std::thread b(seller, 1);
    a.join();
    b.join();
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(DISTINCT local_ref) FROM sales")).toInt(), 120);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 880);
    const FiscalHashChain::Report report = t.db->fiscal().verifyFiscalHashChain();
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.checkedSales, 120);
}
