/*
 * Answers the staff's requests to free a table, offer a line of its check, hand it to another
 * waiter, or merge and transfer it. Each handler settles the required fields, the caller and the
 * access guard before a table is locked, and changes the database only under that lock. The
 * handlers keep nothing between requests but the mesh; checks, tables and games are read from the
 * station's database each time. free and comp finish with an audit entry and then a snapshot for
 * the other stations, while merge and transfer share one handler that ends in
 * TillTableMoveRoute::moveOnMaster.
 */
#include "core/network/waiter_routes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/database/hospitality_void.h"
#include "core/database/sale_write_options.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/till_table_move_route.h"
#include "core/network/waiter_frame.h"
#include "core/network/waiter_station.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "models/billiard_session.h"

using namespace WaiterFrame;

namespace {

// Secondary tills are admitted as well as waiter devices, but the kind of device is not enough:
// the handlers still ask for a valid waiter session.
const MeshPeerKinds kStaff {MeshPeerKind::secondaryPos, MeshPeerKind::waiter};

bool hasSupervisorRole(const PosUser& user)
{
    // The role is text, so it is compared in lower case and in both languages: "Manager" and
    // "RESPONSABLE" both pass. In the PIN checks of free and comp, such a role stands in for a
    // missing permission.
    const QString role = user.role.toLower();
    return role == QLatin1String("admin") || role == QLatin1String("administrateur") || role == QLatin1String("manager")
        || role == QLatin1String("responsable");
}

class Handlers {
public:
    explicit Handlers(LanMeshService& mesh)
        : _mesh(mesh)
    {
    }

    // Frees a table in one of two ways, decided by `working`. An idle table is cleared on the
    // waiter's own authority; one with lines, a running game or live kitchen orders needs a
    // supervisor's PIN and a reason, and is audited as void_order. The table is locked before
    // `working` is found out, so that what is judged is also what is cleared.
    MeshHttpResponse free(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        PosDatabase& database = station.database();
        const QVariantMap body = bodyOf(request);
        const QString tableId = text(body, QStringLiteral("table_id"));
        if (tableId.isEmpty())
            return failure(400, QStringLiteral("table_id requis."));
        const auto who = caller(station, request, lease);
        if (const auto* refused = std::get_if<MeshHttpResponse>(&who))
            return *refused;
        const Caller& waiter = std::get<Caller>(who);
        const std::optional<RestaurantTable> table = database.hospitality().getTable(tableId);
        // An unknown table is not refused: the guard has no row to judge, but a check, a game or
        // kitchen orders under that id still count below.
        if (table) {
            if (std::optional<MeshHttpResponse> refused = enforceTableAccessGuard(station, request, body, *table, waiter))
                return *refused;
        }
        const auto busy = station.tryLockTables({tableId});
        if (!busy)
            return WaiterStation::tableBusyResponse();

        const std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(tableId);
        const QList<CartItem> lines = tabLines(database, tab);
        const double total = totalTtc(lines);
        // Looks at the lines and not at the amount: a check whose lines are all offered totals 0
        // and is still work in progress.
        bool working = !lines.isEmpty();
        // A game's time becomes a line only at the payment: a running game is work in progress
        // too, or the table would be freed, its time never charged or charged to the next party.
        const std::optional<BilliardSession> game = database.hospitality().getOpenBilliardSessionForTable(tableId);
        if (game)
            working = true;
        // Orders sent to the kitchen count even when the check has no lines. Void notices are
        // skipped, and so are served and cancelled orders; one of these alone does not make the
        // PIN necessary.
        for (const KitchenOrder& order : database.kitchen().getKitchenOrders(true)) {
            if (!order.isVoidNotice && order.tableId.value_or(QString()) == tableId && order.status != KitchenStatus::served
                && order.status != KitchenStatus::cancelled)
                working = true;
        }
        // Serves the audit text only: the table's name, else the name kept in the check, else the
        // id, so the entry always says which table it was.
        QString name = table ? table->name : QString();
        if (name.isEmpty() && tab)
            name = tab->value(QStringLiteral("table_name")).toString();
        if (name.isEmpty())
            name = tableId;
        const QString reason = text(body, QStringLiteral("reason"));
        std::optional<QString> authoriser;
        if (working) {
            // A scope already locked is answered before the PIN is tried. The PIN is the same body
            // member the access guard reads, so one PIN can both open another waiter's table and
            // authorise the freeing, provided it passes both tests.
            if (std::optional<MeshHttpResponse> locked = lockedScope(station, request))
                return *locked;
            const SupervisorCheck check = checkSupervisorPin(station, request, text(body, QStringLiteral("supervisor_pin")),
                [](const PosUser& user) { return user.permissions.voidOrder || hasSupervisorRole(user); });
            if (check.locked)
                return *check.locked;
            if (!check.authoriser)
                return MeshHttpResponse::refusal(403, QStringLiteral("SUPERVISOR_REQUIRED"),
                    QStringLiteral("Code PIN superviseur requis ou invalide pour libérer une table occupée."));
            authoriser = check.authoriser;
            // The reason is demanded after the PIN and only for a table in use; for an idle one it
            // stays optional and is added to the audit text when given.
            if (reason.isEmpty())
                return MeshHttpResponse::refusal(400, QStringLiteral("REASON_REQUIRED"),
                    QStringLiteral("Un motif obligatoire est requis pour libérer une table avec des articles en cours."));
        }
        // Stands before clearTable, so that an exception while the game is being cancelled leaves
        // the table uncleared. A running game has set `working`, so the reason and the authoriser
        // are both filled by now.
        if (game)
            cancelGame(database, *game, waiter.user.name, reason, authoriser);
        database.hospitality().clearTable(tableId);
        // The amount is the lines' total or, when that is 0, the table's stored total: with no
        // priced line and a table row showing 42.00, the entry says 42.00.
        if (working)
            database.recordAudit(QStringLiteral("void_order"), QStringLiteral("Libération forcée table ") + name + QStringLiteral(" — Motif: ") + reason,
                waiter.user.name,
                {.amount = total > 0 ? total : (table ? table->totalAmount : 0.0), .authorizedBy = authoriser, .entityId = tableId,
                    .entityType = QStringLiteral("table")});
        else
            database.recordAudit(QStringLiteral("table_cleared"),
                QStringLiteral("Libération table vide ") + name + (reason.isEmpty() ? QString() : QStringLiteral(" — Motif: ") + reason), waiter.user.name,
                {.entityId = tableId, .entityType = QStringLiteral("table")});
        // Comes after the last write, so that the snapshot shows the table as freed.
        snapshot();
        QVariantMap answer {{QStringLiteral("success"), true}, {QStringLiteral("table_id"), tableId}};
        if (authoriser)
            answer.insert(QStringLiteral("authorized_by"), *authoriser);
        return MeshHttpResponse::json(200, answer);
    }

