#include "core/database/people_store.h"

#include "core/database/pos_database.h"

#include "core/database/like_pattern.h"
#include "core/database/row_update_sql.h"
#include "core/database/sync_queue_store.h"
#include "core/utils/western_digits.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

// Separators a phone number is written with; the two sets of Arabic digits are read as the
// western digits they stand for.
const char16_t kPhoneSeparators[] = u" .-/()\u00A0\u202F";

// The digits of `text` when it reads as a phone number or an ICE (digits, separators and a
// leading "+"), else nothing.
QString phoneDigits(const QString& text)
{
    QString digits;
    for (const QChar raw : text) {
        const QChar c = westernDigit(raw);
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'+' && digits.isEmpty())
            digits += c;
        else if (!QStringView(kPhoneSeparators).contains(c))
            return QString();
    }
    return digits.size() >= 2 ? digits : QString();
}

// The same reading of a stored column in SQL: only our own constants go into the text.
QString phoneDigitsSql(const QString& column)
{
    QString sql = column;
    for (const QChar separator : QStringView(kPhoneSeparators))
        sql = QStringLiteral("REPLACE(%1, '%2', '')").arg(sql, QString(separator));
    for (const char16_t base : kArabicDigitZeros)
        for (int d = 0; d < 10; ++d)
            sql = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(sql, QString(QChar(char16_t(base + d)))).arg(d);
    return sql;
}


// What one remap rewrites. Table and column names are our own constants.
struct RemapPlan {
    const char* entity;                 // sync_queue.entity_type of the record itself
    const char* identityTable;
    QList<std::pair<const char*, const char*>> strictColumns;   // a failure aborts the remap
    QList<std::pair<const char*, const char*>> tolerantColumns; // skipped where the table or column is missing
    QStringList payloadTypes;
    const char* payloadKey;
};

bool hasColumn(SqliteConnection& handle, const char* table, const char* column)
{
    return handle.columnNames(QLatin1String(table)).contains(QLatin1String(column));
}

// Any failure reaches the caller, whose transaction then undoes the whole remap.
void remapInTransaction(SqliteConnection& handle, const RemapPlan& plan, qint64 oldId, qint64 newId)
{
    const QString table = QLatin1String(plan.identityTable);
    if (handle.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(table), { newId }).isValid())
        handle.execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), { oldId });
    else
        handle.execute(QStringLiteral("UPDATE OR IGNORE %1 SET id = ? WHERE id = ?").arg(table), { newId, oldId });

    const auto rewrite = [&](const std::pair<const char*, const char*>& column) {
        handle.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(QLatin1String(column.first), QLatin1String(column.second)),
            { newId, oldId });
    };
    for (const auto& column : plan.strictColumns)
        rewrite(column);
    for (const auto& column : plan.tolerantColumns) {
        if (hasColumn(handle, column.first, column.second))
            rewrite(column);
    }

    if (hasColumn(handle, "sync_queue", "payload")) {
        handle.execute(QStringLiteral("UPDATE sync_queue SET local_id = ? WHERE entity_type = ? AND local_id = ?"),
            { QString::number(newId), QLatin1String(plan.entity), QString::number(oldId) });
        QStringList marks;
        QVariantList args;
        for (const QString& type : plan.payloadTypes) {
            marks << QStringLiteral("?");
            args << type;
        }
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT id, entity_type, payload FROM sync_queue WHERE entity_type IN (%1) "
                                                                    "AND status IN ('pending', 'failed')")
                                                         .arg(marks.join(QStringLiteral(", "))),
            args);
        const QString key = QLatin1String(plan.payloadKey);
        for (const QVariantMap& row : rows) {
            // A payload that is not a JSON object is left as it is.
            const QString text = row.value(QStringLiteral("payload")).toString();
            bool ok = true;
            const QVariant parsed = text.trimmed().isEmpty() ? QVariant(QVariantMap()) : JsonText::parse(text.toUtf8(), &ok);
            if (!ok || parsed.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap payload = parsed.toMap();
            bool changed = false;
            if (row.value(QStringLiteral("entity_type")).toString() == QLatin1String(plan.entity)
                && MapValues::idMatches(payload.value(QStringLiteral("id")), oldId)) {
                payload.insert(QStringLiteral("id"), newId);
                changed = true;
            }
            if (MapValues::idMatches(payload.value(key), oldId)) {
                payload.insert(key, newId);
                changed = true;
            }
            if (changed)
                handle.execute(QStringLiteral("UPDATE sync_queue SET payload = ? WHERE id = ?"),
                    { JsonText::writeString(payload), row.value(QStringLiteral("id")) });
        }
    }
}

