/*
 * Answers four POST routes on the master: running a leisure table's session, voiding a line
 * already sent to the kitchen, switching a product sold out or back, and checking a supervisor's
 * PIN. registerOn puts them in the mesh's route table, each behind a lease and a list of peer
 * kinds, and their lambdas share one Handlers object that holds nothing but a reference to the
 * mesh. A handler reads the JSON body, refuses bad input through failure() and settles who is
 * acting; the three that change something then write to the database and broadcast the result. The
 * deciding write comes before the notices, journals and floor plan figures that depend on it. Open
 * checks are saved only over the version that was read, so stations working on the same table do
 * not erase each other's lines.
 */
#include "core/network/desk_routes.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

#include "core/database/audit_log_options.h"
#include "core/database/hospitality_store.h"
#include "core/database/hospitality_void.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/database/sale_write_options.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/master_desk.h"
#include "core/network/mesh_peer_kind.h"
#include "core/network/remote_cart_lines.h"
#include "core/network/waiter_frame.h"
#include "core/network/waiter_station.h"
#include "core/services/station_settings.h"
#include "models/billiard_session.h"
#include "models/kitchen_order.h"
#include "models/restaurant_table.h"
#include "utils/figure_limits.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/rounding.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

// Tolerance for quantities held as doubles. In binary 0.1 + 0.2 - 0.3 leaves about
// 0.00000000000000006, which must count as nothing left instead of keeping a line of that size on
// the check.
constexpr double kEpsilon = 0.000001;
// Reads and writes of a check that another station keeps changing in between, before giving up.
constexpr int kCheckWriteAttempts = 5;

// `extra` is taken by value and completed here, so `success` and `message` replace entries of the
// same name that a caller put in it.
MeshHttpResponse failure(int status, const QString& message, QVariantMap extra = {})
{
    extra.insert(QStringLiteral("success"), false);
    extra.insert(QStringLiteral("message"), message);
    return MeshHttpResponse::json(status, extra);
}

// An absent key, a null and a blank text all come back as an empty string, so callers need a
// single isEmpty() test. Numbers are turned into text: a table_id sent as 12 reads as "12".
QString textOf(const QVariantMap& body, const char* key)
{
    const QVariant value = body.value(QString::fromLatin1(key));
    return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
}

// A number, or a text holding one; none when absent; `ok` false for anything else.
std::optional<double> numberOf(const QVariantMap& body, const char* key, bool& ok)
{
    const QVariant value = body.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool parsed = false;
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&parsed) : value.toDouble(&parsed);
    // The parser accepts words such as "inf" and "nan" as numbers, hence the separate test for a
    // finite value.
    if (!parsed || !std::isfinite(number)) {
        // The flag is only ever lowered, never set back to true, so a caller can pass the same one
        // to several reads and test it once at the end.
        ok = false;
        return std::nullopt;
    }
    return number;
}

// For messages and journal texts; the calculations keep the full value.
QString noDecimals(double value)
{
    return Rounding::fixedText(value, 0);
}

// One instance serves the four routes for every caller, so nothing about a request may be kept in
// a member. The database, desk, waiter station and settings are asked of the mesh at each call.
class Handlers {
public:
    explicit Handlers(LanMeshService& mesh) : _mesh(mesh) {}

    // A tablet acts under the waiter of its signed session, never a name the request gives, and
    // on a table the access rules let that waiter serve: the refusal, or the waiter's name.
    std::variant<QString, MeshHttpResponse> tabletWaiter(const MeshHttpRequest& request, const LanLeaseToken& lease, const QVariantMap& body,
        const std::optional<RestaurantTable>& table)
    {
        // Both helpers below hand back a ready response when they refuse, and it is passed on
        // unchanged, so the tablet sees the waiter station's own status and error fields.
        WaiterStation& station = WaiterStation::of(_mesh);
        const auto who = WaiterFrame::caller(station, request, Lease(lease));
        if (const auto* refused = std::get_if<MeshHttpResponse>(&who))
            return *refused;
        const WaiterFrame::Caller& waiter = std::get<WaiterFrame::Caller>(who);
        // billiard has already answered 404 for an unknown table, while voidItem may arrive here
        // without one; the session check alone then decides.
        if (table) {
            if (std::optional<MeshHttpResponse> refused = WaiterFrame::enforceTableAccessGuard(station, request, body, *table, waiter))
                return *refused;
        }
        return waiter.user.name;
    }

