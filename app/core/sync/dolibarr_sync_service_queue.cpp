// The outbound queue processor: passes, deferral of items whose target is not in the ERP yet,
// the price-only group, outcomes and back-off.

#include "core/sync/dolibarr_sync_service.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sync_queue_store.h"
#include "utils/log.h"

namespace {

// Ids from this value up are local placeholders for records the ERP has not numbered yet. Ids from
// 1 to just below it are taken as ERP ids.
constexpr qint64 kTempIdFloor = DolibarrSyncService::kFirstTempId;

bool isTemporary(qint64 id)
{
    return id >= kTempIdFloor;
}

// A missing key and a value that is no number both give 0, so callers treat anything below 1 as
// "no id" without a separate check.
qint64 payloadId(const QVariantMap& payload, const char* key)
{
    bool ok = false;
    const qint64 id = payload.value(QLatin1String(key)).toLongLong(&ok);
    return ok ? id : 0;
}

// The flag may arrive as a boolean, a number or text: true, 1, "1" and " TRUE " count as set,
// while 2, "yes" and a missing value do not.
bool isTrue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    return text == u"1" || text == u"true";
}

// Picks the items for the parallel group, and the sequential loop uses the same test to leave them
// out, so an item is sent by one of the two and not by both. An "id" key that is present but
// unreadable gives 0 and fails the range test; it does not fall back to localId.
bool isPriceOnly(const SyncQueueItem& item)
{
    if (item.kind != u"product" || item.action != u"update" || !isTrue(item.payload.value(QStringLiteral("vat_price_only"))))
        return false;
    const qint64 id = item.payload.contains(QStringLiteral("id")) ? payloadId(item.payload, "id") : item.localId;
    return id >= 1 && id < kTempIdFloor;
}

} // namespace

void DolibarrSyncService::registerQueueHandler(const QString& kind, QueueHandler handler)
{
    // The same mutex guards the lookup in _dispatchQueueItem, which may run on several workers at
    // once. Registering a kind again replaces its handler.
    std::lock_guard guard(_mutex);
    _queueHandlers[kind] = std::move(handler);
}

qint64 DolibarrSyncService::exceptionRetryDelaySeconds(int retryCount)
{
    // Clamping before the shift keeps a negative or very large count harmless. Counts 0 to 4 give
    // 10, 20, 40, 80 and 160 seconds; from 5 on, 320 is cut to 300.
    const int c = std::clamp(retryCount, 0, 5);
    return std::clamp<qint64>(10LL << c, 10, 300);
}

// Turns a refused request into a recorded error. The true flag quarantines the item; false
// schedules another try after the given number of seconds.
void DolibarrSyncService::_handleQueueHttpFailure(qint64 itemId, int retryCount, int statusCode, const QByteArray& body)
{
    QString text = QString::fromUtf8(body);
    if (text.size() > 300)
        text = text.left(300);
    // The body is inserted last, so a "%1" inside the server's reply is not taken for a
    // placeholder.
    const QString message = QStringLiteral("HTTP %1: %2").arg(statusCode).arg(text);
    // These codes are unlikely to pass by waiting, yet they still get a few tries. Retry counts 0
    // to 3 wait 15, 30, 45 and 60 seconds, and count 4 makes the fifth attempt, which quarantines.
    // Other codes are never quarantined here and follow the doubling delay.
    static const QList<int> permanent = {400, 401, 403, 404, 422};
    if (permanent.contains(statusCode)) {
        const int attempt = retryCount + 1;
        if (attempt >= 5)
            database().syncQueue().recordSyncItemError(itemId, message, true);
        else
            database().syncQueue().recordSyncItemError(itemId, message, false, std::clamp<qint64>(15LL * attempt, 15, 120));
        return;
    }
    database().syncQueue().recordSyncItemError(itemId, message, false, exceptionRetryDelaySeconds(retryCount));
}

QFuture<int> DolibarrSyncService::processSyncQueueAsync()
{
    // The serialization comes from this wrapper. The function it calls does not arrange it, so a
    // direct caller has to.
    return _runSerialized([this] { return _processSyncQueueUnlocked(); });
}