const RemapPlan kSupplierPlan {
    "supplier", "suppliers", { { "products", "supplier_id" } }, { { "product_returns", "supplier_id" } },
    { QStringLiteral("supplier"), QStringLiteral("product"), QStringLiteral("product_return") }, "supplier_id",
};

const RemapPlan kCustomerPlan {
    "customer", "customers", { { "sales", "customer_id" } },
    // An open check keeps its customer too: left on the old id, it came back at the next reload
    // with a customer no row holds, and a credit payment then booked the debt on no one.
    // So do the cake and repair orders booked for it: their ticket is charged to that customer.
    // And its points journal: a ticket cancelled later takes its points back from whom the
    // journal names.
    { { "product_returns", "customer_id" }, { "parked_orders", "customer_id" }, { "customer_vehicles", "customer_id" },
        { "open_order_tabs", "customer_id" }, { "cake_orders", "customer_id" }, { "repair_orders", "customer_id" },
        { "consigne_deposits", "customer_id" }, { "loyalty_transactions", "customer_id" } },
    { QStringLiteral("customer"), QStringLiteral("credit_payment"), QStringLiteral("sale"), QStringLiteral("product_return") },
    "customer_id",
};

QList<Customer> customersOf(const QList<QVariantMap>& rows)
{
    QList<Customer> customers;
    customers.reserve(rows.size());
    for (const QVariantMap& row : rows)
        customers.append(Customer::fromMap(row));
    return customers;
}

} // namespace

PeopleStore::PeopleStore(PosDatabase& db)
    : _db(db)
{
}

QList<Supplier> PeopleStore::getSuppliers()
{
    QList<Supplier> suppliers;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM suppliers ORDER BY name ASC")))
        suppliers.append(Supplier::fromMap(row));
    return suppliers;
}

int PeopleStore::updateSupplier(const Supplier& supplier)
{
    return updateRowMap(*_db.writer(), QStringLiteral("suppliers"), supplier.toMap(), supplier.id);
}

int PeopleStore::deleteSupplier(qint64 supplierId)
{
    return _db.writer()->update(QStringLiteral("DELETE FROM suppliers WHERE id = ?"), { supplierId });
}

std::optional<Customer> PeopleStore::getCustomerById(qint64 customerId)
{
    const QList<QVariantMap> rows = _db.writer()->query(QStringLiteral("SELECT * FROM customers WHERE id = ? LIMIT 1"), { customerId });
    if (rows.isEmpty())
        return std::nullopt;
    return Customer::fromMap(rows.first());
}

int PeopleStore::updateCustomer(const Customer& customer)
{
    return updateRowMap(*_db.writer(), QStringLiteral("customers"), customer.toMap(), customer.id);
}

int PeopleStore::deleteCustomer(qint64 customerId)
{
    return _db.writer()->update(QStringLiteral("DELETE FROM customers WHERE id = ?"), { customerId });
}

bool PeopleStore::updateSupplierIdInDatabase(qint64 oldId, qint64 newId)
{
    if (oldId == newId || oldId <= 0 || newId <= 0)
        return true;
    try {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction transaction(handle);
        remapInTransaction(handle, kSupplierPlan, oldId, newId);
        transaction.commit();
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "updateSupplierIdInDatabase(" << oldId << "->" << newId << ") a échoué :" << error.what();
        return false;
    }
    return true;
}