    // Runs one action on the table's open session. Each branch checks the state it starts from,
    // stores the session and leaves it in `session`, which the shared end of the method broadcasts
    // and returns. An exception before that end leaves the method; one while the event is built or
    // sent is only logged.
    MeshHttpResponse billiard(const MeshHttpRequest& request, const LanLeaseToken& lease)
    {
        // A body that cannot be read becomes an empty map, so it ends in the 400 for missing
        // fields below.
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString tableId = textOf(body, "table_id");
        const QString action = textOf(body, "action").toLower();
        if (tableId.isEmpty() || action.isEmpty())
            return failure(400, QStringLiteral("table_id et action requis."));
        // Absent numbers stay empty instead of becoming 0, which lets each action apply its own
        // default: 60 prepaid minutes, one game, the table's rate.
        bool numbersOk = true;
        const std::optional<double> rate = numberOf(body, "rate", numbersOk);
        const std::optional<double> prepaid = numberOf(body, "prepaid_minutes", numbersOk);
        const std::optional<double> delta = numberOf(body, "delta", numbersOk);
        if (!numbersOk)
            return failure(400, QStringLiteral("rate, prepaid_minutes et delta doivent être des nombres."));
        // A price no ticket can carry would leave the table's check unreadable once billed.
        const auto within = [](const std::optional<double>& value, double limit) { return !value || std::abs(*value) <= limit; };
        // The sign of the rate is ignored here: a negative one within the limit passes, and
        // startSession then falls back to the table's rate because it uses only a rate above zero.
        // The bound on the two other figures also keeps their later conversion to qint64 in range,
        // before they are clamped.
        if ((rate && !FigureLimits::isAmount(std::abs(*rate))) || !within(prepaid, 100000) || !within(delta, 100000))
            return failure(400, QStringLiteral("rate, prepaid_minutes ou delta hors limites."));
        // The name in the body, or else the device's, stands for tills only; for a waiter tablet
        // it is replaced below by the waiter of the session.
        QString operatorName = textOf(body, "operator_name");
        if (operatorName.isEmpty())
            operatorName = lease.deviceName;
        PosDatabase& database = _mesh.database();
        HospitalityStore& hospitality = database.hospitality();
        std::optional<RestaurantTable> table = hospitality.getTable(tableId);
        if (!table)
            return failure(404, QStringLiteral("Table billard introuvable (") + tableId + QStringLiteral(")."));
        if (lease.appType == SatelliteAppType::waiter) {
            // A tablet runs the games of the tables its waiter may serve, as on every other table
            // route: a lease alone is only a device.
            const auto waiter = tabletWaiter(request, lease, body, table);
            if (const auto* refused = std::get_if<MeshHttpResponse>(&waiter))
                return *refused;
            operatorName = std::get<QString>(waiter);
        }
        // Read once, so that the session's times, the length of a pause, the amount billed and the
        // check's date all refer to the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        std::optional<BilliardSession> open = hospitality.getOpenBilliardSessionForTable(tableId);
        BilliardSession session;

        if (action == QLatin1String("start")) {
            // A running session is the customers' time on the table: a second start (two
            // tablets, a retry) must not wipe it.
            if (open)
                return failure(409, QStringLiteral("Une session billard est déjà ouverte sur cette table ; arrêtez-la avant d'en démarrer une autre."),
                    {{QStringLiteral("error_code"), QStringLiteral("BILLIARD_SESSION_OPEN")}, {QStringLiteral("session"), open->toMap()}});
            session = startSession(*table, body, rate, prepaid, operatorName, now);
            hospitality.saveBilliardSession(session);
            // A table already in use keeps its waiter, guest count and seating time: the game is
            // then an addition to a meal. A free one becomes occupied, with 2 guests when it holds
            // no usable count.
            if (table->status == TableStatus::free) {
                table->status = TableStatus::occupied;
                table->guestCount = table->guestCount < 1 ? 2 : table->guestCount;
                table->waiterName = operatorName;
                table->seatedAt = now;
                saveTableAfter(*table, "a leisure game started");
            }
        } else if (action == QLatin1String("pause")) {
            // Pausing a paused session is refused, since it would move pausedAt forward and lose
            // the part of the pause already elapsed.
            if (!open || open->status != BilliardSessionStatus::active)
                return failure(400, QStringLiteral("Aucune session billard active à mettre en pause."));
            BilliardSession::Changes changes;
            changes.status = BilliardSessionStatus::paused;
            changes.pausedAt = now;
            changes.updatedAt = now;
            session = open->copyWith(changes);
            hospitality.saveBilliardSession(session);
        } else if (action == QLatin1String("resume")) {
            if (!open || open->status != BilliardSessionStatus::paused)
                return failure(400, QStringLiteral("Aucune session billard en pause à reprendre."));
            // Paused at 14:00 and resumed at 14:10 adds 600 seconds to the paused total. A clock
            // set back between the two gives 0 instead of a negative pause, 604800 caps a single
            // pause at seven days, and a missing start adds nothing.
            const qint64 paused = open->pausedAt.isValid() ? std::clamp<qint64>(open->pausedAt.secsTo(now), 0, 604800) : 0;
            BilliardSession::Changes changes;
            changes.status = BilliardSessionStatus::active;
            changes.pausedTotalSeconds = open->pausedTotalSeconds + paused;
            // This pause is now in the total, so its start is cleared along with the status.
            changes.clearPausedAt = true;
            changes.updatedAt = now;
            session = open->copyWith(changes);
            hospitality.saveBilliardSession(session);
        } else if (action == QLatin1String("add_game")) {
            if (!open)
                return failure(400, QStringLiteral("Aucune session billard ouverte sur cette table."));
            BilliardSession::Changes changes;
            // Adding a game turns a timed session into a per-game one. Its status is left as it
            // was, so a paused session stays paused.
            changes.billingMode = BilliardBillingMode::perGame;
            // With 3 games, no delta gives 4, a delta of -1 gives 2, and -5 gives -2, raised to 1.
            // A fraction is cut before it is added: 1.9 counts as 1. A timed session starts from 0
            // games, so its first addition gives 1.
            changes.gamesCount = std::clamp<qint64>(open->gamesCount + static_cast<qint64>(delta.value_or(1)), 1, 999);
            changes.updatedAt = now;
            session = open->copyWith(changes);
            hospitality.saveBilliardSession(session);
        } else if (action == QLatin1String("stop")) {
            if (!open)
                return failure(400, QStringLiteral("Aucune session billard ouverte à arrêter."));
            // Only the presence of an open session is required, so a paused one can be stopped
            // without being resumed first.
            session = stopSession(*table, *open, operatorName, now);
        } else {
            // This branch has to return: `session` is still blank here, and the code below would
            // announce it to the other stations.
            return failure(400, QStringLiteral("Action billard inconnue : ") + action);
        }

        // The session is written: told it failed, the tablet would do it again (a second game
        // added, a stop refused for a session already billed).
        try {
            QVariantList sessions;
            for (const BilliardSession& each : hospitality.getOpenBilliardSessions())
                sessions << each.toMap();
            // The event carries the list of open sessions as well as the one just changed; after a
            // stop, the latter is the billed session with its final amount.
            _mesh.broadcastEvent(QStringLiteral("BILLIARD_UPDATED"),
                QVariantMap {{QStringLiteral("billiard_sessions"), sessions}, {QStringLiteral("session"), session.toMap()}});
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Billiard state after a leisure action not sent:" << error.what();
        }
        _mesh.broadcastSnapshotAfter("a leisure action");
        return MeshHttpResponse::json(200, QVariantMap {{QStringLiteral("success"), true}, {QStringLiteral("action"), action},
                                               {QStringLiteral("table_id"), tableId}, {QStringLiteral("session"), session.toMap()}});
    }

