/*
 * Answers four staff requests about a restaurant table: set the guest count, send what is not yet
 * sent to the kitchen, print the pre-bill, print it split into equal parts. The last three start
 * with openTableRequest, which gives either a refusal to return as it is or the table and the
 * waiter to work with; the guest count reads its own body instead. A fire changes the check lines
 * in memory, stores them with the kitchen orders in one versioned save and prints only after that.
 * The pre-bills leave the check alone and change just the table's status. In all of them a failed
 * print is reported or logged and undoes nothing already stored.
 */
#include "core/network/waiter_table_routes.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "core/database/sale_write_options.h"
#include "core/database/sales_store.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/master_desk.h"
#include "core/network/waiter_frame.h"
#include "core/network/waiter_station.h"
#include "models/kitchen_order.h"
#include "models/kitchen_order_item.h"
#include "models/restaurant_table.h"
#include "models/sale_order.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/tab_notes.h"
#include "utils/rounding.h"

using namespace WaiterFrame;

namespace {

const MeshPeerKinds kStaff {MeshPeerKind::secondaryPos, MeshPeerKind::waiter};

// Stores the guest count on the table and, when a check is open, on the check too, then tells the
// other stations. It takes no waiter session: the lease access set in registerOn is the condition
// for getting here.
MeshHttpResponse covers(LanMeshService& mesh, const MeshHttpRequest& request)
{
    const std::optional<QVariantMap> body = LanMeshService::_readJsonBody(request);
    // An unreadable body becomes an empty map, so it ends in the same 400 answer as a missing
    // table_id or guest_count.
    const QVariantMap map = body.value_or(QVariantMap {});
    const QString tableId = map.value(QStringLiteral("table_id")).toString().trimmed();
    const qint64 requested = integer(map.value(QStringLiteral("guest_count"))).value_or(0);
    if (tableId.isEmpty() || requested < 1)
        return failure(400, QStringLiteral("table_id et guest_count (> 0) requis."));
    PosDatabase& database = mesh.database();
    std::optional<RestaurantTable> table = database.hospitality().getTable(tableId);
    if (!table)
        return tableNotFound(tableId);
    // Kept in a local until the function returns, so the table and its check are written under one
    // hold.
    const auto busy = WaiterStation::of(mesh).tryLockTables({tableId});
    if (!busy)
        return WaiterStation::tableBusyResponse();
    // Only the upper bound can act here, since values below 1 were refused above: 80 guests are
    // stored, and answered, as 50.
    const qint64 guests = std::clamp<qint64>(requested, 1, 50);
    table->guestCount = guests;
    database.hospitality().saveTable(*table);
    if (std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(tableId)) {
        // The lines are not touched: the stored version stays, and so do lines another station
        // stored since the check was read.
        database.hospitality().saveOpenOrderTabGuestCount(tab->value(QStringLiteral("id")).toString(), guests);
    }
    // Taken after the new count is set; the broadcast and the answer carry this same map.
    const QVariantMap saved = table->toMap();
    mesh.broadcastEvent(QStringLiteral("TABLE_UPDATED"), QVariantMap {{QStringLiteral("table"), saved}});
    mesh.broadcastSnapshotAfter("a guest count");
    return MeshHttpResponse::json(200, QVariantMap {
        {QStringLiteral("success"), true}, {QStringLiteral("table_id"), tableId}, {QStringLiteral("guest_count"), guests}, {QStringLiteral("table"), saved}});
}

// The name under which a line is reported to the tablet: its own id, or its signature when the id
// is missing or blank. Two lines without ids but with equal signatures therefore share one key.
QString lineKey(const CartItem& line)
{
    const QString id = line.lineId.value_or(QString()).trimmed();
    return id.isEmpty() ? line.hospitalitySignature() : id;
}

QStringList modifierNames(const CartItem& line)
{
    QStringList names;
    for (const ProductModifier& modifier : line.selectedModifiers)
        names << modifier.name;
    return names;
}

// Keeps nothing but the service reference. What belongs to one request stays in locals, which is
// why one instance can serve the three routes that share it.
class Handlers {
public:
    explicit Handlers(LanMeshService& mesh)
        : _mesh(mesh)
    {
    }

