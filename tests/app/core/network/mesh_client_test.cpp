#include "mesh_test_support.h"

#include <QUdpSocket>

#include "core/network/mesh_http_server.h"
#include "log_capture.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"

namespace {

int countEvents(const QSignalSpy& spy, const QString& eventName)
{
    int count = 0;
    for (const QList<QVariant>& call : spy)
        count += call.first().toString() == eventName ? 1 : 0;
    return count;
}

TEST(MeshClient, ASecondaryTillPairsSyncsAndSharesEventsBothWays)
{
    MeshStation master;
    const quint16 port = master.startMaster(true);
    master.db->kitchen().saveKitchenOrder(takeawayOrder(QStringLiteral("k-master")), true);

    LanMeshService::Config config = MeshStation::fastConfig();
    config.port = port;
    MeshStation till(config);
    LogCapture log;
    // Without the code the master refuses the lease, and the till says why.
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->lastLeaseRefusal().isEmpty(); }, 5000));
    EXPECT_EQ(till.mesh->lastLeaseRefusal(), QStringLiteral("Saisissez le code d'appairage à 6 chiffres affiché sur Kavri POS."));
    EXPECT_FALSE(till.mesh->isClientConnected());
    till.mesh->stopClient();

    till.mesh->startClient(QStringLiteral("127.0.0.1"), master.mesh->pairingCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    // The master's snapshot reached the till's own database.
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.db->kitchen().getKitchenOrder(QStringLiteral("k-master")).has_value(); }, 5000));
    EXPECT_TRUE(till.mesh->clientDeviceId().startsWith(QStringLiteral("pos_secondary_")));
    ASSERT_EQ(master.mesh->connectedSatellites().size(), 1);
    EXPECT_EQ(master.mesh->connectedSatellites().first().deviceId, till.mesh->clientDeviceId());

    // The lease lives in the vault, never in a clear preference, and never in the log.
    const QString lease = till.vault->readSecret(LanMeshService::kClientLeaseKey).value_or(QString());
    EXPECT_FALSE(lease.isEmpty());
    EXPECT_FALSE(till.store->contains(LanMeshService::kClientLeaseKey));
    // So is the typed pairing code, which renews the lease after its 24 hours.
    EXPECT_EQ(till.vault->readSecret(LanMeshService::kClientPairingCodeKey), master.mesh->pairingCode());
    EXPECT_FALSE(till.store->contains(LanMeshService::kClientPairingCodeKey));
    EXPECT_FALSE(log.joined().contains(lease));
    EXPECT_FALSE(log.joined().contains(master.mesh->pairingCode()));

    // Master to till.
    QSignalSpy tillReceived(till.mesh.get(), &LanMeshService::meshEventReceived);
    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_NEW"), takeawayOrder(QStringLiteral("k-new"), QStringLiteral("#30")).toNetworkMap());
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.db->kitchen().getKitchenOrder(QStringLiteral("k-new")).has_value(); }, 5000));

    // Till to master.
    QSignalSpy masterReceived(master.mesh.get(), &LanMeshService::meshEventReceived);
    till.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_NEW"), takeawayOrder(QStringLiteral("k-till"), QStringLiteral("#31")).toNetworkMap());
    ASSERT_TRUE(QTest::qWaitFor([&] { return master.db->kitchen().getKitchenOrder(QStringLiteral("k-till")).has_value(); }, 5000));

    // The request functions and the snapshot pull over HTTP.
    const std::optional<LanMeshService::MasterReply> reply = till.mesh->getFromMasterApi(QStringLiteral("/api/snapshot"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->statusCode, 200);
    const std::optional<LanMeshService::MasterReply> missing = till.mesh->postToMasterApi(QStringLiteral("/api/unknown"), {});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode, 404);
    EXPECT_TRUE(till.mesh->requestSnapshotSync());
}

