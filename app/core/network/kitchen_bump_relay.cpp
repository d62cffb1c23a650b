/*
 * Turns one reported kitchen change into one write to the ticket and, on the master, into the
 * events that follow from it. handleRemoteBump wraps applyRemoteBump, which tries its cases in a
 * fixed order: deletion, recall, late taps on a finished order, one line, then a whole order or
 * one station. Line and station changes are first played on a copy of the order's lines, so the
 * order's derived status is known before the write and goes to the store with them. Events follow
 * the write, so an exception from the store leaves before any is sent.
 */
#include "core/network/kitchen_bump_relay.h"

#include <exception>

#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "models/kitchen_order.h"
#include "utils/log.h"

namespace {

// An absent value becomes an invalid QVariant, so the key stays in the event's map instead of
// disappearing or turning into an empty text.
QVariant textOrNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Joins at most the first four lines and drops any fraction of a quantity: 2 Tea and 1 Cake give
// "2× Tea, 1× Cake".
QString itemsSummary(const KitchenOrder& order)
{
    QStringList parts;
    for (std::size_t i = 0; i < order.items.size() && i < 4; ++i)
        parts << QString::number(static_cast<qint64>(order.items[i].quantity)) + QStringLiteral("× ") + order.items[i].productLabel;
    return parts.join(QStringLiteral(", "));
}

} // namespace

KitchenBumpRelay::KitchenBumpRelay(LanMeshService& mesh)
    : _mesh(mesh)
{
}

// Worked out in one pass over the lines. Served, ready and cancelled lines give ready; ready and
// pending lines give preparing, because one dish has been started while another still waits.
KitchenStatus KitchenBumpRelay::deriveAggregateKitchenOrderStatus(const std::vector<KitchenOrderItem>& items, KitchenStatus current)
{
    bool any = false;
    bool allServed = true;
    bool allReady = true;
    bool started = false;
    for (const KitchenOrderItem& item : items) {
        if (item.status == KitchenStatus::cancelled)
            continue;
        any = true;
        allServed = allServed && item.status == KitchenStatus::served;
        allReady = allReady && (item.status == KitchenStatus::ready || item.status == KitchenStatus::served);
        started = started || item.status == KitchenStatus::preparing || item.status == KitchenStatus::ready || item.status == KitchenStatus::served;
    }
    // With no live line the two "all" flags still hold their initial true, so without this test an
    // empty or fully cancelled order would come out as served.
    if (!any)
        return current;
    // Tested before allReady, which is also true when every live line is served.
    if (allServed)
        return KitchenStatus::served;
    if (allReady)
        return KitchenStatus::ready;
    return started ? KitchenStatus::preparing : KitchenStatus::pending;
}

// An empty result covers a failed write as well as changes that have no status to give, such as a
// deletion or missing members; a caller that must tell them apart has to look at the order itself.
std::optional<KitchenStatus> KitchenBumpRelay::handleRemoteBump(const QVariantMap& change, const QString& eventName, Origin origin)
{
    try {
        return applyRemoteBump(change, eventName, origin);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Error handling remote bump:" << error.what();
        return std::nullopt;
    }
}

