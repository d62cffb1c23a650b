#include "core/network/waiter_table_routes.h"

#include <algorithm>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/network/lan_mesh_service.h"
#include "models/restaurant_table.h"
#include "utils/iso_date_time.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

QVariantMap failure(const QString& message)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
}

// An integer, or the text of one; anything else reads as 0.
qint64 integerMember(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return static_cast<qint64>(value.toDouble());
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

MeshHttpResponse covers(LanMeshService& mesh, const MeshHttpRequest& request)
{
    const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
    const QVariantMap map = body.value_or(QVariantMap {});
    const QString tableId = map.value(QStringLiteral("table_id")).toString().trimmed();
    const qint64 requested = integerMember(map.value(QStringLiteral("guest_count")));
    if (tableId.isEmpty() || requested < 1)
        return MeshHttpResponse::json(400, failure(QStringLiteral("table_id et guest_count (> 0) requis.")));
    PosDatabase& database = mesh.database();
    std::optional<RestaurantTable> table = database.hospitality().getTable(tableId);
    if (!table)
        return MeshHttpResponse::json(404, failure(QStringLiteral("Table introuvable (") + tableId + QStringLiteral(").")));
    const qint64 guests = std::clamp<qint64>(requested, 1, 50);
    table->guestCount = guests;
    database.hospitality().saveTable(*table);
    if (std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(tableId)) {
        // The lines are not touched: the stored version stays.
        tab->insert(QStringLiteral("guest_count"), guests);
        tab->insert(QStringLiteral("updated_at"), IsoDateTime::nowText());
        database.hospitality().saveOpenOrderTab(*tab);
    }
    const QVariantMap saved = table->toMap();
    mesh.broadcastEvent(QStringLiteral("TABLE_UPDATED"), QVariantMap {{QStringLiteral("table"), saved}});
    mesh.broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), mesh.buildEnrichedSnapshot());
    return MeshHttpResponse::json(200, QVariantMap {
        {QStringLiteral("success"), true}, {QStringLiteral("table_id"), tableId}, {QStringLiteral("guest_count"), guests}, {QStringLiteral("table"), saved}});
}

} // namespace

namespace WaiterTableRoutes {

void registerOn(LanMeshService& mesh)
{
    const MeshPeerKinds staff {MeshPeerKind::secondaryPos, MeshPeerKind::waiter};
    mesh.registerRoute({QStringLiteral("table_covers"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/tables/covers")}), MeshRoute::Access::lease,
        staff, [&mesh](const MeshHttpRequest& request, const Lease&) { return covers(mesh, request); }});
}

} // namespace WaiterTableRoutes