// The address as the master's hub shows and copies it, "IP:port": the port is the master's.
TEST(MeshClient, AMasterAddressTypedWithItsPortConnectsOnThatPort)
{
    MeshStation master;
    const quint16 port = master.startMaster();
    MeshStation till(MeshStation::tillOf(port == 1 ? 2 : 1));
    till.mesh->startClient(QStringLiteral(" 127.0.0.1:%1 ").arg(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    EXPECT_EQ(till.mesh->masterPort(), port);
}

TEST(MeshClient, PullingTheMastersPlugQueuesEventsAndReplaysThemOnceAfterReconnecting)
{
    MeshStation master;
    MeshStation till(MeshStation::tillOf(master.startMasterOnItsPort()));
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));

    master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));
    for (int i = 0; i < 3; ++i)
        till.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_NEW"), takeawayOrder(QStringLiteral("off-%1").arg(i), QStringLiteral("#4%1").arg(i)).toNetworkMap());
    till.mesh->broadcastEvent(QStringLiteral("PING"), QVariantMap {});
    EXPECT_EQ(till.mesh->clientOutbox().size(), 3);

    QSignalSpy masterReceived(master.mesh.get(), &LanMeshService::meshEventReceived);
    master.mesh->startMasterServer();
    ASSERT_TRUE(master.mesh->isServerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return countEvents(masterReceived, QStringLiteral("KITCHEN_ORDER_NEW")) >= 3; }, 5000));
    // A round trip after the flush proves nothing more was on its way.
    till.mesh->broadcastEvent(QStringLiteral("LANE_SHIFT_UPDATED"), QVariantMap {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return countEvents(masterReceived, QStringLiteral("LANE_SHIFT_UPDATED")) == 1; }, 5000));
    EXPECT_EQ(countEvents(masterReceived, QStringLiteral("KITCHEN_ORDER_NEW")), 3);
    EXPECT_TRUE(till.mesh->clientOutbox().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(master.db->kitchen().getKitchenOrder(QStringLiteral("off-%1").arg(i)).has_value());
}

TEST(MeshClient, TheOutboxKeepsTheNewestEventsOnly)
{
    LanMeshService::Config config = MeshStation::fastConfig();
    MeshStation till(config);
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    for (int i = 0; i < 201; ++i)
        till.mesh->broadcastEvent(QStringLiteral("TABLE_UPDATED"), QVariantMap {{QStringLiteral("n"), i}});
    till.mesh->broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), QVariantMap {});
    const QStringList outbox = till.mesh->clientOutbox();
    ASSERT_EQ(outbox.size(), 200);
    EXPECT_EQ(JsonText::parse(outbox.first().toUtf8()).toMap().value(QStringLiteral("payload")).toMap().value(QStringLiteral("n")).toInt(), 1);
    till.mesh->stopClient();
    EXPECT_EQ(till.mesh->clientOutbox().size(), 200);
}

TEST(MeshClient, FindsTheMasterByItsBeaconOnLoopback)
{
    LanMeshService::Config config = MeshStation::fastConfig();
    MeshStation master(config);
    const quint16 port = master.startMaster();
    LanMeshService::Config clientConfig = config;
    clientConfig.port = 1; // replaced by the beacon's port
    MeshStation till(clientConfig);
    LogCapture log;
    till.mesh->startClient(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 10000));
    EXPECT_EQ(till.mesh->masterIp(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(till.mesh->masterPort(), port);
    EXPECT_TRUE(log.joined().contains(QStringLiteral("[LanMeshClient] Discovered Master POS at 127.0.0.1:%1").arg(port)));

    // Another station beaconing meanwhile (on another port here, another address in a shop) is
    // not followed while the master holds the till.
    MeshStation other(config);
    const quint16 otherPort = other.startMaster();
    ASSERT_NE(otherPort, port);
    QUdpSocket beacon;
    beacon.writeDatagram(JsonText::write(QVariantMap {{QStringLiteral("service"), QStringLiteral("kavri_pos_mesh")}, {QStringLiteral("port"), otherPort}}),
        QHostAddress::LocalHost, config.discoveryPort);
    // On loopback the datagram is in the till's socket once sent: the next turns of the event
    // loop read it.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
        EXPECT_EQ(till.mesh->masterPort(), port) << "turn " << turn;
    }
    EXPECT_TRUE(till.mesh->isClientConnected());
}

} // namespace

