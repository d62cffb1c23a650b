/*
 * Moves or merges two tables in the master's database and answers a till with the state the move
 * left. A till's POST enters handleTillMove, which reads the ids, replays a kept answer when there
 * is one, and otherwise hands the move to moveOnMaster. That routine holds both tables and calls
 * the store; the waiter routes go through it too, so both kinds of caller meet the same locks and
 * refusals. Only after a done move does movedState read the rows back, and that answer is kept for
 * a retry.
 */
#include "core/network/till_table_move_route.h"

#include "core/database/hospitality_settings.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/waiter_station.h"
#include "models/kitchen_order.h"
#include "models/restaurant_table.h"
#include "utils/log.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

// Used twice: as the name the route is registered under and as the name its kept answers go by, so
// the two must stay the same constant.
const QString kTransferRoute = QStringLiteral("pos_table_transfer");
const QString kMergeRoute = QStringLiteral("pos_table_merge");

MeshHttpResponse tableNotFound()
{
    return MeshHttpResponse::refusal(404, QStringLiteral("TABLE_NOT_FOUND"), QStringLiteral("Table introuvable sur la caisse principale."));
}

// Decides which kitchen orders travel to the till: served and cancelled ones are finished and stay
// out, an order in another status is still work.
bool isLive(const KitchenOrder& order)
{
    return order.status != KitchenStatus::served && order.status != KitchenStatus::cancelled;
}

// What the move left on the master, as the till stores it: read after the move, so a change made
// since by another station is what the till gets (its snapshot follows anyway).
QVariantMap movedState(PosDatabase& database, const RestaurantTable& source, const RestaurantTable& target, bool merge)
{
    HospitalityStore& store = database.hospitality();
    QVariantList tables;
    // The rows are read again because the parameters date from before the move. The source comes
    // first, then the target; a table that no longer exists is left out of the list.
    for (const QString& id : {source.id, target.id}) {
        if (const std::optional<RestaurantTable> table = store.getTable(id))
            tables << table->toMap();
    }
    QVariantList kitchen;
    // Takes the target's live orders as a whole, those it already had as well as those that came
    // with the move. An order without a table reads as an empty id and so does not match.
    for (const KitchenOrder& order : database.kitchen().getKitchenOrders(true)) {
        if (order.tableId.value_or(QString()) == target.id && isLive(order))
            kitchen << order.toNetworkMap();
    }
    const std::optional<QVariantMap> check = store.getOpenOrderTabForTable(target.id);
    // `open_order_tab` is sent as null, not left out, when the target holds no check.
    return {
        {QStringLiteral("success"), true},
        {QStringLiteral("mode"), merge ? QStringLiteral("merge") : QStringLiteral("transfer")},
        {QStringLiteral("source_table_id"), source.id},
        {QStringLiteral("target_table_id"), target.id},
        {QStringLiteral("tables"), tables},
        {QStringLiteral("open_order_tab"), check ? QVariant(*check) : QVariant()},
        {QStringLiteral("kitchen_orders"), kitchen},
    };
}

