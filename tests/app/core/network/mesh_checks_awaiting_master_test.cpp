#include "mesh_test_support.h"

#include <QScopeGuard>

#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/network/mesh_database_broadcaster.h"
#include "core/network/mesh_event_applier.h"
#include "models/restaurant_table.h"

// A till's checks against the master's snapshots: a check the master has not read must stay on
// the till (the only station holding it) and reach the master once it is back.

namespace {

QVariantMap check(const QString& id, const QString& tableId, qint64 version, int quantity)
{
    return QVariantMap {{QStringLiteral("id"), id}, {QStringLiteral("table_id"), tableId},
        {QStringLiteral("table_name"), QStringLiteral("Table ") + tableId},
        {QStringLiteral("items_json"), QStringLiteral("[{\"product_id\":1,\"quantity\":%1,\"unit_price_ttc\":25,\"vat_rate\":10}]").arg(quantity)},
        {QStringLiteral("tab_version"), version}};
}

// The check's version on a station, -1 when it holds none.
qint64 versionOn(MeshStation& station, const QString& id)
{
    return station.db->hospitality().openTabVersion(id).value_or(-1);
}

const QDateTime kSeated = QDateTime(QDate(2026, 12, 29), QTime(20, 0));

// The table with a party seated at `at`.
void seat(MeshStation& station, const QString& tableId, const QDateTime& at)
{
    RestaurantTable table = station.db->hospitality().getTable(tableId).value();
    table.status = TableStatus::occupied;
    table.seatedAt = at;
    station.db->hospitality().saveTable(table);
}

qint64 awaitingOn(MeshStation& station)
{
    return station.db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM open_tabs_awaiting_master")).toLongLong();
}

// A master and a till as the start-up wires them: the applier on both, the till's database
// sending its own changes through its network object.
struct MasterAndTill {
    MeshStation master;
    quint16 port = master.startMasterOnItsPort();
    std::unique_ptr<MeshStation> till = std::make_unique<MeshStation>(MeshStation::tillOf(port));
    std::unique_ptr<MeshDatabaseBroadcaster> tillOut;

    MasterAndTill()
    {
        MeshEventApplier::installOn(*master.mesh);
        QSignalSpy received(till->mesh.get(), &LanMeshService::meshEventReceived);
        startTill();
        // The master's snapshot at the connection comes first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.count() > 0; }, 5000));
    }
    ~MasterAndTill() { stopTill(); }

    void startTill()
    {
        MeshEventApplier::installOn(*till->mesh);
        tillOut = std::make_unique<MeshDatabaseBroadcaster>(*till->mesh);
        till->db->setBroadcaster(tillOut.get());
        till->mesh->startClient(QStringLiteral("127.0.0.1"));
    }
    void stopTill()
    {
        till->db->setBroadcaster(nullptr);
        till->mesh->stopClient();
        tillOut.reset();
    }
    // The party at the table, with the check both stations hold at `version`.
    void holdOnBoth(const QString& id, const QString& tableId, qint64 version, int quantity)
    {
        for (MeshStation* station : {&master, till.get()}) {
            seat(*station, tableId, kSeated);
            station->db->hospitality().saveOpenOrderTab(check(id, tableId, version, quantity), true);
        }
    }
    // The check changed on the till while the master is away, then the till restarted before
    // the master came back: its queued announcement is gone with it.
    void changeWhileAwayAndRestart(const QVariantMap& changed)
    {
        master.mesh->stopMasterServer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !till->mesh->isClientConnected(); }, 5000));
        till->db->hospitality().saveOpenOrderTab(changed);
        ASSERT_FALSE(till->mesh->clientOutbox().isEmpty());
        restartTill();
        ASSERT_TRUE(till->mesh->clientOutbox().isEmpty());
    }
    // The program closed and started again on the same files: what it held in memory is gone.
    void restartTill()
    {
        stopTill();
        const LanMeshService::Config config = till->mesh->config();
        till->mesh.reset();
        LanMeshService::Services services;
        services.database = till->db.get();
        services.preferences = till->store.get();
        services.vault = till->vault.get();
        services.appVersion = QStringLiteral("1.0.0");
        till->mesh = std::make_unique<LanMeshService>(services, config);
        startTill();
    }
};

} // namespace