    // Works out per line what the kitchen has not received, groups it by kitchen station, makes
    // one order per station and saves orders, lines and table together. Printing and the kept
    // answer come after the save, so a refused save leaves neither tickets nor an answer to
    // replay.
    MeshHttpResponse fire(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        const QVariantMap body = bodyOf(request);
        // Key, device and this name together identify a kept answer. The lookup below and the
        // _keepIdempotentResponse call at the end must use the same three, or a retry would not
        // find its answer.
        const QString route = QStringLiteral("waiter_table_fire");
        const QString device = lease ? lease->deviceId : QString();
        const QString key = LanMeshService::_extractIdempotencyKey(request, body).value_or(QString());
        // Looked up before the table is opened or locked: a retry of a fire that went through gets
        // the first answer, although by now nothing is left to send.
        if (std::optional<MeshHttpResponse> replay = _mesh._tryReplayIdempotentResponse(key, device, route))
            return *replay;
        // Past the refusal check, context.table and context.who are dereferenced without further
        // tests, so this check has to stay ahead of them.
        TableRequest context = openTableRequest(station, request, lease, body);
        if (context.refusal)
            return *context.refusal;
        const auto busy = station.tryLockTables({context.tableId});
        if (!busy)
            return WaiterStation::tableBusyResponse();

        PosDatabase& database = station.database();
        // Read once the table is held. The version inside this copy is what the save further down
        // compares against.
        const std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(context.tableId);
        if (!tab)
            return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
                {QStringLiteral("success"), true},
                {QStringLiteral("kitchen_orders_created"), 0},
                {QStringLiteral("order_ids"), QVariantList {}},
                {QStringLiteral("dispatched_line_ids"), QVariantList {}},
                {QStringLiteral("skipped_none_station_ids"), QVariantList {}},
                {QStringLiteral("message"), QStringLiteral("Aucun article en attente d'envoi sur cette table.")},
            }));
        // A working copy: the loop below marks lines as sent here, and the store learns of it only
        // through saveWaiterFireAtomic.
        QList<CartItem> lines = tabLines(database, tab);
        // A missing or empty only_course means no filter, so lines of all courses are considered.
        const QString course = text(body, QStringLiteral("only_course"));
        const std::optional<CourseType> onlyCourse = course.isEmpty() ? std::nullopt : std::optional<CourseType>(courseTypeFromString(course));
        const bool includeHeld = isExactTrue(body.value(QStringLiteral("include_held")));

        // The line as it was before being marked sent, with the quantity still to cook. The order
        // items are built from these, not from the updated lines.
        struct Delta {
            CartItem line;
            double quantity;
        };
        // QHash has no dependable order, so this list remembers the stations as they first appear
        // on the check. Orders, ids and tickets follow it.
        QList<KitchenStation> stationOrder;
        QHash<KitchenStation, QList<Delta>> groups;
        QVariantList dispatched;
        QVariantList skipped;
        for (CartItem& line : lines) {
            // With 3 ordered and 1 already sent, 2 are pending. The 0.0001 margin ignores
            // floating-point residue, and a line reduced below what was sent gives a negative
            // value and is passed over as well.
            const double pending = line.quantity - line.sentToKitchenQty;
            if (pending <= 0.0001 || (onlyCourse && *onlyCourse != line.course) || (line.isHeld && !includeHeld))
                continue;
            // A product marked as having no station is reported but not marked sent. It stays
            // pending and is listed again at the next fire that reaches it.
            const QString own = line.product.kitchenStation.value_or(QString()).trimmed().toLower();
            if (own == QLatin1String("none") || own == QLatin1String("aucune")) {
                skipped << lineKey(line);
                continue;
            }
            const KitchenStation kitchen = HospitalityTokens::inferStationForProduct(line.product, line.course);
            if (!groups.contains(kitchen))
                stationOrder << kitchen;
            // Copies the line before the two assignments below change it.
            groups[kitchen].append({line, pending});
            dispatched << lineKey(line);
            // Set to the full quantity rather than increased by the delta, so the next fire
            // computes exactly 0 pending until more is ordered.
            line.sentToKitchenQty = line.quantity;
            line.isHeld = false;
        }
        // No line was modified if no station was collected, so there is nothing to save. This
        // answer is not kept under the idempotency key either: a retry looks at the check afresh.
        if (stationOrder.isEmpty())
            return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
                {QStringLiteral("success"), true},
                {QStringLiteral("kitchen_orders_created"), 0},
                {QStringLiteral("order_ids"), QVariantList {}},
                {QStringLiteral("dispatched_line_ids"), QVariantList {}},
                {QStringLiteral("skipped_none_station_ids"), skipped},
                {QStringLiteral("items"), linesAsMaps(lines)},
                {QStringLiteral("message"), skipped.isEmpty()
                        ? QStringLiteral("Tous les articles sont déjà envoyés en cuisine.")
                        : QStringLiteral("Aucun article cuisine à lancer (%1 article(s) sans station cuisine).").arg(skipped.size())},
            }));

        const RestaurantTable& table = *context.table;
        const QString serverName = context.who->user.name.trimmed().isEmpty() ? QStringLiteral("Serveur") : context.who->user.name.trimmed();
        const QDateTime now = QDateTime::currentDateTime();
        QList<KitchenOrder> orders;
        QVariantList orderIds;
        // One order per station, all with the same creation time. A check with dishes for two
        // stations gives two orders, each with its own id and only its own items.
        for (const KitchenStation kitchen : std::as_const(stationOrder)) {
            KitchenOrder order;
            order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            order.orderNumber = table.name;
            order.orderType = QStringLiteral("dine_in");
            order.tableId = table.id;
            order.tableName = table.name;
            order.serverName = serverName;
            order.createdAt = now;
            order.status = KitchenStatus::pending;
            // The words only: the block the till keeps behind them is not for the kitchen.
            const QVariant notes = tab->value(QStringLiteral("notes"));
            if (notes.isValid() && !notes.isNull())
                if (const std::optional<QString> words = TabNotes::decode(notes.toString()).notes; words && !words->trimmed().isEmpty())
                    order.generalNotes = *words;
            // A table without a guest count still gives the kitchen at least one guest.
            order.guestCount = std::max<qint64>(1, table.guestCount);
            order.station = kitchen;
            for (const Delta& delta : groups.value(kitchen)) {
                KitchenOrderItem item;
                item.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                item.kitchenOrderId = order.id;
                item.productId = delta.line.product.id;
                item.productRef = delta.line.product.ref;
                item.productLabel = delta.line.product.label;
                // The unsent part only: for a line raised from 1 to 3 after a first fire, this
                // order asks for 2.
                item.quantity = delta.quantity;
                item.course = delta.line.course;
                item.status = KitchenStatus::pending;
                item.modifiers = modifierNames(delta.line);
                item.notes = delta.line.note;
                item.station = kitchen;
                order.items.push_back(item);
            }
            orders << order;
            orderIds << order.id;
        }
        // A copy, so the table in the context keeps its former state. The total covers all lines
        // of the check, including held ones and those without a kitchen station, not just what is
        // fired now.
        RestaurantTable saved = table;
        saved.status = TableStatus::kitchenSent;
        saved.totalAmount = totalTtc(lines);
        saved.waiterName = serverName;
        qint64 version = 0;
        try {
            // The version read with the check goes in as the expected one. If another station has
            // stored the check meanwhile, OpenTabChangedError leads to the table-modified answer
            // and the new orders are dropped unprinted. Other exceptions are not caught here.
            version = database.hospitality().saveWaiterFireAtomic(orders, context.tableId, tabVersion(tab), lines, saved);
        } catch (const OpenTabChangedError& error) {
            kWarning("LanMeshServer") << "Fire refused, the tab moved on:" << error.what();
            return tableModifiedResponse(database, context.tableId);
        }
        if (station.settings().kitchenAutoPrint && station.services().printKitchenTicket) {
            for (const KitchenOrder& order : std::as_const(orders)) {
                try {
                    const QFuture<PrinterResult> printing = station.services().printKitchenTicket(order, enumName(*order.station));
                    // Handed over before the wait, because waitForPrint throws on a timeout and a
                    // print that ends later would otherwise go unfollowed.
                    MasterDesk::of(_mesh).followPrint(printing, QStringLiteral("Waiter fire kitchen ticket"), order.orderNumber);
                    // The result itself is not used; the wait only delays the answer. Tickets are
                    // waited for one after another while the table stays held: with the default of
                    // 8000 ms, three silent printers take up to 24 seconds.
                    station.waitForPrint(printing);
                } catch (const std::exception& error) {
                    // The orders are on the kitchen screens; a missing ticket is not a failure.
                    kWarning("LanMeshServer") << "Kitchen ticket of a fire not printed:" << error.what();
                }
            }
        }
        const QVariant answer = QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("success"), true},
            {QStringLiteral("kitchen_orders_created"), orders.size()},
            {QStringLiteral("order_ids"), orderIds},
            {QStringLiteral("dispatched_line_ids"), dispatched},
            {QStringLiteral("skipped_none_station_ids"), skipped},
            {QStringLiteral("tab_version"), version},
            {QStringLiteral("items"), linesAsMaps(lines)},
        });
        // The dishes are on the kitchen screens: the tablet is told so, even when the answer for
        // its retries cannot be kept (a retry then finds nothing left to send).
        _mesh._keepIdempotentResponse(key, answer, device, route);
        return MeshHttpResponse::json(200, answer);
    }

    // Marks the table as waiting for its bill and prints the whole check as a sale that exists
    // only in memory. Without a printer, or when it fails, the answer is still a success, with
    // printed false and a message giving the reason.
    MeshHttpResponse preBill(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        TableRequest context = openTableRequest(station, request, lease, bodyOf(request));
        if (context.refusal)
            return *context.refusal;
        PosDatabase& database = station.database();
        const RestaurantTable& table = *context.table;
        const QList<CartItem> lines = tabLines(database, database.hospitality().getOpenOrderTabForTable(context.tableId));
        const double ttc = totalTtc(lines);
        const double ht = totalHt(lines);
        // Done before the lines are looked at and before printing, so the request for the bill is
        // recorded even for an empty check or a silent printer.
        database.hospitality().updateTableStatus(context.tableId, TableStatus::billRequested);
        if (lines.isEmpty())
            return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
                {QStringLiteral("success"), true},
                {QStringLiteral("printed"), false},
                {QStringLiteral("total_ttc"), 0},
                {QStringLiteral("message"), QStringLiteral("Addition demandée (statut table mis à jour).")},
            }));
        SaleOrder sale = transientSale(station, table, context.who->user.name);
        sale.localRef = QStringLiteral("ADD-") + table.name;
        sale.customerName = QStringLiteral("Table ") + table.name;
        sale.items = lines;
        sale.totalTtc = ttc;
        sale.totalHt = ht;
        // Keeps the tax from going below zero should the two separately computed totals differ by
        // a rounding residue.
        sale.totalVat = std::max(0.0, ttc - ht);
        sale.amountPaid = ttc;
        bool printed = false;
        QString message;
        try {
            // Three outcomes: no printer configured gives no value, a printer that answers gives
            // success or its error text, and a timeout throws and is handled below.
            const std::optional<PrinterResult> result = station.services().printPreBill
                ? station.waitForPrint(station.services().printPreBill(sale, static_cast<int>(table.guestCount), table.name))
                : std::nullopt;
            printed = result && result->success;
            message = printed ? result->destination.value_or(QStringLiteral("Addition imprimée."))
                              : (result ? result->errorMessage.value_or(QStringLiteral("Impression indisponible.")) : QStringLiteral("Impression indisponible."));
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Pre-bill not printed:" << error.what();
            message = QStringLiteral("Table en attente addition (impression indisponible).");
        }
        return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("success"), true},
            {QStringLiteral("printed"), printed},
            {QStringLiteral("total_ttc"), ttc},
            {QStringLiteral("message"), message},
        }));
    }

    // Divides the check, plus a billiard game still running, into equal parts in whole cents, so
    // that the parts add up to the total exactly. The amounts are computed first, then the status
    // is set, then one slip per part is printed.
    MeshHttpResponse splitPreBill(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        TableRequest context = openTableRequest(station, request, lease, bodyOf(request));
        if (context.refusal)
            return *context.refusal;
        PosDatabase& database = station.database();
        const RestaurantTable& table = *context.table;
        const WaiterStationSettings settings = station.settings();
        const std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(context.tableId);
        QList<CartItem> lines = tabLines(database, tab);
        // Two parts when split_count is missing or not a whole number. Other values are brought
        // into 2 to 20, so 1 becomes 2 and 50 becomes 20, and the divisions below never meet a
        // zero.
        const qint64 n = std::clamp<qint64>(integer(context.body.value(QStringLiteral("split_count"))).value_or(2), 2, 20);
        const QDateTime now = QDateTime::currentDateTime();
        const std::optional<BilliardSession> session = database.hospitality().getOpenBilliardSessionForTable(context.tableId);
        // Uses the single time read above. The amount goes into the totals only and is not added
        // to the check.
        const double billiard = session ? session->calculateCurrentAmount(now) : 0.0;
        // The running game counts at what it comes to now: its time as charged at a checkout the
        // till cancelled, still on the check, is not counted beside it (an earlier game's stays).
        if (session)
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                            [&](const CartItem& line) {
                                // All three conditions are needed: the article of this session, a
                                // time line by its product, and a line this session owns. Only the
                                // local list shrinks; the stored check keeps its lines.
                                return line.product.id == session->timeArticleId() && BilliardSession::isTimeLine(line.product.id, line.product.ref)
                                    && session->ownsTimeLine(line.lineId);
                            }),
                lines.end());
        const std::optional<qint64> customerId = tab ? integer(tab->value(QStringLiteral("customer_id"))) : std::nullopt;
        const QString customerName = tab ? tab->value(QStringLiteral("customer_name")).toString() : QString();
        const bool exempt = settings.isVatDisabledForCustomer(customerId, customerName);
        // Takes the tax out of a price that includes it: 110.00 at 10% gives 100.00. For an exempt
        // customer, or a rate of 0, the amount is returned unchanged.
        const auto withoutTax = [&](double amount, double productRate) {
            if (exempt)
                return amount;
            const double rate = settings.dineInRate(productRate, customerId, customerName);
            return rate <= 0 ? amount : amount / (1.0 + rate / 100.0);
        };
        double ttc = 0;
        double ht = 0;
        for (const CartItem& line : lines) {
            // Complimentary lines count as 0 in both totals, whatever their price.
            const double amount = line.isComp ? 0.0 : line.unitPriceDiscountedTtc() * line.quantity;
            ttc += amount;
            ht += withoutTax(amount, line.effectiveVatRate());
        }
        // Game time has no check line to take a rate from, so the default rate stands in as its
        // product rate; dineInRate may still replace it.
        const double billiardHt = billiard <= 0.0001 ? 0.0 : withoutTax(billiard, settings.defaultVatRate);
        // From here on amounts are whole cents. Rounding happens once, on the sums, not on each
        // line, so small errors do not add up.
        const qint64 T = std::llround(Rounding::roundTo((ttc + billiard) * 100.0, 0));
        // Held between 0 and T so that the tax, T - H, cannot turn negative.
        const qint64 H = exempt ? T : std::clamp<qint64>(std::llround(Rounding::roundTo((ht + billiardHt) * 100.0, 0)), 0, T);
        const qint64 V = exempt ? 0 : T - H;
        // One blended rate for the whole check, to two decimals: T = 11000 and H = 10000 leave V =
        // 1000 and give 10.0. Below one cent before tax it is 0, which also avoids dividing by
        // zero.
        const double rate = !exempt && H >= 1 ? std::llround(double(V) / double(H) * 10000.0) / 100.0 : 0.0;
        QVariantList shares;
        QList<std::pair<qint64, qint64>> amounts;
        for (qint64 i = 1; i <= n; ++i) {
            // The leftover cents go to the last parts, one each: 1000 cents in 3 parts give 333,
            // 333 and 334.
            const qint64 shareTtc = T / n + (i > n - (T % n) ? 1 : 0);
            // Same distribution for the amount before tax. With T = 1000 and H = 909 each part
            // gets 303, leaving 30, 30 and 31 cents of tax, which add up to V = 91.
            const qint64 shareHt = exempt ? shareTtc : std::clamp<qint64>(H / n + (i > n - (H % n) ? 1 : 0), 0, shareTtc);
            // Kept in cents for the print loop, so slips and answer show the same figures.
            amounts << std::pair {shareTtc, shareHt};
            shares << QVariant::fromValue(JsonText::OrderedObject {
                {QStringLiteral("seat"), i},
                {QStringLiteral("total_ttc"), shareTtc / 100.0},
                {QStringLiteral("total_ht"), shareHt / 100.0},
                {QStringLiteral("total_vat"), (shareTtc - shareHt) / 100.0},
                {QStringLiteral("vat_rate"), rate},
            });
        }
        database.hospitality().updateTableStatus(context.tableId, TableStatus::billRequested);
        int printedCount = 0;
        // A total of zero prints nothing, yet the answer still lists the parts.
        if (T >= 1 && station.services().printPreBill) {
            for (qint64 i = 1; i <= n; ++i) {
                const auto [shareTtc, shareHt] = amounts.at(i - 1);
                const QString part = QStringLiteral("%1/%2").arg(i).arg(n);
                Product product;
                // Negative and different for each part, -9851 for the first down to -9870 for the
                // twentieth.
                product.id = -9850 - i;
                product.ref = QStringLiteral("SPLIT-") + part;
                product.label = QStringLiteral("Part ") + part + QStringLiteral(" — Table ") + table.name;
                product.priceTtc = shareTtc / 100.0;
                product.priceHt = shareHt / 100.0;
                product.vatRate = rate;
                product.stockReel = 999;
                product.isService = 1;
                product.category = QStringLiteral("Division Addition");
                // The part's price and the blended rate are given explicitly, so the single line
                // shows the computed share.
                CartItem::Init init;
                init.customUnitPriceTtc = shareTtc / 100.0;
                init.vatRateOverride = rate;
                SaleOrder sale = transientSale(station, table, context.who->user.name);
                sale.localRef = QStringLiteral("ADD-") + table.name + QStringLiteral("-P") + QString::number(i);
                sale.customerName = QStringLiteral("Table ") + table.name + QStringLiteral(" · Part ") + part;
                sale.items = {CartItem(product, 1, init)};
                sale.totalHt = shareHt / 100.0;
                sale.totalVat = (shareTtc - shareHt) / 100.0;
                sale.totalTtc = shareTtc / 100.0;
                sale.amountPaid = sale.totalTtc;
                sale.guestCount = 0;
                // Caught inside the loop: a part that fails to print is logged and the next ones
                // are still tried. printed_count then tells how many came out, and printed is true
                // from one on.
                try {
                    const std::optional<PrinterResult> result = station.waitForPrint(
                        station.services().printPreBill(sale, static_cast<int>(table.guestCount), table.name + QStringLiteral(" (Part ") + part + QStringLiteral(")")));
                    if (result && result->success)
                        ++printedCount;
                } catch (const std::exception& error) {
                    kWarning("LanMeshServer") << "Split pre-bill share not printed:" << error.what();
                }
            }
        }
        _mesh.broadcastSnapshotAfter("a split pre-bill");
        // The first part is the smallest, as leftover cents go to the last ones. For 10.00 in 3
        // parts this shows 3.33 although the last part is 3.34.
        const double perSeat = amounts.first().first / 100.0;
        return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("success"), true},
            {QStringLiteral("table_id"), context.tableId},
            {QStringLiteral("split_count"), n},
            {QStringLiteral("total_ttc"), T / 100.0},
            {QStringLiteral("total_ht"), H / 100.0},
            {QStringLiteral("total_vat"), V / 100.0},
            {QStringLiteral("vat_exempt"), exempt},
            {QStringLiteral("effective_vat_rate"), rate},
            {QStringLiteral("per_seat_share"), perSeat},
            {QStringLiteral("seat_shares"), shares},
            {QStringLiteral("printed"), printedCount > 0},
            {QStringLiteral("printed_count"), printedCount},
            {QStringLiteral("message"), QStringLiteral("Addition divisée en %1 parts (%2 / pers.).").arg(n).arg(Rounding::fixedText(perSeat, 2))},
        }));
    }

