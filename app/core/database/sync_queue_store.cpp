/*
 * Stores changes bound for the ERP as rows of sync_queue and moves them between two states:
 * pending, to be sent once the retry time has passed, and failed, set aside. A sender takes the
 * due rows, then either removes each one after success or records its error, which sets the next
 * retry time or quarantines it. Product updates are folded into a waiting row instead of piling
 * up. Steps that read before they write hold one writer lease throughout, and use a transaction
 * where the rows must not change in between.
 */
#include "core/database/sync_queue_store.h"

#include "core/database/pos_database.h"

#include <QDateTime>

#include <algorithm>

#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/map_values.h"

namespace {

// 5 s after the first failure, doubling up to 300 s from the seventh on.
qint64 defaultBackoffSeconds(qint64 previousFailures)
{
    // Bounding the exponent to 0..6 keeps the shift small whatever the stored count. Three earlier
    // failures give 5 * 8 = 40 s; six give 320, cut to 300.
    const qint64 exponent = std::min<qint64>(std::max<qint64>(previousFailures, 0), 6);
    return std::clamp<qint64>(5 * (qint64(1) << exponent), 5, 300);
}

// A new row has no retry time, which getPendingSyncItems treats as due at once. Returns what the
// insert returns, which the callers pass on as the row's id.
qint64 insertQueueRow(SqliteConnection& handle, const QString& action, const QString& entityType, const QVariantMap& payload,
    const QString& localId)
{
    return handle.insert(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status, "
                                        "retry_count, last_error, next_retry_at) VALUES (?, ?, ?, ?, ?, 'pending', 0, NULL, NULL)"),
        { entityType, action, localId, JsonText::writeString(payload), IsoDateTime::nowText() });
}

int firstCount(SqliteConnection& handle, const QString& sql)
{
    const QVariant value = handle.scalar(sql);
    // Takes the value as an integer, else as a number cut to its whole part, else as 0.
    return int(MapValues::integer(value).value_or(qint64(MapValues::number(value).value_or(0))));
}

} // namespace

SyncQueueStore::SyncQueueStore(PosDatabase& db)
    : _db(db)
{
}

qint64 SyncQueueStore::enqueueSyncItem(const QString& action, const QString& entityType, const QVariantMap& payload,
    std::optional<qint64> entityId, const std::optional<QString>& localId)
{
    const QString id = localId ? *localId : entityId ? QString::number(*entityId) : QString();
    return insertQueueRow(*_db.writer(), action, entityType, payload, id);
}

QList<QVariantMap> SyncQueueStore::getPendingSyncItems(bool ignoreBackoff)
{
    const QList<QVariantMap> rows = _db.writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE status = 'pending' ORDER BY id ASC"));
    if (ignoreBackoff)
        return rows;
    // The time is read once, so all rows are judged against the same moment. Filtering keeps the
    // id order of the query.
    const QDateTime now = QDateTime::currentDateTime();
    QList<QVariantMap> due;
    for (const QVariantMap& row : rows) {
        // An unreadable retry time leaves the item due rather than stuck for ever.
        const QDateTime retryAt = IsoDateTime::fromVariant(row.value(QStringLiteral("next_retry_at")));
        if (!retryAt.isValid() || retryAt <= now)
            due.append(row);
    }
    return due;
}

std::optional<QVariantMap> SyncQueueStore::getPendingSyncItem(qint64 itemId)
{
    const QList<QVariantMap> rows
        = _db.writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE id = ? AND status = 'pending' LIMIT 1"), { itemId });
    return rows.isEmpty() ? std::nullopt : std::optional<QVariantMap>(rows.first());
}

QList<QVariantMap> SyncQueueStore::getWaitingSyncItemsOfKind(const QString& entityType)
{
    return _db.reader()->query(
        QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = ? AND status IN ('pending', 'failed') ORDER BY id ASC"), { entityType });
}

// Counts one more failure and keeps its message. Quarantine turns the row to failed, which hides
// it from getPendingSyncItems; otherwise it stays pending with a later retry time.
void SyncQueueStore::recordSyncItemError(qint64 itemId, const QString& message, bool quarantine, std::optional<qint64> retryDelaySeconds)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT retry_count FROM sync_queue WHERE id = ? LIMIT 1"), { itemId });
    // The item may have been removed in the meantime; there is then nothing to record.
    if (rows.isEmpty())
        return;
    const qint64 previous = rows.first().value(QStringLiteral("retry_count")).toLongLong();
    if (quarantine) {
        handle.execute(QStringLiteral("UPDATE sync_queue SET status = 'failed', retry_count = ?, last_error = ?, next_retry_at = NULL "
                                      "WHERE id = ?"),
            { previous + 1, message, itemId });
        return;
    }
    // A delay from the caller is used as it is, without the 5 to 300 s bounds. Otherwise a stored
    // count of 2 gives 20 s.
    const qint64 delay = retryDelaySeconds.value_or(defaultBackoffSeconds(previous));
    handle.execute(QStringLiteral("UPDATE sync_queue SET status = 'pending', retry_count = ?, last_error = ?, next_retry_at = ? WHERE id = ?"),
        { previous + 1, message, IsoDateTime::toText(QDateTime::currentDateTime().addSecs(delay)), itemId });
}

void SyncQueueStore::removeSyncItem(qint64 itemId)
{
    _db.writer()->execute(QStringLiteral("DELETE FROM sync_queue WHERE id = ?"), { itemId });
}