// A dish added to a check while the master was away, then the till restarted before the master
// came back (its queued announcement gone with it): the master's snapshot at the reconnection,
// which holds the check without the dish, does not take the dish away, and the master is given
// it. Once the master holds it, the till waits for nothing more.
TEST(MeshChecksAwaitingMaster, ADishTheMasterNeverReadIsKeptAndSentAgain)
{
    MasterAndTill shop;
    shop.holdOnBoth(QStringLiteral("check-1"), QStringLiteral("tab_1"), 1, 2);
    shop.changeWhileAwayAndRestart(check(QStringLiteral("check-1"), QStringLiteral("tab_1"), 2, 3));

    QList<QString> received;
    QObject::connect(shop.till->mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& event, const QVariantMap&) { received << event; });
    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("OPEN_TAB_RECEIVED")); }, 10000)) << received.join(u',').toStdString();
    EXPECT_EQ(received.first(), QStringLiteral("SNAPSHOT_SYNC"));
    EXPECT_EQ(versionOn(shop.master, QStringLiteral("check-1")), 2);
    EXPECT_EQ(versionOn(*shop.till, QStringLiteral("check-1")), 2);
    EXPECT_EQ(awaitingOn(*shop.till), 0);

    // Confirmed: the master's next snapshot without it (paid on a tablet) takes it away.
    shop.master.db->hospitality().deleteOpenOrderTab(QStringLiteral("check-1"), true);
    received.clear();
    shop.master.mesh->broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), shop.master.db->hospitality().buildMeshSnapshot(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("SNAPSHOT_SYNC")); }, 5000));
    EXPECT_EQ(versionOn(*shop.till, QStringLiteral("check-1")), -1);
    EXPECT_EQ(versionOn(shop.master, QStringLiteral("check-1")), -1);
}

// The master paid the party's check while the till, cut off, added a coffee to it, and seated
// the next party, whose check took the same id: the master's word stands. The till's check,
// brought back, would have charged the paid dishes again and wiped the new party's.
TEST(MeshChecksAwaitingMaster, ACheckOfAPartyTheMasterClosedIsNotBroughtBack)
{
    MasterAndTill shop;
    shop.holdOnBoth(QStringLiteral("tab_table_tab_1"), QStringLiteral("tab_1"), 2, 2);
    shop.changeWhileAwayAndRestart(check(QStringLiteral("tab_table_tab_1"), QStringLiteral("tab_1"), 3, 3));
    shop.master.db->hospitality().deleteOpenOrderTab(QStringLiteral("tab_table_tab_1"), true);
    seat(shop.master, QStringLiteral("tab_1"), kSeated.addSecs(3600));
    shop.master.db->hospitality().saveOpenOrderTab(check(QStringLiteral("tab_table_tab_1"), QStringLiteral("tab_1"), 1, 1), true);

    QList<QString> received;
    QObject::connect(shop.till->mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& event, const QVariantMap&) { received << event; });
    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("SNAPSHOT_SYNC")); }, 10000));
    EXPECT_EQ(versionOn(*shop.till, QStringLiteral("tab_table_tab_1")), 1);
    EXPECT_EQ(awaitingOn(*shop.till), 0);
    // Nothing was sent back: a snapshot asked for now still holds the new party's check.
    received.clear();
    ASSERT_TRUE(shop.till->mesh->requestSnapshotSync());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("SNAPSHOT_SYNC")); }, 5000));
    EXPECT_EQ(versionOn(shop.master, QStringLiteral("tab_table_tab_1")), 1);
}

