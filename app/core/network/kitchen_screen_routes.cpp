/*
 * Answers the kitchen screens' HTTP requests to bump an order, toggle a line, recall an order or
 * reprint its ticket. The first three follow one path: look for an answer already kept under the
 * request's key, check the members, let the relay write the change, read the order again, then
 * keep and send the answer. Bump and toggle broadcast their event here, after the write, while a
 * recall is announced by the relay itself. A reprint writes nothing to the order and keeps no
 * answer. All four routes share one handler object and one relay.
 */
#include "core/network/waiter_routes.h"

#include <exception>
#include <memory>

#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/network/kitchen_bump_relay.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/waiter_frame.h"
#include "core/network/waiter_station.h"
#include "utils/json_text.h"
#include "utils/log.h"

using namespace WaiterFrame;

namespace {

// Passed with each route below as the kinds of lease it is for; kiosks and calling boards are not
// among them.
const MeshPeerKinds kKitchen {MeshPeerKind::kds, MeshPeerKind::secondaryPos, MeshPeerKind::waiter};
// Sent with status 500 when the relay could not write the change. It is not kept under the
// request's key, so a retry with the same key runs again.
const QString kNotWritten = QStringLiteral("Commande cuisine non enregistrée sur la caisse principale : réessayez.");

// Holds the relay for as long as a registered route holds the object; requests leave no state in
// it.
class Handlers {
public:
    explicit Handlers(LanMeshService& mesh)
        : _mesh(mesh)
        , _relay(mesh)
    {
    }

    // Accepts a whole order or one station's part of it. The relay is called with its default
    // origin, request, so the order's lines are changed as well as its row.
    MeshHttpResponse bump(const MeshHttpRequest& request, const Lease& lease)
    {
        const QVariantMap body = bodyOf(request);
        const Stored stored {request, body, lease, QStringLiteral("kds_bump")};
        // Comes before any other step, so a request repeated after a lost answer gets the first
        // answer again, without a second write or broadcast.
        if (std::optional<MeshHttpResponse> replay = stored.replay(_mesh))
            return *replay;
        const QString orderId = text(body, QStringLiteral("order_id"));
        const QString status = text(body, QStringLiteral("status"));
        QString station = text(body, QStringLiteral("station"));
        // "all" is turned into no station, so both ways of asking for the whole order give the
        // same change and the same event.
        if (station.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            station.clear();
        if (orderId.isEmpty() || status.isEmpty())
            return failure(400, QStringLiteral("order_id et status requis."));
        QVariantMap change {{QStringLiteral("order_id"), orderId}, {QStringLiteral("status"), status}};
        if (!station.isEmpty())
            change.insert(QStringLiteral("station"), station);
        const std::optional<KitchenStatus> result = _relay.handleRemoteBump(change);
        const std::optional<KitchenOrder> order = _mesh.database().kitchen().getKitchenOrder(orderId);
        // No status for an order that is here: the master could not write it (the file full or
        // locked). Relayed, every other station would show what the master does not hold.
        if (!result && order)
            return failure(500, kNotWritten);
        // A station's bump for an order the master does not hold gives no status; the asked one is
        // then used, and the bump is still passed on.
        const KitchenStatus orderStatus = result ? *result : order ? order->status : kitchenStatusFromString(status);
        // Keeps both statuses apart. If one station reports ready while another still cooks,
        // status is ready and order_status is preparing.
        QVariantMap payload = change;
        payload.insert(QStringLiteral("order_status"), enumName(orderStatus));
        if (order)
            payload.insert(QStringLiteral("order"), order->toNetworkMap());
        // For these bumps the relay sends the calling-board and waiter notices but not the bump
        // itself, so it is announced here, once the write is known to have succeeded.
        _mesh.broadcastEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), payload);
        QVariantMap answer = payload;
        answer.insert(QStringLiteral("success"), true);
        return stored.keep(_mesh, answer);
    }

