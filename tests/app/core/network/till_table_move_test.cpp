/*
 * Checks that moving a party between tables on a secondary till is done by the master and leaves
 * both stations in agreement. The fixture connects a till to a running master, gives both the same
 * floor and puts a restaurant provider over the till's database. A transfer or merge goes from
 * that provider to the master's HTTP route, and its outcome is then read from both databases.
 * Other tests post to the route directly, take the master away, lose its answer on the way, or
 * move on the master and wait for the snapshot to reach the till.
 */
#include "mesh_test_support.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/network/mesh_database_broadcaster.h"
#include "core/network/till_table_move_client.h"
#include "models/billiard_session.h"
#include "models/floor.h"
#include "models/restaurant_table.h"
#include "providers/restaurant_provider.h"

namespace {

// A station and the sender that hands its database's events to its store network.
struct Station {
    // Has to come before the broadcaster, which is built from this station's network object.
    MeshStation mesh;
    MeshDatabaseBroadcaster broadcaster {*mesh.mesh};

    explicit Station(LanMeshService::Config config = MeshStation::fastConfig())
        : mesh(config)
    {
        mesh.db->setBroadcaster(&broadcaster);
    }
    // The broadcaster is destroyed before the station that owns the database, so the database must
    // let go of its pointer first.
    ~Station() { mesh.db->setBroadcaster(nullptr); }

    PosDatabase& db() { return *mesh.db; }
    HospitalityStore& store() { return mesh.db->hospitality(); }
    std::optional<RestaurantTable> table(const QString& id) { return store().getTable(id); }
    QString checkOn(const QString& tableId)
    {
        // A table without an open check gives an empty string, which lets tests compare it
        // directly with the item constants.
        const std::optional<QVariantMap> check = store().getOpenOrderTabForTable(tableId);
        return check ? check->value(QStringLiteral("items_json")).toString() : QString();
    }
    // An order without id when it is not stored.
    KitchenOrder kitchenOrder(const QString& id)
    {
        for (const KitchenOrder& order : db().kitchen().getKitchenOrders(false))
            if (order.id == id)
                return order;
        return {};
    }
};

// With 0 guests the table keeps its default state, which the tests rely on as free; otherwise it
// gets guests, a total and a seating time 1800 seconds, or half an hour, ago.
RestaurantTable seated(const QString& id, const QString& name, qint64 guests, double total)
{
    RestaurantTable table;
    table.id = id;
    table.floorId = QStringLiteral("f-1");
    table.name = name;
    if (guests > 0) {
        table.status = TableStatus::kitchenSent;
        table.guestCount = guests;
        table.totalAmount = total;
        table.seatedAt = QDateTime::currentDateTime().addSecs(-1800);
        table.waiterName = QStringLiteral("Amine");
    }
    return table;
}

// The items text is stored as given, so the same constant can be expected back from whichever
// table holds the check after a move.
QVariantMap check(const QString& id, const QString& tableId, const QString& tableName, const QString& items)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("table_id"), tableId}, {QStringLiteral("table_name"), tableName},
        {QStringLiteral("title"), QStringLiteral("Table ") + tableName}, {QStringLiteral("items_json"), items}, {QStringLiteral("tab_version"), 3}};
}

BilliardSession game(const QString& id, const QString& tableId)
{
    BilliardSession session;
    session.id = id;
    session.tableId = tableId;
    // The name starts out as the table's id. A later "9" therefore proves that the move rewrote
    // it.
    session.tableName = tableId;
    return session;
}

