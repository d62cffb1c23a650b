// Customers, suppliers and warehouses created, edited and deleted from the screens, and stock
// transfers between warehouses. Creations try the ERP first so that the record is stored under
// its ERP id at once; whatever the ERP does not take is kept locally under a temporary id and
// queued, so nothing typed at the station is ever lost.

#include "core/sync/dolibarr_sync_service.h"

#include <stdexcept>

#include <QJsonDocument>
#include <QJsonObject>

#include "core/database/pos_database.h"
#include "core/database/sync_queue_store.h"
#include "core/database/stock_store.h"
#include "core/database/people_store.h"
#include "core/database/catalog_store.h"
#include "core/services/station_settings.h"
#include "utils/log.h"

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Blank input becomes nullopt, so optional fields are stored as absent rather than as empty text:
// " 06 " gives "06", while "   " gives nullopt.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// An absent value is written as an explicit JSON null, so the key stays in the body sent to the
// ERP instead of being left out.
QJsonValue jsonOf(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The queue payload counterpart of jsonOf: an absent value becomes an invalid QVariant under its
// key, which keeps "no phone" distinct from an empty phone.
QVariant variantOf(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// Splits the id space in two: 1 up to kFirstTempId - 1 belongs to the ERP, kFirstTempId and above
// to records numbered by the station. Zero and negative ids fail the test too, so an unusable id
// read from a reply is treated as no id at all.
bool isErpId(qint64 id)
{
    return id >= 1 && id < DolibarrSyncService::kFirstTempId;
}

// A row the list showed may have been renumbered by a queue pass (its ERP id given) or deleted
// by another station since: writing it would change nothing and queue an item for an id that
// no longer exists, so the screen is told instead of a success.
QString goneMessage(bool supplier)
{
    return supplier ? QStringLiteral("ce fournisseur n'existe plus (supprimé ou renuméroté par la synchronisation)")
                    : QStringLiteral("ce client n'existe plus (supprimé ou renuméroté par la synchronisation)");
}

// A record deleted before it ever reached the ERP takes its waiting create and updates with
// it; sent later, they would make it there and bring it back at the next pull.
void dropWaitingItems(PosDatabase& db, const QString& entityType, qint64 localId)
{
    // The queue is read by entity type only, so the rows are narrowed down here by local_id. That
    // column is compared as text: temporary id N matches a row whose local_id reads as the same
    // decimal digits, whatever the action the row holds.
    for (const QVariantMap& row : db.syncQueue().getWaitingSyncItemsOfKind(entityType))
        if (row.value(QStringLiteral("local_id")).toString() == QString::number(localId))
            db.syncQueue().removeSyncItem(row.value(QStringLiteral("id")).toLongLong());
}

} // namespace

// Last step of the updates and deletions once their item is in the queue. When the station is
// forced offline no pass is started and the item simply waits. Otherwise the pass is launched and
// its result dropped, so the screen does not wait for the ERP.
void DolibarrSyncService::_queueProcessAfterWrite()
{
    if (_forceOffline)
        return;
    (void)processSyncQueueAsync();
}

// Pushes the current warehouse list to the settings after a local change. The list is read from
// the database in the calling thread, while the settings object is only touched from the thread
// this service lives in, through a queued call. preserveSelectedId is handed on untouched; the
// deletion passes false when the selected warehouse is the one removed.
void DolibarrSyncService::_publishWarehouses(bool preserveSelectedId)
{
    QPointer<StationSettings> settings(_settings);
    if (!settings)
        return;
    const QList<DolibarrWarehouse> list = database().stock().getWarehouses();
    // The call runs later, when the event loop reaches it, so the settings may have been destroyed
    // in between; that is why the QPointer is tested a second time inside. The list is captured by
    // value for the same reason: the local variable is gone by then.
    QMetaObject::invokeMethod(this, [settings, list, preserveSelectedId] {
        if (settings)
            settings->setAvailableWarehouses(std::vector<DolibarrWarehouse>(list.begin(), list.end()), preserveSelectedId);
    }, Qt::QueuedConnection);
}

// Tries the ERP first, then stores the customer under whichever id came out of it: the ERP's own,
// or the temporary one together with a queued create. A refusal, an unusable id or a network
// exception all lead to the same local path, and the returned customer carries the id actually
// stored.
Customer DolibarrSyncService::createCustomer(const QString& name, const QString& phone, const QString& address, const QString& town,
    const QString& ice, int isParticulier)
{
    PosDatabase& db = database();
    // Reserved before the ERP is contacted, so a fallback id is ready whichever way the request
    // fails. When the ERP answers with an id, this one is just not used.
    const qint64 temporary = db.nextFreeTempEntityId(QStringLiteral("customers"));
    Customer customer;
    customer.id = temporary;
    customer.name = name.trimmed();
    customer.phone = trimmedOrNone(phone);
    customer.address = trimmedOrNone(address);
    // Unlike phone, address and ICE, the town is kept as an empty string when nothing was typed,
    // and it goes to the ERP and to the queue as an empty string as well, not as null.
    customer.town = town.trimmed();
    customer.ice = trimmedOrNone(ice);
    customer.isParticulier = isParticulier;
    customer.email = std::nullopt;
    bool created = false;
    try {
        // The order matters: with the station forced offline the short circuit skips the
        // connection check, so the screen is not held up by a network attempt.
        if (!_forceOffline && checkConnectionBlocking(false)) {
            const QString base = _getBaseUrl();
            const DolibarrHttp::Headers headers = _getHeaders();
            const QJsonObject body{{QStringLiteral("name"), customer.name}, {QStringLiteral("client"), 1}, {QStringLiteral("code_client"), QStringLiteral("-1")},
                {QStringLiteral("town"), customer.town.value_or(QString())}, {QStringLiteral("address"), jsonOf(customer.address)},
                {QStringLiteral("phone"), jsonOf(customer.phone)}, {QStringLiteral("email"), QJsonValue(QJsonValue::Null)},
                {QStringLiteral("idprof5"), jsonOf(customer.ice)}, {QStringLiteral("country_id"), 12}, {QStringLiteral("particulier"), isParticulier},
                {QStringLiteral("fk_typent"), isParticulier == 1 ? 8 : 3}};
            const DolibarrHttpReply reply = _post(base + QStringLiteral("/thirdparties"), headers, 8000, compact(body));
            // Two replies can give an id: a success, whose body holds the new one, and a 409,
            // where a record already exists and is looked up by name. Adopting the existing id
            // avoids queueing a create that would meet the same conflict again. Any other status
            // leaves id empty.
            std::optional<qint64> id;
            if (reply.status == 200 || reply.status == 201)
                id = createdIdOf(reply.body);
            else if (reply.status == 409)
                id = _lookupRemoteThirdpartyByName(base, headers, customer.name, 1);
            if (id && isErpId(*id)) {
                customer.id = *id;
                created = true;
            }
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Customer kept locally:" << error.what();
    }
    // Outside the try on purpose of control flow: a network error is logged and survived above,
    // but a database error here reaches the caller, because then the customer has been stored
    // nowhere on the station.
    db.people().upsertCustomers({customer});
    // The item carries the temporary id both in its payload and as its local id, the latter being
    // what dropWaitingItems compares if the customer is deleted before the create is sent.
    if (!created)
        db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"),
            {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), customer.name}, {QStringLiteral("phone"), variantOf(customer.phone)},
                {QStringLiteral("email"), QVariant()}, {QStringLiteral("address"), variantOf(customer.address)},
                {QStringLiteral("town"), customer.town.value_or(QString())}, {QStringLiteral("ice"), variantOf(customer.ice)},
                {QStringLiteral("isParticulier"), isParticulier}},
            temporary);
    return customer;
}

