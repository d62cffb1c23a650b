/*
 * Turns the restaurant state into one QVariantMap and writes such a map back into the local
 * tables. buildMeshSnapshot gathers rows from this store and from the kitchen and catalog stores;
 * applyMeshSnapshot handles each section by its own key, so a partial map leaves the other
 * sections alone. applyMeshTableUpdate covers the narrower case of named tables and falls back to
 * applyMeshSnapshot when no id list is given. Table changes are grouped in a transaction under the
 * writer lease, and broadcasts and notifications follow the commit. The settings pointer is shared
 * state guarded by _hospitalityMutex.
 */
#include "core/database/hospitality_store.h"

#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"

#include <QSet>

#include <algorithm>

#include "core/database/row_sql.h"
#include "utils/log.h"
#include "utils/map_values.h"

// The restaurant snapshot: the shared restaurant state in one map, built on the master and
// applied on a station (also for the partial snapshots of floors, tables and modifiers).

namespace {

// Keeps the elements that are maps and silently drops the rest. A value that cannot convert to a
// list gives an empty result, so callers can loop without checking.
QVariantList objectsOf(const QVariant& value)
{
    QVariantList objects;
    for (const QVariant& element : value.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            objects << element;
    }
    return objects;
}

// Tells an absent section from an empty one. A missing key yields an invalid QVariant and false,
// while an empty list yields true, and for floors, tables and modifier groups that means the
// stored rows are cleared.
bool isArray(const QVariantMap& snapshot, const char* key)
{
    return snapshot.value(QLatin1String(key)).typeId() == QMetaType::QVariantList;
}

} // namespace

// Applies a change to named tables only. With changed ids A and B and a tables list holding A and
// C, A is replaced, B is deleted because it was not sent, and C is ignored because it was not
// named as changed.
void HospitalityStore::applyMeshTableUpdate(const QVariantMap& payload)
{
    if (payload.value(QStringLiteral("changed_table_ids")).typeId() != QMetaType::QVariantList
        && payload.value(QStringLiteral("changed_table_ids")).typeId() != QMetaType::QStringList) {
        // Without an id list, the floors and tables present are applied as full replacements.
        // Copying just these two keys keeps other sections of the payload from being applied; if
        // neither is a list, listeners are only notified.
        QVariantMap plan;
        for (const QString& key : { QStringLiteral("floors"), QStringLiteral("tables") }) {
            if (isArray(payload, key.toLatin1().constData()))
                plan.insert(key, payload.value(key));
        }
        if (plan.isEmpty())
            _db.notifyRestaurantUpdated();
        else
            applyMeshSnapshot(plan);
        return;
    }
    // The set removes duplicate ids, and blank ones are dropped so that they never reach the
    // DELETE below.
    QSet<QString> changed;
    for (const QVariant& id : payload.value(QStringLiteral("changed_table_ids")).toList()) {
        const QString text = id.toString().trimmed();
        if (!text.isEmpty())
            changed.insert(text);
    }
    QHash<QString, RestaurantTable> sent;
    for (const QVariant& element : objectsOf(payload.value(QStringLiteral("tables")))) {
        const RestaurantTable table = RestaurantTable::fromMap(element.toMap());
        if (changed.contains(table.id))
            sent.insert(table.id, table);
    }
    {
        // This scope gives the writer back before listeners are notified, and the single
        // transaction commits replacements and deletions together.
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction txn(handle);
        for (const QString& id : std::as_const(changed)) {
            if (const auto found = sent.constFind(id); found != sent.constEnd())
                insertRowMap(handle, QStringLiteral("restaurant_tables"), found->toMap(), QStringLiteral("INSERT OR REPLACE"));
            else
                handle.execute(QStringLiteral("DELETE FROM restaurant_tables WHERE id = ?"), { id });
        }
        txn.commit();
    }
    _db.notifyRestaurantUpdated();
}

// Only the pointer is stored, and null is accepted. Readers copy it under the mutex but use it
// after unlocking, so the object has to outlive any snapshot call in progress.
void HospitalityStore::setHospitalitySettings(HospitalitySettings* settings)
{
    QMutexLocker lock(&_hospitalityMutex);
    _hospitalitySettings = settings;
}