// Passes a till's connections on to the master, and drops the master's answer to the first
// request whose text holds `lost` (the till's connection is cut instead).
class LosingRelay : public QObject {
public:
    LosingRelay(quint16 masterPort, QByteArray lost)
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this, masterPort, lost] {
            while (QTcpSocket* in = server.nextPendingConnection()) {
                // A child of the till's socket, so deleting that one also frees the connection to
                // the master.
                auto* out = new QTcpSocket(in);
                out->connectToHost(QHostAddress::LocalHost, masterPort);
                // One flag per connection, shared by the two handlers below, which outlive this
                // turn of the loop.
                auto losing = std::make_shared<bool>(false);
                connect(in, &QTcpSocket::readyRead, in, [this, in, out, losing, lost] {
                    const QByteArray bytes = in->readAll();
                    if (bytes.contains(lost)) {
                        // The first match sets the flag and every later one clears it: with
                        // `requests` at 1 the answer is lost, at 2 it passes. Bytes without the
                        // text leave the flag as it was.
                        ++requests;
                        *losing = requests == 1;
                    }
                    // The request is forwarded even when its answer will be lost, so the master
                    // really carries out the move.
                    out->write(bytes);
                });
                connect(out, &QTcpSocket::readyRead, in, [in, out, losing] {
                    const QByteArray bytes = out->readAll();
                    // The answer has been read but is dropped, and abort closes the till's
                    // connection at once without sending anything more.
                    if (*losing)
                        in->abort();
                    else
                        in->write(bytes);
                });
                // A normal close, which lets bytes already written reach the till first.
                connect(out, &QTcpSocket::disconnected, in, [in] { in->disconnectFromHost(); });
                connect(in, &QTcpSocket::disconnected, in, &QObject::deleteLater);
            }
        });
    }

    QTcpServer server;
    int requests = 0;
};

// The two line ids, l-1 and l-2, tell after a merge which check each line came from.
const QString kTajine = QStringLiteral(R"([{"line_id":"l-1","product_id":501,"quantity":2}])");
const QString kCouscous = QStringLiteral(R"([{"line_id":"l-2","product_id":502,"quantity":1}])");

// A master and a secondary till of one restaurant, both holding the master's floor: table 4
// with its check and a tajine in the kitchen, table 7 with its own check, table 9 free.
struct TillTableMoves : ::testing::Test {
    // The order of these members matters: the master starts first, its port is read next, and the
    // till's configuration is built from that port.
    Station master;
    quint16 port = master.mesh.startMaster();
    Station till {MeshStation::tillOf(port)};
    // Built in SetUp and not with the fixture, because it loads its data from a till that must
    // already hold the floor.
    std::unique_ptr<RestaurantProvider> restaurant;

    void SetUp() override
    {
        Floor floor;
        floor.id = QStringLiteral("f-1");
        floor.name = QStringLiteral("Terrasse");
        master.store().saveFloor(floor);
        // The guests and totals of tables 4 and 7 are what the merge test adds up: 2 + 3 guests
        // and 160 + 95.
        master.store().saveTable(seated(QStringLiteral("t-4"), QStringLiteral("4"), 2, 160));
        master.store().saveTable(seated(QStringLiteral("t-7"), QStringLiteral("7"), 3, 95));
        master.store().saveTable(seated(QStringLiteral("t-9"), QStringLiteral("9"), 0, 0));
        master.store().saveOpenOrderTab(check(QStringLiteral("tab-4"), QStringLiteral("t-4"), QStringLiteral("4"), kTajine), true);
        master.store().saveOpenOrderTab(check(QStringLiteral("tab-7"), QStringLiteral("t-7"), QStringLiteral("7"), kCouscous), true);
        // The helper makes a takeaway order; the type and table set below tie it to table 4, so
        // that it has to follow the party.
        KitchenOrder tajine = takeawayOrder(QStringLiteral("k-1"), QStringLiteral("4"));
        tajine.orderType = QStringLiteral("dine_in");
        tajine.tableId = QStringLiteral("t-4");
        tajine.tableName = QStringLiteral("4");
        master.db().kitchen().saveKitchenOrder(tajine, true);
        // Copied straight from store to store before the till connects, so both begin with the
        // same floor without waiting for the network.
        till.store().applyMeshSnapshot(master.store().buildMeshSnapshot(false));

        // The address names no port, so the till uses the one in its configuration.
        till.mesh.mesh->startClient(QStringLiteral("127.0.0.1"));
        // A fatal failure in SetUp keeps the test body from running against a till that is not
        // connected.
        ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh.mesh->isClientConnected(); }, 5000));
        restaurant = std::make_unique<RestaurantProvider>(till.db());
        restaurant->loadRestaurantData();
        restaurant->selectFloor(QStringLiteral("f-1"));
    }
    // The provider works on the till's database and so goes while that station is still whole.
    void TearDown() override { restaurant.reset(); }

    // Both stations hold the same state of the two tables, their checks and the tajine.
    void expectAgreement(const QString& source, const QString& target)
    {
        // Each station is first checked by itself, then the two are compared with each other,
        // since both could pass the first part while holding different checks or guest counts.
        for (Station* station : {&master, &till}) {
            SCOPED_TRACE(station == &master ? "master" : "till");
            EXPECT_EQ(station->table(source)->status, TableStatus::free);
            EXPECT_EQ(station->table(source)->guestCount, 0);
            EXPECT_NE(station->table(target)->status, TableStatus::free);
            EXPECT_TRUE(station->checkOn(source).isEmpty());
            const KitchenOrder tajine = station->kitchenOrder(QStringLiteral("k-1"));
            EXPECT_EQ(tajine.tableId, std::optional<QString>(target));
            EXPECT_EQ(tajine.status, KitchenStatus::preparing);
        }
        EXPECT_EQ(till.checkOn(target), master.checkOn(target));
        EXPECT_EQ(till.table(target)->guestCount, master.table(target)->guestCount);
    }
};

} // namespace

