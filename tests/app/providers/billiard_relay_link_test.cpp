/*
 * Checks that a session change on a billiard table ends up as an HTTP request to its relay, and
 * that the relay's answer finds its way back. Most tests act on the billiard provider and let the
 * bound holders pass the change to the hardware service; two build a BilliardRelayLink of their
 * own on that service and read its results directly. A local TCP server stands for the relay and
 * keeps the requests the tests compare. Requests and late outcomes travel through the Qt event
 * loop, so a test has to wait or drain events before it looks at them.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include "../config/root_services_fixture.h"
#include "provider_test_support.h"
#include "settings_fixture.h"
#include "providers/billiard_relay_link.h"
#include "config/root_holders.h"
#include "core/hardware/billiard_hardware_service.h"
#include "core/services/sound_service.h"
#include "log_capture.h"
#include "providers/billiard_provider.h"
#include "providers/restaurant_provider.h"
#include "test_support.h"
#include "core/database/hospitality_store.h"

namespace {

// A lamp relay on 127.0.0.1: records the request line of every GET and answers with `status`.
// With `silent` it reads the request and never answers, as a relay that hangs.
class FakeRelay : public QObject {
public:
    FakeRelay()
    {
        // Port 0 lets the system pick a free port, which host() then reads back from the server.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // TCP may deliver the request in pieces: they are gathered per socket, and
                    // nothing is recorded until the blank line that ends the headers has come.
                    buffer[socket] += socket->readAll();
                    if (!buffer[socket].contains("\r\n\r\n"))
                        return;
                    // "GET /rpc/Switch.Set?id=1&on=true HTTP/1.1" splits into three parts, of
                    // which the first two are kept. value() gives an empty part rather than
                    // failing on a malformed line.
                    const QList<QByteArray> line = buffer[socket].left(buffer[socket].indexOf("\r\n")).split(' ');
                    requests << QString::fromLatin1(line.value(0) + ' ' + line.value(1));
                    // Tested after the request is recorded, so a hanging relay still shows what it
                    // was sent.
                    if (silent)
                        return;
                    // The status is read when the answer is written, so a test can change it
                    // between two requests. The length of 2 must match the body "{}".
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
                    // Closes only once the bytes just written have gone out.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffer;
    QStringList requests;
    int status = 200;
    bool silent = false;
};

// A port of 127.0.0.1 on which nothing listens.
quint16 closedPort()
{
    // The system gives a port that was free; the probe closes as it leaves scope, after the number
    // has been read, so the port returned no longer has a listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The leisure-table holder bound by the root's holders, as at start-up, to a hardware service
// of the test; the table "B1" hangs on the fake relay.
class BilliardRelayLinkTest : public SettingsFixture {
public:
    // Members are destroyed in reverse order, so the database, declared first, outlives the
    // providers that hold references to it. Keep a new member below whatever it refers to.
    ProviderDatabase d;
    FakeRelay relay;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<BilliardProvider> billiard;
    std::unique_ptr<SoundService> sounds;
    std::unique_ptr<SettingsProvider> settings;
    BilliardHardwareService hardware;
    std::unique_ptr<TestRootServices> root;
    std::unique_ptr<RootHolders> holders;
    RestaurantTable pool;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        clearFloorPlan(*d.db);
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("fb"), QStringLiteral("Billard")));
        pool = makeTable(QStringLiteral("b1"), QStringLiteral("fb"), QStringLiteral("B1"));
        pool.tableKind = TableKind::billiardPool;
        pool.relayType = BilliardRelayType::shellyHttp;
        pool.relayHost = relay.host();
        pool.relayChannel = 2;
        // The table is stored before loadRestaurantData() runs, so the load can find it.
        d.db->hospitality().saveTable(pool);
        restaurant = std::make_unique<RestaurantProvider>(*d.db);
        restaurant->loadRestaurantData();
        billiard = std::make_unique<BilliardProvider>(*d.db, *restaurant);
        sounds = std::make_unique<SoundService>(PlatformChannels::instance());
        SettingsProvider::Services s = services();
        // Puts the settings on the same database as the providers.
        s.database = d.db.get();
        settings = std::make_unique<SettingsProvider>(s);
        ASSERT_TRUE(settings->loadSettings().success);
        root = std::make_unique<TestRootServices>(*d.db, *settings);
        RootHolderServices bound;
        bound.restaurant = restaurant.get();
        bound.billiard = billiard.get();
        bound.sounds = sounds.get();
        bound.relays = &hardware;
        holders = std::make_unique<RootHolders>(*settings, root->with(bound));
        drainEvents();
    }

    // The holders go first, while the providers and the hardware service they were given still
    // exist.
    void TearDown() override { holders.reset(); }

    void start(const RestaurantTable& table)
    {
        billiard->startSession(table, BilliardBillingMode::hourly, std::nullopt, 0, QStringLiteral("Sara"), 0);
    }
};

TEST_F(BilliardRelayLinkTest, SessionsSwitchTheLampThroughTheRelay)
{
    start(pool);
    KAVRI_WAIT_EQ(relay.requests.size(), 1, 5000);
    // Channel 2 of the table is id=1 in the request: channels count from 1 on the table and from 0
    // on the wire.
    EXPECT_EQ(relay.requests.first(), QStringLiteral("GET /rpc/Switch.Set?id=1&on=true"));
    // Each change waits for the request of the one before, so last() can only be the request of
    // the change just made.
    billiard->pauseSession(QStringLiteral("b1"), std::nullopt, pool);
    KAVRI_WAIT_EQ(relay.requests.size(), 2, 5000);
    EXPECT_EQ(relay.requests.last(), QStringLiteral("GET /rpc/Switch.Set?id=1&on=false"));
    billiard->resumeSession(QStringLiteral("b1"), pool);
    KAVRI_WAIT_EQ(relay.requests.size(), 3, 5000);
    EXPECT_EQ(relay.requests.last(), QStringLiteral("GET /rpc/Switch.Set?id=1&on=true"));
}

TEST_F(BilliardRelayLinkTest, ARelayFailureReachesTheHolderWhenTheRelayAnswers)
{
    struct Case {
        const char* name;
        std::function<void(BilliardRelayLinkTest&)> arrange;
        QString warning;
    };
    const QList<Case> cases {
        {"status 500", [](BilliardRelayLinkTest& t) { t.relay.status = 500; }, QStringLiteral("Relay warning: B1 : Erreur Shelly HTTP 500.")},
        {"nothing listens",
         [](BilliardRelayLinkTest& t) { t.pool.relayHost = QStringLiteral("127.0.0.1:%1").arg(closedPort()); },
         QStringLiteral("Relay warning: B1 : Relais injoignable (127.0.0.1:")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The relay serves both cases, so its status is put back before each one. The table's host
        // is not: a case placed after "nothing listens" would inherit the closed port.
        relay.status = 200;
        c.arrange(*this);
        // A new capture for each case, opened before the session starts, so an earlier warning
        // cannot satisfy the wait.
        LogCapture log;
        start(pool);
        KAVRI_WAIT_TRUE(log.joined().contains(c.warning), 5000);
        // Ends the session, so that the next case starts on a table without one.
        billiard->cancelSession(QStringLiteral("b1"), QStringLiteral("Sara"), QStringLiteral("essai"), std::nullopt, pool);
        drainEvents();
    }
}

TEST_F(BilliardRelayLinkTest, ACommandOnTheWireIsPendingNeverASuccess)
{
    relay.silent = true;
    // This link has its own listener, so the outcome arrives here and not through the holders.
    BilliardRelayLink link(hardware);
    std::optional<BilliardRelays::Result> outcome;
    link.setOutcomeListener([&](const RestaurantTable& table, const BilliardRelays::Result& result) {
        EXPECT_EQ(table.name, QStringLiteral("B1"));
        outcome = result;
    });
    const BilliardRelays::Result sent = link.onSessionStarted(pool);
    EXPECT_TRUE(sent.pending);
    EXPECT_FALSE(sent.success);
    EXPECT_FALSE(sent.softwareOnly);
    // The relay never answers: the 3 s limit turns it into a failure, not a lamp left "on".
    KAVRI_WAIT_TRUE(outcome.has_value(), 8000);
    EXPECT_FALSE(outcome->success);
    EXPECT_FALSE(outcome->pending);
    // A timeout is worded like a refused connection, with the full host and port.
    EXPECT_EQ(outcome->message, QStringLiteral("Relais injoignable (") + relay.host() + QStringLiteral(")."));
}

TEST_F(BilliardRelayLinkTest, AnswersWithoutARequestComeAtOnce)
{
    BilliardRelayLink link(hardware);
    int deliveries = 0;
    link.setOutcomeListener([&](const RestaurantTable&, const BilliardRelays::Result&) { ++deliveries; });
    RestaurantTable modbus = pool;
    modbus.relayType = BilliardRelayType::modbusTcp;
    RestaurantTable noHost = pool;
    // A host made of blanks counts as no host.
    noHost.relayHost = QStringLiteral("  ");
    RestaurantTable coin = pool;
    coin.relayTriggerMode = BilliardRelayTriggerMode::coinPulse;
    RestaurantTable none = pool;
    none.relayType = BilliardRelayType::none;

    const BilliardRelays::Result unsupported = link.triggerCoinPulse(modbus);
    EXPECT_FALSE(unsupported.pending || unsupported.success);
    EXPECT_EQ(unsupported.message, QStringLiteral("Non supporté (Phase 2 — utilisez Shelly HTTP)"));
    const BilliardRelays::Result missing = link.onSessionStarted(noHost);
    EXPECT_FALSE(missing.pending || missing.success);
    EXPECT_EQ(missing.message, QStringLiteral("Adresse IP du relais non renseignée."));
    // Stopping a coin-pulse table succeeds with nothing sent, yet is not softwareOnly, which is
    // the answer for a table without a relay.
    const BilliardRelays::Result locked = link.onSessionStopped(coin);
    EXPECT_TRUE(locked.success && !locked.softwareOnly && !locked.pending);
    const BilliardRelays::Result software = link.onSessionStarted(none);
    EXPECT_TRUE(software.success && software.softwareOnly && !software.pending);
    // Drained first, so that a queued delivery would be counted before the zero is checked.
    drainEvents();
    EXPECT_EQ(deliveries, 0);
    EXPECT_TRUE(relay.requests.isEmpty());
}

TEST_F(BilliardRelayLinkTest, DisposedHoldersUnbindTheRelays)
{
    holders->dispose();
    // The session itself still goes through the provider; only its way to the lamp is cut.
    start(pool);
    drainEvents();
    EXPECT_TRUE(relay.requests.isEmpty());
}

} // namespace