bool SyncQueueStore::removeSentSyncItem(qint64 itemId, const QString& payloadSent)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // Comparison and delete share a transaction, so no edit can slip in between them and be
    // deleted unsent.
    Transaction transaction(handle);
    const QVariant stored = handle.scalar(QStringLiteral("SELECT payload FROM sync_queue WHERE id = ?"), { itemId });
    // Identical text needs no parsing. An invalid stored value also skips the comparison, and the
    // call goes on to the delete and returns true.
    if (stored.isValid() && stored.toString() != payloadSent) {
        // The ERP's id given to the article during its send rewrites the id alone: that is still
        // what was sent.
        const auto withoutId = [](const QString& text) {
            bool ok = false;
            const QVariant parsed = JsonText::parse(text.toUtf8(), &ok);
            QVariantMap payload = ok ? parsed.toMap() : QVariantMap();
            payload.remove(QStringLiteral("id"));
            // Text that is not a JSON object gives no value, which keeps it apart from an object
            // that held only an id.
            return ok && parsed.typeId() == QMetaType::QVariantMap ? std::optional(payload) : std::nullopt;
        };
        const std::optional<QVariantMap> now = withoutId(stored.toString());
        // The first test is needed because two empty optionals compare equal: two unreadable
        // payloads would otherwise pass as the same. With ids left out, a stored price of 3
        // against a sent price of 2 keeps the row, while a difference in id alone lets it go.
        if (!now || now != withoutId(payloadSent))
            return false;
    }
    handle.execute(QStringLiteral("DELETE FROM sync_queue WHERE id = ?"), { itemId });
    transaction.commit();
    return true;
}

// Only the payload changes; the status, failure count and retry time stay as they were.
void SyncQueueStore::setSyncItemPayload(qint64 itemId, const QVariantMap& payload)
{
    _db.writer()->execute(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"), { JsonText::writeString(payload), itemId });
}

int SyncQueueStore::getFailedSyncQueueCount()
{
    const QVariant count = _db.writer()->scalar(QStringLiteral("SELECT COUNT(*) as count FROM sync_queue WHERE status = 'failed'"));
    return count.typeId() == QMetaType::LongLong ? int(count.toLongLong()) : 0;
}

// Returns the id of the row that now carries the change: a new one when nothing was waiting, else
// the newest waiting row. Failed rows count as waiting too, so a new edit revives a quarantined
// update.
qint64 SyncQueueStore::upsertPendingProductUpdateSyncItem(const QVariantMap& payload, qint64 productId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // Read, merge and prune together, so a concurrent merge never sees half of it.
    Transaction transaction(handle);
    // Newest first: the first row receives the merge and the ones after it are deleted.
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT id, payload FROM sync_queue WHERE entity_type = 'product' AND "
                                                                "action = 'update' AND local_id = ? AND status IN ('pending', 'failed') "
                                                                "ORDER BY id DESC"),
        { QString::number(productId) });
    if (rows.isEmpty()) {
        const qint64 id = insertQueueRow(handle, QStringLiteral("update"), QStringLiteral("product"), payload, QString::number(productId));
        transaction.commit();
        return id;
    }
    const QVariant newestId = rows.first().value(QStringLiteral("id"));
    bool ok = false;
    const QVariant old = JsonText::parse(rows.first().value(QStringLiteral("payload")).toString().toUtf8(), &ok);
    // An old payload that cannot be read as an object counts as empty, so the new change is still
    // queued.
    QVariantMap merged = ok && old.typeId() == QMetaType::QVariantMap ? old.toMap() : QVariantMap();
    // New values win key by key and the other keys stay: a label and price 2, merged with price 3,
    // give the same label and price 3. Nested values are replaced whole.
    for (auto it = payload.constBegin(); it != payload.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    // A price-and-VAT-only update stays one only when the new change is one too.
    const QVariant vatOnly = payload.value(QStringLiteral("vat_price_only"));
    if (!(vatOnly.typeId() == QMetaType::Bool && vatOnly.toBool()))
        merged.remove(QStringLiteral("vat_price_only"));
    // The content has changed, so earlier failures no longer count: the row becomes pending and
    // due at once.
    handle.execute(QStringLiteral("UPDATE sync_queue SET payload = ?, status = 'pending', retry_count = 0, last_error = NULL, "
                                  "next_retry_at = NULL WHERE id = ?"),
        { JsonText::writeString(merged), newestId });
    if (rows.size() > 1) {
        QStringList marks;
        QVariantList older;
        // Starts at 1 to spare the merged row. One placeholder is added per id, so marks and bound
        // values stay equal in number.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            marks << QStringLiteral("?");
            older << rows[i].value(QStringLiteral("id"));
        }
        handle.execute(QStringLiteral("DELETE FROM sync_queue WHERE id IN (%1)").arg(marks.join(QStringLiteral(", "))), older);
    }
    transaction.commit();
    return newestId.toLongLong();
}

int SyncQueueStore::getPendingSalesCount()
{
    return firstCount(*_db.writer(), QStringLiteral("SELECT COUNT(*) as count FROM sales WHERE sync_status = 'pending'"));
}

int SyncQueueStore::getPendingSyncQueueCount()
{
    return firstCount(*_db.writer(), QStringLiteral("SELECT COUNT(*) as count FROM sync_queue WHERE status = 'pending'"));
}

// Adds unsent sales to pending queue rows. Failed rows are left out; getFailedSyncQueueCount gives
// those.
int SyncQueueStore::getTotalPendingCount()
{
    const int sales = getPendingSalesCount();
    return sales + getPendingSyncQueueCount();
}
