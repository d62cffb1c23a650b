/*
 * Serves the tills' requests to the master about store vouchers, loyalty points, parked tickets
 * and lane status. registerOn binds each path to one shared handler object, under lease access and
 * for secondary tills. A handler reads the JSON body, checks its fields, lets the sales store or
 * the status board do the work, and turns the outcome into an HTTP status with a body that carries
 * a success flag. Changes to parked tickets are also broadcast so that other stations can refresh.
 * Claiming a ticket is the one operation that keeps its answer for replay under an idempotency
 * key.
 */
#include "core/network/lane_account_routes.h"

#include <QUuid>

#include <cmath>
#include <memory>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/lane_status_board.h"
#include "models/record_reading.h"
#include "app/models/store_voucher.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

// Replay lookup and storage must use the same route text, or a kept answer would not be found
// again. It equals the name under which the claim route is registered.
const QString kClaimRoute = QStringLiteral("pos_parked_claim");

// Body for refusals that need no error_code; the others build their map in place.
QVariantMap failure(const QString& message)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
}

MeshHttpResponse answer(int status, const QVariantMap& body)
{
    return MeshHttpResponse::json(status, body);
}

// Holds no state between requests beyond the mesh reference, so one instance can serve all the
// routes. Whatever must survive a request lives in the database or in the mesh's kept answers.
class Handlers {
public:
    explicit Handlers(LanMeshService& mesh) : _mesh(mesh) {}

