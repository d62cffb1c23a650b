/*
 * Tests how PosDatabase lends its connections: a reader works on its own snapshot, a read nested
 * in write work reuses the writer, and closing the file waits for leases held by other threads.
 * The first tests fix these rules one at a time, with promises ordering the threads where needed.
 * The last one runs four reading threads against repeated tenant switches and restores, and uses
 * the generation number to confirm that each swap took place.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/maintenance_store.h"
#include "core/database/sync_queue_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/reports_store.h"
#include "database_test_support.h"

namespace {

// Waits (never sleeps a fixed time) until `condition` holds or the deadline passes.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 20000)
{
    // The condition is tested before the deadline, so even a wait of 0 ms checks it once, and a
    // condition that holds at the start returns at once.
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(ConnectionLeases, ReaderReadsOneSnapshotWhileTheWriterCommits)
{
    TempDatabase t;
    const qint64 before = t.count(QStringLiteral("products"));
    const ConnectionLease reading = t.db->reader();
    ASSERT_TRUE(reading.isReader());
    // The reader must be a separate connection, otherwise the snapshot below would see the
    // writer's rows immediately.
    EXPECT_NE(&*reading, &*t.db->writer());
    {
        Transaction snapshot(*reading, Transaction::Mode::Deferred);
        // A deferred transaction in SQLite takes its snapshot at the first read, not at BEGIN.
        // This query therefore pins the view, and has to run before the product is created.
        EXPECT_EQ(reading->scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong(), before);
        // The write commits although a read transaction is open on the same file.
        t.db->catalog().createProduct(productRow(0, QStringLiteral("SNAP-1")));
        // count() goes through the writer and sees the new row, while the reader's open
        // transaction still shows the old total.
        EXPECT_EQ(t.count(QStringLiteral("products")), before + 1);
        EXPECT_EQ(reading->scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong(), before);
        // Ending the transaction releases the snapshot, so the same reader then sees the committed
        // product.
        snapshot.commit();
    }
    EXPECT_EQ(reading->scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong(), before + 1);
    // A reader connection refuses writes, even outside a transaction.
    EXPECT_THROW(reading->execute(QStringLiteral("DELETE FROM products")), SqliteError);
}

TEST(ConnectionLeases, ReadsInsideWriteWorkSeeItsRowsAndNestedReadsShareTheSnapshot)
{
    TempDatabase t;
    {
        const ConnectionLease writing = t.db->writer();
        // Left without a commit, so the end of the block rolls the insert back. It is declared
        // after the lease and therefore destroyed before it, while the connection is still lent.
        Transaction txn(*writing);
        insertProduct(*writing, 4242, QStringLiteral("UNCOMMITTED"));
        const ConnectionLease nested = t.db->reader();
        // A reader asked for during this thread's write work is the writer itself; a separate
        // connection could not see the uncommitted row.
        EXPECT_FALSE(nested.isReader());
        EXPECT_TRUE(nested->scalar(QStringLiteral("SELECT 1 FROM products WHERE id = 4242")).isValid());
    }
    const ConnectionLease outer = t.db->reader();
    const ConnectionLease inner = t.db->reader();
    // Two reads nested in one thread get the same connection, hence the same snapshot.
    EXPECT_EQ(&*outer, &*inner);
    EXPECT_FALSE(inner->scalar(QStringLiteral("SELECT 1 FROM products WHERE id = 4242")).isValid());
}

TEST(ConnectionLeases, CloseWaitsForLentLeasesOrFailsInFrenchAndLendsAgain)
{
    TempDatabase t;
    // Shortened so that the refused close below fails after 200 ms.
    t.db->setLeaseWaitTimeout(200);
    const quint64 firstGeneration = t.db->generation();

    // The first promise tells the test that the worker holds its lease, the second lets the worker
    // give it back. Without this handshake the close could run before the lease exists.
    std::promise<void> lent;
    std::promise<void> release;
    std::thread worker([&] {
        const ConnectionLease lease = t.db->reader();
        lent.set_value();
        release.get_future().wait();
    });
    lent.get_future().wait();
    try {
        t.db->closeDatabaseForRestore();
        ADD_FAILURE() << "the file closed under a lent connection";
    } catch (const DatabaseBusyException& error) {
        EXPECT_NE(std::string(error.what()).find("encore utilisée"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(t.db->isDatabaseOpen());
    EXPECT_EQ(t.db->writer()->scalar(QStringLiteral("SELECT 1")).toInt(), 1); // leases are lent again
    release.set_value();
    // Once the worker has ended its lease is gone, so the next close must succeed.
    worker.join();

    t.db->closeDatabaseForRestore();
    EXPECT_FALSE(t.db->isDatabaseOpen());
    // Asking for a lease reopens the closed file, under a higher generation number.
    const ConnectionLease reopened = t.db->writer();
    EXPECT_GT(reopened.generation(), firstGeneration);

    // A thread cannot close the file under a lease it holds itself.
    EXPECT_THROW(t.db->closeDatabaseForRestore(), DatabaseBusyException);
}

// Tenant switches and restores while workers read in a loop: every read either succeeds on an
// open file or fails cleanly; nothing reads a closed connection (AddressSanitizer would stop).
TEST(ConnectionLeases, TenantSwitchAndRestoreWhileWorkersRead)
{
    PosDatabase db(QStringLiteral("kavri_pos_leases_a.db"));
    db.switchTenantDatabase(QStringLiteral("leases_a"));
    QTemporaryDir backupDir;
    const QString backup = backupDir.filePath(QStringLiteral("backup.db"));
    db.maintenance().vacuumInto(backup);

    std::atomic_bool stop { false };
    std::atomic_int reads { 0 };
    std::atomic_int failures { 0 };
    std::vector<std::string> unexpected;
    std::mutex unexpectedMutex;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        // The worker number is captured by value because the loop variable changes while the
        // threads run.
        workers.emplace_back([&, w] {
            while (!stop) {
                try {
                    switch (w) {
                    case 0:
                        (void)db.catalog().getAllProducts();
                        break;
                    case 1:
                        (void)db.reports().getProfitMarginStats();
                        break;
                    case 2:
                        (void)db.hospitality().getTables();
                        (void)db.reports().getSalesByDateRange();
                        break;
                    default:
                        (void)db.nextFreeTempEntityId(QStringLiteral("products"));
                        (void)db.syncQueue().getPendingSalesCount();
                        break;
                    }
                    ++reads;
                } catch (const DatabaseBusyException&) {
                    ++failures;
                } catch (const std::exception& error) {
                    // The four workers share this vector, so additions are guarded; it is read
                    // without the lock after they have been joined.
                    const std::lock_guard<std::mutex> guard(unexpectedMutex);
                    unexpected.emplace_back(error.what());
                }
            }
        });
    }

    const QString tenants[] = { QStringLiteral("leases_b"), QStringLiteral("leases_a") };
    int switches = 0;
    // Rounds 2, 5, 8 and 11 restore the backup; the others alternate between tenants b and a. Each
    // restore thus follows a switch to a, the tenant the backup was taken from.
    for (int round = 0; round < 12; ++round) {
        const int seen = reads;
        // Four more completed passes are required before each swap, so the workers are known to be
        // reading again after the previous one.
        ASSERT_TRUE(waitFor([&] { return reads >= seen + 4; })) << "the workers stopped reading";
        const quint64 generation = db.generation();
        if (round % 3 == 2)
            db.replaceDatabaseFileForRestore(backup);
        else
            db.switchTenantDatabase(tenants[switches++ % 2]);
        EXPECT_GT(db.generation(), generation);
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();

    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    EXPECT_GT(reads.load(), 0);
    const QDir documents(PosDatabase::getPlatformDocumentsPath());
    // The file is closed before it is deleted, along with the -wal and -shm files SQLite keeps
    // beside it.
    db.closeDatabaseForRestore();
    for (const char* name : { "kavri_pos_leases_a.db", "kavri_pos_leases_b.db" }) {
        for (const char* suffix : { "", "-wal", "-shm" })
            QFile::remove(documents.filePath(QLatin1String(name) + QLatin1String(suffix)));
    }
}
