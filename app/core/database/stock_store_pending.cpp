/*
 * Adds up the stock changes stored here but not yet sent to the ERP, as signed quantities kept by
 * product id and by product ref. Pending sales and refunds come first, then queued stock
 * movements, then queued sale cancellations, and all of them add into one result: negative for
 * goods that left the shelf, positive for goods that came back. The small parsers above the method
 * throw on a value they cannot read, and that drops one entry with a warning, while a failure of
 * one of the three main queries reaches the caller.
 */
#include "core/database/stock_store.h"

#include "core/database/pos_database.h"

#include "core/database/connection_lease.h"
#include "core/database/database_settings.h"
#include "core/database/refund_tags.h"
#include "core/database/sales_store.h"
#include "core/database/sales_unknown_to_erp.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"

#include <cmath>
#include <optional>

namespace {

// Ends the reading of one entry; the method's guard catches it as a std::exception, so it doesn't
// leave getPendingStockDeltas.
class UnreadableEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QVariant parseJson(const QVariant& text)
{
    // A null column is not an error: the invalid value returned converts to an empty list or map,
    // so the entry adds nothing.
    if (MapValues::isNull(text))
        return QVariant();
    bool ok = false;
    QVariant parsed = JsonText::parse(text.toString().toUtf8(), &ok);
    if (!ok)
        throw UnreadableEntry("JSON illisible");
    return parsed;
}

// A quantity must be a number; a stored line with anything else cannot be counted.
double quantityOf(const QVariant& value)
{
    // Null counts as 0, which the callers skip; only a value that is present but not numeric
    // rejects the entry.
    if (MapValues::isNull(value))
        return 0;
    const std::optional<double> number = MapValues::number(value);
    if (!number)
        throw UnreadableEntry("quantité non numérique");
    return *number;
}

bool isServiceLine(const QVariantMap& line)
{
    // A flag that is missing or not a number leaves the line counted as goods.
    const std::optional<double> service = MapValues::number(line.value(QStringLiteral("is_service")));
    return service && *service != 0;
}

qint64 productIdOf(const QVariantMap& map)
{
    // 0 stands for no usable id, so the callers pass the ref along with it.
    return MapValues::integerOrText(map.value(QStringLiteral("product_id"))).value_or(0);
}

QString productRefOf(const QVariantMap& map)
{
    return MapValues::text(map.value(QStringLiteral("product_ref"))).value_or(QString());
}

} // namespace

