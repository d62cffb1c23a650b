#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

#include "models/kitchen_enums.h"
#include "models/kitchen_order_item.h"

class LanMeshService;

// Applies a kitchen status change made elsewhere (a kitchen screen's request, an event of the
// store network) to this station's kitchen orders, derives an order's status from its lines
// when only lines changed, and, on the master, tells the other stations, the calling boards
// and the waiters what it means. Its store writes are made as coming from the network, so the
// store announces none of them; the relay sends exactly its own events. Each change is written
// to the ticket and its lines in one transaction: a refused write leaves them all as they were
// and the relay then sends nothing.
//
// Lives on the service's thread.
class KitchenBumpRelay {
public:
    // Where the change comes from. The status the master derived from an order's lines, received
    // from the network, changes the order row only: giving its status to every line would undo
    // what the kitchen set line by line. A station's bump of the whole order (or of a station's
    // lines), asked of the master or relayed by it with the order, sets the lines too.
    enum class Origin { request, network };

    explicit KitchenBumpRelay(LanMeshService& mesh);

    // `change`: deleted_order_id, order_id, item_id, status, station (empty or "all": the whole
    // order). The resulting status of the order, or none.
    // Never throws: a failure is logged and gives no status.
    std::optional<KitchenStatus> handleRemoteBump(const QVariantMap& change, const QString& eventName = QStringLiteral("KITCHEN_ORDER_BUMPED"),
        Origin origin = Origin::request);
    // The same, a failure thrown: for the master, which passes a station's change on to the
    // others only once it stored it.
    std::optional<KitchenStatus> applyRemoteBump(const QVariantMap& change, const QString& eventName, Origin origin);

    // Cancelled lines left out: all served -> served; all ready or served -> ready; any
    // preparing, ready or served -> preparing; else pending. No line left: `current`.
    static KitchenStatus deriveAggregateKitchenOrderStatus(const std::vector<KitchenOrderItem>& items, KitchenStatus current);

    // A table whose last live order is served or cancelled goes from kitchenSent to occupied.
    void syncTableStatusAfterRemoteServed(const QString& tableId);

private:
    LanMeshService& _mesh;
};