    // Looks a voucher up without spending anything, so a positive answer reserves nothing: the
    // redeem call tests the voucher again. Status 400 means no code, 404 an unknown code, 409 a
    // voucher that exists but cannot be used.
    MeshHttpResponse validateVoucher(const MeshHttpRequest& request)
    {
        // An unreadable body becomes an empty map, so it ends in the same 400 as a missing code.
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString code = body.value(QStringLiteral("code")).toString().trimmed();
        if (code.isEmpty())
            return answer(400, {{QStringLiteral("success"), false}, {QStringLiteral("valid"), false}, {QStringLiteral("message"), QStringLiteral("Code bon d'avoir requis.")}});
        const std::optional<StoreVoucher> voucher = _mesh.database().sales().getStoreVoucherByCode(code);
        if (!voucher)
            return answer(404, {{QStringLiteral("success"), false}, {QStringLiteral("valid"), false},
                                   {QStringLiteral("message"), QStringLiteral("Bon d'avoir introuvable (") + code + QStringLiteral(").")}});
        if (voucher->isRedeemable())
            return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("valid"), true}, {QStringLiteral("voucher"), voucher->toMap()}});
        // The order decides the wording: a voucher that was redeemed and has since expired is
        // reported as consumed, not as expired. Any other state is quoted by its status.
        QString message;
        if (voucher->status == QLatin1String("redeemed"))
            message = QStringLiteral("Bon d'avoir déjà consommé.");
        else if (voucher->isExpired())
            message = QStringLiteral("Bon d'avoir expiré.");
        else
            message = QStringLiteral("Bon d'avoir non valide (") + voucher->status + QStringLiteral(").");
        return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("valid"), false},
                               {QStringLiteral("error_code"), QStringLiteral("VOUCHER_NOT_REDEEMABLE")},
                               {QStringLiteral("voucher"), voucher->toMap()}, {QStringLiteral("message"), message}});
    }

    // Spends an amount of a voucher for one sale. The handler only checks the input and translates
    // the store's outcome; it must not test the balance beforehand, because two tills could both
    // pass such a test before either one spends.
    MeshHttpResponse redeemVoucher(const MeshHttpRequest& request)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString code = body.value(QStringLiteral("code")).toString().trimmed();
        const double amount = body.value(QStringLiteral("amount")).toDouble();
        const QString saleId = body.value(QStringLiteral("sale_id")).toString().trimmed();
        // A missing or non-numeric amount reads as 0 and is refused here. The finite test comes
        // first so that NaN or infinity never reaches the money comparison. The sale id is
        // required because it is what identifies a retry.
        if (code.isEmpty() || !std::isfinite(amount) || !Money::isPositive(amount) || saleId.isEmpty())
            return answer(400, failure(QStringLiteral("code, amount et sale_id requis.")));
        // Tested, spent and recorded under the sale in one transaction: a retry for the same
        // sale is acknowledged and takes nothing more.
        using Outcome = SalesStore::LaneVoucherSpend::Outcome;
        const SalesStore::LaneVoucherSpend spend = _mesh.database().sales().redeemStoreVoucherForLaneSale(code, saleId, amount);
        switch (spend.outcome) {
        case Outcome::notFound:
            return answer(404, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("VOUCHER_NOT_FOUND")},
                                   {QStringLiteral("message"), QStringLiteral("Bon d'avoir introuvable.")}});
        case Outcome::alreadySpentForSale:
            // A repeat for the same sale gets 200 like the first one, so a till that lost the
            // answer can finish its sale. The deduplicated flag is the only sign that nothing more
            // was taken.
            return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("deduplicated"), true},
                                   {QStringLiteral("voucher"), spend.voucher->toMap()}, {QStringLiteral("remaining_amount"), spend.remainingAfter}});
        case Outcome::spent:
            return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("voucher"), spend.voucher->toMap()},
                                   {QStringLiteral("remaining_amount"), spend.remainingAfter}});
        case Outcome::notRedeemable:
            break;
        }
        // Only notRedeemable gets this far, the other outcomes having returned. The dereference
        // relies on the store supplying the voucher with this outcome; notFound is the case that
        // answers without one.
        const StoreVoucher& voucher = *spend.voucher;
        // Both messages go out under the same error_code, so a till can tell the cases apart only
        // by the text and remaining_amount.
        const QString message = voucher.status == QLatin1String("redeemed")
            ? QStringLiteral("Bon d'avoir déjà utilisé sur une autre caisse.")
            : QStringLiteral("Solde bon insuffisant (") + Rounding::fixedText(voucher.remaining_amount, 2) + QStringLiteral(").");
        return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("VOUCHER_ALREADY_USED")},
                               {QStringLiteral("remaining_amount"), voucher.remaining_amount}, {QStringLiteral("message"), message}});
    }

    // Adds a signed number of points to a customer's balance through the store and reports the
    // resulting balance. As with vouchers, the decision is the store's; this code supplies
    // defaults and maps the outcome to a status.
    MeshHttpResponse transactLoyalty(const MeshHttpRequest& request)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const double customerNumber = body.value(QStringLiteral("customer_id")).toDouble();
        // JSON numbers arrive as doubles, so the id is cut to a whole number: 42.0 gives 42. NaN
        // and infinity become 0, since converting them to an integer is undefined; 0 is then
        // refused below, as is a missing id.
        const qint64 customerId = std::isfinite(customerNumber) ? static_cast<qint64>(customerNumber) : 0;
        const double delta = body.value(QStringLiteral("points_delta")).toDouble();
        QString type = body.value(QStringLiteral("type")).toString().trimmed();
        if (type.isEmpty())
            type = QStringLiteral("adjust");
        // The tolerance treats rounding residue as no movement: a delta of 0.0000005 is refused,
        // while -50 or 0.5 passes.
        if (customerId <= 0 || !std::isfinite(delta) || !(std::abs(delta) > 0.000001))
            return answer(400, failure(QStringLiteral("customer_id et points_delta non nul requis.")));
        QString cashier = body.value(QStringLiteral("cashier_name")).toString().trimmed();
        if (cashier.isEmpty())
            cashier = QStringLiteral("Caisse");
        // Passes an absent or empty field as no value rather than as empty text. For sale_id this
        // matters: without a sale the movement counts as an adjustment, and an empty text must not
        // pass for a sale shared by many movements.
        const auto optionalText = [&](const QString& name) -> std::optional<QString> {
            const QString text = body.value(name).toString();
            return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        };
        // Points move once per sale and kind of movement (tested and written in one
        // transaction); a movement without a sale is an adjustment, applied each time.
        using Outcome = SalesStore::LaneLoyaltyMove::Outcome;
        const SalesStore::LaneLoyaltyMove move = _mesh.database().sales().applyLaneLoyaltyMove(customerId, delta, type,
            optionalText(QStringLiteral("sale_id")), optionalText(QStringLiteral("sale_ref")), body.value(QStringLiteral("amount_equivalent")).toDouble(),
            cashier, optionalText(QStringLiteral("notes")));
        switch (move.outcome) {
        case Outcome::customerNotFound:
            return answer(404, failure(QStringLiteral("Client introuvable sur le Hub.")));
        case Outcome::insufficientPoints:
            // The balance travels twice: as a number for the till to compute with, and without
            // decimals in the message for the cashier.
            return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("INSUFFICIENT_LOYALTY_POINTS")},
                                   {QStringLiteral("balance"), move.balance},
                                   {QStringLiteral("message"), QStringLiteral("Points fidélité insuffisants (%1 pts disponibles).")
                                                                   .arg(Rounding::fixedText(move.balance, 0))}});
        // A repeated movement returns success with the balance, so the till can carry on as after
        // the first call.
        case Outcome::alreadyApplied:
            return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("deduplicated"), true}, {QStringLiteral("customer_id"), customerId},
                                   {QStringLiteral("balance_after"), move.balance}});
        case Outcome::applied:
            break;
        }
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("customer_id"), customerId}, {QStringLiteral("balance_after"), move.balance}});
    }

    // The timestamp is taken on the master, so it can date the snapshot whatever the till's own
    // clock says.
    MeshHttpResponse lanesStatus()
    {
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("lanes"), LaneStatusBoard::of(_mesh).buildLiveLanesStatus()},
                               {QStringLiteral("timestamp"), IsoDateTime::nowText()}});
    }

    MeshHttpResponse listParked()
    {
        // Each row is wrapped into a variant list so that it serialises as a JSON array, which is
        // empty when nothing is parked.
        QVariantList rows;
        for (const QVariantMap& row : _mesh.database().sales().getParkedOrders())
            rows << row;
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("parked_orders"), rows}});
    }

    // Stores a ticket sent by a till, filling in the fields it left out, then announces the
    // change. The row is rebuilt from the fields named here, so anything else in the request is
    // dropped.
    MeshHttpResponse upsertParked(const MeshHttpRequest& request)
    {
        const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
        if (!body)
            return answer(400, failure(QStringLiteral("Corps JSON requis.")));
        const QVariant member = body->value(QStringLiteral("parked_order"));
        // Accepts the ticket either nested under parked_order or as the body itself. A
        // parked_order that is not an object is ignored and the body is read instead.
        const QVariantMap map = member.typeId() == QMetaType::QVariantMap ? member.toMap() : *body;
        // Read once, so a ticket sent without dates gets identical creation and update times.
        const QString now = IsoDateTime::nowText();
        // Missing, null and empty values all take the fallback; anything kept is turned into text.
        // A name sent as "" thus becomes "Panier en attente", while an empty note is stored as
        // null.
        const auto textOr = [&](const QString& name, const QVariant& fallback) {
            const QVariant value = map.value(name);
            return value.isValid() && !value.isNull() && !value.toString().isEmpty() ? QVariant(value.toString()) : fallback;
        };
        const QVariant idValue = map.value(QStringLiteral("id"));
        const QString id = idValue.isValid() && !idValue.isNull() ? idValue.toString() : QString();
        const QVariant customer = map.value(QStringLiteral("customer_id"));
        // Text is refused even when it looks numeric, such as "12". Without this test a text like
        // "abc" would convert to 0 below and the ticket would silently lose its customer. A
        // missing or null customer is allowed and is stored as 0.
        if (customer.isValid() && !customer.isNull() && customer.typeId() == QMetaType::QString)
            return answer(400, failure(QStringLiteral("Panier illisible : le client doit être un identifiant numérique.")));
        const QVariantMap row {
            {QStringLiteral("id"), id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id},
            {QStringLiteral("name"), textOr(QStringLiteral("name"), QStringLiteral("Panier en attente"))},
            {QStringLiteral("created_at"), textOr(QStringLiteral("created_at"), now)},
            {QStringLiteral("customer_id"), static_cast<qint64>(customer.toDouble())},
            {QStringLiteral("customer_name"), textOr(QStringLiteral("customer_name"), QStringLiteral("Client Passager"))},
            {QStringLiteral("items_json"), textOr(QStringLiteral("items_json"), QStringLiteral("[]"))},
            {QStringLiteral("note"), textOr(QStringLiteral("note"), QVariant())},
            {QStringLiteral("station_code"), textOr(QStringLiteral("station_code"), QVariant())},
            {QStringLiteral("station_name"), textOr(QStringLiteral("station_name"), QVariant())},
            {QStringLiteral("cashier_name"), textOr(QStringLiteral("cashier_name"), QVariant())},
            {QStringLiteral("updated_at"), textOr(QStringLiteral("updated_at"), now)},
        };
        // A row the store cannot read is the sender's error, so it becomes a 400 with the detail
        // kept in the log. Returning here also skips the broadcast, so stations are not told of a
        // ticket that was not saved.
        try {
            _mesh.database().sales().upsertParkedOrderRaw(row);
        } catch (const RecordFormatError& error) {
            kWarning("LanMeshServer") << "Unreadable shared parked ticket:" << error.what();
            return answer(400, failure(QStringLiteral("Panier illisible.")));
        }
        const QVariant answerId = id.isEmpty() ? QVariant() : QVariant(id);
        // Sent after the write, so a station that reloads on this event finds the new row.
        _mesh.broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {
            {QStringLiteral("id"), answerId}, {QStringLiteral("station_code"), map.value(QStringLiteral("station_code")).toString()}});
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("id"), answerId}});
    }

    // Hands a parked ticket to one till and removes it from the shared list. The order of steps
    // matters: look for a kept answer, claim, keep the answer, broadcast, reply.
    MeshHttpResponse claimParked(const MeshHttpRequest& request, const Lease& lease)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString id = body.value(QStringLiteral("id")).toString().trimmed();
        if (id.isEmpty())
            return answer(400, failure(QStringLiteral("id requis.")));
        // The ticket leaves the master with the answer: a till that did not get it asks again
        // under the same key and is given it again, where a second claim would find it gone.
        const QString key = LanMeshService::_extractIdempotencyKey(request, body).value_or(QString());
        // The device is part of the lookup, together with the key and the route, so the same key
        // sent by two tills does not stand for one request.
        const QString device = lease ? lease->deviceId : QString();
        // Must come before the claim: on a retry the ticket is already gone, and claiming first
        // would answer 409 to the very till that took it. A replay also returns without a second
        // broadcast.
        if (std::optional<MeshHttpResponse> replay = _mesh._tryReplayIdempotentResponse(key, device, kClaimRoute))
            return *replay;
        // The store decides the winner: when two tills ask for the same ticket, the one that gets
        // no row is told it was already taken. That refusal is not kept, so a later request tries
        // the claim afresh.
        const std::optional<QVariantMap> row = _mesh.database().sales().claimParkedOrder(id, true);
        if (!row)
            return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("ALREADY_CLAIMED")},
                                   {QStringLiteral("message"), QStringLiteral("Ce panier a déjà été repris sur une autre caisse.")}});
        // One map is both kept and sent, so a replay carries the same ticket as the first answer.
        const QVariantMap taken {{QStringLiteral("success"), true}, {QStringLiteral("parked_order"), *row}};
        _mesh._keepIdempotentResponse(key, taken, device, kClaimRoute);
        _mesh.broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {{QStringLiteral("claimed_id"), id}});
        return answer(200, taken);
    }