TEST_F(TillTableMoves, ATransferOnATillIsMadeByTheMasterAndStaysAfterItsSnapshot)
{
    // The master's snapshot of the move: table 9 seated in it.
    bool snapshot = false;
    // Connected before the transfer, so that the snapshot it causes cannot be missed.
    QObject::connect(till.mesh.mesh.get(), &LanMeshService::meshEventReceived, [&](const QString& name, const QVariantMap& payload) {
        if (name != u"SNAPSHOT_SYNC")
            return;
        // Only a snapshot in which table 9 is no longer free counts; one that was already under
        // way from before the move is passed over. Once set, the flag stays set.
        for (const QVariant& row : payload.value(QStringLiteral("tables")).toList())
            snapshot |= row.toMap().value(QStringLiteral("id")).toString() == u"t-9" && row.toMap().value(QStringLiteral("status")).toString() != u"free";
    });
    ASSERT_TRUE(restaurant->transferTable(QStringLiteral("t-4"), QStringLiteral("t-9")));
    // Read right after the call, without a wait: the master must have finished by the time
    // transferTable returns.
    EXPECT_EQ(master.checkOn(QStringLiteral("t-9")), kTajine);
    EXPECT_EQ(master.table(QStringLiteral("t-9"))->guestCount, 2);
    // The check was saved with table name "4", so the move must rewrite the name as well as the
    // table id.
    EXPECT_EQ(master.store().getOpenOrderTabForTable(QStringLiteral("t-9")).value_or(QVariantMap()).value(QStringLiteral("table_name")).toString(),
        QStringLiteral("9"));
    expectAgreement(QStringLiteral("t-4"), QStringLiteral("t-9"));
    // The selection on the till goes along with the party to its new table.
    EXPECT_EQ(restaurant->selectedTable()->id, QStringLiteral("t-9"));
    EXPECT_TRUE(restaurant->lastMoveRefusal().isEmpty());

    // The master's snapshot of its move takes nothing back on the till.
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshot; }, 5000));
    expectAgreement(QStringLiteral("t-4"), QStringLiteral("t-9"));
    // Freeing the old table on the master no longer cancels the party's tajine.
    master.store().clearTable(QStringLiteral("t-4"));
    // The order now carries table 9, so clearing table 4 does not reach it.
    EXPECT_EQ(master.kitchenOrder(QStringLiteral("k-1")).status, KitchenStatus::preparing);
}