    // Offers one line of a check, or takes the offer back. It needs a supervisor's PIN in both
    // directions, tested before the table is looked up; the line is then searched for and marked,
    // and the whole check is written back against the version it was read at.
    MeshHttpResponse comp(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        PosDatabase& database = station.database();
        // Stands before the field checks, so a locked device is told of the lock even when its
        // request is incomplete.
        if (std::optional<MeshHttpResponse> locked = lockedScope(station, request))
            return *locked;
        const QVariantMap body = bodyOf(request);
        const QString tableId = text(body, QStringLiteral("table_id"));
        // The PIN is accepted under two member names; supervisor_pin wins when both are filled.
        QString pin = text(body, QStringLiteral("supervisor_pin"));
        if (pin.isEmpty())
            pin = text(body, QStringLiteral("pin"));
        const QString reason = text(body, QStringLiteral("reason"));
        if (tableId.isEmpty() || pin.isEmpty() || reason.isEmpty())
            return failure(400, QStringLiteral("table_id, supervisor_pin et motif (reason) requis."));
        const auto who = caller(station, request, lease);
        if (const auto* refused = std::get_if<MeshHttpResponse>(&who))
            return *refused;
        const Caller& waiter = std::get<Caller>(who);
        // The right to give discounts or to void an item is enough here, where free asks for the
        // right to void an order; a supervisor role passes in both.
        const SupervisorCheck check = checkSupervisorPin(station, request, pin, [](const PosUser& user) {
            return user.permissions.applyDiscount || user.permissions.voidItem || hasSupervisorRole(user);
        });
        if (check.locked)
            return *check.locked;
        // remaining_attempts counts down from 5: after 2 failed attempts it is 3, and the clamp
        // keeps it at 0 once 5 or more have failed.
        if (!check.authoriser)
            return MeshHttpResponse::json(403, QVariant::fromValue(JsonText::OrderedObject {
                {QStringLiteral("success"), false},
                {QStringLiteral("error_code"), QStringLiteral("SUPERVISOR_REQUIRED")},
                {QStringLiteral("remaining_attempts"), std::clamp(5 - check.failedAttempts, 0, 5)},
                {QStringLiteral("message"), QStringLiteral("Code PIN superviseur invalide ou autorisation remise/offert requise.")},
            }));
        const QString authoriser = *check.authoriser;
        std::optional<RestaurantTable> table = database.hospitality().getTable(tableId);
        // The guard runs without the supervisor PIN: it was checked (and counted) above.
        QVariantMap guardBody = body;
        // Without this member the guard sees no PIN and skips its override, so a table the waiter
        // may not open is refused here even when the supervisor's PIN was right.
        guardBody.remove(QStringLiteral("supervisor_pin"));
        if (table) {
            if (std::optional<MeshHttpResponse> refused = enforceTableAccessGuard(station, request, guardBody, *table, waiter))
                return *refused;
        }
        const auto busy = station.tryLockTables({tableId});
        if (!busy)
            return WaiterStation::tableBusyResponse();
        // Read under the lock and kept whole, because writeTabLines needs the row together with
        // its version.
        const std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(tableId);
        if (!tab)
            return failure(404, QStringLiteral("Aucune note ouverte pour cette table."));
        QList<CartItem> lines = tabLines(database, tab);
        if (lines.isEmpty())
            return failure(404, QStringLiteral("La note de cette table est vide."));

        // The line can be named in four ways, tried from the most exact to the loosest: line id,
        // signature, position, product. `found` stays at -1 until one of them matches, and each
        // search stops at its first match, so of two lines with the same signature the earlier one
        // is taken.
        const QString lineId = text(body, QStringLiteral("line_id"));
        const QString signature = text(body, QStringLiteral("item_signature"));
        const std::optional<qint64> index = body.contains(QStringLiteral("item_index")) ? integer(body.value(QStringLiteral("item_index"))) : std::nullopt;
        const std::optional<qint64> productId = integer(body.value(QStringLiteral("product_id")));
        qsizetype found = -1;
        for (qsizetype i = 0; found < 0 && !lineId.isEmpty() && i < lines.size(); ++i) {
            if (lines.at(i).lineId.value_or(QString()).trimmed() == lineId)
                found = i;
        }
        for (qsizetype i = 0; found < 0 && !signature.isEmpty() && i < lines.size(); ++i) {
            if (lines.at(i).hospitalitySignature() == signature)
                found = i;
        }
        if (found < 0 && index && *index >= 0 && *index < lines.size() && !(productId && *productId != 0 && *productId != lines.at(*index).product.id))
            found = *index;
        // The product alone decides only when the request gave nothing finer. After a line id,
        // signature or position that failed to match, picking by product could offer another line
        // than the one meant, so the answer is 404 instead.
        if (found < 0 && lineId.isEmpty() && signature.isEmpty() && !index && productId) {
            for (qsizetype i = 0; found < 0 && i < lines.size(); ++i) {
                if (lines.at(i).product.id == *productId)
                    found = i;
            }
        }
        if (found < 0)
            return failure(404, QStringLiteral("Article introuvable sur la note de la table."));

        // Only a JSON false withdraws the offer. An absent is_comp, a null, a 0 or the text
        // "false" all mean that the line is to be offered.
        const bool offer = !isExactFalse(body.value(QStringLiteral("is_comp")));
        // A reference into `lines`, not a copy: the total, the stored row and the answer below all
        // have to show the change. The reason is cleared along with the offer.
        CartItem& line = lines[found];
        line.isComp = offer;
        line.compReason = offer ? std::optional<QString>(reason) : std::nullopt;
        const double total = totalTtc(lines);
        qint64 version = 0;
        // The check is stored first. If another station has changed it since it was read, the 409
        // returns here, before the table's total, the audit entry and the snapshot.
        try {
            version = writeTabLines(database, *tab, lines);
        } catch (const OpenTabChangedError&) {
            return tableModifiedResponse(database, tableId);
        }
        // The table's row carries a total of its own, which has to follow the check's. Without a
        // row there is nothing to update, and the check alone holds the change.
        if (table) {
            table->totalAmount = total;
            database.hospitality().saveTable(*table);
        }
        // Rounded for the audit text alone, 1.5 showing as 2; the amount uses the exact quantity.
        // That amount is built on unitPriceTtc because the line's share of the total is 0 once it
        // is offered, and the entry would not tell what was given away.
        const QString quantity = QString::number(std::llround(line.quantity));
        database.recordAudit(QStringLiteral("comp"),
            QStringLiteral("Table ") + (table ? table->name : tableId) + QStringLiteral(" · ") + quantity + QStringLiteral("× ") + line.product.label
                + QStringLiteral(" · ") + (offer ? QStringLiteral("Offert (Comp)") : QStringLiteral("Offert annulé")) + QStringLiteral(" · Motif : ") + reason,
            waiter.user.name,
            {.amount = line.unitPriceTtc * line.quantity, .authorizedBy = authoriser, .entityId = tableId + QLatin1Char(':') + QString::number(line.product.id),
                .entityType = QStringLiteral("table_item")});
        snapshot();
        return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("success"), true},
            {QStringLiteral("message"), offer ? QStringLiteral("Article offert (Comp) autorisé par ") + authoriser + QLatin1Char('.')
                                              : QStringLiteral("Statut offert retiré par ") + authoriser + QLatin1Char('.')},
            {QStringLiteral("supervisor_name"), authoriser},
            {QStringLiteral("table_id"), tableId},
            {QStringLiteral("tab_version"), version},
            {QStringLiteral("is_comp"), offer},
            {QStringLiteral("comp_reason"), offer ? QVariant(reason) : QVariant()},
            {QStringLiteral("total_ttc"), total},
            {QStringLiteral("items"), linesAsMaps(lines)},
        }));
    }

    // Hands a table to another waiter. openTableRequest makes the shared checks, so the caller may
    // be dereferenced once no refusal is set; the permission, the lock and the store's change
    // follow in that order.
    MeshHttpResponse reassign(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        const QVariantMap body = bodyOf(request);
        const QString tableId = text(body, QStringLiteral("table_id"));
        const QString newName = text(body, QStringLiteral("new_waiter_name"));
        if (tableId.isEmpty() || newName.isEmpty())
            return failure(400, QStringLiteral("table_id et new_waiter_name requis."));
        const TableRequest context = openTableRequest(station, request, lease, body);
        if (context.refusal)
            return *context.refusal;
        // Handing a table to another waiter (and with it, perhaps, the section the access rule
        // reads) is a right of its own, off for waiters.
        const PosUser& user = context.who->user;
        if (!(user.isAdmin() || user.isManager() || user.permissions.transferTableOwner))
            return MeshHttpResponse::refusal(403, QStringLiteral("PERMISSION_DENIED"),
                QStringLiteral("Permission requise : ce profil serveur n'est pas autorisé à confier une table à un autre serveur."));
        const auto busy = station.tryLockTables({tableId});
        if (!busy)
            return WaiterStation::tableBusyResponse();
        // The section follows only on a JSON true, so an absent or mistyped also_update_section
        // leaves that flag off. The new waiter's id may be none, when it is absent or not a
        // number; the name is what the request must have.
        const bool done = station.database().hospitality().transferTableOwner(tableId, isExactTrue(body.value(QStringLiteral("also_update_section"))),
            integer(body.value(QStringLiteral("new_waiter_id"))), newName);
        return MeshHttpResponse::json(done ? 200 : 400, QVariantMap {
            {QStringLiteral("success"), done}, {QStringLiteral("table_id"), tableId}, {QStringLiteral("new_waiter_name"), newName}});
    }

    // Merge and transfer: both tables guarded (those that exist), both held while they move.
    MeshHttpResponse move(const MeshHttpRequest& request, const Lease& lease, bool merge)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        const QVariantMap body = bodyOf(request);
        const QString sourceKey = merge ? QStringLiteral("source_table_id") : QStringLiteral("from_table_id");
        const QString targetKey = merge ? QStringLiteral("target_table_id") : QStringLiteral("to_table_id");
        const QString source = text(body, sourceKey);
        const QString target = text(body, targetKey);
        if (source.isEmpty() || target.isEmpty())
            return failure(400, merge ? QStringLiteral("source_table_id et target_table_id requis.") : QStringLiteral("from_table_id et to_table_id requis."));
        const auto who = caller(station, request, lease);
        if (const auto* refused = std::get_if<MeshHttpResponse>(&who))
            return *refused;
        HospitalityStore& store = station.database().hospitality();
        // Both ends are guarded, as a move changes the source and the target alike. A PIN in the
        // body is tried on each table the waiter may not open, but a wrong one ends the request at
        // the first, so it is not counted twice. An id without a table passes here and is left to
        // moveOnMaster.
        for (const QString& id : {source, target}) {
            if (const std::optional<RestaurantTable> table = store.getTable(id)) {
                if (std::optional<MeshHttpResponse> refused = enforceTableAccessGuard(station, request, body, *table, std::get<Caller>(who)))
                    return *refused;
            }
        }
        // The same move as a secondary till's: both tables held, the store's refusals answered.
        const TillTableMoveRoute::Outcome outcome = TillTableMoveRoute::moveOnMaster(_mesh, source, target, merge);
        if (outcome.refusal)
            return *outcome.refusal;
        // False when a table does not exist, answered 400. The ids go back under the member names
        // the request used, which differ between a merge and a transfer.
        const bool done = outcome.done;
        return MeshHttpResponse::json(done ? 200 : 400, QVariantMap {{QStringLiteral("success"), done}, {sourceKey, source}, {targetKey, target}});
    }

