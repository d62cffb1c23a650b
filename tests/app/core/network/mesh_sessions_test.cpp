/*
 * Runs a real master on a local port and checks, over live WebSocket and HTTP connections, who may
 * connect, what each kind of peer receives and how a session ends. A test gets a lease or the TV
 * token, opens a peer with it, then broadcasts from the master or sends from a peer and reads the
 * frames the others recorded. Connecting already brings a first frame, so tests clear the recorded
 * frames before the exchange they measure. Many checks that something was not sent rely on a later
 * frame on the same connection: once that one is in, an earlier one would be too. The last tests
 * cover the TV page and the media route, which are plain HTTP.
 */
#include "mesh_test_support.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include "log_capture.h"
#include "core/database/kitchen_store.h"

namespace {

// Peers are locals of the test bodies, so they are destroyed before the master held by this
// fixture.
struct MasterWithPeers : ::testing::Test {
    MeshStation master;
    quint16 port = 0;

    void SetUp() override { port = master.startMaster(); }

    // Waits for the first frame the master sends on connection, so that a test clearing the frames
    // afterwards does not find that one arriving late. The checks are EXPECT because ASSERT
    // returns without a value and cannot be used in a function that returns one; after a failure
    // the caller still gets the peer and goes on.
    std::unique_ptr<WsPeer> connectPeer(const QString& deviceId, const QString& appType)
    {
        auto peer = std::make_unique<WsPeer>();
        const QString lease = obtainLease(port, deviceId, appType);
        EXPECT_FALSE(lease.isEmpty());
        EXPECT_TRUE(peer->open(port, lease));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !peer->frames.isEmpty(); }, 5000));
        return peer;
    }
};

TEST_F(MasterWithPeers, UpgradesAreRefusedWithAJsonAnswer)
{
    // The handshake is written by hand so that the HTTP answer to a refusal can be read. %1 takes
    // the query after /ws and %2 whole header lines, each with its own line end; with both empty,
    // the last line end closes the header block.
    const QByteArray upgrade = "GET /ws%1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n%2\r\n";
    const auto ask = [&](const QByteArray& query, const QByteArray& headers) {
        return rawHttp(port, QByteArray(upgrade).replace("%1", query).replace("%2", headers));
    };
    // No lease at all and a lease the master does not know carry different error codes, so a
    // device can tell the two cases apart.
    EXPECT_EQ(ask("", "").json().value(QStringLiteral("error_code")).toString(), QStringLiteral("LEASE_REQUIRED"));
    EXPECT_EQ(ask("?token=nonsense", "").json().value(QStringLiteral("error_code")).toString(), QStringLiteral("INVALID_LEASE"));
    EXPECT_EQ(ask("?app_type=tv_browser&tv_token=wrong", "").status, 401);
    // No lease was asked for under this id: the call only has to leave the master able to lease
    // and revoke the next device.
    master.mesh->revokeSatellite(QStringLiteral("kds-r"));
    const QString revoked = obtainLease(port, QStringLiteral("kds-r2"), QStringLiteral("kds"));
    master.mesh->revokeSatellite(QStringLiteral("kds-r2"));
    // The lease was valid when issued and its device was revoked since: the answer is 403, not the
    // 401 that a wrong TV token gets.
    EXPECT_EQ(ask("", "Authorization: Bearer " + revoked.toUtf8() + "\r\n").status, 403);
}

