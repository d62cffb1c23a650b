#include <gtest/gtest.h>

#include <QTcpServer>
#include <QUuid>

#include "payment_test_fixture.h"
#include "providers/billiard_provider.h"
#include "providers/restaurant_provider.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/station_printer_config.h"

namespace {

class PostPaymentHospitalityTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        SettingsUpdate u;
        u.posOperatingMode = PosOperatingMode::restaurant;
        u.keepKitchenOrderAfterPayment = false;
        u.autoPrintKitchenTicketOnPayment = false;
        save(u);
    }

    QString kitchenStatus(const QString& id)
    {
        const QList<QVariantMap> rows = db.writer()->query(QStringLiteral("SELECT status FROM kitchen_orders WHERE id = ?"), { id });
        return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("status")).toString();
    }

    PostPaymentInputs tableSale(const QString& tableId)
    {
        PostPaymentInputs in;
        in.tableId = tableId;
        in.tableName = QStringLiteral("T4");
        in.floorName = QStringLiteral("Salle");
        in.serviceType = QStringLiteral("dineIn");
        in.cart = &cart();
        in.customerName = QStringLiteral("Client Passager (Comptoir)");
        in.restaurant = &holders->restaurant();
        in.settings = settings.get();
        in.sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        in.sale.localRef = QStringLiteral("TK-C01-2026-000099");
        in.sale.dailyCallNumber = 12;
        in.sale.cashierName = QStringLiteral("Sara");
        CartItem line(product(701, 30), 2);
        in.kitchenLines = { line };
        return in;
    }

    // A pool table of Sara's, in service with a check of the table sale's dishes.
    void seatPoolTable(const QString& table)
    {
        RestaurantTable row;
        row.id = table;
        row.floorId = QStringLiteral("floor-pool");
        row.name = QStringLiteral("B1");
        row.tableKind = TableKind::billiardPool;
        row.status = TableStatus::occupied;
        row.waiterName = QStringLiteral("Sara");
        row.totalAmount = 120;
        db.hospitality().saveTable(row);
        OrderTab check(QStringLiteral("check-") + table, QStringLiteral("B1"));
        check.tableId = table;
        check.items = tableSale(table).kitchenLines;
        db.hospitality().saveOpenOrderTab(check.toOpenTabMap(QStringLiteral("Sara")), true);
    }
};

} // namespace

TEST_F(PostPaymentHospitalityTest, OrdersSentAtPaymentOutliveTheReleaseOfTheTable)
{
    for (bool cleaning : { true, false }) {
        SettingsUpdate u;
        u.moveTableToCleaningAfterPay = cleaning;
        save(u);
        const QString table = QStringLiteral("table-%1").arg(cleaning);
        // An order the waiter sent before the bill: cancelled with the table (the setting keeps none).
        KitchenOrder earlier;
        earlier.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        earlier.tableId = table;
        earlier.orderNumber = QStringLiteral("T4");
        KitchenOrderItem item;
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        item.kitchenOrderId = earlier.id;
        item.productLabel = QStringLiteral("Tajine");
        earlier.items.push_back(item);
        db.kitchen().saveKitchenOrder(earlier);
        // A dessert the party before paid for at this table, still to be served: a table freed
        // keeps it (a table left to clean takes every live order, as written).
        KitchenOrder paidBefore = earlier;
        paidBefore.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        paidBefore.isPaid = true;
        paidBefore.items.front().id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        paidBefore.items.front().kitchenOrderId = paidBefore.id;
        paidBefore.items.front().productLabel = QStringLiteral("Tiramisu");
        db.kitchen().saveKitchenOrder(paidBefore);

        const PostPaymentKitchenDispatchResult result = PaymentDialog::dispatchPostPaymentHospitalityWorkflow(tableSale(table));
        ASSERT_EQ(result.createdOrders.size(), 1) << cleaning;
        EXPECT_EQ(result.orderNumber, QStringLiteral("T4"));
        EXPECT_EQ(kitchenStatus(earlier.id), QStringLiteral("cancelled"));
        EXPECT_EQ(kitchenStatus(paidBefore.id), cleaning ? QStringLiteral("cancelled") : QStringLiteral("pending")) << cleaning;
        if (!cleaning) {
            EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT void_reason FROM kitchen_orders WHERE id = ?"), { earlier.id }).toString(),
                QStringLiteral("Table libérée"));
        }
        EXPECT_EQ(kitchenStatus(result.createdOrders.first().id), QStringLiteral("pending")) << "the paid order reaches the kitchen";
        EXPECT_TRUE(result.createdOrders.first().isPaid);
        EXPECT_EQ(result.hospitalityConfirmationMessage().value_or(QString()), QStringLiteral("Table T4 encaissée — suivi maintenu en Cuisine"));
    }
}

