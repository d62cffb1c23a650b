/*
 * Runs the print queue against a real SQLite file to check that failed jobs survive restarts, keep
 * their attempt count and leave the list once printed. The fixture opens a database in a temporary
 * folder, attaches a queue to it and points the printer settings at a fake printer on the loopback
 * address. Tests act through the queue, then read the raw row back from the file, since the
 * queue's own list drops printed jobs. Automatic retry stays off, so attempts happen when a test
 * asks for them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/database/sqlite_connection.h"
#include "core/hardware/print_job_store_database.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "hardware_test_helpers.h"

using namespace HardwareTest;

namespace {

// One till: a database file of its own, reopened through a new PosDatabase and a new queue
// as a restart of the application would, and a network printer on 127.0.0.1 that can be
// switched off and on again on the same port.
class PrintQueueDatabaseTest : public ::testing::Test {
protected:
    // The settings reader is installed before the queue starts and reads the member at each call,
    // so later edits to settings take effect.
    void SetUp() override
    {
        printerPort = printer.port();
        settings.printerType = QStringLiteral("network");
        settings.printerIp = QStringLiteral("127.0.0.1");
        settings.printerPort = printerPort;
        printerService.setSettingsReader([this] { return settings; });
        start();
    }

    // The queue is dropped before the database it uses is replaced. The new one gets its database
    // first and is initialised after, because initialising is what turns rows left as "retrying"
    // back into "failed" ones.
    void start()
    {
        queue.reset();
        database = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("till.db")));
        queue = std::make_unique<PrintQueueService>(printerService);
        queue->useDatabase(*database);
        // False keeps the retry timer off; a running timer would add attempts and upset the exact
        // counts below.
        queue->initRuntime(false);
    }

    // The database is released here, ahead of start(): the assignment there builds the new
    // PosDatabase before destroying the old one, so both would have the file open at once.
    void restart()
    {
        queue.reset();
        database.reset();
        start();
    }

    void switchPrinterOff() { printer.server.close(); }
    // Listens on the remembered port, because the jobs already stored name that port in their
    // target.
    bool switchPrinterOn() { return printer.server.listen(QHostAddress::LocalHost, printerPort); }

    // The row as the file holds it, whatever its status.
    QVariantMap row(const QString& id)
    {
        const QList<QVariantMap> rows =
            database->writer()->query(QStringLiteral("SELECT * FROM print_jobs WHERE id = ?"), { id });
        // A missing row gives an empty map, which is how the tests tell a deleted job from one
        // that was kept.
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }

    QString printerTarget() const { return QStringLiteral("127.0.0.1:%1").arg(printerPort); }

    // The order of these members matters. They are destroyed from last to first: the queue goes
    // before the database and the printer service it uses, and the folder is removed after the
    // file in it has been closed.
    QTemporaryDir dir;
    FakeTcpPeer printer;
    quint16 printerPort = 0;
    PrinterSettings settings;
    PrinterService printerService;
    std::unique_ptr<PosDatabase> database;
    std::unique_ptr<PrintQueueService> queue;
};

} // namespace

TEST_F(PrintQueueDatabaseTest, JobSurvivesARestartAndIsRetriedUntilItPrints)
{
    switchPrinterOff();
    const PrintJob job = queue->enqueueFailedJob("\x1B@TICKET 42", QStringLiteral("receipt"), QStringLiteral("Bourrage"),
                                                 QStringLiteral("TK-1"), printerTarget());
    EXPECT_EQ(queue->failedCountNotifier(), 1);
    // The result is the number of jobs printed, so 0 here. The failed attempt is counted all the
    // same and reaches the file at once.
    EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 0);
    EXPECT_EQ(row(job.id).value(QStringLiteral("retry_count")).toInt(), 1);

    restart();
    // The new queue knows nothing but the file, so the checks below show which fields are stored,
    // down to the ESC byte in the payload.
    ASSERT_EQ(queue->jobs().size(), 1);
    const PrintJob reloaded = queue->jobs().first();
    EXPECT_EQ(reloaded.id, job.id);
    EXPECT_EQ(reloaded.rawBytes(), QByteArray("\x1B@TICKET 42"));
    EXPECT_EQ(reloaded.order_ref, QStringLiteral("TK-1"));
    EXPECT_EQ(reloaded.status, QStringLiteral("failed"));
    EXPECT_EQ(reloaded.retry_count, 1);
    EXPECT_EQ(reloaded.last_error, QStringLiteral("Imprimante indisponible (%1).").arg(printerTarget()));
    EXPECT_EQ(queue->failedCountNotifier(), 1);

    EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 0);
    EXPECT_EQ(row(job.id).value(QStringLiteral("retry_count")).toInt(), 2);

    ASSERT_TRUE(switchPrinterOn());
    EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 1);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("\x1B@TICKET 42"));
    EXPECT_EQ(row(job.id).value(QStringLiteral("status")).toString(), QStringLiteral("printed"));
    // The successful attempt counts too: two failures and one success make 3. Success also clears
    // the last error.
    EXPECT_EQ(row(job.id).value(QStringLiteral("retry_count")).toInt(), 3);
    EXPECT_EQ(row(job.id).value(QStringLiteral("last_error")).toString(), QString());
    EXPECT_TRUE(queue->jobs().isEmpty());
    EXPECT_EQ(queue->failedCountNotifier(), 0);

    restart(); // a printed job stays in the file but never comes back
    EXPECT_TRUE(queue->jobs().isEmpty());
    EXPECT_FALSE(row(job.id).isEmpty());
}

TEST_F(PrintQueueDatabaseTest, JobLeftRetryingByAStoppedProcessIsFailedAgainAtStart)
{
    const PrintJob job = queue->enqueueFailedJob("KEPT", QStringLiteral("kitchen"), {}, {}, printerTarget());
    // The process stops in the middle of the retry: the row keeps "retrying".
    database->hospitality().updatePrintJobStatus(job.id, QStringLiteral("retrying"), 2);

    restart();
    // restart() has already initialised the queue, which reset the row. The count stays at 2, so
    // an interruption does not give the job extra attempts.
    EXPECT_EQ(row(job.id).value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(row(job.id).value(QStringLiteral("retry_count")).toInt(), 2);
    ASSERT_EQ(queue->jobs().size(), 1);
    EXPECT_EQ(queue->jobs().first().status, QStringLiteral("failed"));

    PrintJobStoreDatabase store(*database);
    // The call returns how many rows it changed; a second run finds nothing left to reset.
    EXPECT_EQ(store.resetInterruptedPrintJobs(), 0);

    EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 1);
    ASSERT_TRUE(printer.waitForClosed(1));
    ASSERT_EQ(printer.connections.size(), 1u);
    EXPECT_EQ(printer.connections[0], QByteArray("KEPT"));
}

TEST_F(PrintQueueDatabaseTest, AtMostFiveAutomaticAttemptsAcrossRestarts)
{
    switchPrinterOff();
    const PrintJob job = queue->enqueueFailedJob("NEVER", {}, {}, {}, printerTarget());
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 0);
    restart();
    // Runs past the limit on purpose: with a limit of 5 the passes are 4, 5, 6 and 7, and the last
    // two must leave the count at 5.
    for (int attempt = 4; attempt <= PrintQueueService::kMaxAttempts + 2; ++attempt)
        EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 0);
    EXPECT_EQ(row(job.id).value(QStringLiteral("retry_count")).toInt(), PrintQueueService::kMaxAttempts);
    EXPECT_EQ(row(job.id).value(QStringLiteral("status")).toString(), QStringLiteral("failed"));

    // Still listed for a retry by hand, which the printer back on then prints.
    restart();
    ASSERT_EQ(queue->failedCount(), 1);
    ASSERT_TRUE(switchPrinterOn());
    // Even with the printer back, the automatic run skips a job that has used up its attempts.
    // retryJob() does not apply that limit, so the retry by hand goes through.
    EXPECT_EQ(waitFor(queue->retryEligibleJobs()), 0);
    EXPECT_TRUE(printer.connections.empty());
    EXPECT_TRUE(waitFor(queue->retryJob(job.id)));
    EXPECT_EQ(row(job.id).value(QStringLiteral("status")).toString(), QStringLiteral("printed"));
}

TEST_F(PrintQueueDatabaseTest, RerouteDiscardAndWritesOfOtherObjectsReachTheQueue)
{
    switchPrinterOff();
    const PrintJob job = queue->enqueueFailedJob("R", QStringLiteral("kitchen"), {}, {}, QStringLiteral("127.0.0.1:1"));
    ASSERT_TRUE(switchPrinterOn());
    // Rerouting stores the new target and sends straight away; no separate retry is needed.
    EXPECT_TRUE(waitFor(queue->rerouteJob(job.id, printerTarget())));
    EXPECT_EQ(row(job.id).value(QStringLiteral("target_printer")).toString(), printerTarget());
    EXPECT_EQ(row(job.id).value(QStringLiteral("status")).toString(), QStringLiteral("printed"));

    const PrintJob discarded = queue->enqueueFailedJob("D", {}, {}, {}, {});
    queue->discardJob(discarded.id);
    // Discarding deletes the row, whereas printing keeps it with the status "printed".
    EXPECT_TRUE(row(discarded.id).isEmpty());
    EXPECT_EQ(queue->failedCount(), 0);

    // A job written by another part of the program shows in the queue through the stream.
    QSignalSpy counts(queue.get(), &PrintQueueService::failedCountChanged);
    PrintJob elsewhere;
    elsewhere.id = QStringLiteral("elsewhere");
    elsewhere.created_at = QDateTime::currentDateTime();
    elsewhere.status = QStringLiteral("failed");
    database->hospitality().upsertPrintJob(elsewhere);
    // The change notice comes through the event loop, so the queue is still unaware of the job
    // until the loop has run.
    spin(100);
    EXPECT_EQ(queue->failedCount(), 1);
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().first().toInt(), 1);
}

TEST_F(PrintQueueDatabaseTest, JobsQueuedInMemoryBeforeTheDatabaseAreKept)
{
    PrintQueueService early(printerService);
    const PrintJob job = early.enqueueFailedJob("EARLY", {}, QStringLiteral("Hors ligne"), {}, {});
    // Attaching the database writes the jobs held in memory to the file; without that step they
    // would be lost when the queue starts listing from the file.
    early.useDatabase(*database);
    ASSERT_EQ(early.jobs().size(), 1);
    EXPECT_EQ(early.jobs().first().id, job.id);
    EXPECT_EQ(row(job.id).value(QStringLiteral("last_error")).toString(), QStringLiteral("Hors ligne"));
}

TEST_F(PrintQueueDatabaseTest, OperationsAfterTheDatabaseIsGoneFailCleanly)
{
    PrintJobStoreDatabase store(*database);
    // The queue goes first because it uses the database. The store is kept past the database's end
    // on purpose: its calls must then throw instead of reaching a destroyed object.
    queue.reset();
    database.reset();
    EXPECT_THROW(store.getPendingOrFailedPrintJobs(), std::runtime_error);
    EXPECT_THROW(store.resetInterruptedPrintJobs(), std::runtime_error);
}