    // Takes a quantity that the kitchen already received off a table's check, under a supervisor's
    // PIN. The check is written first and may be refused; the table's total, the kitchen notice
    // and the void journal follow, each catching its own errors. The audit entry and the snapshot
    // come last.
    MeshHttpResponse voidItem(const MeshHttpRequest& request, const LanLeaseToken& lease)
    {
        MasterDesk& desk = MasterDesk::of(_mesh);
        // Asked before the body is read, so a caller under lockout gets its answer without its PIN
        // being tried.
        if (std::optional<MeshHttpResponse> locked = desk.lockedAnswer(request))
            return *locked;
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString tableId = textOf(body, "table_id");
        const QString pin = textOf(body, "supervisor_pin");
        QString reason = textOf(body, "reason");
        if (reason.isEmpty())
            reason = QStringLiteral("Annulation serveur");
        QString operatorName = textOf(body, "operator_name");
        if (operatorName.isEmpty())
            operatorName = lease.deviceName;
        // Two field names are accepted: `qty` is looked at only when `qty_to_void` is absent or
        // null, so a zero in the first is not replaced by the second.
        QVariant qtyValue = body.value(QStringLiteral("qty_to_void"));
        if (!qtyValue.isValid() || qtyValue.isNull())
            qtyValue = body.value(QStringLiteral("qty"));
        // Without a quantity, or with one that is no finite number, one unit is voided. Zero and
        // negative values are kept as they are and refused just below.
        double quantity = 1;
        if (qtyValue.isValid() && !qtyValue.isNull()) {
            bool ok = false;
            const double parsed = qtyValue.typeId() == QMetaType::QString ? qtyValue.toString().trimmed().toDouble(&ok) : qtyValue.toDouble(&ok);
            quantity = ok && std::isfinite(parsed) ? parsed : 1;
        }
        if (tableId.isEmpty() || pin.isEmpty() || !(quantity > 0))
            return failure(400, QStringLiteral("table_id, supervisor_pin et qty_to_void requis."));
        // The PIN is checked before the table, its check and its lines are looked up, so the
        // answers that tell what exists on a table go only to a request a supervisor has
        // authorized.
        const MasterDesk::PinCheck check = desk.authorizeSupervisor(request, pin, {QStringLiteral("voidItem")});
        if (check.locked)
            return *check.locked;
        if (!check.authorized)
            return failure(403, QStringLiteral("Code PIN superviseur invalide ou autorisation d'annulation requise."),
                {{QStringLiteral("error_code"), QStringLiteral("SUPERVISOR_REQUIRED")}, {QStringLiteral("remaining_attempts"), check.remainingAttempts}});

        PosDatabase& database = _mesh.database();
        HospitalityStore& hospitality = database.hospitality();
        // A missing table does not end the void: the open check decides, and the name and guest
        // count then come from fallbacks further down.
        std::optional<RestaurantTable> table = hospitality.getTable(tableId);
        if (lease.appType == SatelliteAppType::waiter) {
            // The void is journaled and announced to the kitchen under the tablet's waiter.
            const auto waiter = tabletWaiter(request, lease, body, table);
            if (const auto* refused = std::get_if<MeshHttpResponse>(&waiter))
                return *refused;
            operatorName = std::get<QString>(waiter);
        }
        const std::optional<QVariantMap> tab = hospitality.getOpenOrderTabForTable(tableId);
        if (!tab)
            return failure(404, QStringLiteral("Aucune note ouverte pour cette table."));
        // The position found by findLine refers to this list, so the search, the edit and the
        // rewritten check must all use it without reordering in between.
        QList<CartItem> lines = RemoteCartLines::parseCartItemsList(database, RemoteCartLines::decodeJsonList(tab->value(QStringLiteral("items_json")).toString()));
        if (lines.isEmpty())
            return failure(404, QStringLiteral("La note de cette table est vide."));
        const int index = findLine(body, lines);
        if (index < 0)
            return failure(404, QStringLiteral("Article introuvable sur la note de la table."));

        // A copy, because the entry in the list is reduced or removed below while the kitchen
        // notice and the journals still need the product, course and price of the voided line.
        CartItem line = lines[index];
        const double sent = line.sentToKitchenQty;
        // Only what was sent can be voided here. On a line of 5 with 3 sent, voiding 4 is refused
        // and voiding 2 goes through; a line with nothing sent is refused whatever the quantity.
        if (!(sent > kEpsilon) || quantity > sent + kEpsilon)
            return failure(400,
                QStringLiteral("Quantité à annuler (%1) supérieure à la quantité envoyée en cuisine (%2).").arg(noDecimals(quantity), noDecimals(sent)),
                {{QStringLiteral("code"), QStringLiteral("VOID_EXCEEDS_SENT_QTY")}, {QStringLiteral("error_code"), QStringLiteral("VOID_EXCEEDS_SENT_QTY")},
                    {QStringLiteral("sent_to_kitchen_qty"), sent}});
        // The test above lets the request exceed the sent quantity by the tolerance; the clamp
        // takes that excess off so that no more than `sent` is removed or journaled.
        const double voided = std::clamp(quantity, 0.0, sent);
        // The price after discount, so that the journals carry what the guest would have paid: 2
        // units at 4.50 are recorded as 9.00.
        const double unit = line.unitPriceDiscountedTtc();
        // With 5 on the line, 3 sent and 2 voided, 3 remain, of which 1 counts as sent: the 2
        // never sent still wait for the kitchen. When nothing more than the tolerance remains, the
        // line goes away whole.
        if (line.quantity - voided > kEpsilon) {
            const double left = line.quantity - voided;
            lines[index].quantity = left;
            lines[index].sentToKitchenQty = std::clamp(sent - voided, 0.0, left);
        } else {
            lines.removeAt(index);
        }
        double total = 0;
        // Added up again from the remaining lines. Voiding the last line gives 0 and stores an
        // empty list; the check itself is not closed here.
        for (const CartItem& remaining : std::as_const(lines))
            total += remaining.totalTtc();
        // Starting from the row as it was read keeps its other columns, such as the customer or
        // the notes, when it is saved.
        QVariantMap row = *tab;
        row.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
        row.insert(QStringLiteral("updated_at"), IsoDateTime::nowText());
        try {
            // Written only over the check as it was read: a line another station added meanwhile
            // is not lost, nor is a voided line brought back by it.
            hospitality.saveOpenOrderTabIfUnchanged(row, WaiterFrame::tabVersion(tab));
        } catch (const OpenTabChangedError&) {
            // Unlike stopSession, a conflict is not retried: the line and quantity were chosen on
            // a check that has since changed, so the caller has to look at it again. Nothing has
            // been written at this point.
            return WaiterFrame::tableModifiedResponse(database, tableId);
        }
        // The check is written: from here on nothing may answer the void as failed, or its retry
        // takes a second quantity off the check.
        if (table) {
            table->totalAmount = total;
            saveTableAfter(*table, "a void");
        }

        // Without a table record, the kitchen notice takes the table name kept in the check, while
        // the order number and the journals show the table's id.
        const QString tableName = table ? table->name : tab->value(QStringLiteral("table_name")).toString();
        const QString tableText = table ? table->name : tableId;
        bool kitchenTold = true;
        if (!HospitalityTokens::shouldSkipKitchenForProduct(line.product)) {
            // The notice is a kitchen order of its own, with new ids for itself and its item. The
            // order is pending while its one item is cancelled, and it carries the quantity
            // voided, not the quantity of the line.
            KitchenOrder notice;
            notice.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            notice.orderNumber = tableText;
            notice.orderType = QStringLiteral("dineIn");
            notice.tableId = tableId;
            notice.tableName = tableName;
            notice.serverName = operatorName;
            notice.status = KitchenStatus::pending;
            notice.guestCount = table ? table->guestCount : 1;
            const KitchenStation station = HospitalityTokens::inferStationForProduct(line.product, line.course);
            notice.station = station;
            notice.isVoidNotice = true;
            notice.voidReason = reason;
            notice.items.push_back(KitchenOrderItem::fromCartLine(line, voided, QUuid::createUuid().toString(QUuid::WithoutBraces), notice.id, station,
                KitchenStatus::cancelled));
            try {
                // Stored before it is printed: if saving throws, no ticket is requested and the
                // answer asks the staff to warn the kitchen themselves.
                database.kitchen().saveKitchenOrder(notice);
                const StationSettings* settings = _mesh.stationSettings();
                // Without station settings the ticket is printed by default. The print service may
                // be unset, and the notice is then only stored.
                if ((!settings || settings->kitchenAutoPrint()) && desk.services().printKitchenVoidTicket)
                    desk.followPrint(desk.services().printKitchenVoidTicket(notice, reason), QStringLiteral("Kitchen void"), notice.orderNumber);
            } catch (const std::exception& error) {
                kWarning("LanMeshServer") << "Void notice not sent to the kitchen:" << error.what();
                kitchenTold = false;
            }
        }
        try {
            // Kept apart from the kitchen step so that a failure in one does not stop the other.
            // wasSentToKitchen can be a constant because a line with nothing sent was refused
            // above.
            HospitalityVoid entry;
            entry.operatorName = operatorName;
            entry.reason = reason;
            entry.tableId = tableId;
            entry.tableName = table ? std::optional<QString>(table->name) : std::nullopt;
            entry.voidType = QStringLiteral("void_item");
            entry.amountTtc = unit * voided;
            entry.quantity = voided;
            entry.orderRef = QStringLiteral("Table ") + tableText;
            entry.productId = line.product.id;
            entry.productLabel = line.product.label;
            entry.supervisorName = check.supervisorName;
            entry.wasSentToKitchen = true;
            hospitality.logHospitalityVoid(entry);
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Void journal entry not written:" << error.what();
        }
        // The audit names two people: the operator who asked for the void and the supervisor whose
        // PIN allowed it. The entity joins table and product, so product 17 on table T4 gives
        // "T4:17".
        AuditLogOptions audit;
        audit.authorizedBy = check.supervisorName;
        audit.entityType = QStringLiteral("table_item");
        audit.entityId = tableId + QLatin1Char(':') + QString::number(line.product.id);
        audit.amount = unit * voided;
        database.recordAudit(QStringLiteral("void_item"),
            QStringLiteral("Table %1 · %2× %3 · Motif : %4").arg(tableText, noDecimals(voided), line.product.label, reason), operatorName, audit);
        _mesh.broadcastSnapshotAfter("a void");
        return MeshHttpResponse::json(200, QVariantMap {
            {QStringLiteral("success"), true},
            {QStringLiteral("message"), QStringLiteral("Annulation confirmée par ") + check.supervisorName
                    + (kitchenTold ? QStringLiteral(" (bon d'annulation envoyé en cuisine).")
                                   : QStringLiteral(" (bon d'annulation non transmis : prévenez la cuisine)."))},
            {QStringLiteral("supervisor_name"), check.supervisorName},
            {QStringLiteral("table_id"), tableId},
            {QStringLiteral("total_ttc"), total},
        });
    }