TEST_F(TillTableMoves, AMergeOnATillJoinsBothChecksOnTheMasterAndTheTill)
{
    ASSERT_TRUE(restaurant->mergeTables(QStringLiteral("t-4"), QStringLiteral("t-7")));
    expectAgreement(QStringLiteral("t-4"), QStringLiteral("t-7"));
    const QString joined = master.checkOn(QStringLiteral("t-7"));
    // l-1 comes from table 4 and l-2 from table 7, so neither check may replace the other.
    EXPECT_TRUE(joined.contains(QStringLiteral("l-1")) && joined.contains(QStringLiteral("l-2"))) << joined.toStdString();
    // 2 guests from table 4 and 3 from table 7.
    EXPECT_EQ(master.table(QStringLiteral("t-7"))->guestCount, 5);
    // 160 + 95, read on the till because the agreement check does not compare totals.
    EXPECT_DOUBLE_EQ(till.table(QStringLiteral("t-7"))->totalAmount, 255);
}

TEST_F(TillTableMoves, TheMastersRefusalReachesTheTillAndNothingMoves)
{
    try {
        // A refused transfer throws, while a refused merge returns false and leaves its text in
        // lastMoveRefusal; both ways are tested here.
        restaurant->transferTable(QStringLiteral("t-4"), QStringLiteral("t-7"));
        // Reached only if no exception was thrown, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "a transfer onto a seated table went through";
    } catch (const TableMoveException& refusal) {
        EXPECT_EQ(QString::fromUtf8(refusal.what()), QStringLiteral("La table 7 est occupée : choisissez une table libre ou fusionnez les tables."));
    }
    // The same table as source and target.
    EXPECT_FALSE(restaurant->mergeTables(QStringLiteral("t-4"), QStringLiteral("t-4")));
    EXPECT_EQ(restaurant->lastMoveRefusal(), QStringLiteral("Impossible de déplacer une table sur elle-même."));
    for (Station* station : {&master, &till}) {
        EXPECT_EQ(station->checkOn(QStringLiteral("t-4")), kTajine);
        EXPECT_EQ(station->checkOn(QStringLiteral("t-7")), kCouscous);
        EXPECT_EQ(station->kitchenOrder(QStringLiteral("k-1")).tableId, std::optional<QString>(QStringLiteral("t-4")));
    }
}

TEST_F(TillTableMoves, WithoutItsMasterATillRefusesToMoveAndChangesNothing)
{
    master.mesh.mesh->stopMasterServer();
    // The till learns of the lost connection through the event loop, so its state is waited for
    // before the path is asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.mesh.mesh->isClientConnected(); }, 5000));
    // A till that follows a master but has lost it must not fall back to the local path: a move
    // made there would be unknown to the master.
    EXPECT_EQ(TillTableMoveClient::pathFor(till.db()), TillTableMoveClient::Path::masterAway);
    try {
        restaurant->transferTable(QStringLiteral("t-4"), QStringLiteral("t-9"));
        ADD_FAILURE() << "a transfer went through without the master";
    } catch (const TableMoveException& refusal) {
        EXPECT_EQ(QString::fromUtf8(refusal.what()), QStringLiteral("Maître injoignable : transfert impossible pour le moment."));
    }
    EXPECT_FALSE(restaurant->mergeTables(QStringLiteral("t-4"), QStringLiteral("t-7")));
    EXPECT_EQ(restaurant->lastMoveRefusal(), QStringLiteral("Maître injoignable : fusion impossible pour le moment."));
    EXPECT_EQ(till.checkOn(QStringLiteral("t-4")), kTajine);
    EXPECT_EQ(till.table(QStringLiteral("t-9"))->status, TableStatus::free);
    EXPECT_EQ(till.kitchenOrder(QStringLiteral("k-1")).tableId, std::optional<QString>(QStringLiteral("t-4")));

    // A station that follows no master moves in its own database, as the master does.
    MeshStation alone;
    // This station was never started as a client, so it has no master to ask.
    EXPECT_EQ(TillTableMoveClient::pathFor(*alone.db), TillTableMoveClient::Path::local);
    master.mesh.startMaster();
    // A running master is its own authority and takes the local path too.
    EXPECT_EQ(TillTableMoveClient::pathFor(master.db()), TillTableMoveClient::Path::local);
}

