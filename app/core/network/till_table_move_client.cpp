#include "core/network/till_table_move_client.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QUuid>

#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/station_settings.h"
#include "models/billiard_session.h"
#include "models/floor.h"
#include "models/kitchen_order.h"
#include "models/restaurant_table.h"
#include "utils/log.h"

namespace {

QMutex registryMutex;
QHash<PosDatabase*, QPointer<LanMeshService>>& registry()
{
    static QHash<PosDatabase*, QPointer<LanMeshService>> meshes;
    return meshes;
}

LanMeshService* meshOf(PosDatabase& database)
{
    QMutexLocker lock(&registryMutex);
    return registry().value(&database).data();
}

const QString kTwoGames = QStringLiteral("Impossible de fusionner deux tables ayant chacune une session billard active.");

bool isLive(const KitchenOrder& order)
{
    return order.status != KitchenStatus::served && order.status != KitchenStatus::cancelled;
}

struct TargetPlace {
    QString id;
    QString name;
    QString floorName;
};

TargetPlace placeOf(PosDatabase& database, const QString& tableId)
{
    TargetPlace place {tableId, tableId, QString()};
    if (const std::optional<RestaurantTable> table = database.hospitality().getTable(tableId)) {
        place.name = table->name;
        if (const std::optional<Floor> floor = database.hospitality().getFloor(table->floorId))
            place.floorName = floor->name;
    }
    return place;
}

void storeTables(HospitalityStore& store, const QVariantMap& answer, const QString& sourceId, const QString& targetId)
{
    QVariantList rows;
    QVariantList ids;
    for (const QVariant& element : answer.value(QStringLiteral("tables")).toList()) {
        const QVariantMap row = element.toMap();
        const QString id = row.value(QStringLiteral("id")).toString();
        // Only the two tables asked about: the answer names no other row of this till.
        if (id != sourceId && id != targetId)
            continue;
        rows << row;
        ids << id;
    }
    if (!rows.isEmpty())
        store.applyMeshTableUpdate({{QStringLiteral("changed_table_ids"), ids}, {QStringLiteral("tables"), rows}});
}

void storeCheck(PosDatabase& database, const QVariantMap& answer, const QString& sourceId, const TargetPlace& target, bool merge)
{
    HospitalityStore& store = database.hospitality();
    const QVariant given = answer.value(QStringLiteral("open_order_tab"));
    const QVariantMap check = given.typeId() == QMetaType::QVariantMap ? given.toMap() : QVariantMap();
    const QString checkId = check.value(QStringLiteral("id")).toString().trimmed();
    if (!checkId.isEmpty()) {
        store.deleteOpenOrderTabByTableId(sourceId, true);
        if (const std::optional<QVariantMap> stored = store.getOpenOrderTabForTable(target.id);
            stored && stored->value(QStringLiteral("id")).toString() != checkId)
            store.deleteOpenOrderTab(stored->value(QStringLiteral("id")).toString(), true);
        store.saveOpenOrderTab(check, true);
        return;
    }
    // The master held no check of the party: the till's own, still on its way there, follows the
    // party and is sent again under its new table. A merge onto a table whose check the till
    // holds leaves both to the cart, which joins them.
    const std::optional<QVariantMap> own = store.getOpenOrderTabForTable(sourceId);
    if (!own || (merge && store.getOpenOrderTabForTable(target.id)))
        return;
    QVariantMap moved = *own;
    moved.insert(QStringLiteral("table_id"), target.id);
    moved.insert(QStringLiteral("table_name"), target.name);
    moved.insert(QStringLiteral("floor_name"), target.floorName);
    moved.insert(QStringLiteral("title"), QStringLiteral("Table ") + target.name);
    store.deleteOpenOrderTabByTableId(sourceId, true);
    store.saveOpenOrderTab(moved, false);
}

void storeKitchenOrders(PosDatabase& database, const QVariantMap& answer, const QString& sourceId, const TargetPlace& target)
{
    // The till's orders of the source the master has not received yet go where the party went,
    // before the master's own are stored (which sends those awaiting it again).
    for (KitchenOrder order : database.kitchen().getKitchenOrders(true)) {
        if (order.tableId.value_or(QString()) != sourceId || !isLive(order))
            continue;
        order.tableId = target.id;
        order.tableName = target.name;
        order.floorName = target.floorName.isEmpty() ? std::nullopt : std::optional<QString>(target.floorName);
        order.orderNumber = target.name;
        database.kitchen().saveKitchenOrder(order, true);
    }
    QVariantList orders;
    for (const QVariant& element : answer.value(QStringLiteral("kitchen_orders")).toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            orders << element;
    }
    database.hospitality().applyMeshSnapshot({{QStringLiteral("kitchen_orders"), orders}});
}

// Leisure sessions are run by the till that started them: the master's move cannot take the
// till's own along.
void moveOwnGame(PosDatabase& database, const QString& sourceId, const TargetPlace& target)
{
    HospitalityStore& store = database.hospitality();
    const std::optional<BilliardSession> game = store.getOpenBilliardSessionForTable(sourceId);
    if (!game || store.getOpenBilliardSessionForTable(target.id))
        return;
    BilliardSession::Changes changes;
    changes.tableId = target.id;
    changes.tableName = target.name;
    changes.floorName = target.floorName.isEmpty() ? game->floorName : std::optional<QString>(target.floorName);
    changes.updatedAt = store.hospitalityNow();
    store.saveBilliardSession(game->copyWith(changes));
}

} // namespace