TEST_F(PostPaymentHospitalityTest, ACounterSaleGetsItsPaddedCallNumberAndTheTvMessage)
{
    PostPaymentInputs in = tableSale(QString());
    in.tableId.reset();
    in.tableName.reset();
    in.serviceType = QStringLiteral("takeaway");
    const PostPaymentKitchenDispatchResult result = PaymentDialog::dispatchPostPaymentHospitalityWorkflow(in);
    EXPECT_EQ(result.orderNumber, QStringLiteral("#012"));
    ASSERT_EQ(result.createdOrders.size(), 1);
    EXPECT_EQ(result.createdOrders.first().tentNumber.value_or(QString()), QStringLiteral("#012"));
    EXPECT_EQ(result.hospitalityConfirmationMessage().value_or(QString()), QStringLiteral("Commande #012 payée — envoyée en Cuisine & TV"));
}

// Two tills each have an open "#012": paying one ticket marks paid (or cancels) the kitchen
// orders sent for it, and leaves the other till's customer's order to be made and paid.
TEST_F(PostPaymentHospitalityTest, ACounterPaymentLeavesAnotherTillsOrderUnderTheSameCallNumber)
{
    for (const bool keep : { true, false }) {
        SCOPED_TRACE(keep ? "kept" : "cancelled");
        SettingsUpdate u;
        u.keepKitchenOrderAfterPayment = keep;
        save(u);
        const auto sent = [&](const QString& tabId) {
            KitchenOrder o;
            o.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            o.orderNumber = QStringLiteral("#012");
            o.tentNumber = QStringLiteral("#012");
            o.orderType = QStringLiteral("takeaway");
            o.tabId = tabId;
            db.kitchen().saveKitchenOrder(o);
            return o.id;
        };
        const QString own = sent(QStringLiteral("tab-here"));
        const QString other = sent(QStringLiteral("tab-other-till"));

        PostPaymentInputs in = tableSale(QString());
        in.tableId.reset();
        in.tableName.reset();
        in.callNumber = QStringLiteral("#012");
        in.tabId = QStringLiteral("tab-here");
        in.kitchenLines.clear();
        const PostPaymentKitchenDispatchResult result = PaymentDialog::dispatchPostPaymentHospitalityWorkflow(in);

        EXPECT_EQ(result.markedPaidCount, keep ? 1 : 0);
        const auto mine = db.kitchen().getKitchenOrder(own);
        EXPECT_EQ(mine->isPaid, keep);
        EXPECT_EQ(mine->status, keep ? KitchenStatus::pending : KitchenStatus::cancelled);
        const auto theirs = db.kitchen().getKitchenOrder(other);
        EXPECT_FALSE(theirs->isPaid);
        EXPECT_EQ(theirs->status, KitchenStatus::pending);
        db.kitchen().deleteKitchenOrder(own);
        db.kitchen().deleteKitchenOrder(other);
    }
}

TEST_F(PostPaymentHospitalityTest, AKitchenTicketThatDidNotPrintIsQueuedForTheStationsOwnPrinter)
{
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        deadPort = probe.serverPort();
    }
    StationPrinterConfigMap printers = StationPrinterConfig::defaultConfigs();
    for (auto& [code, config] : printers) {
        config.printerType = QStringLiteral("network");
        config.printerIp = QStringLiteral("127.0.0.1");
        config.printerPort = deadPort;
    }
    settings->saveStationPrinters(printers);
    SettingsUpdate u;
    u.autoPrintKitchenTicketOnPayment = true;
    save(u);

    const PostPaymentInputs in = tableSale(QStringLiteral("table-print"));
    ASSERT_EQ(PaymentDialog::dispatchPostPaymentHospitalityWorkflow(in).createdOrders.size(), 1);
    const auto kitchenJob = [&]() -> std::optional<PrintJob> {
        for (const PrintJob& job : PrintQueueService::instance().jobs())
            if (job.job_type == u"kitchen" && job.order_ref.value_or(QString()).startsWith(in.sale.localRef))
                return job;
        return std::nullopt;
    };
    KAVRI_WAIT_TRUE(kitchenJob().has_value(), 10000);
    // A retry must reach the kitchen's printer, not fall back to the cash desk's spooler.
    EXPECT_EQ(kitchenJob()->target_printer, QStringLiteral("127.0.0.1:%1").arg(deadPort));
    EXPECT_EQ(kitchenJob()->order_ref.value_or(QString()), in.sale.localRef + QStringLiteral(" (T4)"));
}

