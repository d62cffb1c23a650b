/*
 * Checks that cancelling a ticket undoes what the sale did to stock, lots, the shift's takings,
 * customer balance, points and vouchers, while the row itself stays, marked cancelled. The tests
 * sell through the store, call deleteSale and read the figures again; its second argument says
 * whether the goods go back. Refusals are covered too: a ticket with a standing refund, a credit
 * note whose voucher was spent, and one that paid for an exchange. A last test makes the
 * cancellation fail and expects no trace of it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "test_support.h"
#include "sales_test_support.h"
#include "core/database/shifts_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/sales_store.h"

namespace {

struct Cancel : ::testing::Test {
    SalesDatabase t;
    SqliteConnection& c() { return t.conn(); }
    void SetUp() override
    {
        // Both products start with 10 in stock; product 1 also has a warehouse row with the same
        // 10, which must move with it.
        insertProduct(c(), 1, QStringLiteral("A"), 10);
        insertProduct(c(), 12, QStringLiteral("FRITES"), 10);
        c().execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES (1, 1, 10, 'x')"));
        c().execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, outstanding_balance, loyalty_points) VALUES (7, 'Karim', 0, 0, 0)"));
        // The shift began an hour ago, so a sale dated yesterday lies before it.
        t.db->shifts().insertShift(makeShift(QStringLiteral("s"), QDateTime::currentDateTime().addSecs(-3600)));
    }
    Product product(qint64 id) { return catalogProduct(*t.db, id); }
    // Takes the sale by value and returns that copy, so a test has its id and amounts for the
    // later calls.
    SaleOrder sell(SaleOrder sale, const SaleWriteOptions& options = {})
    {
        t.db->sales().insertSaleAtomic(sale, true, options);
        return sale;
    }
    Shift shift() { return t.db->shifts().getShiftById(QStringLiteral("s")).value(); }
    QString status(const QString& id) { return c().scalar(QStringLiteral("SELECT sync_status FROM sales WHERE id = ?"), { id }).toString(); }
};

} // namespace

TEST_F(Cancel, RestoresGoodsAndTakingsAndKeepsTheFiscalRow)
{
    const SaleOrder first = sell(makeSale(QStringLiteral("T1"), { line(product(1), 1) }));
    const SaleOrder sale = sell(makeSale(QStringLiteral("T2"), { line(product(1), 2) }));
    const SaleOrder last = sell(makeSale(QStringLiteral("T3"), { line(product(1), 1) }));
    EXPECT_DOUBLE_EQ(t.stockOf(1), 6);
    ASSERT_TRUE(TestSupport::flushPostedEvents()); // the sales' own events
    // The spies are made only after the sales' events have been delivered, and the queue is
    // flushed again before counting; without that the counts could include the three sales or miss
    // the cancellation.
    QSignalSpy stock(t.db.get(), &PosDatabase::onStockUpdated);
    QSignalSpy shifts(t.db.get(), &PosDatabase::onShiftUpdated);
    QSignalSpy kitchen(t.db.get(), &PosDatabase::onKdsUpdated);
    ASSERT_TRUE(t.db->sales().deleteSale(sale.id, true));
    // 10 less 1, 2 and 1 leaves 6; the 2 of T2 come back, in the product and in its warehouse row
    // alike. The movement records the stock before the return, 6.
    EXPECT_DOUBLE_EQ(t.stockOf(1), 8);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock")).toDouble(), 8);
    const QVariantMap movement = c().query(QStringLiteral("SELECT * FROM stock_movements WHERE movement_type = 'annulation_vente'")).first();
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("quantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(movement.value(QStringLiteral("previous_stock")).toDouble(), 6);
    EXPECT_EQ(movement.value(QStringLiteral("reason")).toString(), QStringLiteral("Suppression vente T2"));
    EXPECT_TRUE(movement.value(QStringLiteral("id")).toString().startsWith(QStringLiteral("SM-DEL-")));
    EXPECT_DOUBLE_EQ(shift().total_cash_sales, first.cashAmount + last.cashAmount);
    EXPECT_EQ(status(sale.id), QStringLiteral("cancelled"));
    EXPECT_FALSE(c().scalar(QStringLiteral("SELECT cancelled_at FROM sales WHERE id = ?"), { sale.id }).toString().isEmpty());
    // The middle ticket is cancelled, not deleted: the chain still verifies end to end.
    EXPECT_TRUE(t.db->fiscal().verifyFiscalHashChain().valid);
    // The cancelled row is still one of the links checked, but it is no longer pending, so 3 are
    // verified and 2 wait.
    EXPECT_EQ(t.db->fiscal().verifyFiscalHashChain().checkedSales, 3);
    EXPECT_TRUE(t.db->sales().getPendingSales().size() == 2);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(stock.count(), 1);
    EXPECT_EQ(shifts.count(), 1);
    EXPECT_EQ(kitchen.count(), 1);
    // A second cancellation reverses nothing again.
    EXPECT_FALSE(t.db->sales().deleteSale(sale.id, true));
    EXPECT_FALSE(t.db->sales().deleteSale(QStringLiteral("missing"), true));
    EXPECT_DOUBLE_EQ(t.stockOf(1), 8);
}

TEST_F(Cancel, WithoutRestoreAndBeforeTheShift)
{
    SaleOrder card = makeSale(QStringLiteral("T1"), { line(product(1), 1) });
    card.paymentMethod = PaymentMethodType::card;
    card.cashAmount = 0;
    card.amountPaid = 0;
    sell(card);
    // Without restore the article stays out, 10 - 1 = 9, but the takings are still reversed.
    t.db->sales().deleteSale(card.id, false);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 9);
    EXPECT_DOUBLE_EQ(shift().total_card_sales, 0); // no tender columns: the whole total on the card

    SaleOrder old = makeSale(QStringLiteral("T0"), { line(product(1), 1) });
    old.createdAt = QDateTime::currentDateTime().addDays(-1);
    t.db->sales().insertSaleAtomic(old, false);
    // Read after the old sale is written, so the check sees the cancellation alone: a ticket from
    // before the shift began must not lower that shift's cash.
    const double cash = shift().total_cash_sales;
    t.db->sales().deleteSale(old.id, true);
    EXPECT_DOUBLE_EQ(shift().total_cash_sales, cash);
}

TEST_F(Cancel, CreditVoucherPointsCombosAndLots)
{
    c().execute(QStringLiteral("INSERT INTO store_vouchers (id, code, original_amount, remaining_amount, created_at, created_by, status) "
                               "VALUES ('v', 'AVO-1', 30, 30, '2026-01-01T00:00:00.000', 'Admin', 'active')"));
    c().execute(QStringLiteral("INSERT INTO product_lots (id, product_id, warehouse_id, lot_number, expiry_date, qty_remaining, created_at) "
                               "VALUES (7, 1, 1, 'L7', '2099-01-01T00:00:00.000', 10, 'x')"));
    // The line draws on lot 7, and the tag in its note names product 12 as a component: 3 sold
    // take 3 from product 1, from the lot and from product 12, each going from 10 to 7. Customer 7
    // and lot 7 only share a number.
    CartItem::Init init;
    init.lotId = 7;
    init.note = QStringLiteral("[COMBO_IDS:12]");
    SaleOrder sale = makeSale(QStringLiteral("T1"), { line(product(1), 3, init) });
    sale.customerId = 7;
    sale.customerName = QStringLiteral("Karim");
    sale.paymentMethod = PaymentMethodType::credit;
    sale.cashAmount = 0;
    sale.voucherAmount = 10;
    SaleWriteOptions options;
    // The voucher and points are passed as options beside the sale: 10 of the 30 is spent and 5
    // points are earned, so the cancellation has 10 to give back and 5 to take.
    options.redeemVoucherCode = QStringLiteral("AVO-1");
    options.redeemVoucherAmount = 10;
    options.loyaltyCustomerId = 7;
    options.loyaltyPointsToEarn = 5;
    sell(sale, options);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), sale.totalTtc);
    EXPECT_DOUBLE_EQ(t.stockOf(12), 7);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT qty_remaining FROM product_lots WHERE id = 7")).toDouble(), 7);

    ASSERT_TRUE(t.db->sales().deleteSale(sale.id, true));
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT outstanding_balance FROM customers WHERE id = 7")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = 7")).toDouble(), 0);
    // The points taken back leave an entry of their own in the history, and the voucher is freed
    // from the sale as well as refilled.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions WHERE type = 'cancel'")).toInt(), 1);
    const QVariantMap voucher = c().query(QStringLiteral("SELECT * FROM store_vouchers")).first();
    EXPECT_DOUBLE_EQ(voucher.value(QStringLiteral("remaining_amount")).toDouble(), 30);
    EXPECT_TRUE(voucher.value(QStringLiteral("redeemed_sale_id")).isNull());
    EXPECT_DOUBLE_EQ(t.stockOf(12), 10);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 10);
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT qty_remaining FROM product_lots WHERE id = 7")).toDouble(), 10);
}

// A menu composed at the till has no catalogue id of its own; its components went out with the
// sale and come back with its cancellation.
TEST_F(Cancel, AMenuComposedAtTheTillGivesItsComponentsBack)
{
    Product menu;
    menu.id = -819765;
    menu.ref = QStringLiteral("COMBO-M1");
    menu.label = QStringLiteral("Menu Midi");
    menu.priceTtc = 60;
    menu.isService = 1;
    CartItem::Init init;
    // The tag may follow other text and list several ids. The menu's own id is not in the
    // catalogue, so the tag says which stock to move: 2 menus take 2 of each component.
    init.note = QStringLiteral("Coca, Frites [COMBO_IDS:12,1]");
    const SaleOrder sale = sell(makeSale(QStringLiteral("T1"), { line(menu, 2, init) }));
    EXPECT_DOUBLE_EQ(t.stockOf(12), 8);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 8);
    ASSERT_TRUE(t.db->sales().deleteSale(sale.id, true));
    EXPECT_DOUBLE_EQ(t.stockOf(12), 10);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 10);
}

TEST_F(Cancel, RefundTicketsAndInvoicedSales)
{
    SaleOrder sale = sell(makeSale(QStringLiteral("T1"), { line(product(1), 2) }));
    const SaleOrder refund = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    const double cashBefore = shift().total_cash_sales;
    const double stockBefore = t.stockOf(1);
    ASSERT_TRUE(t.db->sales().deleteSale(refund.id, true));
    // Even with restore asked for, cancelling this refund leaves the stock alone. The 12 goes back
    // into the cash sales, while cash_out keeps its 12.
    EXPECT_DOUBLE_EQ(t.stockOf(1), stockBefore);
    EXPECT_DOUBLE_EQ(shift().total_cash_sales, cashBefore + 12);
    EXPECT_DOUBLE_EQ(shift().cash_out, 12);

    t.db->sales().markSaleSynced(sale.id, 42, QStringLiteral("FA-42"));
    const SaleOrder refund2 = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("x"), QStringLiteral("cash"), QStringLiteral("Sara"), true);
    t.db->sales().deleteSale(refund2.id, false); // holds the ticket's invoice id: not a request to cancel it
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM sync_queue")).toInt(), 0);
    // The sale itself holds invoice id 42, and both its credit notes are cancelled by now, so it
    // can be cancelled and queues one request.
    t.db->sales().deleteSale(sale.id, true);
    const QList<QVariantMap> queued = c().query(QStringLiteral("SELECT * FROM sync_queue"));
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0].value(QStringLiteral("action")).toString(), QStringLiteral("cancel"));
    // Comparing the start of the text fixes the order of the first two fields and the invoice id
    // as a number without quotes.
    EXPECT_TRUE(queued[0].value(QStringLiteral("payload")).toString().startsWith(QStringLiteral("{\"sale_id\":\"") + sale.id + QStringLiteral("\",\"dolibarr_invoice_id\":42")));
}

// A ticket with a standing credit note already gave that money and those goods back: its
// cancellation would give them a second time. The credit note is cancelled first.
TEST_F(Cancel, ATicketWithAStandingRefundIsNotCancelled)
{
    const SaleOrder sale = sell(makeSale(QStringLiteral("T1"), { line(product(1), 2) }));
    const SaleOrder refund = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, sale.totalTtc / 2, QStringLiteral("x"),
        QStringLiteral("cash"), QStringLiteral("Sara"), true);
    const double stock = t.stockOf(1);
    const double cash = shift().total_cash_sales;
    // A try block rather than EXPECT_THROW, because the message must be checked word for word: it
    // names the ticket and the credit note to cancel first.
    try {
        t.db->sales().deleteSale(sale.id, true);
        FAIL() << "a refunded ticket was cancelled";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Annulation refusée : le ticket T1 a déjà un avoir (AV-T1). Annulez d'abord l'avoir, puis le ticket."));
    }
    // A refusal must change nothing: stock, cash and status are as before the call.
    EXPECT_DOUBLE_EQ(t.stockOf(1), stock);
    EXPECT_DOUBLE_EQ(shift().total_cash_sales, cash);
    EXPECT_EQ(status(sale.id), QStringLiteral("pending"));
    // Once its credit note is cancelled, the ticket can be.
    ASSERT_TRUE(t.db->sales().deleteSale(refund.id, false));
    ASSERT_TRUE(t.db->sales().deleteSale(sale.id, true));
    EXPECT_EQ(status(sale.id), QStringLiteral("cancelled"));
}

// A credit note paid as a store voucher takes its voucher with it when cancelled; once the
// voucher has paid for something, the credit note can no longer be cancelled.
TEST_F(Cancel, ACreditNotePaidAsAVoucherTakesItsVoucherBackOrStandsOnceItIsSpent)
{
    const SaleOrder sale = sell(makeSale(QStringLiteral("T1"), { line(product(1), 2) }));
    const auto refundByVoucher = [&] {
        // Three steps in this order: the refund, its voucher, then the link, which needs the
        // refund's id and the voucher's code. The link is what ties the two, so that cancelling
        // the one can act on the other.
        const SaleOrder refund = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, 12, QStringLiteral("x"), QStringLiteral("voucher"),
            QStringLiteral("Sara"), true);
        const StoreVoucher voucher = t.db->sales().createStoreVoucher(12, QStringLiteral("Sara"), 0, std::nullopt, QStringLiteral("n"), sale.localRef);
        t.db->sales().linkRefundVoucher(refund.id, voucher.code);
        return std::pair { refund, voucher };
    };
    const auto [first, unspent] = refundByVoucher();
    ASSERT_TRUE(t.db->sales().deleteSale(first.id, false));
    EXPECT_FALSE(t.db->sales().getStoreVoucherByCode(unspent.code)->isRedeemable());

    const auto [second, spent] = refundByVoucher();
    // 5 spent of 12 leaves 7, the sum the message gives and the voucher must keep after the
    // refusal.
    ASSERT_TRUE(t.db->sales().redeemStoreVoucher(spent.code, QStringLiteral("other"), 5));
    try {
        t.db->sales().deleteSale(second.id, false);
        FAIL() << "a credit note whose voucher was spent was cancelled";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Annulation refusée : le bon d'avoir ") + spent.code
                + QStringLiteral(" de cet avoir a déjà servi (reste 7,00 sur 12,00)."));
    }
    EXPECT_EQ(status(second.id), QStringLiteral("pending"));
    EXPECT_DOUBLE_EQ(t.db->sales().getStoreVoucherByCode(spent.code)->remaining_amount, 7);
}

// The credit note of a direct exchange paid for the replacement articles: cancelled while the
// exchange sale stands, the returned goods could be refunded again on top of the replacement.
TEST_F(Cancel, AnExchangesCreditNoteStandsWhileItsExchangeSaleDoes)
{
    const SaleOrder sale = sell(makeSale(QStringLiteral("T1"), { line(product(1), 1) }));
    SaleOrder exchange = makeSale(QStringLiteral("ECH-T1-1"), { line(product(12), 1) });
    exchange.cashAmount = 0;
    // The replacement is paid in full by the credit, with no cash, and is handed to
    // createRefundSale in the choices, which stores it with the credit note; the test makes no
    // separate insert.
    exchange.voucherAmount = exchange.totalTtc;
    exchange.paymentMethod = PaymentMethodType::voucher;
    RefundChoices choices;
    choices.exchangeSale = exchange;
    const SaleOrder credit = t.db->sales().createRefundSale(sale, { line(product(1), 1) }, sale.totalTtc, QStringLiteral("Échange direct (x)"),
        QStringLiteral("exchange"), QStringLiteral("Sara"), true, choices);
    try {
        t.db->sales().deleteSale(credit.id, false);
        FAIL() << "an exchange's credit note was cancelled under its exchange sale";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Annulation refusée : l'avoir AV-T1 a payé l'échange ECH-T1-1. Annulez d'abord la vente d'échange, puis l'avoir."));
    }
    EXPECT_EQ(status(credit.id), QStringLiteral("pending"));
    // Order matters: the exchange sale goes first, and only then is the credit note free to be
    // cancelled.
    ASSERT_TRUE(t.db->sales().deleteSale(exchange.id, true));
    ASSERT_TRUE(t.db->sales().deleteSale(credit.id, false));
}

TEST_F(Cancel, FailureRollsEverythingBack)
{
    const SaleOrder sale = sell(makeSale(QStringLiteral("T1"), { line(product(1), 2) }));
    // With this table gone the cancellation runs into an SQL error. The figures must read as they
    // did after the sale: 10 - 2 = 8 in stock, still pending, the cash untouched.
    c().execute(QStringLiteral("DROP TABLE kitchen_order_items"));
    EXPECT_THROW(t.db->sales().deleteSale(sale.id, true), SqliteError);
    EXPECT_DOUBLE_EQ(t.stockOf(1), 8);
    EXPECT_EQ(status(sale.id), QStringLiteral("pending"));
    EXPECT_DOUBLE_EQ(shift().total_cash_sales, sale.cashAmount);
}
