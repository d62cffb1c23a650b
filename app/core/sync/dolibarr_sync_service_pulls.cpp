// Pulls of categories, customers and suppliers; reads of warehouses and bank accounts; the
// walk-in customer of the ERP link.

#include "core/sync/dolibarr_sync_service.h"

#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "models/record_reading.h"
#include "core/services/station_settings.h"
#include "utils/log.h"

using namespace RecordReading;

namespace {

// Brings the ERP's categories, customers and suppliers into the local database, reads its
// warehouses and bank accounts, and settles which customer stands for walk-in sales. Lists are
// read page by page until a short page, an empty one or an error. What a broken read may change
// differs: categories are removed only after a complete read, and customer balances are replaced
// only if the invoices were read to the end. The customer pull hands its list to
// reconcileDolibarrDefaultClientId, which may change the default customer held in the link
// settings.
bool isPassagerName(const QString& name)
{
    return StationSettings::isPassagerCustomerName(name);
}

} // namespace

// ----- categories --------------------------------------------------------------------------------

void DolibarrSyncService::pullCategories()
{
    // Runs in the caller's thread and outside _runSerialized, so it can overlap with a periodic
    // sync; the mutex taken in the merge covers that case.
    _pullCategoriesUnlocked();
}

QFuture<void> DolibarrSyncService::syncCategories()
{
    return _runSerialized([this] {
        // Local changes are sent before the pull, because the merge leaves a category alone while
        // a change to it still waits in the queue.
        _processSyncQueueUnlocked(true);
        _pullCategoriesUnlocked();
    });
}

