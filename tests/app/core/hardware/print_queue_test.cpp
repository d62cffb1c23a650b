/*
 * Covers the print queue's rules with an in-memory job store: how a job is filled in, which jobs
 * are listed, when they are retried, rerouted or dropped, and how the form of a target chooses a
 * network printer or the spooler. Jobs go to fake printers on the loopback address or to small
 * scripts standing in for the lp programs. Results arrive through the event loop, so tests wait on
 * futures, closed connections or a short spin before they read the store. The store, not the
 * queue's list, is the reference for a job's final state, as printed jobs leave that list.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>

#include "core/hardware/print_job_store.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"
#include "test_support.h"

using namespace HardwareTest;

namespace {

// The queue is the last member and so is destroyed first, while the printer service and the store
// it points to still exist. Moving it up would leave it with dangling references during teardown.
class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.printerType = QStringLiteral("network");
        settings.printerIp = QStringLiteral("127.0.0.1");
        settings.printerPort = printer.port();
        printerService.setSettingsReader([this] { return settings; });
        queue.setStore(&store);
    }

    // Looks among all jobs, printed ones included, and returns a copy. An absent job gives
    // nullopt, so a caller that uses -> must know that the job is still stored.
    std::optional<PrintJob> stored(const QString& id) const
    {
        for (const PrintJob& job : store.allJobs())
            if (job.id == id)
                return job;
        return std::nullopt;
    }

    QString target(quint16 port) const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    FakeTcpPeer printer;
    PrinterSettings settings;
    PrinterService printerService;
    InMemoryPrintJobStore store;
    PrintQueueService queue { printerService };
};

// A printer that takes a connection but not the job on it until the test lets it: it then
// reads the job whole, or refuses it (the connection reset).
class HeldPrinter {
public:
    HeldPrinter()
    {
        _server.listen(QHostAddress::LocalHost, 0);
        // Accepted connections inherit this small receive buffer from the listening socket.
        // Together with the read limit below it keeps a large job stuck on the sender's side; with
        // default sizes more of the job would slip through before release().
        const int small = 16384;
        ::setsockopt(int(_server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        // The lambda keeps a pointer to this object; the server member prevents copying, so that
        // pointer stays valid as long as the server does.
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            // One signal can stand for several waiting connections, hence the loop.
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                // Qt stops reading from the socket once 4096 bytes are waiting, so the kernel
                // buffers fill and the sender is held back.
                socket->setReadBufferSize(4096);
                // The server owns the sockets and may delete one at any time; a QPointer then
                // turns null, which release() checks.
                _sockets << socket;
            }
        });
    }

    quint16 port() const { return _server.serverPort(); }
    bool connected() const { return !_sockets.isEmpty(); }
    qsizetype received() const { return _received; }

    // Ends the wait for the connections accepted so far: true reads the job to its end, false
    // drops the connection with the job unfinished. Connections accepted later stay held.
    void release(bool take)
    {
        for (const QPointer<QTcpSocket>& socket : std::as_const(_sockets)) {
            if (!socket)
                continue;
            if (!take) {
                socket->abort();
                continue;
            }
            QTcpSocket* open = socket;
            // Connected before the first read so that bytes arriving later are counted. The socket
            // is also the context object, so the lambda goes away with it.
            QObject::connect(open, &QTcpSocket::readyRead, open, [this, open] { _received += open->readAll().size(); });
            // Zero lifts the limit. The bytes already buffered were announced before the handler
            // existed, so they are read here by hand; this also lets the socket go on reading.
            open->setReadBufferSize(0);
            _received += open->readAll().size();
        }
    }

private:
    QTcpServer _server;
    QList<QPointer<QTcpSocket>> _sockets;
    qsizetype _received = 0;
};

} // namespace

TEST_F(PrintQueueTest, EnqueueKeepsTheBytesAndRaisesTheCount)
{
    QSignalSpy counts(&queue, &PrintQueueService::failedCountChanged);
    // Each blank argument shows its default: a blank type becomes "receipt", a blank reference
    // becomes none, a null target becomes the main printer's label. The error text is trimmed.
    const PrintJob job = queue.enqueueFailedJob("\x1B@ticket", QStringLiteral("  "), QStringLiteral(" Bourrage "),
                                                QStringLiteral("   "), QString());
    EXPECT_EQ(job.job_type, QStringLiteral("receipt"));
    EXPECT_EQ(job.target_printer, QStringLiteral("Imprimante Principale"));
    EXPECT_EQ(job.order_ref, std::nullopt);
    EXPECT_EQ(job.last_error, QStringLiteral("Bourrage"));
    EXPECT_EQ(job.status, QStringLiteral("failed"));
    EXPECT_EQ(job.retry_count, 0);
    // A UUID written without braces: 32 hex digits and 4 hyphens.
    EXPECT_EQ(job.id.size(), 36);
    // The payload is stored as base64 so that control bytes survive as text: the first three bytes
    // 1B 40 74 give "G0B0", and all 8 bytes give 12 characters with one "=".
    EXPECT_EQ(job.payload_base64, QStringLiteral("G0B0aWNrZXQ="));
    EXPECT_EQ(stored(job.id)->rawBytes(), QByteArray("\x1B@ticket"));
    EXPECT_EQ(queue.failedCountNotifier(), 1);
    ASSERT_EQ(counts.count(), 1);

    // An empty payload is accepted and counted like any other job.
    EXPECT_TRUE(queue.enqueueFailedJob({}, QStringLiteral("kitchen"), {}, QStringLiteral("T4"), QStringLiteral("Bar")).payload_base64.isEmpty());
    EXPECT_EQ(queue.failedCount(), 2);
}

TEST_F(PrintQueueTest, ListsTheHundredOldestWaitingJobs)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < 150; ++i) {
        PrintJob job;
        job.id = QString::number(i);
        job.created_at = start.addSecs(150 - i); // inserted newest first
        // Job 149 has the earliest date but is printed, so it must not be listed. Of the 149 that
        // wait, the hundred oldest are 148 down to 49.
        job.status = i == 149 ? QStringLiteral("printed") : QStringLiteral("failed");
        store.upsertPrintJob(job);
    }
    // The jobs were written straight to the store and no listener is attached, so the queue has to
    // be told to reload.
    queue.refresh();
    ASSERT_EQ(queue.jobs().size(), 100);
    EXPECT_EQ(queue.jobs().first().id, QStringLiteral("148"));
    // The count follows the capped list: 100, not the 149 jobs waiting in the store.
    EXPECT_EQ(queue.failedCount(), 100);
}

// After a long outage a hundred older jobs have no attempts left: the newer ticket is still
// listed and retried when the printer is back.
TEST_F(PrintQueueTest, AHundredWornOutJobsDoNotHideANewerOne)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < 100; ++i) {
        PrintJob worn;
        worn.id = QStringLiteral("worn-%1").arg(i);
        worn.created_at = start.addSecs(i);
        worn.status = QStringLiteral("failed");
        // These jobs sit exactly at the limit and are older than the fresh one, so a cap applied
        // by age alone would fill the list with them.
        worn.retry_count = PrintQueueService::kMaxAttempts;
        worn.target_printer = target(closedPort());
        store.upsertPrintJob(worn);
    }
    const PrintJob fresh = queue.enqueueFailedJob("CUISINE", {}, {}, {}, target(printer.port()));
    // One job printed: the worn-out ones are passed over and the fresh one is found behind them.
    EXPECT_EQ(waitFor(queue.retryEligibleJobs()), 1);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("CUISINE"));
    EXPECT_EQ(stored(fresh.id)->status, QStringLiteral("printed"));
}

TEST_F(PrintQueueTest, RetryPrintsOrRecordsTheFailure)
{
    const PrintJob ok = queue.enqueueFailedJob("RECU", {}, {}, {}, target(printer.port()));
    EXPECT_TRUE(waitFor(queue.retryJob(ok.id)));
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("RECU"));
    EXPECT_EQ(stored(ok.id)->status, QStringLiteral("printed"));
    EXPECT_EQ(stored(ok.id)->last_error, QString());
    EXPECT_EQ(queue.failedCount(), 0);

    const quint16 closed = closedPort();
    const PrintJob failing = queue.enqueueFailedJob("RECU", {}, {}, {}, target(closed));
    EXPECT_FALSE(waitFor(queue.retryJob(failing.id)));
    EXPECT_EQ(stored(failing.id)->status, QStringLiteral("failed"));
    // A failed attempt puts the job back to "failed", adds one to its count and records an error
    // naming the target.
    EXPECT_EQ(stored(failing.id)->retry_count, 1);
    EXPECT_EQ(stored(failing.id)->last_error, QStringLiteral("Imprimante indisponible (%1).").arg(target(closed)));

    // The default target is the main printer of the settings; an empty payload counts as printed.
    const PrintJob main = queue.enqueueFailedJob("MAIN", {}, {}, {}, QStringLiteral("receipt"));
    EXPECT_TRUE(waitFor(queue.retryJob(main.id)));
    // The target is a closed port, yet the retry succeeds: with nothing to send, no connection is
    // tried.
    const PrintJob empty = queue.enqueueFailedJob({}, {}, {}, {}, target(closed));
    EXPECT_TRUE(waitFor(queue.retryJob(empty.id)));
    // The fake printer's connections add up over the test: the first ticket and MAIN make 2, and
    // the empty job adds none.
    ASSERT_TRUE(printer.waitForClosed(2));
    ASSERT_EQ(printer.connections.size(), 2u);
    EXPECT_EQ(printer.connections[1], QByteArray("MAIN"));
    EXPECT_FALSE(waitFor(queue.retryJob(QStringLiteral("absent"))));
}

// The cashier's retry of a job that the automatic run is sending (whose answer only comes back
// through the event loop) is refused: the ticket prints once.
TEST_F(PrintQueueTest, AJobBeingSentIsNotSentAgain)
{
    const PrintJob job = queue.enqueueFailedJob("RECU", {}, {}, {}, target(printer.port()));
    QFuture<bool> first = queue.retryJob(job.id);
    // Both calls are made before the event loop runs again, so the first attempt is still open
    // when the second is asked for.
    QFuture<bool> second = queue.retryJob(job.id);
    EXPECT_TRUE(waitFor(first));
    EXPECT_FALSE(waitFor(second));
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(stored(job.id)->status, QStringLiteral("printed"));
    // The refused retry is not counted as an attempt.
    EXPECT_EQ(stored(job.id)->retry_count, 1);
}

// Another printer picked while an attempt is on its way to the old one is kept: the ticket goes
// there once that attempt has failed, and is not sent a second time when it printed.
TEST_F(PrintQueueTest, AJobReroutedWhileBeingSentGoesToTheNewPrinterIfTheOldOneFailed)
{
    FakeTcpPeer rescue;
    // A job too big to be handed over before its printer reads it: its attempt is on its way
    // until the old printer takes it or refuses it.
    const QByteArray ticket(8 * 1024 * 1024, 'R');
    for (const bool oldPrinterWorks : { false, true }) {
        SCOPED_TRACE(oldPrinterWorks ? "the old printer takes it" : "the old printer refuses it");
        HeldPrinter old;
        // The rescue printer serves both rounds and already holds a connection from the first, so
        // later checks compare with this starting number.
        const int before = int(rescue.connections.size());
        const PrintJob job = queue.enqueueFailedJob(ticket, {}, {}, {}, target(old.port()));
        QFuture<bool> running = queue.retryJob(job.id);
        // Rerouting must happen during the attempt; without this wait the old printer might not
        // have been reached yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return old.connected(); }, 10000));
        // False means that nothing was printed by this call; the new target is stored all the
        // same, as the next check shows.
        EXPECT_FALSE(waitFor(queue.rerouteJob(job.id, target(rescue.port())))) << "sent later, not now";
        EXPECT_EQ(stored(job.id)->target_printer, target(rescue.port()));
        old.release(oldPrinterWorks);
        EXPECT_EQ(waitFor(running), oldPrinterWorks);
        if (oldPrinterWorks) {
            // A second send would have started as the attempt ended, the job back to "retrying".
            EXPECT_EQ(stored(job.id)->status, QStringLiteral("printed")) << "printed once";
            ASSERT_TRUE(QTest::qWaitFor([&] { return old.received() == ticket.size(); }, 10000));
            EXPECT_EQ(int(rescue.connections.size()), before);
        } else {
            // The first future ends with the failed attempt. The second send follows on its own,
            // so the test waits for the status instead of a future.
            KAVRI_WAIT_TRUE(stored(job.id)->status == QLatin1String("printed"), 10000);
            ASSERT_TRUE(rescue.waitForClosed(before + 1));
            EXPECT_EQ(rescue.connections.back().size(), ticket.size());
            // One attempt on the old printer and one on the new: both count.
            EXPECT_EQ(stored(job.id)->retry_count, 2);
        }
    }
}

TEST_F(PrintQueueTest, AutomaticRetryStopsAfterFiveAttempts)
{
    const PrintJob failing = queue.enqueueFailedJob("A", {}, {}, {}, target(closedPort()));
    const PrintJob printable = queue.enqueueFailedJob("B", {}, {}, {}, target(printer.port()));
    // Set before the runtime starts, so that the timer uses the short interval from its first
    // tick.
    queue.setAutoRetryInterval(30);
    queue.initRuntime(true);
    EXPECT_TRUE(queue.isAutoRetryRunning());
    QDeadlineTimer deadline(10000);
    // Waits for both outcomes, the failing job at its limit and the other one printed; the
    // deadline keeps a broken retry from hanging the test.
    while (!deadline.hasExpired() && (stored(failing.id)->retry_count < PrintQueueService::kMaxAttempts
                                      || stored(printable.id)->status != QLatin1String("printed")))
        spin(20);
    spin(200); // further ticks change nothing
    queue.stopAutoRetry();
    // Lets an attempt still under way when the timer stopped finish before the results are read.
    spin(100);
    EXPECT_EQ(stored(printable.id)->status, QStringLiteral("printed"));
    EXPECT_EQ(stored(failing.id)->retry_count, PrintQueueService::kMaxAttempts);
    EXPECT_EQ(stored(failing.id)->status, QStringLiteral("failed"));
    EXPECT_EQ(queue.failedCount(), 1); // still listed for a retry by hand
    // Asking directly instead of through the timer does not get round the limit.
    EXPECT_EQ(waitFor(queue.retryEligibleJobs()), 0);
    EXPECT_EQ(stored(failing.id)->retry_count, PrintQueueService::kMaxAttempts);
}

TEST_F(PrintQueueTest, JobsInterruptedDuringARetryAreRetriedAfterARestart)
{
    PrintJob interrupted;
    interrupted.id = QStringLiteral("crash");
    interrupted.created_at = QDateTime::currentDateTime();
    interrupted.target_printer = target(printer.port());
    // Written straight to the store, so the test has to encode the payload as the queue would have
    // done.
    interrupted.payload_base64 = QString::fromLatin1(QByteArray("KEPT").toBase64());
    interrupted.status = QStringLiteral("retrying");
    interrupted.retry_count = 2;
    store.upsertPrintJob(interrupted);

    // Starting the runtime resets interrupted jobs and loads the list even with automatic retry
    // off. Two attempts are below the limit, so the job can then be sent.
    queue.initRuntime(false);
    EXPECT_FALSE(queue.isAutoRetryRunning());
    EXPECT_EQ(stored(interrupted.id)->status, QStringLiteral("failed"));
    EXPECT_EQ(waitFor(queue.retryEligibleJobs()), 1);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("KEPT"));
}

TEST_F(PrintQueueTest, RerouteAndDiscard)
{
    const PrintJob job = queue.enqueueFailedJob("R", QStringLiteral("kitchen"), {}, {}, target(closedPort()));
    // A blank target is refused and the job stays as it was, ready for the next reroute.
    EXPECT_FALSE(waitFor(queue.rerouteJob(job.id, QStringLiteral("  "))));
    // The leading space is trimmed before the target is stored, as the next check shows.
    EXPECT_TRUE(waitFor(queue.rerouteJob(job.id, QStringLiteral(" ") + target(printer.port()))));
    EXPECT_EQ(stored(job.id)->target_printer, target(printer.port()));
    EXPECT_EQ(stored(job.id)->status, QStringLiteral("printed"));

    const PrintJob other = queue.enqueueFailedJob("D", {}, {}, {}, {});
    queue.discardJob(other.id);
    EXPECT_FALSE(stored(other.id));
    EXPECT_EQ(queue.failedCount(), 0);
}

TEST_F(PrintQueueTest, StoreWritesReloadTheQueue)
{
    // With the listener attached a write by other code reloads the queue, and no refresh() is
    // called here. The reload passes through the event loop, hence the spin.
    queue.attachDatabaseListener();
    PrintJob job;
    job.id = QStringLiteral("elsewhere");
    job.created_at = QDateTime::currentDateTime();
    job.status = QStringLiteral("failed");
    store.upsertPrintJob(job);
    spin(50);
    EXPECT_EQ(queue.failedCount(), 1);
}

TEST(PrintQueueLabels, LabelForJobType)
{
    // The type is trimmed and compared without regard to case. An unknown type is shown as its own
    // trimmed text, and a blank one gets a general label.
    const std::pair<const char*, const char*> cases[] = {
        {" Receipt ", "Ticket Caisse"}, {"kitchen", "Bon Cuisine"}, {"prebill", "Pré-Addition"}, {"zreport", "Clôture Z"},
        {"voucher", "Bon d'Avoir"},     {"DELIVERY", "Bon Livraison"}, {" etiquette ", "etiquette"}, {"  ", "Impression"}};
    for (const auto& [type, label] : cases)
        EXPECT_EQ(PrintQueueService::labelForJobType(QString::fromUtf8(type)), QString::fromUtf8(label));
}

// A job's target reaches its transport: an address with a port of two digits or more goes to
// that printer, one with a one-digit port is a spooler queue's name.
TEST_F(PrintQueueTest, ATargetsFormPicksItsTransport)
{
    QTemporaryDir folder;
    const QString lp = folder.filePath(QStringLiteral("lp"));
    const QString lpstat = folder.filePath(QStringLiteral("lpstat"));
    const QString asked = folder.filePath(QStringLiteral("asked"));
    // Stands in for lp and appends its second argument, the queue name, to a file. A job sent
    // twice would leave two lines and fail the comparison below.
    ASSERT_TRUE(writeScript(lp, "printf '%s\\n' \"$2\" >> '" + asked.toUtf8() + "'\n"));
    // Lists both names as spooler queues, including the one that looks like an address with a
    // one-digit port.
    ASSERT_TRUE(writeScript(lpstat, "printf 'printer Cuisine is idle.\\nprinter 127.0.0.1:1 is idle.\\n'\n"));
    printerService.setSpoolerPrograms(lp, lpstat);
    for (const QString& typed : {QStringLiteral("127.0.0.1:1"), QStringLiteral("Cuisine")}) {
        // Clears the record of the previous round, so the name read back belongs to this job.
        QFile::remove(asked);
        const PrintJob job = queue.enqueueFailedJob("JOB", QStringLiteral("receipt"), {}, {}, typed);
        EXPECT_TRUE(waitFor(queue.retryJob(job.id))) << typed.toStdString();
        QFile file(asked);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << typed.toStdString();
        EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), typed);
    }
    QFile::remove(asked);
    const PrintJob job = queue.enqueueFailedJob("JOB", QStringLiteral("receipt"), {}, {}, target(printer.port()));
    EXPECT_TRUE(waitFor(queue.retryJob(job.id)));
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections[0], QByteArray("JOB"));
    // The file was removed just before, so its absence shows that the job went over the network
    // without calling lp.
    EXPECT_FALSE(QFile::exists(asked));
}

TEST_F(PrintQueueTest, RerouteTargetsInTheirOrder)
{
    QTemporaryDir folder;
    const QString lpstat = folder.filePath(QStringLiteral("lpstat"));
    ASSERT_TRUE(writeScript(lpstat, "printf 'printer Office is idle.\\nprinter Bar is idle.\\n'\n"));
    printerService.setSpoolerPrograms(folder.filePath(QStringLiteral("lp")), lpstat);
    settings.printerIp = QStringLiteral(" 10.0.0.5 ");
    settings.printerPort = 9100;
    settings.selectedSystemPrinter = QStringLiteral("Office");
    // The configuration is asked for station by station. Stations other than these two return just
    // their code and add no target.
    printerService.setKitchenSettingsReader([] {
        KitchenTicketSettings kitchen;
        kitchen.stationConfig = [](KitchenStation station) {
            StationPrinterConfig config;
            config.stationCode = enumName(station);
            if (station == KitchenStation::hotKitchen) {
                config.printerType = QStringLiteral("network");
                config.printerIp = QStringLiteral("10.0.0.7");
                config.printerPort = 9101;
                config.enabled = false; // offered whether enabled or not
            } else if (station == KitchenStation::bar) {
                config.printerType = QStringLiteral("system");
                config.systemPrinterName = QStringLiteral("Bar");
            }
            return config;
        };
        return kitchen;
    });
    // The main network printer comes first, then the system printers, then the stations' network
    // printers. Office is both selected and listed by lpstat, and Bar is both listed and used by a
    // station, yet each appears once. The address is trimmed.
    EXPECT_EQ(waitFor(queue.availableRerouteTargets()),
              (QStringList{QStringLiteral("10.0.0.5:9100"), QStringLiteral("Office"), QStringLiteral("Bar"), QStringLiteral("10.0.0.7:9101")}));

    // Now no source gives a target: the address is still set but the type is "system", no system
    // printer is selected, no station is configured and lpstat fails. The main printer's label is
    // then the one choice left, so the list is not empty.
    settings.printerType = QStringLiteral("system");
    settings.selectedSystemPrinter.clear();
    printerService.setKitchenSettingsReader([] { return KitchenTicketSettings{}; });
    ASSERT_TRUE(writeScript(lpstat, "exit 1\n"));
    EXPECT_EQ(waitFor(queue.availableRerouteTargets()), QStringList{QStringLiteral("Imprimante Principale")});
}