private:
    // The game of a table freed by force ends there, cancelled and journaled as the till cancels
    // one; the other stations hear of it.
    void cancelGame(PosDatabase& database, const BilliardSession& game, const QString& operatorName, const QString& reason,
        const std::optional<QString>& authoriser)
    {
        // One instant serves both records, so that the session and the void journal agree on when
        // the game ended. The announcement comes after the save because it reads the open games
        // again, and the cancelled one must no longer be among them.
        const QDateTime at = QDateTime::currentDateTime();
        database.hospitality().saveBilliardSession(game.cancelledAt(at, reason, authoriser));
        database.hospitality().logHospitalityVoid(HospitalityVoid::ofCancelledGame(game, at, operatorName, reason, authoriser));
        announceOpenGames(_mesh, database, "a table freed");
    }

    void snapshot()
    {
        _mesh.broadcastSnapshotAfter("a table change");
    }

    LanMeshService& _mesh;
};

} // namespace

namespace WaiterMoveRoutes {

void registerOn(LanMeshService& mesh)
{
    // Each route's lambda holds a copy of this pointer, so the handlers live as long as a route
    // that can call them. They keep only a reference to the mesh, which therefore has to outlive
    // them.
    auto handlers = std::make_shared<Handlers>(mesh);
    const auto freePath = MeshRoute::between(QStringLiteral("/api/waiter/tables/"), QStringLiteral("/free"));
    // Either path leads to the same handler, and what stands between the two parts of the longer
    // one is not passed on: free takes the table from the body's table_id in both cases.
    mesh.registerRoute({QStringLiteral("waiter_table_free"), {"POST"},
        [freePath](const QString& path) { return path == QLatin1String("/api/waiter/table/free") || freePath(path); }, MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->free(request, lease); }});
    mesh.registerRoute({QStringLiteral("waiter_table_comp"), {"POST"},
        MeshRoute::exact({QStringLiteral("/api/waiter/table/comp-item"), QStringLiteral("/api/tables/comp-item")}), MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->comp(request, lease); }});
    mesh.registerRoute({QStringLiteral("waiter_table_reassign"), {"POST"},
        MeshRoute::exact({QStringLiteral("/api/waiter/table/reassign"), QStringLiteral("/api/waiter/tables/reassign")}), MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->reassign(request, lease); }});
    // This route and the transfer below share move(). The last argument alone tells them apart,
    // and with it which member names the body must use.
    mesh.registerRoute({QStringLiteral("waiter_table_merge"), {"POST"},
        MeshRoute::exact({QStringLiteral("/api/waiter/table/merge"), QStringLiteral("/api/waiter/tables/merge")}), MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->move(request, lease, true); }});
    mesh.registerRoute({QStringLiteral("waiter_table_transfer"), {"POST"},
        MeshRoute::exact({QStringLiteral("/api/waiter/table/transfer"), QStringLiteral("/api/waiter/tables/transfer")}), MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->move(request, lease, false); }});
}

} // namespace WaiterMoveRoutes
