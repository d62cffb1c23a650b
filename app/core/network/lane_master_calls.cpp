/*
 * Sends a secondary till's requests to the master through LanMeshService and turns each answer
 * into a result the till can act on. The calls share one pattern: build a map, send it, take a
 * missing reply as an unreachable master, then judge the HTTP status, in most cases together with
 * a flag in the body. Sales and refunds also touch the local database, where they are marked as
 * handed over only once the master has accepted them, so a failed call leaves them waiting. Sales,
 * refunds, voucher redemptions and parked ticket claims travel with a key by which a repeated
 * request can be recognised.
 */
#include "core/network/lane_master_calls.h"

#include <QUrl>
#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/refund_request.h"
#include "core/database/sales_store.h"
#include "core/network/lan_mesh_service.h"
#include "utils/log.h"

namespace LaneMasterCalls {

// False covers an unreachable master and a refusal alike; in both cases the sale keeps its local
// state and can be submitted again under the same id.
bool submitSaleToMaster(LanMeshService& mesh, PosDatabase& database, const SaleOrder& sale, const std::optional<Shift>& shift)
{
    // The count is taken before this sale is marked, so a sale still waiting is part of the figure
    // the master receives.
    QVariantMap body {{QStringLiteral("sale"), sale.toMap()}, {QStringLiteral("pending_relay_count"), database.sales().getPendingMasterRelaySales().size()}};
    if (shift)
        body.insert(QStringLiteral("shift"), shift->toMap());
    const std::optional<LanMeshService::MasterReply> reply = mesh.postToMasterApi(QStringLiteral("/api/pos/sales/submit"), body, sale.id);
    if (!reply || reply->statusCode < 200 || reply->statusCode > 299 || reply->body.value(QStringLiteral("success")) != QVariant(true))
        return false;
    // Must stay after the test of the reply: marking first would take a sale out of the waiting
    // ones although the master never stored it. A sale the master already had is also answered
    // with success, so a resend after a lost answer ends here too.
    database.sales().markSaleDelegatedToMaster(sale.id);
    return true;
}

// None means no answer, a refusal, a reply without a sale object or a sale that cannot be read;
// the caller cannot tell these apart.
std::optional<RemoteSaleLookup> lookupRemoteSaleByRef(LanMeshService& mesh, const QString& ref)
{
    // The reference is typed or scanned text, so it is encoded to stay one query value: "A&B"
    // travels as "A%26B", where a bare & would cut it off after "A".
    const QString path = QStringLiteral("/api/pos/sales/lookup?ref=") + QString::fromUtf8(QUrl::toPercentEncoding(ref.trimmed()));
    const std::optional<LanMeshService::MasterReply> reply = mesh.getFromMasterApi(path);
    if (!reply || reply->statusCode != 200 || reply->body.value(QStringLiteral("success")) != QVariant(true)
        || reply->body.value(QStringLiteral("sale")).typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    RemoteSaleLookup found;
    try {
        found.sale = SaleOrder::fromJson(reply->body.value(QStringLiteral("sale")).toMap());
    } catch (const std::exception& error) {
        kWarning("LanMeshClient") << "Ticket from the master unreadable:" << error.what();
        return std::nullopt;
    }
    const QVariant refunded = reply->body.value(QStringLiteral("refunded_qty_by_product"));
    // A reply without this map still gives a usable ticket, with no refunded quantities.
    if (refunded.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = refunded.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            bool ok = false;
            // JSON object keys are text, so the article id is parsed back: "42" with 3 becomes 42
            // -> 3.0, while "abc" or "0" is skipped.
            const qint64 id = it.key().toLongLong(&ok);
            if (ok && id > 0)
                found.refundedQtyByProduct.insert(id, it.value().isNull() ? 0.0 : it.value().toDouble());
        }
    }
    const QVariant byLine = reply->body.value(QStringLiteral("refunded_qty_by_line"));
    if (byLine.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = byLine.toMap();
        // Unlike the map by article, entries with a zero or negative quantity are dropped here, as
        // are keys from which no article id can be read.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (RefundLines::productOfKey(it.key()) > 0 && it.value().toDouble() > 0)
                found.refundedQtyByLine.insert(it.key(), it.value().toDouble());
    }
    return found;
}

// Success, refusal and offline are kept apart: offline is set only when no reply came, and error
// is filled in each case but success.
VoucherRedemption redeemVoucherOnMaster(LanMeshService& mesh, const QString& code, const QString& saleId, double amount)
{
    const QString trimmed = code.trimmed();
    // The key joins sale and voucher, so repeating the same redemption repeats the key, while two
    // vouchers on one sale get different ones. Sale S1 with " B7 " gives "voucher_S1_B7"; the code
    // is trimmed first so that stray spaces do not make another key.
    const std::optional<LanMeshService::MasterReply> reply = mesh.postToMasterApi(QStringLiteral("/api/pos/vouchers/redeem"),
        {{QStringLiteral("code"), trimmed}, {QStringLiteral("amount"), amount}, {QStringLiteral("sale_id"), saleId}},
        QStringLiteral("voucher_") + saleId + QLatin1Char('_') + trimmed);
    VoucherRedemption result;
    if (!reply) {
        result.error = QStringLiteral("Caisse Principale (Hub) hors-ligne pour consommer le bon.");
        result.offline = true;
        return result;
    }
    // Read before the outcome is known, so a refusal can also tell what is left on the voucher; it
    // is 0 when the master does not say.
    result.remaining = reply->body.value(QStringLiteral("remaining_amount")).toDouble();
    if (reply->statusCode == 200 && reply->body.value(QStringLiteral("success")) == QVariant(true)) {
        result.success = true;
        return result;
    }
    const QString message = reply->body.value(QStringLiteral("message")).toString();
    result.error = message.isEmpty() ? QStringLiteral("Bon d'avoir refusé par la Caisse Principale.") : message;
    return result;
}

// amountEquivalent and pointsDelta are neighbouring doubles, and several of the texts are
// neighbours too: swapped arguments compile without a warning, so check the order at each call.
LoyaltyTransaction transactLoyaltyOnMaster(LanMeshService& mesh, const QString& cashierName, qint64 customerId, const QString& notes,
    const QString& saleId, const QString& saleRef, double amountEquivalent, double pointsDelta, const QString& type)
{
    const std::optional<LanMeshService::MasterReply> reply = mesh.postToMasterApi(QStringLiteral("/api/pos/loyalty/transact"), {
        {QStringLiteral("customer_id"), customerId},
        {QStringLiteral("points_delta"), pointsDelta},
        {QStringLiteral("type"), type},
        {QStringLiteral("sale_id"), saleId},
        {QStringLiteral("sale_ref"), saleRef},
        {QStringLiteral("amount_equivalent"), amountEquivalent},
        {QStringLiteral("cashier_name"), cashierName},
        {QStringLiteral("notes"), notes},
    });
    LoyaltyTransaction result;
    if (!reply) {
        result.error = QStringLiteral("Hub Master hors-ligne.");
        result.offline = true;
        return result;
    }
    if (reply->statusCode == 200 && reply->body.value(QStringLiteral("success")) == QVariant(true)) {
        // The balance stays empty when the master leaves it out, so that an unknown balance is not
        // taken for one of 0 points.
        const QVariant after = reply->body.value(QStringLiteral("balance_after"));
        if (after.isValid() && !after.isNull())
            result.balanceAfter = after.toDouble();
        result.success = true;
        return result;
    }
    const QString message = reply->body.value(QStringLiteral("message")).toString();
    result.error = message.isEmpty() ? QStringLiteral("Opération fidélité refusée.") : message;
    return result;
}

namespace {

// Needs both a 2xx status and a true "success" in the body; a reply that lacks the member counts
// as refused.
bool accepted(const std::optional<LanMeshService::MasterReply>& reply)
{
    return reply && reply->statusCode >= 200 && reply->statusCode <= 299 && reply->body.value(QStringLiteral("success")) == QVariant(true);
}

// Keeps a missing or wrongly typed member apart from an empty object, which toMap() alone would
// not do.
std::optional<QVariantMap> objectOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap ? std::optional<QVariantMap>(value.toMap()) : std::nullopt;
}

} // namespace