TEST_F(MasterWithPeers, TillsExchangeEventsAndOthersOnlyWhatTheirKindAllows)
{
    // Saved before any peer connects, so that it is already part of the snapshot each till gets on
    // arrival; the check for one kitchen order below counts this one.
    master.db->kitchen().saveKitchenOrder(takeawayOrder(QStringLiteral("k-1")), true);
    auto tillA = connectPeer(QStringLiteral("a"), QStringLiteral("pos_secondary"));
    auto tillB = connectPeer(QStringLiteral("b"), QStringLiteral("pos_secondary"));
    auto kds = connectPeer(QStringLiteral("kds-1"), QStringLiteral("kds"));
    auto kiosk = connectPeer(QStringLiteral("kiosk-1"), QStringLiteral("kiosk"));
    auto waiter = connectPeer(QStringLiteral("waiter-1"), QStringLiteral("waiter"));

    EXPECT_EQ(tillA->events().first(), QStringLiteral("SNAPSHOT_SYNC"));
    const QVariantMap tillSnapshot = tillA->frame(QStringLiteral("SNAPSHOT_SYNC")).value(QStringLiteral("payload")).toMap();
    EXPECT_TRUE(tillSnapshot.contains(QStringLiteral("open_order_tabs")));
    EXPECT_EQ(tillSnapshot.value(QStringLiteral("kitchen_orders")).toList().size(), 1);
    const QVariantMap kioskSnapshot = kiosk->frame(QStringLiteral("SNAPSHOT_SYNC")).value(QStringLiteral("payload")).toMap();
    // The kiosk gets the same event as the till, but its payload is cut down for its kind before
    // it is sent.
    EXPECT_FALSE(kioskSnapshot.contains(QStringLiteral("open_order_tabs")));
    EXPECT_EQ(master.mesh->connectedSatellites().size(), 5);

    // PING gets PONG and nothing else.
    tillA->frames.clear();
    tillA->send(QStringLiteral("PING"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tillA->frames.isEmpty(); }, 5000));
    // Compares the raw text, so an added payload or a second key in the answer would fail too.
    EXPECT_EQ(tillA->frames, QStringList {QStringLiteral("{\"event\":\"PONG\"}")});

    // A till's kitchen order is applied on the master and relayed to the others, not back.
    for (auto* peer : {tillA.get(), tillB.get(), kds.get(), kiosk.get(), waiter.get()})
        peer->frames.clear();
    QSignalSpy applied(master.mesh.get(), &LanMeshService::meshEventReceived);
    tillA->send(QStringLiteral("KITCHEN_ORDER_NEW"), takeawayOrder(QStringLiteral("k-2"), QStringLiteral("#13")).toNetworkMap());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tillB->events().contains(QStringLiteral("KITCHEN_ORDER_NEW")); }, 5000));
    // Each peer has its own connection, so the frame reaching till B says nothing about the
    // kitchen screen: both are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return kds->events().contains(QStringLiteral("KITCHEN_ORDER_NEW")); }, 5000));
    EXPECT_TRUE(master.db->kitchen().getKitchenOrder(QStringLiteral("k-2")).has_value());

    // A kitchen screen may not send a check; a kiosk may not bump; a waiter may bump.
    LogCapture log;
    kds->send(QStringLiteral("OPEN_TAB_UPDATED"), {{QStringLiteral("id"), QStringLiteral("x")}});
    kiosk->send(QStringLiteral("KITCHEN_ORDER_BUMPED"), {{QStringLiteral("order_id"), QStringLiteral("k-2")}, {QStringLiteral("status"), QStringLiteral("ready")}});
    // Same event and same payload as the kiosk's just above: only the kind of the sender decides
    // that this one goes through.
    waiter->send(QStringLiteral("KITCHEN_ORDER_BUMPED"), {{QStringLiteral("order_id"), QStringLiteral("k-2")}, {QStringLiteral("status"), QStringLiteral("ready")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return tillB->events().contains(QStringLiteral("KITCHEN_ORDER_BUMPED")); }, 5000));
    // The log line is matched word for word, with the event, the kind and the device id; rewording
    // it in the server breaks this test.
    EXPECT_TRUE(log.joined().contains(QStringLiteral("Blocked unauthorized WS event \"OPEN_TAB_UPDATED\" from kds (kds-1)")));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("Blocked unauthorized WS event \"KITCHEN_ORDER_BUMPED\" from kiosk (kiosk-1)")));
    EXPECT_FALSE(tillB->events().contains(QStringLiteral("OPEN_TAB_UPDATED")));
    // The waiter's own bump is relayed to the others and not echoed to it.
    EXPECT_FALSE(waiter->events().contains(QStringLiteral("KITCHEN_ORDER_BUMPED")));
    // Applied on the master and relayed with the order and its status.
    EXPECT_EQ(master.db->kitchen().getKitchenOrder(QStringLiteral("k-2"))->status, KitchenStatus::ready);
    // The waiter sent only order_id and status. The master adds order_status and the whole order
    // before relaying, so a receiver can show the ticket without asking for it.
    const QVariantMap bumped = tillB->frame(QStringLiteral("KITCHEN_ORDER_BUMPED")).value(QStringLiteral("payload")).toMap();
    EXPECT_EQ(bumped.value(QStringLiteral("order_status")).toString(), QStringLiteral("ready"));
    EXPECT_EQ(bumped.value(QStringLiteral("order")).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("k-2"));

    // What a kiosk never receives.
    master.mesh->broadcastEvent(QStringLiteral("SALE_SUBMITTED"), QVariantMap {{QStringLiteral("id"), QStringLiteral("s-1")}});
    master.mesh->broadcastEvent(QStringLiteral("OPEN_TAB_UPDATED"), QVariantMap {{QStringLiteral("id"), QStringLiteral("t")}, {QStringLiteral("table_id"), QStringLiteral("T4")}, {QStringLiteral("tab_version"), 7}});
    // Sent last as a marker that both kiosk and till may receive. Frames of one connection keep
    // their order, so once it is in, the sale and the check before it were either delivered or
    // held back for good.
    master.mesh->broadcastEvent(QStringLiteral("PRODUCT_86_UPDATED"), QVariantMap {{QStringLiteral("product_id"), 3}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->events().contains(QStringLiteral("PRODUCT_86_UPDATED")); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tillB->events().contains(QStringLiteral("PRODUCT_86_UPDATED")); }, 5000));
    EXPECT_FALSE(kiosk->events().contains(QStringLiteral("SALE_SUBMITTED")));
    EXPECT_FALSE(kiosk->events().contains(QStringLiteral("OPEN_TAB_UPDATED")));
    EXPECT_FALSE(kds->events().contains(QStringLiteral("SALE_SUBMITTED")));
    EXPECT_TRUE(tillB->events().contains(QStringLiteral("SALE_SUBMITTED")));
    const QVariantMap tab = tillB->frame(QStringLiteral("OPEN_TAB_UPDATED")).value(QStringLiteral("payload")).toMap();
    // The event went out with table_id T4 and tab_version 7; the till receives them also as a map
    // of versions by table, here T4 to 7.
    EXPECT_EQ(tab.value(QStringLiteral("open_table_versions")).toMap().value(QStringLiteral("T4")).toInt(), 7);

    // A snapshot sent to all after a table's change: the kiosk gets it without the checks, which
    // carry the customers' names and delivery addresses.
    for (auto* peer : {tillB.get(), kiosk.get()})
        peer->frames.clear();
    master.mesh->broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), QVariantMap {
        {QStringLiteral("open_order_tabs"), QVariantList {QVariantMap {{QStringLiteral("customer_name"), QStringLiteral("Nadia")}}}},
        {QStringLiteral("open_table_versions"), QVariantMap {{QStringLiteral("T4"), 8}}},
        {QStringLiteral("billiard_sessions"), QVariantList {}},
        {QStringLiteral("store_name"), QStringLiteral("Chez Kavri")}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->events().contains(QStringLiteral("SNAPSHOT_SYNC")); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tillB->events().contains(QStringLiteral("SNAPSHOT_SYNC")); }, 5000));
    const QVariantMap seenByKiosk = kiosk->frame(QStringLiteral("SNAPSHOT_SYNC")).value(QStringLiteral("payload")).toMap();
    // The whole list of keys is compared: of the four sent, the table versions and the billiard
    // sessions are removed along with the checks, and any further key reaching the kiosk would
    // fail.
    EXPECT_EQ(seenByKiosk.keys(), QStringList {QStringLiteral("store_name")});
    const QVariantMap seenByTill = tillB->frame(QStringLiteral("SNAPSHOT_SYNC")).value(QStringLiteral("payload")).toMap();
    EXPECT_TRUE(seenByTill.contains(QStringLiteral("open_order_tabs")));
    EXPECT_TRUE(seenByTill.contains(QStringLiteral("billiard_sessions")));
}

