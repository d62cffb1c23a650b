#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

#include "core/hardware/serial_port_bridge.h"
#include "hardware_test_helpers.h"
#include "pseudo_terminal.h"

using namespace HardwareTest;
using Error = SerialExchangeResult::Error;

TEST(SerialPortBridge, EndpointForms)
{
    // The scheme alone makes an endpoint TCP, in either case of letters, even when its port is out
    // of range. Without the scheme a host and a usable port are both needed, so "printer:0",
    // ":4001" and "host:" do not count, and a Windows path with a colon is not mistaken for a
    // host.
    const std::pair<const char*, bool> tcp[] = {{"192.168.1.50:4001", true}, {"tcp://192.168.1.50:4001", true},
                                                {"TCP://bridge:99999", true}, {"COM3", false}, {"com3:", false},
                                                {"printer:0", false}, {":4001", false}, {"host:", false},
                                                {"C:\\ports:12", false}, {"usb-serial:0", false}, {"/dev/ttyUSB0", false},
                                                {"  ", false}};
    for (const auto& [text, expected] : tcp)
        EXPECT_EQ(SerialPortBridge::isTcpEndpoint(QString::fromLatin1(text)), expected) << text;

    // Parsing trims the outer blanks and drops the scheme, leaving the bare host and the port as a
    // number.
    EXPECT_EQ(SerialPortBridge::_parseTcpEndpoint(QStringLiteral(" tcp://192.168.1.50:4001 ")),
              std::make_optional(std::make_pair(QStringLiteral("192.168.1.50"), 4001)));
    EXPECT_EQ(SerialPortBridge::_parseTcpEndpoint(QStringLiteral("192.168.1.50:4001"))->second, 4001);
    // isTcpEndpoint accepts this form but the parser gives nothing, as 99999 is above the highest
    // port, 65535. That gap lets transact report a bad bridge address instead of a bad device
    // path.
    EXPECT_FALSE(SerialPortBridge::_parseTcpEndpoint(QStringLiteral("tcp://bridge:99999")));
    // A host made of blanks counts as no host, even with a valid port.
    EXPECT_FALSE(SerialPortBridge::_parseTcpEndpoint(QStringLiteral("tcp:// :80")));

    EXPECT_TRUE(SerialPortBridge::isAndroidUsbSerialEndpoint(QStringLiteral(" USB-Serial:0")));
    EXPECT_TRUE(SerialPortBridge::isAndroidUsbSerialEndpoint(QStringLiteral("usb-serial")));
    // The hyphen is part of the name; letter case, outer blanks and the ":0" suffix are not
    // significant.
    EXPECT_FALSE(SerialPortBridge::isAndroidUsbSerialEndpoint(QStringLiteral("usbserial")));
}

TEST(SerialPortBridge, OnlyCharacterDevicesBelowDev)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("fake-tty"));
    // Creates the file empty; the temporary QFile closes it at the end of the statement. It must
    // stay empty for the check after the refused write below.
    QFile(file).open(QIODevice::WriteOnly);
    const QString link = folder.filePath(QStringLiteral("link"));
    QFile::link(QStringLiteral("/dev/null"), link);

    EXPECT_EQ(SerialPortBridge::resolveSerialDevice(QStringLiteral("/dev/null")), QStringLiteral("/dev/null"));
    // The text starts with /dev/ but the ".." leads back to the temporary folder, so a test of the
    // prefix alone would let it through.
    EXPECT_FALSE(SerialPortBridge::resolveSerialDevice(QStringLiteral("/dev/..") + file));
    EXPECT_FALSE(SerialPortBridge::resolveSerialDevice(link)); // not named below /dev
    EXPECT_FALSE(SerialPortBridge::resolveSerialDevice(QStringLiteral("/dev/")));
    EXPECT_FALSE(SerialPortBridge::resolveSerialDevice(QStringLiteral("/dev/ttyDOESNOTEXIST")));
    // Not all POSIX systems have /dev/shm. Where it exists it offers an ordinary file that truly
    // lies below /dev, so the location is right and the kind of file alone must cause the refusal.
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        QTemporaryFile shared(QStringLiteral("/dev/shm/kavri-XXXXXX"));
        ASSERT_TRUE(shared.open());
        EXPECT_FALSE(SerialPortBridge::resolveSerialDevice(shared.fileName())); // a plain file
    }
    // The same path through the public calls: the write reports false and leaves the file
    // untouched, and transact answers with a file error rather than a timeout.
    EXPECT_FALSE(waitFor(SerialPortBridge::writeBytes(QStringLiteral("/dev/..") + file, "x", 9600, 500)));
    EXPECT_TRUE(readAll(file).isEmpty());
    const SerialExchangeResult refused = waitFor(SerialPortBridge::transact(QStringLiteral("/dev/..") + file, 9600, "W", '\n', 500));
    EXPECT_EQ(refused.error, Error::file);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("Port série POSIX invalide (")));
}

