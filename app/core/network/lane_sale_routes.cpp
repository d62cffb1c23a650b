/*
 * Answers the requests of secondary tills on the master: storing their sales and refunds, looking
 * up a ticket with what was already refunded, and recording their shifts. A request's JSON body is
 * reduced to its record, read into a model object and checked for ids before anything is written;
 * problems found on the way become a 400 reply. Storing reports whether the ticket was new, and
 * only then do stock events go out and the push of pending sales start. Lookup and refund count
 * quantities with the same keys, so what a till is shown agrees with what the master later
 * accepts. The functions at the end register the routes and serve the master's own stock events
 * and lane status.
 */
#include "core/network/lane_sale_routes.h"

#include <QHash>

#include <cmath>
#include <exception>
#include <memory>

#include "core/database/pos_database.h"
#include "core/database/refund_request.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/lane_status_board.h"
#include "core/network/master_desk.h"
#include "core/network/remote_cart_lines.h"
#include "models/record_reading.h"
#include "models/sale_order.h"
#include "app/models/shift.h"
#include "core/services/station_settings.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

using Lease = std::optional<LanLeaseToken>;

// The tills read "success" and "message" from a reply and show the message to the cashier side of
// their code as the error, so refusals keep this shape.
QVariantMap failure(const QString& message)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
}

MeshHttpResponse bad(const QString& message)
{
    return MeshHttpResponse::json(400, failure(message));
}

// The record map is the named member when it is an object, else the body itself.
QVariantMap recordOf(const QVariantMap& body, const QString& member)
{
    // A body that holds neither the member nor a record passes through here and is stopped later,
    // when the record is read or its id is found empty.
    const QVariant value = body.value(member);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : body;
}

// The lines travel as JSON text inside the record. Throws RecordFormatError.
SaleOrder readSale(PosDatabase& database, const QVariantMap& map)
{
    const QVariant itemsValue = map.value(QStringLiteral("items_json"));
    // A missing or null member reads as a ticket without lines, while text that is present goes to
    // the parser as it is.
    const QString itemsText = itemsValue.isValid() && !itemsValue.isNull() ? itemsValue.toString() : QStringLiteral("[]");
    const QList<CartItem> lines = RemoteCartLines::parseCartItemsList(database, RemoteCartLines::decodeJsonList(itemsText));
    return SaleOrder::fromMap(map, lines);
}

// Quantities of a ticket's lines, by article and by sold line (RefundLines::keyOf).
struct Remainders {
    // Two lines of article 7 in different sizes, with quantities 1 and 2, give 3 here under 7 but
    // stay apart in byLine under their own keys.
    QHash<qint64, double> byProduct;
    QHash<QString, double> byLine;
    void add(const CartItem& item)
    {
        // The absolute value lets sold and refunded lines be compared whatever their sign: -2 and
        // 2 both add 2. A key not seen before starts at 0.
        byProduct[item.product.id] += std::abs(item.quantity);
        byLine[RefundLines::keyOf(item)] += std::abs(item.quantity);
    }
};

// Holds no state but the reference to the mesh service, which must outlive it; each request reads
// what it needs from the database again.
class Handlers {
public:
    explicit Handlers(LanMeshService& mesh) : _mesh(mesh) {}

    // Safe to repeat for the same sale: a resend stores nothing new but is still answered with
    // success, which is what lets the till mark the sale as handed over.
    MeshHttpResponse submit(const MeshHttpRequest& request)
    {
        const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
        if (!body)
            return bad(QStringLiteral("Corps JSON requis."));
        PosDatabase& database = _mesh.database();
        SaleOrder sale;
        if (std::optional<MeshHttpResponse> refused = read(database, recordOf(*body, QStringLiteral("sale")), sale))
            return *refused;
        // Duplicates are recognised by these two values, so a sale without them could not be told
        // from another one.
        if (sale.id.trimmed().isEmpty() || sale.localRef.trimmed().isEmpty())
            return bad(QStringLiteral("sale.id et sale.local_ref requis."));

        // Stored once by id and by reference, both tested inside the sale's own transaction.
        const RemoteSaleResult result = database.sales().insertRemoteSaleFromLane(sale, true);
        // Comes after the sale is stored, as a shift that fails must not hold the sale back. It
        // also runs for a resent sale, so the lane's shift and waiting count are refreshed either
        // way.
        recordShift(*body);
        // A resent sale has already moved the stock; announcing it again would send the other
        // stations the same change twice.
        if (result.inserted)
            announce(result.stockDeltas);
        kDebug("LanMeshServer") << "Lane sale" << sale.localRef << (result.inserted ? "stored" : "already stored");
        QVariantList deltas;
        for (const QVariantMap& delta : std::as_const(result.stockDeltas))
            deltas << delta;
        return MeshHttpResponse::json(200, QVariantMap {
            {QStringLiteral("success"), true},
            {QStringLiteral("inserted"), result.inserted},
            {QStringLiteral("deduplicated"), !result.inserted},
            {QStringLiteral("sale_id"), sale.id},
            {QStringLiteral("local_ref"), sale.localRef},
            {QStringLiteral("stock_deltas"), deltas},
        });
    }