// broadcastEvent may be called from any thread, while a socket may only be used from the thread it
// lives in, so the sending has to be handed over.
TEST_F(MasterWithPeers, EventsRaisedOnAWorkerThreadGoOutFromTheServicesThread)
{
    auto till = connectPeer(QStringLiteral("a"), QStringLiteral("pos_secondary"));
    till->frames.clear();
    QThread* worker = QThread::create([this] { master.mesh->broadcastEvent(QStringLiteral("TABLE_UPDATED"), QVariantMap {{QStringLiteral("table"), QVariantMap {}}}); });
    worker->start();
    // This wait blocks the test's thread without running its event loop. A broadcastEvent that
    // waited for work done on this thread would therefore never return, and the wait would time
    // out.
    ASSERT_TRUE(worker->wait(5000));
    // The caller owns a thread made by QThread::create, and it may only be deleted once it has
    // finished, hence the ASSERT on the wait above.
    delete worker;
    ASSERT_TRUE(QTest::qWaitFor([&] { return till->events().contains(QStringLiteral("TABLE_UPDATED")); }, 5000));
}

TEST_F(MasterWithPeers, FramesThatAreNotEventsAreDroppedAndTheConnectionStays)
{
    auto till = connectPeer(QStringLiteral("a"), QStringLiteral("pos_secondary"));
    LogCapture log;
    // Three ways of not being an event: text that is not JSON, JSON that is not an object, and an
    // object whose event name is empty.
    till->socket.sendTextMessage(QStringLiteral("plain text"));
    till->socket.sendTextMessage(QStringLiteral("[1,2,3]"));
    till->socket.sendTextMessage(QStringLiteral("{\"event\": \"\"}"));
    till->frames.clear();
    // Sent on the same connection after the three bad frames, so the PONG shows that they were
    // handled first and that the connection is still open. Being the only event received, it also
    // shows that they got no answer.
    till->send(QStringLiteral("PING"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till->frames.isEmpty(); }, 5000));
    EXPECT_EQ(till->events(), QStringList {QStringLiteral("PONG")});
    EXPECT_TRUE(log.joined().contains(QStringLiteral("[LanMeshServer] Message parse error:")));
}