    // Changes one line. The order id is optional: without it the line is written alone and no
    // order status is derived or sent.
    MeshHttpResponse toggle(const MeshHttpRequest& request, const Lease& lease)
    {
        const QVariantMap body = bodyOf(request);
        const Stored stored {request, body, lease, QStringLiteral("kds_toggle")};
        if (std::optional<MeshHttpResponse> replay = stored.replay(_mesh))
            return *replay;
        const QString orderId = text(body, QStringLiteral("order_id"));
        const QString itemId = text(body, QStringLiteral("item_id"));
        const QString status = text(body, QStringLiteral("status"));
        if (itemId.isEmpty() || status.isEmpty())
            return failure(400, QStringLiteral("item_id et status requis."));
        QVariantMap change {{QStringLiteral("item_id"), itemId}, {QStringLiteral("status"), status}};
        if (!orderId.isEmpty())
            change.insert(QStringLiteral("order_id"), orderId);
        // With a line id and a status present, the relay gives a status on each of its paths
        // unless an exception was caught, so an empty result here means a failed write.
        if (!_relay.handleRemoteBump(change, QStringLiteral("KITCHEN_ITEM_TOGGLED")))
            return failure(500, kNotWritten);
        // Read after the write, so order_status is the one the relay derived from the lines.
        const std::optional<KitchenOrder> order = orderId.isEmpty() ? std::nullopt : _mesh.database().kitchen().getKitchenOrder(orderId);
        QVariantMap payload = change;
        if (order)
            payload.insert(QStringLiteral("order_status"), enumName(order->status));
        // Names the line for the other stations; the relay's own KITCHEN_ORDER_BUMPED, sent when
        // the order's status changed, carries the order's status alone.
        _mesh.broadcastEvent(QStringLiteral("KITCHEN_ITEM_TOGGLED"), payload);
        QVariantMap answer = payload;
        answer.insert(QStringLiteral("success"), true);
        // The answer has order_id even when none was given, as an empty text; the broadcast event
        // leaves it out in that case.
        answer.insert(QStringLiteral("order_id"), orderId);
        return stored.keep(_mesh, answer);
    }

    // Broadcasts nothing itself: the relay sends the recall, the bump and the calling board when
    // it has written the change.
    MeshHttpResponse recall(const MeshHttpRequest& request, const Lease& lease)
    {
        const QVariantMap body = bodyOf(request);
        const Stored stored {request, body, lease, QStringLiteral("kds_recall")};
        if (std::optional<MeshHttpResponse> replay = stored.replay(_mesh))
            return *replay;
        const QString orderId = text(body, QStringLiteral("order_id"));
        if (orderId.isEmpty())
            return failure(400, QStringLiteral("order_id requis."));
        if (!_relay.handleRemoteBump({{QStringLiteral("order_id"), orderId}}, QStringLiteral("KITCHEN_ORDER_RECALLED")))
            return failure(500, kNotWritten);
        QVariantMap answer {{QStringLiteral("success"), true}, {QStringLiteral("order_id"), orderId}};
        // An order the master does not hold still answers success, only without the order member.
        if (const std::optional<KitchenOrder> order = _mesh.database().kitchen().getKitchenOrder(orderId))
            answer.insert(QStringLiteral("order"), order->toNetworkMap());
        return stored.keep(_mesh, answer);
    }

