/*
 * Stores kitchen orders with their lines and changes them in groups when a table or ticket is
 * cancelled or paid. The public cancel and mark-paid methods mostly just choose a WHERE clause and
 * its bound values; two shared helpers then select the ids, update them in one transaction and
 * announce the result. Reads go through the writer connection too and return lines in course
 * order. Helpers lease the writer again while their caller still holds it, so a lease has to nest
 * within one thread.
 */
#include "core/database/kitchen_store.h"

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"

#include <algorithm>

#include "core/database/row_sql.h"
#include "utils/log.h"

// Kitchen orders and their lines: what each station prepares, the void notices that tell it
// to drop lines, and the cancellations and payments that end them.

namespace {

// What a kitchen screen shows: live orders, and void notices until the kitchen acknowledges them.
const QString kActiveWhere = QStringLiteral(
    "((status != 'served' AND status != 'cancelled') OR (COALESCE(is_void_notice, 0) = 1 AND status != 'served'))");

// Null, empty and blank table ids all mean a counter order. This constant must stay above the next
// one, which is built from it at startup in order of definition.
const QString kTableLess = QStringLiteral("(table_id IS NULL OR TRIM(table_id) = '')");
// The live counter orders of a call number or tent (bound twice), of the sale bound next. The
// number comes again (each till counts its own, and from 1 after a restart): an order another
// sale already paid is that customer's, not this ticket's.
const QString kLiveCounterOrdersOfSale = kTableLess
    + QStringLiteral(" AND (order_number = ? OR tent_number = ?) AND status != 'served' AND status != 'cancelled' AND COALESCE(is_void_notice, 0) = 0"
                     " AND ((COALESCE(is_paid, 0) = 0 AND COALESCE(sale_id, '') = '') OR sale_id = ?)");
// Narrowed to the orders of one ticket (tab id bound): the number alone is shared by every till's
// ticket "#005". An order that names no ticket (sent by an older station, or stored before
// orders named theirs) is still taken on the number.
const QString kOfTicketOrUnknown = QStringLiteral(" AND (TRIM(COALESCE(tab_id, '')) = '' OR tab_id = ?)");

// Lower ranks come first on the ticket. The switch has no default, so a compiler can warn when a
// new course is not given a rank.
int courseRank(CourseType course)
{
    switch (course) {
    case CourseType::drinks:
        return 0;
    case CourseType::starter:
        return 1;
    case CourseType::main:
        return 2;
    case CourseType::side:
        return 3;
    case CourseType::dessert:
        return 4;
    }
    // Reached only by a value outside the listed courses; such a line is sorted among the mains.
    return 2;
}

} // namespace

KitchenStore::KitchenStore(PosDatabase& db)
    : _db(db)
{
}

// Course decides first, then id: dessert c, starter b and dessert a come out as b, a, c. The id
// makes the order the same at every read.
void KitchenStore::_sortKitchenItemsByCulinaryCourse(std::vector<KitchenOrderItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const KitchenOrderItem& a, const KitchenOrderItem& b) {
        const int ra = courseRank(a.course);
        const int rb = courseRank(b.course);
        if (ra != rb)
            return ra < rb;
        return a.id < b.id;
    });
}

// Reads on the caller's connection, so it sees the caller's transaction, including rows not yet
// committed. An order without lines gives an empty list.
std::vector<KitchenOrderItem> KitchenStore::kitchenItemsOf(SqliteConnection& handle, const QString& orderId)
{
    std::vector<KitchenOrderItem> items;
    const auto rows = handle.query(QStringLiteral("SELECT * FROM kitchen_order_items WHERE kitchen_order_id = ? ORDER BY id ASC"), { orderId });
    for (const QVariantMap& row : rows)
        items.push_back(KitchenOrderItem::fromMap(row));
    _sortKitchenItemsByCulinaryCourse(items);
    return items;
}

