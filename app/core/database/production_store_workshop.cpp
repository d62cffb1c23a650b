/*
 * Keeps the workshop's repair orders with their lines, and the deposits taken on parts. Creating
 * and updating an order share one preparation step that settles ids, line ownership and the total
 * before anything is written; the order and its lines are then written in one transaction. Status
 * changes take a separate path, which also links the paying sale. Refunding a deposit changes its
 * state and, for cash, the open shift's figures together. Audit records and shift notifications
 * follow the writes they describe.
 */
#include "core/database/production_store.h"

#include "core/database/pos_database.h"
#include "core/database/fiscal_store.h"

#include <stdexcept>

#include <QHash>
#include <QUuid>

#include "utils/iso_date_time.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Keeps a given id, trimmed, and makes one only when it is blank: " OR-7 " gives "OR-7", while ""
// with the prefix "ORL-" gives "ORL-" followed by a new UUID.
QString givenOr(const QString& id, const char* prefix)
{
    const QString trimmed = id.trimmed();
    return trimmed.isEmpty() ? QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces) : trimmed;
}

// `table` is one of our own table names and the columns are a record's own keys.
void insertOrReplace(SqliteConnection& handle, const char* table, const QVariantMap& row)
{
    // Columns, marks and values are filled in one pass, so the nth mark binds the nth column's
    // value. A row with the keys id and status gives "(id, status) VALUES (?, ?)".
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    // On a key conflict SQLite deletes the old row and inserts this one, so a column missing from
    // the map falls back to its default instead of keeping its old value.
    handle.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                       .arg(QString::fromLatin1(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

} // namespace

// Runs two queries however many orders there are: the orders, newest first, then the lines of them
// all, which are grouped by order id in a hash and handed out while the orders are built.
QList<RepairOrder> ProductionStore::getRepairOrders()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM repair_orders ORDER BY created_at DESC"));
    if (rows.isEmpty())
        return {};
    QStringList ids;
    for (const QVariantMap& row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        // A row without an id is still returned below, but has no lines to look up.
        if (!id.isEmpty())
            ids << id;
    }
    QHash<QString, QList<RepairOrderLine>> linesByOrder;
    if (!ids.isEmpty()) {
        QStringList marks;
        QVariantList args;
        for (const QString& id : ids) {
            marks << QStringLiteral("?");
            args << id;
        }
        // Three orders give "IN (?, ?, ?)", with the ids bound as values. Ordering by rowid gives
        // the lines back in the order they were inserted, which is their order in the saved list.
        const QString sql = QStringLiteral("SELECT * FROM repair_order_lines WHERE repair_order_id IN (") + marks.join(QStringLiteral(", "))
            + QStringLiteral(") ORDER BY rowid");
        for (const QVariantMap& line : handle.query(sql, args))
            linesByOrder[line.value(QStringLiteral("repair_order_id")).toString()].append(RepairOrderLine::fromMap(line));
    }
    QList<RepairOrder> orders;
    // An order that has no entry in the hash gets an empty list of lines.
    for (const QVariantMap& row : rows)
        orders.append(RepairOrder::fromMap(row, linesByOrder.value(row.value(QStringLiteral("id")).toString())));
    return orders;
}

// Builds the copy that is both written and returned to the caller; the order passed in stays
// unchanged and the database is not touched.
RepairOrder ProductionStore::_prepareRepairOrder(const RepairOrder& order, const QString& id, const QString& ref, const QDateTime& now)
{
    RepairOrder stored = order;
    stored.id = id;
    stored.order_ref = ref;
    stored.updated_at = now;
    // Lines are tied to this order whatever order id they carried. A line that already has an id
    // keeps it, so saving an order again does not rename its lines.
    for (RepairOrderLine& line : stored.lines) {
        line.id = givenOr(line.id, "ORL-");
        line.repair_order_id = id;
    }
    // Lines, when there are some, decide the total; the estimate passed in counts only for an
    // order without lines. An estimate of 500 with lines of 120.50 and 79.50 is stored as 200. The
    // sum is rounded once, at the end, so rounding differences do not add up line by line.
    double estimate = order.estimated_total_ttc;
    if (!stored.lines.isEmpty()) {
        estimate = 0;
        for (const RepairOrderLine& line : stored.lines)
            estimate += line.lineTotalTtc();
    }
    stored.estimated_total_ttc = Rounding::roundTo(estimate, 2);
    return stored;
}

// Expects lines that went through _prepareRepairOrder, and a transaction opened by the caller, so
// that an order is never committed with half its lines.
void ProductionStore::_insertRepairOrderLinesInTxn(SqliteConnection& handle, const RepairOrder& order)
{
    for (const RepairOrderLine& line : order.lines)
        insertOrReplace(handle, "repair_order_lines", line.toMap());
}

RepairOrder ProductionStore::createRepairOrder(const RepairOrder& order)
{
    const QString id = givenOr(order.id, "OR-");
    const QDateTime now = QDateTime::currentDateTime();
    RepairOrder stored;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // The number is drawn on the same handle and inside the transaction, so it is taken
        // together with the order that uses it. A reference given by the caller is kept, trimmed,
        // and draws no number.
        const QString ref = order.order_ref.trimmed().isEmpty() ? _db.fiscal().nextMonotonicFiscalRefInTxn(handle, QStringLiteral("OR"))
                                                                : order.order_ref.trimmed();
        stored = _prepareRepairOrder(order, id, ref, now);
        insertOrReplace(handle, "repair_orders", stored.toDbMap());
        _insertRepairOrderLinesInTxn(handle, stored);
        transaction.commit();
    }
    // The audit comes after the commit, so a failed creation leaves no trace of an order that does
    // not exist. A missing or blank mechanic name is recorded as "Atelier".
    const QString mechanic = stored.mechanic_name ? stored.mechanic_name->trimmed() : QString();
    _db.recordAudit(QStringLiteral("repair_order_create"),
        QStringLiteral("Création OR ") + stored.order_ref + QStringLiteral(" — ") + stored.vehicle_plate + QStringLiteral(" (")
            + stored.customer_name + QStringLiteral(")"),
        mechanic.isEmpty() ? QStringLiteral("Atelier") : mechanic,
        { .amount = stored.computedTotalTtc(), .entityId = id, .entityType = QStringLiteral("repair_order") });
    return stored;
}