// Writes locally first and queues the update only if a row really changed; zero rows changed
// throws before anything is queued. A customer still under a temporary id is queued in the same
// way, so its update waits behind its create.
void DolibarrSyncService::updateCustomerAndSync(const Customer& customer)
{
    PosDatabase& db = database();
    if (db.people().updateCustomer(customer) == 0)
        throw std::runtime_error(goneMessage(false).toStdString());
    // The payload is the whole customer, not just the edited fields, and isParticulier is reduced
    // to 0 or 1: a stored 5 would be sent as 1.
    db.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("customer"),
        {{QStringLiteral("id"), customer.id}, {QStringLiteral("name"), customer.name}, {QStringLiteral("phone"), variantOf(customer.phone)},
            {QStringLiteral("email"), variantOf(customer.email)}, {QStringLiteral("address"), variantOf(customer.address)},
            {QStringLiteral("town"), variantOf(customer.town)}, {QStringLiteral("ice"), variantOf(customer.ice)},
            {QStringLiteral("isParticulier"), customer.isParticulier != 0 ? 1 : 0}},
        customer.id);
    _queueProcessAfterWrite();
}

// The local row goes first, and an id matching no row throws before the queue is touched. What
// follows depends on the id: an ERP id queues a delete and starts a pass, a temporary one only
// clears the items still waiting, as the ERP has nothing to delete under it.
void DolibarrSyncService::deleteCustomerAndSync(qint64 customerId)
{
    PosDatabase& db = database();
    if (db.people().deleteCustomer(customerId) == 0)
        throw std::runtime_error(goneMessage(false).toStdString());
    if (!isErpId(customerId)) {
        dropWaitingItems(db, QStringLiteral("customer"), customerId);
        return;
    }
    db.syncQueue().enqueueSyncItem(QStringLiteral("delete"), QStringLiteral("customer"), {{QStringLiteral("id"), customerId}}, customerId);
    _queueProcessAfterWrite();
}

