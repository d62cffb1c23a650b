/*
 * Covers the life of a row in the sync queue: enqueued, retried with growing delays, quarantined,
 * removed, or merged with other updates of the same product. Retry times decide which rows are
 * handed out as due, and quarantine takes a row out of the pending list altogether. Merging folds
 * the waiting updates of one product into the newest row, which then starts afresh. Tests drive
 * the store and then read the table directly, sometimes planting unreadable values or a failing
 * trigger to reach the edge cases.
 */
#include <gtest/gtest.h>

#include "database_test_support.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "core/database/sync_queue_store.h"

namespace {

// Reads the stored text instead of asking the store, so the checks see what was really written.
QVariantMap payloadOf(SqliteConnection& conn, qint64 id)
{
    return JsonText::parse(conn.scalar(QStringLiteral("SELECT payload FROM sync_queue WHERE id = ?"), { id }).toString().toUtf8()).toMap();
}

// Measured from the present moment, so the result can fall slightly short of the delay that was
// set; callers allow one second either way.
qint64 secondsUntilRetry(SqliteConnection& conn, qint64 id)
{
    const QDateTime at = IsoDateTime::parse(conn.scalar(QStringLiteral("SELECT next_retry_at FROM sync_queue WHERE id = ?"), { id }).toString());
    return QDateTime::currentDateTime().secsTo(at);
}

} // namespace

TEST(SyncQueueStore, BackoffDoublesToFiveMinutesAndQuarantineStopsRetries)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    const qint64 id = t.db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("product"), { { QStringLiteral("id"), 5 } }, 5);
    // The numeric id 5 is kept in local_id and compared as text.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT local_id FROM sync_queue WHERE id = ?"), { id }).toString().toStdString(), "5");
    // The delay is 5 s doubled for each earlier error and capped at 300: the seventh would be 5 *
    // 64 = 320, so it becomes 300.
    const qint64 expected[] = { 5, 10, 20, 40, 80, 160, 300, 300 };
    for (qint64 delay : expected) {
        t.db->syncQueue().recordSyncItemError(id, QStringLiteral("ERP injoignable"));
        EXPECT_NEAR(double(secondsUntilRetry(c, id)), double(delay), 1.0);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT retry_count FROM sync_queue WHERE id = ?"), { id }).toLongLong(), 8);
    // An explicit delay of 2 s replaces the computed one, which would be 300 by now.
    t.db->syncQueue().recordSyncItemError(id, QStringLiteral("autre"), false, 2);
    EXPECT_NEAR(double(secondsUntilRetry(c, id)), 2.0, 1.0);

    EXPECT_EQ(t.db->syncQueue().getFailedSyncQueueCount(), 0);
    // Passing true quarantines the row: it counts as failed, and even the listing that ignores
    // retry times leaves it out.
    t.db->syncQueue().recordSyncItemError(id, QStringLiteral("refusé"), true);
    EXPECT_EQ(t.db->syncQueue().getFailedSyncQueueCount(), 1);
    EXPECT_TRUE(t.db->syncQueue().getPendingSyncItems(true).isEmpty());
    t.db->syncQueue().recordSyncItemError(9999, QStringLiteral("absent")); // nothing happens
    t.db->syncQueue().removeSyncItem(id);
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 0);
}

TEST(SyncQueueStore, DueItemsHonourTheirRetryTime)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    const qint64 past = t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), {}, std::nullopt, QStringLiteral("C-1"));
    const qint64 garbage = t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), {}, 2);
    const qint64 future = t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), {}, 3);
    c.execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = ? WHERE id = ?"),
        { IsoDateTime::toText(QDateTime::currentDateTime().addSecs(-5)), past });
    // An unreadable retry time counts as due, so a damaged value cannot hold a row back for good.
    c.execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = 'pas une date' WHERE id = ?"), { garbage });
    c.execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = ? WHERE id = ?"),
        { IsoDateTime::toText(QDateTime::currentDateTime().addSecs(60)), future });
    QList<qint64> due;
    for (const QVariantMap& row : t.db->syncQueue().getPendingSyncItems())
        due << row.value(QStringLiteral("id")).toLongLong();
    // The order matters here: past was enqueued before garbage.
    EXPECT_EQ(due, (QList<qint64> { past, garbage }));
    // With true the retry time is ignored, so the row due in 60 s is listed too.
    EXPECT_EQ(t.db->syncQueue().getPendingSyncItems(true).size(), 3);
}