// Rewrites the order and its whole list of lines, and inserts the order if its id is unknown. The
// returned copy carries the status and linked sale found in the database, which can differ from
// those passed in.
RepairOrder ProductionStore::updateRepairOrder(const RepairOrder& order)
{
    const QString id = order.id.trimmed();
    if (id.isEmpty())
        throw std::invalid_argument("L'identifiant de l'ordre de réparation est requis.");
    // Unlike in createRepairOrder, the reference is taken as given and no new number is drawn.
    RepairOrder stored = _prepareRepairOrder(order, id, order.order_ref, QDateTime::currentDateTime());
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    // The status and the paying sale move only through the status update: a copy read before
    // another register billed the order must not reopen it to be billed again.
    const QList<QVariantMap> current
        = handle.query(QStringLiteral("SELECT status, linked_sale_id FROM repair_orders WHERE id = ? LIMIT 1"), { id });
    // With no stored row there is nothing to protect, and the caller's status and linked sale go
    // into the insert below.
    if (!current.isEmpty()) {
        const RepairOrder kept = RepairOrder::fromMap(current.first());
        stored.status = kept.status;
        stored.linked_sale_id = kept.linked_sale_id;
    }
    QVariantMap row = stored.toDbMap();
    QStringList assignments;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // The id selects the row and is not itself changed. The keys id, order_ref and status give
        // "order_ref = ?, status = ?".
        if (it.key() == QLatin1String("id"))
            continue;
        assignments << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    // The id is bound last, to the mark in the WHERE clause that follows the assignments. The row
    // is updated in place, so columns the record does not know keep their values; a count of 0
    // means there was no such row, and it is inserted.
    values << id;
    // The column names are the record's own keys.
    if (handle.update(QStringLiteral("UPDATE repair_orders SET ") + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
            values)
        == 0)
        insertOrReplace(handle, "repair_orders", row);
    // The old lines go before the new ones are written, so a line taken off the order disappears.
    // An empty list leaves the order without lines.
    handle.execute(QStringLiteral("DELETE FROM repair_order_lines WHERE repair_order_id = ?"), { id });
    _insertRepairOrderLinesInTxn(handle, stored);
    transaction.commit();
    return stored;
}

