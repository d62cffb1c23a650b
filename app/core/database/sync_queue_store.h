#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

class PosDatabase;

// The queue of changes waiting to reach the ERP, and the counts of what is still unsent.
class SyncQueueStore {
public:
    SyncQueueStore(const SyncQueueStore&) = delete;
    SyncQueueStore& operator=(const SyncQueueStore&) = delete;

    // `local_id` is `localId` when given, else `entityId` as text.
    qint64 enqueueSyncItem(const QString& action, const QString& entityType, const QVariantMap& payload,
        std::optional<qint64> entityId = std::nullopt, const std::optional<QString>& localId = std::nullopt);
    QList<QVariantMap> getPendingSyncItems(bool ignoreBackoff = false);
    // The row as stored now, while it is still pending; none once it is done or set aside.
    std::optional<QVariantMap> getPendingSyncItem(qint64 itemId);
    // Every waiting row of one kind, pending or failed (quarantined), in id order.
    QList<QVariantMap> getWaitingSyncItemsOfKind(const QString& entityType);
    void recordSyncItemError(qint64 itemId, const QString& message, bool quarantine = false,
        std::optional<qint64> retryDelaySeconds = std::nullopt);
    void removeSyncItem(qint64 itemId);
    // Removes a sent item only while it still holds what was sent: a change folded into it
    // meanwhile (the article edited again during the send) stays to be sent. True when removed.
    bool removeSentSyncItem(qint64 itemId, const QString& payloadSent);
    // The payload the item goes with next time (an ERP id an earlier try was given).
    void setSyncItemPayload(qint64 itemId, const QVariantMap& payload);
    int getFailedSyncQueueCount();
    // Folds a product update into the newest waiting update of that product (one transaction).
    qint64 upsertPendingProductUpdateSyncItem(const QVariantMap& payload, qint64 productId);

    // ----- pending counts ---------------------------------------------------------------------
    int getPendingSalesCount();
    int getPendingSyncQueueCount();
    int getTotalPendingCount();

private:
    friend class PosDatabase; // only PosDatabase constructs it
    explicit SyncQueueStore(PosDatabase& db);
    PosDatabase& _db;
};