// Works in stages: read the pages, note which local changes wait, create or update the categories,
// set their parents, and finally remove what the ERP no longer has. The requests come before the
// lock, so a slow ERP doesn't hold up another merge.
void DolibarrSyncService::_pullCategoriesUnlocked()
{
    if (_forceOffline)
        return;
    const QString base = _getBaseUrl();
    if (base.trimmed().isEmpty())
        return;
    const DolibarrHttp::Headers headers = _getHeaders();
    PosDatabase& db = database();
    try {
        QList<QVariantMap> records;
        QString type = QStringLiteral("product");
        // Removals run only after every page was read: a failed page could hide categories the
        // ERP still has.
        bool complete = false;
        // At most 20 x 500 = 10000 categories. If the twentieth page is still full, "complete"
        // stays false and nothing is removed.
        for (int page = 0; page < 20; ++page) {
            DolibarrHttpReply reply = _get(base + QStringLiteral("/categories?type=%1&limit=500&page=%2").arg(type).arg(page), headers, 10000);
            // An ERP that refuses the word "product" is asked again with the numeric type, which
            // the later pages then keep using. Not found is left out, as it is an answer and not a
            // refusal.
            if (page == 0 && reply.status != 200 && reply.status != 404) {
                type = QStringLiteral("0");
                reply = _get(base + QStringLiteral("/categories?type=0&limit=500&page=0"), headers, 10000);
            }
            if (page == 0 && reply.status == 404)
                return; // the ERP has no categories: nothing to merge, nothing to remove
            // Past the first page, not found means the list has ended, so the read counts as
            // complete.
            if (reply.status == 404) {
                complete = true;
                break;
            }
            if (reply.status != 200) {
                if (page == 0)
                    return;
                break;
            }
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (!document.isArray()) {
                if (page == 0)
                    return;
                break;
            }
            const QJsonArray elements = document.array();
            if (elements.isEmpty()) {
                complete = true;
                break;
            }
            for (const QJsonValue& value : elements)
                if (value.isObject())
                    records.append(value.toObject().toVariantMap());
            if (elements.size() < 500) {
                complete = true;
                break;
            }
        }

        // Two pulls at once (the catalogue's refresh beside the periodic sync) would both find an
        // ERP category missing and insert it twice; they merge one after the other.
        std::lock_guard merging(_categoryMergeMutex);
        // Holds local ids with a creation or change still waiting. Their name, colour and parent
        // are the user's and must not be overwritten by older ERP values.
        QSet<qint64> edited;
        // Holds ERP ids whose local deletion has not been sent yet. Without it the pull would
        // bring back a category the user has just deleted.
        QSet<qint64> deletedRemote;
        try {
            for (const QVariantMap& row : db.syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("category"))) {
                const QString action = row.value(QStringLiteral("action")).toString();
                if (action == u"create" || action == u"update") {
                    bool ok = false;
                    const qint64 id = row.value(QStringLiteral("local_id")).toString().toLongLong(&ok);
                    if (ok && id >= 1)
                        edited.insert(id);
                } else if (action == u"delete") {
                    const QJsonValue remote = QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toString().toUtf8())
                                                  .object()
                                                  .value(QStringLiteral("dolibarr_id"));
                    if (remote.isDouble() && remote.toDouble() >= 1)
                        deletedRemote.insert(qint64(remote.toDouble()));
                }
            }
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Category queue unreadable:" << error.what();
        }

        const QList<PosCategory> initial = db.catalog().getAllCategoriesList();
        // Two indexes over the local list, both kept up to date in the loop below. Names are
        // trimmed and lowered, so "Freinage " and "freinage" are the same key; if two local
        // categories share a key, the later one stays.
        QHash<QString, PosCategory> byName;
        QHash<qint64, PosCategory> byRemote;
        for (const PosCategory& category : initial) {
            byName.insert(category.name.trimmed().toLower(), category);
            if (category.dolibarr_id.value_or(0) >= 1)
                byRemote.insert(*category.dolibarr_id, category);
        }

        QSet<qint64> seen;
        for (const QVariantMap& record : records) {
            const qint64 id = lenientInteger(record.value(QStringLiteral("id"))).value_or(0);
            const QString label = record.value(QStringLiteral("label")).toString().trimmed();
            if (id < 1 || label.isEmpty())
                continue;
            // Marked before the deletion test, since the category does exist on the ERP; the
            // removal stage looks at this set.
            seen.insert(id);
            if (deletedRemote.contains(id))
                continue;
            // The ERP id is tried before the name, so a category renamed on the ERP updates its
            // local row instead of creating a second one. The name then catches a local category
            // that isn't linked yet.
            std::optional<PosCategory> local;
            if (byRemote.contains(id))
                local = byRemote.value(id);
            else if (byName.contains(label.toLower()))
                local = byName.value(label.toLower());
            QString color = record.value(QStringLiteral("color")).toString().trimmed();
            std::optional<QString> colour;
            // The local colour carries a leading #, which is added when the ERP leaves it out:
            // "ff0000" becomes "#ff0000". With no colour the value stays empty and an update keeps
            // the local one.
            if (!color.isEmpty())
                colour = color.startsWith(u'#') ? color : u'#' + color;
            if (!local) {
                PosCategory created;
                created.name = label;
                created.color_hex = colour;
                created.display_order = 0;
                created.dolibarr_id = id;
                created.sync_status = QStringLiteral("synced");
                // The new row's id is kept in the copy, as the parent stage below uses it to link
                // children.
                created.id = db.catalog().insertCategory(created);
                byRemote.insert(id, created);
                byName.insert(label.toLower(), created);
            } else if (!edited.contains(local->id)) {
                PosCategory updated = *local;
                updated.name = label;
                if (colour)
                    updated.color_hex = colour;
                updated.dolibarr_id = id;
                updated.sync_status = QStringLiteral("synced");
                db.catalog().updateCategory(updated);
                // The index receives the new version because the parent stage writes the whole
                // category back; an old copy there would undo the name and colour just stored.
                byRemote.insert(id, updated);
            } else {
                PosCategory linked = *local;
                // A change to this category still waits, so just the missing link to the ERP is
                // stored. The user's name and colour stay as they are.
                if (linked.dolibarr_id.value_or(0) < 1) {
                    db.catalog().updateCategoryDolibarrId(linked.id, id);
                    linked.dolibarr_id = id;
                }
                byRemote.insert(id, linked);
            }
        }

        // Parents need a second pass: a child may come before its parent in the list, and the
        // parent's local id exists only once the first pass has stored it.
        for (const QVariantMap& record : records) {
            const qint64 id = lenientInteger(record.value(QStringLiteral("id"))).value_or(0);
            if (id < 1 || deletedRemote.contains(id) || !byRemote.contains(id))
                continue;
            PosCategory local = byRemote.value(id);
            if (edited.contains(local.id))
                continue;
            const qint64 parentRemote = lenientInteger(record.value(QStringLiteral("fk_parent"))).value_or(0);
            std::optional<qint64> wanted;
            // Translates the ERP's parent id into a local one, for example ERP parent 12 into
            // local category 3. A parent that is unknown here, or that is the category itself,
            // leaves it at the top level.
            if (parentRemote >= 1 && byRemote.contains(parentRemote) && byRemote.value(parentRemote).id != local.id)
                wanted = byRemote.value(parentRemote).id;
            // An absent parent and 0 are treated as equal, which avoids a write when nothing has
            // changed.
            if (local.parent_id.value_or(0) != wanted.value_or(0)) {
                local.parent_id = wanted;
                db.catalog().updateCategory(local);
                byRemote.insert(id, local);
            }
        }

        // An empty ERP list removes nothing, even after a complete read, so the local categories
        // survive an ERP that answers with no records.
        if (complete && !records.isEmpty()) {
            // Goes through the list taken before the merge, so rows created by this pull are not
            // candidates. A category is removed only if it came with an ERP id, is marked synced,
            // has no waiting change and was not seen in the pages.
            for (const PosCategory& category : initial) {
                const qint64 remote = category.dolibarr_id.value_or(0);
                if (remote >= 1 && category.sync_status == u"synced" && !edited.contains(category.id) && !seen.contains(remote))
                    db.catalog().deleteCategory(category.id);
            }
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Category pull stopped:" << error.what();
    }
}