// The master broadcasts a snapshot (a tablet changed a table) while the till's save of three
// beers is on its way: the snapshot's older check does not replace the till's, whose next save
// then keeps the beers on the master too.
TEST(MeshChecksAwaitingMaster, ASnapshotCrossingATillsSaveLeavesTheTillsCheck)
{
    MasterAndTill shop;
    shop.holdOnBoth(QStringLiteral("check-5"), QStringLiteral("tab_5"), 5, 1);

    QList<qint64> snapshotVersions;
    QObject::connect(shop.till->mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& event, const QVariantMap& payload) {
        if (event != u"SNAPSHOT_SYNC")
            return;
        for (const QVariant& row : payload.value(QStringLiteral("open_order_tabs")).toList())
            if (row.toMap().value(QStringLiteral("id")) == QStringLiteral("check-5"))
                snapshotVersions << row.toMap().value(QStringLiteral("tab_version")).toLongLong();
    });
    // Both frames are out before either station reads the other's.
    shop.master.mesh->broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), shop.master.db->hospitality().buildMeshSnapshot(false));
    shop.till->db->hospitality().saveOpenOrderTab(check(QStringLiteral("check-5"), QStringLiteral("tab_5"), 6, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snapshotVersions.isEmpty() && versionOn(shop.master, QStringLiteral("check-5")) == 6; }, 5000));
    ASSERT_EQ(snapshotVersions.first(), 5);
    EXPECT_EQ(versionOn(*shop.till, QStringLiteral("check-5")), 6);

    shop.till->db->hospitality().saveOpenOrderTab(check(QStringLiteral("check-5"), QStringLiteral("tab_5"), 7, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return versionOn(shop.master, QStringLiteral("check-5")) == 7; }, 5000));
    const std::optional<QVariantMap> held = shop.master.db->hospitality().getOpenOrderTabForTable(QStringLiteral("tab_5"));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->value(QStringLiteral("items_json")).toString().contains(QStringLiteral("\"quantity\":5")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return awaitingOn(*shop.till) == 0; }, 5000));
}

// A till sent a table's dishes to the kitchen while the master was away, then restarted before
// it came back: the order, queued in memory only, would never reach the kitchen screens while
// the check counts the dishes as sent. The till sends it again once the master's snapshot is
// in, until the master says it holds it.
TEST(MeshChecksAwaitingMaster, AKitchenOrderTheMasterNeverReadIsSentAgainUntilItHoldsIt)
{
    MasterAndTill shop;
    shop.master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shop.till->mesh->isClientConnected(); }, 5000));
    KitchenOrder order;
    order.id = QStringLiteral("ko-1");
    order.tableId = QStringLiteral("tab_1");
    order.orderNumber = QStringLiteral("T1");
    KitchenOrderItem item;
    item.id = QStringLiteral("ko-1-1");
    item.kitchenOrderId = order.id;
    item.productId = 1;
    item.productLabel = QStringLiteral("Tajine");
    order.items.push_back(item);
    shop.till->db->kitchen().saveKitchenOrder(order);
    ASSERT_FALSE(shop.till->mesh->clientOutbox().isEmpty());
    shop.restartTill();
    const auto awaiting = [&] {
        return shop.till->db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM kitchen_orders_awaiting_master")).toLongLong();
    };
    EXPECT_EQ(awaiting(), 1);

    QList<QString> received;
    QObject::connect(shop.till->mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& event, const QVariantMap&) { received << event; });
    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(QStringLiteral("KITCHEN_ORDER_RECEIVED")); }, 10000))
        << received.join(u',').toStdString();
    const std::optional<KitchenOrder> onMaster = shop.master.db->kitchen().getKitchenOrder(QStringLiteral("ko-1"));
    ASSERT_TRUE(onMaster.has_value());
    EXPECT_EQ(onMaster->items.size(), 1u);
    EXPECT_EQ(awaiting(), 0);

    // Paid on the till while the master was away again: the master's snapshot at the
    // reconnection, taken before it read the till's queued payment, does not take the payment
    // back from the order the till sends again.
    shop.master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shop.till->mesh->isClientConnected(); }, 5000));
    ASSERT_EQ(shop.till->db->kitchen().markKitchenOrdersPaidForTable(QStringLiteral("tab_1"), 12, QStringLiteral("sale-1")), 1);
    received.clear();
    shop.master.mesh->startMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count(QStringLiteral("KITCHEN_ORDER_RECEIVED")) >= 2 && awaiting() == 0; }, 10000))
        << received.join(u',').toStdString();
    EXPECT_TRUE(shop.master.db->kitchen().getKitchenOrder(QStringLiteral("ko-1"))->isPaid);
    EXPECT_TRUE(shop.till->db->kitchen().getKitchenOrder(QStringLiteral("ko-1"))->isPaid);
}