void ProductionStore::updateRepairOrderStatus(const QString& orderId, const QString& status, const std::optional<QString>& linkedSaleId)
{
    // In order: the table, the start of the audit text, the audit action, the user name recorded
    // and the entity type.
    _updateTradeOrderStatus({ "repair_orders", "Statut OR -> ", "repair_order_status", "Atelier", "repair_order" }, orderId, status, linkedSaleId);
}

// A blank id or status ends the call quietly, with no update and no audit record.
void ProductionStore::_updateTradeOrderStatus(const TradeOrderStatusAudit& audit, const QString& orderId, const QString& status,
    const std::optional<QString>& linkedSaleId)
{
    const QString id = orderId.trimmed();
    const QString newStatus = status.trimmed();
    if (id.isEmpty() || newStatus.isEmpty())
        return;
    const QString saleId = linkedSaleId ? linkedSaleId->trimmed() : QString();
    const QString nowIso = IsoDateTime::nowText();
    // The table name is one of our two constants, never outside input.
    const QString table = QString::fromLatin1(audit.table);
    // Without a sale id the linked_sale_id column is left out of the statement, so a link made
    // earlier survives a later status change.
    if (saleId.isEmpty())
        _db.writer()->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET status = ?, updated_at = ? WHERE id = ?"),
            { newStatus, nowIso, id });
    else
        _db.writer()->execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET status = ?, updated_at = ?, linked_sale_id = ? WHERE id = ?"),
            { newStatus, nowIso, saleId, id });
    // A status "done" with sale "V12" reads "Statut OR -> done (Vente V12)".
    QString details = QString::fromUtf8(audit.detailsPrefix) + newStatus;
    if (!saleId.isEmpty())
        details += QStringLiteral(" (Vente ") + saleId + QStringLiteral(")");
    _db.recordAudit(QString::fromLatin1(audit.action), details, QString::fromUtf8(audit.userName),
        { .entityId = id, .entityType = QString::fromLatin1(audit.entityType) });
}

QList<ConsigneDeposit> ProductionStore::getConsigneDeposits()
{
    QList<ConsigneDeposit> deposits;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM consigne_deposits ORDER BY created_at DESC")))
        deposits.append(ConsigneDeposit::fromMap(row));
    return deposits;
}

// Writes the deposit in a single statement and records it in the audit; no cash movement is
// created here.
ConsigneDeposit ProductionStore::createConsigneDeposit(const ConsigneDeposit& deposit)
{
    ConsigneDeposit stored = deposit;
    stored.id = givenOr(deposit.id, "CSG-");
    insertOrReplace(*_db.writer(), "consigne_deposits", stored.toMap());
    _db.recordAudit(QStringLiteral("consigne_create"),
        QStringLiteral("Consigne enregistrée : ") + stored.part_label + QStringLiteral(" (") + stored.customer_name + QStringLiteral(")"),
        QStringLiteral("Atelier"),
        { .amount = stored.deposit_amount_ttc, .entityId = stored.id, .entityType = QStringLiteral("consigne_deposit") });
    return stored;
}

