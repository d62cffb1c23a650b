/*
 * Merges the customer and supplier lists of the ERP into the local tables while keeping local work
 * that still waits in the sync queue. Both upserts hold one writer lease throughout, collect the
 * queued ids first, then write in a single transaction that passes over queued deletes and shields
 * queued edits. For customers, unsent sales and queued credit payments are first summed into a
 * credit delta per customer, which corrects the ERP's balance. Local rows absent from the given
 * list stay as they are.
 */
#include "core/database/people_store.h"

#include "core/database/pos_database.h"

#include "core/database/sync_queue_ids.h"
#include "core/database/sale_tendered_sql.h"
#include "core/database/sales_unknown_to_erp.h"

#include <QHash>
#include <QSet>

#include <cmath>

#include "models/sale_order.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/map_values.h"
#include "utils/money.h"

namespace {

// Keeps an absent text apart from an empty one: nullopt becomes an invalid QVariant, an empty
// string stays a string.
QVariant orNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// A value that cannot be read as a number counts as 0, so it adds nothing to the sums below.
double number(const QVariant& value)
{
    return MapValues::number(value).value_or(0);
}

} // namespace

void PeopleStore::upsertCustomers(const QList<Customer>& customers, const QSet<qint64>& balanceUnknown)
{
    // Held from the first read to the commit: a sale or payment stored through the writer in
    // between would be missing from the delta yet have its balance overwritten.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    PendingQueueIds pending;
    QHash<qint64, double> creditDelta;
    // An unread queue or unread tickets fail the reconciliation: the ERP's rows would overwrite
    // edits not yet sent, and its balances would drop the credit given here since.
    pending.collect(handle, QStringLiteral("customer"));
    // Credit the ERP cannot know yet: tickets this station still has to send. One the master
    // took over, or another station's copy, reaches the ERP from there.
    const QList<QVariantMap> sales = handle.query(QStringLiteral("SELECT customer_id, total_ttc, payment_method, credit_amount, ")
        + QLatin1String(kSaleTenderedSql)
        + QStringLiteral(" AS tendered FROM sales WHERE sync_status NOT IN ('synced', 'cancelled', 'delegated_master', "
                         "'remote_synced') AND cancelled_at IS NULL")
        + QLatin1String(kInvoiceNotValidatedInErp));
    for (const QVariantMap& sale : sales) {
        // A sale with no customer, or an id below 1, has no balance to correct.
        const qint64 customer = MapValues::integerOrText(sale.value(QStringLiteral("customer_id"))).value_or(0);
        if (customer < 1)
            continue;
        const double total = number(sale.value(QStringLiteral("total_ttc")));
        const double credit = number(sale.value(QStringLiteral("credit_amount")));
        const bool onCredit = sale.value(QStringLiteral("payment_method")).toString().toLower() == QLatin1String("credit");
        if (Money::isPositive(total)) {
            creditDelta[customer] += SaleOrder::openCreditOf(total, onCredit, credit, number(sale.value(QStringLiteral("tendered"))));
        } else if (Money::isNegative(total) && onCredit) {
            // A return on credit lowers the debt by its credit_amount, or by the whole total when
            // that amount is practically zero: total -80 with credit_amount -30 takes off 30, with
            // credit_amount 0 it takes off 80. A negative ticket paid any other way leaves the
            // delta alone.
            creditDelta[customer] -= std::abs(credit) > Money::kTolerance ? std::abs(credit) : std::abs(total);
        }
    }
    // A settlement the ERP set aside is still money taken at the till: the ERP goes on listing
    // the debt until someone sends it again, so it keeps lowering the balance meanwhile.
    const QList<QVariantMap> payments = handle.query(QStringLiteral(
        "SELECT payload FROM sync_queue WHERE entity_type = 'credit_payment' AND status IN ('pending', 'failed')"));
    for (const QVariantMap& row : payments) {
        bool ok = false;
        const QVariantMap payload = JsonText::parse(row.value(QStringLiteral("payload")).toString().toUtf8(), &ok).toMap();
        // Only unreadable JSON stops here. Valid JSON that is not an object gives an empty map,
        // whose customer id reads as 0 and is dropped by the test below.
        if (!ok)
            continue;
        const qint64 customer = MapValues::integerOrText(payload.value(QStringLiteral("customer_id"))).value_or(0);
        const double amount = number(payload.value(QStringLiteral("amount")));
        if (customer > 0 && Money::isPositive(amount))
            creditDelta[customer] -= amount;
    }

    Transaction transaction(handle);
    // Local values the merge may have to keep, loaded once so that the loop needs no query per
    // customer.
    QHash<qint64, QVariantMap> locals;
    for (const QVariantMap& row : handle.query(
             QStringLiteral("SELECT id, credit_limit, loyalty_points, is_wholesale, outstanding_balance FROM customers"))) {
        const qint64 id = MapValues::integerOrText(row.value(QStringLiteral("id"))).value_or(0);
        if (id >= 1)
            locals.insert(id, row);
    }
    for (const Customer& customer : customers) {
        // Writing the ERP's row would bring back a customer whose deletion is still queued.
        if (pending.deletes.contains(customer.id))
            continue;
        const auto stored = locals.constFind(customer.id);
        // An unknown balance keeps the stored one, without the delta; if no row is stored, the
        // given balance is used like any other. Otherwise the delta is added and the result
        // floored at 0: an ERP balance of 500 with +120 from a sale and -200 from a payment gives
        // 420, while 50 with -200 gives 0.
        const double balance = balanceUnknown.contains(customer.id) && stored != locals.constEnd()
            ? number(stored->value(QStringLiteral("outstanding_balance")))
            : std::max(0.0, customer.outstandingBalance + creditDelta.value(customer.id, 0.0));
        if (pending.edits.contains(customer.id)) {
            // A queued edit protects the other columns, so only the balance is refreshed. When no
            // row has this id the update changes 0 rows, and control falls through to insert the
            // whole ERP record.
            if (handle.update(QStringLiteral("UPDATE customers SET outstanding_balance = ? WHERE id = ?"), { balance, customer.id }) > 0)
                continue;
        }
        const QVariantMap local = locals.value(customer.id);
        // An ERP amount that is not positive counts as "not given": 0 against a stored limit of
        // 1000 keeps 1000. Loyalty points follow the same rule, and a positive ERP figure replaces
        // the local one, even a higher one.
        const double creditLimit = Money::isPositive(customer.creditLimit) ? customer.creditLimit : number(local.value(QStringLiteral("credit_limit")));
        const double loyalty = Money::isPositive(customer.loyaltyPoints) ? customer.loyaltyPoints : number(local.value(QStringLiteral("loyalty_points")));
        // Wholesale is kept when either side has it set.
        const bool wholesale = customer.isWholesale || MapValues::flag(local.value(QStringLiteral("is_wholesale")));
        // REPLACE removes the old row and inserts a new one, so a column missing from this list
        // would fall back to its default. That is why the kept local values are written again
        // here.
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO customers (id, name, phone, email, address, town, ice, is_particulier, "
                                      "outstanding_balance, credit_limit, loyalty_points, is_wholesale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { customer.id, customer.name, orNull(customer.phone), orNull(customer.email), orNull(customer.address), orNull(customer.town),
                orNull(customer.ice), customer.isParticulier != 0 ? 1 : 0, balance, creditLimit, loyalty, wholesale ? 1 : 0 });
    }
    // Nothing is caught in this method: an exception before this point reaches the caller and none
    // of the customers are changed.
    transaction.commit();
}