// The till's own leisure sessions are unknown to the master: one follows its party, two on the
// tables moved are refused before the master is asked.
TEST_F(TillTableMoves, TheTillsOwnLeisureSessionFollowsItsPartyAndTwoAreRefused)
{
    // Saved in the till's store only, so the master has no reason of its own to refuse the merge
    // below.
    till.store().saveBilliardSession(game(QStringLiteral("g-4"), QStringLiteral("t-4")));
    till.store().saveBilliardSession(game(QStringLiteral("g-7"), QStringLiteral("t-7")));
    EXPECT_FALSE(restaurant->mergeTables(QStringLiteral("t-4"), QStringLiteral("t-7")));
    EXPECT_EQ(restaurant->lastMoveRefusal(), QStringLiteral("Impossible de fusionner deux tables ayant chacune une session billard active."));
    // The check is still on table 4 at the master, which shows that the till refused before
    // anything was moved there.
    EXPECT_EQ(master.checkOn(QStringLiteral("t-4")), kTajine);

    // Table 9 has no session, so the one from table 4 can go along; the session on table 7 takes
    // no part.
    ASSERT_TRUE(restaurant->transferTable(QStringLiteral("t-4"), QStringLiteral("t-9")));
    const std::optional<BilliardSession> moved = till.store().getOpenBilliardSessionForTable(QStringLiteral("t-9"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->id, QStringLiteral("g-4"));
    EXPECT_EQ(moved->tableName, QStringLiteral("9"));
    // The session was created without a floor name, so the move has to fill it in from the floor
    // of the target table.
    EXPECT_EQ(moved->floorName, std::optional<QString>(QStringLiteral("Terrasse")));
    EXPECT_FALSE(till.store().getOpenBilliardSessionForTable(QStringLiteral("t-4")));
}

// The master trusts a leased secondary till only, and the ids it is sent only as far as it finds
// them; a retried request is answered with the move already made.
TEST_F(TillTableMoves, TheMastersRouteTakesLeasedTillsOnlyAndAnswersARetryWithTheMoveMade)
{
    const QByteArray body = JsonText::write(QVariantMap {{QStringLiteral("from_table_id"), QStringLiteral("t-4")}, {QStringLiteral("to_table_id"), QStringLiteral("t-9")}});
    // An empty lease or key leaves its header out altogether, so one helper covers requests with
    // no credential and requests with no retry key.
    const auto post = [&](const QByteArray& path, const QByteArray& lease, const QByteArray& payload, const QByteArray& key = {}) {
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!lease.isEmpty())
            headers.append({"Authorization", "Bearer " + lease});
        if (!key.isEmpty())
            headers.append({"X-Idempotency-Key", key});
        return httpRequest(port, "POST", path, payload, headers);
    };
    EXPECT_EQ(post("/api/pos/tables/transfer", {}, body).status, 401);
    // Each of these devices gets a lease of its own, so the 403 is about the kind of device,
    // unlike the 401 for a missing lease above.
    for (const char* kind : {"waiter", "kds", "kiosk"}) {
        const RawAnswer refused = post("/api/pos/tables/transfer", obtainLease(port, QStringLiteral("device-") + QString::fromLatin1(kind), QString::fromLatin1(kind)).toUtf8(), body);
        EXPECT_EQ(refused.status, 403) << kind;
        EXPECT_EQ(refused.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("DEVICE_NOT_ALLOWED")) << kind;
    }
    const QByteArray lease = obtainLease(port, QStringLiteral("lane7"), QStringLiteral("pos_secondary")).toUtf8();
    struct Case {
        QByteArray path;
        QByteArray payload;
        int status;
    };
    // A body that is not an object, a missing id and a blank id give 400; well-formed ids that
    // match no table give 404. The id with quotes in it is taken as plain text and simply finds no
    // table.
    const QList<Case> refusals {
        {"/api/pos/tables/transfer", "[1]", 400},
        {"/api/pos/tables/transfer", R"({"from_table_id":"t-4"})", 400},
        {"/api/pos/tables/merge", R"({"source_table_id":"t-4","target_table_id":"  "})", 400},
        {"/api/pos/tables/transfer", R"({"from_table_id":"t-4' OR '1'='1","to_table_id":"t-9"})", 404},
        {"/api/pos/tables/merge", R"({"source_table_id":"t-4","target_table_id":"t-404"})", 404},
    };
    for (const Case& refusal : refusals)
        EXPECT_EQ(post(refusal.path, lease, refusal.payload).status, refusal.status) << refusal.payload.toStdString();
    // None of the refused requests may have moved the check.
    EXPECT_EQ(master.checkOn(QStringLiteral("t-4")), kTajine);

    const RawAnswer moved = post("/api/pos/tables/transfer", lease, body, "move-1");
    ASSERT_EQ(moved.status, 200) << moved.body.toStdString();
    EXPECT_EQ(moved.json().value(QStringLiteral("open_order_tab")).toMap().value(QStringLiteral("table_id")).toString(), QStringLiteral("t-9"));
    // The answer carries the kitchen orders that moved, here only the tajine.
    EXPECT_EQ(moved.json().value(QStringLiteral("kitchen_orders")).toList().size(), 1);
    const RawAnswer again = post("/api/pos/tables/transfer", lease, body, "move-1");
    EXPECT_EQ(again.status, 200);
    // The same key brings back the move already made, marked as a replay, and not a second
    // attempt.
    EXPECT_TRUE(again.json().value(QStringLiteral("idempotent_replay")).toBool());
    EXPECT_EQ(master.checkOn(QStringLiteral("t-9")), kTajine);
    // Without the key the same request is a second move, which the store refuses.
    const RawAnswer second = post("/api/pos/tables/transfer", lease, body);
    // By now table 4 is free and table 9 is taken, so the request conflicts with the state of the
    // floor.
    EXPECT_EQ(second.status, 409);
    EXPECT_EQ(second.json().value(QStringLiteral("error_code")).toString(), QStringLiteral("TABLE_MOVE_REFUSED"));
}

