// The senders of the outbound queue's items: third parties and warehouses, categories,
// products, stock movements, sale cancellations, credit settlements and return notes. An item
// is completed only when the ERP said yes (or there is plainly nothing left to send); every
// other answer is recorded on the item, which keeps waiting or is put aside with a message.

#include "core/sync/dolibarr_sync_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/sync_queue_store.h"
#include "core/database/stock_store.h"
#include "core/database/people_store.h"
#include "core/database/catalog_store.h"
#include "models/record_reading.h"
#include "core/services/station_settings.h"
#include "utils/log.h"
#include "utils/money.h"

using namespace RecordReading;

namespace {

using Outcome = DolibarrSyncService::QueueOutcome;
// Ids from this value up are local placeholders for records the ERP has not numbered yet; ids from
// 1 to just below it are ERP ids.
constexpr qint64 kTemp = DolibarrSyncService::kFirstTempId;

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Everything outside the unreserved characters is escaped, slash included, so a reference stays
// one path segment or one query value: "A/B 1" becomes "A%2FB%201".
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Decides between addressing a record in the ERP and creating it there. Zero and negative ids fail
// the test as the placeholders do.
bool isErpId(qint64 id)
{
    return id >= 1 && id < kTemp;
}

// 204 is a yes for a delete or an update, which need no body. The creation paths test for 200 and
// 201 instead, because they have to read the new id from the answer.
bool ok2xx(int status)
{
    return status == 200 || status == 201 || status == 204;
}

// Text that is no number reads as 0, and a fraction is cut toward zero: 12.9 gives 12. Where 0 and
// missing must be told apart, numberAt is the one to use.
qint64 intOf(const QVariant& value)
{
    if (const std::optional<double> real = decimalMarkReal(value))
        return qint64(*real);
    return 0;
}

// The payload's number under `key` when it holds one.
std::optional<qint64> numberAt(const QVariantMap& payload, const char* key)
{
    // A missing value and an unreadable one both come back empty, so a caller's value_or covers
    // the two cases. A stored 0 is a real answer and keeps the fallback from being used.
    const QVariant value = payload.value(QLatin1String(key));
    if (isAbsent(value))
        return std::nullopt;
    if (const std::optional<double> real = decimalMarkReal(value))
        return qint64(*real);
    return std::nullopt;
}

QString text(const QVariantMap& payload, const char* key)
{
    const QVariant value = payload.value(QLatin1String(key));
    return isAbsent(value) ? QString() : value.toString();
}

// A body that is not an object becomes an empty map, in which the later lookups read an id as 0
// and a text as empty.
QVariantMap objectOf(const DolibarrHttpReply& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

// Keeps "the list is empty" apart from "this is not a list". The searches below depend on it: an
// empty list says there is no such record, while no list says nothing at all.
std::optional<QJsonArray> listOf(const DolibarrHttpReply& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isArray())
        return std::nullopt;
    return document.array();
}

QJsonValue textOrEmpty(const QVariantMap& payload, const char* key)
{
    return text(payload, key);
}

QString unresolvedDuplicate(const QString& kind, qint64 id, const QString& name)
{
    return QStringLiteral("Doublon signalé par Dolibarr (HTTP 409) pour %1 « %2 », introuvable par son nom : l'enregistrement garde l'id temporaire #%3.")
        .arg(kind, name)
        .arg(id);
}

} // namespace