    // Stores the sold-out state of one product, journals it and announces it. A repeated request
    // sets the same state again, but writes a new audit entry and sends a new event.
    MeshHttpResponse menu86(const MeshHttpRequest& request, const LanLeaseToken& lease)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QVariant idValue = body.value(QStringLiteral("product_id"));
        qint64 productId = 0;
        // Text that is not a whole number parses to 0 and meets the refusal below. A numeric value
        // is tested for being finite first, because converting an infinity or NaN to an integer is
        // undefined; a fraction is cut, so 12.7 means product 12.
        if (idValue.typeId() == QMetaType::QString)
            productId = idValue.toString().trimmed().toLongLong();
        else if (idValue.isValid() && !idValue.isNull() && std::isfinite(idValue.toDouble()))
            productId = static_cast<qint64>(idValue.toDouble());
        if (productId <= 0)
            return failure(400, QStringLiteral("product_id valide requis."));
        const QVariant flag = body.value(QStringLiteral("is_86"));
        // True as a boolean, or as a value whose text is "1". Everything else, a missing flag
        // included, puts the product back on sale.
        const bool soldOut = flag.typeId() == QMetaType::Bool ? flag.toBool() : (flag.isValid() && !flag.isNull() && flag.toString().trimmed() == QLatin1String("1"));
        // Journaled under whoever the master knows made it: a till names its operator, a
        // tablet's logged-in waiter is the one its session names, and otherwise (a kitchen
        // screen, a tablet without a session) the device itself, whatever name the body gives.
        const MeshPeerKind caller = meshPeerKindOf(lease.deviceId, lease.appType);
        QString operatorName = caller == MeshPeerKind::secondaryPos ? textOf(body, "operator_name") : QString();
        if (caller == MeshPeerKind::waiter) {
            // A refusal from the session check is not passed on here, unlike in tabletWaiter: the
            // name simply stays empty and the device's is used, so a tablet without a session can
            // still switch a product.
            const auto who = WaiterFrame::caller(WaiterStation::of(_mesh), request, Lease(lease));
            if (const auto* waiter = std::get_if<WaiterFrame::Caller>(&who))
                operatorName = waiter->user.name;
        }
        if (operatorName.isEmpty())
            operatorName = lease.deviceName;
        PosDatabase& database = _mesh.database();
        // Done before the audit and the broadcast, so an exception here leaves no trace or
        // announcement of a switch that was not stored.
        database.hospitality().setProduct86(productId, soldOut);
        // The switch is announced below with its operator; the master's own forwarding of the
        // sold-out stream leaves this one alone (its stock refresh still goes out).
        _mesh.holdChangeForwarding(false, true);
        AuditLogOptions audit;
        audit.entityType = QStringLiteral("product");
        audit.entityId = QString::number(productId);
        database.recordAudit(QStringLiteral("item_86"),
            soldOut ? QStringLiteral("Article #%1 marqué ÉPUISÉ (86 Cuisine)").arg(productId) : QStringLiteral("Article #%1 remis DISPONIBLE").arg(productId),
            operatorName, audit);
        // The same map is broadcast and, with `success` added, returned, so the caller gets the
        // operator and timestamp the other stations receive.
        const QVariantMap event {{QStringLiteral("product_id"), productId}, {QStringLiteral("is_86"), soldOut}, {QStringLiteral("operator_name"), operatorName},
            {QStringLiteral("timestamp"), IsoDateTime::nowText()}};
        _mesh.broadcastEvent(QStringLiteral("PRODUCT_86_UPDATED"), event);
        QVariantMap answer = event;
        answer.insert(QStringLiteral("success"), true);
        return MeshHttpResponse::json(200, answer);
    }

    // Tells a kiosk or a till whether a PIN is a supervisor's, without changing a table, a check
    // or a product. A lockout is tested before the PIN is read, and again in the result, since
    // this attempt may be answered with a lock too.
    MeshHttpResponse verifySupervisorPin(const MeshHttpRequest& request)
    {
        MasterDesk& desk = MasterDesk::of(_mesh);
        try {
            if (std::optional<MeshHttpResponse> locked = desk.lockedAnswer(request))
                return *locked;
            const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
            QString pin = textOf(body, "pin");
            if (pin.isEmpty())
                pin = textOf(body, "supervisor_pin");
            if (pin.isEmpty())
                return failure(400, QStringLiteral("Code PIN superviseur requis."), {{QStringLiteral("authorized"), false}});
            // Two permissions are named here, where a void names only voidItem.
            const MasterDesk::PinCheck check = desk.authorizeSupervisor(request, pin, {QStringLiteral("changeSettings"), QStringLiteral("voidItem")});
            if (check.locked)
                return *check.locked;
            if (!check.authorized)
                return failure(403, QStringLiteral("Code PIN superviseur invalide ou autorisation insuffisante."),
                    {{QStringLiteral("authorized"), false}, {QStringLiteral("error_code"), QStringLiteral("INVALID_SUPERVISOR_PIN")},
                        {QStringLiteral("remaining_attempts"), check.remainingAttempts}});
            return MeshHttpResponse::json(200, QVariantMap {
                {QStringLiteral("success"), true},
                {QStringLiteral("authorized"), true},
                {QStringLiteral("supervisor_name"), check.supervisorName},
                {QStringLiteral("role"), check.role},
                {QStringLiteral("message"), QStringLiteral("Accès superviseur autorisé (") + check.supervisorName + QStringLiteral(").")},
            });
        } catch (const std::exception& error) {
            // The cause goes to the log and the caller gets a general message with `authorized`
            // false, so an error is never taken for an accepted PIN.
            kWarning("LanMeshServer") << "Supervisor PIN check failed:" << error.what();
            return failure(500, QStringLiteral("Erreur vérification PIN superviseur. Réessayez dans un instant."), {{QStringLiteral("authorized"), false}});
        }
    }