// Same ERP-first path as createCustomer, but the two outcomes are stored differently: an id from
// the ERP is saved here and returned at once, while every other outcome falls through to
// createLocalSupplier at the end, which handles both the row and its queued create.
std::optional<Supplier> DolibarrSyncService::createSupplier(const Supplier& draft)
{
    PosDatabase& db = database();
    try {
        if (!_forceOffline && checkConnectionBlocking(false)) {
            const QString base = _getBaseUrl();
            const DolibarrHttp::Headers headers = _getHeaders();
            const QString name = draft.name.trimmed();
            const QString code = draft.code_fournisseur.value_or(QString()).trimmed();
            QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("fournisseur"), 1}, {QStringLiteral("client"), 0},
                {QStringLiteral("code_fournisseur"), code.isEmpty() ? QStringLiteral("-1") : code},
                {QStringLiteral("town"), draft.town.value_or(QString()).trimmed()}, {QStringLiteral("address"), jsonOf(draft.address)},
                {QStringLiteral("phone"), jsonOf(draft.phone)}, {QStringLiteral("email"), jsonOf(draft.email)}, {QStringLiteral("idprof5"), jsonOf(draft.ice)},
                {QStringLiteral("country_id"), 12}};
            DolibarrHttpReply reply = _post(base + QStringLiteral("/thirdparties"), headers, 8000, compact(body));
            // A supplier code the ERP rejects should not block the whole supplier, so the request
            // is sent once more with "-1" in its place. The retry needs three things together:
            // status 400 or 500, a code that was really typed, and one of the two code errors
            // named in the body. Other failures are not retried.
            if ((reply.status == 400 || reply.status == 500) && !code.isEmpty()
                && (reply.body.contains("ErrorBadSupplierCodeSyntax") || reply.body.contains("ErrorSupplierCodeAlreadyUsed"))) {
                body.insert(QStringLiteral("code_fournisseur"), QStringLiteral("-1"));
                reply = _post(base + QStringLiteral("/thirdparties"), headers, 8000, compact(body));
            }
            // Read from the last reply, so after a retry it is the second answer that counts. On a
            // 409 the supplier already known under that name is adopted instead of being created
            // twice.
            std::optional<qint64> id;
            if (reply.status == 200 || reply.status == 201)
                id = createdIdOf(reply.body);
            else if (reply.status == 409)
                id = _lookupRemoteThirdpartyByName(base, headers, name, 4);
            if (id && isErpId(*id)) {
                Supplier created = draft;
                created.id = *id;
                created.name = name;
                db.people().upsertSuppliers({created});
                return created;
            }
            kDebug("DolibarrSyncService") << "Supplier not created in the ERP, HTTP" << reply.status << "- kept locally";
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Supplier creation failed, kept locally:" << error.what();
    }
    // Kept under a fresh temporary id with its queued create, in one transaction.
    return db.people().createLocalSupplier(draft);
}