// This route answers with "valid" where the others use "success", so accepted() does not fit here.
VoucherValidation validateVoucherOnMaster(LanMeshService& mesh, const QString& code)
{
    const std::optional<LanMeshService::MasterReply> reply =
        mesh.postToMasterApi(QStringLiteral("/api/pos/vouchers/validate"), {{QStringLiteral("code"), code.trimmed()}});
    VoucherValidation result;
    if (!reply) {
        result.error = QStringLiteral("Caisse Principale (Hub) inaccessible pour vérifier le bon.");
        result.offline = true;
        return result;
    }
    // Filled before the verdict, so a voucher that is refused can still be shown with its details
    // if the master sent them.
    result.voucher = objectOf(reply->body.value(QStringLiteral("voucher")));
    if (reply->statusCode == 200 && reply->body.value(QStringLiteral("valid")) == QVariant(true)) {
        result.valid = true;
        return result;
    }
    const QString message = reply->body.value(QStringLiteral("message")).toString();
    result.error = message.isEmpty() ? QStringLiteral("Bon d'avoir invalide.") : message;
    return result;
}

bool syncLocalShiftToMaster(LanMeshService& mesh, PosDatabase& database, const Shift& shift)
{
    if (mesh.isServerRunning())
        return false;
    const qint64 pending = database.sales().getPendingMasterRelaySales().size();
    // The caller gets false both when the master cannot be reached and when it refuses the shift.
    return accepted(mesh.postToMasterApi(QStringLiteral("/api/pos/shifts/sync"),
        {{QStringLiteral("shift"), shift.toMap()}, {QStringLiteral("pending_relay_count"), pending}}));
}