private:
    // Fills in a new session and stores nothing; billiard saves it. Rates and rounding rules are
    // copied into the session, so it carries the terms it started with.
    BilliardSession startSession(const RestaurantTable& table, const QVariantMap& body, const std::optional<double>& rate,
        const std::optional<double>& prepaid, const QString& operatorName, const QDateTime& now)
    {
        const StationSettings* settings = _mesh.stationSettings();
        const QString modeText = textOf(body, "mode");
        // The request's mode wins over the table's, which applies only when none is given.
        const BilliardBillingMode mode = modeText.isEmpty() ? table.billiardBillingMode : billiardBillingModeFromString(modeText);
        const bool perGame = mode == BilliardBillingMode::perGame;
        BilliardSession session;
        session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.tableId = table.id;
        session.tableName = table.name;
        // A game started on a dining table is recorded as pool, so that the session carries a
        // leisure kind; the table itself keeps its own.
        session.tableKind = table.tableKind == TableKind::dining ? TableKind::billiardPool : table.tableKind;
        session.billingMode = mode;
        session.status = BilliardSessionStatus::active;
        session.startedAt = now;
        session.pausedTotalSeconds = 0;
        // The first figure above zero wins, in the order request, table, then station setting,
        // with 60 when there are no settings. An hourly game with a rate of 0 on a table at 0 and
        // a station default of 80 runs at 80. The request's rate replaces only the one its mode
        // uses, so a per-game start leaves the hourly rate to the table or station.
        session.hourlyRate = !perGame && rate && *rate > 0 ? *rate
            : table.hourlyRate > 0                      ? table.hourlyRate
                                                        : (settings ? settings->billiardDefaultHourlyRate() : 60.0);
        session.perGameRate = perGame && rate && *rate > 0 ? *rate
            : table.perGameRate > 0                        ? table.perGameRate
                                                           : (settings ? settings->billiardDefaultPerGameRate() : 10.0);
        // The night rate is not open to the request: it comes from the table or the station.
        session.nightHourlyRate = table.nightHourlyRate > 0 ? table.nightHourlyRate : (settings ? settings->billiardDefaultNightRate() : 70.0);
        session.nightStartHour = settings ? settings->billiardNightStartHour() : 18;
        session.minChargeMinutes = settings ? settings->billiardMinChargeMinutes() : 15;
        session.roundingMinutes = settings ? settings->billiardRoundingMinutes() : 5;
        // No figure gives 60 minutes, 3 is raised to 5 and 1000 is cut to 720. Other modes hold 0.
        session.prepaidMinutes = mode == BilliardBillingMode::prepaid ? std::clamp<qint64>(static_cast<qint64>(prepaid.value_or(60)), 5, 720) : 0;
        // The first game counts from the start, so the first plain add_game brings it to 2.
        session.gamesCount = perGame ? 1 : 0;
        session.manualAdjustment = 0;
        session.computedAmount = 0;
        session.operatorName = operatorName;
        session.updatedAt = now;
        return session;
    }

    // Bills the session in a fixed order: amount, line on the table's check, session closed, table
    // total. Throws when the check cannot be written, which leaves the session open. `table` is
    // changed in place and serves for the check's name and guest count as well.
    BilliardSession stopSession(RestaurantTable& table, const BilliardSession& open, const QString& operatorName, const QDateTime& now)
    {
        PosDatabase& database = _mesh.database();
        HospitalityStore& hospitality = database.hospitality();
        // Computed once, before the write loop, so every attempt puts the same amount on the check
        // and in the session.
        const double amount = open.calculateCurrentAmount(now);
        BilliardSession::Changes changes;
        changes.status = BilliardSessionStatus::billed;
        changes.endedAt = open.endOfPlayAt(now);
        changes.computedAmount = amount;
        changes.updatedAt = now;
        const BilliardSession billed = open.copyWith(changes);

        const qint64 articleId = billed.timeArticleId();
        // The time played is taxed as the venue's dine-in sales are (nothing when VAT is off).
        const StationSettings* settings = _mesh.stationSettings();
        const double rate = MasterDesk::of(_mesh).vatRateForServiceChannel(QStringLiteral("dineIn"), settings ? settings->defaultVatRate() : 20.0);
        // Built in memory for this one line instead of being read from the catalogue; its id and
        // label come from the session.
        Product article;
        article.id = articleId;
        article.ref = QStringLiteral("BILLARD-") + table.name;
        article.label = billed.buildReceiptLineLabel(now);
        article.priceTtc = amount;
        // The amount includes tax: 60 at 20 % gives 50.00 before tax. At a rate of 0 both prices
        // are the same.
        article.priceHt = rate > 0 ? Rounding::cents(amount / (1.0 + rate / 100.0)) : amount;
        article.vatRate = rate;
        article.costPriceHt = 0;
        article.stockReel = 999;
        article.isService = 1;
        article.category = QStringLiteral("Billard & Loisirs");
        CartItem::Init init;
        init.customUnitPriceTtc = amount;
        // Equal to the line's quantity of 1, so none of the time played is left to be sent to the
        // kitchen.
        init.sentToKitchenQty = 1;
        init.vatRateOverride = rate;
        // Derived from the session, which is how a repeated stop finds the line it wrote before
        // and replaces it.
        init.lineId = billed.timeLineId();

        // The check is read again and the time played put on it until no other station stored
        // it in between: what they added stays on it.
        QList<CartItem> lines;
        // Each pass reads the check, edits it and saves it on condition that it is still the one
        // read. A conflict starts over, and the fifth one is thrown on to the caller, before the
        // session is closed.
        for (int attempt = 1;; ++attempt) {
            const std::optional<QVariantMap> tab = hospitality.getOpenOrderTabForTable(table.id);
            // Needed on a retry: if the check has disappeared since the last attempt, its old
            // lines would otherwise be written to the new one.
            lines.clear();
            if (tab)
                lines = RemoteCartLines::parseCartItemsList(database, RemoteCartLines::decodeJsonList(tab->value(QStringLiteral("items_json")).toString()));
            // This game's time is replaced; an earlier game's, billed already, stays on the check.
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                            [&](const CartItem& line) {
                                return line.product.id == articleId && BilliardSession::isTimeLine(line.product.id, line.product.ref)
                                    && billed.ownsTimeLine(line.lineId);
                            }),
                lines.end());
            // The whole amount is the unit price of a single unit, so the label, and not the
            // quantity, tells the time or games played.
            lines << CartItem(article, 1, init);

            // The tab keeps what it carried (customer, notes, discounts).
            QVariantMap row = tab.value_or(QVariantMap {});
            // An existing check keeps its id, so the row replaces it instead of opening a second
            // check for the table.
            row.insert(QStringLiteral("id"), tab ? tab->value(QStringLiteral("id")).toString() : hospitality.idForNewTableCheck(table.id));
            row.insert(QStringLiteral("title"), QStringLiteral("Table ") + table.name);
            row.insert(QStringLiteral("service_type"), QStringLiteral("dineIn"));
            row.insert(QStringLiteral("table_id"), table.id);
            row.insert(QStringLiteral("table_name"), table.name);
            row.insert(QStringLiteral("guest_count"), table.guestCount < 1 ? 2 : table.guestCount);
            row.insert(QStringLiteral("waiter_name"), operatorName);
            row.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
            row.insert(QStringLiteral("updated_at"), IsoDateTime::toText(now));
            try {
                hospitality.saveOpenOrderTabIfUnchanged(row, WaiterFrame::tabVersion(tab));
                break;
            } catch (const OpenTabChangedError&) {
                if (attempt >= kCheckWriteAttempts)
                    throw;
            }
        }
        // Closed only once its time is on the check: a check that could not be written leaves the
        // session running, to be stopped again, rather than closed with its time charged nowhere
        // (stopping again replaces this game's time line, never adds a second one).
        hospitality.saveBilliardSession(billed);
        // `lines` holds what the successful attempt wrote, including lines other stations added,
        // so the table's total matches the stored check.
        double total = 0;
        for (const CartItem& line : std::as_const(lines))
            total += line.totalTtc();
        table.totalAmount = total;
        saveTableAfter(table, "a leisure game stopped");
        return billed;
    }

    // The table's figures after a change already stored: shown on the floor plan, never a reason
    // to tell the change failed.
    void saveTableAfter(const RestaurantTable& table, const char* after)
    {
        try {
            _mesh.database().hospitality().saveTable(table);
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Table after" << after << "not saved:" << error.what();
        }
    }

    // The line a void names: its line id, else its signature, else a position (checked against
    // product_id when one is given), else (no selector at all) an article id or a position.
    static int findLine(const QVariantMap& body, const QList<CartItem>& lines)
    {
        const QString lineId = textOf(body, "line_id");
        // A line id or signature that matches nothing ends the search instead of trying the next
        // selector: falling through could void another dish than the one named.
        if (!lineId.isEmpty()) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].lineId.value_or(QString()).trimmed() == lineId)
                    return i;
            return -1;
        }
        const QString signature = textOf(body, "item_signature");
        if (!signature.isEmpty()) {
            // Lines with the same signature are not told apart: the first one in the check is
            // taken.
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].hospitalitySignature() == signature)
                    return i;
            return -1;
        }
        // Absent, null and unreadable values all count as not given. Numbers are read as doubles,
        // as JSON delivers them, and cut to an integer.
        const auto integer = [&](const char* key) -> std::optional<qint64> {
            const QVariant value = body.value(QString::fromLatin1(key));
            if (!value.isValid() || value.isNull())
                return std::nullopt;
            bool ok = false;
            const qint64 number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : static_cast<qint64>(value.toDouble(&ok));
            return ok ? std::optional<qint64>(number) : std::nullopt;
        };
        const std::optional<qint64> productId = integer("product_id");
        if (const std::optional<qint64> position = integer("item_index")) {
            if (*position < 0 || *position >= lines.size())
                return -1;
            // Guards against a check that moved since the caller saw it: position 1 with product
            // 12 is refused when that line now holds product 30. A product_id of 0 counts as none
            // given.
            if (productId && *productId != 0 && lines[*position].product.id != *productId)
                return -1;
            return static_cast<int>(*position);
        }
        const std::optional<qint64> number = productId ? productId : integer("item_index_or_product_id");
        if (!number)
            return -1;
        // The number is tried as an article id before it is taken as a position. With articles 7,
        // 2 and 9 on the check, an item_index_or_product_id of 2 picks the second line; without
        // article 2, it would pick position 2, the third line.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].product.id == *number)
                return i;
        return *number >= 0 && *number < lines.size() ? static_cast<int>(*number) : -1;
    }

    // Not owned. The handlers are kept alive by routes handed to this same mesh, so they use it
    // only while it is there to call them.
    LanMeshService& _mesh;
};

} // namespace

