/*
 * Moves a whole check in the SQLite store: its table row, open tab, live kitchen tickets and
 * running billiard session change together under one writer lease. The two table moves read both
 * tables again inside the transaction, refuse with a TableMoveException, and write only after the
 * last refusal. The hand-over rewrites just the waiter's name and id. Signals to the local screens
 * and the message to the other stations go out once the commit is done, so whoever reads the store
 * again on hearing them finds the finished move.
 */
#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

// Moves of a running table check as a whole: transfer to a free table, merge into another
// table, hand-over to another waiter. Every move is one transaction, so no station ever sees
// half of one.

namespace {

// A condition to append after "AND". It holds only ANDed terms, so it needs no parentheses; adding
// an OR here would let the updates below reach tickets of other tables.
const QString kLiveKitchen = QStringLiteral("status != 'served' AND status != 'cancelled'");
// Also appended after "AND". A paused session counts as running, so it blocks a move or follows
// its table just like one that is being played.
const QString kRunningSession = QStringLiteral("status IN ('active', 'running', 'paused')");

// Orders the statuses by how far a party has got, for mergeTables to keep the more advanced of
// two. Only the order of the numbers matters, not their distance.
int statusRank(TableStatus status)
{
    switch (status) {
    case TableStatus::billRequested:
        return 4;
    case TableStatus::kitchenSent:
        return 3;
    case TableStatus::occupied:
        return 2;
    case TableStatus::paidCleaning:
        return 1;
    case TableStatus::free:
        return 0;
    }
    // Reached only by a value outside the cases above, which then ranks with a free table.
    return 0;
}

// Text that does not parse, or that parses to something other than an array, gives an empty list,
// so callers can count or append without checking.
QVariantList jsonArray(const QVariant& text)
{
    bool ok = false;
    const QVariant parsed = JsonText::parse(text.toString().toUtf8(), &ok);
    return ok && parsed.typeId() == QMetaType::QVariantList ? parsed.toList() : QVariantList();
}

// An absent value becomes an invalid QVariant, which keeps "nothing stored" distinct from an empty
// text when a row is copied.
QVariant optionalText(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Compares the ids exactly and throws before anything is written. Both moves call it with the ids
// of the rows they loaded.
void refuseSameTable(const QString& a, const QString& b)
{
    if (a == b)
        throw TableMoveException(QStringLiteral("Impossible de déplacer une table sur elle-même."));
}

// Takes the caller's connection so that the count is made inside the transaction already open
// there.
bool hasRunningSession(SqliteConnection& handle, const QString& tableId)
{
    return handle.scalar(QStringLiteral("SELECT COUNT(*) FROM billiard_sessions WHERE table_id = ? AND ") + kRunningSession, { tableId }).toLongLong() > 0;
}

} // namespace

void HospitalityStore::sendSnapshotAfterMove()
{
    // Sent by the master, this is what every station follows. A secondary till's snapshot is only
    // a request for the master's: its floor plan has the master make the move instead (and
    // stores the master's answer), so that no move of its own is taken back.
    // The move has committed; a snapshot that cannot be built must not make it look failed.
    try {
        // The snapshot is built here, after the commit, so it carries the move just made.
        _db.broadcastMeshEvent(QStringLiteral("SNAPSHOT_SYNC"), buildMeshSnapshot(false));
    } catch (const std::exception& error) {
        // Only logged: the caller goes on to return true, since the data is already stored.
        kWarning("PosDatabase") << "Error broadcasting snapshot after a table move: " + QString::fromUtf8(error.what());
    }
}

// Returns false when either table is unknown, throws when the move is refused, and returns true
// once it is committed. In the first two cases nothing has been written yet. The steps are: check
// the target, copy the table row, empty the source, then bring over the tab, the tickets and the
// session.
bool HospitalityStore::transferTable(const QString& fromTableId, const QString& toTableId)
{
    // Taken once, so the tab and the session carry the same update time.
    const QString now = IsoDateTime::toText(hospitalityNow());
    // Declared outside the transaction block because the billiard signal is decided after it.
    bool sessionMoved = false;

    // The lease lives until the method returns, beyond the transaction block, and the reference
    // taken from it is valid only that long.
    const ConnectionLease lease = _db.writer();

    SqliteConnection& handle = *lease;
    {
        // The block ends the transaction before any signal is sent. Leaving it early, by return or
        // exception, skips the commit.
        Transaction txn(handle);
        // Both tables are read inside the move: what another station wrote to the source
        // meanwhile (a total, a party's covers) goes to the target instead of an older copy.
        const auto source = getTable(fromTableId);
        const auto target = getTable(toTableId);
        if (!source || !target)
            return false;
        refuseSameTable(source->id, target->id);
        const auto targetFloor = getFloor(target->floorId);
        // A table whose floor is not found still moves; the floor name written to its tab and
        // tickets is then empty.
        const QString floorName = targetFloor ? targetFloor->name : QString();
        // Only a free table takes a transfer: a party seated there (covers, notes, waiter), even
        // before anything is ordered, would vanish from the floor plan. Read again inside the
        // move, as another station may have seated it meanwhile.
        const QList<QVariantMap> targetRow = handle.query(
            QStringLiteral("SELECT status, guest_count, seated_at, waiter_name, notes, active_order_id FROM restaurant_tables WHERE id = ? LIMIT 1"),
            { target->id });
        // Tells whether a column holds real content: a missing column, NULL and blank text all
        // count as absent, so notes made of spaces do not block a transfer.
        const auto present = [&](const char* column) {
            const QVariant value = targetRow.isEmpty() ? QVariant() : targetRow.first().value(QString::fromLatin1(column));
            return value.isValid() && !value.isNull() && !value.toString().trimmed().isEmpty();
        };
        // The status alone is not enough: a row marked free with guest_count 2 is still refused.
        // The test for an empty result comes first because first() needs at least one row.
        const bool targetFree = !targetRow.isEmpty()
            && tableStatusFromString(targetRow.first().value(QStringLiteral("status")).toString()) == TableStatus::free
            && targetRow.first().value(QStringLiteral("guest_count")).toLongLong() <= 0 && !present("seated_at") && !present("waiter_name")
            && !present("notes") && !present("active_order_id");
        if (!targetFree)
            throw TableMoveException(QStringLiteral("La table ") + target->name + QStringLiteral(" est occupée : choisissez une table libre ou fusionnez les tables."));
        // A check with lines on the target would be deleted below: the staff must settle or
        // merge it instead.
        for (const QVariantMap& row : handle.query(QStringLiteral("SELECT items_json FROM open_order_tabs WHERE table_id = ?"), { target->id })) {
            // A tab with an empty list does not block the transfer; it is removed further down.
            if (!jsonArray(row.value(QStringLiteral("items_json"))).isEmpty())
                throw TableMoveException(QStringLiteral("La table ") + target->name + QStringLiteral(" a déjà une commande en cours : fusionnez les tables."));
        }
        // Asked before the updates, while the session still carries the source's id, and kept for
        // the session step below.
        const bool sourceSession = hasRunningSession(handle, source->id);
        // Two running sessions would both end up under the target's id, with no way left to tell
        // them apart by table.
        if (sourceSession && hasRunningSession(handle, target->id))
            throw TableMoveException(QStringLiteral("Impossible de fusionner deux tables ayant chacune une session billard active."));

        // The values come from the source as loaded above. The section columns
        // (assigned_waiter_id, assigned_waiter_name) are not copied, since a section belongs to
        // the table and not to the party.
        handle.update(QStringLiteral("UPDATE restaurant_tables SET status = ?, active_order_id = ?, active_order_number = ?, waiter_name = ?, "
                                     "active_waiter_id = ?, seated_at = ?, total_amount = ?, guest_count = ?, notes = ? WHERE id = ?"),
            { enumName(source->status), optionalText(source->activeOrderId), optionalText(source->activeOrderNumber), optionalText(source->waiterName),
                source->activeWaiterId ? QVariant(*source->activeWaiterId) : QVariant(), IsoDateTime::toVariant(source->seatedAt), source->totalAmount,
                source->guestCount, optionalText(source->notes), target->id });
        // Empties everything that belongs to the party and leaves the source's section assignment
        // as it was.
        handle.update(QStringLiteral("UPDATE restaurant_tables SET status = 'free', active_order_id = NULL, active_order_number = NULL, "
                                     "waiter_name = NULL, active_waiter_id = NULL, seated_at = NULL, notes = NULL, total_amount = 0.0, "
                                     "guest_count = 0 WHERE id = ?"),
            { source->id });
        // Must run before the next update: once the source's tab carries the target's id, this
        // delete would remove it too.
        handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ?"), { target->id });
        // The tab row itself is kept, with its id, lines and part payments; only its place and
        // title change.
        handle.update(QStringLiteral("UPDATE open_order_tabs SET table_id = ?, table_name = ?, floor_name = ?, title = ?, updated_at = ? WHERE table_id = ?"),
            { target->id, target->name, floorName, QStringLiteral("Table ") + target->name, now, source->id });
        // Only live tickets follow. Served and cancelled ones keep the table they were made for.
        // The order number shown to the kitchen becomes the target table's name.
        handle.update(QStringLiteral("UPDATE kitchen_orders SET table_id = ?, table_name = ?, floor_name = ?, order_number = ? WHERE table_id = ? AND ") + kLiveKitchen,
            { target->id, target->name, floorName, target->name, source->id });
        // A leisure table's running session follows its check, or the time played would be
        // billed to a table nobody sits at.
        if (sourceSession) {
            handle.update(QStringLiteral("UPDATE billiard_sessions SET table_id = ?, table_name = ?, floor_name = ?, updated_at = ? WHERE table_id = ? AND ") + kRunningSession,
                { target->id, target->name, floorName, now, source->id });
            sessionMoved = true;
        }
        txn.commit();
    }
    // After the commit, so that a screen reloading on these signals does not read the state before
    // the move.
    _db.notifyRestaurantUpdated();
    _db.notifyOpenTabsUpdated();
    _db.notifyKdsUpdated();
    if (sessionMoved)
        _db.notifyBilliardUpdated();
    sendSnapshotAfterMove();
    return true;
}

// Joins the source's party to the target's and frees the source. Sums and joined notes are worked
// out from the two loaded rows, written to the target, then the checks are joined and the tickets
// moved. Returns false for an unknown table and throws for a refused merge, in both cases before
// any write.
bool HospitalityStore::mergeTables(const QString& sourceTableId, const QString& targetTableId)
{
    const QString now = IsoDateTime::toText(hospitalityNow());
    bool sessionMoved = false;

    const ConnectionLease lease = _db.writer();

    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        // The figures summed below are read inside the move: read before it, a total or covers
        // another station wrote in between would be overwritten with the older sum.
        const auto source = getTable(sourceTableId);
        const auto target = getTable(targetTableId);
        if (!source || !target)
            return false;
        // Merging a table into itself would append its check to itself and then delete it.
        refuseSameTable(source->id, target->id);
        const auto targetFloor = getFloor(target->floorId);
        const QString floorName = targetFloor ? targetFloor->name : QString();
        const bool sourceSession = hasRunningSession(handle, source->id);
        // Refused only when both tables have a session. With one on the source it moves over; with
        // one on the target it stays as it is.
        if (sourceSession && hasRunningSession(handle, target->id))
            throw TableMoveException(QStringLiteral("Impossible de fusionner deux tables ayant chacune une session billard active."));
        if (sourceSession) {
            handle.update(QStringLiteral("UPDATE billiard_sessions SET table_id = ?, table_name = ?, floor_name = ?, updated_at = ? WHERE table_id = ? AND ") + kRunningSession,
                { target->id, target->name, floorName, now, source->id });
            sessionMoved = true;
        }

        // The higher rank wins and a tie keeps the target's status. Source billRequested (4) on
        // target occupied (2) gives billRequested; source occupied on target kitchenSent (3)
        // leaves kitchenSent. Two free tables give occupied, since the target does not come out of
        // a merge as free.
        TableStatus status = target->status;
        if (statusRank(source->status) > statusRank(target->status))
            status = source->status;
        else if (status == TableStatus::free)
            status = TableStatus::occupied;
        // Plain sums: 40.00 with 2 guests on the target and 25.50 with 3 on the source give 65.50
        // and 5 guests.
        const double total = target->totalAmount + source->totalAmount;
        const qint64 guests = target->guestCount + source->guestCount;
        QStringList noteParts;
        // The target's notes come first, and a missing or empty one adds no separator: "window"
        // and "allergy" become "window | allergy", while one alone stays unchanged.
        for (const auto& notes : { target->notes, source->notes }) {
            if (notes && !notes->isEmpty())
                noteParts << *notes;
        }
        // Null when neither table has notes; the joined check below relies on that to fall back on
        // its own.
        const QVariant joinedNotes = noteParts.isEmpty() ? QVariant() : QVariant(noteParts.join(QStringLiteral(" | ")));
        // The target's time is kept even if the source sat down earlier. The source's is used when
        // the target has none, and the present time when neither has one.
        const QString seatedAt = target->seatedAt.isValid() ? IsoDateTime::toText(target->seatedAt)
            : source->seatedAt.isValid()                     ? IsoDateTime::toText(source->seatedAt)
                                                             : now;
        handle.update(QStringLiteral("UPDATE restaurant_tables SET status = ?, total_amount = ?, guest_count = ?, notes = ?, seated_at = ? WHERE id = ?"),
            { enumName(status), total, guests, joinedNotes, seatedAt, target->id });

        // Gives one tab row of the table, or nothing when it has none, which selects the branch
        // below.
        const auto firstCheck = [&](const QString& tableId) -> std::optional<QVariantMap> {
            const auto rows = handle.query(QStringLiteral("SELECT * FROM open_order_tabs WHERE table_id = ? LIMIT 1"), { tableId });
            return rows.isEmpty() ? std::nullopt : std::optional<QVariantMap>(rows.first());
        };
        // A missing or NULL version counts as 1, so the written version is 2; a stored 4 becomes
        // 5.
        const auto versionOf = [](const QVariantMap& check) {
            const QVariant value = check.value(QStringLiteral("tab_version"));
            return (value.isNull() ? 1 : value.toLongLong()) + 1;
        };
        // Both checks are read before either is changed, as the joined row needs the contents of
        // the two.
        const auto sourceCheck = firstCheck(source->id);
        const auto targetCheck = firstCheck(target->id);
        if (sourceCheck && targetCheck) {
            // Target lines first, source lines after them: 3 and 2 lines give 5. Equal articles
            // stay on separate lines.
            QVariantList items = jsonArray(targetCheck->value(QStringLiteral("items_json")));
            items.append(jsonArray(sourceCheck->value(QStringLiteral("items_json"))));
            // Money already paid on either check stays counted: 10.00 and 5.00 give 15.00.
            const double paid = targetCheck->value(QStringLiteral("paid_partial_amount")).toDouble() + sourceCheck->value(QStringLiteral("paid_partial_amount")).toDouble();
            const QVariant notes = joinedNotes.isNull() ? targetCheck->value(QStringLiteral("notes")) : joinedNotes;
            handle.update(QStringLiteral("UPDATE open_order_tabs SET items_json = ?, guest_count = ?, paid_partial_amount = ?, notes = ?, tab_version = ?, updated_at = ? WHERE id = ?"),
                { JsonText::writeString(items), guests, paid, notes, versionOf(*targetCheck), now, targetCheck->value(QStringLiteral("id")) });
            // The source's lines now live in the target's check; leaving this row would keep them
            // on two checks.
            handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ?"), { source->id });
        } else if (sourceCheck) {
            // With no check on the target there is nothing to join, so the source's row is moved
            // over, keeping its lines, part payments and id.
            handle.update(QStringLiteral("UPDATE open_order_tabs SET table_id = ?, table_name = ?, floor_name = ?, title = ?, guest_count = ?, tab_version = ?, updated_at = ? WHERE id = ?"),
                { target->id, target->name, floorName, QStringLiteral("Table ") + target->name, guests, versionOf(*sourceCheck), now, sourceCheck->value(QStringLiteral("id")) });
        }

        // The source's figures are already in the target's row by now, so resetting them loses
        // nothing.
        handle.update(QStringLiteral("UPDATE restaurant_tables SET status = 'free', active_order_id = NULL, active_order_number = NULL, "
                                     "waiter_name = NULL, seated_at = NULL, notes = NULL, total_amount = 0.0, guest_count = 0 WHERE id = ?"),
            { source->id });
        handle.update(QStringLiteral("UPDATE kitchen_orders SET table_id = ?, table_name = ?, floor_name = ?, order_number = ? WHERE table_id = ? AND ") + kLiveKitchen,
            { target->id, target->name, floorName, target->name, source->id });
        txn.commit();
    }
    _db.notifyRestaurantUpdated();
    _db.notifyOpenTabsUpdated();
    _db.notifyKdsUpdated();
    if (sessionMoved)
        _db.notifyBilliardUpdated();
    sendSnapshotAfterMove();
    return true;
}

