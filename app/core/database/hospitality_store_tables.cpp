/*
 * Reads and writes floors and tables as whole records through fromMap and toMap, and changes
 * single columns with bound UPDATE statements. Writes use the writer connection; those made of
 * several statements hold one lease and one transaction, and signal only after the commit. The
 * message to the other stations is queued, not sent on the spot, and reads the plan afresh when
 * its turn comes. The single-record reads also serve the table moves, which call them with their
 * own transaction open.
 */
#include "core/database/hospitality_store.h"

#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"

#include <QSet>

#include "core/database/row_sql.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

// Floors and tables of the floor plan: whole-record saves, status changes, clearing after
// payment and the waiters' sections. Every write ends with the restaurant signal and the
// floor plan sent to the other stations.

void HospitalityStore::_broadcastTablesToMesh(const QStringList& changedTableIds)
{
    // Runs on a later step of the event loop: the caller's write has returned by then, and
    // what is stored at that moment is what goes out. The whole plan goes with the rows that
    // changed, for the screens that redraw from it.
    QMetaObject::invokeMethod(&_db, [this, changedTableIds] {
        // The lambda runs from the event loop, where no caller is left to catch an exception, so a
        // failure is logged here.
        try {
            QVariantList floors;
            // Inactive floors are included, so the receiver gets the full list and not just the
            // floors in use.
            for (const Floor& floor : getFloors(false))
                floors << floor.toMap();
            QVariantList tables;
            for (const RestaurantTable& table : getTables())
                tables << table.toMap();
            QVariantMap payload { { QStringLiteral("floors"), floors }, { QStringLiteral("tables"), tables } };
            // The key is left out when no table is named, as after saving or deleting a floor.
            if (!changedTableIds.isEmpty())
                payload.insert(QStringLiteral("changed_table_ids"), changedTableIds);
            _db.broadcastMeshEvent(QStringLiteral("TABLE_UPDATED"), payload);
        } catch (const std::exception& error) {
            kWarning("PosDatabase") << "Error broadcasting tables to mesh: " + QString::fromUtf8(error.what());
        } }, Qt::QueuedConnection);
}

// Floors come in their display order; activeOnly drops those not marked active.
QList<Floor> HospitalityStore::getFloors(bool activeOnly)
{
    const QString sql = activeOnly ? QStringLiteral("SELECT * FROM floors WHERE is_active = 1 ORDER BY order_index ASC")
                                   : QStringLiteral("SELECT * FROM floors ORDER BY order_index ASC");
    QList<Floor> floors;
    for (const QVariantMap& row : _db.writer()->query(sql))
        floors.append(Floor::fromMap(row));
    return floors;
}

// An unknown id gives nullopt, which the table moves turn into an empty floor name.
std::optional<Floor> HospitalityStore::getFloor(const QString& id)
{
    const auto rows = _db.writer()->query(QStringLiteral("SELECT * FROM floors WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return Floor::fromMap(rows.first());
}

// Without a floor id the tables of all floors are returned. This list goes through the reader
// connection, unlike the single-table read below.
QList<RestaurantTable> HospitalityStore::getTables(const std::optional<QString>& floorId)
{
    const auto rows = floorId
        ? _db.reader()->query(QStringLiteral("SELECT * FROM restaurant_tables WHERE floor_id = ? ORDER BY number_or_name ASC"), { *floorId })
        : _db.reader()->query(QStringLiteral("SELECT * FROM restaurant_tables ORDER BY number_or_name ASC"));
    QList<RestaurantTable> tables;
    for (const QVariantMap& row : rows)
        tables.append(RestaurantTable::fromMap(row));
    return tables;
}

// Reads through the writer connection because transferTable and mergeTables call it inside their
// transaction and base their sums and copies on the row as it stands there.
std::optional<RestaurantTable> HospitalityStore::getTable(const QString& id)
{
    const auto rows = _db.writer()->query(QStringLiteral("SELECT * FROM restaurant_tables WHERE id = ?"), { id });
    if (rows.isEmpty())
        return std::nullopt;
    return RestaurantTable::fromMap(rows.first());
}

// INSERT OR REPLACE swaps out an existing row with the same key instead of merging into it, so the
// record passed in must be complete. For a change to a few columns use updateTableStatus.
void HospitalityStore::saveTable(const RestaurantTable& table)
{
    insertRowMap(*_db.writer(), QStringLiteral("restaurant_tables"), table.toMap(), QStringLiteral("INSERT OR REPLACE"));
    _db.notifyRestaurantUpdated();
    _broadcastTablesToMesh({ table.id });
}

// Replaces the whole floor row in the same way. No table id is passed on, since no table row
// changes.
void HospitalityStore::saveFloor(const Floor& floor)
{
    insertRowMap(*_db.writer(), QStringLiteral("floors"), floor.toMap(), QStringLiteral("INSERT OR REPLACE"));
    _db.notifyRestaurantUpdated();
    _broadcastTablesToMesh();
}

void HospitalityStore::deleteTable(const QString& id)
{
    _db.writer()->execute(QStringLiteral("DELETE FROM restaurant_tables WHERE id = ?"), { id });
    _db.notifyRestaurantUpdated();
    // The deleted id is still named as changed, although the table no longer appears in the list
    // sent with it.
    _broadcastTablesToMesh({ id });
}

void HospitalityStore::deleteFloor(const QString& id)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        // Tables and floor go together, so a failure between the two deletes cannot leave a floor
        // stripped of its tables.
        Transaction txn(handle);
        handle.execute(QStringLiteral("DELETE FROM restaurant_tables WHERE floor_id = ?"), { id });
        handle.execute(QStringLiteral("DELETE FROM floors WHERE id = ?"), { id });
        txn.commit();
    }
    _db.notifyRestaurantUpdated();
    _broadcastTablesToMesh();
}