// Throws for a blank id, an unknown deposit or one that is no longer held, and in those cases
// changes nothing. On success the deposit, the cash movement and the shift total are committed
// together.
ConsigneDeposit ProductionStore::refundConsigneDeposit(const QString& depositId, const std::optional<QString>& notes, const QString& cashierName,
    const QString& refundMethod)
{
    const QString id = depositId.trimmed();
    if (id.isEmpty())
        throw std::invalid_argument("L'identifiant de la consigne est requis.");
    // A blank method means cash. Lower case lets "Cash" pass the comparison that decides on the
    // cash movement.
    const QString method = refundMethod.trimmed().isEmpty() ? QStringLiteral("cash") : refundMethod.trimmed().toLower();
    const QString cashier = cashierName.trimmed().isEmpty() ? QStringLiteral("Atelier") : cashierName.trimmed();
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowIso = IsoDateTime::toText(now);
    bool shiftChanged = false;
    ConsigneDeposit deposit;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        Transaction transaction(handle);
        // Read inside the transaction, so the test and the change of status belong together: a
        // second refund of this deposit meets the new status and not the old one.
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM consigne_deposits WHERE id = ? LIMIT 1"), { id });
        if (rows.isEmpty())
            throw std::runtime_error(QStringLiteral("Consigne introuvable (%1).").arg(id).toStdString());
        deposit = ConsigneDeposit::fromMap(rows.first());
        if (!deposit.isHeld())
            throw std::runtime_error(
                QStringLiteral("Cette consigne ne peut pas être remboursée (statut actuel : %1).").arg(deposit.status).toStdString());
        deposit.status = QStringLiteral("returned_refunded");
        deposit.refund_method = method;
        // A blank note leaves the one already stored.
        if (notes && !notes->trimmed().isEmpty())
            deposit.notes = notes->trimmed();
        deposit.returned_at = now;
        insertOrReplace(handle, "consigne_deposits", deposit.toMap());
        // Only cash leaves the drawer: a refund by another method, or an amount that is not
        // positive, changes the deposit alone.
        if (method == QStringLiteral("cash") && Money::isPositive(deposit.deposit_amount_ttc)) {
            // Picks the latest open shift of this register; a NULL is_remote counts as local.
            // Without such a shift the refund still stands, with no movement written.
            const QString shiftId
                = handle.scalar(QStringLiteral("SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1")).toString();
            if (!shiftId.isEmpty()) {
                handle.execute(QStringLiteral("INSERT INTO cash_movements (id, shift_id, type, amount, reason, cashier_name, created_at) "
                                              "VALUES (?, ?, 'out', ?, ?, ?, ?)"),
                    { QUuid::createUuid().toString(QUuid::WithoutBraces), shiftId, deposit.deposit_amount_ttc,
                        QStringLiteral("Remboursement consigne : ") + deposit.part_label + QStringLiteral(" (") + deposit.customer_name
                            + QStringLiteral(")"),
                        cashier, nowIso });
                // The shift's total moves with the movement row, so the two agree. COALESCE is
                // needed because NULL plus an amount is NULL in SQL: an unset cash_out and a
                // deposit of 30 give 30.
                handle.execute(QStringLiteral("UPDATE shifts SET cash_out = COALESCE(cash_out, 0) + ? WHERE id = ?"),
                    { deposit.deposit_amount_ttc, shiftId });
                shiftChanged = true;
            }
        }
        transaction.commit();
    }
    if (shiftChanged)
        _db.notifyShiftUpdated();
    _db.recordAudit(QStringLiteral("consigne_refund"),
        QStringLiteral("Restitution consigne ") + deposit.part_label + QStringLiteral(" (") + deposit.customer_name + QStringLiteral(") — mode: ")
            + method,
        cashier, { .amount = deposit.deposit_amount_ttc, .entityId = id, .entityType = QStringLiteral("consigne_deposit") });
    return deposit;
}
