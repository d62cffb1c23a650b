/*
 * Runs BilliardHardwareService against a small HTTP server on the loopback address, then compares
 * the request lines that arrived and the messages returned. Server and test share one thread, so a
 * call's future must be waited for with waitFor, which lets the server answer meanwhile.
 * relayTable builds the table that decides the protocol, the channel and whether the lamp is
 * switched or pulsed. Other cases need no server, because they end before a request is sent.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "core/hardware/billiard_hardware_service.h"
#include "hardware_test_helpers.h"

namespace {

// A relay on 127.0.0.1: records the path and query of every GET and answers with `status`.
class FakeRelay : public QObject {
public:
    FakeRelay()
    {
        // Port 0 lets the system pick a free one, so parallel runs do not collide; host() must
        // therefore ask the server for the real number.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in several pieces, so bytes are gathered per socket
                    // until the blank line that ends the headers. A GET has no body to wait for
                    // after it.
                    buffer[socket] += socket->readAll();
                    if (!buffer[socket].contains("\r\n\r\n"))
                        return;
                    // "GET /relay/4/on HTTP/1.1" splits into three parts and the first two are
                    // kept. value() returns an empty array for a missing part, so a malformed line
                    // does not crash.
                    const QList<QByteArray> requestLine = buffer[socket].left(buffer[socket].indexOf("\r\n")).split(' ');
                    requests << QString::fromLatin1(requestLine.value(0) + ' ' + requestLine.value(1));
                    // `status` is read when the answer is written, so a test can change it between
                    // two calls. The length of 2 matches the "{}" body.
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
                    // Closes only after the written bytes have gone out, so the client still gets
                    // the whole answer.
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
};

// By default the table is on channel 1 and switches its lamp on and off; a test names only what
// differs.
RestaurantTable relayTable(BilliardRelayType type, const QString& host, qint64 channel = 1,
                           BilliardRelayTriggerMode mode = BilliardRelayTriggerMode::lampOnOff)
{
    RestaurantTable table;
    table.name = QStringLiteral("Billard 3");
    table.relayType = type;
    table.relayHost = host;
    table.relayChannel = channel;
    table.relayTriggerMode = mode;
    return table;
}

} // namespace

TEST(BilliardRelay, AddressesAndChannels)
{
    EXPECT_EQ(BilliardHardwareService::_normalizeBaseUrl(QStringLiteral(" 192.168.1.60/ ")), QStringLiteral("http://192.168.1.60"));
    EXPECT_EQ(BilliardHardwareService::_normalizeBaseUrl(QStringLiteral("https://relay.local//")), QStringLiteral("https://relay.local"));
    EXPECT_EQ(BilliardHardwareService::_normalizeBaseUrl(QStringLiteral("http://10.0.0.2:8080")), QStringLiteral("http://10.0.0.2:8080"));
    // Tables number channels from 1 and Shelly from 0, so 2 becomes 1. The result is held between
    // 0 and 31: -3 gives 0 and 40 gives 31.
    for (const auto& [channel, id] : {std::pair<qint64, int>{1, 0}, {0, 0}, {-3, 0}, {2, 1}, {40, 31}})
        EXPECT_EQ(BilliardHardwareService::shellyChannelId(channel), id) << channel;
}

TEST(BilliardRelay, RequestsAndTheirResults)
{
    FakeRelay relay;
    BilliardHardwareService service;
    using HardwareTest::waitFor;

    // The added slash must not double up with the path of the request. Channel 2 goes out as id=1,
    // while the message keeps the number the user entered.
    BilliardHardwareResult result = waitFor(service.onSessionStarted(relayTable(BilliardRelayType::shellyHttp, relay.host() + "/", 2)));
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.softwareOnly);
    EXPECT_EQ(result.message, QStringLiteral("Lampe allumée via Shelly (canal 2)."));
    result = waitFor(service.onSessionStopped(relayTable(BilliardRelayType::shellyHttp, relay.host(), 2)));
    EXPECT_EQ(result.message, QStringLiteral("Lampe éteinte via Shelly (canal 2)."));
    // toggle_after=1 makes the Shelly switch back by itself after one second, so the pulse needs
    // one request and no second call to turn it off.
    result = waitFor(service.triggerCoinPulse(relayTable(BilliardRelayType::shellyHttp, relay.host(), 1)));
    EXPECT_EQ(result.message, QStringLiteral("Impulsion Shelly envoyée (canal 1)."));
    // A custom relay gets the channel unshifted in its path: 4 stays /relay/4/on.
    result = waitFor(service.onSessionStarted(relayTable(BilliardRelayType::customHttp, relay.host(), 4)));
    EXPECT_EQ(result.message, QStringLiteral("Relais canal 4 → ON."));
    result = waitFor(service.onSessionStopped(relayTable(BilliardRelayType::customHttp, relay.host(), 4)));
    EXPECT_EQ(result.message, QStringLiteral("Relais canal 4 → OFF."));
    // A coin-pulse table pulses on start and sends nothing on stop.
    const RestaurantTable coin = relayTable(BilliardRelayType::customHttp, relay.host(), 4, BilliardRelayTriggerMode::coinPulse);
    result = waitFor(service.onSessionStarted(coin));
    EXPECT_EQ(result.message, QStringLiteral("Impulsion HTTP envoyée (canal 4)."));
    result = waitFor(service.onSessionStopped(coin));
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.softwareOnly);
    EXPECT_EQ(result.message, QStringLiteral("Verrouillage interne actif (mode impulsion)."));
    // Each call was waited for before the next, so the order is fixed. Seven calls left six
    // requests: the stop of the coin table added none.
    EXPECT_EQ(relay.requests, (QStringList{
                                  QStringLiteral("GET /rpc/Switch.Set?id=1&on=true"),
                                  QStringLiteral("GET /rpc/Switch.Set?id=1&on=false"),
                                  QStringLiteral("GET /rpc/Switch.Set?id=0&on=true&toggle_after=1"),
                                  QStringLiteral("GET /relay/4/on"),
                                  QStringLiteral("GET /relay/4/off"),
                                  QStringLiteral("GET /relay/4/pulse"),
                              }));

    relay.status = 404;
    result = waitFor(service.setRelayState(relayTable(BilliardRelayType::shellyHttp, relay.host()), true));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Erreur Shelly HTTP 404."));
    relay.status = 500;
    result = waitFor(service.triggerCoinPulse(relayTable(BilliardRelayType::customHttp, relay.host())));
    EXPECT_EQ(result.message, QStringLiteral("Erreur relais HTTP 500."));

    const QString closed = QStringLiteral(" 127.0.0.1:%1 ").arg(HardwareTest::closedPort());
    result = waitFor(service.setRelayState(relayTable(BilliardRelayType::customHttp, closed), false));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Relais injoignable (") + closed.trimmed() + QStringLiteral(")."));
}

TEST(BilliardRelay, TablesThatSendNothing)
{
    BilliardHardwareService service;
    using HardwareTest::waitFor;
    // A table without a relay is a success, flagged softwareOnly so that a caller can tell it from
    // a lamp really switched.
    BilliardHardwareResult result = waitFor(service.onSessionStarted(relayTable(BilliardRelayType::none, QString())));
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.softwareOnly);
    EXPECT_EQ(result.message, QStringLiteral("Mode logiciel seul (aucun relais configuré)."));
    // Modbus is refused in both trigger modes. The second table has no address either, so this
    // also fixes the order of the checks: the unsupported type is reported before the missing
    // address.
    for (const auto& table : {relayTable(BilliardRelayType::modbusTcp, QStringLiteral("127.0.0.1:502")),
                              relayTable(BilliardRelayType::modbusTcp, QString(), 1, BilliardRelayTriggerMode::coinPulse)}) {
        result = waitFor(service.onSessionStarted(table));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, QStringLiteral("Non supporté (Phase 2 — utilisez Shelly HTTP)"));
    }
    result = waitFor(service.triggerCoinPulse(relayTable(BilliardRelayType::modbusTcp, QString())));
    EXPECT_EQ(result.message, QStringLiteral("Non supporté (Phase 2 — utilisez Shelly HTTP)"));
    RestaurantTable noHost = relayTable(BilliardRelayType::shellyHttp, QStringLiteral("  "));
    // Clears the blanks set just above, so the case tried is an absent address and not an empty
    // one.
    noHost.relayHost.reset();
    result = waitFor(service.setRelayState(noHost, true));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Adresse IP du relais non renseignée."));
}
