/*
 * Drives SyncProvider with a hand-written synchronisation service and checks how its counts, flags
 * and last message follow two sources: the service's statusStream signal and the sync_queue table.
 * The fake answers at once with finished futures and records the calls it gets, so the tests need
 * no network.
 */
#include <gtest/gtest.h>

#include "catalog_test_fixture.h"
#include "providers/sync_status_provider.h"
#include "core/database/sync_queue_store.h"

namespace {

// Stands in for the ERP synchronisation service, which reports through the status stream.
class FakeSyncService : public ErpSyncStatusSource {
public:
    bool configured = false;
    bool online = false;
    bool forceOffline = false;
    bool connectionAnswer = true;
    QList<qint64> periodicStarts;
    int syncRuns = 0;

    bool isConfigured() const override { return configured; }
    bool isOnline() const override { return online; }
    bool isForceOffline() const override { return forceOffline; }
    // Forcing offline also drops the connection, but lifting it does not bring the connection
    // back: online stays false until checkConnection() runs again. Both directions are announced
    // on the stream.
    void setForceOffline(bool value) override
    {
        forceOffline = value;
        if (value)
            online = false;
        emit statusStream({online, false, 0,
                           value ? QStringLiteral("Mode hors-ligne forcé activé") : QStringLiteral("Mode normal rétabli")});
    }
    QFuture<bool> checkConnection() override
    {
        // A forced offline mode wins over whatever connectionAnswer says.
        online = connectionAnswer && !forceOffline;
        return QtFuture::makeReadyFuture(online);
    }
    QFuture<void> syncAll() override
    {
        ++syncRuns;
        return QtFuture::makeReadyFuture();
    }
    void startPeriodicSync(qint64 seconds) override { periodicStarts << seconds; }
};

} // namespace

class SyncStatus : public CatalogFixture {
protected:
    FakeSyncService service;
};

TEST_F(SyncStatus, CreationCountsAndStartsThePeriodicSync)
{
    // Queued before the provider exists, so the count of 1 has to come from the provider's own
    // reading of the table.
    database->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{"id", 1}}, 1);
    SyncProvider sync(*database, *settings, service);
    // Started by the constructor, with a period of 15 seconds, even though the service reports
    // itself as not configured.
    EXPECT_EQ(service.periodicStarts, (QList<qint64>{15}));
    EXPECT_FALSE(sync.isConfigured());
    drainEvents();
    EXPECT_EQ(sync.pendingCount(), 1);
    EXPECT_EQ(sync.failedCount(), 0);
}

TEST_F(SyncStatus, EventsShowAtOnceAndOnlyTheDatabaseChangesTheFailedCount)
{
    SyncProvider sync(*database, *settings, service);
    drainEvents();
    // Created after the drain, so notifications from the provider's creation are not counted.
    QSignalSpy changed(&sync, &SyncProvider::changed);
    emit service.statusStream({true, true, 3, QStringLiteral("Synchronisation en cours")});
    // The event's figure is shown as it stands, although the queue table is empty.
    EXPECT_EQ(sync.pendingCount(), 3);
    EXPECT_TRUE(sync.isOnline());
    EXPECT_TRUE(sync.isSyncing());
    EXPECT_EQ(sync.lastMessage(), QStringLiteral("Synchronisation en cours"));
    EXPECT_EQ(sync.failedCount(), 0);
    EXPECT_EQ(changed.count(), 1);

    database->writer()->execute(
        QStringLiteral("INSERT INTO sync_queue (action, entity_type, local_id, payload, status, created_at) VALUES ('update', 'product', 'x1', '{}', 'failed', '2026-01-01T00:00:00.000')"));
    emit service.statusStream({true, false, 0, QStringLiteral("OK")});
    EXPECT_EQ(sync.failedCount(), 1);
    // Two more notifications than before, for an event that comes with the failed count going from
    // 0 to 1. The first event left that count alone and gave one.
    EXPECT_EQ(changed.count(), 3);

    sync.dispose();
    emit service.statusStream({false, false, 9, QStringLiteral("tard")});
    // Still the 0 of the previous event, not the 9 sent after dispose().
    EXPECT_EQ(sync.pendingCount(), 0);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(SyncStatus, ForcedOfflineAndConnectionCheck)
{
    SyncProvider sync(*database, *settings, service);
    ASSERT_TRUE(settle(sync.checkStatus()));
    EXPECT_TRUE(sync.isOnline());

    sync.toggleForceOffline(true);
    EXPECT_FALSE(sync.isOnline());
    EXPECT_TRUE(sync.isForceOffline());
    EXPECT_EQ(sync.lastMessage(), QStringLiteral("Mode hors-ligne forcé activé"));
    sync.toggleForceOffline(false);
    EXPECT_FALSE(sync.isOnline()); // until the next check reports online
    ASSERT_TRUE(settle(sync.checkStatus()));
    EXPECT_TRUE(sync.isOnline());

    ASSERT_TRUE(settle(sync.triggerSync()));
    EXPECT_EQ(service.syncRuns, 1);
}