// ----- customers and suppliers ----------------------------------------------------------------------

bool DolibarrSyncService::isOwedInvoice(const QVariantMap& invoice)
{
    // The filter already asks for these; an ERP that ignores it must not turn a replaced
    // invoice into a second debt.
    for (const char* key : { "statut", "status", "fk_statut" })
        if (invoice.contains(QLatin1String(key)))
            return lenientInteger(invoice.value(QLatin1String(key))).value_or(1) == 1
                && lenientInteger(invoice.value(QStringLiteral("paye"))).value_or(0) == 0;
    // Without a status field the paid flag decides alone; when that is missing too, the invoice
    // counts as owed.
    return lenientInteger(invoice.value(QStringLiteral("paye"))).value_or(0) == 0;
}

// First adds up what each customer owes from the open invoices, then reads the customers and
// stores them with those balances. The order matters, since a customer page is written as soon as
// it has been read.
void DolibarrSyncService::_pullCustomersUnlocked()
{
    if (_forceOffline)
        return;
    const QString base = _getBaseUrl();
    if (base.trimmed().isEmpty())
        return;
    const DolibarrHttp::Headers headers = _getHeaders();
    QHash<qint64, double> balances;
    // A read cut short leaves the customers with the balance they have here rather than none: a
    // timeout must not wipe every debt before the credit limits are checked.
    bool balancesComplete = false;
    try {
        // A ticket's invoice validated here while its payments wait is unpaid for the ERP; the
        // customer owes only its credit part, which this station counts.
        const QHash<qint64, double> awaitingPayments = database().sales().openCreditOfInvoicesAwaitingPayments();
        const QString filter = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(kOwedInvoicesFilter)));
        for (int page = 0; page < 20; ++page) {
            // The filter is joined with + rather than passed through arg, which would take its
            // percent escapes for place markers.
            const DolibarrHttpReply reply = _get(base + QStringLiteral("/invoices?sqlfilters=") + filter + QStringLiteral("&limit=500&page=") + QString::number(page), headers, 10000);
            // The ERP answers a page past the last with "not found" (or an empty list).
            if (reply.status == 404) {
                balancesComplete = true;
                break;
            }
            if (reply.status != 200)
                break;
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (!document.isArray())
                break;
            const QJsonArray invoices = document.array();
            if (invoices.isEmpty()) {
                balancesComplete = true;
                break;
            }
            for (const QJsonValue& value : invoices) {
                if (!value.isObject())
                    continue;
                const QVariantMap invoice = value.toObject().toVariantMap();
                if (!isOwedInvoice(invoice))
                    continue;
                const qint64 customer = lenientInteger(invoice.contains(QStringLiteral("socid")) ? invoice.value(QStringLiteral("socid"))
                                                                                            : invoice.value(QStringLiteral("fk_soc")))
                                            .value_or(0);
                if (customer < 1)
                    continue;
                // Credit notes lower the balance. Their amounts are first made positive, because
                // the ERP may give them with a minus sign, and are subtracted at the end.
                const bool creditNote = lenientInteger(invoice.value(QStringLiteral("type"))).value_or(0) == 2;
                const qint64 invoiceId = lenientInteger(invoice.value(QStringLiteral("id"))).value_or(0);
                double amount = 0;
                // For these invoices the local figure replaces the ERP's, which would still count
                // the payments waiting here as debt.
                if (!creditNote && invoiceId > 0 && awaitingPayments.contains(invoiceId)) {
                    amount = awaitingPayments.value(invoiceId);
                } else if (const std::optional<double> remain = decimalMarkReal(invoice.value(QStringLiteral("remaintopay")))) {
                    // The ERP's own remainder is preferred; the total less the payments is used
                    // when it is missing.
                    amount = std::abs(*remain);
                } else {
                    const double total = std::abs(decimalMarkReal(invoice.value(QStringLiteral("total_ttc"))).value_or(0));
                    const QVariant paidValue = invoice.contains(QStringLiteral("sumpayed")) ? invoice.value(QStringLiteral("sumpayed"))
                                                                                             : invoice.value(QStringLiteral("totalpaid"));
                    // A total of 120 with 50 paid leaves 70. An overpaid invoice counts as 0 and
                    // does not reduce the customer's other debts.
                    amount = std::max(0.0, total - std::abs(decimalMarkReal(paidValue).value_or(0)));
                }
                // Remainders up to a tenth of a cent are rounding dust and are not counted as
                // debt.
                if (amount <= 0.001)
                    continue;
                // An invoice with 70 left and a credit note of 20 give a balance of 50. The sum
                // may go below zero here and is held at 0 when it is given to the customer.
                balances[customer] += creditNote ? -amount : amount;
            }
            if (invoices.size() < 500) {
                balancesComplete = true;
                break;
            }
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Invoice balances incomplete:" << error.what();
    }
    if (!balancesComplete)
        kWarning("DolibarrSyncService") << "Invoice balances incomplete: the stored balances are kept";

    QList<Customer> pulled;
    try {
        for (int page = 0; page < 500; ++page) {
            const DolibarrHttpReply reply
                = _get(base + QStringLiteral("/thirdparties?limit=200&page=%1&mode=1&sortfield=t.rowid&sortorder=ASC").arg(page), headers, 10000);
            if (reply.status != 200)
                break;
            const QJsonArray elements = QJsonDocument::fromJson(reply.body).array();
            if (elements.isEmpty())
                break;
            QList<Customer> customers;
            // Tells the store which customers have no reliable balance in this pull, so that it
            // keeps theirs.
            QSet<qint64> balanceUnknown;
            for (const QJsonValue& value : elements) {
                if (!value.isObject())
                    continue;
                const QVariantMap record = value.toObject().toVariantMap();
                Customer customer = Customer::fromMap(record);
                if (customer.id < 1)
                    continue;
                // A customer's invoices may lie on pages not read: a part is no balance either.
                if (!balancesComplete)
                    balanceUnknown.insert(customer.id);
                else if (balances.contains(customer.id))
                    customer.outstandingBalance = std::max(0.0, balances.value(customer.id));
                customers.append(customer);
            }
            if (!customers.isEmpty())
                database().people().upsertCustomers(customers, balanceUnknown);
            pulled.append(customers);
            // Counts the raw elements rather than the customers kept, since skipped records would
            // make a full page look like the last one.
            if (elements.size() < 200)
                break;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Customer pull stopped:" << error.what();
    }
    // Runs once on the customers of all pages read, because the best walk-in candidate may be on a
    // later page than a weaker one.
    if (!pulled.isEmpty())
        reconcileDolibarrDefaultClientId(pulled);
}