namespace {

// A master that admits the till and then never answers its pings: our own HTTP layer with
// handlers of the test's choosing.
TEST(MeshClient, AMasterThatStopsAnsweringIsGivenUpAndTriedAgain)
{
    MeshHttpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    LanLeaseRequest request;
    request.deviceId = QStringLiteral("pos_secondary_x");
    const std::optional<LanLeaseToken> lease = LanLeaseToken::issue(request, QString(64, u'b'));
    ASSERT_TRUE(lease);
    silent.setRequestHandler([&](const MeshHttpRequest&) {
        return MeshHttpResponse::json(201, QVariantMap {{QStringLiteral("success"), true}, {QStringLiteral("lease_token"), lease->encodeToken()}});
    });
    silent.setUpgradeHandler([](const MeshHttpRequest&) { return std::optional<MeshHttpResponse>(); });
    std::vector<QWebSocket*> sessions;
    QObject::connect(&silent, &MeshHttpServer::webSocketConnected, [&](QWebSocket* socket, const MeshHttpRequest& upgrade) {
        // The lease travels in the header only.
        EXPECT_EQ(upgrade.header("authorization"), "Bearer " + lease->encodeToken().toUtf8());
        EXPECT_FALSE(upgrade.query.hasQueryItem(QStringLiteral("token")));
        socket->setParent(&silent);
        sessions.push_back(socket);
    });

    LanMeshService::Config config = MeshStation::fastConfig();
    config.port = silent.serverPort();
    config.heartbeatIntervalMs = 50;
    config.heartbeatTimeoutMs = 200;
    MeshStation till(config);
    LogCapture log;
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessions.size() >= 2; }, 10000));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("[LanMeshClient] Heartbeat timeout — reconnecting to Master POS")));
    till.mesh->stopClient();
}

} // namespace

// A check changed on a till while the master was away: once back, the master's first snapshot
// (taken before it read the till's queued change) must not leave the till on the older check.
TEST(MeshClient, ACheckChangedOfflineIsTheOneBothStationsHoldOnceReconnected)
{
    MeshStation master;
    MeshStation till(MeshStation::tillOf(master.startMasterOnItsPort()));
    const auto check = [](qint64 version, const QString& lines) {
        return QVariantMap {{QStringLiteral("id"), QStringLiteral("check-4")}, {QStringLiteral("table_id"), QStringLiteral("T4")},
            {QStringLiteral("table_name"), QStringLiteral("Table 4")}, {QStringLiteral("items_json"), lines},
            {QStringLiteral("tab_version"), version}};
    };
    const QString before = QStringLiteral("[{\"product_id\":1,\"quantity\":1,\"unit_price_ttc\":20,\"vat_rate\":10}]");
    const QString offline = QStringLiteral("[{\"product_id\":1,\"quantity\":3,\"unit_price_ttc\":20,\"vat_rate\":10}]");
    master.db->hospitality().saveOpenOrderTab(check(5, before), true);
    till.db->hospitality().saveOpenOrderTab(check(5, before), true);
    const auto version = [](MeshStation& station) {
        const std::optional<QVariantMap> row = station.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T4"));
        return row ? row->value(QStringLiteral("tab_version")).toLongLong() : -1;
    };
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));

    master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));
    // The till's save while the master is away: written here, its announcement queued.
    till.db->hospitality().saveOpenOrderTab(check(6, offline), true);
    till.mesh->broadcastEvent(QStringLiteral("OPEN_TAB_UPDATED"), check(6, offline));
    ASSERT_EQ(till.mesh->clientOutbox().size(), 1);

    // Each snapshot the till applies, with the version of the check it carries.
    QList<qint64> snapshots;
    QObject::connect(till.mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& event, const QVariantMap& payload) {
        if (event != u"SNAPSHOT_SYNC")
            return;
        qint64 carried = -1;
        for (const QVariant& row : payload.value(QStringLiteral("open_order_tabs")).toList())
            if (row.toMap().value(QStringLiteral("id")) == QStringLiteral("check-4"))
                carried = row.toMap().value(QStringLiteral("tab_version")).toLongLong();
        snapshots << carried;
    });
    master.mesh->startMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return version(master) == 6; }, 5000));
    // The last snapshot the till is given is the one taken after its queued change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snapshots.isEmpty() && snapshots.last() == 6; }, 5000)) << snapshots.size();
    EXPECT_EQ(version(till), 6);
    const std::optional<QVariantMap> held = till.db->hospitality().getOpenOrderTabForTable(QStringLiteral("T4"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->value(QStringLiteral("items_json")).toString(), offline);
}

