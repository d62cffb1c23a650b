#include "views/widgets/customer_dialog_store.h"

#include <stdexcept>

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
    // The temporary id, the row and its ERP creation in one transaction: two creations never
    // share an id, and a customer is never stored without its way to the ERP. The id is the
    // store's clock-drawn one, not the next after the highest: that one would be the same
    // first number on every till (their customers meeting under one id on the master) and
    // would come back once the ERP gave the earlier customers their own ids.
    Transaction transaction(handle);
    Customer c;
    c.id = PosDatabase::freeTempEntityId(handle, QStringLiteral("customers"));
    c.name = draft.name.trimmed();
    c.phone = draft.phone;
    c.address = draft.address;
    c.town = draft.town.value_or(QString());
    c.ice = draft.ice;
    c.isParticulier = draft.isParticulier;
    insertRowMap(handle, QStringLiteral("customers"), c.toMap());
    QVariantMap payload = syncPayload(c);
    payload.insert(QStringLiteral("email"), QVariant());
    _database.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), payload, c.id);
    transaction.commit();
    return c;
}

std::optional<Customer> CustomerDialogStore::customerById(qint64 id)
{
    return _database.people().getCustomerById(id);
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
    // The edit and its way to the ERP in one transaction, as a creation is: a failure leaves
    // neither, so the error the cashier reads is true and the retry sends the edit once.
    const ConnectionLease lease = _database.writer();
    Transaction transaction(*lease);
    // The row may be gone from under the list: the ERP gave the customer its own id meanwhile.
    // Nothing is queued then, or the ERP would get a second customer.
    if (updateRowMap(*lease, QStringLiteral("customers"), edited, customer.id) == 0)
        throw std::runtime_error(kRenumbered);
    const Customer stored = _database.people().getCustomerById(customer.id).value_or(customer);
    _database.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"), syncPayload(stored), stored.id,
                              QString::number(stored.id));
    transaction.commit();
    return stored;
}

void CustomerDialogStore::recordAudit(const QString& action, const QString& details, const QString& userName,
    const AuditLogOptions& options)
{
    _database.recordAudit(action, details, userName, options);
}