bool PeopleStore::updateCustomerIdInSales(qint64 oldId, qint64 newId)
{
    if (oldId == newId || oldId <= 0 || newId <= 0)
        return true;
    try {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction transaction(handle);
        // The points a customer earned while offline are ours, not the ERP's: when the ERP
        // record already exists they move onto it instead of vanishing with the temporary row.
        const QVariant points = handle.scalar(QStringLiteral("SELECT loyalty_points FROM customers WHERE id = ?"), { oldId });
        if (MapValues::number(points).value_or(0) != 0)
            handle.execute(QStringLiteral("UPDATE customers SET loyalty_points = COALESCE(loyalty_points, 0) + ? WHERE id = ?"),
                { points, newId });
        remapInTransaction(handle, kCustomerPlan, oldId, newId);
        // Noted before the commit: a sale waiting for the writer meanwhile finds it as it starts.
        if (oldId >= PosDatabase::kFirstTempEntityId) {
            const std::lock_guard<std::mutex> lock(_renamedMutex);
            _renamedTemporaryIds.insert(oldId);
        }
        transaction.commit();
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "updateCustomerIdInSales(" << oldId << "->" << newId << ") a échoué :" << error.what();
        return false;
    }
    _db.notifyCustomerIdRemapped(oldId, newId);
    return true;
}

bool PeopleStore::wasRenamedFromTemporaryId(qint64 id) const
{
    const std::lock_guard<std::mutex> lock(_renamedMutex);
    return _renamedTemporaryIds.contains(id);
}

QList<Customer> PeopleStore::getCustomers(const QString& search)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QString term = search.trimmed();
    if (term.isEmpty())
        return customersOf(handle.query(QStringLiteral("SELECT * FROM customers ORDER BY name ASC")));
    // What the cashier types matches literally: the wildcards of LIKE and the escape character
    // itself are escaped, and the text is bound, never spliced into the statement.
    const QString pattern = literalContainsPattern(term);
    QString where = QStringLiteral("name LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\' OR ice LIKE ? ESCAPE '\\'");
    QVariantList args{ pattern, pattern, pattern };
    // A number is found however its digits were written, here or when it was stored: with
    // spaces, dots or dashes, or on an Arabic keyboard. Missed, the cashier creates the same
    // customer a second time.
    const QString digits = phoneDigits(term);
    if (!digits.isEmpty()) {
        const QString digitsPattern = literalContainsPattern(digits);
        where += QStringLiteral(" OR %1 LIKE ? OR ice LIKE ?").arg(phoneDigitsSql(QStringLiteral("phone")));
        args << digitsPattern << digitsPattern;
    }
    return customersOf(handle.query(QStringLiteral("SELECT * FROM customers WHERE %1 ORDER BY name ASC").arg(where), args));
}

Supplier PeopleStore::createLocalSupplier(const Supplier& draft)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Supplier supplier = draft;
    {
        // The row and its queue item together: a supplier the ERP never hears of, or a queued
        // create for a supplier that is not stored, would both be lost work.
        Transaction transaction(handle);
        _db._createSuppliersTableIfNotExists(handle);
        supplier.id = PosDatabase::freeTempEntityId(handle, QStringLiteral("suppliers"));
        const auto orNull = [](const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); };
        handle.execute(QStringLiteral("INSERT INTO suppliers (id, name, phone, email, address, town, ice, code_fournisseur) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { supplier.id, supplier.name, orNull(supplier.phone), orNull(supplier.email), orNull(supplier.address),
                orNull(supplier.town), orNull(supplier.ice), orNull(supplier.code_fournisseur) });
        _db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("supplier"), supplier.toMap(), supplier.id);
        transaction.commit();
    }
    return supplier;
}