QList<KitchenOrder> KitchenStore::getKitchenOrders(bool activeOnly)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The same filter goes into both queries below, so the lines fetched belong to the orders
    // fetched. If one is changed alone, orders lose their lines or lines are read for nothing.
    const QString where = activeOnly ? QStringLiteral(" WHERE ") + kActiveWhere : QString();
    // One read transaction gives both queries the same snapshot; without it, a write from another
    // connection could fall between orders and lines.
    Transaction read(handle, Transaction::Mode::Deferred);
    const auto orderRows = handle.query(QStringLiteral("SELECT * FROM kitchen_orders") + where + QStringLiteral(" ORDER BY created_at ASC"));
    // The lines of the selected orders in one query, grouped here, instead of one query per order.
    QHash<QString, std::vector<KitchenOrderItem>> linesByOrder;
    const auto lineRows = handle.query(QStringLiteral("SELECT * FROM kitchen_order_items WHERE kitchen_order_id IN (SELECT id FROM kitchen_orders")
        + where + QStringLiteral(") ORDER BY id ASC"));
    for (const QVariantMap& row : lineRows) {
        KitchenOrderItem item = KitchenOrderItem::fromMap(row);
        linesByOrder[item.kitchenOrderId].push_back(std::move(item));
    }
    read.commit();

    QList<KitchenOrder> orders;
    orders.reserve(orderRows.size());
    for (const QVariantMap& row : orderRows) {
        // take() removes the group from the hash and gives an empty list for an order that has no
        // lines.
        std::vector<KitchenOrderItem> lines = linesByOrder.take(row.value(QStringLiteral("id")).toString());
        _sortKitchenItemsByCulinaryCourse(lines);
        KitchenOrder order = KitchenOrder::fromMap(row, lines);
        order.items = std::move(lines); // an order without lines must not pick up a stray "items" key
        orders.append(std::move(order));
    }
    return orders;
}

// Finds an order in any status, served and cancelled ones included, and gives none for an unknown
// id.
std::optional<KitchenOrder> KitchenStore::getKitchenOrder(const QString& id)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const auto rows = handle.query(QStringLiteral("SELECT * FROM kitchen_orders WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    std::vector<KitchenOrderItem> lines = kitchenItemsOf(handle, id);
    KitchenOrder order = KitchenOrder::fromMap(rows.first(), lines);
    order.items = std::move(lines);
    return order;
}

// The order given is the full new state: its row and lines replace what was stored under its id.
// fromMesh keeps an order received from the network from being sent back out.
void KitchenStore::saveKitchenOrder(const KitchenOrder& order, bool fromMesh)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        insertRowMap(handle, QStringLiteral("kitchen_orders"), order.toMap(), QStringLiteral("INSERT OR REPLACE"));
        // Without this, a line dropped from the order would survive: saved with A and B, then with
        // A alone, it would still show B.
        handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { order.id });
        for (const KitchenOrderItem& item : order.items)
            insertRowMap(handle, QStringLiteral("kitchen_order_items"), item.toMap());
        txn.commit();
    }
    _db.notifyKdsUpdated();
    if (!fromMesh)
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order.toNetworkMap());
}

// Puts only the order row back to 'preparing'; the lines keep the status they had, and no mesh
// event is sent.
void KitchenStore::recallKitchenOrder(const QString& orderId)
{
    _db.writer()->update(QStringLiteral("UPDATE kitchen_orders SET status = 'preparing' WHERE id = ?"), { orderId });
    _db.notifyKdsUpdated();
}

// Lines are removed before their order, so none is left pointing at a missing one. An unknown id
// deletes nothing but still notifies.
void KitchenStore::deleteKitchenOrder(const QString& orderId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        handle.execute(QStringLiteral("DELETE FROM kitchen_order_items WHERE kitchen_order_id = ?"), { orderId });
        handle.execute(QStringLiteral("DELETE FROM kitchen_orders WHERE id = ?"), { orderId });
        txn.commit();
    }
    _db.notifyKdsUpdated();
}