    // Gives the till the ticket together with what was refunded on it so far, which it could not
    // know from its own database if another till made the refund.
    MeshHttpResponse lookup(const MeshHttpRequest& request)
    {
        // "ref" wins when both parameters are given; "id" is read only if it is empty.
        QString ref = request.queryValue(QStringLiteral("ref"));
        if (ref.isEmpty())
            ref = request.queryValue(QStringLiteral("id"));
        if (ref.isEmpty())
            return bad(QStringLiteral("Paramètre ref requis."));
        PosDatabase& database = _mesh.database();
        const std::optional<SaleOrder> sale = database.sales().getSaleByRefOrBarcode(ref);
        if (!sale)
            return MeshHttpResponse::json(404, failure(QStringLiteral("Ticket introuvable sur le Hub (") + ref + QStringLiteral(").")));
        // Searched by the stored reference of the ticket found, not by the text received, which
        // may be a barcode that the refunds do not carry.
        const QList<SaleOrder> refunds = database.sales().getRefundsForOriginalRef(sale->localRef);
        Remainders refunded;
        for (const SaleOrder& refund : refunds)
            for (const CartItem& item : refund.items)
                refunded.add(item);
        QVariantMap refundedMap;
        // Map keys must be text, so article 42 becomes "42"; lookupRemoteSaleByRef turns it back
        // into a number.
        for (auto it = refunded.byProduct.cbegin(); it != refunded.byProduct.cend(); ++it)
            refundedMap.insert(QString::number(it.key()), it.value());
        // Also by sold line, so that the till's refund dialog takes each earlier refund off the
        // line it gave back (a size, a unit price), as it does for a ticket of its own.
        QVariantMap byLine;
        for (auto it = refunded.byLine.cbegin(); it != refunded.byLine.cend(); ++it)
            byLine.insert(it.key(), it.value());
        return MeshHttpResponse::json(200, QVariantMap {
            {QStringLiteral("success"), true},
            {QStringLiteral("sale"), sale->toMap()},
            {QStringLiteral("refunded_qty_by_product"), refundedMap},
            {QStringLiteral("refunded_qty_by_line"), byLine},
            {QStringLiteral("refunds_count"), refunds.size()},
        });
    }

    // Stores a refund only if the ticket still has enough left to give back. The steps are
    // ordered: recognise a refund already held, count what was sold, refunded and asked, refuse if
    // any line goes beyond, then store.
    MeshHttpResponse refund(const MeshHttpRequest& request)
    {
        const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
        if (!body)
            return bad(QStringLiteral("Corps JSON requis."));
        PosDatabase& database = _mesh.database();
        const QString refundedRef = body->value(QStringLiteral("original_local_ref")).toString().trimmed();
        SaleOrder refund;
        if (std::optional<MeshHttpResponse> refused = read(database, recordOf(*body, QStringLiteral("refund_sale")), refund))
            return *refused;
        if (refund.id.trimmed().isEmpty() || refundedRef.isEmpty())
            return bad(QStringLiteral("refund_sale.id et original_local_ref requis."));

        // The count needs the lines of the refunded ticket, so it is made when the master finds
        // that ticket.
        if (const std::optional<SaleOrder> refunded = database.sales().getSaleByRefOrBarcode(refundedRef)) {
            // Counted per article and per sold line (a size, a unit price), as the till's own
            // refund write counts them, and with the lines of this refund summed: measured one
            // by one, two lines giving back the same unit would each find it still there.
            Remainders sold;
            for (const CartItem& item : refunded->items)
                sold.add(item);
            Remainders already;
            for (const SaleOrder& earlier : database.sales().getRefundsForOriginalRef(refunded->localRef)) {
                // Must be tested before the quantities are compared. A resent refund is itself
                // among the earlier ones: with 1 sold and this refund of 1 stored, 0 would be left
                // and the till would be told that its own refund is refused.
                if (earlier.id == refund.id)
                    return MeshHttpResponse::json(200, QVariantMap {
                        {QStringLiteral("success"), true}, {QStringLiteral("deduplicated"), true}, {QStringLiteral("refund_id"), refund.id}});
                for (const CartItem& item : earlier.items)
                    already.add(item);
            }
            Remainders asked;
            for (const CartItem& item : refund.items)
                asked.add(item);
            for (const CartItem& item : refund.items) {
                const QString key = RefundLines::keyOf(item);
                double left = sold.byProduct.value(item.product.id) - already.byProduct.value(item.product.id);
                // The margin absorbs rounding of doubles. With 3 sold and 2 refunded, 1 is left:
                // asking 1 passes as it is not above 1.005, asking 2 is refused.
                bool beyond = asked.byProduct.value(item.product.id) > left + 0.005;
                // A line that matches none sold (a price set otherwise) is held by its article's total only.
                if (!beyond && sold.byLine.contains(key)) {
                    // The article's total may still allow what the line does not. With one S and
                    // two M sold and the S refunded, asking for another S passes the article test
                    // (1 against 2 left) but fails here (1 against 0 left).
                    left = sold.byLine.value(key) - already.byLine.value(key);
                    beyond = asked.byLine.value(key) > left + 0.005;
                }
                if (beyond) {
                    // left holds the remainder of whichever test failed. The clamp keeps a
                    // negative one out of the message, so -1 is shown as 0.
                    const double shown = std::clamp(left, 0.0, 999999.0);
                    const QString variant = item.variantLabel.value_or(QString()).trimmed();
                    const QString label = variant.isEmpty() ? item.product.label : item.product.label + QStringLiteral(" (") + variant + u')';
                    // Returned before the insert, so one line beyond its limit refuses the whole
                    // refund and nothing of it is stored.
                    return MeshHttpResponse::json(409, QVariantMap {
                        {QStringLiteral("success"), false},
                        {QStringLiteral("error_code"), QStringLiteral("ALREADY_REFUNDED")},
                        {QStringLiteral("message"), QStringLiteral("Article \"%1\" déjà remboursé sur une autre caisse (reste %2).")
                                                        .arg(label, QString::number(std::llround(shown)))},
                    });
                }
            }
        }
        // Takes the same path as a sale: inserted tells whether it was new, and the stock is
        // announced only in that case.
        const RemoteSaleResult result = database.sales().insertRemoteSaleFromLane(refund, true);
        if (result.inserted)
            announce(result.stockDeltas);
        return MeshHttpResponse::json(200, QVariantMap {
            {QStringLiteral("success"), true},
            {QStringLiteral("inserted"), result.inserted},
            {QStringLiteral("refund_id"), refund.id},
            {QStringLiteral("local_ref"), refund.localRef},
        });
    }