// A message larger than any request may be closes the sender's connection; the master is not
// made to hold it, and goes on serving.
TEST_F(MasterWithPeers, AnOversizedMessageClosesItsConnection)
{
    auto till = connectPeer(QStringLiteral("a"), QStringLiteral("pos_secondary"));
    QSignalSpy closed(&till->socket, &QWebSocket::disconnected);
    // 9 * 1024 * 1024 is 9,437,184 characters, each one byte in UTF-8, so the message is 9 MiB.
    till->socket.sendTextMessage(QString(9 * 1024 * 1024, u'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.count() > 0; }, 20000));
    // The code tells the sender that the size was the reason, not a lost connection.
    EXPECT_EQ(till->closeCode, QWebSocketProtocol::CloseCodeTooMuchData);
    auto other = connectPeer(QStringLiteral("b"), QStringLiteral("pos_secondary"));
    other->frames.clear();
    other->send(QStringLiteral("PING"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !other->frames.isEmpty(); }, 5000));
}

TEST_F(MasterWithPeers, FramesOfOneConnectionAreHandledInOrder)
{
    auto tillA = connectPeer(QStringLiteral("a"), QStringLiteral("pos_secondary"));
    auto tillB = connectPeer(QStringLiteral("b"), QStringLiteral("pos_secondary"));
    // Removes the snapshot received on connection, so that the frame at index i is the one sent
    // with n equal to i.
    tillB->frames.clear();
    for (int i = 0; i < 30; ++i)
        tillA->send(QStringLiteral("LANE_SHIFT_UPDATED"), {{QStringLiteral("n"), i}});
    // Waits for exactly 30 frames: a lost one, or another event mixed in, makes the wait fail
    // before the indexes are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tillB->frames.size() == 30; }, 10000));
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(JsonText::parse(tillB->frames[i].toUtf8()).toMap().value(QStringLiteral("payload")).toMap().value(QStringLiteral("n")).toInt(), i);
}

// Opens its peers by hand rather than through connectPeer, because both connections must use the
// very same lease.
TEST_F(MasterWithPeers, OneConnectionPerDeviceAndRevocationClosesIt)
{
    const QString lease = obtainLease(port, QStringLiteral("kds-7"), QStringLiteral("kds"));
    WsPeer first;
    ASSERT_TRUE(first.open(port, lease));
    WsPeer second;
    ASSERT_TRUE(second.open(port, lease));
    // The newcomer wins: the second connection of a device closes the first, so a device coming
    // back after a network cut is not kept out by its old socket.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(master.mesh->connectedSatellites().size(), 1);
    EXPECT_EQ(master.mesh->clientCount(), 1);

    master.mesh->revokeSatellite(QStringLiteral("kds-7"));
    // closeCode stays empty until the connection is closed, so this waits for the end of the
    // session and not only for the notice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.closeCode.has_value(); }, 5000));
    EXPECT_EQ(*second.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
    // The notice is sent before the close, so that the device can tell a revocation from a lost
    // network.
    EXPECT_TRUE(second.events().contains(QStringLiteral("SESSION_REVOKED")));
    EXPECT_EQ(master.mesh->clientCount(), 0);

    // Stopping the server must close the peers still connected and empty the list of satellites,
    // not only refuse new ones.
    auto till = connectPeer(QStringLiteral("z"), QStringLiteral("pos_secondary"));
    master.mesh->stopMasterServer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return till->socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(master.mesh->connectedSatellites().isEmpty());
}

TEST_F(MasterWithPeers, TvBrowsersGetTheBoardAndOnlyReducedNotices)
{
    master.db->kitchen().saveKitchenOrder(takeawayOrder(QStringLiteral("k-1"), QStringLiteral("#21")), true);
    KitchenOrder dineIn = takeawayOrder(QStringLiteral("k-2"), QStringLiteral("#22"));
    // The two tickets differ by number and order type; only the takeaway one is expected on the
    // board below, so preparing holds #21 and not #22.
    dineIn.orderType = QStringLiteral("dineIn");
    master.db->kitchen().saveKitchenOrder(dineIn, true);
    const QString token = master.mesh->smartTvToken();
    ASSERT_EQ(token.size(), 32);
    WsPeer tv;
    // A TV browser has no lease: the empty one is passed and the shop's token in the query stands
    // in its place.
    ASSERT_TRUE(tv.open(port, QString(), QStringLiteral("?app_type=tv_browser&tv_token=") + token));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tv.frames.isEmpty(); }, 5000));
    EXPECT_EQ(tv.events().first(), QStringLiteral("TV_BOARD_SYNC"));
    const QVariantList preparing = tv.frame(QStringLiteral("TV_BOARD_SYNC")).value(QStringLiteral("payload")).toMap().value(QStringLiteral("preparing")).toList();
    ASSERT_EQ(preparing.size(), 1);
    EXPECT_EQ(preparing.first().toMap().value(QStringLiteral("order_number")).toString(), QStringLiteral("#21"));
    EXPECT_FALSE(preparing.first().toMap().contains(QStringLiteral("table_id")));
    EXPECT_EQ(master.mesh->connectedSatellites().first().deviceId, QStringLiteral("tv_browser_127_0_0_1"));

    tv.frames.clear();
    master.mesh->broadcastEvent(QStringLiteral("SALE_SUBMITTED"), QVariantMap {{QStringLiteral("id"), QStringLiteral("s")}});
    master.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_NEW"), takeawayOrder(QStringLiteral("k-3")).toNetworkMap());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tv.frames.size() >= 2; }, 5000));
    // The sale was broadcast first, so a frame for it would come before these two. The kitchen
    // order alone gives both: a notice to refresh, then the new board.
    EXPECT_EQ(tv.events(), (QStringList {QStringLiteral("ORDER_CALLING_UPDATE"), QStringLiteral("TV_BOARD_SYNC")}));
    // The order's content is not passed on: the notice holds only the refresh flag.
    EXPECT_EQ(tv.frame(QStringLiteral("ORDER_CALLING_UPDATE")).value(QStringLiteral("payload")).toMap(), (QVariantMap {{QStringLiteral("refresh"), true}}));

    // The board route: the token in the query wins over the header.
    EXPECT_EQ(httpRequest(port, "GET", "/api/tv/board?tv_token=" + token.toUtf8()).status, 200);
    // The header holds the right token, yet the answer is 401: a token present in the query is the
    // one checked, and the header counts only when the query has none.
    EXPECT_EQ(httpRequest(port, "GET", "/api/tv/board?tv_token=wrong", {}, {{"X-Kavri-TV-Token", token.toUtf8()}}).status, 401);
    EXPECT_EQ(httpRequest(port, "GET", "/api/tv/board", {}, {{"X-Kavri-TV-Token", token.toUtf8()}}).status, 200);
}