// Selects by status, served or ready, and returns the 40 newest; buildMeshSnapshot adds them to
// the orders it already has.
QList<KitchenOrder> HospitalityStore::getRecentRecalledOrders()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QList<KitchenOrder> orders;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM kitchen_orders WHERE status IN ('served', 'ready') ORDER BY created_at DESC LIMIT 40"))) {
        std::vector<KitchenOrderItem> lines = _db.kitchen().kitchenItemsOf(handle, row.value(QStringLiteral("id")).toString());
        // The lines are passed to fromMap before being moved into the order; moving them first
        // would hand fromMap an emptied vector.
        KitchenOrder order = KitchenOrder::fromMap(row, lines);
        order.items = std::move(lines);
        orders.append(std::move(order));
    }
    return orders;
}

QVariantMap HospitalityStore::buildMeshSnapshot(bool withCatalog)
{
    // The lock covers only the copy of the pointer, so it is not held during the database reads
    // that follow. Null settings lead to the fallback values in the map below.
    HospitalitySettings* settings = nullptr;
    {
        QMutexLocker lock(&_hospitalityMutex);
        settings = _hospitalitySettings;
    }
    QVariantList floors;
    for (const Floor& floor : getFloors(false))
        floors << floor.toMap();
    QVariantList tables;
    for (const RestaurantTable& table : getTables())
        tables << table.toMap();
    QVariantList kitchen;
    // The two order lists can overlap, for instance on a ready order. The first copy wins, so an
    // order found in both is sent once, in the form getKitchenOrders returned.
    QSet<QString> listed;
    QList<KitchenOrder> orders = _db.kitchen().getKitchenOrders(true);
    orders.append(getRecentRecalledOrders());
    for (const KitchenOrder& order : orders) {
        if (listed.contains(order.id))
            continue;
        listed.insert(order.id);
        kitchen << order.toNetworkMap();
    }
    QVariantList tabs;
    for (const QVariantMap& row : getOpenOrderTabs())
        tabs << row;
    QVariantList groups;
    for (const ModifierGroup& group : getModifierGroups()) {
        // Options travel nested under their group because applyMeshSnapshot rebuilds both tables
        // from this one list.
        QVariantMap map = group.toMap();
        QVariantList options;
        for (const ProductModifier& option : group.modifiers)
            options << option.toMap();
        map.insert(QStringLiteral("modifiers"), options);
        groups << map;
    }
    QVariantList sessions;
    for (const BilliardSession& session : getOpenBilliardSessions())
        sessions << session.toMap();

    QVariantMap snapshot {
        { QStringLiteral("store_name"), settings ? settings->effectiveRestaurantBrandName() : QString() },
        { QStringLiteral("currency_symbol"), settings ? settings->currencySymbol() : QStringLiteral("DH") },
        { QStringLiteral("floors"), floors },
        { QStringLiteral("tables"), tables },
        { QStringLiteral("kitchen_orders"), kitchen },
        { QStringLiteral("open_order_tabs"), tabs },
        { QStringLiteral("billiard_sessions"), sessions },
        { QStringLiteral("modifier_groups"), groups },
        { QStringLiteral("visual_identity"), (settings ? settings->visualIdentity() : RestaurantVisualIdentity {}).toMap() },
    };
    // The catalog is added only on request. Without these two keys, the receiver leaves its
    // products and categories untouched.
    if (withCatalog) {
        QList<Product> products = _db.catalog().getAllProducts();
        // Orders by category, then subcategory, then label. A missing subcategory compares as
        // empty text and so comes first within its category; products equal on all three keep the
        // order in which they were read.
        std::stable_sort(products.begin(), products.end(), [](const Product& a, const Product& b) {
            const auto key = [](const Product& p) { return std::make_tuple(p.category, p.subcategory.value_or(QString()), p.label); };
            return key(a) < key(b);
        });
        QVariantList productMaps;
        for (const Product& product : products)
            productMaps << product.toMap();
        QVariantList categoryMaps;
        for (const PosCategory& category : _db.catalog().getAllCategoriesList())
            categoryMaps << category.toMap();
        snapshot.insert(QStringLiteral("products"), productMaps);
        snapshot.insert(QStringLiteral("categories"), categoryMaps);
    }
    return snapshot;
}

