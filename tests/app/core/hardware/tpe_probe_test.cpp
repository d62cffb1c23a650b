/*
 * Checks when the card terminal counts as reachable, first through the blocking probe and then
 * through the signal that TpeService emits. The first test runs probeBlocking over a table of
 * modes and links, backed by a listening socket and a pseudo terminal. The second feeds a service
 * from a map of preferences and follows isReachable() through a refused connection and a change of
 * mode.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QSignalSpy>
#include <QTcpServer>

#include "core/hardware/tpe_service.h"
#include "pseudo_terminal.h"

namespace {

quint16 closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. Once the server is closed, the number is left with
    // no listener of ours, so a connection to it is refused.
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TpeLinkSettings network(const QString& ip, quint16 port)
{
    TpeLinkSettings settings;
    settings.ipAddress = ip;
    settings.networkPort = port;
    return settings;
}

} // namespace

TEST(TpeProbe, TheTerminalAnswersWhenItsLinkOpens)
{
    QTcpServer terminal;
    ASSERT_TRUE(terminal.listen(QHostAddress::LocalHost, 0));
    PseudoTerminal serial;
    ASSERT_TRUE(serial.isValid());
    TpeLinkSettings serialLink;
    serialLink.serialPort = serial.slavePath();
    TpeLinkSettings noPort;
    noPort.serialPort = QStringLiteral("  ");
    struct Case {
        const char* what;
        TpeMode mode;
        TpeLinkSettings link;
        bool reachable;
    };
    // The unset and blank addresses are paired with the port that does listen, so their false
    // answer comes from the address and not from a missing listener.
    const Case cases[] = {
        {"manual, whatever the address", TpeMode::manual, network(QStringLiteral("0.0.0.0"), 1), true},
        {"network, listening", TpeMode::network, network(QStringLiteral("127.0.0.1"), terminal.serverPort()), true},
        {"network, nobody there", TpeMode::network, network(QStringLiteral("127.0.0.1"), closedPort()), false},
        {"network, unset address", TpeMode::network, network(QStringLiteral("0.0.0.0"), terminal.serverPort()), false},
        {"network, blank address", TpeMode::network, network(QStringLiteral("  "), terminal.serverPort()), false},
        {"serial, a port that opens", TpeMode::serial, serialLink, true},
        {"serial, no port", TpeMode::serial, noPort, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TpeService::probeBlocking(c.mode, c.link), c.reachable) << c.what;
}

TEST(TpeProbe, TheProbePublishesItsAnswerFromTheStoredSettings)
{
    QVariantMap stored{{QStringLiteral("tpe_mode"), QStringLiteral("network")},
                       {QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1")},
                       {QStringLiteral("tpe_network_port"), int(closedPort())}};
    TpeService service;
    service.setPreferenceAccess([&](const QString& key) { return stored.value(key); },
                                [&](const QString& key, const QVariant& value) { stored.insert(key, value); });
    // The service starts out as reachable, which makes the false answer below a real change.
    EXPECT_TRUE(service.isReachable());
    QSignalSpy published(&service, &TpeService::reachabilityChanged);
    service.probeTpeStatus();
    // The answer may come before the call returns (a refused connection is quick).
    KAVRI_WAIT_EQ(published.count(), 1, 5000);
    EXPECT_FALSE(service.isReachable());
    // takeFirst also empties the spy, so the next wait for a count of 1 can only be met by a new
    // signal.
    EXPECT_EQ(published.takeFirst().at(0).toBool(), false);
    // Back to manual: the mode change probes again and the terminal counts as answering.
    service.setTpeMode(TpeMode::manual);
    KAVRI_WAIT_EQ(published.count(), 1, 5000);
    EXPECT_TRUE(service.isReachable());
}