// A handler answers in one of three ways: completed ends the item, handled means that the failure
// has already been recorded on it, and skipped leaves it as it was for a later run. A handler that
// returns handled without recording anything would lose the reason. Exceptions that a handler does
// not catch go up to the code that runs it.
void DolibarrSyncService::_registerDefaultQueueHandlers()
{
    // ----- suppliers, customers, warehouses ---------------------------------------------------------
    const auto thirdparty = [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        const bool supplier = item.kind == u"supplier";
        const bool customer = item.kind == u"customer";
        // The id in the payload wins over the one on the item. Together with the action it chooses
        // the path below: an ERP id can be deleted or updated in place, while an update under a
        // placeholder id becomes a creation.
        const qint64 id = numberAt(p, "id").value_or(item.localId);
        const QString resource = item.kind == u"warehouse" ? QStringLiteral("/warehouses") : QStringLiteral("/thirdparties");
        // A customer is a company when its flag reads 0, and a private person when neither
        // spelling of the flag is there. isParticulier is looked at first. A company is sent with
        // particulier 0 and fk_typent 3, the others with 1 and 8; the update and create bodies
        // have to agree on this.
        const bool company = customer && (p.contains(QStringLiteral("isParticulier")) ? intOf(p.value(QStringLiteral("isParticulier"))) == 0
                                                                                        : (p.contains(QStringLiteral("is_particulier"))
                                                                                              && !isAbsent(p.value(QStringLiteral("is_particulier")))
                                                                                              && intOf(p.value(QStringLiteral("is_particulier"))) == 0));
        // Takes the label, then the reference, then a default name, so the result is never empty.
        // The update path therefore has to look at the payload itself to know whether a name was
        // really given.
        const QString warehouseLabel = [&] {
            QString label = text(p, "label").trimmed();
            if (label.isEmpty())
                label = text(p, "ref").trimmed();
            return label.isEmpty() ? QStringLiteral("Nouveau Dépôt") : label;
        }();
        // The list is read from the database here, on the thread that runs the handler, and handed
        // to the settings by a queued call on the service's own thread. The settings object may be
        // destroyed before that call runs, hence the second test of the guarded pointer inside it.
        const auto refreshWarehouses = [&s, &db] {
            QPointer<StationSettings> settings(s._settings);
            if (!settings)
                return;
            const QList<DolibarrWarehouse> list = db.stock().getWarehouses();
            QMetaObject::invokeMethod(&s, [settings, list] {
                if (settings)
                    settings->setAvailableWarehouses(std::vector<DolibarrWarehouse>(list.begin(), list.end()), true);
            }, Qt::QueuedConnection);
        };

        if (item.action == u"delete") {
            // A record that still has a placeholder id was never received by the ERP, so there is
            // nothing to delete there.
            if (!isErpId(id))
                return Outcome::completed;
            const DolibarrHttpReply reply = s._delete(run.base + resource + u'/' + QString::number(id), run.headers, 10000);
            if (ok2xx(reply.status) || reply.status == 404)
                return Outcome::completed;
            // These answers are taken as the ERP declining to remove the record, which is then
            // switched off instead. Warehouses carry that flag as "statut", third parties as
            // "status". When the switch fails too, it is the status of the second request that is
            // recorded, not that of the delete.
            if (reply.status == 403 || reply.status == 409 || reply.status == 500) {
                const QJsonObject body = item.kind == u"warehouse" ? QJsonObject{{QStringLiteral("statut"), 0}} : QJsonObject{{QStringLiteral("status"), 0}};
                const DolibarrHttpReply off = s._put(run.base + resource + u'/' + QString::number(id), compact(body), run.headers, 8000);
                // The record stays in the ERP: only a deactivation that the ERP took ends the item.
                if (ok2xx(off.status))
                    return Outcome::completed;
                s._handleQueueHttpFailure(item.id, item.retryCount, off.status, off.body);
                return Outcome::handled;
            }
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return Outcome::handled;
        }

        // An update under a placeholder id does not enter here: it falls through to the creation
        // below, which sends the whole record.
        if (item.action == u"update" && isErpId(id)) {
            QJsonObject body;
            // A field goes into the body only when the payload has its key, so an update does not
            // blank what it does not mention. A key that is there with no value is sent as empty
            // text.
            const auto optionalText = [&](const char* key, const char* target) {
                if (p.contains(QLatin1String(key)))
                    body.insert(QLatin1String(target), text(p, key));
            };
            if (item.kind == u"warehouse") {
                // The default name must not reach an existing warehouse. A payload with nothing
                // but a phone number has neither label nor reference, so both are left out and the
                // warehouse keeps its name. With a label alone, the label also serves as the
                // reference.
                if (!warehouseLabel.isEmpty() && (!text(p, "label").trimmed().isEmpty() || !text(p, "ref").trimmed().isEmpty())) {
                    body.insert(QStringLiteral("label"), warehouseLabel);
                    body.insert(QStringLiteral("ref"), text(p, "ref").trimmed().isEmpty() ? warehouseLabel : text(p, "ref").trimmed());
                }
                for (const char* key : {"lieu", "description", "address", "zip", "town", "phone"})
                    optionalText(key, key);
                if (p.contains(QStringLiteral("statut")))
                    body.insert(QStringLiteral("statut"), isAbsent(p.value(QStringLiteral("statut"))) ? 1 : intOf(p.value(QStringLiteral("statut"))));
            } else {
                if (!isAbsent(p.value(QStringLiteral("name"))))
                    body.insert(QStringLiteral("name"), text(p, "name"));
                if (supplier) {
                    body.insert(QStringLiteral("fournisseur"), 1);
                    if (!text(p, "code_fournisseur").trimmed().isEmpty())
                        body.insert(QStringLiteral("code_fournisseur"), text(p, "code_fournisseur").trimmed());
                } else {
                    body.insert(QStringLiteral("client"), 1);
                    body.insert(QStringLiteral("particulier"), company ? 0 : 1);
                    body.insert(QStringLiteral("fk_typent"), company ? 3 : 8);
                }
                for (const char* key : {"town", "address", "phone", "email"})
                    optionalText(key, key);
                // The payload's "ice" travels in idprof5 here and in both create bodies below; the
                // three have to stay on the same field.
                optionalText("ice", "idprof5");
            }
            const DolibarrHttpReply reply = s._put(run.base + resource + u'/' + QString::number(id), compact(body), run.headers, 10000);
            // The station's warehouse list is refreshed after the ERP has accepted the change, so
            // a refused update leaves it as it was.
            if (reply.status == 200 || reply.status == 204) {
                if (item.kind == u"warehouse")
                    refreshWarehouses();
                return Outcome::completed;
            }
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return Outcome::handled;
        }

        // A create under an ERP id was made there already: a later item for the same record
        // created it while this one waited for a retry, and the remap gave this one its id.
        // Sending it again would make the record twice.
        if (item.action == u"create" && isErpId(id))
            return Outcome::completed;

        // Creation: a create item, or an update of a record the ERP never received.
        QJsonObject body;
        QString name;
        if (supplier) {
            name = text(p, "name").trimmed();
            // A supplier without a code is sent with "-1". The same value serves below as the
            // second try when the ERP rejects a code that was given.
            QString code = text(p, "code_fournisseur").trimmed();
            if (code.isEmpty())
                code = QStringLiteral("-1");
            body = {{QStringLiteral("name"), name}, {QStringLiteral("fournisseur"), 1}, {QStringLiteral("client"), 0},
                {QStringLiteral("code_fournisseur"), code}, {QStringLiteral("town"), textOrEmpty(p, "town")},
                {QStringLiteral("address"), textOrEmpty(p, "address")}, {QStringLiteral("phone"), textOrEmpty(p, "phone")},
                {QStringLiteral("email"), textOrEmpty(p, "email")}, {QStringLiteral("idprof5"), textOrEmpty(p, "ice")}, {QStringLiteral("country_id"), 12}};
        } else if (customer) {
            name = text(p, "name").trimmed();
            body = {{QStringLiteral("name"), name}, {QStringLiteral("client"), 1}, {QStringLiteral("code_client"), QStringLiteral("-1")},
                {QStringLiteral("town"), textOrEmpty(p, "town")}, {QStringLiteral("address"), textOrEmpty(p, "address")},
                {QStringLiteral("phone"), textOrEmpty(p, "phone")}, {QStringLiteral("email"), textOrEmpty(p, "email")},
                {QStringLiteral("idprof5"), textOrEmpty(p, "ice")}, {QStringLiteral("country_id"), 12},
                {QStringLiteral("particulier"), company ? 0 : 1}, {QStringLiteral("fk_typent"), company ? 3 : 8}};
        } else {
            // The reference and "lieu" fall back to the label, so a warehouse known only by its
            // name still goes out with the three fields filled. "statut" is 1 unless the payload
            // gives a value.
            name = warehouseLabel;
            const QString ref = text(p, "ref").trimmed();
            body = {{QStringLiteral("label"), warehouseLabel}, {QStringLiteral("ref"), ref.isEmpty() ? warehouseLabel : ref},
                {QStringLiteral("lieu"), text(p, "lieu").isEmpty() ? warehouseLabel : text(p, "lieu")},
                {QStringLiteral("description"), text(p, "description").isEmpty() ? QStringLiteral("Créé depuis Kavri POS") : text(p, "description")},
                {QStringLiteral("address"), textOrEmpty(p, "address")}, {QStringLiteral("zip"), textOrEmpty(p, "zip")},
                {QStringLiteral("town"), textOrEmpty(p, "town")}, {QStringLiteral("phone"), textOrEmpty(p, "phone")},
                {QStringLiteral("statut"), isAbsent(p.value(QStringLiteral("statut"))) ? 1 : intOf(p.value(QStringLiteral("statut")))}};
        }
        // Made by an earlier try whose id could not be taken here: only the local side is left.
        const std::optional<qint64> madeEarlier = numberAt(p, "dolibarr_id");
        DolibarrHttpReply reply;
        // An ERP id kept in the payload stands in for the answer to the POST: a made-up 201 with
        // the id as its body goes through the same steps as a real one. The remap is thus tried
        // again without a second creation.
        if (madeEarlier && isErpId(*madeEarlier))
            reply = DolibarrHttpReply{201, QByteArray::number(*madeEarlier), {}};
        else
            reply = s._post(run.base + resource, run.headers, item.kind == u"warehouse" ? 15000 : 10000, compact(body));
        // One more try, and only for a supplier whose own code was the reason for the refusal. The
        // test against "-1" keeps a request that already carried it from being sent twice in a
        // row.
        if (supplier && (reply.status == 400 || reply.status == 500) && body.value(QStringLiteral("code_fournisseur")).toString() != u"-1"
            && (reply.body.contains("ErrorBadSupplierCodeSyntax") || reply.body.contains("ErrorSupplierCodeAlreadyUsed"))) {
            body.insert(QStringLiteral("code_fournisseur"), QStringLiteral("-1"));
            reply = s._post(run.base + resource, run.headers, 10000, compact(body));
        }
        // searchAnswered starts as true and can turn false only in a search after a 409. For any
        // other status the "search unanswered" branch further down stays out of the way.
        std::optional<qint64> erpId;
        bool searchAnswered = true;
        if (reply.status == 200 || reply.status == 201) {
            erpId = createdIdOf(reply.body);
        } else if (reply.status == 409) {
            if (item.kind == u"warehouse") {
                // The ERP that holds this warehouse lists at least it: no list is no answer.
                const QList<DolibarrWarehouse> warehouses = s.fetchWarehouses();
                searchAnswered = !warehouses.isEmpty();
                // Labels are compared trimmed and in lower case, so "Dépôt A " and "dépôt a" are
                // the same warehouse. The first match gives the id.
                for (const DolibarrWarehouse& warehouse : warehouses)
                    if (warehouse.label.trimmed().toLower() == warehouseLabel.toLower()) {
                        erpId = warehouse.id;
                        break;
                    }
            } else {
                erpId = s._lookupRemoteThirdpartyByName(run.base, run.headers, name, supplier ? 4 : 1, &searchAnswered);
            }
        }
        // A fresh creation and a duplicate found by name join here: in both cases the ERP id is
        // known and the local side has to follow. Nothing is moved when the record already has
        // that id or has no positive local one.
        if (erpId && *erpId > 0) {
            bool remapped = true;
            if (id > 0 && id != *erpId) {
                if (supplier)
                    remapped = db.people().updateSupplierIdInDatabase(id, *erpId);
                else if (customer)
                    remapped = db.people().updateCustomerIdInSales(id, *erpId);
                else
                    remapped = db.catalog().updateWarehouseIdInDatabase(id, *erpId);
            }
            if (!remapped) {
                // The ERP holds the record now: the retry must not make it a second time.
                try {
                    QVariantMap made = p;
                    // This key is read back as madeEarlier at the next try, which then skips the
                    // POST. If it cannot be written, the handler only logs it and still records
                    // the error below.
                    made.insert(QStringLiteral("dolibarr_id"), *erpId);
                    db.syncQueue().setSyncItemPayload(item.id, made);
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "ERP id of queue item" << item.id << "not kept:" << error.what();
                }
                // The false argument and the delay leave the item waiting for another try, unlike
                // the duplicate below, which is set aside with true.
                db.syncQueue().recordSyncItemError(item.id, QStringLiteral("Id Dolibarr #%1 reçu mais remplacement local de #%2 impossible.").arg(*erpId).arg(id), false,
                    exceptionRetryDelaySeconds(item.retryCount));
                return Outcome::handled;
            }
            if (item.kind == u"warehouse") {
                QPointer<StationSettings> settings(s._settings);
                const qint64 newId = *erpId;
                // The station's chosen warehouse is replaced only when it was the placeholder that
                // has just been remapped. Left alone, the setting would go on naming an id that
                // the local row no longer has. A station that works with another warehouse keeps
                // its choice.
                if (settings && s.linkSettings().effectiveWarehouseId() == id)
                    QMetaObject::invokeMethod(&s, [settings, newId, warehouseLabel] {
                        if (settings)
                            settings->setWarehouse(newId, warehouseLabel);
                    }, Qt::QueuedConnection);
                refreshWarehouses();
            }
            return Outcome::completed;
        }
        if (reply.status == 409 && !searchAnswered) {
            // The record is there, and the search for it went unanswered: it is linked at a
            // later try, not set aside as a duplicate nobody can find.
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status,
                QStringLiteral("Doublon signalé par Dolibarr, recherche par nom sans réponse : nouvel essai.").toUtf8());
            return Outcome::handled;
        }
        if (reply.status == 409) {
            // The ERP holds a record of that name that cannot be found: it is not created twice,
            // and the item stays visible with the temporary id so that someone can link them.
            db.syncQueue().recordSyncItemError(item.id,
                unresolvedDuplicate(supplier ? QStringLiteral("le fournisseur") : customer ? QStringLiteral("le client") : QStringLiteral("l'entrepôt"), id,
                    name),
                true);
            return Outcome::handled;
        }
        s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
        return Outcome::handled;
    };
    registerQueueHandler(QStringLiteral("supplier"), thirdparty);
    registerQueueHandler(QStringLiteral("customer"), thirdparty);
    registerQueueHandler(QStringLiteral("warehouse"), thirdparty);

    // ----- categories ----------------------------------------------------------------------------------
    registerQueueHandler(QStringLiteral("category"), [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        // The local row may be gone by the time the item runs. The code below tests for that
        // before it reads a name, a colour or an ERP id from it.
        const std::optional<PosCategory> local = db.catalog().getCategoryById(item.localId);
        // The payload names the parent by its local id, which means nothing to the ERP, so it is
        // translated through the parent's row. An unknown parent, or one that has no ERP id yet,
        // gives 0. The update path calls this again, so a later update sends the parent's id once
        // it is known.
        const auto parentOf = [&]() -> qint64 {
            const qint64 parent = numberAt(p, "parent_id").value_or(0);
            if (parent <= 0)
                return 0;
            const std::optional<PosCategory> parentCategory = db.catalog().getCategoryById(parent);
            if (!parentCategory)
                return 0;
            return parentCategory->dolibarr_id.value_or(0) > 0 ? *parentCategory->dolibarr_id : 0;
        };
        // An ERP id in the payload wins over the one in the local row, so a category whose row has
        // already been removed can still be updated or deleted in the ERP. 0 means that the ERP is
        // not known to have it.
        const auto remoteIdOf = [&]() -> qint64 {
            const qint64 fromPayload = numberAt(p, "dolibarr_id").value_or(0);
            if (fromPayload >= 1)
                return fromPayload;
            return local ? local->dolibarr_id.value_or(0) : 0;
        };
        // Serves the create action and the update of a category that has no ERP id. The last
        // argument matters after a 409 whose search was answered without a match: true sets the
        // item aside with a message, false lets it go through the ordinary failure handling.
        const auto create = [&](const QString& name, const std::optional<QString>& colour, bool duplicateCompletes) -> Outcome {
            const qint64 parent = parentOf();
            QJsonObject body{{QStringLiteral("label"), name}, {QStringLiteral("type"), QStringLiteral("product")},
                {QStringLiteral("description"), QStringLiteral("Catégorie POS")}, {QStringLiteral("fk_parent"), parent}};
            if (colour && !colour->isEmpty())
                body.insert(QStringLiteral("color"), *colour);
            const DolibarrHttpReply reply = s._post(run.base + QStringLiteral("/categories"), run.headers, 10000, compact(body));
            std::optional<qint64> id;
            bool searchAnswered = true;
            if (reply.status == 200 || reply.status == 201)
                id = createdIdOf(reply.body);
            else if (reply.status == 409)
                id = s._lookupRemoteCategoryId(run.base, run.headers, name, parent, &searchAnswered);
            // The id comes from the creation or from the search after a 409. Writing it into the
            // local row is what lets later items for this category, and for its children, address
            // it in the ERP.
            if (id && *id > 0) {
                db.catalog().updateCategoryDolibarrId(item.localId, *id);
                return Outcome::completed;
            }
            // Set aside only when the ERP's list says it is not there: an unanswered search is retried.
            if (reply.status == 409 && searchAnswered) {
                if (duplicateCompletes) {
                    db.syncQueue().recordSyncItemError(item.id, unresolvedDuplicate(QStringLiteral("la catégorie"), item.localId, name), true);
                    return Outcome::handled;
                }
            }
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return Outcome::handled;
        };
        if (item.action == u"create") {
            const QString name = text(p, "name").trimmed();
            const std::optional<QString> colour = isAbsent(p.value(QStringLiteral("color_hex"))) ? std::nullopt : std::optional<QString>(text(p, "color_hex"));
            return create(name, colour, true);
        }
        if (item.action == u"update") {
            const qint64 remote = remoteIdOf();
            // Without an ERP id the update turns into a creation further down.
            if (remote > 0) {
                QString name = text(p, "name");
                if (name.isEmpty() && local)
                    name = local->name;
                // The label and the parent are sent with each update, the label taken from the
                // local row when the payload has none. The colour goes out only when the payload
                // has one.
                QJsonObject body{{QStringLiteral("label"), name}, {QStringLiteral("fk_parent"), parentOf()}};
                if (!isAbsent(p.value(QStringLiteral("color_hex"))))
                    body.insert(QStringLiteral("color"), text(p, "color_hex"));
                const DolibarrHttpReply reply = s._put(run.base + QStringLiteral("/categories/%1").arg(remote), compact(body), run.headers, 10000);
                if (reply.status == 200 || reply.status == 204) {
                    // The ERP id may have come from the payload alone; writing it back gives it to
                    // the local row as well.
                    db.catalog().updateCategoryDolibarrId(item.localId, remote);
                    return Outcome::completed;
                }
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                return Outcome::handled;
            }
            // No ERP id and no local row: nothing is left that could be sent.
            if (!local)
                return Outcome::completed;
            QString name = text(p, "name").trimmed();
            if (name.isEmpty())
                name = local->name.trimmed();
            // Here the colour falls back to the stored one, since a creation has to describe the
            // whole category, while the update above sends just what the payload brought.
            std::optional<QString> colour = isAbsent(p.value(QStringLiteral("color_hex"))) ? local->color_hex : std::optional<QString>(text(p, "color_hex"));
            return create(name, colour, false);
        }
        // delete
        const qint64 remote = remoteIdOf();
        // A category that never got an ERP id has nothing to delete there.
        if (remote < 1)
            return Outcome::completed;
        const DolibarrHttpReply reply = s._delete(run.base + QStringLiteral("/categories/%1").arg(remote), run.headers, 10000);
        if (ok2xx(reply.status) || reply.status == 403 || reply.status == 404 || reply.status == 409)
            return Outcome::completed;
        s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
        return Outcome::handled;
    });

    // ----- products ----------------------------------------------------------------------------------------
    registerQueueHandler(QStringLiteral("product"), [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        // Gives the ERP id and the description found under a reference. Any failure, a thrown one
        // included, gives id 0 just as "not found" does, so the callers carry on without the
        // lookup. A product that does exist is then caught by the 409 handling of the create path.
        const auto lookupByRef = [&](const QString& ref, int timeoutMs) -> std::pair<qint64, std::optional<QString>> {
            try {
                const DolibarrHttpReply reply = s._get(run.base + QStringLiteral("/products/ref/") + encoded(ref), run.headers, timeoutMs);
                if (reply.status != 200)
                    return {0, std::nullopt};
                const QVariantMap record = objectOf(reply);
                const std::optional<QString> description = isAbsent(record.value(QStringLiteral("description")))
                    ? std::nullopt
                    : std::optional<QString>(record.value(QStringLiteral("description")).toString());
                return {intOf(record.value(QStringLiteral("id"))), description};
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Product lookup failed:" << error.what();
                return {0, std::nullopt};
            }
        };
        // The ERP gets the type as text: "1" for a service, "0" for anything else, an unreadable
        // flag included.
        const auto typeOf = [](const QVariant& service) { return QString::number(intOf(service) == 1 ? 1 : 0); };

        // Price-only VAT update.
        if (item.action == u"update" && (p.value(QStringLiteral("vat_price_only")).toBool() || text(p, "vat_price_only") == u"1")) {
            // The flag may arrive as a boolean or as the text "1". Only the pricing fields are
            // sent, so label, barcode and description in the ERP stay as they are. With a
            // placeholder id this block does nothing, and the ordinary update further down creates
            // the product.
            const qint64 productId = numberAt(p, "id").value_or(item.localId);
            if (isErpId(productId)) {
                try {
                    const QByteArray body = compact(QJsonObject::fromVariantMap(s._buildDolibarrPricingFields(p)));
                    DolibarrHttpReply reply = s._put(run.base + QStringLiteral("/products/%1").arg(productId), body, run.headers, 10000);
                    const QString ref = text(p, "ref").trimmed();
                    // The id is unknown to the ERP, but the reference may still lead to the
                    // product. When it does, the local row is moved to the id found and the same
                    // body is sent there. The second answer replaces the first, so the one check
                    // below judges whichever request came last.
                    if (reply.status == 404 && !ref.isEmpty()) {
                        const auto [found, description] = lookupByRef(ref, 5000);
                        (void)description;
                        if (found > 0) {
                            if (found != productId)
                                db.catalog().updateProductIdInDatabase(productId, found, ref);
                            reply = s._put(run.base + QStringLiteral("/products/%1").arg(found), body, run.headers, 10000);
                        }
                    }
                    if (reply.status == 200 || reply.status == 204)
                        return Outcome::completed;
                    s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                } catch (const std::exception& error) {
                    db.syncQueue().recordSyncItemError(item.id, QStringLiteral("Erreur réseau bulk TVA: ") + QString::fromUtf8(error.what()));
                }
                return Outcome::handled;
            }
        }

        if (item.action == u"delete") {
            const qint64 id = numberAt(p, "id").value_or(item.localId);
            if (!isErpId(id))
                return Outcome::completed;
            const DolibarrHttpReply reply = s._delete(run.base + QStringLiteral("/products/%1").arg(id), run.headers, 10000);
            if (ok2xx(reply.status) || reply.status == 404) {
                // The notice goes out once the ERP has confirmed that the product is gone, and a
                // 404 counts as that. When the product is switched off instead, a different notice
                // is sent.
                s._broadcastLater(QStringLiteral("PRODUCT_DELETE"), id);
                return Outcome::completed;
            }
            // A product that the ERP declines to delete is taken off sale and off purchase. Both
            // flags are needed: with one of them left on, it could still be used on that side. A
            // 404 on this second request also ends the item, as the product is then gone.
            if (reply.status == 403 || reply.status == 409 || reply.status == 500) {
                const DolibarrHttpReply off = s._put(run.base + QStringLiteral("/products/%1").arg(id),
                    compact({{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("status_buy"), QStringLiteral("0")}}), run.headers, 8000);
                if (ok2xx(off.status) || off.status == 404) {
                    s._broadcastLater(QStringLiteral("PRODUCT_DISABLE"), id);
                    return Outcome::completed;
                }
                s._handleQueueHttpFailure(item.id, item.retryCount, off.status, off.body);
                return Outcome::handled;
            }
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return Outcome::handled;
        }

        // Needs the ERP id, so it runs after the product has been created or updated. It goes by
        // the reference the ERP holds, which for an article without one differs from the local
        // reference.
        const auto linkAndUpload = [&](qint64 erpId, const QString& ref, const std::optional<QString>& image) {
            s._linkProductToDolibarrCategory(run.base, run.headers, erpId, p);
            s._uploadProductImageIfLocal(run.base, run.headers, ref, image);
        };
        const std::optional<QString> payloadImage = isAbsent(p.value(QStringLiteral("image_path"))) ? std::nullopt : std::optional<QString>(text(p, "image_path"));

        if (item.action == u"create") {
            const QString ref = text(p, "ref").trimmed();
            // A product that already bears this reference is updated instead of being created. Its
            // description is kept as well, because the category tags are built on top of it.
            std::pair<qint64, std::optional<QString>> found{0, std::nullopt};
            if (!ref.isEmpty())
                found = lookupByRef(ref, 5000);
            // The pricing fields form the base of the body, and the inserts that follow overwrite
            // a key of the same name.
            QJsonObject body = QJsonObject::fromVariantMap(s._buildDolibarrPricingFields(p));
            body.insert(QStringLiteral("ref"), ref);
            body.insert(QStringLiteral("label"), text(p, "label"));
            body.insert(QStringLiteral("cost_price"), decimalMarkReal(p.value(QStringLiteral("cost_price_ht"))).value_or(0.0));
            body.insert(QStringLiteral("barcode"), text(p, "barcode").trimmed());
            body.insert(QStringLiteral("type"), typeOf(p.value(QStringLiteral("is_service"))));
            body.insert(QStringLiteral("status"), QStringLiteral("1"));
            body.insert(QStringLiteral("status_buy"), QStringLiteral("1"));
            body.insert(QStringLiteral("description"), _buildProductDescriptionWithCategoryTags(p, found.second));
            qint64 erpId = 0;
            bool isNew = false;
            DolibarrHttpReply reply;
            if (found.first > 0) {
                reply = s._put(run.base + QStringLiteral("/products/%1").arg(found.first), compact(body), run.headers, 10000);
                // The product exists; an update it refuses is not a done item.
                if (!ok2xx(reply.status)) {
                    s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                    return Outcome::handled;
                }
                erpId = found.first;
            } else {
                reply = s._post(run.base + QStringLiteral("/products"), run.headers, 10000, compact(body));
                if (reply.status == 200 || reply.status == 201) {
                    erpId = createdIdOf(reply.body).value_or(0);
                    // Only a product made by this very request counts as new. One that was found
                    // by its reference already has its own stock in the ERP, and adding the
                    // opening quantity would count the goods again.
                    isNew = erpId > 0;
                } else if (reply.status == 409 && !ref.isEmpty()) {
                    // A 409 says that the product exists although the lookup by reference did not
                    // give it, so it is searched a second time through the list filter.
                    try {
                        const DolibarrHttpReply list = s._get(run.base + QStringLiteral("/products?sqlfilters=")
                                + encoded(QStringLiteral("(t.ref:=:'") + sanitizeSqlFilterValue(ref) + QStringLiteral("')")) + QStringLiteral("&limit=1"),
                            run.headers, 5000);
                        // An ERP that ignores the filter answers its first product: only one that
                        // bears this reference is this article.
                        if (const std::optional<QJsonArray> rows = list.status == 200 ? listOf(list) : std::nullopt; rows && !rows->isEmpty()) {
                            const QJsonObject found = rows->first().toObject();
                            if (found.value(QStringLiteral("ref")).toString().trimmed().compare(ref, Qt::CaseInsensitive) == 0)
                                erpId = intOf(found.value(QStringLiteral("id")).toVariant());
                        }
                    } catch (const std::exception& error) {
                        kWarning("DolibarrSyncService") << "Product filter lookup failed:" << error.what();
                    }
                }
            }
            // Reached when a creation failed, when its answer held no readable id, or when the
            // search after a 409 found no product with this reference. The status recorded is that
            // of the POST, since the search keeps its answer in a variable of its own.
            if (erpId <= 0) {
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                return Outcome::handled;
            }
            // The local row moves to the ERP id before the opening stock and the notice, both of
            // which name the product by that id.
            db.catalog().updateProductIdInDatabase(item.localId, erpId, ref);
            linkAndUpload(erpId, ref, payloadImage);
            if (isNew) {
                double quantity = 0;
                // The first key that holds a number wins, even when the number is 0:
                // {"stock_reel": 0, "stock": 5} gives 0 and sends no opening stock.
                for (const char* key : {"stock_reel", "stock_real", "stock"})
                    if (const std::optional<double> value = decimalMarkReal(p.value(QLatin1String(key)))) {
                        quantity = *value;
                        break;
                    }
                // The warehouse comes from the payload, then from the station's settings, and is 1
                // when neither gives a positive id.
                qint64 warehouse = numberAt(p, "warehouse_id").value_or(s.linkSettings().effectiveWarehouseId());
                if (warehouse < 1)
                    warehouse = 1;
                if (quantity > 0) {
                    const double price = decimalMarkReal(p.value(QStringLiteral("cost_price_ht"))).value_or(0.0);
                    bool sent = false;
                    try {
                        const DolibarrHttpReply movement = s._post(run.base + QStringLiteral("/stockmovements"), run.headers, 8000,
                            compact({{QStringLiteral("product_id"), erpId}, {QStringLiteral("warehouse_id"), warehouse}, {QStringLiteral("qty"), quantity},
                                {QStringLiteral("type"), 0}, {QStringLiteral("movementlabel"), QStringLiteral("Stock Initial POS")}, {QStringLiteral("price"), price}}));
                        sent = movement.status == 200 || movement.status == 201;
                    } catch (const std::exception& error) {
                        kWarning("DolibarrSyncService") << "Initial stock not sent:" << error.what();
                    }
                    // The create item ends even when its opening stock did not get through, so the
                    // stock needs an item of its own. Keeping the create item for another try
                    // would not help: the next run would find the product by its reference, treat
                    // it as not new and never send the quantity.
                    if (!sent)
                        db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("stock_movement"),
                            {{QStringLiteral("product_id"), erpId}, {QStringLiteral("product_ref"), ref}, {QStringLiteral("warehouse_id"), warehouse},
                                {QStringLiteral("qty"), quantity}, {QStringLiteral("movementlabel"), QStringLiteral("Stock Initial POS")},
                                {QStringLiteral("price"), price}},
                            erpId);
                }
            }
            s._broadcastLater(QStringLiteral("PRODUCT_CREATE"), erpId);
            return Outcome::completed;
        }

        // update
        qint64 id = numberAt(p, "id").value_or(item.localId);
        // This is a copy read under the old id. It goes on serving as the fallback for missing
        // fields after the row has been moved to another id below.
        std::optional<Product> local = db.catalog().getProductById(id);
        QString ref = text(p, "ref").trimmed();
        if (ref.isEmpty() && local)
            ref = local->ref.trimmed();
        std::optional<QString> remoteDescription;
        if (!ref.isEmpty()) {
            const auto [found, description] = lookupByRef(ref, 4000);
            remoteDescription = description;
            // The ERP's answer for the reference decides which id is used. A product that still
            // has a placeholder here but already exists there takes the ERP id, and the item
            // becomes a plain update instead of a second creation. If the local row cannot be
            // moved, the old id is kept.
            if (found >= 1) {
                if (id < 1 || id == found)
                    id = found;
                else if (db.catalog().updateProductIdInDatabase(id, found, ref))
                    id = found;
            }
        }
        const bool hasCategoryKey = p.contains(QStringLiteral("category")) || p.contains(QStringLiteral("subcategory")) || p.contains(QStringLiteral("subsubcategory"));
        // The category tags are written into the description, so the text already in the ERP has
        // to be known before it is replaced. This second read, by id, is made only when the lookup
        // by reference brought no description and the payload touches the categories. A failure
        // here is logged and the update goes on.
        if (!remoteDescription && isErpId(id) && hasCategoryKey) {
            try {
                const DolibarrHttpReply reply = s._get(run.base + QStringLiteral("/products/%1").arg(id), run.headers, 4000);
                if (reply.status == 200) {
                    const QVariantMap record = objectOf(reply);
                    if (!isAbsent(record.value(QStringLiteral("description"))))
                        remoteDescription = record.value(QStringLiteral("description")).toString();
                }
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Product description unread:" << error.what();
            }
        }
        // Still a placeholder after the lookup: the ERP does not show this product, so the update
        // creates it. An update's payload may hold just the changed fields, which is why each
        // value falls back to the local row and then to a default.
        if (id >= kTemp) {
            QJsonObject body = QJsonObject::fromVariantMap(s._buildDolibarrPricingFields(p, local));
            const QString bodyRef = ref.isEmpty() ? QStringLiteral("POS-%1").arg(id) : ref;
            QString label = text(p, "label");
            if (label.isEmpty() && local)
                label = local->label;
            if (label.isEmpty())
                label = QStringLiteral("Article POS");
            body.insert(QStringLiteral("ref"), bodyRef);
            body.insert(QStringLiteral("label"), label);
            body.insert(QStringLiteral("cost_price"), decimalMarkReal(p.value(QStringLiteral("cost_price_ht"))).value_or(local ? local->costPriceHt : 0.0));
            // What counts is whether the key is there, not whether it holds something: a barcode
            // that the payload gives as empty is sent empty, and the stored one is used only when
            // the payload does not mention it. The type and the category names below follow the
            // same rule.
            body.insert(QStringLiteral("barcode"),
                (p.contains(QStringLiteral("barcode")) ? text(p, "barcode") : (local ? local->barcode.value_or(QString()) : QString())).trimmed());
            body.insert(QStringLiteral("type"),
                typeOf(p.contains(QStringLiteral("is_service")) ? p.value(QStringLiteral("is_service")) : QVariant(local ? local->isService : 0)));
            body.insert(QStringLiteral("status"), QStringLiteral("1"));
            body.insert(QStringLiteral("status_buy"), QStringLiteral("1"));
            QVariantMap tags{{QStringLiteral("category"), p.contains(QStringLiteral("category")) ? text(p, "category") : (local ? local->category : QString())},
                {QStringLiteral("subcategory"), p.contains(QStringLiteral("subcategory")) ? text(p, "subcategory") : (local ? local->subcategory.value_or(QString()) : QString())},
                {QStringLiteral("subsubcategory"),
                    p.contains(QStringLiteral("subsubcategory")) ? text(p, "subsubcategory") : (local ? local->subsubcategory.value_or(QString()) : QString())}};
            if (p.contains(QStringLiteral("description")))
                tags.insert(QStringLiteral("description"), p.value(QStringLiteral("description")));
            body.insert(QStringLiteral("description"), _buildProductDescriptionWithCategoryTags(tags));
            const DolibarrHttpReply reply = s._post(run.base + QStringLiteral("/products"), run.headers, 10000, compact(body));
            // Stays 0 for a refusal as well as for an accepted creation whose id cannot be read,
            // and both are recorded as a failure.
            const qint64 erpId = reply.status == 200 || reply.status == 201 ? createdIdOf(reply.body).value_or(0) : 0;
            if (erpId <= 0) {
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                return Outcome::handled;
            }
            // The local row is matched by its own reference: an empty one, for which the ERP
            // got "POS-" + id, must not keep the product from taking its ERP id.
            db.catalog().updateProductIdInDatabase(id, erpId, ref);
            // The reference that was sent is used here, so an article without one has its image
            // filed under the "POS-" name. The payload's image wins over the stored one.
            linkAndUpload(erpId, bodyRef, payloadImage ? payloadImage : (local ? local->imagePath : std::nullopt));
            s._broadcastLater(QStringLiteral("PRODUCT_UPDATE"), erpId);
            return Outcome::completed;
        }
        // From here on the product has its place in the ERP, and the body carries just the fields
        // that the payload mentions, plus the reference when one is known.
        QJsonObject body;
        if (!ref.isEmpty())
            body.insert(QStringLiteral("ref"), ref);
        if (p.contains(QStringLiteral("label")))
            body.insert(QStringLiteral("label"), text(p, "label"));
        // The four pricing keys go as a group: a change to one of them has the whole set built
        // again, with the local row there to supply what the payload leaves out. Sent alone, a new
        // VAT rate could disagree with the prices that the ERP holds.
        if (p.contains(QStringLiteral("price_ht")) || p.contains(QStringLiteral("price_ttc")) || p.contains(QStringLiteral("vat_rate"))
            || p.contains(QStringLiteral("price_base_type"))) {
            const QVariantMap pricing = s._buildDolibarrPricingFields(p, local);
            for (auto it = pricing.begin(); it != pricing.end(); ++it)
                body.insert(it.key(), QJsonValue::fromVariant(it.value()));
        }
        if (p.contains(QStringLiteral("cost_price_ht")))
            body.insert(QStringLiteral("cost_price"), decimalMarkReal(p.value(QStringLiteral("cost_price_ht"))).value_or(0.0));
        if (p.contains(QStringLiteral("barcode")))
            body.insert(QStringLiteral("barcode"), text(p, "barcode").trimmed());
        if (p.contains(QStringLiteral("is_service")))
            body.insert(QStringLiteral("type"), typeOf(p.value(QStringLiteral("is_service"))));
        // The description is written again when a category changes too, because the tags live
        // inside it.
        if (hasCategoryKey || p.contains(QStringLiteral("description")))
            body.insert(QStringLiteral("description"), _buildProductDescriptionWithCategoryTags(p, remoteDescription));
        const DolibarrHttpReply reply = s._put(run.base + QStringLiteral("/products/%1").arg(id), compact(body), run.headers, 10000);
        if (reply.status != 200 && reply.status != 204) {
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return Outcome::handled;
        }
        linkAndUpload(id, ref, payloadImage);
        s._broadcastLater(QStringLiteral("PRODUCT_UPDATE"), id);
        return Outcome::completed;
    });

    // ----- stock movements ---------------------------------------------------------------------------------------
    registerQueueHandler(QStringLiteral("stock_movement"), [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        // The product id comes from the payload, then from the item. It may still be missing or a
        // placeholder after this, in which case the reference lookup below has to supply it.
        std::optional<qint64> productId = numberAt(p, "product_id");
        if (!productId && item.localId >= 1)
            productId = item.localId;
        QString ref = (p.contains(QStringLiteral("product_ref")) && !isAbsent(p.value(QStringLiteral("product_ref")))) ? text(p, "product_ref").trimmed()
                                                                                                                         : text(p, "ref").trimmed();
        qint64 warehouse = numberAt(p, "warehouse_id").value_or(s.linkSettings().effectiveWarehouseId());
        if (warehouse < 1)
            warehouse = 1;
        // The sign carries the direction: a positive quantity brings goods in, a negative one
        // takes them out. "quantity" is read when "qty" holds no number, and with neither the
        // movement counts as 0.
        double qty = decimalMarkReal(p.value(QStringLiteral("qty"))).value_or(decimalMarkReal(p.value(QStringLiteral("quantity"))).value_or(0));
        QString label = text(p, "movementlabel");
        if (label.isEmpty())
            label = text(p, "label");
        if (label.isEmpty())
            label = text(p, "reason");
        if (label.isEmpty())
            label = QStringLiteral("Mouvement Stock POS");
        const double price = decimalMarkReal(p.value(QStringLiteral("price"))).value_or(decimalMarkReal(p.value(QStringLiteral("unit_cost_ht"))).value_or(0.0));
        if (ref.isEmpty() && productId && *productId > 0)
            if (const std::optional<Product> local = db.catalog().getProductById(*productId))
                ref = local->ref.trimmed();
        // The ERP is asked by reference only while the product has no usable id. A hit also moves
        // the local row, so later items for the same product need no lookup. A failed lookup
        // leaves the id as it was, and the check below then records the item.
        if (!ref.isEmpty() && (!productId || *productId >= kTemp)) {
            try {
                const DolibarrHttpReply reply = s._get(run.base + QStringLiteral("/products/ref/") + encoded(ref), run.headers, 4000);
                const qint64 found = reply.status == 200 ? intOf(objectOf(reply).value(QStringLiteral("id"))) : 0;
                if (found > 0) {
                    if (productId && *productId > 0 && *productId != found)
                        db.catalog().updateProductIdInDatabase(*productId, found, ref);
                    productId = found;
                }
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Product lookup failed:" << error.what();
            }
        }
        // A movement of nothing is done without being sent; the small margin absorbs rounding in
        // quantities that are not whole.
        if (std::abs(qty) < 0.0001)
            return Outcome::completed;
        // No request is made without an ERP product id. The failure is recorded under status 404,
        // so the item is treated as if the ERP itself had said that it does not know the product.
        if (!productId || !isErpId(*productId)) {
            s._handleQueueHttpFailure(item.id, item.retryCount, 404,
                QStringLiteral("Produit introuvable dans Dolibarr pour mouvement de stock (ID=%1, ref=%2)")
                    .arg(productId ? QString::number(*productId) : QStringLiteral("null"), ref)
                    .toUtf8());
            return Outcome::handled;
        }
        // A movement of a ticket whose first sending got no answer may already be in the ERP.
        // A search that went unanswered (a time-out, a busy or rate-limited ERP, a page that is
        // no list) sends nothing, and the movement waits for the next try. An ERP that refuses
        // the search itself never answers it: the movement goes as before.
        const QString saleRef = text(p, "sale_ref").trimmed();
        // The filter asks for movements of this product whose label holds the ticket reference in
        // brackets: for "T-12" it looks for "%(T-12)%". It goes only by labels that follow that
        // pattern. A reference that is empty once sanitized is not searched, since the filter
        // would then match any label with an empty pair of brackets.
        if (!saleRef.isEmpty() && !sanitizeSqlFilterValue(saleRef).isEmpty()) {
            const DolibarrHttpReply reply = s._get(run.base + QStringLiteral("/stockmovements?sqlfilters=")
                    + encoded(QStringLiteral("(t.label:like:'%(") + sanitizeSqlFilterValue(saleRef) + QStringLiteral(")%') and (t.fk_product:=:")
                        + QString::number(*productId) + u')')
                    + QStringLiteral("&limit=20"),
                run.headers, 5000);
            const std::optional<QJsonArray> list = reply.status == 200 ? listOf(reply) : std::nullopt;
            // 200 is in this list because it matters only when the body was no list. It is then
            // passed on as status 0, so that the failure is not recorded under a success code.
            const bool unanswered = reply.status == 200 || reply.status == 408 || reply.status == 429 || reply.status >= 500;
            if (!list && unanswered) {
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status == 200 ? 0 : reply.status,
                    reply.status == 200 ? QByteArrayLiteral("Mouvements de stock Dolibarr illisibles : envoi reporté.") : reply.body);
                return Outcome::handled;
            }
            if (list)
                for (const QJsonValue& value : *list) {
                    const QVariantMap movement = value.toObject().toVariantMap();
                    // The filter merely narrows the search. The full label and the product have to
                    // match, because another movement of the same ticket, such as its
                    // cancellation, may hold the same reference and must not pass for this one.
                    if (text(movement, "label") == label && intOf(movement.value(QStringLiteral("fk_product"))) == *productId)
                        return Outcome::completed;
                }
        }
        // The quantity keeps its sign and the type repeats the direction: -3 is sent as qty -3
        // with type 1, and 3 as qty 3 with type 0.
        const QByteArray body = compact({{QStringLiteral("product_id"), *productId}, {QStringLiteral("warehouse_id"), warehouse}, {QStringLiteral("qty"), qty},
            {QStringLiteral("type"), qty < 0 ? 1 : 0}, {QStringLiteral("movementlabel"), label}, {QStringLiteral("price"), price}});
        DolibarrHttpReply reply = s._post(run.base + QStringLiteral("/stockmovements"), run.headers, 8000, body);
        // A 503 here may mean that the ERP holds the article as a service, which carries no stock.
        // The product is read to make sure; if its type is "1" it is turned into goods and the
        // same movement is sent once more. If it is not, the 503 stands and is recorded at the end
        // of the handler.
        if (reply.status == 503) {
            try {
                const DolibarrHttpReply product = s._get(run.base + QStringLiteral("/products/%1").arg(*productId), run.headers, 6000);
                if (product.status == 200 && objectOf(product).value(QStringLiteral("type")).toString() == u"1") {
                    const DolibarrHttpReply converted = s._put(run.base + QStringLiteral("/products/%1").arg(*productId),
                        compact({{QStringLiteral("type"), QStringLiteral("0")}}), run.headers, 6000);
                    if (converted.status == 200 || converted.status == 204) {
                        try {
                            // The local flag follows the ERP. A failure here is only logged,
                            // because the ERP has already been changed and the movement should
                            // still go out.
                            db.writer()->execute(QStringLiteral("UPDATE products SET is_service = 0 WHERE id = ?"), {*productId});
                        } catch (const std::exception& error) {
                            kWarning("DolibarrSyncService") << "Local service flag kept:" << error.what();
                        }
                        reply = s._post(run.base + QStringLiteral("/stockmovements"), run.headers, 8000, body);
                    }
                }
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Service conversion failed:" << error.what();
            }
        }
        if (reply.status == 200 || reply.status == 201) {
            s._broadcastLater(QStringLiteral("STOCK_MOVEMENT"), *productId, warehouse);
            return Outcome::completed;
        }
        // These two answers set the item aside with a message that names the warehouse, and no
        // other warehouse is tried, since the goods would then be booked in the wrong place. The
        // ERP's own text is cut to 200 characters.
        if (reply.status == 400 || reply.status == 404) {
            QString answer = QString::fromUtf8(reply.body);
            if (answer.size() > 200)
                answer = answer.left(200);
            db.syncQueue().recordSyncItemError(item.id,
                QStringLiteral("Entrepôt #%1 introuvable dans Dolibarr — mouvement mis en attente (aucun basculement automatique). [HTTP %2: %3]")
                    .arg(warehouse)
                    .arg(reply.status)
                    .arg(answer),
                true);
            return Outcome::handled;
        }
        s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
        return Outcome::handled;
    });

    // ----- sale cancellations ---------------------------------------------------------------------------------------
    registerQueueHandler(QStringLiteral("sale"), [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        // The cancellation runs in a fixed order: find the invoice, delete it if it is a draft,
        // otherwise look for a credit note from an earlier try, create one if there is none,
        // validate it, and bring the goods back. A retry starts again from the top, so a step that
        // leaves something in the ERP must be recognisable the next time.
        qint64 invoiceId = numberAt(p, "dolibarr_invoice_id").value_or(0);
        QString saleId = (isAbsent(p.value(QStringLiteral("sale_id"))) ? item.localIdText : text(p, "sale_id")).trimmed();
        const QString localRef = text(p, "local_ref").trimmed();
        const QVariant restoreValue = p.value(QStringLiteral("restore_stock"));
        // The flag may be a boolean or a number. It governs the warehouse given at validation as
        // well as the movements that follow.
        const bool restore = restoreValue.toBool() || intOf(restoreValue) == 1;
        // The first invoice a filter finds. Only a list or "not found" answers the search: from
        // anything else nobody can tell that there is none.
        struct InvoiceSearch {
            bool answered = false;
            std::optional<QVariantMap> first;
            DolibarrHttpReply reply;
        };
        const auto searchInvoices = [&](const QString& filter) {
            InvoiceSearch search;
            search.reply = s._get(run.base + QStringLiteral("/invoices?sqlfilters=") + encoded(filter) + QStringLiteral("&limit=1"), run.headers, 6000);
            const std::optional<QJsonArray> list = search.reply.status == 200 ? listOf(search.reply) : std::nullopt;
            search.answered = list || search.reply.status == 404;
            if (list && !list->isEmpty() && list->first().isObject())
                search.first = list->first().toObject().toVariantMap();
            return search;
        };
        if (invoiceId < 1 && (!saleId.isEmpty() || !localRef.isEmpty())) {
            try {
                // The sale id is looked up inside the private note, where it stands behind a fixed
                // prefix. The local reference serves only when there is no sale id, and is
                // compared with ref_ext as a whole.
                const QString filter = !saleId.isEmpty()
                    ? QStringLiteral("(t.note_private:like:'%Kavri POS UUID: ") + sanitizeSqlFilterValue(saleId) + QStringLiteral("%')")
                    : QStringLiteral("(t.ref_ext:=:'") + sanitizeSqlFilterValue(localRef) + QStringLiteral("')");
                if (const std::optional<QVariantMap> found = searchInvoices(filter).first)
                    invoiceId = intOf(found->value(QStringLiteral("id")));
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Invoice search failed:" << error.what();
            }
        }
        if (invoiceId < 1)
            return Outcome::completed;
        const DolibarrHttpReply invoiceReply = s._get(run.base + QStringLiteral("/invoices/%1").arg(invoiceId), run.headers, 6000);
        if (invoiceReply.status == 404)
            return Outcome::completed;
        if (invoiceReply.status != 200) {
            s._handleQueueHttpFailure(item.id, item.retryCount, invoiceReply.status, invoiceReply.body);
            return Outcome::handled;
        }
        const QVariantMap invoice = objectOf(invoiceReply);
        // The status may stand under any of three names. They are tried in order of presence,
        // because a missing value would otherwise read as 0, which is the status of a draft.
        QVariant statusValue = invoice.value(QStringLiteral("statut"));
        if (!invoice.contains(QStringLiteral("statut")))
            statusValue = invoice.contains(QStringLiteral("fk_statut")) ? invoice.value(QStringLiteral("fk_statut")) : invoice.value(QStringLiteral("status"));
        // An answer that does not read as the invoice (a portal's page, a cut body) is no draft:
        // deleted on its word, a validated invoice could go.
        if (isAbsent(statusValue)) {
            s._handleQueueHttpFailure(item.id, item.retryCount, invoiceReply.status,
                QStringLiteral("Réponse illisible de Dolibarr pour la facture #%1 : annulation reportée.").arg(invoiceId).toUtf8());
            return Outcome::handled;
        }
        const qint64 status = intOf(statusValue);
        const qint64 type = intOf(invoice.value(QStringLiteral("type")));
        const qint64 thirdparty = intOf(invoice.contains(QStringLiteral("socid")) ? invoice.value(QStringLiteral("socid")) : invoice.value(QStringLiteral("fk_soc")));
        // The credit note goes to the third party of the invoice itself. The customer of the
        // payload and then the default walk-in customer are used only when the invoice names none.
        qint64 customer = thirdparty >= 1 ? thirdparty : numberAt(p, "customer_id").value_or(0);
        if (customer < 1)
            customer = s._resolveDefaultWalkInSocId();
        // Status 0 is a draft, which can simply be deleted. Past this point the invoice has been
        // validated and is cancelled by a credit note instead.
        if (status == 0) {
            const DolibarrHttpReply reply = s._delete(run.base + QStringLiteral("/invoices/%1").arg(invoiceId), run.headers, 8000);
            if (ok2xx(reply.status) || reply.status == 404)
                return Outcome::completed;
            s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
            return Outcome::handled;
        }
        // Type 2 is itself a credit note, and there is no sale in it to cancel.
        if (type == 2)
            return Outcome::completed;

        // The marker is what makes a retry recognise its own work: it is written into the private
        // note of the credit note and searched for before one is created. It must therefore come
        // out the same at each try, which is why it holds the sale id or the invoice id and no
        // time or counter.
        const QString marker = QStringLiteral("Kavri POS Cancel UUID: ") + (saleId.isEmpty() ? QString::number(invoiceId) : saleId);
        const QString documentRef = QStringLiteral("AV-ANNUL-") + (localRef.isEmpty() ? QString::number(invoiceId) : localRef);
        qint64 creditId = 0;
        qint64 creditStatus = 0;
        {
            // A search that did not answer may hide the credit note an earlier try created, and a
            // second would refund the sale twice. No answer at all is the processor's failure.
            const InvoiceSearch credit = searchInvoices(QStringLiteral("(t.note_private:like:'%") + sanitizeSqlFilterValue(marker) + QStringLiteral("%')"));
            if (!credit.answered) {
                s._handleQueueHttpFailure(item.id, item.retryCount, credit.reply.status, credit.reply.body);
                return Outcome::handled;
            }
            if (const std::optional<QVariantMap>& found = credit.first) {
                // A credit note that is already validated has a status other than 0. The creation
                // and validation blocks below are then both passed over and the item ends, with no
                // second restock.
                creditId = intOf(found->value(QStringLiteral("id")));
                creditStatus = intOf(found->contains(QStringLiteral("statut")) ? found->value(QStringLiteral("statut")) : found->value(QStringLiteral("fk_statut")));
            }
        }

        QJsonArray lines;
        QList<qint64> restockOrder;
        QMap<qint64, double> restock;
        // Quantities are added up per product, in the order in which the products first appear.
        // Two lines of product 7 with 2 and 3 pieces give one entry of 5, so the stock check
        // further down runs once for each product.
        const auto addRestock = [&](qint64 product, double qty) {
            if (!restockOrder.contains(product))
                restockOrder.append(product);
            restock[product] += qty;
        };
        const QVariantList invoiceLines = invoice.value(QStringLiteral("lines")).toList();
        // The lines of the invoice in the ERP are the first choice, since they show what was
        // really billed. The items of the payload serve only when the invoice came back without
        // lines.
        if (!invoiceLines.isEmpty()) {
            for (const QVariant& value : invoiceLines) {
                if (value.typeId() != QMetaType::QVariantMap)
                    continue;
                const QVariantMap line = value.toMap();
                QString desc = text(line, "desc");
                if (desc.isEmpty())
                    desc = text(line, "libelle");
                if (desc.isEmpty())
                    desc = text(line, "product_label");
                if (desc.isEmpty())
                    desc = QStringLiteral("Annulation vente POS");
                const double qty = std::abs(decimalMarkReal(line.value(QStringLiteral("qty"))).value_or(0));
                const qint64 product = line.contains(QStringLiteral("fk_product")) && !isAbsent(line.value(QStringLiteral("fk_product")))
                    ? intOf(line.value(QStringLiteral("fk_product")))
                    : intOf(line.value(QStringLiteral("product_id")));
                const qint64 productType = intOf(line.value(QStringLiteral("product_type")));
                lines.append(QJsonObject{{QStringLiteral("desc"), desc}, {QStringLiteral("subprice"), std::abs(decimalMarkReal(line.value(QStringLiteral("subprice"))).value_or(0))},
                    {QStringLiteral("qty"), qty}, {QStringLiteral("tva_tx"), decimalMarkReal(line.value(QStringLiteral("tva_tx"))).value_or(0)},
                    {QStringLiteral("fk_product"), product}, {QStringLiteral("product_type"), productType},
                    {QStringLiteral("price_base_type"), QStringLiteral("HT")}});
                // Goods alone come back to stock: a line without a product, a service or a zero
                // quantity is still credited but not restocked.
                if (restore && product >= 1 && productType == 0 && qty > 0)
                    addRestock(product, qty);
            }
        } else {
            for (const QVariant& value : p.value(QStringLiteral("items")).toList()) {
                const QVariantMap line = value.toMap();
                const double qty = std::abs(decimalMarkReal(line.value(QStringLiteral("quantity"))).value_or(0));
                const double rate = decimalMarkReal(line.value(QStringLiteral("vat_rate"))).value_or(20);
                const double price = std::abs(decimalMarkReal(line.value(QStringLiteral("unit_price_ttc"))).value_or(0));
                const qint64 rawProduct = intOf(line.value(QStringLiteral("product_id")));
                // A placeholder id would point at nothing in the ERP. The line is sent with
                // product 0 instead: it is still credited, but takes no part in the restock.
                const qint64 product = isErpId(rawProduct) ? rawProduct : 0;
                const qint64 service = intOf(line.value(QStringLiteral("is_service")));
                const QString label = text(line, "product_label");
                lines.append(QJsonObject{{QStringLiteral("desc"), label.isEmpty() ? QStringLiteral("Annulation vente POS") : label},
                    {QStringLiteral("subprice"), rate > 0 ? price / (1 + rate / 100) : price}, {QStringLiteral("qty"), qty},
                    {QStringLiteral("tva_tx"), rate}, {QStringLiteral("fk_product"), product}, {QStringLiteral("product_type"), service},
                    {QStringLiteral("price_base_type"), QStringLiteral("HT")}});
                if (restore && product >= 1 && service == 0 && qty > 0)
                    addRestock(product, qty);
            }
        }
        const qint64 warehouse = s.linkSettings().dolibarrWarehouseId >= 1 ? s.linkSettings().dolibarrWarehouseId : 1;
        // An unread stock comes back empty rather than as 0, so that it cannot pass for a real
        // quantity in the comparison below.
        const auto stockOf = [&](qint64 product) -> std::optional<double> {
            try {
                const DolibarrHttpReply reply = s._get(run.base + QStringLiteral("/products/%1?includestockdata=1").arg(product), run.headers, 4000);
                if (reply.status == 200)
                    return s._extractEffectiveRemoteStock(objectOf(reply), warehouse);
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Stock unread:" << error.what();
            }
            return std::nullopt;
        };
        QMap<qint64, std::optional<double>> before;
        // Validation is given a warehouse and may move the stock by itself. The levels have to be
        // read before it, or there would be nothing to tell afterwards whether it did. A credit
        // note that is already validated needs no reading.
        if (restore && creditStatus == 0)
            for (qint64 product : std::as_const(restockOrder))
                before.insert(product, stockOf(product));
        if (creditId < 1) {
            if (customer < 1)
                customer = s._resolveDefaultWalkInSocId();
            if (customer < 1) {
                s._handleQueueHttpFailure(item.id, item.retryCount, 400,
                    QStringLiteral("Client comptoir par défaut non configuré dans Dolibarr pour l'avoir d'annulation.").toUtf8());
                return Outcome::handled;
            }
            // The credit note names the invoice it cancels and carries the marker in its private
            // note. Without the marker a later try could not find it and would create another one.
            const QJsonObject body{{QStringLiteral("socid"), customer}, {QStringLiteral("type"), 2}, {QStringLiteral("fk_facture_source"), invoiceId},
                {QStringLiteral("date"), QDateTime::currentSecsSinceEpoch()}, {QStringLiteral("ref_ext"), documentRef},
                {QStringLiteral("note_private"), QStringLiteral("Kavri POS Ref: ") + documentRef + QStringLiteral(" | ") + marker},
                {QStringLiteral("lines"), lines}};
            const DolibarrHttpReply reply = s._post(run.base + QStringLiteral("/invoices"), run.headers, 10000, compact(body));
            if (reply.status != 200 && reply.status != 201) {
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                return Outcome::handled;
            }
            creditId = createdIdOf(reply.body).value_or(0);
            creditStatus = 0;
            // Created, but its id unread: it stays a draft until the next try finds it by its
            // marker and validates it. Done now, the sale would stand uncancelled in the ERP.
            if (creditId < 1) {
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status,
                    QStringLiteral("Avoir d'annulation créé dans Dolibarr, numéro illisible : validation reportée. ").toUtf8() + reply.body);
                return Outcome::handled;
            }
        }
        if (creditId > 0 && creditStatus == 0) {
            // The warehouse is given only when the goods are to come back; with 0 the validation
            // names none.
            const DolibarrHttpReply reply = s._post(run.base + QStringLiteral("/invoices/%1/validate").arg(creditId), run.headers, 8000,
                compact({{QStringLiteral("idwarehouse"), restore ? warehouse : 0}, {QStringLiteral("notrigger"), 0}}));
            if (reply.status != 200 && reply.status != 201) {
                s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
                return Outcome::handled;
            }
            if (restore) {
                const QString label = QStringLiteral("Annulation Vente POS (") + (localRef.isEmpty() ? QString::number(invoiceId) : localRef) + u')';
                for (qint64 product : std::as_const(restockOrder)) {
                    const std::optional<double> was = before.value(product);
                    const std::optional<double> now = stockOf(product);
                    // A level that has changed by at least 0.001 shows that the validation already
                    // brought the goods back. With 10 before and 12 after, nothing more is sent;
                    // with 10 before and 10 after, the movement is posted here.
                    if (!(was && now && std::abs(*now - *was) >= 0.001)) {
                        const QJsonObject movement{{QStringLiteral("product_id"), product}, {QStringLiteral("warehouse_id"), warehouse},
                            {QStringLiteral("qty"), restock.value(product)}, {QStringLiteral("type"), 0}, {QStringLiteral("movementlabel"), label},
                            {QStringLiteral("price"), 0.0}};
                        bool sent = false;
                        try {
                            const DolibarrHttpReply answer = s._post(run.base + QStringLiteral("/stockmovements"), run.headers, 6000, compact(movement));
                            sent = answer.status == 200 || answer.status == 201;
                        } catch (const std::exception& error) {
                            kWarning("DolibarrSyncService") << "Restock not sent:" << error.what();
                        }
                        // The goods must come back: a restock the ERP did not take is queued.
                        if (!sent)
                            db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("stock_movement"),
                                {{QStringLiteral("product_id"), product}, {QStringLiteral("warehouse_id"), warehouse},
                                    {QStringLiteral("qty"), restock.value(product)}, {QStringLiteral("movementlabel"), label}, {QStringLiteral("price"), 0.0}},
                                product);
                    }
                    // Sent for each restocked product, also when its movement was only queued.
                    s._broadcastLater(QStringLiteral("SALE_CANCEL"), product);
                }
            }
        }
        return Outcome::completed;
    });

    // ----- credit settlements -------------------------------------------------------------------------------------------
    registerQueueHandler(QStringLiteral("credit_payment"), [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        std::optional<qint64> invoiceId = numberAt(p, "dolibarr_invoice_id");
        const QString saleId = text(p, "sale_id").trimmed();
        qint64 customerId = numberAt(p, "customer_id").value_or(item.localId);
        const double amount = decimalMarkReal(p.value(QStringLiteral("amount"))).value_or(0);
        QString method = text(p, "payment_method");
        if (method.isEmpty())
            method = text(p, "method");
        QString reference = text(p, "reference");
        if (reference.isEmpty())
            reference = text(p, "comment");
        // A settlement of nothing ends without a request, under the same limit as the booking
        // function uses.
        if (amount <= 0.001)
            return Outcome::completed;
        // Without an invoice id in the payload, the ticket's own row is asked: the sale may have
        // received its invoice after this settlement was queued. The customer of the sale replaces
        // the one in the payload when it has an ERP id.
        if ((!invoiceId || *invoiceId < 1) && !saleId.isEmpty()) {
            const QList<QVariantMap> rows
                = db.writer()->query(QStringLiteral("SELECT dolibarr_invoice_id, sync_status, customer_id FROM sales WHERE id = ?"), {saleId});
            if (!rows.isEmpty()) {
                const QVariantMap row = rows.first();
                if (!isAbsent(row.value(QStringLiteral("dolibarr_invoice_id"))))
                    invoiceId = intOf(row.value(QStringLiteral("dolibarr_invoice_id")));
                const qint64 saleCustomer = intOf(row.value(QStringLiteral("customer_id")));
                if (isErpId(saleCustomer))
                    customerId = saleCustomer;
                const QString status = isAbsent(row.value(QStringLiteral("sync_status"))) ? QStringLiteral("pending") : row.value(QStringLiteral("sync_status")).toString();
                // The ticket has no invoice yet and is not synced, so its invoice may still come.
                // When the run asks for it, the settlement waits; booked now, the money would go
                // to the customer's other invoices instead of the one it was paid for.
                if ((!invoiceId || *invoiceId < 1) && status != u"synced" && run.skipUnresolvedInvoiceItems)
                    return Outcome::skipped;
            }
        }
        const CustomerPaymentResult result = s._postCustomerPaymentToDolibarr(run.base, QStringLiteral("Règlement Crédit Client POS"), customerId, run.headers,
            method.isEmpty() ? QStringLiteral("cash") : method, amount, reference,
            invoiceId && *invoiceId >= 1 ? invoiceId : std::nullopt);
        if (result.allSynced)
            return Outcome::completed;
        // Part of the money is booked, and the payload is cut down to the rest before the failure
        // is recorded. With 500 paid in and 320.50 booked, 179.50 stays in the item. Left at 500,
        // the next try would book the first part again.
        if (result.syncedAmount > Money::kTolerance) {
            double left = std::clamp(amount - result.syncedAmount, 0.01, amount);
            left = std::round(left * 100.0) / 100.0;
            QVariantMap narrowed = p;
            narrowed.insert(QStringLiteral("amount"), left);
            if (invoiceId && result.syncedInvoiceIds.contains(*invoiceId)) {
                // The invoice is paid now, and the rest goes to the customer's other ones: the
                // ticket named it too, and read again from the ticket it would take the rest as
                // booked on it.
                narrowed.remove(QStringLiteral("dolibarr_invoice_id"));
                narrowed.remove(QStringLiteral("sale_id"));
                narrowed.insert(QStringLiteral("customer_id"), customerId);
            }
            db.syncQueue().setSyncItemPayload(item.id, narrowed);
            s._handleQueueHttpFailure(item.id, item.retryCount, result.lastStatusCode > 0 ? result.lastStatusCode : 503, result.lastError.toUtf8());
            return Outcome::handled;
        }
        // No status: the ERP did not answer, and the settlement is tried again, never set aside.
        s._handleQueueHttpFailure(item.id, item.retryCount, result.lastStatusCode, result.lastError.toUtf8());
        return Outcome::handled;
    });

    // ----- return notes ------------------------------------------------------------------------------------------------
    registerQueueHandler(QStringLiteral("product_return"), [](DolibarrSyncService& s, const SyncQueueItem& item, const QueueRun& run) -> Outcome {
        PosDatabase& db = s.database();
        const QVariantMap& p = item.payload;
        QString status = text(p, "return_status").trimmed();
        if (status.isEmpty())
            status = text(p, "status").trimmed();
        QString supplierNote = text(p, "supplier_note").trimmed();
        if (supplierNote.isEmpty())
            supplierNote = text(p, "notes").trimmed();
        const QString saleId = text(p, "sale_order_id").trimmed();
        // The return's own id goes into the note line, and the item's text id stands in when the
        // payload has none. It is part of what makes the line recognisable at a retry.
        QString returnId = text(p, "id").trimmed();
        if (returnId.isEmpty())
            returnId = item.localIdText.trimmed();
        qint64 invoiceId = numberAt(p, "dolibarr_invoice_id").value_or(0);
        // The invoice id may have reached the sale's row after this item was queued. A value found
        // there is taken only when it is positive.
        if (invoiceId < 1 && !saleId.isEmpty()) {
            const QList<QVariantMap> rows = db.writer()->query(QStringLiteral("SELECT dolibarr_invoice_id, sync_status FROM sales WHERE id = ? LIMIT 1"), {saleId});
            if (!rows.isEmpty()) {
                const qint64 id = intOf(rows.first().value(QStringLiteral("dolibarr_invoice_id")));
                if (id > 0)
                    invoiceId = id;
                const QVariant syncStatus = rows.first().value(QStringLiteral("sync_status"));
                const QString state = isAbsent(syncStatus) ? QStringLiteral("pending") : syncStatus.toString();
                // The same waiting rule as for credit settlements: the sale is not in the ERP yet,
                // and its invoice may follow.
                if (invoiceId < 1 && state != u"synced" && run.skipUnresolvedInvoiceItems)
                    return Outcome::skipped;
            }
        }
        if (invoiceId < 1)
            return Outcome::completed;
        // A return 12 with status "réparé" and the note "pièce changée" gives "SAV #12: réparé
        // (pièce changée)". Without a note the brackets are left out.
        const QString line = QStringLiteral("SAV #") + returnId + QStringLiteral(": ") + status
            + (supplierNote.isEmpty() ? QString() : QStringLiteral(" (") + supplierNote + u')');
        // The public note already holds what the customer sees (the vehicle line): the follow-up
        // is added below it, never in its place.
        const DolibarrHttpReply current = s._get(run.base + QStringLiteral("/invoices/%1").arg(invoiceId), run.headers, 6000);
        if (current.status == 404) {
            kDebug("DolibarrSyncService") << QStringLiteral("SAV #%1: facture Dolibarr #%2 introuvable (HTTP 404) — élément #%3 retiré de la file.")
                                                 .arg(returnId)
                                                 .arg(invoiceId)
                                                 .arg(item.id);
            return Outcome::completed;
        }
        if (current.status != 200) {
            s._handleQueueHttpFailure(item.id, item.retryCount, current.status, current.body);
            return Outcome::handled;
        }
        const QString existing = text(objectOf(current), "note_public").trimmed();
        // The line is compared with whole lines of the note. If an earlier try was accepted but
        // its answer was lost, the text is found here and not added twice. A new status makes a
        // different line and is appended as a further step.
        if (existing.split(u'\n').contains(line))
            return Outcome::completed;
        const QString note = existing.isEmpty() ? line : existing + u'\n' + line;
        const DolibarrHttpReply reply = s._put(run.base + QStringLiteral("/invoices/%1").arg(invoiceId), compact({{QStringLiteral("note_public"), note}}), run.headers, 6000);
        if (reply.status == 200 || reply.status == 201)
            return Outcome::completed;
        // The invoice can vanish between the read and this write. There is then no note left to
        // complete, and the item ends as it does after the first 404.
        if (reply.status == 404) {
            kDebug("DolibarrSyncService") << QStringLiteral("SAV #%1: facture Dolibarr #%2 introuvable (HTTP 404) — élément #%3 retiré de la file.")
                                                 .arg(returnId)
                                                 .arg(invoiceId)
                                                 .arg(item.id);
            return Outcome::completed;
        }
        s._handleQueueHttpFailure(item.id, item.retryCount, reply.status, reply.body);
        return Outcome::handled;
    });
}