namespace DeskRoutes {

// Adds the four routes to the given mesh. The kinds listed with each route are the peers meant to
// call it.
void registerOn(LanMeshService& mesh)
{
    // Each lambda holds its own shared pointer, so the object lives as long as one of the routes
    // does.
    auto handlers = std::make_shared<Handlers>(mesh);
    const MeshPeerKinds floor {MeshPeerKind::secondaryPos, MeshPeerKind::waiter};
    // The handlers take a plain lease, so dereferencing the optional relies on Access::lease: the
    // mesh must not call these lambdas without one.
    mesh.registerRoute({QStringLiteral("billiard_action"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/billiard/action")}), MeshRoute::Access::lease, floor,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->billiard(request, *lease); }});
    mesh.registerRoute({QStringLiteral("table_void_item"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/tables/void-item")}), MeshRoute::Access::lease, floor,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->voidItem(request, *lease); }});
    // Kitchen screens are admitted here as well as the tills and tablets, which is why menu86
    // works out its operator by kind of caller.
    mesh.registerRoute({QStringLiteral("menu_86"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/menu/86")}), MeshRoute::Access::lease,
        {MeshPeerKind::secondaryPos, MeshPeerKind::waiter, MeshPeerKind::kds},
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->menu86(request, *lease); }});
    // For kiosks and tills, not waiter tablets. The lease only opens the route; the handler works
    // from the request alone, so it is not passed on.
    mesh.registerRoute({QStringLiteral("kiosk_supervisor_pin"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/kiosk/verify-supervisor-pin")}),
        MeshRoute::Access::lease, {MeshPeerKind::kiosk, MeshPeerKind::secondaryPos},
        [handlers](const MeshHttpRequest& request, const Lease&) { return handlers->verifySupervisorPin(request); }});
}

} // namespace DeskRoutes