// Returns the number of items completed over all passes. Offline mode, an empty queue, a failed
// connection check and a blank base address all give 0 and leave the items untouched.
int DolibarrSyncService::_processSyncQueueUnlocked(bool ignoreBackoff, bool skipUnresolvedInvoiceItems)
{
    if (_forceOffline)
        return 0;
    PosDatabase& db = database();
    // Read before the connection check, so an empty queue costs no check.
    QList<QVariantMap> rows = db.syncQueue().getPendingSyncItems(ignoreBackoff);
    if (rows.isEmpty())
        return 0;
    if (!checkConnectionBlocking(false))
        return 0;
    // Address and headers are read once and stay the same for all passes; each worker gets its own
    // copy.
    QueueRun run;
    run.base = _getBaseUrl();
    run.headers = _getHeaders();
    run.skipUnresolvedInvoiceItems = skipUnresolvedInvoiceItems;
    if (run.base.trimmed().isEmpty())
        return 0;

    int total = 0;
    // Several passes let chains resolve. With categories listed as child, parent, grandparent, the
    // first pass can create only the grandparent, the second the parent and the third the child.
    // Whatever still waits after that stays queued for a later run.
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0) {
            rows = db.syncQueue().getPendingSyncItems(ignoreBackoff);
            if (rows.isEmpty())
                break;
        }
        QList<SyncQueueItem> items;
        for (const QVariantMap& row : rows)
            items.append(SyncQueueItem::fromRow(row));

        // Every create still waiting counts, also one in back-off or quarantine: an item that
        // refers to its record would otherwise go out with the temporary id.
        QSet<qint64> categorySet, productSet, customerSet;
        // The sets are rebuilt from the queue in each pass, and _dispatchQueueItem takes an id out
        // as soon as its create completes.
        const auto waitingCreates = [&db](const QString& kind, QSet<qint64>& set) {
            for (const QVariantMap& row : db.syncQueue().getWaitingSyncItemsOfKind(kind)) {
                const SyncQueueItem item = SyncQueueItem::fromRow(row);
                if (item.action == u"create" && item.localId >= 1)
                    set.insert(item.localId);
            }
        };
        waitingCreates(QStringLiteral("category"), categorySet);
        waitingCreates(QStringLiteral("product"), productSet);
        waitingCreates(QStringLiteral("customer"), customerSet);

        int processed = 0;
        int deferred = 0;

        // Price-only updates of products the ERP knows go first, eight at a time.
        QList<SyncQueueItem> priceOnly;
        for (const SyncQueueItem& item : items)
            if (isPriceOnly(item))
                priceOnly.append(item);
        if (!priceOnly.isEmpty()) {
            int succeeded = 0;
            for (qsizetype start = 0; start < priceOnly.size(); start += 8) {
                QList<QFuture<int>> chunk;
                for (qsizetype i = start; i < std::min(start + 8, priceOnly.size()); ++i) {
                    const SyncQueueItem item = priceOnly.at(i);
                    // Item and run are captured by value, and the counters and sets are local, so
                    // workers share none of them. Empty sets are enough because isPriceOnly
                    // guarantees an ERP id, which the product deferral test never holds back.
                    chunk.append(QtConcurrent::run(&_workers, [this, item, run] {
                        int done = 0, held = 0;
                        QSet<qint64> none1, none2, none3;
                        _dispatchQueueItem(item, run, done, held, none1, none2, none3);
                        return done;
                    }));
                }
                // The whole chunk is awaited before the next one starts, which limits the group to
                // eight requests in flight.
                for (QFuture<int>& future : chunk) {
                    future.waitForFinished();
                    succeeded += future.result();
                }
            }
            processed += succeeded;
            // One event covers the whole group instead of one for each product, and none is sent
            // when no update completed.
            if (succeeded > 0)
                broadcastRealtimeStockEvent(QStringLiteral("BULK_VAT_UPDATE"));
        }

        for (const SyncQueueItem& listed : items) {
            if (isPriceOnly(listed))
                continue;
            // Sent as it stands now: an item earlier in the pass may have given its record the
            // ERP's id (a customer created offline, then edited), which the list read before.
            const std::optional<QVariantMap> row = db.syncQueue().getPendingSyncItem(listed.id);
            if (!row)
                continue;
            _dispatchQueueItem(SyncQueueItem::fromRow(*row), run, processed, deferred, categorySet, productSet, customerSet);
        }

        total += processed;
        // Another pass helps only if something completed that may have freed a waiting item. Five
        // completed and two deferred go round again; none completed, or none deferred, ends the
        // run.
        if (processed == 0 || deferred == 0)
            break;
    }
    return total;
}