TEST(SerialPortBridge, ExchangeWithASerialDevice)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    device.answer({"ST,GS,+  1.250kg\r\nextra"});
    // The line feed is the terminator that ends the read, well before the 1800 ms limit.
    const SerialExchangeResult result = waitFor(SerialPortBridge::transact(device.slavePath(), 9600, "W\r", '\n', 1800));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.bytes, QByteArray("ST,GS,+  1.250kg\r\nextra")); // the whole chunk that held the line feed
    EXPECT_EQ(device.received(), QByteArray("W\r"));
}

TEST(SerialPortBridge, ReplyWithoutTerminatorEndsAfterSilence)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    // Neither part holds the line feed asked for, so the reply can end only by the quiet after
    // "345". Both parts must come back joined, as one reply.
    device.answer({"12", "345"}, 10);
    QElapsedTimer clock;
    clock.start();
    const SerialExchangeResult result = waitFor(SerialPortBridge::transact(device.slavePath(), 9600, "W\r", '\n', 1800));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, QByteArray("12345"));
    // Staying under 1000 ms of the 1800 allowed shows that a pause after data ends the read, not
    // the full timeout.
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(SerialPortBridge, StreamingDeviceStopsAt512Bytes)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    // No line feed here either. The first 300 bytes are below 512, the second 300 bring the total
    // to 600, so the size limit can end the read. The result is checked as a range because data
    // arrives in chunks and may pass the limit.
    device.answer({QByteArray(300, 'x'), QByteArray(300, 'y')}, 5);
    const SerialExchangeResult result = waitFor(SerialPortBridge::transact(device.slavePath(), 9600, "S\r\n", '\n', 1800));
    EXPECT_TRUE(result.ok);
    EXPECT_GE(result.bytes.size(), 512);
    EXPECT_LT(result.bytes.size(), 1200);
}

TEST(SerialPortBridge, SilentDevicesTimeOut)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    // With nothing received at all, silence is an error, unlike the pause after a partial reply.
    // The wording differs between a device and a TCP bridge, and both messages end with the
    // endpoint as it was given.
    device.answer({});
    const SerialExchangeResult serial = waitFor(SerialPortBridge::transact(device.slavePath(), 9600, "W\r", '\n', 300));
    EXPECT_EQ(serial.error, Error::timeout);
    EXPECT_EQ(serial.message, QStringLiteral("Aucune réponse reçue depuis ") + device.slavePath());

    FakeTcpPeer silent;
    const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    const SerialExchangeResult tcp = waitFor(SerialPortBridge::transact(endpoint, 9600, "W\r", '\n', 300));
    EXPECT_EQ(tcp.error, Error::timeout);
    EXPECT_EQ(tcp.message, QStringLiteral("Aucune réponse du périphérique sur ") + endpoint);
}

TEST(SerialPortBridge, ExchangeThroughATcpBridge)
{
    FakeTcpPeer bridge;
    bridge.reply = "  0.730kg\r\n";
    const SerialExchangeResult result =
        waitFor(SerialPortBridge::transact(QStringLiteral("tcp://127.0.0.1:%1").arg(bridge.port()), 9600, "S\r\n", '\n', 1800));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.bytes, QByteArray("  0.730kg\r\n"));
    // Must stop the test on failure, since the next line indexes the first connection.
    ASSERT_EQ(bridge.connections.size(), 1u);
    EXPECT_EQ(bridge.connections[0], QByteArray("S\r\n"));

    // A bridge that answers and hangs up: what came is the reply.
    FakeTcpPeer hangsUp;
    hangsUp.reply = "OK";
    hangsUp.closeAfterReply = true;
    EXPECT_EQ(waitFor(SerialPortBridge::transact(QStringLiteral("127.0.0.1:%1").arg(hangsUp.port()), 9600, "?", std::nullopt, 1800)).bytes,
              QByteArray("OK"));
}