TEST(SyncQueueStore, ProductUpdatesMergeIntoTheNewestWaitingOne)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    // Nothing is waiting for product 7 yet, so the call adds a row of its own.
    const qint64 fresh = t.db->syncQueue().upsertPendingProductUpdateSyncItem({ { QStringLiteral("label"), QStringLiteral("Eau") } }, 7);
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 1);
    const qint64 second = t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"),
        { { QStringLiteral("label"), QStringLiteral("Eau 1L") }, { QStringLiteral("vat_price_only"), true } }, 7);
    const qint64 newest = t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"),
        { { QStringLiteral("label"), QStringLiteral("Eau 1,5L") }, { QStringLiteral("vat_price_only"), true } }, 7);
    // Quarantine does not exclude a row from merging: this one is still picked as the target
    // below.
    t.db->syncQueue().recordSyncItemError(newest, QStringLiteral("refus"), true);
    // Product 8 must stay out of the merge; its row is the second one in the final count.
    t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), { { QStringLiteral("label"), QStringLiteral("autre") } }, 8);

    // Three rows of product 7 become one. The newest keeps its id, takes the new price, and the
    // two older rows are deleted.
    EXPECT_EQ(t.db->syncQueue().upsertPendingProductUpdateSyncItem({ { QStringLiteral("price_ttc"), 6.5 } }, 7), newest);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT 1 FROM sync_queue WHERE id IN (?, ?)"), { fresh, second }).isValid());
    const QVariantMap merged = payloadOf(c, newest);
    // Among the queued labels the newest row's wins over "Eau" and "Eau 1L".
    EXPECT_EQ(merged.value(QStringLiteral("label")).toString().toStdString(), "Eau 1,5L");
    EXPECT_EQ(merged.value(QStringLiteral("price_ttc")).toDouble(), 6.5);
    // The flag follows the incoming change: it is dropped when that change lacks it, even though
    // two queued rows carried it, and set again by the later call that has it.
    EXPECT_FALSE(merged.contains(QStringLiteral("vat_price_only")));
    // Merging puts the quarantined row back to pending and clears its retries and error, so it is
    // sent again.
    const QVariantMap row = c.query(QStringLiteral("SELECT status, retry_count, last_error FROM sync_queue WHERE id = ?"), { newest }).first();
    EXPECT_EQ(row.value(QStringLiteral("status")).toString().toStdString(), "pending");
    EXPECT_EQ(row.value(QStringLiteral("retry_count")).toLongLong(), 0);
    EXPECT_FALSE(row.value(QStringLiteral("last_error")).isValid());

    t.db->syncQueue().upsertPendingProductUpdateSyncItem({ { QStringLiteral("vat_rate"), 10.0 }, { QStringLiteral("vat_price_only"), true } }, 7);
    EXPECT_TRUE(payloadOf(c, newest).value(QStringLiteral("vat_price_only")).toBool());
    // An unreadable payload is treated as empty, so the merged row ends up with just the new key.
    c.execute(QStringLiteral("UPDATE sync_queue SET payload = 'pas du JSON' WHERE id = ?"), { newest });
    t.db->syncQueue().upsertPendingProductUpdateSyncItem({ { QStringLiteral("ref"), QStringLiteral("EAU") } }, 7);
    EXPECT_EQ(payloadOf(c, newest).keys(), QStringList { QStringLiteral("ref") });
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 2);
}

TEST(SyncQueueStore, MergeFailingHalfWayLeavesTheQueueAsItWas)
{
    TempDatabase t;
    SqliteConnection& c = t.conn();
    t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), { { QStringLiteral("label"), QStringLiteral("A") } }, 7);
    const qint64 newest = t.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), { { QStringLiteral("label"), QStringLiteral("B") } }, 7);
    // The merge has to delete the older row, so blocking deletes makes it fail before it can
    // finish.
    c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON sync_queue BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(t.db->syncQueue().upsertPendingProductUpdateSyncItem({ { QStringLiteral("price_ttc"), 1.0 } }, 7), SqliteError);
    c.execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(t.count(QStringLiteral("sync_queue")), 2);
    // The newest payload must not keep the price: rewriting it and deleting the older row succeed
    // or fail together.
    EXPECT_FALSE(payloadOf(c, newest).contains(QStringLiteral("price_ttc")));
}