// A browser holds only the shop's TV token: the id it chooses cannot take a paired kitchen
// screen's place (its socket closed), nor have that screen revoked with it.
TEST_F(MasterWithPeers, ABrowserCannotTakeAPairedScreensIdentity)
{
    const QString lease = obtainLease(port, QStringLiteral("kds-7f3a"), QStringLiteral("kds"));
    ASSERT_FALSE(lease.isEmpty());
    WsPeer kitchen;
    ASSERT_TRUE(kitchen.open(port, lease));
    WsPeer tv;
    // Asks for the very id of the kitchen screen. Had it been taken as it stands, the rule of one
    // connection per device would have closed the kitchen's socket and the count below would stay
    // at 1.
    ASSERT_TRUE(tv.open(port, QString(), QStringLiteral("?app_type=tv_browser&device_id=kds-7f3a&tv_token=") + master.mesh->smartTvToken()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return master.mesh->connectedSatellites().size() == 2; }, 5000));
    EXPECT_EQ(kitchen.socket.state(), QAbstractSocket::ConnectedState);
    QString browserId;
    for (const ConnectedSatelliteInfo& satellite : master.mesh->connectedSatellites())
        if (satellite.appType == SatelliteAppType::tvBrowser)
            browserId = satellite.deviceId;
    // The chosen id is kept but prefixed, which puts browsers in a range of ids apart from this
    // paired device's.
    EXPECT_EQ(browserId, QStringLiteral("tv_browser_kds-7f3a"));

    master.mesh->revokeSatellite(browserId);
    // The kitchen's lease still opens the snapshot after the browser was revoked, so the
    // revocation did not reach the screen whose id it had asked for.
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + lease.toUtf8()}}).status, 200);
}