void DolibarrSyncService::pullSuppliers()
{
    _pullSuppliersUnlocked();
}

// Reads third parties in mode 4, where the customer pull uses mode 1. Each page is stored before
// the next request, so an error later on keeps the suppliers already read; suppliers absent from
// the ERP are not removed here.
void DolibarrSyncService::_pullSuppliersUnlocked()
{
    if (_forceOffline)
        return;
    const QString base = _getBaseUrl();
    if (base.trimmed().isEmpty())
        return;
    const DolibarrHttp::Headers headers = _getHeaders();
    try {
        for (int page = 0; page < 500; ++page) {
            const DolibarrHttpReply reply
                = _get(base + QStringLiteral("/thirdparties?limit=200&page=%1&mode=4&sortfield=t.rowid&sortorder=ASC").arg(page), headers, 10000);
            if (reply.status != 200)
                return;
            const QJsonArray elements = QJsonDocument::fromJson(reply.body).array();
            if (elements.isEmpty())
                return;
            QList<Supplier> suppliers;
            for (const QJsonValue& value : elements)
                if (value.isObject()) {
                    const Supplier supplier = Supplier::fromMap(value.toObject().toVariantMap());
                    if (supplier.id >= 1)
                        suppliers.append(supplier);
                }
            if (!suppliers.isEmpty())
                database().people().upsertSuppliers(suppliers);
            if (elements.size() < 200)
                return;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Supplier pull stopped:" << error.what();
    }
}

// ----- warehouses and bank accounts -------------------------------------------------------------------

namespace {

// Reads every page of a list; a page that fails after the first makes the whole list unknown
// (empty), since a partial list would make the callers drop the records it misses.
template <typename Record>
QList<Record> readPagedList(const DolibarrSyncService& service, const QString& base, const DolibarrHttp::Headers& headers, const char* resource)
{
    QList<Record> records;
    try {
        for (int page = 0; page < 100; ++page) {
            const DolibarrHttpReply reply = service._get(base + QStringLiteral("/%1?limit=100&page=%2").arg(QLatin1String(resource)).arg(page), headers, 10000);
            // After the first page, not found marks the end of the list. On the first page it
            // falls through to the status test below and gives an empty list.
            if (reply.status == 404 && page > 0)
                return records;
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (reply.status != 200 || !document.isArray())
                return {};
            const QJsonArray elements = document.array();
            for (const QJsonValue& value : elements) {
                // An element that isn't an object makes the reply doubtful as a whole, so the list
                // is given up rather than returned with a gap.
                if (!value.isObject())
                    return {};
                const QVariantMap map = value.toObject().toVariantMap();
                // A record without a readable id would be stored under a made-up one.
                if (lenientInteger(map.value(QStringLiteral("id"))).value_or(0) < 1)
                    continue;
                // The record type has to offer a static fromMap taking a QVariantMap; that is all
                // this template asks of it.
                records.append(Record::fromMap(map));
            }
            // A short page is the last. An ERP without records also ends here, with an empty list
            // that callers can't tell from a failed read.
            if (elements.size() < 100)
                return records;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "List read failed:" << resource << error.what();
        return {};
    }
    // Reached after 100 full pages, 10000 records, without seeing the end. The list is then as
    // incomplete as after a failed page and is dropped too.
    return {};
}

} // namespace

// Reads the warehouses with an address and key given by the caller, or with the stored ones where
// they are left out. The given values serve this one read and are not saved.
QList<DolibarrWarehouse> DolibarrSyncService::fetchWarehousesFrom(const std::optional<QString>& customUrl, const std::optional<QString>& customApiKey)
{
    const QString base = customUrl ? normalizeDolibarrUrl(*customUrl) : _getBaseUrl();
    // A key made of spaces counts as not given, so the stored headers are used.
    const DolibarrHttp::Headers headers = customApiKey && !customApiKey->trimmed().isEmpty() ? headersForKey(*customApiKey) : _getHeaders();
    if (base.isEmpty() || apiKeyOf(headers).isEmpty())
        return {};
    return readPagedList<DolibarrWarehouse>(*this, base, headers, "warehouses");
}

QList<DolibarrWarehouse> DolibarrSyncService::fetchWarehouses()
{
    return fetchWarehousesFrom(std::nullopt, std::nullopt);
}

// Chooses address and key the same way as fetchWarehousesFrom; an empty list may mean no accounts,
// no connection data or a failed read.
QList<DolibarrBankAccount> DolibarrSyncService::fetchBankAccounts(const std::optional<QString>& customUrl, const std::optional<QString>& customApiKey)
{
    const QString base = customUrl ? normalizeDolibarrUrl(*customUrl) : _getBaseUrl();
    const DolibarrHttp::Headers headers = customApiKey && !customApiKey->trimmed().isEmpty() ? headersForKey(*customApiKey) : _getHeaders();
    if (base.isEmpty() || apiKeyOf(headers).isEmpty())
        return {};
    return readPagedList<DolibarrBankAccount>(*this, base, headers, "bankaccounts");
}

// ----- walk-in customer ---------------------------------------------------------------------------------

std::optional<qint64> DolibarrSyncService::detectWalkInCustomerId(const QList<Customer>& customers)
{
    // Scores customers by name and keeps the highest. "Client passager comptoir" scores 3,
    // "Passager" 2, "Vente comptoir" 1 and "walk-in" 0; other names are passed over. With no
    // candidate the result is empty.
    std::optional<qint64> best;
    int bestScore = -1;
    for (const Customer& customer : customers) {
        const QString name = customer.name.trimmed().toLower();
        if (customer.id < 1 || name.isEmpty())
            continue;
        const bool passager = name.contains(QStringLiteral("passager"));
        const bool comptoir = name.contains(QStringLiteral("comptoir"));
        // The "pos" mark has to stand as a word of its own or in brackets, so a name such as
        // "Comptoir Possible" doesn't earn the higher score.
        const bool posTag = name.contains(QStringLiteral("(pos)")) || name.endsWith(QStringLiteral(" pos")) || name.contains(QStringLiteral(" pos "));
        int score = -1;
        if ((passager && comptoir) || ((passager || comptoir) && posTag))
            score = 3;
        else if (passager)
            score = 2;
        else if (comptoir)
            score = 1;
        else if (name == u"client standard" || name == u"client anonyme" || name == u"walk-in" || name == u"walk in")
            score = 0;
        if (score < 0)
            continue;
        // On equal scores the lowest id wins, which makes the choice independent of the list's
        // order. "best" is set whenever the second test reads it, since a score of at least 0 can
        // equal bestScore only after a first candidate.
        if (score > bestScore || (score == bestScore && customer.id < *best)) {
            best = customer.id;
            bestScore = score;
        }
    }
    return best;
}

// Replaces the default customer when the present one isn't settled, and returns the id in force
// afterwards. Without a candidate the setting is returned as it is, and it may be below 1.
qint64 DolibarrSyncService::reconcileDolibarrDefaultClientId(const QList<Customer>& customers)
{
    const qint64 setting = linkSettings().dolibarrDefaultClientId;
    const std::optional<qint64> candidate = detectWalkInCustomerId(customers);
    if (!candidate || *candidate < 1)
        return setting;
    // A chosen customer is left alone. The id 4 is the exception: it is kept only if customer 4 in
    // this list has a walk-in name, and otherwise gives way to the candidate.
    if (setting >= 1 && setting != 4)
        return setting;
    if (setting == 4) {
        for (const Customer& customer : customers)
            if (customer.id == 4 && isPassagerName(customer.name))
                return 4;
    }
    {
        // The copy in memory changes at once, so requests that follow use the new id even before
        // the setting has been saved. The block ends the lock before the call below is queued.
        std::lock_guard guard(_mutex);
        _link.dolibarrDefaultClientId = *candidate;
    }
    QPointer<StationSettings> settings(_settings);
    const qint64 id = *candidate;
    if (settings)
        QMetaObject::invokeMethod(this, [settings, id] {
            if (settings)
                settings->setDolibarrDefaultClientId(id);
        }, Qt::QueuedConnection);
    return id;
}

// Gives the ERP customer for a sale without a named one. A settled id is returned without touching
// the database; otherwise the stored customers are searched, which may also update the setting.
qint64 DolibarrSyncService::_resolveDefaultWalkInSocId()
{
    const qint64 setting = linkSettings().dolibarrDefaultClientId;
    if (setting >= 1 && setting != 4)
        return setting;
    try {
        const QList<Customer> customers = database().people().getCustomers();
        if (!customers.isEmpty()) {
            const qint64 id = reconcileDolibarrDefaultClientId(customers);
            if (id >= 1) {
                // With id 4 and a customer 4 whose name isn't a walk-in name, 0 is returned, so an
                // anonymous sale isn't booked on a real customer's account.
                for (const Customer& customer : customers)
                    if (id == 4 && customer.id == 4 && !isPassagerName(customer.name))
                        return 0;
                return id;
            }
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Walk-in customer unresolved:" << error.what();
    }
    // Reached when there are no customers, when none could be chosen or when the database read
    // failed. The setting is read again and may be below 1, so callers have to check it.
    return linkSettings().dolibarrDefaultClientId;
}