// Puts another waiter on a table without moving anything. A blank id, a blank name or an unknown
// table returns false before any write. The name is required, the id is optional.
bool HospitalityStore::transferTableOwner(const QString& tableId, bool alsoSection, std::optional<qint64> waiterId, const QString& waiterName)
{
    const QString id = tableId.trimmed();
    const QString name = waiterName.trimmed();
    if (id.isEmpty() || name.isEmpty() || !getTable(id))
        return false;
    // Only ids from 1 up are stored: 7 stays 7, while 0 or no id is written as null, leaving the
    // waiter known by name alone.
    const QVariant storedId = waiterId && *waiterId >= 1 ? QVariant(*waiterId) : QVariant();
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction txn(handle);
        // With alsoSection the table's lasting assignment changes too; otherwise only the party
        // now seated gets the new waiter.
        if (alsoSection)
            handle.update(QStringLiteral("UPDATE restaurant_tables SET waiter_name = ?, active_waiter_id = ?, assigned_waiter_id = ?, assigned_waiter_name = ? WHERE id = ?"),
                { name, storedId, storedId, name, id });
        else
            handle.update(QStringLiteral("UPDATE restaurant_tables SET waiter_name = ?, active_waiter_id = ? WHERE id = ?"), { name, storedId, id });
        // Live tickets take the new name, while served and cancelled ones keep the waiter they
        // had.
        handle.update(QStringLiteral("UPDATE kitchen_orders SET server_name = ? WHERE table_id = ? AND ") + kLiveKitchen, { name, id });
        txn.commit();
    }
    _db.notifyRestaurantUpdated();
    _db.notifyKdsUpdated();
    _broadcastTablesToMesh({ id });
    return true;
}