// An empty list does not prove that nothing is parked: no reply, another status than 200 and a
// reply without a list all end the same way. Entries that are not objects are skipped, and the
// master's order is kept.
QList<QVariantMap> fetchSharedParkedOrders(LanMeshService& mesh)
{
    const std::optional<LanMeshService::MasterReply> reply = mesh.getFromMasterApi(QStringLiteral("/api/pos/parked-orders"));
    QList<QVariantMap> rows;
    if (!reply || reply->statusCode != 200 || reply->body.value(QStringLiteral("parked_orders")).typeId() != QMetaType::QVariantList)
        return rows;
    for (const QVariant& entry : reply->body.value(QStringLiteral("parked_orders")).toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            rows << entry.toMap();
    return rows;
}

bool pushSharedParkedOrder(LanMeshService& mesh, const QVariantMap& parkedOrder)
{
    const std::optional<LanMeshService::MasterReply> reply =
        mesh.postToMasterApi(QStringLiteral("/api/pos/parked-orders"), {{QStringLiteral("parked_order"), parkedOrder}});
    // Only the status decides here; the body is not looked at.
    return reply && reply->statusCode >= 200 && reply->statusCode <= 299;
}

std::optional<QVariantMap> claimSharedParkedOrder(LanMeshService& mesh, const QString& id)
{
    // The master hands the ticket over with its answer: one lost on the way (the network, the
    // transfer's time limit) is asked for once more under the same key, which the master answers
    // with the same ticket; a second claim would find it gone and the ticket held nowhere.
    const QString key = QStringLiteral("parked-claim-") + id + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<LanMeshService::MasterReply> reply;
    // Only a missing reply leads to the second attempt. A refusal is a reply, so it ends the loop
    // at once.
    for (int attempt = 0; attempt < 2 && !reply; ++attempt)
        reply = mesh.postToMasterApi(QStringLiteral("/api/pos/parked-orders/claim"), {{QStringLiteral("id"), id}}, key);
    if (!reply || reply->statusCode != 200)
        return std::nullopt;
    return objectOf(reply->body.value(QStringLiteral("parked_order")));
}

std::optional<bool> deleteSharedParkedOrder(LanMeshService& mesh, const QString& id)
{
    // The id is part of the path here, so a "/" in it must be sent as "%2F" or it would split the
    // path into another segment.
    const std::optional<LanMeshService::MasterReply> reply =
        mesh.deleteOnMasterApi(QStringLiteral("/api/pos/parked-orders/") + QString::fromUtf8(QUrl::toPercentEncoding(id)));
    if (!reply || reply->statusCode != 200)
        return std::nullopt;
    // A master of an earlier release does not say: it deleted whatever it held, as a delete
    // always did before.
    const QVariant deleted = reply->body.value(QStringLiteral("deleted"));
    return deleted.typeId() == QMetaType::Bool ? deleted.toBool() : true;
}

RefundSubmission submitRefundToMaster(LanMeshService& mesh, PosDatabase& database, const SaleOrder& refundSale, const QString& refundedTicketRef)
{
    // The same key on every attempt: the master knows a refund it already holds by its id.
    const std::optional<LanMeshService::MasterReply> reply = mesh.postToMasterApi(QStringLiteral("/api/pos/sales/refund"),
        {{QStringLiteral("original_local_ref"), refundedTicketRef}, {QStringLiteral("refund_sale"), refundSale.toMap()}}, refundSale.id);
    RefundSubmission result;
    if (!reply) {
        result.error = QStringLiteral("Hub Master hors-ligne.");
        result.offline = true;
        return result;
    }
    if (accepted(reply)) {
        // Reached for a refund the master has just stored and for one it already held, since both
        // are answered with success; after any other reply the refund stays waiting on the till.
        database.sales().markSaleDelegatedToMaster(refundSale.id);
        result.success = true;
        return result;
    }
    const QString message = reply->body.value(QStringLiteral("message")).toString();
    // The status stands in when the master gives no reason: a bare 409 reads "(HTTP 409)".
    result.error = message.isEmpty() ? QStringLiteral("Remboursement refusé par le Hub (HTTP %1).").arg(reply->statusCode) : message;
    return result;
}

} // namespace LaneMasterCalls
