/*
 * Checks that cake orders and unsold declarations stay correct when things go wrong between the
 * screen and the store: an order changed behind an open panel, amounts typed with too many
 * decimals, and a write refused half-way through a series. The fixture adds helpers that book and
 * read orders directly in the store, so a test can prepare or verify data without relying on what
 * the panel shows. The panel is opened after the data is prepared, and its list is compared again
 * only after a reload.
 */
#include "test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "bakery_panel_fixture.h"
#include "core/database/production_store.h"
#include "views/management/bakery_cake_orders_tab.h"
#include "views/management/cake_order_dialog.h"
#include "views/management/unsold_waste_dialog.h"
#include "views/management/unsold_waste_model.h"

namespace {

class BakeryOrdersMendTest : public BakeryPanelTest {
protected:
    // Leaves the status at the default of CakeOrder and returns the order as created, whose id the
    // test needs later. The balance is 300 - 100 = 200.
    CakeOrder bookOrder()
    {
        CakeOrder o;
        o.customer_name = QStringLiteral("Nadia");
        o.cake_description = QStringLiteral("Fraisier");
        o.pickup_date_time = QDateTime(QDate(2031, 2, 3), QTime(16, 0));
        o.total_ttc = 300;
        o.deposit_paid_ttc = 100;
        return db().production().createCakeOrder(o);
    }

    // Reads the store anew on each call, so it sees the latest write even when the panel's list is
    // out of date. An unknown id gives a default-built order rather than an error.
    CakeOrder storedOrder(const QString& id)
    {
        for (const CakeOrder& order : db().production().getCakeOrders())
            if (order.id == id)
                return order;
        return {};
    }
};

// The list was read before another register cashed the order: the card still offers it.
TEST_F(BakeryOrdersMendTest, AnOrderPaidSinceTheListWasReadIsNotHandedToTheTillNorMovedBack)
{
    const CakeOrder order = bookOrder();
    openPanel();
    tab->showTab(1);
    BakeryCakeOrdersTab* cakes = tab->cakeTab();
    ASSERT_EQ(cakes->model()->rowCount(), 1);
    // Written past the panel, after its list was checked, so the model still holds the row as it
    // was before the sale.
    db().production().updateCakeOrderStatus(order.id, QStringLiteral("picked_up"), QStringLiteral("SALE-1"));

    QSignalSpy till(tab, &BakeryProductionPanel::orderForTill);
    // Called by id, as a tap on the outdated card would do. Since the row still looks open, only a
    // fresh look at the stored order can refuse it.
    cakes->checkout(order.id);
    EXPECT_EQ(till.count(), 0);
    EXPECT_EQ(notice(), QStringLiteral("Cette commande a déjà été retirée ou annulée."));

    // Moving back to "ready" must change nothing: the status and the link to the sale both
    // survive, and the tab is not left busy by the refusal.
    cakes->advanceStatus(order.id, QStringLiteral("ready"));
    EXPECT_EQ(storedOrder(order.id).status, QStringLiteral("picked_up"));
    EXPECT_EQ(storedOrder(order.id).linked_sale_id.value_or(QString()), QStringLiteral("SALE-1"));
    EXPECT_FALSE(cakes->isBusy());
    waitForReload();
    ASSERT_EQ(cakes->model()->rowCount(), 1);
    EXPECT_TRUE(cakes->model()->rowAt(0).actions.isEmpty());
}

TEST_F(BakeryOrdersMendTest, CakeOrderAmountsAreStoredToTheCent)
{
    openPanel();
    tab->showTab(1);
    bool seen = false;
    whenModal<CakeOrderDialog>([&](CakeOrderDialog* dialog) {
        named<QLineEdit>(dialog, "cake_customer_name_field")->setText(QStringLiteral("Nadia"));
        named<QLineEdit>(dialog, "cake_description_field")->setText(QStringLiteral("Fraisier"));
        named<QLineEdit>(dialog, "cake_total_ttc_field")->setText(QStringLiteral("99,999"));
        named<QLineEdit>(dialog, "cake_deposit_field")->setText(QStringLiteral("33,333"));
        // Rounding each amount first gives 100 - 33.33 = 66.67, but 99.999 - 33.333 = 66.666 would
        // be displayed the same way. The stored amounts checked at the end tell the two apart.
        EXPECT_EQ(labelText(dialog, "cake_live_remaining_text"), QStringLiteral("66,67 DH"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }, &seen);
    QTest::mouseClick(named<QPushButton>(tab, "bakery_new_cake_btn"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    const QList<CakeOrder> orders = db().production().getCakeOrders();
    ASSERT_EQ(orders.size(), 1);
    EXPECT_DOUBLE_EQ(orders.first().total_ttc, 100);
    EXPECT_DOUBLE_EQ(orders.first().deposit_paid_ttc, 33.33);
    EXPECT_DOUBLE_EQ(orders.first().remainingBalanceTtc(), 66.67);
    waitForReload();
}

// A write that fails half-way, then a retry that succeeds: the panel counts every record.
TEST_F(BakeryOrdersMendTest, UnsoldRetryAfterAFailureCountsEveryRecordWritten)
{
    // Each product starts with a stock of 5, the base for the stock checks at the end.
    put(1, QStringLiteral("Baguette"), 5, 0.5);
    put(2, QStringLiteral("Croissant"), 5, 0.8);
    put(3, QStringLiteral("Eclair"), 5, 1);
    // Makes the database itself refuse the waste record of product 2, while those of products 1
    // and 3 are still accepted. ABORT undoes the refused statement.
    db().writer()->execute(QStringLiteral("CREATE TRIGGER refuse_croissant BEFORE INSERT ON waste_logs WHEN NEW.product_id = 2 "
                                          "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"),
                           {});
    openPanel();
    bool seen = false;
    whenModal<UnsoldWasteDialog>([&](UnsoldWasteDialog* dialog) {
        for (qint64 id : {1, 2, 3})
            dialog->model()->setQuantityText(id, QStringLiteral("2"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->errorText().startsWith(QStringLiteral("Erreur lors de la déclaration : "))) << dialog->errorText().toStdString();
        EXPECT_TRUE(dialog->errorText().endsWith(QStringLiteral(" (1 article(s) déjà déclaré(s))")));
        // Product 1 was written and product 2 refused. A count of 1 also shows that the series
        // stopped there, without going on to product 3.
        EXPECT_EQ(dialog->writtenCount(), 1);
        EXPECT_TRUE(dialog->model()->quantityText(1).isEmpty()); // not offered again
        // Dropped while the dialog is still open, so the second click retries with the same dialog
        // and the quantities left in it.
        db().writer()->execute(QStringLiteral("DROP TRIGGER refuse_croissant"), {});
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        // The count runs over both attempts, 1 + 2 = 3, and the panel's notice uses this total
        // rather than the 2 of the last attempt.
        EXPECT_EQ(dialog->writtenCount(), 3);
    }, &seen);
    QTest::mouseClick(button("bakery_unsold_waste_btn"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(db().production().getWasteLogs().size(), 3);
    EXPECT_EQ(notice(), QStringLiteral("3 article(s) déclaré(s) en invendus fin de journée."));
    // 5 - 2 = 3 for both products. Declaring the baguettes again on the retry would leave 1, and
    // so would a refused first attempt that had still taken croissants out of stock.
    EXPECT_DOUBLE_EQ(stockOf(1), 3);
    EXPECT_DOUBLE_EQ(stockOf(2), 3);
    waitForReload();
}

} // namespace