// Sections are independent: an absent key, or one of the wrong type, is skipped. Floors, tables
// and modifier groups are replaced whole, while kitchen orders, categories and products are
// merged, so local rows the snapshot does not mention stay.
void HospitalityStore::applyMeshSnapshot(const QVariantMap& snapshot)
{
    if (snapshot.value(QStringLiteral("visual_identity")).typeId() == QMetaType::QVariantMap) {
        HospitalitySettings* settings = nullptr;
        {
            QMutexLocker lock(&_hospitalityMutex);
            settings = _hospitalitySettings;
        }
        // The identity is handled before the database transaction and has its own catch, so a
        // failure here is logged and the remaining sections are still applied.
        try {
            const RestaurantVisualIdentity identity = RestaurantVisualIdentity::fromMap(snapshot.value(QStringLiteral("visual_identity")).toMap());
            if (settings)
                settings->saveVisualIdentityFromMesh(identity);
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Error applying visual_identity snapshot: " + QString::fromUtf8(error.what());
        }
    }

    // These flags record which sections were handled, so that notifications can wait until after
    // the commit. An exception leaving the transaction block skips them all.
    bool restaurant = false;
    bool kitchen = false;
    bool tabs = false;
    bool catalog = false;
    QList<QVariantMap> awaitingMaster;
    {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction txn(handle);
        // Read before the tables are replaced: who sat there when this till wrote its checks.
        const QHash<QString, QDateTime> partiesBefore = isArray(snapshot, "open_order_tabs") ? _awaitingPartiesInTxn(handle) : QHash<QString, QDateTime>();
        // Clearing first is what removes floors the sender no longer has. An empty list therefore
        // leaves no floors, whereas an absent key changes nothing.
        if (isArray(snapshot, "floors")) {
            handle.execute(QStringLiteral("DELETE FROM floors"));
            for (const QVariant& element : objectsOf(snapshot.value(QStringLiteral("floors"))))
                insertRowMap(handle, QStringLiteral("floors"), Floor::fromMap(element.toMap()).toMap(), QStringLiteral("INSERT OR REPLACE"));
            restaurant = true;
        }
        if (isArray(snapshot, "tables")) {
            handle.execute(QStringLiteral("DELETE FROM restaurant_tables"));
            for (const QVariant& element : objectsOf(snapshot.value(QStringLiteral("tables"))))
                insertRowMap(handle, QStringLiteral("restaurant_tables"), RestaurantTable::fromMap(element.toMap()).toMap(), QStringLiteral("INSERT OR REPLACE"));
            restaurant = true;
        }
        if (isArray(snapshot, "kitchen_orders")) {
            QSet<QString> awaitingOrders;
            // Ids of orders sent from here that still await the master, read once so that each
            // incoming order needs only a set lookup.
            for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id FROM kitchen_orders_awaiting_master")))
                awaitingOrders.insert(row.value(QStringLiteral("id")).toString());
            for (const QVariant& element : objectsOf(snapshot.value(QStringLiteral("kitchen_orders")))) {
                KitchenOrder order = KitchenOrder::fromMap(element.toMap());
                if (order.id.isEmpty())
                    continue;
                if (awaitingOrders.contains(order.id)) {
                    // The master holds an order this till sent, its kitchen's progress with it;
                    // what the master may not have read yet is this till's payment of it, which
                    // the copy keeps and sends again. Anything else is the master's to say.
                    const QList<QVariantMap> local = handle.query(
                        QStringLiteral("SELECT is_paid, sale_id, daily_call_number FROM kitchen_orders WHERE id = ? LIMIT 1"), { order.id });
                    // If the local copy has is_paid 1 and the incoming one is unpaid, the payment,
                    // sale id and call number are carried over and the awaiting row stays for the
                    // resend after the commit. If the incoming order is already paid, or the local
                    // one is unpaid or absent, the master's copy stands and the awaiting row is
                    // removed. The local row has to be read before the replace below overwrites
                    // it.
                    if (!order.isPaid && !local.isEmpty() && local.first().value(QStringLiteral("is_paid")).toLongLong() != 0) {
                        order.isPaid = true;
                        order.saleId = MapValues::text(local.first().value(QStringLiteral("sale_id")));
                        order.dailyCallNumber = MapValues::integerOrText(local.first().value(QStringLiteral("daily_call_number")));
                    } else {
                        handle.execute(QStringLiteral("DELETE FROM kitchen_orders_awaiting_master WHERE id = ?"), { order.id });
                    }
                }
                insertRowMap(handle, QStringLiteral("kitchen_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
                // Lines are deleted before the new ones go in; otherwise a line dropped from the
                // order by the master would survive locally, since INSERT OR REPLACE only touches
                // the rows it is given.
                handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { order.id });
                for (const KitchenOrderItem& item : order.items)
                    insertRowMap(handle, QStringLiteral("kitchen_order_items"), item.toMap(), QStringLiteral("INSERT OR REPLACE"));
            }
            kitchen = true;
        }
        if (isArray(snapshot, "open_order_tabs")) {
            // The returned rows are kept for broadcasting after the commit. If the snapshot has no
            // tables section, an empty list is passed for it.
            awaitingMaster = _replaceOpenTabsFromSnapshot(handle, snapshot.value(QStringLiteral("open_order_tabs")).toList(),
                snapshot.value(QStringLiteral("tables")).toList(), partiesBefore);
            tabs = true;
        }
        if (isArray(snapshot, "modifier_groups")) {
            // Both levels are cleared and rebuilt together, options removed before groups and each
            // group inserted before its options.
            handle.execute(QStringLiteral("DELETE FROM product_modifiers"));
            handle.execute(QStringLiteral("DELETE FROM product_modifier_groups"));
            for (const QVariant& element : objectsOf(snapshot.value(QStringLiteral("modifier_groups")))) {
                const QVariantMap map = element.toMap();
                QList<ProductModifier> options;
                for (const QVariant& option : objectsOf(map.value(QStringLiteral("modifiers"))))
                    options.append(ProductModifier::fromMap(option.toMap()));
                const ModifierGroup group = ModifierGroup::fromMap(map, options);
                // A group without an id is skipped along with its options.
                if (group.id.isEmpty())
                    continue;
                insertRowMap(handle, QStringLiteral("product_modifier_groups"), group.toMap(), QStringLiteral("INSERT OR REPLACE"));
                for (const ProductModifier& option : options)
                    insertRowMap(handle, QStringLiteral("product_modifiers"), option.toMap(), QStringLiteral("INSERT OR REPLACE"));
            }
            restaurant = true;
        }
        // Categories are not cleared first, so those missing from the snapshot remain. Each row
        // has its own try and inner transaction, so one that throws is logged and the loop moves
        // on.
        if (isArray(snapshot, "categories")) {
            for (const QVariant& element : objectsOf(snapshot.value(QStringLiteral("categories")))) {
                try {
                    Transaction one(handle);
                    insertRowMap(handle, QStringLiteral("categories"), PosCategory::fromMap(element.toMap()).toMap(), QStringLiteral("INSERT OR REPLACE"));
                    one.commit();
                } catch (const std::exception& error) {
                    kWarning("PosDatabase") << "Skipping a snapshot category: " + QString::fromUtf8(error.what());
                }
            }
            catalog = true;
        }
        if (isArray(snapshot, "products")) {
            for (const QVariant& element : objectsOf(snapshot.value(QStringLiteral("products")))) {
                try {
                    const Product product = Product::fromMap(element.toMap());
                    // Products need an id of at least 1 and a non-empty ref; others are passed
                    // over without a log entry.
                    if (product.id < 1 || product.ref.isEmpty())
                        continue;
                    Transaction one(handle);
                    insertRowMap(handle, QStringLiteral("products"), product.toMap(), QStringLiteral("INSERT OR REPLACE"));
                    one.commit();
                } catch (const std::exception& error) {
                    kWarning("PosDatabase") << "Skipping a snapshot product: " + QString::fromUtf8(error.what());
                }
            }
            catalog = true;
        }
        // Everything below relies on this commit having succeeded, and the lease ends with the
        // scope, before any broadcast or resend.
        txn.commit();
    }
    // Sent again: the master read none of them, or not yet.
    for (const QVariantMap& row : std::as_const(awaitingMaster))
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), row);
    // The snapshot has committed: a resend that fails must neither make it look failed nor
    // keep the screens from learning of it.
    if (isArray(snapshot, "kitchen_orders")) {
        // This also runs for an empty kitchen_orders list, because the awaiting orders are kept
        // locally and do not depend on what the snapshot contained.
        try {
            _db.kitchen().resendKitchenOrdersAwaitingMaster();
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Kitchen orders awaiting the master not sent again after a snapshot:" << error.what();
        }
    }
    // Several sections can share one notification: floors, tables and modifier groups raise the
    // restaurant one once, and categories and products together raise the stock one once.
    if (restaurant)
        _db.notifyRestaurantUpdated();
    if (kitchen)
        _db.notifyKdsUpdated();
    if (tabs)
        _db.notifyOpenTabsUpdated();
    if (catalog)
        _db.notifyStockUpdated();
}
