/*
 * Checks that a kiosk order is written as a whole or not at all: sale, stock, shift takings,
 * kitchen orders and idempotency key. The first two tests call insertKioskOrderAtomic directly;
 * the last two drive KioskProvider from startOrder to submitOrder with a KioskSalesDatabase behind
 * it. The fixture's single product and open shift give the starting figures that the assertions
 * count from.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSignalSpy>

#include <stdexcept>

#include "providers/kiosk_provider.h"
#include "providers/kiosk_sales_database.h"
#include "sales_test_support.h"
#include "core/database/production_store.h"

namespace {

// GoogleTest builds a new fixture for each test, so stock, takings and the reference counter start
// afresh each time.
struct KioskOrders : ::testing::Test {
    SalesDatabase t;

    KioskOrders()
    {
        // Ten burgers in stock: the stock figures below are 10 less what was sold.
        insertProduct(c(), 1, QStringLiteral("BURGER"), 10);
        // Card takings are added to this open shift, and cardSales() reads them back from the same
        // row.
        c().execute(QStringLiteral("INSERT INTO shifts (id, cashier_name, start_time, starting_cash, total_cash_sales, total_card_sales, "
                                   "cash_in, cash_out, status) VALUES ('SH-1', 'Amina', '2026-01-01T08:00:00.000', 0, 0, 0, 0, 0, 'open')"));
    }
    SqliteConnection& c() { return t.conn(); }
    // Two units of product 1, so a stored sale brings the stock from 10 to 8 and a stock of 1
    // cannot cover it.
    SaleOrder sale(const QString& id) { return makeSale(id, { line(catalogProduct(*t.db, 1), 2) }); }
    // The ids are passed on unchanged, which lets a test hand a blank one to the store.
    static KitchenOrder kitchen(const QString& id, const QString& itemId)
    {
        KitchenOrder order;
        order.id = id;
        KitchenOrderItem item;
        item.id = itemId;
        item.kitchenOrderId = id;
        item.productId = 1;
        item.productLabel = QStringLiteral("Burger");
        order.items.push_back(item);
        return order;
    }
    double cardSales() { return c().scalar(QStringLiteral("SELECT total_card_sales FROM shifts WHERE id = 'SH-1'")).toDouble(); }
};

} // namespace

TEST_F(KioskOrders, SaleKitchenOrdersAndKeyAreStoredTogether)
{
    QSignalSpy kds(t.db.get(), &PosDatabase::onKdsUpdated);
    QSignalSpy shift(t.db.get(), &PosDatabase::onShiftUpdated);
    SaleOrder order = sale(QStringLiteral("S-1"));
    // The key is given with spaces around it and found below as 'key-1', so it is trimmed before
    // it is stored. The last argument turns the stock check on; 10 in stock covers the 2 sold.
    t.db->production().insertKioskOrderAtomic(order, { kitchen(QStringLiteral("S-1_bar"), QStringLiteral("I-1")) }, QStringLiteral(" key-1 "),
        QStringLiteral("{\"success\":true}"), true);
    EXPECT_EQ(t.count(QStringLiteral("sales")), 1);
    EXPECT_NEAR(t.stockOf(1), 8, 1e-12);
    EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 1);
    EXPECT_EQ(t.count(QStringLiteral("kitchen_order_items")), 1);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT response_json FROM idempotency_keys WHERE key = 'key-1'")).toString(),
        QStringLiteral("{\"success\":true}"));
    EXPECT_EQ(kds.count(), 0); // streams are delivered after the write, queued
    // wait() runs the event loop, which delivers the queued signals, the shift one included.
    EXPECT_TRUE(kds.wait(1000));
    EXPECT_GE(shift.count(), 1);
}

TEST_F(KioskOrders, AFailurePartWayKeepsNothing)
{
    struct Case {
        const char* name;
        QList<KitchenOrder> orders;
        bool guard;
        double quantityStock;
    };
    // In the first case K-A is valid and only K-B is broken, so partial work would show up as a
    // leftover order. In the last, the check is on and 1 in stock cannot cover the 2 sold.
    const QList<Case> cases = {
        { "blank line id", { kitchen(QStringLiteral("K-A"), QStringLiteral("I-1")), kitchen(QStringLiteral("K-B"), QStringLiteral(" ")) }, false, 10 },
        { "blank order id", { kitchen(QStringLiteral(" "), QStringLiteral("I-2")) }, false, 10 },
        { "stock refused", { kitchen(QStringLiteral("K-C"), QStringLiteral("I-3")) }, true, 1 },
    };
    for (const Case& testCase : cases) {
        // Sets the figure the stock must still have after the failed write, whatever the case
        // before it used.
        c().execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = 1"), { testCase.quantityStock });
        QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);
        // Each sale gets a new id, so no case can fail merely because an id is repeated. The key
        // can be the same throughout since a failed write must not keep it.
        EXPECT_ANY_THROW(t.db->production().insertKioskOrderAtomic(sale(newId()), testCase.orders, QStringLiteral("key"), QStringLiteral("{}"), testCase.guard))
            << testCase.name;
        EXPECT_EQ(t.count(QStringLiteral("sales")), 0) << testCase.name;
        EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 0) << testCase.name;
        EXPECT_EQ(t.count(QStringLiteral("idempotency_keys")), 0) << testCase.name;
        EXPECT_EQ(t.count(QStringLiteral("stock_movements")), 0) << testCase.name;
        EXPECT_NEAR(t.stockOf(1), testCase.quantityStock, 1e-12) << testCase.name;
        EXPECT_EQ(cardSales(), 0) << testCase.name;
        // A write that was rolled back must not tell the screens that stock changed, even once the
        // event loop has run.
        EXPECT_FALSE(stock.wait(100)) << testCase.name;
    }
    try {
        t.db->production().insertKioskOrderAtomic(sale(newId()), { kitchen(QStringLiteral(" "), QStringLiteral("I")) }, std::nullopt, QString(), false);
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "KitchenOrder.id ne peut pas être vide.");
    }
}

TEST_F(KioskOrders, CardOrderFromTheKioskIsStoredUnderTheFiscalCounter)
{
    // Declared before the provider that is given its address, so it is destroyed after it.
    KioskSalesDatabase sales(*t.db);
    KioskProvider kiosk(*t.db, KioskSettings { 45, false });
    kiosk.setSales(&sales);
    const Product burger = catalogProduct(*t.db, 1);
    for (int round = 1; round <= 2; ++round) {
        kiosk.startOrder();
        kiosk.selectOrderType(KioskOrderType::takeaway);
        kiosk.addToCartDirect(burger);
        kiosk.goToPayment();
        // No terminal is set in this test, and the card order still reaches the success step.
        kiosk.submitOrder(KioskPaymentMethod::card);
        ASSERT_EQ(kiosk.step(), KioskStep::success) << round;
        // The counter is padded to six digits: in 2026 the first round gives K-C01-2026-000001.
        EXPECT_EQ(kiosk.lastOrderReference(), QStringLiteral("K-C01-%1-%2").arg(QDate::currentDate().year()).arg(round, 6, 10, QLatin1Char('0')));
    }
    const QList<QVariantMap> rows = c().query(QStringLiteral("SELECT local_ref, order_type FROM sales ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2);
    // The expected first reference is made from the last one by turning its counter back from
    // 000002 to 000001.
    EXPECT_EQ(rows[0].value(QStringLiteral("local_ref")).toString(), kiosk.lastOrderReference().replace(QStringLiteral("000002"), QStringLiteral("000001")));
    // Two orders of one burger each: 10 - 2 = 8 in stock, and 12 each makes 24 in card takings.
    EXPECT_NEAR(t.stockOf(1), 8, 1e-12);
    EXPECT_NEAR(cardSales(), 24, 1e-9);

    // A new object over the same file carries on the sequence: nothing is counted in memory.
    t.reopenWithSettings();
    // Built after the reopen, on the current database. References 1 and 2 are in the file, so the
    // next is 3.
    KioskSalesDatabase again(*t.db);
    EXPECT_TRUE(again.nextKioskReference().endsWith(QStringLiteral("-000003")));
}

TEST_F(KioskOrders, AnApprovedCardOrderWhoseKitchenWriteFailsLeavesNoHalfOrder)
{
    // Approves any amount, so the payment goes through and the failure can only come from the
    // write that follows it.
    struct ApprovingTerminal : KioskTerminal {
        bool isManualMode() const override { return false; }
        Result processPayment(double) override { return { true, QString() }; }
    } terminal;
    KioskSalesDatabase sales(*t.db);
    KioskProvider kiosk(*t.db, KioskSettings { 45, false });
    kiosk.setSales(&sales);
    kiosk.setTerminal(&terminal);
    // RAISE(ABORT) undoes only the failing statement in SQLite. Rows written earlier in the
    // transaction go away only if the store rolls it back.
    c().execute(QStringLiteral("CREATE TRIGGER no_kitchen BEFORE INSERT ON kitchen_order_items BEGIN SELECT RAISE(ABORT, 'cuisine indisponible'); END"));

    kiosk.startOrder();
    kiosk.selectOrderType(KioskOrderType::takeaway);
    kiosk.addToCartDirect(catalogProduct(*t.db, 1));
    kiosk.goToPayment();
    kiosk.submitOrder(KioskPaymentMethod::card);

    // The sale, its shift takings and its kitchen orders are one write: none of them stands.
    EXPECT_EQ(t.count(QStringLiteral("sales")), 0);
    EXPECT_EQ(t.count(QStringLiteral("kitchen_orders")), 0);
    EXPECT_EQ(cardSales(), 0);
    EXPECT_NEAR(t.stockOf(1), 10, 1e-12);
    // The paid order is kept for the staff, and the customer is told to call them.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs WHERE title = 'Borne - carte payée à vérifier'")).toInt(), 1);
    ASSERT_TRUE(kiosk.paymentError());
    EXPECT_TRUE(kiosk.paymentError()->contains(QStringLiteral("Veuillez appeler un membre du personnel")));
}