    // Unlike recordShift, the shift is the whole purpose of this request, so one that cannot be
    // read or has no id is refused instead of skipped.
    MeshHttpResponse shiftSync(const MeshHttpRequest& request)
    {
        const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
        if (!body)
            return bad(QStringLiteral("Corps JSON requis."));
        const QVariantMap map = recordOf(*body, QStringLiteral("shift"));
        Shift shift;
        try {
            shift = Shift::fromMap(map);
        } catch (const RecordFormatError& error) {
            kWarning("LanMeshServer") << "Unreadable lane shift:" << error.what();
            return bad(QStringLiteral("Session de caisse illisible."));
        }
        if (shift.id.trimmed().isEmpty())
            return bad(QStringLiteral("shift.id requis."));
        // Stored first: if the write throws, neither the status board nor the other stations hear
        // of a shift the database does not hold.
        _mesh.database().shifts().upsertRemoteShift(shift);
        // The count is read as a double, the usual form of a JSON number, and is 0 when the till
        // does not send it.
        LaneStatusBoard::of(_mesh).recordLaneHeartbeat(static_cast<int>(body->value(QStringLiteral("pending_relay_count")).toDouble()), shift, shift.station_code, shift.station_name);
        _mesh.broadcastEvent(QStringLiteral("LANE_SHIFT_UPDATED"), QVariantMap {
            {QStringLiteral("station_code"), shift.station_code},
            {QStringLiteral("station_name"), shift.station_name},
            {QStringLiteral("status"), shift.status},
        });
        return MeshHttpResponse::json(200, QVariantMap {
            {QStringLiteral("success"), true}, {QStringLiteral("shift_id"), shift.id}, {QStringLiteral("station_code"), shift.station_code}});
    }

private:
    // None means that sale was filled; a value is the reply to return at once. sale is assigned
    // only after reading succeeded, so it is left as it was on failure, and errors other than
    // RecordFormatError pass on to the caller.
    std::optional<MeshHttpResponse> read(PosDatabase& database, const QVariantMap& map, SaleOrder& sale)
    {
        try {
            sale = readSale(database, map);
            return std::nullopt;
        } catch (const RecordFormatError& error) {
            kWarning("LanMeshServer") << "Unreadable lane ticket:" << error.what();
            return bad(QStringLiteral("Ticket illisible : une ligne ou un montant est incorrect."));
        }
    }