// Writes the status and whichever optional fields the change carries; columns not mentioned keep
// their value. Setting a table to free here therefore does not empty it, which is the work of
// clearTable.
void HospitalityStore::updateTableStatus(const QString& tableId, TableStatus status, const TableStatusChange& change)
{
    // Read before the update, because the seating time depends on the status the table is leaving.
    const std::optional<RestaurantTable> before = getTable(tableId);
    QStringList sets { QStringLiteral("status = ?") };
    QVariantList values { enumName(status) };
    // Adds the column and its value in one step, which keeps the placeholders and the bound values
    // in the same order. Occupying a free table with a guest count of 4 gives "status = ?,
    // guest_count = ?, seated_at = ?".
    const auto set = [&](const char* column, const QVariant& value) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        values << value;
    };
    if (change.orderId)
        set("active_order_id", *change.orderId);
    if (change.orderNumber)
        set("active_order_number", *change.orderNumber);
    if (change.total)
        set("total_amount", *change.total);
    if (change.guestCount)
        set("guest_count", *change.guestCount);
    if (change.waiter)
        set("waiter_name", *change.waiter);
    if (change.notes)
        set("notes", *change.notes);
    // Zero or a negative id is ignored, and the waiter id already stored stays.
    if (change.waiterId && *change.waiterId > 0)
        set("active_waiter_id", *change.waiterId);
    // The clock starts only for a new party: a table that was free, being cleaned, unknown or
    // without a valid time. Going back to occupied from kitchenSent or billRequested keeps the
    // time of arrival.
    if (status == TableStatus::occupied
        && (!before || !before->seatedAt.isValid() || before->status == TableStatus::free || before->status == TableStatus::paidCleaning))
        set("seated_at", IsoDateTime::toText(hospitalityNow()));
    // Goes last, as it fills the placeholder of the WHERE clause.
    values << tableId;
    // Column names above are our own constants; every value is bound.
    _db.writer()->update(QStringLiteral("UPDATE restaurant_tables SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"), values);
    _db.notifyRestaurantUpdated();
    _broadcastTablesToMesh({ tableId });
}

// Empties a table once its party is done. The waiter's section stays assigned, as the assigned
// columns are not touched.
void HospitalityStore::clearTable(const QString& tableId, bool cancelActiveKitchenOrders)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        handle.update(QStringLiteral("UPDATE restaurant_tables SET status = 'free', active_order_id = NULL, active_order_number = NULL, "
                                     "waiter_name = NULL, active_waiter_id = NULL, seated_at = NULL, notes = NULL, total_amount = 0.0, "
                                     "guest_count = 0 WHERE id = ?"),
            { tableId });
        // Removed in the same transaction as the reset, so a free table is not left with its old
        // tab.
        handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ?"), { tableId });
        txn.commit();
    }
    // Runs after the commit, as a step of its own: the table is already free when the kitchen
    // orders are cancelled.
    if (cancelActiveKitchenOrders)
        _db.kitchen().cancelKitchenOrdersForTable(tableId, QStringLiteral("Table libérée"));
    _db.notifyRestaurantUpdated();
    _db.notifyOpenTabsUpdated();
    // Stations learn about the tab from this event, since the floor plan sent next carries only
    // floors and tables.
    _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("table_id"), tableId } });
    _broadcastTablesToMesh({ tableId });
}

// Sets or clears the section waiter of several tables and returns how many rows were updated. The
// waiter of the party now seated is not changed.
int HospitalityStore::assignWaiterToTables(const QStringList& tableIds, std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    QStringList ids;
    QSet<QString> seen;
    for (const QString& raw : tableIds) {
        const QString id = raw.trimmed();
        // Trims, drops blanks and keeps the first of each id in order: " T1", "T1" and "" leave
        // just T1, so no table is counted twice.
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty())
        return 0;
    const QString name = waiterName.value_or(QString()).trimmed();
    // A positive id or a non-blank name is enough to assign. With neither, both columns are
    // written as null, which takes the tables out of their section.
    const bool assigning = (waiterId && *waiterId > 0) || !name.isEmpty();
    const QVariant idValue = assigning && waiterId ? QVariant(*waiterId) : QVariant();
    // A blank name is stored as null: id 7 with a blank name writes 7 and null.
    const QVariant nameValue = assigning && !name.isEmpty() ? QVariant(name) : QVariant();

    const ConnectionLease lease = _db.writer();

    SqliteConnection& handle = *lease;
    int changed = 0;
    {
        Transaction txn(handle);
        // An id that matches no table adds nothing to the count and does not stop the others.
        for (const QString& id : ids)
            changed += handle.update(QStringLiteral("UPDATE restaurant_tables SET assigned_waiter_id = ?, assigned_waiter_name = ? WHERE id = ?"), { idValue, nameValue, id });
        txn.commit();
    }
    // When no row matched there is nothing to redraw, so neither the signal nor the message is
    // sent.
    if (changed > 0) {
        _db.notifyRestaurantUpdated();
        _broadcastTablesToMesh(ids);
    }
    return changed;
}