// Follows updateCustomerAndSync: the local write comes first, zero rows changed throws, and only
// then is the full record queued, here with its supplier code.
void DolibarrSyncService::updateSupplierAndSync(const Supplier& supplier)
{
    PosDatabase& db = database();
    if (db.people().updateSupplier(supplier) == 0)
        throw std::runtime_error(goneMessage(true).toStdString());
    db.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("supplier"),
        {{QStringLiteral("id"), supplier.id}, {QStringLiteral("name"), supplier.name}, {QStringLiteral("phone"), variantOf(supplier.phone)},
            {QStringLiteral("email"), variantOf(supplier.email)}, {QStringLiteral("address"), variantOf(supplier.address)},
            {QStringLiteral("town"), variantOf(supplier.town)}, {QStringLiteral("ice"), variantOf(supplier.ice)},
            {QStringLiteral("code_fournisseur"), variantOf(supplier.code_fournisseur)}},
        supplier.id);
    _queueProcessAfterWrite();
}

// Follows deleteCustomerAndSync, with the supplier's own table and queue type: a temporary id
// returns early without starting a pass.
void DolibarrSyncService::deleteSupplierAndSync(qint64 supplierId)
{
    PosDatabase& db = database();
    if (db.people().deleteSupplier(supplierId) == 0)
        throw std::runtime_error(goneMessage(true).toStdString());
    if (!isErpId(supplierId)) {
        dropWaitingItems(db, QStringLiteral("supplier"), supplierId);
        return;
    }
    db.syncQueue().enqueueSyncItem(QStringLiteral("delete"), QStringLiteral("supplier"), {{QStringLiteral("id"), supplierId}}, supplierId);
    _queueProcessAfterWrite();
}

// Stores the warehouse under the ERP's id when one is obtained, otherwise under a temporary id
// with a queued create, then refreshes the warehouse list. The variable id starts as the temporary
// one, and still being equal to it at the end is what marks the warehouse as not yet in the ERP.
DolibarrWarehouse DolibarrSyncService::createWarehouse(const QString& labelText, const QString& lieuText, const QString& descriptionText,
    const QString& addressText, const QString& townText, const QString& phoneText)
{
    PosDatabase& db = database();
    const QString label = labelText.trimmed();
    // Blank optional texts get a default so the request has no empty lieu: label "Nord" with
    // nothing else typed gives lieu "Nord".
    const QString lieu = lieuText.trimmed().isEmpty() ? label : lieuText.trimmed();
    const QString description = descriptionText.trimmed().isEmpty() ? QStringLiteral("Dépôt créé depuis Kavri POS") : descriptionText.trimmed();
    const QString address = addressText.trimmed();
    const QString town = townText.trimmed();
    const QString phone = phoneText.trimmed();
    const qint64 temporary = db.nextFreeTempEntityId(QStringLiteral("warehouses"));
    qint64 id = temporary;
    try {
        const QString base = _getBaseUrl();
        const DolibarrHttp::Headers headers = _getHeaders();
        // No connection check here: the request is attempted as soon as an address and an API key
        // are configured, and a failure to connect ends in the catch below with the temporary id
        // still in place.
        if (!_forceOffline && !base.trimmed().isEmpty() && !apiKeyOf(headers).isEmpty()) {
            const QJsonObject body{{QStringLiteral("label"), label}, {QStringLiteral("ref"), label}, {QStringLiteral("lieu"), lieu},
                {QStringLiteral("description"), description}, {QStringLiteral("address"), address}, {QStringLiteral("zip"), QString()},
                {QStringLiteral("town"), town}, {QStringLiteral("phone"), phone}, {QStringLiteral("statut"), 1}};
            const DolibarrHttpReply reply = _post(base + QStringLiteral("/warehouses"), headers, 12000, compact(body));
            if (reply.status == 200 || reply.status == 201) {
                if (const std::optional<qint64> created = createdIdOf(reply.body); created && isErpId(*created))
                    id = *created;
            } else if (reply.status == 409) {
                // The label is already taken, so the existing warehouse is searched by label,
                // ignoring case and outer spaces: " nord " matches "Nord". If none matches, id
                // stays temporary and the create is queued.
                for (const DolibarrWarehouse& warehouse : fetchWarehouses())
                    if (warehouse.label.trimmed().toLower() == label.toLower()) {
                        id = warehouse.id;
                        break;
                    }
            }
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Warehouse kept locally:" << error.what();
    }
    DolibarrWarehouse warehouse;
    warehouse.id = id;
    warehouse.label = label;
    warehouse.description = description;
    warehouse.address = trimmedOrNone(address);
    warehouse.zip = std::nullopt;
    // The stored town falls back to lieu, while the request and the queued item keep the town as
    // typed. With label "Nord" alone, the station stores town "Nord" and the ERP receives an empty
    // town with lieu "Nord".
    warehouse.town = town.isEmpty() ? lieu : town;
    warehouse.phone = trimmedOrNone(phone);
    warehouse.statut = 1;
    db.stock().createOrUpdateWarehouse(warehouse);
    if (id == temporary)
        db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("warehouse"),
            {{QStringLiteral("id"), temporary}, {QStringLiteral("ref"), label}, {QStringLiteral("label"), label}, {QStringLiteral("lieu"), lieu},
                {QStringLiteral("description"), description}, {QStringLiteral("address"), address}, {QStringLiteral("zip"), QString()},
                {QStringLiteral("town"), town}, {QStringLiteral("phone"), phone}, {QStringLiteral("statut"), 1}},
            temporary);
    _publishWarehouses(true);
    return warehouse;
}