    // Optional companion of a submitted sale: a body without a shift object, or a shift without an
    // id, is passed over in silence. It updates the store and the status board but sends no
    // LANE_SHIFT_UPDATED event, which shiftSync does.
    void recordShift(const QVariantMap& body)
    {
        const QVariant value = body.value(QStringLiteral("shift"));
        if (value.typeId() != QMetaType::QVariantMap)
            return;
        try {
            const Shift shift = Shift::fromMap(value.toMap());
            if (shift.id.trimmed().isEmpty())
                return;
            _mesh.database().shifts().upsertRemoteShift(shift);
            LaneStatusBoard::of(_mesh).recordLaneHeartbeat(static_cast<int>(body.value(QStringLiteral("pending_relay_count")).toDouble()), shift, shift.station_code, shift.station_name);
        } catch (const RecordFormatError& error) {
            // The sale itself is stored; only the lane's shift figures are left out.
            kWarning("LanMeshServer") << "Unreadable shift with a lane sale:" << error.what();
        } catch (const std::exception& error) {
            // Nor is a shift that cannot be written a reason to refuse the stored sale: the lane
            // would keep it waiting, and hand over none of the sales after it.
            kWarning("LanMeshServer") << "Shift with a lane sale not stored:" << error.what();
        }
    }

    // A lane's ticket stored for the first time: the other stations hear of its stock, and the
    // master's ERP push (started, not waited for) takes it.
    void announce(const QList<QVariantMap>& deltas)
    {
        for (const QVariantMap& delta : deltas)
            _mesh.broadcastEvent(QStringLiteral("STOCK_UPDATED"), delta);
        // The service may be unset, so it is tested before the call; the ticket is stored by then
        // in either case.
        if (const auto& push = MasterDesk::of(_mesh).services().pushPendingSales)
            push();
    }

    LanMeshService& _mesh;
};

} // namespace

namespace LaneSaleRoutes {

void registerOn(LanMeshService& mesh)
{
    // Each route's lambda holds a share of this one object, so it lives as long as any of the
    // routes does.
    auto handlers = std::make_shared<Handlers>(mesh);
    // All four routes ask for a lease and admit only this kind of peer. The handlers ignore the
    // lease they are given, so this restriction has to be set at registration.
    const MeshPeerKinds tills {MeshPeerKind::secondaryPos};
    mesh.registerRoute({QStringLiteral("pos_sale_submit"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/pos/sales/submit")}),
        MeshRoute::Access::lease, tills, [handlers](const MeshHttpRequest& request, const Lease&) { return handlers->submit(request); }});
    mesh.registerRoute({QStringLiteral("pos_sale_lookup"), {"GET"}, MeshRoute::exact({QStringLiteral("/api/pos/sales/lookup")}),
        MeshRoute::Access::lease, tills, [handlers](const MeshHttpRequest& request, const Lease&) { return handlers->lookup(request); }});
    mesh.registerRoute({QStringLiteral("pos_sale_refund"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/pos/sales/refund")}),
        MeshRoute::Access::lease, tills, [handlers](const MeshHttpRequest& request, const Lease&) { return handlers->refund(request); }});
    mesh.registerRoute({QStringLiteral("pos_shift_sync"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/pos/shifts/sync")}),
        MeshRoute::Access::lease, tills, [handlers](const MeshHttpRequest& request, const Lease&) { return handlers->shiftSync(request); }});
}

// Tells the other stations of a stock change made outside the handlers above. It does nothing on a
// station that is not running the server or for an article without a positive id.
void broadcastStockDeltaToLanes(LanMeshService& mesh, std::optional<double> stockAfter, qint64 productId, const QString& ref, double delta)
{
    if (!mesh.isServerRunning() || productId <= 0)
        return;
    const StationSettings* settings = mesh.stationSettings();
    QVariantMap payload {{QStringLiteral("product_id"), productId}, {QStringLiteral("delta_qty"), delta}};
    if (!ref.isEmpty())
        payload.insert(QStringLiteral("ref"), ref);
    // Left out when unknown, so that a receiver does not take it for a stock of 0. Article 12 with
    // delta -2 and 5 left sends delta_qty -2 and stock_reel 5; without the figure only the delta
    // goes out.
    if (stockAfter)
        payload.insert(QStringLiteral("stock_reel"), *stockAfter);
    // Without station settings the warehouse is sent as 0, so the member is present in each event
    // built here.
    payload.insert(QStringLiteral("warehouse_id"), settings ? settings->warehouseId() : qint64 {0});
    payload.insert(QStringLiteral("timestamp"), IsoDateTime::nowText());
    mesh.broadcastEvent(QStringLiteral("STOCK_UPDATED"), payload);
}

QVariantList buildLiveLanesStatus(LanMeshService& mesh)
{
    // Only the master keeps this board up to date from the lanes' reports, so other stations get
    // an empty list.
    if (!mesh.isServerRunning())
        return {};
    return LaneStatusBoard::of(mesh).buildLiveLanesStatus();
}

} // namespace LaneSaleRoutes