// The condition is pasted into the SQL, so it must be fixed text from this code, with values
// passed through args in placeholder order. Callers run it inside their own transaction, on the
// same writer connection.
QStringList KitchenStore::selectKitchenOrderIds(const QString& whereSql, const QVariantList& args)
{
    QStringList ids;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT id FROM kitchen_orders WHERE ") + whereSql, args)) {
        const QString id = row.value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

// The cancel and mark-paid operations select and update inside one transaction, so a set of
// orders is changed whole or not at all, and nothing slips in between selection and update;
// their announcements follow the commit.

void KitchenStore::cancelKitchenOrdersForTable(const QString& tableId, const QString& reason)
{
    const QString trimmedReason = reason.trimmed();
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QStringList ids;
    {
        Transaction txn(handle);
        // Paid orders are left alone here and void notices are taken, the reverse of
        // cancelActiveKitchenOrdersForTable.
        ids = selectKitchenOrderIds(
            QStringLiteral("table_id = ? AND status != 'served' AND status != 'cancelled' AND COALESCE(is_paid, 0) = 0"), { tableId });
        for (const QString& id : ids) {
            // A blank reason leaves the void_reason column as it was instead of overwriting it
            // with an empty text.
            if (trimmedReason.isEmpty())
                handle.update(QStringLiteral("UPDATE kitchen_orders SET status = 'cancelled' WHERE id = ?"), { id });
            else
                handle.update(QStringLiteral("UPDATE kitchen_orders SET status = 'cancelled', void_reason = ? WHERE id = ?"), { trimmedReason, id });
        }
        txn.commit();
    }
    for (const QString& id : ids)
        _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), QVariantMap { { QStringLiteral("order_id"), id }, { QStringLiteral("status"), QStringLiteral("cancelled") } });
    if (!ids.isEmpty())
        _db.notifyKdsUpdated();
}

// Cancels the lines along with their order and returns the number of orders, not of lines. The
// condition is evaluated once, before the updates, so changing a status cannot alter the selection
// midway.
int KitchenStore::cancelKitchenOrderIds(const QString& whereSql, const QVariantList& args)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QStringList ids;
    {
        Transaction txn(handle);
        ids = selectKitchenOrderIds(whereSql, args);
        for (const QString& id : ids) {
            handle.update(QStringLiteral("UPDATE kitchen_orders SET status = 'cancelled' WHERE id = ?"), { id });
            handle.update(QStringLiteral("UPDATE kitchen_order_items SET status = 'cancelled' WHERE kitchen_order_id = ?"), { id });
        }
        txn.commit();
    }
    if (!ids.isEmpty()) {
        _db.notifyKdsUpdated();
        for (const QString& id : ids)
            _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_BUMPED"), QVariantMap { { QStringLiteral("order_id"), id }, { QStringLiteral("status"), QStringLiteral("cancelled") } });
    }
    return static_cast<int>(ids.size());
}

int KitchenStore::cancelActiveKitchenOrdersForTable(const QString& tableId)
{
    const QString id = tableId.trimmed();
    // A blank id must stop here: counter orders may be stored with an empty table id and would
    // match it.
    if (id.isEmpty())
        return 0;
    // Paid orders are cancelled too, while void notices stay for the kitchen to acknowledge.
    return cancelKitchenOrderIds(QStringLiteral("table_id = ? AND status != 'served' AND status != 'cancelled' AND COALESCE(is_void_notice, 0) = 0"), { id });
}

// For number 005 and sale S1, an unpaid order with no sale is cancelled, and so is one already
// carrying S1; one carrying S2 stays.
int KitchenStore::cancelActiveKitchenOrdersForOrderNumber(const QString& number, const QString& saleId, const QString& tabId)
{
    const QString key = number.trimmed();
    if (key.isEmpty())
        return 0;
    const QString ticket = tabId.trimmed();
    // Without a tab id the narrowing clause has to be left out: bound to an empty ticket, it would
    // match only orders that name none.
    if (ticket.isEmpty())
        return cancelKitchenOrderIds(kLiveCounterOrdersOfSale, { key, key, saleId });
    // The values follow the placeholders: order number, tent number, sale, then ticket. The
    // appended clause needs its value last.
    return cancelKitchenOrderIds(kLiveCounterOrdersOfSale + kOfTicketOrUnknown, { key, key, saleId, ticket });
}