TEST_F(MasterWithPeers, TheTvPageEmbedsTheTokenOnlyWhenAllowed)
{
    const QString token = master.mesh->smartTvToken();
    EXPECT_TRUE(httpRequest(port, "GET", "/tv").body.contains(token.toUtf8()));
    // From here the page no longer gives the token to whoever opens it; it embeds it only for a
    // request that already brings it.
    master.mesh->setRequirePairingCode(true);
    EXPECT_FALSE(httpRequest(port, "GET", "/tv").body.contains(token.toUtf8()));
    EXPECT_TRUE(httpRequest(port, "GET", "/tv?tv_token=" + token.toUtf8()).body.contains("<meta name=\"kavri-tv-token\" content=\"" + token.toUtf8() + "\" />"));
    // The address offered for the TV must carry the token in this mode, or the page it opens would
    // have none to connect with.
    EXPECT_TRUE(master.mesh->smartTvBrowserUrl().endsWith(QStringLiteral("/tv?tv_token=") + token));
}

TEST_F(MasterWithPeers, MediaAreSharedByNameAndNeverByTheMastersPath)
{
    const QString folder = master.dir.filePath(QStringLiteral("Documents/kavri_pos_images/kiosk_media"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The capital extension is deliberate in the checks below: the type is found whatever the
    // case, and the name is served as it is written on disk.
    QFile logo(folder + QStringLiteral("/logo.PNG"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("\x89PNG fake");
    logo.close();
    QFile clip(folder + QStringLiteral("/clip.mp4"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("mp4");
    clip.close();

    const RawAnswer image = httpRequest(port, "GET", "/api/media/logo.PNG");
    EXPECT_EQ(image.status, 200);
    EXPECT_TRUE(image.head.contains("Content-Type: image/png"));
    EXPECT_TRUE(image.head.contains("Cache-Control: public, max-age=3600"));
    EXPECT_EQ(image.body, QByteArray("\x89PNG fake"));
    EXPECT_TRUE(httpRequest(port, "GET", "/api/media/clip.mp4").head.contains("application/octet-stream"));
    // %2F is an encoded slash, so the name decodes to ../station.db. It is refused as a bad name
    // with 400, not looked up and reported absent.
    EXPECT_EQ(httpRequest(port, "GET", "/api/media/..%2Fstation.db").status, 400);
    // A name of 221 characters gets the same 400, while a well-formed name with no file behind it
    // gets 404 on the next line.
    EXPECT_EQ(httpRequest(port, "GET", "/api/media/" + QByteArray(221, 'a')).status, 400);
    EXPECT_EQ(httpRequest(port, "GET", "/api/media/absent.png").status, 404);

    MediaAssetRef asset;
    asset.filename = QStringLiteral("logo.PNG");
    asset.originalPath = folder + QStringLiteral("/logo.PNG");
    asset.relativeUrl = QStringLiteral("/api/media/logo.PNG");
    const QVariantList wire = LanMeshService::mediaManifestForWire({asset});
    ASSERT_EQ(wire.size(), 1);
    // The wire form leaves out the path on the master's disk; receivers fetch the file through
    // relative_url.
    EXPECT_FALSE(wire.first().toMap().contains(QStringLiteral("original_path")));
    EXPECT_EQ(wire.first().toMap().value(QStringLiteral("relative_url")).toString(), QStringLiteral("/api/media/logo.PNG"));

    const QString till = obtainLease(port, QStringLiteral("t"), QStringLiteral("pos_secondary"));
    const RawAnswer snapshot = httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + till.toUtf8()}});
    // Searches the whole body for the station's folder, so a path leaking through any field of the
    // snapshot would fail, not only one in the media list.
    EXPECT_FALSE(snapshot.body.contains(master.dir.path().toUtf8()));

    // An article's picture path may come from the ERP: one outside the media folders (here
    // a file of the shop's own) is never published, one inside them is.
    QFile secret(master.dir.filePath(QStringLiteral("ventes.db")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("SQLite format 3");
    secret.close();
    master.db->writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, is_service, category, image_path) "
                                                "VALUES (90001, 'A', 'A', 1, 1, 0, 0, 1, 1, 'Divers', ?), (90002, 'B', 'B', 1, 1, 0, 0, 1, 1, 'Divers', ?)"),
        {secret.fileName(), folder + QStringLiteral("/logo.PNG")});
    // Asked after the insert and before the media requests: if building the snapshot publishes the
    // articles' pictures, both paths have been through it by then.
    EXPECT_EQ(httpRequest(port, "GET", "/api/snapshot", {}, {{"Authorization", "Bearer " + till.toUtf8()}}).status, 200);
    EXPECT_EQ(httpRequest(port, "GET", "/api/media/ventes.db").status, 404);
    EXPECT_EQ(httpRequest(port, "GET", "/api/media/logo.PNG").status, 200);
}

} // namespace