// ----- customer credit payments --------------------------------------------------------------------------------------------

DolibarrSyncService::CustomerPaymentResult DolibarrSyncService::_postCustomerPaymentToDolibarr(const QString& base, const QString& commentText,
    qint64 customerId, const DolibarrHttp::Headers& headers, const QString& paymentMethod, double amount, const QString& referenceText,
    std::optional<qint64> invoiceId)
{
    // Books one amount on one or more invoices: the named invoice first, then the customer's other
    // owed ones. The result tells the caller how much was taken, by which invoices, and what is
    // left over as credit. A status of 0 means that the ERP gave no usable answer, which is kept
    // apart from a refusal.
    CustomerPaymentResult result;
    if (amount <= 0.001) {
        result.allSynced = true;
        result.lastStatusCode = 200;
        return result;
    }
    const ErpLinkSettings link = linkSettings();
    const bool card = paymentMethod.compare(QStringLiteral("card"), Qt::CaseInsensitive) == 0;
    // Any method other than "card", in whatever letter case, is booked as type 4 on the cash
    // account.
    const int paymentType = card ? 6 : 4;
    // The account must be one the shop chose: money is never booked to whatever account
    // happens to carry a small id in the ERP.
    const qint64 account = card ? link.cardAccountId : link.cashAccountId;
    // Ends before any request is made. The status 422 is set here and does not come from the ERP,
    // and the message tells the user which of the two accounts is missing.
    if (account <= 0) {
        result.lastStatusCode = 422;
        result.lastError = card ? QStringLiteral("Compte bancaire Dolibarr des paiements par carte non configuré (Paramètres > Synchronisation).")
                                : QStringLiteral("Compte bancaire Dolibarr des paiements en espèces non configuré (Paramètres > Synchronisation).");
        return result;
    }
    const qint64 datepaye = QDateTime::currentSecsSinceEpoch();
    QString number = referenceText.trimmed();
    // Without a reference, the number is made from the customer id and the time, so a later try
    // without one gets a different number.
    if (number.isEmpty())
        number = QStringLiteral("REG-POS-%1-%2").arg(customerId).arg(datepaye);
    QString comment = commentText.trimmed();
    if (comment.isEmpty())
        comment = QStringLiteral("Règlement Crédit Client POS");

    struct Candidate {
        double due;
        qint64 id;
    };
    QList<Candidate> candidates;
    // The ERP's own remainder is used when it is positive. Otherwise it is worked out: a total of
    // 300 with 120 paid leaves 180. "sumpayed" is preferred to "totalpaid" whenever the key is
    // there.
    const auto dueOf = [](const QVariantMap& invoice) {
        if (const std::optional<double> remain = decimalMarkReal(invoice.value(QStringLiteral("remaintopay"))); remain && *remain > 0.001)
            return *remain;
        const double total = decimalMarkReal(invoice.value(QStringLiteral("total_ttc"))).value_or(0);
        const double paid = invoice.contains(QStringLiteral("sumpayed")) ? decimalMarkReal(invoice.value(QStringLiteral("sumpayed"))).value_or(0)
                                                                         : decimalMarkReal(invoice.value(QStringLiteral("totalpaid"))).value_or(0);
        return total - paid;
    };
    if (invoiceId && *invoiceId >= 1) {
        // Starts at the whole amount, so an invoice that the ERP answers with 404 is still a
        // candidate for the full settlement, as is one for which no positive remainder can be
        // read.
        double due = amount;
        // The ticket's invoice replaced or written off since: the settlement goes to the invoices
        // still owed, the replacement among them.
        bool abandoned = false;
        // An invoice that could not be read says nothing of what it still owes: the whole
        // settlement booked onto it would overpay it and leave the customer's other invoices
        // owed. The settlement waits for an answer (a time-out or an unreadable page carries no
        // status; a refusal keeps its own). An invoice the ERP says it does not have goes on as before.
        const auto unread = [&result](int status, const QString& error) {
            result.lastStatusCode = status;
            result.lastError = error;
            return result;
        };
        try {
            const DolibarrHttpReply reply = _get(base + QStringLiteral("/invoices/%1").arg(*invoiceId), headers, 5000);
            const QJsonDocument document = QJsonDocument::fromJson(reply.body);
            if (reply.status == 200 && !document.isObject())
                return unread(0, QStringLiteral("Facture Dolibarr #%1 illisible dans la réponse : règlement reporté.").arg(*invoiceId));
            if (reply.status != 200 && reply.status != 404)
                return unread(reply.status, QString::fromUtf8(reply.body));
            if (reply.status == 200 && document.isObject()) {
                const QVariantMap invoice = document.object().toVariantMap();
                // An invoice that is already closed as paid is taken to hold this settlement: the
                // full amount is reported as booked and nothing is sent. This is what ends the
                // retry of a payment whose answer was lost after it had closed the invoice.
                if (intOf(invoice.value(QStringLiteral("paye"))) == 1) {
                    result.allSynced = true;
                    result.lastStatusCode = 200;
                    result.syncedAmount = amount;
                    result.syncedInvoiceIds.append(*invoiceId);
                    return result;
                }
                abandoned = !isOwedInvoice(invoice);
                const double derived = dueOf(invoice);
                if (derived > 0.001)
                    due = derived;
            }
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Settled invoice unread:" << error.what();
            return unread(0, QString::fromUtf8(error.what()));
        }
        if (!abandoned)
            candidates.append({due, *invoiceId});
    }
    bool listUnanswered = false;
    // The status of a list the ERP refused (busy, rate-limited, the key refused): that is no
    // "nothing owed", and the queue's own rule for that status applies.
    std::optional<int> listRefused;
    // The list is needed when there is no named invoice to pay, or when it cannot take the whole
    // amount: 500 against 320.50 due asks for the list, 300 does not. A customer without an ERP id
    // cannot be asked about.
    if (isErpId(customerId) && (candidates.isEmpty() || amount > candidates.first().due + 0.01)) {
        try {
            // The oldest invoices come first, so the oldest debt is paid first. If the ERP refuses
            // this form, a simpler request without the type condition and the sorting is tried,
            // and credit notes are then left out by the check in the loop below.
            DolibarrHttpReply reply = _get(base + QStringLiteral("/invoices?thirdparty_ids=%1&sqlfilters=").arg(customerId)
                    + encoded(QString::fromLatin1(kOwedInvoicesFilter) + QStringLiteral(" and (t.type:=:0)")) + QStringLiteral("&sortfield=t.datef&sortorder=ASC&limit=100"),
                headers, 6000);
            if (reply.status != 200)
                reply = _get(base + QStringLiteral("/invoices?thirdparty_ids=%1&sqlfilters=").arg(customerId)
                        + encoded(QString::fromLatin1(kOwedInvoicesFilter)) + QStringLiteral("&limit=100"),
                    headers, 6000);
            const std::optional<QJsonArray> list = reply.status == 200 ? listOf(reply) : std::nullopt;
            if (reply.status == 200 && !list) {
                listUnanswered = true;
                result.lastError = QStringLiteral("Liste des factures impayées du client illisible dans la réponse de Dolibarr : règlement reporté.");
            } else if (reply.status != 200 && reply.status != 404) {
                listRefused = reply.status;
                result.lastError = QString::fromUtf8(reply.body);
            }
            if (list)
                for (const QJsonValue& value : *list) {
                    if (!value.isObject())
                        continue;
                    const QVariantMap invoice = value.toObject().toVariantMap();
                    const qint64 id = intOf(invoice.value(QStringLiteral("id")));
                    // Keeps out credit notes, invoices that are no longer owed, and the named
                    // invoice, which is already first in the list. Let in twice, it would be given
                    // more than it owes.
                    if (id < 1 || intOf(invoice.value(QStringLiteral("type"))) == 2 || !isOwedInvoice(invoice)
                        || std::any_of(candidates.begin(), candidates.end(), [id](const Candidate& c) { return c.id == id; }))
                        continue;
                    const double due = std::max(0.0, dueOf(invoice));
                    if (due > 0.001)
                        candidates.append({due, id});
                }
        } catch (const std::exception& error) {
            result.lastError = QString::fromUtf8(error.what());
            listUnanswered = true;
        }
    }
    if (candidates.isEmpty()) {
        // An ERP that did not answer has not said the customer owes nothing: no status, so that
        // the settlement waits for it instead of being set aside as refused.
        result.lastStatusCode = listUnanswered ? 0 : listRefused.value_or(404);
        if (result.lastError.isEmpty() && !listRefused)
            result.lastError = QStringLiteral("Aucune facture client impayée trouvée dans Dolibarr");
        return result;
    }
    QList<std::pair<qint64, double>> allocation;
    QMap<qint64, bool> closes;
    double remaining = amount;
    // The money is dealt out in order until none is left. 500 against dues of 320.50 and 400 gives
    // 320.50 to the first, which is thereby closed, and 179.50 to the second, which stays open
    // with 220.50 due.
    for (const Candidate& candidate : std::as_const(candidates)) {
        if (remaining <= 0.001)
            break;
        const double part = std::min(remaining, candidate.due);
        allocation.append({candidate.id, std::round(part * 100.0) / 100.0});
        // An invoice counts as closed when the part comes within a cent of what is due, so that a
        // rounding difference does not leave it open.
        closes.insert(candidate.id, part + 0.01 >= candidate.due);
        remaining -= part;
    }
    // More than the ERP shows as due stays with the customer as credit, never piled onto the
    // last invoice (which would show it overpaid).
    if (remaining > Money::kTolerance)
        result.excessAmount = std::round(remaining * 100.0) / 100.0;

    // The ERP takes the parts as an object keyed by invoice id: parts of 320.5 for invoice 7 and
    // 179.5 for invoice 9 give {"7": 320.5, "9": 179.5}.
    const auto amountsOf = [](const QList<std::pair<qint64, double>>& parts) {
        QJsonObject amounts;
        for (const auto& [id, part] : parts)
            amounts.insert(QString::number(id), part);
        return amounts;
    };
    // Two or more invoices go out as one payment under one number. A 409 is taken to mean that the
    // ERP already has this payment, so it counts as booked. Any other refusal falls through to the
    // loop below, which books the parts one at a time.
    if (allocation.size() >= 2) {
        try {
            const QJsonObject body{{QStringLiteral("datepaye"), datepaye}, {QStringLiteral("paymentid"), paymentType},
                {QStringLiteral("closepaidinvoices"), QStringLiteral("yes")}, {QStringLiteral("accountid"), account},
                {QStringLiteral("amounts"), amountsOf(allocation)}, {QStringLiteral("num_payment"), number}, {QStringLiteral("comment"), comment}};
            const DolibarrHttpReply reply = _post(base + QStringLiteral("/invoices/paymentsdistributed"), headers, 10000, compact(body));
            if (reply.status == 200 || reply.status == 201 || reply.status == 409) {
                double sum = 0;
                for (const auto& [id, part] : allocation) {
                    result.syncedInvoiceIds.append(id);
                    sum += part;
                }
                result.syncedAmount = sum;
                result.lastStatusCode = reply.status;
                // What goes to the customer as credit counts as dealt with, and a cent of rounding
                // is allowed. With 500 paid in, 450 due in all and 50 in excess, the settlement is
                // complete.
                result.allSynced = sum + result.excessAmount + 0.01 >= amount;
                return result;
            }
        } catch (const std::exception& error) {
            // No answer is not a refusal: the ERP may have booked it. Paying the invoices one by
            // one now would book them twice; the settlement waits for its next try, which reads
            // what the invoices still owe.
            kWarning("DolibarrSyncService") << "Distributed payment unanswered:" << error.what();
            result.lastError = QString::fromUtf8(error.what());
            result.lastStatusCode = 0;
            return result;
        }
    }
    double total = 0;
    for (const auto& [id, part] : allocation) {
        try {
            DolibarrHttpReply reply;
            bool accepted = false;
            // A part that leaves the invoice open goes first to the distributed route with closing
            // switched off, since that route takes an amount per invoice. If it is refused, or if
            // the part closes the invoice, the invoice's own payment route is used.
            if (!closes.value(id, true)) {
                const QJsonObject body{{QStringLiteral("datepaye"), datepaye}, {QStringLiteral("paymentid"), paymentType},
                    {QStringLiteral("closepaidinvoices"), QStringLiteral("no")}, {QStringLiteral("accountid"), account},
                    {QStringLiteral("amounts"), amountsOf({{id, part}})}, {QStringLiteral("num_payment"), number}, {QStringLiteral("comment"), comment}};
                reply = _post(base + QStringLiteral("/invoices/paymentsdistributed"), headers, 8000, compact(body));
                accepted = reply.status == 200 || reply.status == 201;
            }
            if (!accepted) {
                const QJsonObject body{{QStringLiteral("datepaye"), datepaye}, {QStringLiteral("paymentid"), paymentType},
                    {QStringLiteral("closepaidinvoices"), closes.value(id, true) ? QStringLiteral("yes") : QStringLiteral("no")},
                    {QStringLiteral("accountid"), account}, {QStringLiteral("amount"), part}, {QStringLiteral("amounts"), amountsOf({{id, part}})},
                    {QStringLiteral("num_payment"), number}, {QStringLiteral("comment"), comment}};
                reply = _post(base + QStringLiteral("/invoices/%1/payments").arg(id), headers, 8000, compact(body));
                // Here too a 409 counts as a payment the ERP already has. On the distributed route
                // just above it does not, and the part is then offered to this one.
                accepted = reply.status == 200 || reply.status == 201 || reply.status == 409;
            }
            result.lastStatusCode = reply.status;
            if (!accepted) {
                result.lastError = QString::fromUtf8(reply.body);
                // Stops at the first refusal. The parts booked before it stay in the result, and
                // the queue handler uses their sum to cut the settlement down to the rest.
                break;
            }
            result.syncedInvoiceIds.append(id);
            total += part;
        } catch (const std::exception& error) {
            result.lastError = QString::fromUtf8(error.what());
            break;
        }
    }
    result.syncedAmount = total;
    // The sum alone is not enough: each planned invoice must also have taken its part, or a
    // missing part of a cent would pass as rounding.
    result.allSynced = total + result.excessAmount + 0.01 >= amount
        && result.syncedInvoiceIds.size() == allocation.size();
    return result;
}