PendingStockDeltas StockStore::getPendingStockDeltas(SqliteConnection* given)
{
    // The lease is kept for the whole read: a restore or a tenant switch waits for it.
    std::optional<ConnectionLease> lease;
    // With a given handle no lease is taken here: the caller must keep that connection valid until
    // the call returns.
    if (!given)
        lease.emplace(_db.writer());
    SqliteConnection& handle = given ? *given : **lease;
    PendingStockDeltas deltas;
    DatabaseSettings* station = _db.settings();
    // Without settings this is 0, which turns off the warehouse filter on queued movements below:
    // those of other warehouses then count too.
    const qint64 stationWarehouse = station ? station->warehouseId() : 0;

    // One unreadable entry must not hide every later one: it is logged and skipped.
    const auto guarded = [](const QString& what, const auto& body) {
        // A return inside a body ends that entry only, and the loop goes on with the next one.
        try {
            body();
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "getPendingStockDeltas: entrée ignorée" << what << ":" << error.what();
        }
    };

    // Whether the sale write takes a menu's article out of stock, as it does any sold product.
    QHash<qint64, bool> stocked;
    const auto stockedComponent = [&handle, &stocked](qint64 id) {
        if (id < 1)
            return false;
        // The answer is kept for the whole call, so a menu article found in many sales is looked
        // up once.
        if (const auto known = stocked.constFind(id); known != stocked.constEnd())
            return *known;
        const QVariant service = handle.scalar(QStringLiteral("SELECT is_service FROM products WHERE id = ? LIMIT 1"), { id });
        // A product no longer stored, or one whose is_service is null, counts as not stocked.
        const bool taken = service.isValid() && !service.isNull() && service.toLongLong() == 0;
        stocked.insert(id, taken);
        return taken;
    };

    // A table that cannot be read fails the whole read: counted as nothing pending, the sales
    // not yet sent would come back into stock when the ERP's figure is stored.
    const QList<QVariantMap> sales = handle.query(
        // Sales on their way to the ERP: this station's own, and a secondary till's that the
        // master has not received yet (the ERP learns of them only through it).
        QStringLiteral("SELECT id, local_ref, total_ttc, tpe_auth_number, items_json FROM sales "
                       "WHERE sync_status IN ('pending', 'pending_master')")
            + QLatin1String(kInvoiceNotValidatedInErp));
    for (const QVariantMap& sale : sales) {
        const QString saleId = sale.value(QStringLiteral("id")).toString();
        guarded(QStringLiteral("vente ") + saleId, [&] {
            // Collected apart from the result: if the third line of a sale is unreadable, the
            // first two have not reached deltas.
            PendingStockDeltas local;
            const double total = MapValues::number(sale.value(QStringLiteral("total_ttc"))).value_or(0);
            // Either sign is enough: a refund with a total of 0 is still recognised by its "AV-"
            // reference.
            const bool refund = total < 0 || sale.value(QStringLiteral("local_ref")).toString().startsWith(QLatin1String("AV-"));
            const QString auth = sale.value(QStringLiteral("tpe_auth_number")).toString();
            // Nothing went back on the shelf, so there is no stock to add.
            if (refund && RefundTags::isNoRestock(auth))
                return;
            // Here the sale's own lines don't tell what came back; only its return rows marked as
            // restocked are added.
            if (refund && RefundTags::isPartialRestock(auth)) {
                if (saleId.isEmpty())
                    return;
                const QList<QVariantMap> returns = handle.query(
                    QStringLiteral("SELECT product_id, product_ref, quantity FROM product_returns WHERE sale_order_id = ? AND is_restocked = 1"),
                    { saleId });
                for (const QVariantMap& ret : returns) {
                    const double quantity = std::abs(quantityOf(ret.value(QStringLiteral("quantity"))));
                    if (quantity > 0)
                        local.add(quantity, MapValues::integerOrText(ret.value(QStringLiteral("product_id"))).value_or(0),
                            ret.value(QStringLiteral("product_ref")).toString());
                }
            } else {
                const QVariant lines = parseJson(sale.value(QStringLiteral("items_json")));
                for (const QVariant& entry : lines.toList()) {
                    if (entry.typeId() != QMetaType::QVariantMap)
                        continue;
                    const QVariantMap line = entry.toMap();
                    // The stored sign is dropped because the direction comes from the refund flag:
                    // a line of 2 or -2 gives +2 in a refund and -2 in a sale.
                    const double quantity = std::abs(quantityOf(line.value(QStringLiteral("quantity"))));
                    if (quantity == 0)
                        continue;
                    // A menu's line is a service, but the sale took its articles off the shelf.
                    for (const qint64 component : SalesStore::extractComboComponentIds(MapValues::text(line.value(QStringLiteral("note")))))
                        if (stockedComponent(component))
                            local.add(refund ? quantity : -quantity, component, QString());
                    // Must stay after the component loop, or a menu would be skipped along with
                    // its articles. Two menus sold with stocked articles 5 and 8 give -2 for each,
                    // and nothing for the menu itself.
                    if (isServiceLine(line))
                        continue;
                    local.add(refund ? quantity : -quantity, productIdOf(line), productRefOf(line));
                }
            }
            // A sale counts as a whole or not at all.
            for (auto it = local.byId.cbegin(); it != local.byId.cend(); ++it)
                deltas.byId[it.key()] += it.value();
            for (auto it = local.byRef.cbegin(); it != local.byRef.cend(); ++it)
                deltas.byRef[it.key()] += it.value();
        });
    }

    const QList<QVariantMap> movements = handle.query(
        QStringLiteral("SELECT id, payload FROM sync_queue WHERE entity_type = 'stock_movement' AND status = 'pending'"));
    for (const QVariantMap& row : movements) {
        guarded(QStringLiteral("mouvement ") + row.value(QStringLiteral("id")).toString(), [&] {
            const QVariant payload = parseJson(row.value(QStringLiteral("payload")));
            // A null payload passes and ends as quantity 0; JSON that is not an object is skipped
            // without a warning.
            if (payload.isValid() && payload.typeId() != QMetaType::QVariantMap)
                return;
            const QVariantMap map = payload.toMap();
            const std::optional<double> warehouse = MapValues::number(map.value(QStringLiteral("warehouse_id")));
            // Only a movement that names another warehouse is left out. For station warehouse 2,
            // one for warehouse 3 is skipped, while one with no warehouse, or with 0, is counted.
            if (stationWarehouse > 0 && warehouse && *warehouse > 0 && *warehouse != double(stationWarehouse))
                return;
            // "qty" wins whenever it is present and not null, even at 0; "quantity" is read only
            // otherwise.
            const QVariant qty = map.contains(QStringLiteral("qty")) && !MapValues::isNull(map.value(QStringLiteral("qty")))
                ? map.value(QStringLiteral("qty"))
                : map.value(QStringLiteral("quantity"));
            // Unlike a sale line, a movement keeps its sign: -3 lowers the pending figure by 3.
            const double quantity = quantityOf(qty);
            if (quantity != 0)
                deltas.add(quantity, productIdOf(map), productRefOf(map));
        });
    }

    const QList<QVariantMap> cancels = handle.query(QStringLiteral(
        "SELECT id, payload FROM sync_queue WHERE entity_type = 'sale' AND action = 'cancel' AND status = 'pending'"));
    for (const QVariantMap& row : cancels) {
        guarded(QStringLiteral("annulation ") + row.value(QStringLiteral("id")).toString(), [&] {
            const QVariantMap map = parseJson(row.value(QStringLiteral("payload"))).toMap();
            const QVariant restore = map.value(QStringLiteral("restore_stock"));
            const QVariant isRefund = map.value(QStringLiteral("is_refund"));
            // Only a real JSON true counts; 1 or "true" as text does not restore stock.
            const bool restoreTrue = restore.typeId() == QMetaType::Bool && restore.toBool();
            const bool refundTrue = isRefund.typeId() == QMetaType::Bool && isRefund.toBool();
            if (!restoreTrue || refundTrue)
                return;
            PendingStockDeltas local;
            for (const QVariant& entry : map.value(QStringLiteral("items")).toList()) {
                if (entry.typeId() != QMetaType::QVariantMap)
                    continue;
                const QVariantMap item = entry.toMap();
                if (isServiceLine(item))
                    continue;
                // A cancelled sale gives its goods back, so a line of 3 adds +3 whatever its
                // stored sign.
                const double quantity = std::abs(quantityOf(item.value(QStringLiteral("quantity"))));
                if (quantity > 0)
                    local.add(quantity, productIdOf(item), productRefOf(item));
            }
            // Reached only once every item has been read, so a cancellation also counts whole or
            // not at all.
            for (auto it = local.byId.cbegin(); it != local.byId.cend(); ++it)
                deltas.byId[it.key()] += it.value();
            for (auto it = local.byRef.cbegin(); it != local.byRef.cend(); ++it)
                deltas.byRef[it.key()] += it.value();
        });
    }
    // Opposite changes are summed, not removed: -2 and +2 under one key leave an entry of 0.
    return deltas;
}