// Saves, republishes the list with the selection preserved, then queues the whole warehouse.
// Absent texts are sent as empty strings, not null, as in the create.
void DolibarrSyncService::updateWarehouseAndSync(const DolibarrWarehouse& warehouse)
{
    PosDatabase& db = database();
    db.stock().createOrUpdateWarehouse(warehouse);
    _publishWarehouses(true);
    const QString town = warehouse.town.value_or(QString());
    // DolibarrWarehouse is not given a lieu by this file, so it is rebuilt from the town, or from
    // the label when the town is blank: town "" and label "Nord" send lieu "Nord".
    db.syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("warehouse"),
        {{QStringLiteral("id"), warehouse.id}, {QStringLiteral("ref"), warehouse.label}, {QStringLiteral("label"), warehouse.label},
            {QStringLiteral("lieu"), town.trimmed().isEmpty() ? warehouse.label : town}, {QStringLiteral("description"), warehouse.description.value_or(QString())},
            {QStringLiteral("address"), warehouse.address.value_or(QString())}, {QStringLiteral("zip"), warehouse.zip.value_or(QString())},
            {QStringLiteral("town"), town}, {QStringLiteral("phone"), warehouse.phone.value_or(QString())}, {QStringLiteral("statut"), warehouse.statut}},
        warehouse.id);
    _queueProcessAfterWrite();
}

void DolibarrSyncService::deleteWarehouseAndSync(qint64 warehouseId)
{
    PosDatabase& db = database();
    db.stock().deleteWarehouse(warehouseId);
    // The selection is preserved unless the deleted warehouse is the one the station is linked to,
    // since keeping that id would leave the settings pointing at a removed row.
    _publishWarehouses(linkSettings().dolibarrWarehouseId != warehouseId);
    if (!isErpId(warehouseId)) {
        dropWaitingItems(db, QStringLiteral("warehouse"), warehouseId);
        return;
    }
    db.syncQueue().enqueueSyncItem(QStringLiteral("delete"), QStringLiteral("warehouse"), {{QStringLiteral("id"), warehouseId}}, warehouseId);
    _queueProcessAfterWrite();
}