DolibarrSyncService::CustomerPaymentResult DolibarrSyncService::postCustomerInvoicePayment(const QString& comment, qint64 customerId,
    const QString& paymentMethod, const QString& reference, double amount)
{
    // An untouched result is the answer whenever nothing could be tried: forced offline, no
    // amount, no connection, no address or key. The caller can then treat the money as not booked
    // in the ERP.
    CustomerPaymentResult none;
    try {
        if (_forceOffline || amount <= 0.001)
            return none;
        if (!checkConnectionBlocking(false))
            return none;
        const QString base = _getBaseUrl();
        const DolibarrHttp::Headers headers = _getHeaders();
        if (base.trimmed().isEmpty() || apiKeyOf(headers).isEmpty())
            return none;
        // No invoice is named here, so the amount goes to the customer's owed invoices, oldest
        // first.
        CustomerPaymentResult result = _postCustomerPaymentToDolibarr(base, comment, customerId, headers, paymentMethod, amount, reference, std::nullopt);
        // Only the amounts and invoice ids are handed on. The status code and the error text,
        // which guide the queue's retries, stay behind, so this caller learns how much was booked
        // but not why the rest was refused.
        CustomerPaymentResult visible;
        visible.allSynced = result.allSynced;
        visible.syncedAmount = result.syncedAmount;
        visible.syncedInvoiceIds = result.syncedInvoiceIds;
        visible.excessAmount = result.excessAmount;
        return visible;
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Credit payment failed:" << error.what();
        return none;
    }
}