private:
    // A pre-bill's sale, never stored.
    static SaleOrder transientSale(WaiterStation& station, const RestaurantTable& table, const QString& waiterName)
    {
        // Fills what both pre-bills have in common; the callers add reference, customer name,
        // items and amounts. Each call draws a new id, so the slips of a split do not share one.
        SaleOrder sale;
        sale.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        sale.createdAt = QDateTime::currentDateTime();
        const qint64 client = station.settings().defaultClientId;
        // 0 when no default client is configured, as ids below 1 are not taken for a customer.
        sale.customerId = client >= 1 ? client : 0;
        sale.paymentMethod = PaymentMethodType::cash;
        sale.cashierName = waiterName;
        sale.waiterName = waiterName;
        sale.orderType = QStringLiteral("dine_in");
        sale.tableId = table.id;
        sale.tableName = table.name;
        return sale;
    }

    LanMeshService& _mesh;
};

} // namespace

namespace WaiterTableRoutes {

// Adds the four routes to the service, all POST, on a lease and limited to the peer kinds in
// kStaff. The routes keep references to the service, so it has to outlive them.
void registerOn(LanMeshService& mesh)
{
    // Each of the three lambdas below holds a copy of this pointer, which keeps the object alive
    // after this function returns.
    auto handlers = std::make_shared<Handlers>(mesh);
    mesh.registerRoute({QStringLiteral("table_covers"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/tables/covers")}), MeshRoute::Access::lease,
        kStaff, [&mesh](const MeshHttpRequest& request, const Lease&) { return covers(mesh, request); }});
    // Two forms lead to the same handler: a fixed path, and one with a variable part between
    // prefix and suffix. The pre-bill route below is built the same way.
    const auto firePath = MeshRoute::between(QStringLiteral("/api/waiter/tables/"), QStringLiteral("/fire"));
    mesh.registerRoute({QStringLiteral("waiter_table_fire"), {"POST"},
        [firePath](const QString& path) { return path == QLatin1String("/api/waiter/table/fire") || firePath(path); }, MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->fire(request, lease); }});
    const auto preBillPath = MeshRoute::between(QStringLiteral("/api/waiter/tables/"), QStringLiteral("/prebill"));
    mesh.registerRoute({QStringLiteral("waiter_table_prebill"), {"POST"},
        [preBillPath](const QString& path) { return path == QLatin1String("/api/waiter/table/prebill") || preBillPath(path); }, MeshRoute::Access::lease,
        kStaff, [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->preBill(request, lease); }});
    mesh.registerRoute({QStringLiteral("table_split_prebill"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/tables/split-prebill")}),
        MeshRoute::Access::lease, kStaff, [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->splitPreBill(request, lease); }});
}

} // namespace WaiterTableRoutes