// The master died and another till took its place (its own secret): the lease of the old master
// is refused, and the till asks the new one for a lease instead of offering the old one until it
// runs out, cut off meanwhile from every call to the master.
TEST(MeshClient, ALeaseTheNewMasterRefusesIsReplacedOnItsFirstRefusal)
{
    for (const bool overHttp : { false, true }) {
        SCOPED_TRACE(overHttp ? "an HTTP call" : "the socket's opening");
        quint16 port = 0;
        auto first = std::make_unique<MeshStation>();
        port = first->startMasterOnItsPort();
        MeshStation till(MeshStation::tillOf(port));
        till.mesh->startClient(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
        if (overHttp)
            till.mesh->stopClient();
        first.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));

        MeshStation promoted(MeshStation::tillOf(port));
        promoted.startMaster();
        if (overHttp) {
            const std::optional<LanMeshService::MasterReply> reply = till.mesh->getFromMasterApi(QStringLiteral("/api/snapshot"));
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->statusCode, 200);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 10000));
        }
    }
}

// The new master draws its own pairing code: the old one, refused, is not offered at every
// reconnection (each a wrong code against the till's address, which the master then locks out),
// so the new code typed on the till opens.
TEST(MeshClient, ARefusedPairingCodeIsNotOfferedAgainUntilANewOneIsTyped)
{
    auto first = std::make_unique<MeshStation>();
    const quint16 port = first->startMasterOnItsPort();
    first->store->setBool(LanMeshService::kRequirePairingKey, true);
    first->mesh->stopMasterServer();
    first->mesh->startMasterServer();
    MeshStation till(MeshStation::tillOf(port));
    till.mesh->startClient(QStringLiteral("127.0.0.1"), first->mesh->pairingCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    first.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh->isClientConnected(); }, 5000));

    MeshStation promoted(MeshStation::tillOf(port));
    promoted.startMaster(true);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return till.mesh->lastLeaseRefusal() == QStringLiteral("Saisissez le code d'appairage à 6 chiffres affiché sur Kavri POS.");
    }, 10000)) << till.mesh->lastLeaseRefusal().toStdString();
    EXPECT_FALSE(till.vault->readSecret(LanMeshService::kClientPairingCodeKey).has_value());
    till.mesh->stopClient();
    till.mesh->startClient(QStringLiteral("127.0.0.1"), promoted.mesh->pairingCode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
}

// A till switched to master (or to another master's address) while its socket was opening:
// the opening never goes live after the stop.
TEST(MeshClient, AnOpeningUnderWayWhenTheClientStopsNeverGoesLive)
{
    MeshStation master;
    MeshStation till(MeshStation::tillOf(master.startMasterOnItsPort()));
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh->isClientConnected(); }, 5000));
    till.mesh->stopClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return master.mesh->connectedSatellites().isEmpty(); }, 5000));
    // The lease held: the socket opens at once, and the stop comes before the event loop runs.
    till.mesh->startClient(QStringLiteral("127.0.0.1"));
    till.mesh->stopClient();
    // Nothing to wait for but the opening that must not come: a second of event loop for it.
    EXPECT_FALSE(QTest::qWaitFor([&] { return till.mesh->isClientConnected() || !master.mesh->connectedSatellites().isEmpty(); }, 1000));
}