MeshHttpResponse handleTillMove(LanMeshService& mesh, const MeshHttpRequest& request, const Lease& lease, bool merge)
{
    const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
    if (!body)
        return MeshHttpResponse::refusal(400, QStringLiteral("INVALID_BODY"), QStringLiteral("Corps JSON requis."));
    // The two routes name the same pair differently: a merge reads source_table_id and
    // target_table_id, a transfer from_table_id and to_table_id.
    const QString sourceKey = merge ? QStringLiteral("source_table_id") : QStringLiteral("from_table_id");
    const QString targetKey = merge ? QStringLiteral("target_table_id") : QStringLiteral("to_table_id");
    const QString sourceId = body->value(sourceKey).toString().trimmed();
    const QString targetId = body->value(targetKey).toString().trimmed();
    if (sourceId.isEmpty() || targetId.isEmpty())
        return MeshHttpResponse::refusal(400, QStringLiteral("MISSING_TABLE"),
            merge ? QStringLiteral("source_table_id et target_table_id requis.") : QStringLiteral("from_table_id et to_table_id requis."));

    // A till whose answer was lost asks again under the same key: the move it asked for is done,
    // and a second one would be refused (the source is free now) while the till still shows it.
    const QString key = LanMeshService::_extractIdempotencyKey(request, *body).value_or(QString());
    const QString device = lease ? lease->deviceId : QString();
    // The device and the route go with the key, both when an answer is looked up and when it is
    // kept, so the two calls must be given the same three values.
    const QString route = merge ? kMergeRoute : kTransferRoute;
    if (std::optional<MeshHttpResponse> replay = mesh._tryReplayIdempotentResponse(key, device, route))
        return *replay;

    PosDatabase& database = mesh.database();
    const std::optional<RestaurantTable> source = database.hospitality().getTable(sourceId);
    const std::optional<RestaurantTable> target = database.hospitality().getTable(targetId);
    if (!source || !target)
        return tableNotFound();
    const TillTableMoveRoute::Outcome outcome = TillTableMoveRoute::moveOnMaster(mesh, source->id, target->id, merge);
    // A refusal returns before the answer is kept: a till told that a table is busy can ask again
    // under the same key and have the move tried afresh.
    if (outcome.refusal)
        return *outcome.refusal;
    if (!outcome.done)
        return tableNotFound();
    const QVariantMap answer = movedState(database, *source, *target, merge);
    mesh._keepIdempotentResponse(key, answer, device, route);
    kDebug("LanMeshServer") << (merge ? "Tables merged for till" : "Table transferred for till") << device << source->id << "->" << target->id;
    return MeshHttpResponse::json(200, answer);
}

} // namespace

namespace TillTableMoveRoute {

Outcome moveOnMaster(LanMeshService& mesh, const QString& sourceTableId, const QString& targetTableId, bool merge)
{
    WaiterStation& station = WaiterStation::of(mesh);
    // `busy` has to stay alive until the return, since it holds both tables while the store works.
    // Both are asked for in one call, before anything is written.
    const auto busy = station.tryLockTables({sourceTableId, targetTableId});
    if (!busy)
        return {WaiterStation::tableBusyResponse(), false};
    HospitalityStore& store = station.database().hospitality();
    try {
        // The store refuses a table moved onto itself and a transfer onto a table in use, and
        // takes a running leisure session along with its table.
        return {std::nullopt, merge ? store.mergeTables(sourceTableId, targetTableId) : store.transferTable(sourceTableId, targetTableId)};
    } catch (const TableMoveException& error) {
        // Only the store's own refusal becomes a 409, with its text as the message; another kind
        // of exception leaves this function for the caller.
        return {MeshHttpResponse::refusal(409, QStringLiteral("TABLE_MOVE_REFUSED"), QString::fromStdString(error.what())), false};
    }
}

void registerOn(LanMeshService& mesh)
{
    // Admits secondary tills alone. The waiter devices have routes of their own, which reach
    // moveOnMaster after the table access guard.
    const MeshPeerKinds tills {MeshPeerKind::secondaryPos};
    LanMeshService* service = &mesh;
    mesh.registerRoute({kTransferRoute, {"POST"}, MeshRoute::exact({QStringLiteral("/api/pos/tables/transfer")}), MeshRoute::Access::lease, tills,
        [service](const MeshHttpRequest& request, const Lease& lease) { return handleTillMove(*service, request, lease, false); }});
    mesh.registerRoute({kMergeRoute, {"POST"}, MeshRoute::exact({QStringLiteral("/api/pos/tables/merge")}), MeshRoute::Access::lease, tills,
        [service](const MeshHttpRequest& request, const Lease& lease) { return handleTillMove(*service, request, lease, true); }});
}

} // namespace TillTableMoveRoute