namespace TillTableMoveClient {

void attach(LanMeshService& mesh)
{
    PosDatabase* database = &mesh.database();
    {
        QMutexLocker lock(&registryMutex);
        registry().insert(database, QPointer<LanMeshService>(&mesh));
    }
    QObject::connect(&mesh, &QObject::destroyed, [database] {
        QMutexLocker lock(&registryMutex);
        if (registry().value(database).isNull())
            registry().remove(database);
    });
}

Path pathFor(PosDatabase& database)
{
    LanMeshService* mesh = meshOf(database);
    if (!mesh || mesh->isServerRunning())
        return Path::local;
    // Without the station's settings (a service built alone), a station that follows a master
    // is one that knows where it is.
    const StationSettings* settings = mesh->stationSettings();
    const bool secondary = settings ? settings->deviceRole() == DeviceRole::secondaryPos : (mesh->isClientConnected() || mesh->masterIp().has_value());
    if (!secondary)
        return Path::local;
    return mesh->isClientConnected() ? Path::master : Path::masterAway;
}

QString masterAwayMessage(bool merge)
{
    return merge ? QStringLiteral("Maître injoignable : fusion impossible pour le moment.")
                 : QStringLiteral("Maître injoignable : transfert impossible pour le moment.");
}

Outcome moveThroughMaster(PosDatabase& database, const QString& sourceTableId, const QString& targetTableId, bool merge)
{
    LanMeshService* mesh = meshOf(database);
    if (!mesh)
        return {false, masterAwayMessage(merge)};
    HospitalityStore& store = database.hospitality();
    // The master knows nothing of the till's own leisure sessions: two of them would end on one
    // table.
    if (sourceTableId != targetTableId && store.getOpenBilliardSessionForTable(sourceTableId) && store.getOpenBilliardSessionForTable(targetTableId))
        return {false, kTwoGames};

    const QString path = merge ? QStringLiteral("/api/pos/tables/merge") : QStringLiteral("/api/pos/tables/transfer");
    const QVariantMap body = merge ? QVariantMap {{QStringLiteral("source_table_id"), sourceTableId}, {QStringLiteral("target_table_id"), targetTableId}}
                                   : QVariantMap {{QStringLiteral("from_table_id"), sourceTableId}, {QStringLiteral("to_table_id"), targetTableId}};
    // An answer lost on its way back is asked for once more under the same key, while the master
    // is still there: it answers with the move it made instead of refusing a second one.
    const QString key = QStringLiteral("table-move-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<LanMeshService::MasterReply> reply = mesh->postToMasterApi(path, body, key);
    if (!reply && mesh->isClientConnected())
        reply = mesh->postToMasterApi(path, body, key);
    if (!reply)
        return {false, masterAwayMessage(merge)};
    if (reply->statusCode != 200 || reply->body.value(QStringLiteral("success")) != QVariant(true)) {
        const QString message = reply->body.value(QStringLiteral("message")).toString().trimmed();
        return {false, message.isEmpty() ? QStringLiteral("Déplacement refusé par la caisse principale (HTTP %1).").arg(reply->statusCode) : message};
    }

    // Stored as received: none of it goes back out to the master, which holds it already.
    try {
        storeTables(store, reply->body, sourceTableId, targetTableId);
        const TargetPlace target = placeOf(database, targetTableId);
        storeCheck(database, reply->body, sourceTableId, target, merge);
        storeKitchenOrders(database, reply->body, sourceTableId, target);
        moveOwnGame(database, sourceTableId, target);
    } catch (const std::exception& error) {
        // The master moved: its snapshot, which follows, brings the till the rest.
        kWarning("LanMeshClient") << "Table move of the master not fully stored here:" << error.what();
    }
    return {true, std::nullopt};
}

} // namespace TillTableMoveClient
