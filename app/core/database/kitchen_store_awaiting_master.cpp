#include "core/database/kitchen_store.h"

#include "core/database/pos_database.h"

#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

// An order the master has not confirmed in this long is no longer the kitchen's business: a
// master that never answers (an older one) is not sent the day's old orders at every connection.
constexpr qint64 kAwaitedSeconds = 3 * 3600;

} // namespace

void KitchenStore::noteKitchenOrderAwaitingMaster(const QString& id)
{
    if (id.trimmed().isEmpty())
        return;
    _db.writer()->execute(QStringLiteral("INSERT OR IGNORE INTO kitchen_orders_awaiting_master (id, noted_at) VALUES (?, ?)"),
        { id, IsoDateTime::nowText() });
}

void KitchenStore::acknowledgeKitchenOrderReceived(const QString& id)
{
    if (id.trimmed().isEmpty())
        return;
    _db.writer()->execute(QStringLiteral("DELETE FROM kitchen_orders_awaiting_master WHERE id = ?"), { id });
}

void KitchenStore::resendKitchenOrdersAwaitingMaster()
{
    QStringList ids;
    {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction txn(handle);
        // An order this till no longer holds waits for nothing.
        handle.execute(QStringLiteral("DELETE FROM kitchen_orders_awaiting_master WHERE id NOT IN (SELECT id FROM kitchen_orders) OR noted_at < ?"),
            { IsoDateTime::toText(QDateTime::currentDateTime().addSecs(-kAwaitedSeconds)) });
        for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id FROM kitchen_orders_awaiting_master ORDER BY noted_at")))
            ids << row.value(QStringLiteral("id")).toString();
        txn.commit();
    }
    // One order that cannot be read back must not keep the others from the master.
    for (const QString& id : std::as_const(ids)) {
        try {
            if (const std::optional<KitchenOrder> order = getKitchenOrder(id)) {
                kDebug("PosDatabase") << "Kitchen order sent again to the master:" << id;
                _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order->toNetworkMap());
            }
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Kitchen order" << id << "awaiting the master not sent again:" << error.what();
        }
    }
}