void PeopleStore::upsertSuppliers(const QList<Supplier>& suppliers)
{
    // As for customers, the lease covers the queue read as well as the writes, so the pending ids
    // still hold when the rows are replaced.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // An unread queue fails the reconciliation: the ERP's rows would overwrite edits not yet sent.
    PendingQueueIds pending;
    pending.collect(handle, QStringLiteral("supplier"));
    Transaction transaction(handle);
    // Ids already stored, needed to tell an edit with a row to protect from one without.
    QSet<qint64> existing;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id FROM suppliers WHERE id > 0")))
        existing.insert(row.value(QStringLiteral("id")).toLongLong());
    for (const Supplier& supplier : suppliers) {
        if (pending.deletes.contains(supplier.id))
            continue;
        // A queued edit wins over the whole ERP row, as suppliers have no balance to refresh. If
        // the row is not stored there is nothing to protect, and the ERP's version is inserted.
        if (pending.edits.contains(supplier.id) && existing.contains(supplier.id))
            continue;
        handle.execute(QStringLiteral("INSERT OR REPLACE INTO suppliers (id, name, phone, email, address, town, ice, code_fournisseur) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { supplier.id, supplier.name, orNull(supplier.phone), orNull(supplier.email), orNull(supplier.address), orNull(supplier.town),
                orNull(supplier.ice), orNull(supplier.code_fournisseur) });
    }
    transaction.commit();
}
