/*
 * Checks the dialogue with a card terminal: building the request frame, reading replies, and whole
 * exchanges over TCP and a serial line. framed() wraps a payload the way the parser expects it,
 * with a right or a wrong check byte. Network exchanges run on a worker thread, because the
 * simulated terminal needs the event loop of the test thread to answer. Serial exchanges block the
 * test thread itself and talk to a PseudoTerminal prepared beforehand. The tests hold to one rule
 * throughout: a damaged, cut or missing reply is never an approval.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <QtConcurrent>

#include "core/hardware/tpe_service.h"
#include "hardware_test_helpers.h"
#include "pseudo_terminal.h"
#include "utils/rounding.h"

namespace {

QByteArray framed(const QByteArray& payload, bool goodLrc = true)
{
    QByteArray frame("\x02" + payload + "\x03");
    // mid(1) drops the leading 02, so the check byte covers the payload and the closing 03. XOR
    // with a non-zero value always changes it, which guarantees a mismatch when goodLrc is false.
    frame.append(char(TpeService::computeConcertLrc(frame.mid(1)) ^ (goodLrc ? 0 : 0x5A)));
    return frame;
}

} // namespace

TEST(TpeService, RequestFrameAndItsCheckByte)
{
    // The last byte, 46, equals the XOR of everything after the leading 02 up to and including 03.
    // In hex, the eleven digits give 37, the C brings it to 74, the three characters of 504 to 45,
    // and the 03 to 46.
    EXPECT_EQ(TpeService::buildConcertFrame(QStringLiteral("504"), 12.50).toHex(' '),
              QByteArray("02 30 31 30 30 30 30 30 31 32 35 30 43 35 30 34 03 46"));
    EXPECT_TRUE(TpeService::buildConcertFrame(QStringLiteral("504"), 0.125).contains("000000013C"));
    EXPECT_TRUE(TpeService::buildConcertFrame(QStringLiteral("504"), 1000000).contains("0100000000C"));
    // The terminal takes the centimes the ticket prints, also for an amount that its multiplying
    // by 100 would lift onto the half-centime (a half-price 5.35, 1.005, 0.015).
    for (const double amount : { 5.35 * 0.5, 1.005, 10.005, 0.015, 0.125, 19.99 * 3 }) {
        // The expected digits come from the same rounding as the printed text. For 0.125 that is
        // "0.13", then "013" without the point, then "00000013" once padded to eight digits.
        const QString printed = Rounding::fixedText(amount, 2).remove(QLatin1Char('.'));
        EXPECT_TRUE(TpeService::buildConcertFrame(QStringLiteral("504"), amount).contains(printed.rightJustified(8, u'0').toLatin1() + 'C'))
            << Rounding::fixedText(amount, 2).toStdString();
    }
    EXPECT_EQ(tpeModeFromString(QStringLiteral("ip")), TpeMode::network);
    // An unknown mode name falls back to manual instead of failing.
    EXPECT_EQ(tpeModeFromString(QStringLiteral("autre")), TpeMode::manual);
}

TEST(TpeService, RepliesAreReadWithoutInventingCodes)
{
    const TpeTransactionResult keyed = TpeService::parseConcertResponse(framed("REP=00;AUTH=A1B2C3;REF=X9Y8Z7"), QStringLiteral("NET"), true);
    EXPECT_TRUE(keyed.approved);
    EXPECT_EQ(keyed.authorizationCode.value_or(QString()), QStringLiteral("A1B2C3"));
    EXPECT_EQ(keyed.transactionReference.value_or(QString()), QStringLiteral("X9Y8Z7"));
    const TpeTransactionResult refused = TpeService::parseConcertResponse(framed("STATUS: 05"), QStringLiteral("NET"), true);
    EXPECT_FALSE(refused.approved);
    EXPECT_EQ(refused.errorMessage.value_or(QString()), QStringLiteral("Transaction refusée par le TPE (Code: 05)."));
    // A reply without any key is accepted, but the authorization code and the reference stay
    // empty: the parser must not fill them with made-up values.
    const TpeTransactionResult bare = TpeService::parseConcertResponse(framed("ok"), QStringLiteral("NET"), true);
    EXPECT_TRUE(bare.approved);
    EXPECT_FALSE(bare.authorizationCode.has_value());
    EXPECT_FALSE(bare.transactionReference.has_value());
    // The payload says REP=00, which would be an approval, so the refusal can only come from the
    // wrong check byte.
    EXPECT_FALSE(TpeService::parseConcertResponse(framed("REP=00", false), QStringLiteral("NET"), true).approved);
    // Here the bytes stop right at 03. A missing check byte has its own message, distinct from
    // that of a wrong one.
    EXPECT_EQ(TpeService::parseConcertResponse(QByteArray("\x02REP=00\x03"), QStringLiteral("NET"), true).errorMessage.value_or(QString()),
              QStringLiteral("Trame TPE incomplète : octet LRC manquant après ETX."));
}

TEST(TpeService, ANetworkTerminalWithABadCheckByteIsAskedAgainThenRefused)
{
    QTcpServer terminal;
    ASSERT_TRUE(terminal.listen(QHostAddress::LocalHost, 0));
    int naks = 0;
    QObject::connect(&terminal, &QTcpServer::newConnection, &terminal, [&] {
        QTcpSocket* socket = terminal.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            const QByteArray in = socket->readAll();
            naks += int(in.count('\x15'));
            // Each request and each NAK gets the same acknowledged frame with a wrong check byte,
            // so asking again can never succeed and the service has to give up by itself.
            if (in.startsWith('\x02') || in.contains('\x15'))
                socket->write(QByteArray("\x06") + framed("REP=00;AUTH=ZZZ999", false));
        });
    });
    TpeLinkSettings settings;
    settings.ipAddress = QStringLiteral("127.0.0.1");
    settings.networkPort = terminal.serverPort();
    settings.timeoutSeconds = 20;
    QFutureWatcher<TpeTransactionResult> watcher;
    // The spy is attached before setFuture, so the finished signal cannot be missed. The exchange
    // runs on another thread while done.wait() keeps this thread's event loop turning, without
    // which the server above would never accept or reply.
    QSignalSpy done(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(QtConcurrent::run([settings] { return TpeService::processNetworkBlocking(settings, 10); }));
    ASSERT_TRUE(done.wait(20000));
    const TpeTransactionResult result = watcher.result();
    EXPECT_FALSE(result.approved);
    EXPECT_TRUE(result.errorMessage.value_or(QString()).startsWith(QStringLiteral("Erreur de contrôle LRC TPE (reçu 0x")));
    // The result can be ready before the last NAK has been read by the terminal's socket, hence
    // the wait instead of a direct comparison.
    KAVRI_WAIT_EQ(naks, 3, 5000);
}

TEST(TpeService, TheConnectionTestReachesTheTerminalWithTheValuesBeingEdited)
{
    QTcpServer terminal;
    ASSERT_TRUE(terminal.listen(QHostAddress::LocalHost, 0));
    const int port = terminal.serverPort();
    // Runs the asynchronous test to its end and returns its result. The parameters keep the order
    // of testConnection, so the baud rate comes first even for a network test.
    const auto test = [](int baud, const QString& ip, TpeMode mode, int p, const QString& serial) {
        QFutureWatcher<TpeTestResult> watcher;
        QSignalSpy done(&watcher, &QFutureWatcherBase::finished);
        watcher.setFuture(TpeService::testConnection(baud, ip, mode, p, serial));
        EXPECT_TRUE(done.wait(10000));
        return watcher.result();
    };

    TpeTestResult reached = test(9600, QStringLiteral(" 127.0.0.1 "), TpeMode::network, port, QString());
    EXPECT_TRUE(reached.success);
    // The address was passed with spaces around it and the message shows it without them.
    EXPECT_EQ(reached.message, QStringLiteral("Connexion TCP établie avec succès avec le TPE (127.0.0.1:%1). Le terminal bancaire est prêt pour les encaissements.")
                                   .arg(port));
    EXPECT_TRUE(reached.latencyMs.has_value());
    // The terminal saw the connection.
    KAVRI_WAIT_TRUE(terminal.hasPendingConnections(), 5000);

    // Closing the server keeps the port number but removes the listener, so the same address now
    // leads to a refusal.
    terminal.close();
    const TpeTestResult refused = test(9600, QStringLiteral("127.0.0.1"), TpeMode::network, port, QString());
    EXPECT_FALSE(refused.success);
    EXPECT_TRUE(refused.message.startsWith(QStringLiteral("Impossible de joindre le TPE sur 127.0.0.1:%1 (").arg(port))) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.endsWith(QStringLiteral("). Vérifiez que le TPE est allumé, relié au même réseau, et que la liaison caisse est activée.")));
    // A refused connection still reports a latency because an attempt was made. With a blank
    // address, below, nothing is tried and the latency stays empty.
    EXPECT_TRUE(refused.latencyMs.has_value());

    const TpeTestResult noAddress = test(9600, QStringLiteral("  "), TpeMode::network, port, QString());
    EXPECT_EQ(noAddress.message, QStringLiteral("Adresse IP du TPE non renseignée."));
    EXPECT_FALSE(noAddress.latencyMs.has_value());
    // Manual mode has no link to open, so it succeeds with an empty address and port 0.
    EXPECT_TRUE(test(9600, QString(), TpeMode::manual, 0, QString()).success);

    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath().isEmpty());
    const TpeTestResult serial = test(115200, QString(), TpeMode::serial, 0, pty.slavePath());
    EXPECT_TRUE(serial.success) << serial.message.toStdString();
    EXPECT_EQ(serial.message, QStringLiteral("Port série TPE ") + pty.slavePath() + QStringLiteral(" (115200 bauds) ouvert et prêt pour le protocole Concert / CMI."));
    const TpeTestResult missing = test(9600, QString(), TpeMode::serial, 0, QStringLiteral("/dev/kavri-no-such-port"));
    EXPECT_EQ(missing.message, QStringLiteral("Impossible d'ouvrir le port série TPE /dev/kavri-no-such-port (9600 bauds). Vérifiez le câble USB/RS-232 et le numéro de port COM."));
    EXPECT_EQ(test(9600, QString(), TpeMode::serial, 0, QStringLiteral(" ")).message, QStringLiteral("Port série TPE non renseigné."));
}

// A wait typed in weeks (a field takes any figure) is a long wait, not an overflow: the
// serial exchange gets its answer, here that the port is not there.
TEST(TpeService, AVeryLongSerialWaitIsStillAWait)
{
    TpeLinkSettings settings;
    settings.serialPort = QStringLiteral("/dev/kavri-no-such-terminal");
    // In milliseconds this is 3,000,000,000, above the 2,147,483,647 that a signed 32-bit integer
    // can hold. The port does not exist, so the test does not wait that long.
    settings.timeoutSeconds = 3000000;
    const TpeTransactionResult result = TpeService::processSerialBlocking(settings, 10);
    EXPECT_FALSE(result.approved);
    EXPECT_FALSE(result.errorMessage.value_or(QString()).isEmpty());
}

// A serial terminal acknowledges the request at once, then answers when the customer has
// typed the code, well after the line fell silent: its answer is the one that counts, not the
// acknowledgement alone (taken as "no answer", the cashier would charge the card again).
TEST(TpeService, ASerialTerminalThatAcknowledgesFirstIsWaitedFor)
{
    struct Case {
        const char* name;
        QList<QByteArray> sent;
        int timeoutSeconds;
        bool approved;
        QString message;
    };
    // The last case sends the acknowledgement and nothing more, with a wait of one second to keep
    // the test short. Its empty message marks it for the timeout check below, since that text
    // contains the port path, known only at run time.
    const Case cases[] = {
        {"approved", {QByteArray("\x06"), framed("REP=00;AUTH=A1B2C3;REF=X9Y8Z7")}, 10, true, QString()},
        {"declined", {QByteArray("\x06"), framed("REP=51")}, 10, false, QStringLiteral("Transaction refusée par le TPE (Code: 51).")},
        {"never paid", {QByteArray("\x06")}, 1, false, QString()},
    };
    for (const Case& c : cases) {
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.isValid());
        // The answers must be set up before the exchange, because processSerialBlocking holds this
        // thread until it has a result.
        terminal.answer(c.sent, 600, 4000);
        TpeLinkSettings settings;
        settings.serialPort = terminal.slavePath();
        settings.timeoutSeconds = c.timeoutSeconds;
        const TpeTransactionResult result = TpeService::processSerialBlocking(settings, 12.5);
        EXPECT_EQ(result.approved, c.approved) << c.name << ": " << result.errorMessage.value_or(QString()).toStdString();
        if (c.approved) {
            EXPECT_EQ(result.authorizationCode.value_or(QString()), QStringLiteral("A1B2C3")) << c.name;
            // After an approval the service acknowledges the terminal's frame, so the last byte
            // the terminal receives is 06.
            KAVRI_WAIT_TRUE(terminal.received().endsWith('\x06'), 5000);
        } else if (!c.message.isEmpty()) {
            EXPECT_EQ(result.errorMessage.value_or(QString()), c.message) << c.name;
        } else {
            EXPECT_EQ(result.errorMessage.value_or(QString()),
                      QStringLiteral("Délai d'attente dépassé sur le TPE série (") + terminal.slavePath()
                          + QStringLiteral("). Aucun retour du terminal."))
                << c.name;
        }
        // The request must come first on the line, before any acknowledgement. It is checked in
        // all three cases, the timeout included.
        EXPECT_TRUE(terminal.received().startsWith(TpeService::buildConcertFrame(QStringLiteral("504"), 12.5))) << c.name;
    }
}

// A frame cut short (the terminal opened it and never closed it) says nothing sure: "RC=05"
// cut after its first digit would read as an approval. Unframed replies stay readable.
TEST(TpeService, AFrameCutShortIsNoApproval)
{
    struct Case {
        const char* name;
        QByteArray reply;
        bool approved;
    };
    // The second case already contains REP=00 and part of an authorization code, yet it is refused
    // as well: without the closing 03 the reader cannot tell how much is missing.
    const Case cases[] = {
        {"declined, cut", QByteArray("\x06\x02RC=0", 6), false},
        {"approved, cut", QByteArray("\x06\x02REP=00;AUTH=A1B2", 19), false},
        {"unframed", QByteArray("\x06REP=00;AUTH=A1B2C3", 20), true},
    };
    for (const Case& c : cases) {
        HardwareTest::FakeTcpPeer terminal;
        terminal.reply = c.reply;
        // The terminal hangs up after its bytes, so nothing can complete the frame later. For the
        // unframed reply nothing else marks the end of the text.
        terminal.closeAfterReply = true;
        TpeLinkSettings settings;
        settings.ipAddress = QStringLiteral("127.0.0.1");
        settings.networkPort = terminal.port();
        settings.timeoutSeconds = 10;
        const TpeTransactionResult result =
            HardwareTest::waitFor(QtConcurrent::run([settings] { return TpeService::processNetworkBlocking(settings, 10); }));
        EXPECT_EQ(result.approved, c.approved) << c.name << ": " << result.errorMessage.value_or(QString()).toStdString();
        if (!c.approved) {
            // The message names the missing ETX, not the check byte, which tells a cut frame from
            // one that is complete but damaged.
            EXPECT_EQ(result.errorMessage.value_or(QString()), QStringLiteral("Trame TPE incomplète : ETX manquant.")) << c.name;
        }
    }

    // On the serial line the terminal is asked for its frame again (NAK), as for a missing LRC.
    PseudoTerminal serial;
    ASSERT_TRUE(serial.isValid());
    serial.answer({QByteArray("\x06\x02RC=0", 6)}, 0, 3000);
    TpeLinkSettings settings;
    settings.serialPort = serial.slavePath();
    settings.timeoutSeconds = 1;
    // The terminal sends nothing better after the NAK, so the exchange must end without an
    // approval once its one-second wait is over.
    EXPECT_FALSE(TpeService::processSerialBlocking(settings, 10).approved);
    KAVRI_WAIT_TRUE(serial.received().contains('\x15'), 5000);
}