    // Takes no lease and looks for no kept answer: a repeated request prints the ticket again.
    MeshHttpResponse reprint(const MeshHttpRequest& request)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        const QVariantMap body = bodyOf(request);
        const QString orderId = text(body, QStringLiteral("order_id"));
        if (orderId.isEmpty())
            return failure(400, QStringLiteral("order_id requis."));
        const std::optional<KitchenOrder> order = _mesh.database().kitchen().getKitchenOrder(orderId);
        if (!order)
            return failure(404, QStringLiteral("Commande cuisine introuvable (") + orderId + QStringLiteral(")."));
        const QString stationName = text(body, QStringLiteral("station"));
        // The station named in the request wins, then the order's own; with neither, the printing
        // service gets no target.
        const std::optional<QString> target = !stationName.isEmpty() ? std::optional<QString>(stationName)
            : order->station                                         ? std::optional<QString>(enumName(*order->station))
                                                                     : std::nullopt;
        try {
            // A missing printing service and a wait that brings no result both leave this empty,
            // and both are answered with the general printing error.
            const std::optional<PrinterResult> result
                = station.services().printKitchenTicket ? station.waitForPrint(station.services().printKitchenTicket(*order, target)) : std::nullopt;
            const bool ok = result && result->success;
            const QString message = ok ? result->destination.value_or(QStringLiteral("Bon cuisine réimprimé."))
                                       : (result ? result->errorMessage.value_or(QStringLiteral("Erreur d'impression.")) : QStringLiteral("Erreur d'impression."));
            // Status 200 even when printing failed: the request was handled, and the screen reads
            // the outcome from success and message.
            return MeshHttpResponse::json(200, QVariantMap {{QStringLiteral("success"), ok}, {QStringLiteral("message"), message}});
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Kitchen ticket reprint failed:" << error.what();
            return MeshHttpResponse::json(200, QVariantMap {{QStringLiteral("success"), false},
                {QStringLiteral("message"), QStringLiteral("Impression indisponible : l'imprimante cuisine ne répond pas.")}});
        }
    }

private:
    // The answer of a kitchen request kept under its idempotency key (header, else member).
    struct Stored {
        QString key;
        QString device;
        QString route;

        // Without a key the text is empty; the service then finds nothing to replay and keeps
        // nothing, so the request simply runs each time.
        Stored(const MeshHttpRequest& request, const QVariantMap& body, const Lease& lease, const QString& routeName)
            : key(LanMeshService::_extractIdempotencyKey(request, body).value_or(QString()))
            , device(lease ? lease->deviceId : QString())
            , route(routeName)
        {
        }
        // The device and the route go with the key, so that two screens, or a bump and a recall,
        // that use the same key are not meant to share an answer.
        std::optional<MeshHttpResponse> replay(LanMeshService& mesh) const { return mesh._tryReplayIdempotentResponse(key, device, route); }
        MeshHttpResponse keep(LanMeshService& mesh, const QVariantMap& answer) const
        {
            // What the kitchen did is written: the screen is told so, even when the answer for its
            // retries cannot be kept.
            mesh._keepIdempotentResponse(key, answer, device, route);
            return MeshHttpResponse::json(200, answer);
        }
    };

    LanMeshService& _mesh;
    KitchenBumpRelay _relay;
};

} // namespace

namespace KitchenScreenRoutes {

// The handlers are held by a shared pointer copied into each route, so they live as long as the
// last route that calls them.
void registerOn(LanMeshService& mesh)
{
    auto handlers = std::make_shared<Handlers>(mesh);
    const QString orders = QStringLiteral("/api/kds/orders/");
    // Matches paths such as /api/kds/orders/K12/bump. The handler takes the order from the body's
    // order_id, not from the path.
    mesh.registerRoute({QStringLiteral("kds_bump"), {"POST"}, MeshRoute::between(orders, QStringLiteral("/bump")), MeshRoute::Access::lease, kKitchen,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->bump(request, lease); }});
    mesh.registerRoute({QStringLiteral("kds_toggle"), {"POST"}, MeshRoute::between(orders, QStringLiteral("/toggle")), MeshRoute::Access::lease, kKitchen,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->toggle(request, lease); }});
    mesh.registerRoute({QStringLiteral("kds_recall"), {"POST"}, MeshRoute::between(orders, QStringLiteral("/recall")), MeshRoute::Access::lease, kKitchen,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->recall(request, lease); }});
    // Built once and captured by the matcher below, which also accepts the plain /api/kds/reprint
    // path with no order in it.
    const auto reprintPath = MeshRoute::between(orders, QStringLiteral("/reprint"));
    mesh.registerRoute({QStringLiteral("kds_reprint"), {"POST"},
        [reprintPath](const QString& path) { return path == QLatin1String("/api/kds/reprint") || reprintPath(path); }, MeshRoute::Access::lease, kKitchen,
        [handlers](const MeshHttpRequest& request, const Lease&) { return handlers->reprint(request); }});
}

} // namespace KitchenScreenRoutes