std::optional<KitchenStatus> KitchenBumpRelay::applyRemoteBump(const QVariantMap& change, const QString& eventName, Origin origin)
{
    using TicketChange = KitchenStore::KitchenTicketStatusChange;
    KitchenStore& kitchen = _mesh.database().kitchen();
    // A station that is not the master goes through the same writes but broadcasts nothing from
    // here.
    const bool master = _mesh.isServerRunning();
    // A missing member and a blank one both read as empty text, so the tests below need not tell
    // them apart.
    const auto text = [&](const char* key) { return change.value(QLatin1String(key)).toString().trimmed(); };
    const QString deleted = text("deleted_order_id");
    const QString orderId = text("order_id");
    const QString itemId = text("item_id");
    const QString statusText = text("status");
    // Comes first: a change that names a deleted order is only a deletion, whatever else it
    // carries.
    if (!deleted.isEmpty()) {
        kitchen.deleteKitchenOrder(deleted);
        return std::nullopt;
    }

    // Each change below is written as one: a write refused half-way leaves the ticket and all
    // its lines as they were, and nothing is said of it.
    if (eventName == QLatin1String("KITCHEN_ORDER_RECALLED")) {
        if (orderId.isEmpty())
            return std::nullopt;
        // The last member is derivedFromLines: false here, since preparing is set outright and not
        // worked out from the lines.
        TicketChange recall {orderId, {}, KitchenStatus::preparing, false};
        // Cancelled lines stay cancelled through a recall. If the order is not held here, the list
        // stays empty and the change carries the order's status alone.
        if (const std::optional<KitchenOrder> before = kitchen.getKitchenOrder(orderId)) {
            for (const KitchenOrderItem& item : before->items) {
                if (item.status != KitchenStatus::cancelled)
                    recall.lines.append({item.id, KitchenStatus::preparing});
            }
        }
        kitchen.applyKitchenTicketStatusChange(recall, true);
        if (master) {
            // Read again after the write, so that the map sent to the stations holds the recalled
            // statuses and not those from before.
            const std::optional<KitchenOrder> order = kitchen.getKitchenOrder(orderId);
            QVariantMap recalled {{QStringLiteral("order_id"), orderId}, {QStringLiteral("status"), QStringLiteral("preparing")},
                {QStringLiteral("order_status"), QStringLiteral("preparing")}};
            if (order) {
                recalled.insert(QStringLiteral("order_number"), order->orderNumber);
                recalled.insert(QStringLiteral("order_type"), order->orderType);
                recalled.insert(QStringLiteral("order"), order->toNetworkMap());
            }
            _mesh.broadcastEvent(QStringLiteral("KITCHEN_ORDER_RECALLED"), recalled);
            // Sent besides the recall because the service refreshes the calling boards in TV
            // browsers on KITCHEN_ORDER_NEW and KITCHEN_ORDER_BUMPED, not on a recall.
            _mesh.broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), QVariantMap {{QStringLiteral("order_id"), orderId},
                {QStringLiteral("status"), QStringLiteral("preparing")}, {QStringLiteral("order_status"), QStringLiteral("preparing")}});
            // Has its own try: the recall is already stored, and a board that cannot be built must
            // not make it look refused to the caller.
            try {
                _mesh.broadcastEvent(QStringLiteral("TV_BOARD_SYNC"), _mesh.buildPublicTvBoardPayload());
            } catch (const std::exception& error) {
                kWarning("LanMeshServer") << "Calling board after a recall not sent:" << error.what();
            }
        }
        return KitchenStatus::preparing;
    }

    // A late tap from a screen that had not heard of the order's end yet (the whole order's, one
    // station's or one line's) does not bring it back; a recall does. A cancelled order is done
    // with; one handed to the customer would go back among those to collect, on every station and
    // on the calling board. On every station: the master relays the tap as it was asked, whatever
    // it made of it.
    if (!orderId.isEmpty() && !statusText.isEmpty()) {
        const KitchenStatus asked = kitchenStatusFromString(statusText);
        if (asked != KitchenStatus::cancelled) {
            if (const std::optional<KitchenOrder> held = kitchen.getKitchenOrder(orderId)) {
                // A void notice is let through even when its status is cancelled, so the kitchen
                // can still act on it.
                if (held->status == KitchenStatus::cancelled && !held->isVoidNotice)
                    return KitchenStatus::cancelled;
                // The lines must agree with the order's row. A row marked served with one line
                // still at ready derives to ready, so the tap goes on; with all lines served it
                // stops here.
                if (asked != KitchenStatus::served && held->status == KitchenStatus::served
                    && deriveAggregateKitchenOrderStatus(held->items, held->status) == KitchenStatus::served)
                    return KitchenStatus::served;
            }
        }
    }

    if (!itemId.isEmpty() && !statusText.isEmpty()) {
        const KitchenStatus lineStatus = kitchenStatusFromString(statusText);
        // Starts without an order status: if the order is unknown, or its derived status does not
        // change, the line is changed alone.
        TicketChange tick {orderId, {{itemId, lineStatus}}, std::nullopt, true};
        const std::optional<KitchenOrder> order = orderId.isEmpty() ? std::nullopt : kitchen.getKitchenOrder(orderId);
        if (!order) {
            kitchen.applyKitchenTicketStatusChange(tick, true);
            return lineStatus;
        }
        std::vector<KitchenOrderItem> lines = order->items;
        for (KitchenOrderItem& item : lines) {
            if (item.id == itemId)
                item.status = lineStatus;
        }
        // Example: an order at preparing has one line ready and one preparing. Setting the second
        // to ready derives ready, which differs from the row, so line and order are written
        // together and the master announces it.
        const KitchenStatus derived = deriveAggregateKitchenOrderStatus(lines, order->status);
        if (derived != order->status)
            tick.orderStatus = derived;
        kitchen.applyKitchenTicketStatusChange(tick, true);
        // Carries no line id: whoever applies it changes the order row only.
        if (tick.orderStatus && master)
            _mesh.broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), QVariantMap {{QStringLiteral("order_id"), orderId},
                {QStringLiteral("status"), enumName(derived)}, {QStringLiteral("order_status"), enumName(derived)}});
        return derived;
    }

    if (orderId.isEmpty() || statusText.isEmpty())
        return std::nullopt;
    const KitchenStatus status = kitchenStatusFromString(statusText);
    const QString stationText = text("station");
    // A missing station, "all" in any letter case and any text that kitchenStationFromString reads
    // as all mean the whole order.
    const bool wholeOrder = stationText.isEmpty() || stationText.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0
        || kitchenStationFromString(stationText) == KitchenStation::all;
    const std::optional<KitchenOrder> order = kitchen.getKitchenOrder(orderId);
    KitchenStatus result = status;
    // Begins as the asked status for the order alone; the branches below add the lines and, for a
    // station with lines of its own, replace that status by the derived one.
    TicketChange bump {orderId, {}, status, false};
    if (wholeOrder) {
        if (order && origin == Origin::request) {
            for (const KitchenOrderItem& item : order->items) {
                // A dish already served is not taken back by the order's bump (ready, started or
                // held again); a recall does that.
                const bool servedKept = item.status == KitchenStatus::served && status != KitchenStatus::served && status != KitchenStatus::cancelled;
                // Example: "ready" asked for an order with a served, a preparing and a cancelled
                // line writes the preparing line and leaves the other two.
                if (item.status == KitchenStatus::cancelled || servedKept)
                    continue;
                bump.lines.append({item.id, status});
            }
        }
    } else {
        // A station's share can only be found from the order's lines, so for an unknown order
        // nothing is written and no status is given.
        if (!order)
            return std::nullopt;
        const KitchenStation station = kitchenStationFromString(stationText);
        std::vector<KitchenOrderItem> lines = order->items;
        for (KitchenOrderItem& item : lines) {
            if (item.station == station) {
                item.status = status;
                bump.lines.append({item.id, status});
            }
        }
        // Example: one station sets its two lines to ready while another station's line is
        // pending. The order becomes preparing, not ready, although ready was asked.
        if (!bump.lines.isEmpty()) {
            result = deriveAggregateKitchenOrderStatus(lines, order->status);
            bump.orderStatus = result;
            bump.derivedFromLines = true;
        } else if (order->resolvedStation() == station) {
            // No line bears the station, but the order as a whole belongs to it: its live lines
            // take the asked status, and so does the order.
            for (const KitchenOrderItem& item : order->items) {
                if (item.status != KitchenStatus::cancelled)
                    bump.lines.append({item.id, status});
            }
        } else {
            // The station has no part in this order. The current status is returned, not an empty
            // one, so the caller does not take it for a failed write.
            return order->status;
        }
    }
    kitchen.applyKitchenTicketStatusChange(bump, true);

    const std::optional<KitchenOrder> now = kitchen.getKitchenOrder(orderId);
    if (now && master) {
        QVariantMap calling {{QStringLiteral("order_id"), orderId}, {QStringLiteral("order_number"), now->orderNumber},
            {QStringLiteral("order_type"), now->orderType}, {QStringLiteral("table_id"), textOrNull(now->tableId)},
            {QStringLiteral("table_name"), textOrNull(now->tableName)}, {QStringLiteral("status"), enumName(result)},
            {QStringLiteral("order_status"), enumName(result)}};
        if (!wholeOrder)
            calling.insert(QStringLiteral("station"), stationText);
        _mesh.broadcastEvent(QStringLiteral("ORDER_CALLING_UPDATE"), calling);
        // Looks at the resulting status: a station that finishes while another still cooks gives
        // preparing, and the waiter is not called yet.
        if (result == KitchenStatus::ready && !now->isVoidNotice)
            _mesh.broadcastEvent(QStringLiteral("WAITER_TABLE_READY_ALERT"), QVariantMap {{QStringLiteral("order_id"), orderId},
                {QStringLiteral("order_number"), now->orderNumber}, {QStringLiteral("table_id"), textOrNull(now->tableId)},
                {QStringLiteral("table_name"), textOrNull(now->tableName)}, {QStringLiteral("server_name"), now->serverName},
                {QStringLiteral("station"), enumName(now->resolvedStation())}, {QStringLiteral("items_summary"), itemsSummary(*now)}});
        if ((result == KitchenStatus::served || result == KitchenStatus::cancelled) && !now->tableId.value_or(QString()).trimmed().isEmpty())
            syncTableStatusAfterRemoteServed(now->tableId->trimmed());
    }
    return result;
}

// Catches its own exceptions because the bump is already stored and announced by then; a table
// left as it was must not turn it into a failure.
void KitchenBumpRelay::syncTableStatusAfterRemoteServed(const QString& tableId)
{
    try {
        PosDatabase& database = _mesh.database();
        // One live order for the table is enough to leave it alone. Void notices do not count, as
        // they bring no dish to the table.
        for (const KitchenOrder& order : database.kitchen().getKitchenOrders(true)) {
            if (order.tableId.value_or(QString()).trimmed() == tableId && !order.isVoidNotice && order.status != KitchenStatus::served
                && order.status != KitchenStatus::cancelled)
                return; // the table still waits for the kitchen
        }
        const std::optional<RestaurantTable> table = database.hospitality().getTable(tableId);
        // Other table statuses are left untouched, so a table that has moved on in the meantime is
        // not set back to occupied.
        if (table && table->status == TableStatus::kitchenSent)
            database.hospitality().updateTableStatus(tableId, TableStatus::occupied);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "_syncTableStatusAfterRemoteServed error:" << error.what();
    }
}
