#include "core/database/kitchen_store.h"

#include <algorithm>

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"

#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/map_values.h"

// A ticket's dispatch to the kitchen. The orders and the sent marks of the ticket's stored
// row are one write: were they apart, a failure between two station orders (or between the
// orders and the marks) would leave food stored for the kitchen on lines still counted as
// unsent, and the next dispatch would send it again.

namespace {

// The stored line list with the dispatched lines marked sent. Unknown lines are left as they
// are: another station may have added them since this one last read the row.
QString markedLineList(const QString& itemsJson, const QHash<QString, double>& sentQtyByLineId, bool* changed)
{
    *changed = false;
    bool ok = false;
    const QVariant parsed = JsonText::parse(itemsJson.toUtf8(), &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantList)
        return itemsJson;
    QVariantList lines = parsed.toList();
    for (QVariant& element : lines) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap line = element.toMap();
        const QString id = MapValues::text(line.value(QStringLiteral("line_id"))).value_or(QString()).trimmed();
        const auto mark = sentQtyByLineId.constFind(id);
        if (id.isEmpty() || mark == sentQtyByLineId.constEnd())
            continue;
        // Another station may have sent more of this line since this one read it: a mark
        // never lowers the stored count, or a merge with that station's check would bill
        // dishes the kitchen made as never sent.
        const double stored = MapValues::number(line.value(QStringLiteral("sent_to_kitchen_qty"))).value_or(0.0);
        line.insert(QStringLiteral("sent_to_kitchen_qty"), std::max(stored, *mark));
        line.insert(QStringLiteral("is_held"), 0);
        element = line;
        *changed = true;
    }
    return *changed ? JsonText::writeString(lines) : itemsJson;
}

} // namespace

KitchenStore::KitchenDispatchStored KitchenStore::saveKitchenDispatchAtomic(const KitchenDispatchWrite& dispatch)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    KitchenDispatchStored stored;
    std::optional<QVariantMap> tabRow;
    {
        Transaction txn(handle, Transaction::Mode::Immediate);
        for (const KitchenOrder& order : dispatch.orders) {
            insertRowMap(handle, QStringLiteral("kitchen_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
            handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { order.id });
            for (const KitchenOrderItem& item : order.items)
                insertRowMap(handle, QStringLiteral("kitchen_order_items"), item.toMap());
        }
        if (!dispatch.tabId.isEmpty() && !dispatch.sentQtyByLineId.isEmpty()) {
            const auto rows = handle.query(QStringLiteral("SELECT * FROM open_order_tabs WHERE id = ?"), { dispatch.tabId });
            if (!rows.isEmpty()) {
                QVariantMap row = rows.first();
                const QVariant versionValue = row.value(QStringLiteral("tab_version"));
                const qint64 version = MapValues::isNull(versionValue) ? 1 : versionValue.toLongLong();
                stored.previousTabVersion = version;
                stored.tabVersion = version;
                bool changed = false;
                const QString items = markedLineList(row.value(QStringLiteral("items_json")).toString(), dispatch.sentQtyByLineId, &changed);
                if (changed) {
                    // Every stored ticket can be opened on another station: the new version
                    // tells that station's writer the row moved on, so its stale lines are
                    // merged, not written over.
                    stored.tabVersion = version + 1;
                    const QString now = IsoDateTime::toText(_db.hospitality().hospitalityNow());
                    handle.update(QStringLiteral("UPDATE open_order_tabs SET items_json = ?, tab_version = ?, updated_at = ? WHERE id = ?"),
                        { items, *stored.tabVersion, now, dispatch.tabId });
                    row.insert(QStringLiteral("items_json"), items);
                    row.insert(QStringLiteral("tab_version"), *stored.tabVersion);
                    row.insert(QStringLiteral("updated_at"), now);
                    tabRow = row;
                }
            }
        }
        txn.commit();
    }
    if (!dispatch.orders.isEmpty())
        _db.notifyKdsUpdated();
    if (tabRow) {
        _db.notifyOpenTabsUpdated();
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), *tabRow);
    }
    for (const KitchenOrder& order : dispatch.orders)
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order.toNetworkMap());
    return stored;
}