TEST(SerialPortBridge, UnusableEndpoints)
{
    struct Case {
        QString endpoint;
        Error error;
        QString message;
    };
    const quint16 closed = closedPort();
    // Blank text, a bad bridge address and a refused connection are connection errors; a name that
    // is no device path, or a device that does not exist, is a file error.
    const Case cases[] = {
        {QStringLiteral("  "), Error::connection, QStringLiteral("Port série non configuré.")},
        {QStringLiteral("tcp://bridge:99999"), Error::connection, QStringLiteral("Adresse pont TCP série invalide : tcp://bridge:99999")},
        {QStringLiteral("COM3"), Error::file,
         QStringLiteral("Port série POSIX invalide (COM3). Attendu: /dev/cu.* ou /dev/ttyUSB* ou IP:Port.")},
        {QStringLiteral("/dev/ttyKAVRI9"), Error::file, QStringLiteral("Périphérique série introuvable : /dev/ttyKAVRI9")},
        {QStringLiteral("127.0.0.1:%1").arg(closed), Error::connection,
         QStringLiteral("Connexion impossible au pont TCP série 127.0.0.1:%1 : ").arg(closed)},
    };
    for (const Case& c : cases) {
        const SerialExchangeResult result = waitFor(SerialPortBridge::transact(c.endpoint, 9600, "W", '\n', 500));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error) << c.endpoint.toStdString();
        // Compared by prefix because the message for the refused connection goes on after the last
        // colon with a reason that can vary.
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
    }
}

TEST(SerialPortBridge, OneWayWrites)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    device.answer({}, 0, 800);
    // The payload holds control bytes and must arrive unchanged. The escape \x0C ends before the
    // H, which is no hex digit.
    EXPECT_TRUE(waitFor(SerialPortBridge::writeBytes(device.slavePath(), "\x1B@\x0CHELLO", 9600, 1200)));
    // Leaves time for the bytes to reach the far end before they are compared.
    spin(150);
    EXPECT_EQ(device.received(), QByteArray("\x1B@\x0CHELLO"));

    FakeTcpPeer bridge;
    EXPECT_TRUE(waitFor(SerialPortBridge::writeBytes(QStringLiteral("127.0.0.1:%1").arg(bridge.port()), "LINE", 9600, 1200)));
    spin(100);
    ASSERT_EQ(bridge.connections.size(), 1u);
    EXPECT_EQ(bridge.connections[0], QByteArray("LINE"));

    // Three ways to get false: a USB endpoint on this host, an empty payload even though the
    // device is valid, and a port where nobody listens.
    EXPECT_FALSE(waitFor(SerialPortBridge::writeBytes(QStringLiteral("usb-serial:0"), "x", 9600, 500)));
    EXPECT_FALSE(waitFor(SerialPortBridge::writeBytes(device.slavePath(), QByteArray(), 9600, 500)));
    EXPECT_FALSE(waitFor(SerialPortBridge::writeBytes(QStringLiteral("127.0.0.1:%1").arg(closedPort()), "x", 9600, 500)));
}

TEST(SerialPortBridge, Probe)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    FakeTcpPeer bridge;
    EXPECT_TRUE(waitFor(SerialPortBridge::probePort(device.slavePath(), 9600)));
    EXPECT_TRUE(waitFor(SerialPortBridge::probePort(QStringLiteral("127.0.0.1:%1").arg(bridge.port()), 9600)));
    EXPECT_FALSE(waitFor(SerialPortBridge::probePort(QStringLiteral("127.0.0.1:%1").arg(closedPort()), 9600)));
    EXPECT_FALSE(waitFor(SerialPortBridge::probePort(QStringLiteral(" "), 9600)));
    // Probing follows the same path rule as writing: the text begins with /dev/ but resolves
    // outside it.
    EXPECT_FALSE(waitFor(SerialPortBridge::probePort(QStringLiteral("/dev/../etc/passwd"), 9600)));
}
