#include "core/network/mesh_event_applier.h"

#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "core/database/sales_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/network/kitchen_bump_relay.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/master_desk.h"
#include "core/network/remote_cart_lines.h"
#include "models/kitchen_order.h"
#include "models/record_reading.h"
#include "models/sale_order.h"
#include "utils/log.h"
#include "utils/rounding.h"

namespace {

bool present(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

// The first of the names whose value is present.
QVariant firstOf(const QVariantMap& map, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QVariant value = map.value(QString::fromLatin1(name));
        if (present(value))
            return value;
    }
    return {};
}

std::optional<qint64> integerOf(const QVariant& value)
{
    if (!present(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<qint64>(static_cast<qint64>(number)) : std::nullopt;
    }
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Throws RecordFormatError for a text that is not a number.
std::optional<double> realOf(const QVariant& value, const char* name)
{
    if (!present(value))
        return std::nullopt;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw RecordFormatError(QStringLiteral("« %1 » n'est pas un nombre.").arg(QString::fromLatin1(name)));
    return number;
}

bool isTrue(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool ? value.toBool() : (present(value) && value.toString().trimmed() == QLatin1String("1"));
}

} // namespace

MeshEventApplier::MeshEventApplier(LanMeshService& mesh, PosDatabase& database) : QObject(&mesh), _mesh(mesh), _database(database)
{
    _mesh.setEventApplier([this](const QString& eventName, const QVariantMap& payload, bool onMaster) { return apply(eventName, payload, onMaster); });
}

MeshEventApplier& MeshEventApplier::installOn(LanMeshService& mesh)
{
    if (MeshEventApplier* existing = mesh.findChild<MeshEventApplier*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new MeshEventApplier(mesh, mesh.database());
}

bool MeshEventApplier::apply(const QString& eventName, const QVariantMap& payload, bool onMaster)
{
    _queue.enqueue({eventName, payload, onMaster});
    if (_applying)
        return true;
    _applying = true;
    // The queue was empty: the first event applied is this one.
    std::optional<bool> applied;
    while (!_queue.isEmpty()) {
        const Pending next = _queue.dequeue();
        bool stored = false;
        try {
            stored = applyOne(next.eventName, next.payload, next.onMaster);
        } catch (const std::exception& error) {
            kWarning("LanMesh") << "Error applying" << next.eventName << ":" << error.what();
        }
        if (!applied)
            applied = stored;
    }
    _applying = false;
    return applied.value_or(false);
}

bool MeshEventApplier::applyOne(const QString& eventName, const QVariantMap& payload, bool onMaster)
{
    if (eventName.isEmpty())
        return true;
    if (eventName == QLatin1String("SNAPSHOT_SYNC")) {
        // The master is the source of its own snapshot.
        if (!onMaster)
            _database.hospitality().applyMeshSnapshot(payload);
    } else if (eventName == QLatin1String("MODIFIERS_UPDATED")) {
        // A till may send it, and the master relays it as sent: it replaces the option groups
        // only, never the open checks, the catalogue or the shop's identity it might carry.
        if (!onMaster && present(payload.value(QStringLiteral("modifier_groups"))))
            _database.hospitality().applyMeshSnapshot({{QStringLiteral("modifier_groups"), payload.value(QStringLiteral("modifier_groups"))}});
    } else if (eventName == QLatin1String("TABLE_UPDATED")) {
        // A table change carries floors and tables only: anything else it holds (open checks,
        // the catalogue, kitchen orders, the shop's identity) is no table's to replace, and a
        // till may send this event to the master.
        _database.hospitality().applyMeshTableUpdate(payload);
    } else if (eventName == QLatin1String("OPEN_TAB_UPDATED")) {
        if (!payload.value(QStringLiteral("id")).toString().trimmed().isEmpty())
            _database.hospitality().saveOpenOrderTab(payload, true);
    } else if (eventName == QLatin1String("OPEN_TAB_RECEIVED")) {
        // The master holds the check this till sent: its snapshots may replace it now.
        if (!onMaster)
            _database.hospitality().acknowledgeOpenTabReceived(payload.value(QStringLiteral("id")).toString(), payload.value(QStringLiteral("tab_version")).toLongLong());
    } else if (eventName == QLatin1String("KITCHEN_ORDER_RECEIVED")) {
        // The master holds the kitchen order this till sent: it is not sent again.
        if (!onMaster)
            _database.kitchen().acknowledgeKitchenOrderReceived(payload.value(QStringLiteral("id")).toString());
    } else if (eventName == QLatin1String("OPEN_TAB_DELETED")) {
        const QString id = payload.value(QStringLiteral("id")).toString().trimmed();
        const QString tableId = payload.value(QStringLiteral("table_id")).toString().trimmed();
        if (!id.isEmpty())
            _database.hospitality().deleteOpenOrderTab(id, true);
        else if (!tableId.isEmpty())
            _database.hospitality().deleteOpenOrderTabByTableId(tableId, true);
    } else if (eventName == QLatin1String("PARKED_ORDERS_UPDATED")) {
        // A shared parked ticket lives on the till that parked it and on the master: taken up or
        // deleted on one station, the other copies go, or a second till could take it up again.
        for (const char* key : {"claimed_id", "deleted_id"}) {
            const QString id = payload.value(QLatin1String(key)).toString().trimmed();
            if (!id.isEmpty())
                _database.sales().deleteParkedOrder(id, true);
        }
    } else if (eventName == QLatin1String("SALE_SUBMITTED")) {
        return applyRemoteSale(payload, onMaster);
    } else if (eventName == QLatin1String("KITCHEN_ORDER_NEW")) {
        return applyKitchenOrder(payload);
    } else if (eventName == QLatin1String("KITCHEN_ORDER_BUMPED") || eventName == QLatin1String("KITCHEN_ITEM_TOGGLED")
               || eventName == QLatin1String("KITCHEN_ORDER_RECALLED")) {
        // One relay for every kitchen change: it derives the order's status from its lines and,
        // on the master, tells the calling boards and the waiters. A whole order bumped by a
        // station (sent to the master) or relayed by the master with the order it bumped sets
        // the order's lines too; a status derived from the lines (the master's, which carries
        // neither, or a station's, marked so) is the order's own status, not one for each of its
        // lines.
        const bool derived = payload.value(QStringLiteral("derived")).toBool();
        const bool wholeOrderBumped = !derived && (onMaster || payload.contains(QStringLiteral("order")));
        try {
            KitchenBumpRelay(_mesh).applyRemoteBump(payload, eventName,
                wholeOrderBumped ? KitchenBumpRelay::Origin::request : KitchenBumpRelay::Origin::network);
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Error handling remote bump:" << error.what();
            return false;
        }
    } else if (eventName == QLatin1String("STOCK_UPDATED")) {
        return applyStock(payload);
    } else if (eventName == QLatin1String("PRODUCT_86_UPDATED")) {
        applySoldOut(payload);
    } else if (eventName == QLatin1String("VISUAL_IDENTITY_UPDATED")) {
        // Stored through the station's settings as received, never sent on again.
        _database.hospitality().applyMeshSnapshot(QVariantMap {{QStringLiteral("visual_identity"), payload}});
    }
    return true;
}

bool MeshEventApplier::applyRemoteSale(const QVariantMap& payload, bool onMaster)
{
    try {
        const QVariant itemsValue = payload.value(QStringLiteral("items_json"));
        const QString itemsText = present(itemsValue) ? itemsValue.toString() : QStringLiteral("[]");
        const SaleOrder sale = SaleOrder::fromMap(payload, RemoteCartLines::parseCartItemsList(_database, RemoteCartLines::decodeJsonList(itemsText)));
        if (sale.id.trimmed().isEmpty())
            return true;
        // Stored once by id and by reference, tested inside the sale's transaction.
        const RemoteSaleResult result = _database.sales().insertRemoteSaleFromLane(sale, onMaster);
        if (onMaster && result.inserted) {
            for (const QVariantMap& delta : result.stockDeltas)
                _mesh.broadcastEvent(QStringLiteral("STOCK_UPDATED"), delta);
            if (const auto& push = MasterDesk::of(_mesh).services().pushPendingSales)
                push();
        }
        kDebug("LanMesh") << QStringLiteral("Applied remote sale %1 (%2, inserted=%3)")
                                 .arg(sale.localRef, Rounding::fixedText(sale.totalTtc, 2), result.inserted ? QStringLiteral("true") : QStringLiteral("false"));
    } catch (const std::exception& error) {
        kWarning("LanMesh") << "Error applying remote sale:" << error.what();
        return false;
    }
    return true;
}

bool MeshEventApplier::applyKitchenOrder(const QVariantMap& payload)
{
    try {
        std::vector<KitchenOrderItem> items;
        const QVariant itemsValue = payload.value(QStringLiteral("items"));
        if (present(itemsValue)) {
            if (itemsValue.typeId() != QMetaType::QVariantList)
                throw RecordFormatError(QStringLiteral("« items » n'est pas une liste."));
            for (const QVariant& item : itemsValue.toList()) {
                if (item.typeId() != QMetaType::QVariantMap)
                    throw RecordFormatError(QStringLiteral("Un article de « items » n'est pas un objet."));
                items.push_back(KitchenOrderItem::fromMap(item.toMap()));
            }
        }
        KitchenOrder order = KitchenOrder::fromMap(payload, items);
        order.items = items;
        if (!order.id.trimmed().isEmpty())
            _database.kitchen().saveKitchenOrder(order, true);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Error saving remote kitchen order:" << error.what();
        return false;
    }
    return true;
}

void MeshEventApplier::applySoldOut(const QVariantMap& payload)
{
    const std::optional<qint64> id = integerOf(firstOf(payload, {"product_id", "productId"}));
    if (!id || *id <= 0)
        return;
    const bool soldOut = isTrue(payload.value(QStringLiteral("is_86"))) || isTrue(payload.value(QStringLiteral("is86")));
    _database.hospitality().setProduct86(*id, soldOut);
}

namespace {

// The figures of a stock change, under any of the names the senders use; throws
// RecordFormatError for one that is not a number.
struct StockFigures {
    std::optional<double> stock;
    std::optional<double> priceTtc;
    std::optional<double> priceHt;
    std::optional<double> cost;
    std::optional<double> delta;

    explicit StockFigures(const QVariantMap& payload)
        : stock(realOf(firstOf(payload, {"stockReel", "newStock", "stock_reel"}), "stock_reel"))
        , priceTtc(realOf(firstOf(payload, {"priceTtc", "priceTTC", "price_ttc"}), "price_ttc"))
        , priceHt(realOf(firstOf(payload, {"priceHt", "priceHT", "price_ht"}), "price_ht"))
        , cost(realOf(firstOf(payload, {"costPriceHt", "costPriceHT", "cost_price_ht"}), "cost_price_ht"))
        , delta(realOf(firstOf(payload, {"delta_qty", "deltaQty"}), "delta_qty"))
    {
    }
};

} // namespace

void MeshEventApplier::checkStockChange(const QVariantMap& payload)
{
    (void)StockFigures(payload);
}

bool MeshEventApplier::applyStock(const QVariantMap& payload)
{
    try {
        const std::optional<qint64> productId = integerOf(firstOf(payload, {"productId", "product_id"}));
        const QString ref = payload.value(QStringLiteral("ref")).toString();
        const std::optional<qint64> eventWarehouse = integerOf(firstOf(payload, {"warehouseId", "warehouse_id"}));
        if (payload.value(QStringLiteral("refreshCatalog")) == QVariant(true) || (!productId && ref.isEmpty())) {
            _database.notifyStockUpdated();
            return true;
        }
        const qint64 stationWarehouse = _warehouseId();
        if (eventWarehouse && *eventWarehouse > 0 && stationWarehouse > 0 && *eventWarehouse != stationWarehouse)
            return true;
        const StockFigures figures(payload);
        const std::optional<double>& stock = figures.stock;
        const std::optional<double>& priceTtc = figures.priceTtc;
        const std::optional<double>& priceHt = figures.priceHt;
        const std::optional<double>& cost = figures.cost;
        const std::optional<double>& delta = figures.delta;
        const QString labelText = payload.value(QStringLiteral("label")).toString().trimmed();
        const std::optional<QString> label = labelText.isEmpty() ? std::nullopt : std::optional<QString>(labelText);
        const bool otherChanges = priceTtc || priceHt || cost || label;
        if (productId && *productId > 0 && (stock || delta) && !otherChanges) {
            _database.stock().applyStockDeltaFromMesh(stock, delta, *productId, eventWarehouse);
            return true;
        }
        // The units sold here and not yet sent are added to the announced figure. Unread, the
        // figure alone would bring them back into stock: the stock is kept as it is stored and
        // the rest of the announcement applied.
        std::optional<double> announced = stock;
        if (announced) {
            try {
                announced = *stock + _database.stock().getPendingStockDeltaForProduct(productId.value_or(0), ref);
            } catch (const std::exception& error) {
                kWarning("LanMesh") << "Pending stock of" << ref << "unreadable, stock kept:" << error.what();
                announced.reset();
            }
        }
        if (!announced) {
            if (otherChanges) {
                const std::optional<qint64> id = productId && *productId > 0 ? productId : std::nullopt;
                const std::optional<QString> byRef = ref.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(ref.trimmed());
                if (id || byRef) {
                    // Keep the stored stock: the event says nothing of it, or its figure could not be completed.
                    std::optional<Product> product = id ? _database.catalog().getProductById(*id) : std::nullopt;
                    if (!product && byRef)
                        for (const Product& candidate : _database.catalog().getProducts(*byRef))
                            if (candidate.ref == *byRef) {
                                product = candidate;
                                break;
                            }
                    if (product)
                        _database.stock().updateProductStockAndPrice(product->stockReel, id, byRef, label, priceTtc, priceHt, cost);
                }
            }
            kDebug("LanMesh") << "Partial catalog update applied for" << ref << "(id:" << productId.value_or(0) << ") -> stock preserved";
            return true;
        }
        _database.stock().updateProductStockAndPrice(*announced, productId, ref.isEmpty() ? std::nullopt : std::optional<QString>(ref), label, priceTtc,
            priceHt, cost);
        kDebug("LanMesh") << "Instant stock update applied for" << ref << "(id:" << productId.value_or(0) << ") -> Stock:" << *stock;
    } catch (const std::exception& error) {
        kWarning("LanMesh") << "Error in _processStockUpdate:" << error.what();
        return false;
    }
    return true;
}