// Payment does not change the status, so a paid order stays on the kitchen screen until it is
// served. Returns how many orders were marked, whether or not each could be announced.
int KitchenStore::markKitchenOrderIdsPaid(const QString& whereSql, const QVariantList& args, std::optional<qint64> dailyCallNumber, const QString& saleId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // A missing, zero or negative call number counts as none, and the number already stored on the
    // order is kept.
    const bool withNumber = dailyCallNumber.has_value() && *dailyCallNumber > 0;
    QStringList ids;
    {
        Transaction txn(handle);
        ids = selectKitchenOrderIds(whereSql, args);
        for (const QString& id : ids) {
            if (withNumber)
                handle.update(QStringLiteral("UPDATE kitchen_orders SET is_paid = 1, sale_id = ?, daily_call_number = ? WHERE id = ?"), { saleId, *dailyCallNumber, id });
            else
                handle.update(QStringLiteral("UPDATE kitchen_orders SET is_paid = 1, sale_id = ? WHERE id = ?"), { saleId, id });
        }
        txn.commit();
    }
    if (!ids.isEmpty()) {
        _db.notifyKdsUpdated();
        // The marks have committed: an order that cannot be read back goes unannounced, and
        // neither the others nor the payment that made them are taken for failed.
        for (const QString& id : ids) {
            try {
                // The order is read back so that the announcement carries the paid mark, the sale
                // and the call number just written.
                if (const auto order = getKitchenOrder(id))
                    _db.broadcastMeshEvent(QStringLiteral("KITCHEN_ORDER_NEW"), order->toNetworkMap());
            } catch (const std::exception& error) {
                kWarning("PosDatabase") << "Kitchen order" << id << "marked paid but not announced:" << error.what();
            }
        }
    }
    return static_cast<int>(ids.size());
}

// Selects the same orders as cancelActiveKitchenOrdersForTable, and a blank table id marks nothing
// for the same reason.
int KitchenStore::markKitchenOrdersPaidForTable(const QString& tableId, std::optional<qint64> dailyCallNumber, const QString& saleId)
{
    const QString id = tableId.trimmed();
    if (id.isEmpty())
        return 0;
    return markKitchenOrderIdsPaid(QStringLiteral("table_id = ? AND status != 'served' AND status != 'cancelled' AND COALESCE(is_void_notice, 0) = 0"), { id },
        dailyCallNumber, saleId);
}

// Can be repeated for one sale: orders already carrying its id still match while they are live, so
// a later call can add the daily call number.
int KitchenStore::markKitchenOrdersPaidForOrderNumber(const QString& number, std::optional<qint64> dailyCallNumber, const QString& saleId,
    const QString& tabId)
{
    const QString key = number.trimmed();
    if (key.isEmpty())
        return 0;
    const QString ticket = tabId.trimmed();
    if (ticket.isEmpty())
        return markKitchenOrderIdsPaid(kLiveCounterOrdersOfSale, { key, key, saleId }, dailyCallNumber, saleId);
    return markKitchenOrderIdsPaid(kLiveCounterOrdersOfSale + kOfTicketOrUnknown, { key, key, saleId, ticket }, dailyCallNumber, saleId);
}

// With ids A and B, a limit of 2 and C and A the newest served, the result is A, B and C, newest
// first. Newest goes by creation time, not by when the order was served.
QList<KitchenOrder> KitchenStore::getServedKitchenOrders(const QStringList& ids, int newestLimit)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QStringList marks;
    QVariantList args;
    for (const QString& id : ids) {
        marks << QStringLiteral("?");
        args << id;
    }
    // The limit is bound last because its placeholder comes after those of the ids in the finished
    // SQL.
    args << newestLimit;
    // With no ids this half is left out entirely, leaving just the newest orders.
    const QString byId = marks.isEmpty() ? QString() : QStringLiteral("SELECT id FROM kitchen_orders WHERE id IN (%1) UNION ").arg(marks.join(QLatin1Char(',')));
    QList<KitchenOrder> orders;
    Transaction read(handle, Transaction::Mode::Deferred);
    // UNION drops an id found by both halves. The outer conditions apply to the given ids as well,
    // so one that is not served, or is a void notice, is left out. The limited query is wrapped in
    // its own SELECT because SQLite does not accept ORDER BY and LIMIT on one member of a UNION.
    const auto rows = handle.query(QStringLiteral("SELECT * FROM kitchen_orders WHERE status = 'served' AND COALESCE(is_void_notice, 0) = 0 AND id IN (")
            + byId
            + QStringLiteral("SELECT id FROM (SELECT id FROM kitchen_orders WHERE status = 'served' AND COALESCE(is_void_notice, 0) = 0 "
                             "ORDER BY created_at DESC LIMIT ?)) ORDER BY created_at DESC"),
        args);
    for (const QVariantMap& row : rows) {
        // Lines are read once per order, inside the same read transaction, so they match the order
        // rows selected above.
        std::vector<KitchenOrderItem> lines = kitchenItemsOf(handle, row.value(QStringLiteral("id")).toString());
        KitchenOrder order = KitchenOrder::fromMap(row, lines);
        order.items = std::move(lines);
        orders.append(std::move(order));
    }
    read.commit();
    return orders;
}