private:
    // Not owned; the mesh must outlive the handlers, which live in the routes registered on it.
    LanMeshService& _mesh;
};

} // namespace

namespace LaneAccountRoutes {

// Called to add these paths to a mesh. The ticket path is registered twice, with GET to list and
// POST to store, so the method tells the two apart.
void registerOn(LanMeshService& mesh)
{
    // Shared ownership, because each route's callback holds a copy: the object must live on after
    // this function returns, for as long as one of the callbacks does.
    auto handlers = std::make_shared<Handlers>(mesh);
    const MeshPeerKinds tills {MeshPeerKind::secondaryPos};
    // Registers a handler that has no use for the lease, which is dropped here. The inner callback
    // copies handlers and call, since it runs long after the locals of this function are gone.
    const auto route = [&](const char* name, const QByteArray& method, const QString& path, auto call) {
        mesh.registerRoute({QString::fromLatin1(name), {method}, MeshRoute::exact({path}), MeshRoute::Access::lease, tills,
            [handlers, call](const MeshHttpRequest& request, const Lease&) { return call(*handlers, request); }});
    };
    route("pos_voucher_validate", "POST", QStringLiteral("/api/pos/vouchers/validate"),
        [](Handlers& h, const MeshHttpRequest& r) { return h.validateVoucher(r); });
    route("pos_voucher_redeem", "POST", QStringLiteral("/api/pos/vouchers/redeem"),
        [](Handlers& h, const MeshHttpRequest& r) { return h.redeemVoucher(r); });
    route("pos_loyalty_transact", "POST", QStringLiteral("/api/pos/loyalty/transact"),
        [](Handlers& h, const MeshHttpRequest& r) { return h.transactLoyalty(r); });
    route("pos_parked_list", "GET", QStringLiteral("/api/pos/parked-orders"),
        [](Handlers& h, const MeshHttpRequest&) { return h.listParked(); });
    route("pos_parked_upsert", "POST", QStringLiteral("/api/pos/parked-orders"),
        [](Handlers& h, const MeshHttpRequest& r) { return h.upsertParked(r); });
    // Registered directly rather than through the helper, because the claim needs the lease to
    // know which device is asking.
    mesh.registerRoute({QStringLiteral("pos_parked_claim"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/pos/parked-orders/claim")}),
        MeshRoute::Access::lease, tills,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->claimParked(request, lease); }});
    route("pos_lanes_status", "GET", QStringLiteral("/api/pos/lanes/status"),
        [](Handlers& h, const MeshHttpRequest&) { return h.lanesStatus(); });
}

} // namespace LaneAccountRoutes
