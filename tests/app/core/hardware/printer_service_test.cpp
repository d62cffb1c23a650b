/*
 * Drives PrinterService over its network, USB and spooler routes, with loopback sockets as
 * printers, plain files as USB devices and shell scripts as lp and lpstat. The fixture gives the
 * service a reader over its `settings` field, so a test changes the route by editing that field
 * between two calls. Results that come as futures go through waitFor first; what was really
 * delivered is then read from the peer's connections, the device file or the script's log.
 * Messages are compared word for word, or by their start where system text may follow. Text
 * cleaning, result merging and the test ticket are static and are called on the class itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>

#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using namespace HardwareTest;

namespace {

// GoogleTest builds a new fixture for each test, so folder, settings, spooler scripts and the
// service's connection state never carry over from one test to the next.
class PrinterServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda returns a copy of `settings` as it stands at the time of the call, so a test
        // may change a field after SetUp and the next read sees it.
        service.setSettingsReader([this] { return settings; });
        // Only the path is set. The folder does not exist until a test creates it, which is how
        // the USB route finds no device by default.
        service.setUsbDeviceFolder(folder.filePath(QStringLiteral("usb")));
        // Neither program exists until installSpooler writes it. A test that skips that call runs
        // with a spooler that cannot be started.
        service.setSpoolerPrograms(folder.filePath(QStringLiteral("lp")), folder.filePath(QStringLiteral("lpstat")));
    }

    // lpstat lists Office and Kitchen, Kitchen is the default; lp logs its arguments, the
    // job file's mode and its bytes, and fails on the copy numbered `failOn`.
    void installSpooler(int failOn = 0, bool noPrinters = false)
    {
        // With noPrinters only the listing fails; `lpstat -d` still names Kitchen. Tests of an
        // empty spooler therefore show that a default name alone is not enough. In the normal list
        // Kitchen is reported as disabled and is still expected among the printers.
        const QByteArray list = noPrinters ? "exit 1\n" : "printf 'printer Office is idle.\\nprinter Kitchen disabled since x\\n'\n";
        ASSERT_TRUE(writeScript(folder.filePath(QStringLiteral("lpstat")),
                                "if [ \"$1\" = \"-d\" ]; then echo 'system default destination: Kitchen'; exit 0; fi\n" + list));
        // Both files outlive a second installSpooler in the same test: the scripts are rewritten,
        // but the count and the log go on from where they were.
        const QString log = folder.filePath(QStringLiteral("lp.log"));
        const QString counter = folder.filePath(QStringLiteral("lp.count"));
        // The count starts at 1, so failOn 0 never matches. A failing call exits before it logs,
        // so the log holds only copies that went through, each as one line of arguments and mode
        // followed by the bytes. The blanks around the error text let a test check trimming. The
        // two-string arg fills %1 and %2 in one pass, leaving %3 for failOn.
        ASSERT_TRUE(writeScript(folder.filePath(QStringLiteral("lp")),
                                QStringLiteral("n=$(cat '%1' 2>/dev/null || echo 0); n=$((n+1)); echo $n > '%1'\n"
                                               "if [ $n -eq %3 ]; then echo ' lp: paper jam ' >&2; exit 3; fi\n"
                                               "echo \"$1 $2 $3 $4 $5 $(stat -c %a \"$5\")\" >> '%2'\n"
                                               "cat \"$5\" >> '%2'; echo >> '%2'\n")
                                    .arg(counter, log)
                                    .arg(failOn)
                                    .toUtf8()));
    }

    QTemporaryDir folder;
    // Declared before the service and so destroyed after it, because the reader set in SetUp
    // refers to this field for as long as the service exists.
    PrinterSettings settings;
    PrinterService service;
};

} // namespace

TEST_F(PrinterServiceTest, NetworkPrinterReceivesEveryCopyOnOneConnection)
{
    FakeTcpPeer printer;
    // The last argument is the number of copies: "ABC" twice must arrive as "ABCABC", back to back
    // with nothing in between.
    const PrinterResult result = waitFor(service.printOverNetwork(QStringLiteral("127.0.0.1"), printer.port(), "ABC", 2));
    ASSERT_TRUE(result.success) << result.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(result.destination, QStringLiteral("Réseau (127.0.0.1:%1)").arg(printer.port()));
    spin(100);
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("ABCABC"));

    // No copy: the printer is still reached, nothing is written, and it counts as printed.
    EXPECT_TRUE(waitFor(service.printOverNetwork(QStringLiteral("127.0.0.1"), printer.port(), "ABC", 0)).success);
    spin(100);
    // The peer keeps its earlier connections, so the job without copies is the second entry, at
    // index 1.
    ASSERT_EQ(printer.connections.size(), 2u);
    EXPECT_TRUE(printer.connections[1].isEmpty());
}

// A printer that takes one connection at a time and is slow to take a big job (a raster
// ticket): two jobs for it at once (a ticket for each kitchen station, both printing on the
// receipt printer) go one after the other, and both are printed.
TEST_F(PrinterServiceTest, TwoJobsForOnePrinterGoOneAfterTheOther)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
    // A printer's small receive buffer, taken by each connection it accepts: a big job cannot
    // be handed over in full while the printer does not read.
    const int small = 16384;
    // Set on the listening socket before any client connects, because accepted sockets take their
    // buffer size from it.
    ASSERT_EQ(::setsockopt(int(printer.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    // The printer's head is busy a moment with each job before it takes more than a little of
    // it: a job's sender is still held then, and a second connection meanwhile is a second job
    // sent at the same time.
    bool busy = false;
    // Once true it stays true, so one overlap at any moment is still visible when the test ends.
    bool overlapped = false;
    // Counts connections accepted and not yet disconnected. The final wait needs it back at 0,
    // since the last bytes are collected in the disconnected handler.
    int open = 0;
    QList<QByteArray> received;
    QObject::connect(&printer, &QTcpServer::newConnection, &printer, [&] {
        // One newConnection signal may stand for several waiting clients, so the loop takes them
        // until none is left.
        while (QTcpSocket* socket = printer.nextPendingConnection()) {
            // Must be read before `busy` is set on the next line; the other way round, each
            // connection would count as overlapping with itself.
            overlapped = overlapped || busy;
            busy = true;
            ++open;
            // The handlers keep an index and not a reference to the entry, because appending the
            // second job may move the list's elements.
            const qsizetype index = received.size();
            received.append(QByteArray());
            // Qt stops taking data from the system once 4096 bytes are waiting unread. The
            // system's receive buffer then fills up and TCP holds the sender back.
            socket->setReadBufferSize(4096);
            // After 300 ms a size of 0 lifts the limit, and readAll empties what had gathered so
            // that reading resumes. With the socket as context object, the timer cannot fire on a
            // deleted socket.
            QTimer::singleShot(300, socket, [&busy, &received, socket, index] {
                busy = false;
                socket->setReadBufferSize(0);
                received[index] += socket->readAll();
            });
            // Bytes that arrive while the head is busy stay in the socket's buffer; the timer's
            // readAll collects them later.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&busy, &received, socket, index] {
                if (!busy)
                    received[index] += socket->readAll();
            });
            // Takes whatever came in together with the close before the socket is scheduled for
            // deletion; without this read the tail of a job could be lost from the count.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [&, socket, index] {
                received[index] += socket->readAll();
                --open;
                socket->deleteLater();
            });
        }
    });
    // 16777216 bytes against a requested receive buffer of 16384: most of the job has to wait
    // until the printer reads.
    const QByteArray job(16 * 1024 * 1024, 'K');
    // Both jobs are requested before either is waited for, so they are pending together. Waiting
    // for `bar` first does not put them in order; the service has to do that.
    QFuture<PrinterResult> bar = service.printOverNetwork(QStringLiteral("127.0.0.1"), printer.serverPort(), job);
    QFuture<PrinterResult> kitchen = service.printOverNetwork(QStringLiteral("127.0.0.1"), printer.serverPort(), job);
    EXPECT_TRUE(waitFor(bar).success);
    EXPECT_TRUE(waitFor(kitchen).success);
    // The futures tell only that the sender is done. The received sizes are final once both
    // connections have closed, which gets up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2 && open == 0; }, 10000));
    EXPECT_FALSE(overlapped);
    // The job is one repeated letter, so the size is what tells a complete job from a cut one.
    EXPECT_EQ(received.at(0).size(), job.size());
    EXPECT_EQ(received.at(1).size(), job.size());
}

TEST_F(PrinterServiceTest, UnreachableNetworkPrinterGivesTheFrenchMessage)
{
    // The port comes from closedPort, so the attempt ends in a connection error. Only the start
    // and the end of the message are pinned; the reason between them is left open.
    const quint16 port = closedPort();
    const PrinterResult result = waitFor(service.printOverNetwork(QStringLiteral("127.0.0.1"), port, "ABC"));
    ASSERT_FALSE(result.success);
    const QString message = result.errorMessage.value_or(QString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau 127.0.0.1:%1 : ").arg(port)));
    EXPECT_TRUE(message.endsWith(QStringLiteral("\nVérifiez l'adresse IP et la connexion réseau.")));
}

// A printer that takes the connection and hangs up (or resets it) without reading: the system
// took the bytes, the printer did not, so the ticket must come back unprinted for the queue.
TEST_F(PrinterServiceTest, APrinterThatHangsUpWithoutReadingHasNotPrinted)
{
    // Two ways of hanging up: abort drops the connection at once, disconnectFromHost closes it in
    // the normal order. Both must give the same result, a failure with the unreachable-printer
    // message.
    for (const bool reset : {true, false}) {
        QTcpServer printer;
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&printer, &QTcpServer::newConnection, &printer, [&printer, reset] {
            while (QTcpSocket* socket = printer.nextPendingConnection()) {
                if (reset)
                    socket->abort();
                else
                    socket->disconnectFromHost();
            }
        });
        // The hang-up can land before or after the sender's 2000 bytes are written, so the outcome
        // is checked five times for each way of closing.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const PrinterResult result =
                waitFor(service.printOverNetwork(QStringLiteral("127.0.0.1"), printer.serverPort(), QByteArray(2000, 'R')));
            EXPECT_FALSE(result.success) << (reset ? "reset" : "closed") << " attempt " << attempt;
            EXPECT_TRUE(result.errorMessage.value_or(QString())
                            .startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau 127.0.0.1:%1 : ").arg(printer.serverPort())));
        }
    }

    // One that keeps the line open after our end of the job has the bytes: printed.
    QTcpServer holding;
    ASSERT_TRUE(holding.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&holding, &QTcpServer::newConnection, &holding, [&holding] {
        while (QTcpSocket* socket = holding.nextPendingConnection())
            socket->setReadBufferSize(1); // never reaches our end, so never closes
    });
    // The counterpart of the loop above: this peer never closes its side, so a job has to end as
    // printed without waiting for the printer to hang up.
    const PrinterResult held = waitFor(service.printOverNetwork(QStringLiteral("127.0.0.1"), holding.serverPort(), QByteArray(2000, 'R')));
    EXPECT_TRUE(held.success) << held.errorMessage.value_or(QString()).toStdString();
}

TEST_F(PrinterServiceTest, RoutingReadsTheTypeTrimmedAndWithoutCase)
{
    FakeTcpPeer printer;
    // The type is compared without its outer blanks and in any case, and the address below is
    // trimmed too; otherwise this job would not reach the peer.
    settings.printerType = QStringLiteral("  Network ");
    settings.printerIp = QStringLiteral(" 127.0.0.1 ");
    settings.printerPort = printer.port();
    EXPECT_TRUE(waitFor(service.sendBytesToPrinter("X")).success);
    spin(100);
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("X"));

    // Overrides win over the settings.
    FakeTcpPeer other;
    // Only port and copies are overridden. Type and address still come from the settings, so "Y"
    // goes three times to the same host on the other port.
    PrintOverrides overrides;
    overrides.printerPortOverride = other.port();
    overrides.copies = 3;
    EXPECT_TRUE(waitFor(service.sendBytesToPrinter("Y", overrides)).success);
    spin(100);
    ASSERT_EQ(other.connections.size(), 1u);
    EXPECT_EQ(other.connections[0], QByteArray("YYY"));

    // An empty address is "not configured": nothing is sent.
    settings.printerIp = QStringLiteral("  ");
    // Two blanks trim to nothing, which counts as no address even though the port is still valid.
    // The address quoted in the message is part of its fixed wording, not a value read from the
    // settings.
    const PrinterResult unconfigured = waitFor(service.sendBytesToPrinter("X"));
    EXPECT_FALSE(unconfigured.success);
    EXPECT_TRUE(unconfigured.errorMessage->startsWith(
        QStringLiteral("L'adresse IP de l'imprimante réseau (192.168.1.200) n'a pas été configurée.\n")));

    // USB in capitals goes to the device folder (none here); any other type goes to the spooler.
    settings.printerType = QStringLiteral("USB");
    EXPECT_TRUE(waitFor(service.sendBytesToPrinter("X")).errorMessage->startsWith(QStringLiteral("Aucune imprimante thermique USB")));
    // The scripts are written only now, so the earlier steps of this test had no spooler to fall
    // back on.
    installSpooler();
    // A type the service does not know prints through the spooler here, whereas
    // testPrinterConnection looks for USB devices for the same word. Keep the difference in mind
    // when adding a type.
    settings.printerType = QStringLiteral("bluetooth");
    const PrinterResult spooled = waitFor(service.sendBytesToPrinter("X"));
    EXPECT_TRUE(spooled.success);
    EXPECT_EQ(spooled.destination, QStringLiteral("Kitchen"));
}

TEST_F(PrinterServiceTest, UsbPrinterDeviceFilesAndPathChoice)
{
    const QString usb = folder.filePath(QStringLiteral("usb"));
    QDir().mkpath(usb);
    EXPECT_TRUE(service.getAvailableUsbPrinters().isEmpty());
    // Created in the order lp1, lp0 so that the expected lp0, lp1 proves sorting; hiddev0 proves
    // that other device names are filtered out. Ordinary files do as devices because their content
    // can be read back.
    for (const char* name : {"lp1", "lp0", "hiddev0"}) {
        QFile file(usb + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString lp0 = usb + QStringLiteral("/lp0");
    const QString lp1 = usb + QStringLiteral("/lp1");
    EXPECT_EQ(service.getAvailableUsbPrinters(), QStringList({lp0, lp1}));

    struct Case {
        std::optional<QString> requested;
        QString configured;
        QString expected;
    };
    // Order of choice: the requested path, trimmed, if it is present; then the configured one,
    // trimmed; then the first device. In the second case lp7 is not in the list, so lp1 from the
    // settings wins. In the third nothing is requested and lp9 is absent, so lp0 is taken.
    const Case cases[] = {{QStringLiteral(" ") + lp1 + QStringLiteral(" "), lp0, lp1},
                          {QStringLiteral("/dev/usb/lp7"), QStringLiteral(" ") + lp1, lp1},
                          {std::nullopt, QStringLiteral("/dev/usb/lp9"), lp0}};
    for (const Case& c : cases)
        EXPECT_EQ(PrinterService::resolveUsbDevicePath({lp0, lp1}, c.requested, c.configured), c.expected);

    // Two copies of "AB" are written as "ABAB" to the requested device; lp0 staying empty shows
    // that no other device was touched.
    const PrinterResult result = waitFor(service.printOverUsb("AB", 2, lp1));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.destination, lp1);
    EXPECT_EQ(readAll(lp1), QByteArray("ABAB"));
    EXPECT_TRUE(readAll(lp0).isEmpty());

    // A device that cannot be opened (a dangling link: the adapter went away).
    const QString lp2 = usb + QStringLiteral("/lp2");
    // The link's target folder does not exist either, so even an open that may create files fails.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone/lp")), lp2));
    const PrinterResult failed = waitFor(service.printOverUsb("AB", 1, lp2));
    EXPECT_FALSE(failed.success);
    EXPECT_TRUE(failed.errorMessage->startsWith(QStringLiteral("Erreur d'accès au port USB : ")));
}

TEST_F(PrinterServiceTest, SpoolerListsPrintersAndTheDefault)
{
    installSpooler();
    // The order is that of the lpstat output, not alphabetical, and a printer reported as disabled
    // is kept.
    EXPECT_EQ(waitFor(service.getAvailableSystemPrinters()), QStringList({QStringLiteral("Office"), QStringLiteral("Kitchen")}));
    EXPECT_EQ(waitFor(service.getDefaultSystemPrinter()), std::optional<QString>(QStringLiteral("Kitchen")));

    // A program that cannot start is not reported as an error by these two queries: the list is
    // empty and the default has no value.
    service.setSpoolerPrograms(folder.filePath(QStringLiteral("lp")), folder.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(waitFor(service.getAvailableSystemPrinters()).isEmpty());
    EXPECT_EQ(waitFor(service.getDefaultSystemPrinter()), std::nullopt);
}

TEST_F(PrinterServiceTest, SpoolerJobUsesAPrivateTemporaryFileAndFallsBackToTheDefault)
{
    installSpooler();
    const PrinterResult named = waitFor(service.printOverSystem("RAW", QStringLiteral(" Office "), 1));
    ASSERT_TRUE(named.success) << named.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(named.destination, QStringLiteral("Office"));

    // "Absent" is not among the listed printers, so the job goes to the default one and the result
    // names the printer really used.
    const PrinterResult fallback = waitFor(service.printOverSystem("RAW", QStringLiteral("Absent"), 1));
    EXPECT_EQ(fallback.destination, QStringLiteral("Kitchen"));

    // Each job adds two lines, arguments then bytes, so entries 0 and 1 belong to Office and
    // entries 2 and 3 to Kitchen.
    const QStringList log = QString::fromUtf8(readAll(folder.filePath(QStringLiteral("lp.log")))).split(QLatin1Char('\n'));
    ASSERT_GE(log.size(), 4);
    // Six fields: -d, the printer, -o, raw, the job file and its mode. The split relies on a
    // temporary path without blanks.
    const QStringList call = log[0].split(QLatin1Char(' '));
    ASSERT_EQ(call.size(), 6);
    EXPECT_EQ(call.mid(0, 4), QStringList({QStringLiteral("-d"), QStringLiteral("Office"), QStringLiteral("-o"), QStringLiteral("raw")}));
    // Owner may read and write, nobody else. The script notes the mode while lp runs, because the
    // file no longer exists once the future is done.
    EXPECT_EQ(call[5], QStringLiteral("600"));
    const QString jobFile = call[4];
    EXPECT_TRUE(QFileInfo(jobFile).fileName().startsWith(QStringLiteral("pos_receipt_")));
    // The first 8 of the clock's 13 digits change only every 100 seconds, so a name built from the
    // current time in milliseconds would contain them and be caught here.
    EXPECT_FALSE(QFileInfo(jobFile).fileName().contains(QString::number(QDateTime::currentMSecsSinceEpoch()).left(8)));
    EXPECT_FALSE(QFile::exists(jobFile));
    EXPECT_EQ(log[1], QStringLiteral("RAW"));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("-d Kitchen ")));
}

TEST_F(PrinterServiceTest, FailingCopyStopsTheJob)
{
    // The second of three copies exits with code 3. The count of 2 shows that the third was never
    // started, and the single log entry is the first copy, since the failing call logs nothing.
    installSpooler(2);
    const PrinterResult result = waitFor(service.printOverSystem("R", QStringLiteral("Office"), 3));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.errorMessage, QStringLiteral("Erreur spouleur CUPS (code 3) : lp: paper jam"));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("lp.count"))).trimmed(), QByteArray("2"));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("lp.log"))).count("-d Office"), 1);

    // The default query still answers Kitchen, but with no printer in the list the job is refused
    // before anything is sent to lp.
    installSpooler(0, true);
    const PrinterResult none = waitFor(service.printOverSystem("R", QString(), 1));
    EXPECT_TRUE(none.errorMessage->startsWith(QStringLiteral("Aucune imprimante système n'est installée")));

    installSpooler();
    // Here lpstat works and lp does not exist. A program that never started has no exit code, so
    // the message differs from the paper jam one and names the printer instead.
    service.setSpoolerPrograms(folder.filePath(QStringLiteral("no-lp")), folder.filePath(QStringLiteral("lpstat")));
    const PrinterResult notStarted = waitFor(service.printOverSystem("R", QStringLiteral("Office"), 1));
    EXPECT_TRUE(notStarted.errorMessage->startsWith(QStringLiteral("Échec de transmission au spouleur système (Office) : ")));
}

TEST_F(PrinterServiceTest, ProbeFollowsTheTransportAndPublishesChanges)
{
    // Attached before the first probe, so that the first change of state is counted as well.
    QSignalSpy changes(&service, &PrinterService::statusChanged);
    installSpooler();
    settings.printerType = QStringLiteral("system");
    EXPECT_TRUE(waitFor(service.probePrinterStatus()));
    EXPECT_TRUE(service.isPrinterConnected());

    settings.printerType = QStringLiteral("network");
    settings.printerIp = QStringLiteral("127.0.0.1");
    settings.printerPort = closedPort();
    EXPECT_TRUE(waitFor(service.probePrinterStatus())); // unreachable, but the spooler has printers

    // USB has no such fallback: the spooler still lists printers, yet the absent device folder
    // makes the probe false.
    settings.printerType = QStringLiteral("usb");
    EXPECT_FALSE(waitFor(service.probePrinterStatus()));

    settings.printerType = QStringLiteral("system");
    // A disabled print mode wins over the transport; the same system type was reported as
    // connected at the start of the test.
    settings.printMode = QStringLiteral("disabled");
    EXPECT_FALSE(waitFor(service.probePrinterStatus()));
    EXPECT_FALSE(service.isPrinterConnected());
    // Four probes gave true, true, false, false. Only the first true and the first false differ
    // from the state before them, so two signals are expected.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(changes[0][0].toBool());
    EXPECT_FALSE(changes[1][0].toBool());

    FakeTcpPeer printer;
    // With the spooler emptied, true can only come from the network peer. It also shows that
    // preview mode still probes the printer.
    installSpooler(0, true);
    settings.printMode = QStringLiteral("preview");
    settings.printerType = QStringLiteral("network");
    settings.printerPort = printer.port();
    EXPECT_TRUE(waitFor(service.probePrinterStatus()));
}

TEST(PrinterText, SanitizeForPrinter)
{
    struct Case {
        QString text;
        QString fallback;
        QString expected;
    };
    // Runs of blanks, tabs and line breaks become one space and the ends are trimmed. Signs such
    // as the euro or the ellipsis are spelled out, while accented letters stay. Control bytes
    // vanish without leaving a space, so "sel" and "p" join up. The fallback is used when nothing
    // printable remains. The explicit length is needed because the text contains a NUL.
    const Case cases[] = {
        {QStringLiteral("  Crème   brûlée\n à l’œuf – 5€… "), {}, QStringLiteral("Crème brûlée à l'oeuf - 5EUR...")},
        {QStringLiteral("“Œuvre” — x"), {}, QStringLiteral("\"OEuvre\" - x")},
        {QStringLiteral("شاي 🍵"), QStringLiteral("Article"), QStringLiteral("Article")},
        {QString(), QStringLiteral("KAVRI POS"), QStringLiteral("KAVRI POS")},
        // A note typed or received with printer commands in it: the commands vanish.
        {QString::fromLatin1("Sans sel\x1Bp\x00\x19\xFA\x1DV0\x07\x10\x14\x01\x00\x05", 20), {}, QStringLiteral("Sans selp\u00FAV0")},
        {QStringLiteral("a\tb\r\nc"), {}, QStringLiteral("a b c")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrinterService::sanitizeForPrinter(c.text, c.fallback), c.expected) << c.text.toStdString();
}

TEST(PrinterResults, CombineStationResults)
{
    EXPECT_EQ(PrinterService::_combineStationResults({}, QStringLiteral("Aucun poste")).destination, QStringLiteral("Aucun poste"));

    // One failed station fails the whole. Equal messages appear once, a failure without a message
    // gets the generic text, and the station that did print is not mentioned.
    const PrinterResult failed = PrinterService::_combineStationResults(
        {PrinterResult::error(QStringLiteral("Hors ligne")), PrinterResult::ok(QStringLiteral("Bar")),
         PrinterResult::error(QStringLiteral("Hors ligne")), PrinterResult{}},
        QString());
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.errorMessage, QStringLiteral("Hors ligne | Erreur impression poste"));

    // Names are kept in the order of their first appearance; the repeated Bar and the blank name
    // drop out.
    const PrinterResult printed = PrinterService::_combineStationResults(
        {PrinterResult::ok(QStringLiteral("Bar")), PrinterResult::ok(QStringLiteral("Bar")), PrinterResult::ok(QStringLiteral(" ")),
         PrinterResult::ok(QStringLiteral("Grill"))},
        QString());
    EXPECT_EQ(printed.destination, QStringLiteral("Bar, Grill"));
    EXPECT_EQ(PrinterService::_combineStationResults({PrinterResult::ok(QString())}, QString()).destination,
              QStringLiteral("Postes cuisine imprimés"));
}

TEST_F(PrinterServiceTest, CashDrawerPulseAndNoSaleAudit)
{
    // Spelled out in full because the delivery check at the end of this test compares with the
    // method's own output and would follow any change to it.
    EXPECT_EQ(PrinterService::getCashDrawerPulseBytes(),
              bytes({27, 112, 0, 25, 250, 27, 112, 1, 25, 250, 16, 20, 1, 0, 5, 7}));

    QStringList audit;
    // Adds a fourth entry only when an authorising name is passed, so the list of three expected
    // below also proves that this name was empty.
    service.setAuditLogger([&](const QString& action, const QString& details, const QString& user, const QString& authorizedBy) {
        audit << action << details << user;
        if (!authorizedBy.isEmpty())
            audit << authorizedBy;
    });
    FakeTcpPeer printer;
    settings.printerType = QStringLiteral("network");
    settings.printerIp = QStringLiteral("127.0.0.1");
    settings.printerPort = printer.port();

    settings.cashDrawerEnabled = false;
    const PrinterResult refused = waitFor(service.openCashDrawer(false, true, QStringLiteral("Amina")));
    EXPECT_EQ(refused.errorMessage, QStringLiteral("Tiroir-caisse désactivé dans les paramètres."));
    EXPECT_TRUE(audit.isEmpty());
    // Leaves time for an unwanted connection to show up before the check that there is none.
    spin(50);
    EXPECT_TRUE(printer.connections.empty());

    // cashDrawerEnabled is still false: the first argument, now true, is what gets past it. A
    // blank user name is logged as "Caissier".
    EXPECT_TRUE(waitFor(service.openCashDrawer(true, true, QStringLiteral("   "))).success);
    EXPECT_EQ(audit, QStringList({QStringLiteral("drawer_open"), QStringLiteral("Ouverture manuelle du tiroir-caisse sans vente"),
                                  QStringLiteral("Caissier")}));
    spin(100);
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], PrinterService::getCashDrawerPulseBytes());
}

TEST_F(PrinterServiceTest, PreferredWidthIsStoredAsText)
{
    QVariantMap store;
    service.setPreferenceAccess([&](const QString& key) { return store.value(key); },
                                [&](const QString& key, const QVariant& value) { store.insert(key, value); });
    // Nothing is stored yet, so the width falls back to 80 mm.
    EXPECT_EQ(service.getPreferredWidth(), PaperSizeWidth::mm80);
    service.setPreferredWidth(PaperSizeWidth::mm58);
    EXPECT_EQ(store.value(QStringLiteral("printer_width")), QVariant(QStringLiteral("58mm")));
    EXPECT_EQ(service.getPreferredWidth(), PaperSizeWidth::mm58);
    // A stored text that matches no known width is treated like an absent one, not rounded to the
    // nearest paper.
    store.insert(QStringLiteral("printer_width"), QStringLiteral("57mm"));
    EXPECT_EQ(service.getPreferredWidth(), PaperSizeWidth::mm80);
}

TEST_F(PrinterServiceTest, ConnectionTestOfTheEditedSettings)
{
    QSignalSpy status(&service, &PrinterService::statusChanged);
    // No spooler printer at all.
    PrinterResult result = waitFor(service.testPrinterConnection({}, 9100, QStringLiteral(" system "), {}));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.errorMessage->startsWith(QStringLiteral("Aucune imprimante système n'est détectée dans Windows/OS.\n")));

    installSpooler();
    // A listed name is used as it is; an unknown or empty one is replaced by the default, and the
    // message names the replacement.
    const struct {
        const char* requested;
        const char* shown;
    } names[] = {{"Office", "Office"}, {"Absent", "Kitchen"}, {"", "Kitchen"}};
    for (const auto& name : names) {
        result = waitFor(service.testPrinterConnection({}, 9100, QStringLiteral("system"), QString::fromLatin1(name.requested)));
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.destination, QStringLiteral("Imprimante système '%1' détectée et prête.").arg(QLatin1String(name.shown)));
    }
    EXPECT_TRUE(service.isPrinterConnected());
    // The first test failed and left the state at false, then three succeeded. Only the first
    // success changes the state, hence a single signal.
    ASSERT_EQ(status.count(), 1);

    FakeTcpPeer printer;
    result = waitFor(service.testPrinterConnection(QStringLiteral(" 127.0.0.1 "), printer.port(), QStringLiteral("network"), {}));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.destination, QStringLiteral("Connexion réseau établie avec succès (127.0.0.1:%1)").arg(printer.port()));
    // The peer may not have registered the connection yet, so either no entry or an entry without
    // bytes is accepted.
    EXPECT_TRUE(printer.connections.empty() || printer.connections[0].isEmpty()); // nothing is printed

    const quint16 closed = closedPort();
    result = waitFor(service.testPrinterConnection(QStringLiteral("127.0.0.1"), closed, QStringLiteral("network"), {}));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(service.isPrinterConnected());
    const QString error = result.errorMessage.value_or(QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Impossible de joindre l'imprimante réseau à 127.0.0.1:%1 : ").arg(closed)));
    // The hint appears because the spooler scripts are still installed. It names Office, the first
    // printer listed, not the default Kitchen.
    EXPECT_TRUE(error.endsWith(QStringLiteral("\nVérifiez le câble Ethernet/Wi-Fi et l'adresse IP.\n\nConseil : Une imprimante locale "
                                              "USB/Windows est détectée ('Office'). Vous pouvez basculer en mode 'Pilote "
                                              "Windows/USB' dans les options d'impression.")))
        << error.toStdString();
    result = waitFor(service.testPrinterConnection(QStringLiteral("  "), 9100, QStringLiteral("network"), {}));
    EXPECT_EQ(result.errorMessage, QStringLiteral("L'adresse IP de l'imprimante réseau n'est pas configurée."));

    // "usb" and any other type look for USB devices.
    for (const QString& type : {QStringLiteral("usb"), QStringLiteral("bluetooth")}) {
        result = waitFor(service.testPrinterConnection({}, 9100, type, {}));
        EXPECT_TRUE(result.errorMessage->startsWith(QStringLiteral("Aucune imprimante thermique USB ESC/POS détectée sur les ports locaux.\n"
                                                                   "Connectez l'imprimante")));
    }
}

TEST_F(PrinterServiceTest, HardwareTestTicket)
{
    // A fixed date and time is passed in, so the date line can be compared as text.
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 30, 15));
    QByteArray bytes = PrinterService::buildTestReceiptBytes(PaperSizeWidth::mm58, false, now);
    EXPECT_TRUE(bytes.startsWith("\x1B@"));
    EXPECT_TRUE(bytes.contains("\x1C.KAVRI POS\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Date/Heure : 05/01/2026 09:30:15\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Format     : 58 mm (Compact)\n"));
    EXPECT_TRUE(bytes.contains("\x1C.Plateforme : LINUX\n"));
    // The literal is split because "a2" would otherwise be read as further hex digits of the
    // escape.
    EXPECT_TRUE(bytes.contains(QByteArray("\x1B" "a2\x1C.Droite\n")));
    // The byte 0x0A is the length of what follows: "{B" and eight characters make 10. It has to
    // change together with the text.
    EXPECT_TRUE(bytes.contains("\x1Dk\x49\x0A{BKAVRI123"));
    EXPECT_TRUE(bytes.endsWith("\x1C.Imprimante operationnelle !\n\n\n"));
    bytes = PrinterService::buildTestReceiptBytes(PaperSizeWidth::mm80, true, now);
    EXPECT_TRUE(bytes.contains("\x1C.Format     : 80 mm (Standard POS)\n"));
    EXPECT_TRUE(bytes.endsWith("\x1DV0"));

    // The edited settings are used, not the stored ones.
    FakeTcpPeer printer;
    // The stored type points to the spooler, which has no scripts in this test, so success can
    // only come from the values passed in the call.
    settings.printerType = QStringLiteral("system");
    const PrinterResult result = waitFor(service.printTestReceipt(PaperSizeWidth::mm80, QStringLiteral("127.0.0.1"), printer.port(),
                                                                  QStringLiteral("network"), {}));
    EXPECT_TRUE(result.success);
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_TRUE(printer.connections[0].contains("TEST D'IMPRESSION MATERIEL"));
}