// Moves stock as two independent legs, one out of the source and one into the destination. Each is
// tried on the ERP, the transfer is then recorded locally once, and each leg the ERP did not take
// is queued. The result is true only if both legs were accepted directly.
QFuture<bool> DolibarrSyncService::executeStockTransfer(const QString& labelText, qint64 fromWarehouseId, qint64 productId, qint64 toWarehouseId,
    double quantity)
{
    // Arguments are captured by value because the task can run after the caller's variables are
    // gone.
    return _runSerialized([this, labelText, fromWarehouseId, productId, toWarehouseId, quantity] {
        // Written as a negation so that NaN is refused along with zero and negative quantities;
        // quantity <= 0 would let NaN through.
        if (!(quantity > 0) || fromWarehouseId == toWarehouseId)
            return false;
        PosDatabase& db = database();
        const QString label = labelText.trimmed().isEmpty() ? QStringLiteral("Transfert Inter-Boutiques") : labelText.trimmed();
        // Refused before anything is sent: a transfer of an article this station no longer holds
        // would move no stock here, yet be said applied.
        const std::optional<Product> product = db.catalog().getProductById(productId);
        if (!product)
            throw StockStateException(QStringLiteral("Produit introuvable (#%1) pour transfert local.").arg(productId));
        const QString ref = product->ref;
        const QString outLabel = label + QStringLiteral(" (Sortie vers Entrepôt #%1)").arg(toWarehouseId);
        const QString inLabel = label + QStringLiteral(" (Entrée depuis Entrepôt #%1)").arg(fromWarehouseId);
        bool outAccepted = false;
        bool inAccepted = false;
        try {
            // A product still under a temporary id is unknown to the ERP, so neither leg is sent
            // and both end up in the queue. The connection check comes last and is skipped when an
            // earlier condition already fails.
            if (!_forceOffline && isErpId(productId) && checkConnectionBlocking(false)) {
                const QString base = _getBaseUrl();
                const DolibarrHttp::Headers headers = _getHeaders();
                // Catches its own exceptions so that a failed first leg does not prevent the
                // second from being tried, and so each leg reports its own result.
                const auto leg = [&](qint64 warehouse, double qty, int type, const QString& movementLabel) {
                    try {
                        const DolibarrHttpReply reply = _post(base + QStringLiteral("/stockmovements"), headers, 8000,
                            compact({{QStringLiteral("product_id"), productId}, {QStringLiteral("warehouse_id"), warehouse}, {QStringLiteral("qty"), qty},
                                {QStringLiteral("type"), type}, {QStringLiteral("movementlabel"), movementLabel}}));
                        return reply.status == 200 || reply.status == 201;
                    } catch (const std::exception& error) {
                        kWarning("DolibarrSyncService") << "Transfer leg not sent:" << error.what();
                        return false;
                    }
                };
                // Moving 3 units from warehouse 2 to warehouse 5 sends qty -3 with type 1 for
                // warehouse 2, then qty 3 with type 0 for warehouse 5.
                outAccepted = leg(fromWarehouseId, -quantity, 1, outLabel);
                inAccepted = leg(toWarehouseId, quantity, 0, inLabel);
            }
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Transfer sent without the ERP:" << error.what();
        }
        const QString operatorName = linkSettings().stationName.trimmed().isEmpty() ? QStringLiteral("POS") : linkSettings().stationName.trimmed();
        // Done once for the whole transfer, whatever the ERP answered, with the positive quantity
        // and the plain label; the signed quantities and the longer labels belong to the ERP legs.
        db.stock().recordLocalTransferMovement(operatorName, fromWarehouseId, productId, label, toWarehouseId, quantity);
        // The transfer is recorded from here: a leg the queue refuses is logged, since the
        // transfer said failed would be confirmed, and recorded, a second time.
        const auto queueLeg = [&](qint64 warehouse, double qty, const QString& movementLabel) {
            try {
                // The payload has no type: the direction is carried by the sign of qty. The
                // product reference travels beside the id.
                db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("stock_movement"),
                    {{QStringLiteral("product_id"), productId}, {QStringLiteral("product_ref"), ref}, {QStringLiteral("warehouse_id"), warehouse},
                        {QStringLiteral("qty"), qty}, {QStringLiteral("movementlabel"), movementLabel}, {QStringLiteral("price"), 0.0}},
                    productId);
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Transfer leg not queued for the ERP:" << movementLabel << error.what();
            }
        };
        // Each leg is settled on its own, so an accepted leg is not queued and sent twice. If the
        // ERP took -3 for warehouse 2 but not +3 for warehouse 5, the first is broadcast, the
        // second queued, and the result is false.
        if (outAccepted)
            _broadcastLater(QStringLiteral("STOCK_TRANSFER_OUT"), productId, fromWarehouseId);
        else
            queueLeg(fromWarehouseId, -quantity, outLabel);
        if (inAccepted)
            _broadcastLater(QStringLiteral("STOCK_TRANSFER_IN"), productId, toWarehouseId);
        else
            queueLeg(toWarehouseId, quantity, inLabel);
        // The transfer is already recorded, so a failing status update is only logged; letting it
        // escape would report a completed transfer as failed.
        try {
            _notifyStatus();
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Status error:" << error.what();
        }
        // A leg left in the queue is not in the ERP yet: the caller says "mis en file", not "enregistré".
        return outAccepted && inAccepted;
    });
}
