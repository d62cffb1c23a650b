#include "core/network/lane_account_routes.h"

#include <QUuid>

#include <cmath>
#include <memory>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/network/lan_mesh_service.h"
#include "models/record_reading.h"
#include "app/models/store_voucher.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/money.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

// Answers of spending routes are remembered under the sale they were spent for, whatever device
// or key asked: a retry from the checkout, from the reconnect flush or from another till for
// the same sale gets the first answer and spends nothing.
const QString kVoucherRoute = QStringLiteral("pos_voucher_redeem");
const QString kLoyaltyRoute = QStringLiteral("pos_loyalty_transact");

QVariantMap failure(const QString& message)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
}

MeshHttpResponse answer(int status, const QVariantMap& body)
{
    return MeshHttpResponse::json(status, body);
}

QString twoDecimals(double value)
{
    return QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
}

class Handlers {
public:
    explicit Handlers(LanMeshService& mesh) : _mesh(mesh) {}

    MeshHttpResponse validateVoucher(const MeshHttpRequest& request)
    {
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

    MeshHttpResponse redeemVoucher(const MeshHttpRequest& request)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString code = body.value(QStringLiteral("code")).toString().trimmed();
        const double amount = body.value(QStringLiteral("amount")).toDouble();
        const QString saleId = body.value(QStringLiteral("sale_id")).toString().trimmed();
        if (code.isEmpty() || !(amount > Money::kTolerance) || !std::isfinite(amount) || saleId.isEmpty())
            return answer(400, failure(QStringLiteral("code, amount et sale_id requis.")));
        PosDatabase& database = _mesh.database();
        const QString key = saleId + QLatin1Char('|') + code.toUpper();
        if (std::optional<MeshHttpResponse> replay = _mesh._tryReplayIdempotentResponse(key, QString(), kVoucherRoute))
            return *replay;
        const std::optional<StoreVoucher> voucher = database.sales().getStoreVoucherByCode(code);
        if (!voucher)
            return answer(404, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("VOUCHER_NOT_FOUND")},
                                   {QStringLiteral("message"), QStringLiteral("Bon d'avoir introuvable.")}});
        if (voucher->redeemed_sale_id.value_or(QString()) == saleId)
            return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("deduplicated"), true},
                                   {QStringLiteral("voucher"), voucher->toMap()}, {QStringLiteral("remaining_amount"), voucher->remaining_amount}});
        if (voucher->isRedeemable() && amount <= voucher->remaining_amount + Money::kTolerance) {
            // The database reads the voucher again and writes it in one transaction, so a
            // second till that got here first leaves nothing to take twice.
            const std::optional<StoreVoucher> updated = database.sales().redeemStoreVoucher(code, saleId, amount);
            if (!updated)
                return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("VOUCHER_ALREADY_USED")},
                                       {QStringLiteral("message"), QStringLiteral("Impossible de consommer ce bon d'avoir.")}});
            const QVariantMap done {{QStringLiteral("success"), true}, {QStringLiteral("voucher"), updated->toMap()},
                {QStringLiteral("remaining_amount"), updated->remaining_amount}};
            database.sales().saveIdempotentResponse(key, QString::fromUtf8(JsonText::write(done)), QString(), kVoucherRoute);
            return answer(200, done);
        }
        const QString message = voucher->status == QLatin1String("redeemed")
            ? QStringLiteral("Bon d'avoir déjà utilisé sur une autre caisse.")
            : QStringLiteral("Solde bon insuffisant (") + twoDecimals(voucher->remaining_amount) + QStringLiteral(").");
        return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("VOUCHER_ALREADY_USED")},
                               {QStringLiteral("remaining_amount"), voucher->remaining_amount}, {QStringLiteral("message"), message}});
    }

    MeshHttpResponse transactLoyalty(const MeshHttpRequest& request)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const qint64 customerId = static_cast<qint64>(body.value(QStringLiteral("customer_id")).toDouble());
        const double delta = body.value(QStringLiteral("points_delta")).toDouble();
        QString type = body.value(QStringLiteral("type")).toString().trimmed();
        if (type.isEmpty())
            type = QStringLiteral("adjust");
        if (customerId <= 0 || !std::isfinite(delta) || !(std::abs(delta) > 0.000001))
            return answer(400, failure(QStringLiteral("customer_id et points_delta non nul requis.")));
        PosDatabase& database = _mesh.database();
        const QString saleId = body.value(QStringLiteral("sale_id")).toString().trimmed();
        // Points are moved once per sale and kind of movement; a movement without a sale is an
        // adjustment and is applied each time it is sent.
        const QString key = saleId.isEmpty() ? QString() : QStringLiteral("%1|%2|%3").arg(customerId).arg(saleId, type);
        if (std::optional<MeshHttpResponse> replay = _mesh._tryReplayIdempotentResponse(key, QString(), kLoyaltyRoute))
            return *replay;
        if (delta < 0) {
            const std::optional<Customer> customer = database.people().getCustomerById(customerId);
            if (!customer)
                return answer(404, failure(QStringLiteral("Client introuvable sur le Hub.")));
            const double balance = customer->loyaltyPoints;
            if (balance + Money::kTolerance < std::abs(delta))
                return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("INSUFFICIENT_LOYALTY_POINTS")},
                                       {QStringLiteral("balance"), balance},
                                       {QStringLiteral("message"), QStringLiteral("Points fidélité insuffisants (%1 pts disponibles).")
                                                                       .arg(QString::number(std::llround(balance)))}});
        }
        QString cashier = body.value(QStringLiteral("cashier_name")).toString().trimmed();
        if (cashier.isEmpty())
            cashier = QStringLiteral("Caisse");
        const auto optionalText = [&](const QString& name) -> std::optional<QString> {
            const QString text = body.value(name).toString();
            return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        };
        const double after = database.sales().adjustCustomerLoyaltyPoints(customerId, delta, type, optionalText(QStringLiteral("sale_id")),
            optionalText(QStringLiteral("sale_ref")), body.value(QStringLiteral("amount_equivalent")).toDouble(), cashier,
            optionalText(QStringLiteral("notes")));
        const QVariantMap done {{QStringLiteral("success"), true}, {QStringLiteral("customer_id"), customerId}, {QStringLiteral("balance_after"), after}};
        database.sales().saveIdempotentResponse(key, QString::fromUtf8(JsonText::write(done)), QString(), kLoyaltyRoute);
        return answer(200, done);
    }

    MeshHttpResponse listParked()
    {
        QVariantList rows;
        for (const QVariantMap& row : _mesh.database().sales().getParkedOrders())
            rows << row;
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("parked_orders"), rows}});
    }

    MeshHttpResponse upsertParked(const MeshHttpRequest& request)
    {
        const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
        if (!body)
            return answer(400, failure(QStringLiteral("Corps JSON requis.")));
        const QVariant member = body->value(QStringLiteral("parked_order"));
        const QVariantMap map = member.typeId() == QMetaType::QVariantMap ? member.toMap() : *body;
        const QString now = IsoDateTime::nowText();
        const auto textOr = [&](const QString& name, const QVariant& fallback) {
            const QVariant value = map.value(name);
            return value.isValid() && !value.isNull() && !value.toString().isEmpty() ? QVariant(value.toString()) : fallback;
        };
        const QVariant idValue = map.value(QStringLiteral("id"));
        const QString id = idValue.isValid() && !idValue.isNull() ? idValue.toString() : QString();
        const QVariant customer = map.value(QStringLiteral("customer_id"));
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
        try {
            _mesh.database().sales().upsertParkedOrderRaw(row);
        } catch (const RecordFormatError& error) {
            kWarning("LanMeshServer") << "Unreadable shared parked ticket:" << error.what();
            return answer(400, failure(QStringLiteral("Panier illisible.")));
        }
        const QVariant answerId = id.isEmpty() ? QVariant() : QVariant(id);
        _mesh.broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {
            {QStringLiteral("id"), answerId}, {QStringLiteral("station_code"), map.value(QStringLiteral("station_code")).toString()}});
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("id"), answerId}});
    }

    MeshHttpResponse claimParked(const MeshHttpRequest& request)
    {
        const QVariantMap body = LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
        const QString id = body.value(QStringLiteral("id")).toString().trimmed();
        if (id.isEmpty())
            return answer(400, failure(QStringLiteral("id requis.")));
        const std::optional<QVariantMap> row = _mesh.database().sales().claimParkedOrder(id);
        if (!row)
            return answer(409, {{QStringLiteral("success"), false}, {QStringLiteral("error_code"), QStringLiteral("ALREADY_CLAIMED")},
                                   {QStringLiteral("message"), QStringLiteral("Ce panier a déjà été repris sur une autre caisse.")}});
        _mesh.broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {{QStringLiteral("claimed_id"), id}});
        return answer(200, {{QStringLiteral("success"), true}, {QStringLiteral("parked_order"), *row}});
    }

private:
    LanMeshService& _mesh;
};

} // namespace

namespace LaneAccountRoutes {

void registerOn(LanMeshService& mesh)
{
    auto handlers = std::make_shared<Handlers>(mesh);
    const MeshPeerKinds tills {MeshPeerKind::secondaryPos};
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
    route("pos_parked_claim", "POST", QStringLiteral("/api/pos/parked-orders/claim"),
        [](Handlers& h, const MeshHttpRequest& r) { return h.claimParked(r); });
}

} // namespace LaneAccountRoutes