// Checks kind and action, then deferral, then calls the handler and applies its outcome. The
// returned text is set only when the item was quarantined or an exception was caught; progress is
// reported through the two counters. Standard exceptions are caught here, so one bad item does not
// stop the rest of the pass.
std::optional<QString> DolibarrSyncService::_dispatchQueueItem(const SyncQueueItem& item, const QueueRun& run, int& processed, int& deferred,
    QSet<qint64>& categorySet, QSet<qint64>& productSet, QSet<qint64>& customerSet)
{
    PosDatabase& db = database();
    const QString& kind = item.kind;
    const QString& action = item.action;
    try {
        static const QStringList thirdpartyActions = {QStringLiteral("create"), QStringLiteral("update"), QStringLiteral("delete")};
        const auto quarantine = [&](const QString& message) {
            db.syncQueue().recordSyncItemError(item.id, message, true);
            return std::optional<QString>(message);
        };
        if ((kind == u"supplier" || kind == u"customer" || kind == u"warehouse") && !thirdpartyActions.contains(action)) {
            if (kind == u"supplier")
                return quarantine(QStringLiteral("Action fournisseur non supportée: ") + action);
            if (kind == u"customer")
                return quarantine(QStringLiteral("Action client non supportée: ") + action);
            return quarantine(QStringLiteral("Action entrepôt non supportée: ") + action);
        }
        const bool known = ((kind == u"supplier" || kind == u"customer" || kind == u"warehouse" || kind == u"category" || kind == u"product")
                               && thirdpartyActions.contains(action))
            || (kind == u"stock_movement" && action == u"create") || (kind == u"credit_payment" && action == u"create")
            || (kind == u"sale" && action == u"cancel") || (kind == u"product_return" && action == u"update_return_status");
        // This test must come before the general one below, which would quarantine the item.
        if ((kind == u"category" || kind == u"product") && !known)
            return std::nullopt; // left as it is
        if (!known) {
            kDebug("DolibarrSyncService") << QStringLiteral("Quarantining unrecognized sync_queue item #%1 (%2/%3)").arg(item.id).arg(kind, action);
            return quarantine(QStringLiteral("Type de synchronisation non reconnu: ") + kind + QStringLiteral(" / ") + action);
        }

        // Items whose target was not created in the ERP during this pass wait for the next.
        bool defer = false;
        if (kind == u"category" && (action == u"create" || action == u"update")) {
            const qint64 parent = payloadId(item.payload, "parent_id");
            // Being in the set is not enough: the local record is looked up too, and a parent that
            // already has an ERP id does not hold the child back.
            if (parent >= 1 && categorySet.contains(parent)) {
                const std::optional<PosCategory> local = db.catalog().getCategoryById(parent);
                defer = local && local->dolibarr_id.value_or(0) < 1;
            }
            // An update also waits for the category's own create. It only ever sets defer, so a
            // wait already found for the parent is kept.
            if (action == u"update" && payloadId(item.payload, "dolibarr_id") < 1 && categorySet.contains(item.localId))
                defer = true;
        } else if (kind == u"product" && action == u"update") {
            const qint64 id = item.payload.contains(QStringLiteral("id")) ? payloadId(item.payload, "id") : item.localId;
            defer = isTemporary(id) && productSet.contains(id);
        } else if (kind == u"stock_movement") {
            // A missing or zero product_id falls back to localId. A temporary id with no create
            // waiting is not deferred and goes to the handler.
            const qint64 id = payloadId(item.payload, "product_id") ? payloadId(item.payload, "product_id") : item.localId;
            defer = isTemporary(id) && productSet.contains(id);
        } else if (kind == u"credit_payment") {
            const qint64 id = payloadId(item.payload, "customer_id");
            defer = isTemporary(id) && customerSet.contains(id);
        }
        // Waiting is not a failure: no error is recorded and the retry count stays as it is.
        if (defer) {
            ++deferred;
            return std::nullopt;
        }

        QueueHandler handler;
        {
            // The handler is copied under the lock and called after its release. Holding the lock
            // during the call would make the parallel price updates run one after another.
            std::lock_guard guard(_mutex);
            const auto found = _queueHandlers.find(kind);
            if (found != _queueHandlers.end())
                handler = found->second;
        }
        if (!handler)
            return std::nullopt; // no sender for this kind in this build: it keeps waiting
        switch (handler(*this, item, run)) {
        case QueueOutcome::completed:
            // An article edited again while its update was sent has that change folded into
            // this item: it stays to be sent, and the next pull does not bring back the old price.
            if (kind == u"product" && action == u"update") {
                if (!db.syncQueue().removeSentSyncItem(item.id, item.payloadText))
                    kDebug("DolibarrSyncService") << "Queue item" << item.id << "changed while sent: kept for the next pass";
            } else {
                db.syncQueue().removeSyncItem(item.id);
            }
            // Counts the send itself, so a product update kept because it changed meanwhile is
            // included.
            ++processed;
            // Dropping the id lets later items of the same pass that refer to this record go out
            // without waiting for the next one.
            if (action == u"create") {
                if (kind == u"category")
                    categorySet.remove(item.localId);
                else if (kind == u"product")
                    productSet.remove(item.localId);
                else if (kind == u"customer")
                    customerSet.remove(item.localId);
            }
            break;
        case QueueOutcome::deferred:
            // A deferral decided by the handler counts like one decided above and can bring about
            // another pass.
            ++deferred;
            break;
        case QueueOutcome::skipped:
        // Both leave the queue row and the counters alone here.
        case QueueOutcome::handled:
            break;
        }
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        kWarning("DolibarrSyncService") << "Queue item" << item.id << "failed:" << message;
        // Recording can itself throw, for instance on a database error. That is only logged, so
        // the exception does not leave the function and the pass goes on.
        try {
            db.syncQueue().recordSyncItemError(item.id, message, false, exceptionRetryDelaySeconds(item.retryCount));
        } catch (const std::exception& recordError) {
            kWarning("DolibarrSyncService") << "Queue error not recorded:" << recordError.what();
        }
        return message;
    }
    return std::nullopt;
}