// The master's own floor plan moves in its own database, and the till follows its snapshot.
TEST_F(TillTableMoves, AMoveOnTheMasterReachesTheTillByItsSnapshot)
{
    // A second provider, placed directly on the master's database; the fixture's own one works on
    // the till.
    RestaurantProvider onMaster(master.db());
    onMaster.loadRestaurantData();
    ASSERT_TRUE(onMaster.transferTable(QStringLiteral("t-4"), QStringLiteral("t-9")));
    // Nothing is sent by the till here, so the check can only appear on table 9 once the master's
    // change has come across.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !till.checkOn(QStringLiteral("t-9")).isEmpty(); }, 5000));
    expectAgreement(QStringLiteral("t-4"), QStringLiteral("t-9"));
}

// The master moved but its answer was lost: the till asks once more under the same key and is
// told of the move made, instead of a refusal that would leave its check on the old table.
TEST_F(TillTableMoves, ATillWhoseAnswerIsLostIsToldOfTheMoveTheMasterMade)
{
    // The fixture connected the till directly; it has to let go before it can come back through
    // the relay.
    till.mesh.mesh->stopClient();
    // The text to match is the route's path, so the lease request and the WebSocket traffic pass
    // through and are not counted.
    LosingRelay relay(port, "/api/pos/tables/transfer");
    // The port in the address takes the place of the one in the till's configuration, which is the
    // master's own.
    till.mesh.mesh->startClient(QStringLiteral("127.0.0.1:%1").arg(relay.server.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return till.mesh.mesh->isClientConnected(); }, 5000));

    ASSERT_TRUE(restaurant->transferTable(QStringLiteral("t-4"), QStringLiteral("t-9")));
    // One request whose answer was lost and one retry. A count of 1 would mean that the till gave
    // up or that nothing was lost.
    EXPECT_EQ(relay.requests, 2);
    // Under a new key the retry would have been refused with 409, as a repeated move is, and the
    // till would have kept its check on table 4.
    expectAgreement(QStringLiteral("t-4"), QStringLiteral("t-9"));
    EXPECT_EQ(till.checkOn(QStringLiteral("t-9")), kTajine);
}