// A game a tablet started on a table of a shop without the leisure add-on never goes on the
// check (the till offers no leisure tools then): paying the table's drinks leaves the game open,
// its time still owed, instead of closing it as billed for a sale that does not hold it. So does
// a game started (or taking another's place) while the payment was open, whose time is not on
// the sale paid. Either way its table stays in service for it, only the paid check leaving: a
// table freed under a running game would hand its time to the next party seated there.
TEST_F(PostPaymentHospitalityTest, AGameIsBilledWithTheTableOnlyWhereItsTimeIsOnTheSale)
{
    struct Case {
        const char* name;
        bool addon;
        bool timeOnTheSale;
        bool staysOpen;
    };
    for (const Case& c : {Case {"leisure add-on off", false, false, true}, Case {"its time paid", true, true, false},
             Case {"started while the payment was open", true, false, true}}) {
        SCOPED_TRACE(c.name);
        SettingsUpdate u;
        u.billiardAddonEnabled = c.addon;
        u.moveTableToCleaningAfterPay = false;
        save(u);
        const QString table = QStringLiteral("pool-%1").arg(QString::fromLatin1(c.name).left(12));
        seatPoolTable(table);
        BilliardSession game;
        game.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        game.tableId = table;
        game.tableKind = TableKind::billiardPool;
        game.startedAt = QDateTime::currentDateTime().addSecs(-3600);
        db.hospitality().saveBilliardSession(game);
        holders->billiard().loadOpenSessions();

        PostPaymentInputs in = tableSale(table);
        in.sale.items = in.kitchenLines;
        if (c.timeOnTheSale) {
            CartItem::Init time;
            time.lineId = game.timeLineId();
            in.sale.items << CartItem(product(702, 60), 1, time);
        }
        in.billiard = &holders->billiard();
        PaymentDialog::dispatchPostPaymentHospitalityWorkflow(in);
        EXPECT_EQ(db.hospitality().getOpenBilliardSessionForTable(table).has_value(), c.staysOpen);
        EXPECT_EQ(holders->billiard().sessionForTable(table).has_value(), c.staysOpen);
        const std::optional<RestaurantTable> after = db.hospitality().getTable(table);
        ASSERT_TRUE(after.has_value());
        const bool inService = c.staysOpen;
        EXPECT_EQ(after->status, inService ? TableStatus::occupied : TableStatus::free);
        EXPECT_EQ(after->waiterName.value_or(QString()), inService ? QStringLiteral("Sara") : QString());
        EXPECT_DOUBLE_EQ(after->totalAmount, 0);
        EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs WHERE table_id = ?"), { table }).toInt(), 0);
    }
}

// A game that cannot be read may be running there: the table stays in service, as for one that
// runs, and only the paid check leaves.
TEST_F(PostPaymentHospitalityTest, ATableWhoseGameCannotBeReadStaysInService)
{
    SettingsUpdate u;
    u.moveTableToCleaningAfterPay = false;
    save(u);
    const QString table = QStringLiteral("pool-unread");
    seatPoolTable(table);
    db.writer()->execute(QStringLiteral("DROP TABLE billiard_sessions"));

    PostPaymentInputs in = tableSale(table);
    in.sale.items = in.kitchenLines;
    PaymentDialog::dispatchPostPaymentHospitalityWorkflow(in);
    const std::optional<RestaurantTable> after = db.hospitality().getTable(table);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->status, TableStatus::occupied);
    EXPECT_EQ(after->waiterName.value_or(QString()), QStringLiteral("Sara"));
    EXPECT_EQ(db.writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_order_tabs WHERE table_id = ?"), { table }).toInt(), 0);
}
