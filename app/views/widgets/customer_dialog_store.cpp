#include "views/widgets/customer_dialog_store.h"

#include <algorithm>

#include <QVariantMap>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/sync_queue_store.h"
#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"

namespace {

QVariant textOrNull(const std::optional<QString>& t)
{
    return t ? QVariant(*t) : QVariant();
}

QVariantMap syncPayload(const Customer& c)
{
    return {
        { QStringLiteral("id"), c.id },
        { QStringLiteral("name"), c.name },
        { QStringLiteral("phone"), textOrNull(c.phone) },
        { QStringLiteral("email"), textOrNull(c.email) },
        { QStringLiteral("address"), textOrNull(c.address) },
        { QStringLiteral("town"), textOrNull(c.town) },
        { QStringLiteral("ice"), textOrNull(c.ice) },
        { QStringLiteral("is_particulier"), c.isParticulier },
    };
}

} // namespace

CustomerDialogStore::CustomerDialogStore(PosDatabase& database)
    : _database(database)
{
}

QList<Customer> CustomerDialogStore::search(const QString& text)
{
    return _database.people().getCustomers(text);
}

Customer CustomerDialogStore::createCustomer(const CustomerDraft& draft)
{
    const ConnectionLease lease = _database.writer();
    SqliteConnection& handle = *lease;
    // The next temporary id, allocated and written in one transaction so that two creations
    // never share one.
    Transaction transaction(handle);
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT MAX(id) AS last FROM customers WHERE id >= ?"), { kFirstTemporaryId });
    qint64 id = kFirstTemporaryId;
    if (!rows.isEmpty() && !rows.first().value(QStringLiteral("last")).isNull())
        id = std::max(id, rows.first().value(QStringLiteral("last")).toLongLong() + 1);
    Customer c;
    c.id = id;
    c.name = draft.name.trimmed();
    c.phone = draft.phone;
    c.address = draft.address;
    c.town = draft.town.value_or(QString());
    c.ice = draft.ice;
    c.isParticulier = draft.isParticulier;
    insertRowMap(handle, QStringLiteral("customers"), c.toMap());
    transaction.commit();
    QVariantMap payload = syncPayload(c);
    payload.insert(QStringLiteral("email"), QVariant());
    _database.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), payload, c.id);
    return c;
}

void CustomerDialogStore::updateLocalTerms(const Customer& customer)
{
    _database.people().updateCustomer(customer);
}

Customer CustomerDialogStore::updateCustomerAndSync(const Customer& customer)
{
    QVariantMap edited = customer.toMap();
    for (const char* kept : { "outstanding_balance", "loyalty_points", "email" })
        edited.remove(QString::fromLatin1(kept));
    updateRowMap(*_database.writer(), QStringLiteral("customers"), edited, customer.id);
    const Customer stored = _database.people().getCustomerById(customer.id).value_or(customer);
    _database.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), syncPayload(stored), stored.id,
                              QString::number(stored.id));
    return stored;
}

void CustomerDialogStore::recordAudit(const QString& action, const QString& details, const QString& userName,
    const AuditLogOptions& options)
{
    _database.recordAudit(action, details, userName, options);
}
