/*
 * Turns orders pushed over HTTP by Glovo and Yassir into an open tab, one kitchen order per
 * station and, where an article is unknown, a new catalogue product. Pushes arrive through the
 * mesh server's routes or through the service's own listener, and both end in the same handler.
 * The handler checks the request, looks for an answer already stored, reserves the order's key,
 * writes within one transaction, and only then notifies screens and peers. The idempotency key,
 * built from platform and order number, ties these steps together: record ids, the in-flight set
 * and the stored answer all depend on it.
 */
#include "core/network/delivery_webhooks.h"

#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <cmath>
#include <exception>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/sqlite_connection.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/mesh_http_server.h"
#include "core/platform/preference_store.h"
#include "core/services/secure_local_vault.h"
#include "models/cart_item.h"
#include "models/kitchen_order.h"
#include "models/product.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/tab_notes.h"
#include "utils/log.h"

// These names address what a shop has already stored, so renaming one makes its setting or secret
// read as absent. An absent enabled flag counts as off.
const QString DeliveryWebhookService::kEnabledKey = QStringLiteral("pos_delivery_webhooks_enabled");
const QString DeliveryWebhookService::kGlovoSecretName = QStringLiteral("pos_glovo_webhook_secret");
const QString DeliveryWebhookService::kYassirSecretName = QStringLiteral("pos_yassir_webhook_secret");
const QString DeliveryWebhookService::kGlovoAmountUnitKey = QStringLiteral("pos_glovo_amount_unit");
const QString DeliveryWebhookService::kYassirAmountUnitKey = QStringLiteral("pos_yassir_amount_unit");
const QString DeliveryWebhookService::kGlovoPath = QStringLiteral("/api/webhooks/delivery/glovo");
const QString DeliveryWebhookService::kYassirPath = QStringLiteral("/api/webhooks/delivery/yassir");

namespace {

// Part of the lookup for stored answers, together with key and provider. Saving and reading must
// use the same value, or a retry no longer finds its first answer.
const QString kIdempotencyRoute = QStringLiteral("delivery_webhook");
// Ids of one order's tab and kitchen orders are drawn from its idempotency key under this
// namespace: a retry writes the same records, never a second set.
const QUuid kDeliveryNamespace(QStringLiteral("{6f1c2a4e-9b7d-5e3a-8c21-4d0f9e7b3a15}"));
const QString kDeliveryMarkerWord = QStringLiteral("__KAVRI_DELIVERY__");

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

// A version 5 UUID depends only on the namespace and the text, so the same key gives the same id
// on any run. Callers put a prefix such as "tab:" or "line:0:" before the order's key to keep the
// ids of different records apart.
QString uuidFor(const QString& key)
{
    return uuidText(QUuid::createUuidV5(kDeliveryNamespace, key));
}

// Outside text (a platform's notes, names, addresses) never carries the tab notes' marker, nor
// a menu's components' marker, through which a customer's comment would take stock off articles
// nobody ordered.
QString outside(const QString& text)
{
    QString clean = SalesStore::withoutComboComponentMarker(text);
    clean.remove(kDeliveryMarkerWord, Qt::CaseInsensitive);
    // Trimming comes last, so text made of nothing but a marker and spaces ends up empty and is
    // dropped by the callers' isEmpty tests.
    return clean.trimmed();
}

QString sourceLabel(const QString& provider)
{
    return provider == QLatin1String("glovo") ? QStringLiteral("Glovo") : QStringLiteral("Yassir");
}

// Keeps ASCII letters, digits, '_' and '-' only: "Pizza 4/S" becomes "Pizza4S". The ranges are
// spelled out because QChar::isLetter would also let accented letters into the product reference.
// The result may be empty, which callers have to handle.
QString sanitizedRefPart(const QString& sku)
{
    QString part;
    for (const QChar c : sku) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
            part += c;
    }
    return part;
}

// Rounds to the centime, halves away from zero: 12.346 gives 12.35.
double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Keys of the orders being written, across every listener and instance of the process.
QMutex& inFlightMutex()
{
    // A function-local static is built once, on first use, even when several threads arrive
    // together.
    static QMutex mutex;
    return mutex;
}

// Read or change this set only while holding inFlightMutex(); the set has no locking of its own.
QSet<QString>& inFlightKeys()
{
    static QSet<QString> keys;
    return keys;
}

// The work in one transaction of the database's writer: the operations called inside write
// on that same connection (the lease is the thread's own) and so join the transaction; a
// throw rolls everything back.
template <typename Work>
auto inOneWriteTransaction(PosDatabase& db, Work&& work)
{
    // The lease is declared before the transaction and so destroyed after it: the transaction
    // ends, by commit or rollback, while the connection is still held.
    const ConnectionLease lease = db.writer();
    Transaction transaction(*lease);
    auto result = work();
    transaction.commit();
    return result;
}

MeshHttpResponse refusal(int status, const char* code, const QString& message)
{
    return MeshHttpResponse::refusal(status, QString::fromLatin1(code), message);
}

} // namespace

// What one write produced: the answer for the platform, and the records to broadcast. An empty tab
// row together with no kitchen orders means that nothing was written because an answer for this
// key was already stored.
struct DeliveryWebhookService::Built {
    JsonText::OrderedObject answer;
    QVariantMap tabRow;
    QList<KitchenOrder> kitchenOrders;
};

// The objects behind the services are used, not owned, and must outlive this one. Preferences,
// vault and mesh are tested before use; the database is not, so it has to be set before an order
// is handled.
DeliveryWebhookService::DeliveryWebhookService(Services services, QObject* parent)
    : QObject(parent)
    , _services(services)
{
}

DeliveryWebhookService::~DeliveryWebhookService()
{
    close();
}

// Order A12 from Glovo gives "webhook:glovo:A12". The provider is included so that the same number
// on both platforms stays two orders. Changing the format would also change every id derived from
// it, and a retry of an order already stored would be written as a new one.
QString DeliveryWebhookService::idempotencyKeyFor(const QString& provider, const QString& externalOrderId)
{
    return QStringLiteral("webhook:") + provider + u':' + externalOrderId;
}

// The services callable runs on each request, and a service object is built for that request
// alone. Nothing kept in a member therefore lasts from one push to the next, which is why the
// in-flight keys are static. The lease argument is ignored: the signature checked in the handler
// is what admits a request.
void DeliveryWebhookService::registerRoutesOf(LanMeshService& mesh, std::function<Services()> services)
{
    for (const QString& provider : {QStringLiteral("glovo"), QStringLiteral("yassir")}) {
        mesh.registerRoute({QStringLiteral("delivery_webhook_") + provider, {"POST"},
            MeshRoute::exact({provider == QLatin1String("glovo") ? kGlovoPath : kYassirPath}), MeshRoute::Access::open, {},
            [services, provider](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) {
                DeliveryWebhookService webhooks(services());
                return webhooks.handleDeliveryWebhook(request, provider);
            }});
    }
}

// Closes any earlier listener first, so a second call moves the service to the new address. On
// failure the error text is kept, no server remains, and isListening() answers false.
bool DeliveryWebhookService::listen(const QHostAddress& address, quint16 port)
{
    close();
    auto* server = new MeshHttpServer(this);
    // This port faces the internet through the shop's router: an order is a few kilobytes, and
    // the store network's allowance (8 MiB on each of 512 connections) would let anyone fill
    // the master's memory.
    MeshHttpServer::Limits limits;
    limits.maxBodyBytes = 1024 * 1024;
    // With the body limit above, 64 connections holding one full body each come to 64 MiB.
    limits.maxConnections = 64;
    server->setLimits(limits);
    server->setRequestHandler([this](const MeshHttpRequest& request) { return handleOwnListenerRequest(request); });
    // Upgrade requests get a 404 as well, so this port serves plain HTTP requests only.
    server->setUpgradeHandler([](const MeshHttpRequest&) -> std::optional<MeshHttpResponse> {
        return MeshHttpResponse::refusal(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Route inconnue."));
    });
    if (!server->listen(address, port)) {
        _errorString = server->errorString();
        kWarning("DeliveryWebhooks") << "Failed to start webhook listener:" << _errorString;
        server->deleteLater();
        return false;
    }
    _server = server;
    _errorString.clear();
    return true;
}

// Can be called repeatedly, since it does nothing without a server. deleteLater leaves the
// destruction to the event loop, and clearing the pointer makes the service read as stopped at
// once.
void DeliveryWebhookService::close()
{
    if (!_server)
        return;
    _server->close();
    _server->deleteLater();
    _server = nullptr;
}

bool DeliveryWebhookService::isListening() const
{
    return _server && _server->isListening();
}

quint16 DeliveryWebhookService::serverPort() const
{
    return _server ? _server->serverPort() : 0;
}

// The service's own port answers POST on the two exact webhook paths and nothing else; another
// method on a right path also gets 404.
MeshHttpResponse DeliveryWebhookService::handleOwnListenerRequest(const MeshHttpRequest& request)
{
    if (request.method == "POST" && request.path == kGlovoPath)
        return handleDeliveryWebhook(request, QStringLiteral("glovo"));
    if (request.method == "POST" && request.path == kYassirPath)
        return handleDeliveryWebhook(request, QStringLiteral("yassir"));
    return refusal(404, "NOT_FOUND", QStringLiteral("Route inconnue."));
}

// Read anew for each push, so a changed setting applies to the next order. Case and surrounding
// spaces do not matter. A missing or unknown word gives unspecified rather than a default unit,
// which leaves the choice to the adapter.
DeliveryAmountUnit DeliveryWebhookService::_configuredUnit(const QString& provider) const
{
    const QString key = provider == QLatin1String("glovo") ? kGlovoAmountUnitKey : kYassirAmountUnitKey;
    const QString value = _services.preferences ? _services.preferences->getString(key).value_or(QString()).trimmed().toLower() : QString();
    if (value == QLatin1String("cents") || value == QLatin1String("centimes"))
        return DeliveryAmountUnit::cents;
    if (value == QLatin1String("units") || value == QLatin1String("dh") || value == QLatin1String("mad"))
        return DeliveryAmountUnit::units;
    return DeliveryAmountUnit::unspecified;
}

// The order of the checks matters. The signature is verified before the JSON is parsed, and
// nothing is looked up or written until both have passed. Refusals are 503 when switched off, 400
// for an unreadable body or order, 401 for the signature, 409 while the same order is being
// written and 500 when writing fails; a new order gives 201, a replay 200.
MeshHttpResponse DeliveryWebhookService::handleDeliveryWebhook(const MeshHttpRequest& request, const QString& provider)
{
    PreferenceStore* prefs = _services.preferences;
    if (!prefs || !prefs->getBool(kEnabledKey).value_or(false))
        return refusal(503, "WEBHOOKS_DISABLED", QStringLiteral("Les webhooks livraison (Glovo / Yassir) sont désactivés."));

    // Decoding serves only to refuse a body that is not valid UTF-8. The signature and the JSON
    // parser both work on the raw bytes.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(request.body);
    if (decoder.hasError())
        return refusal(400, "INVALID_BODY", QStringLiteral("Impossible de lire le corps UTF-8 de la requête webhook."));
    Q_UNUSED(text);

    std::optional<QByteArray> signature;
    const QByteArray own = provider == QLatin1String("glovo") ? QByteArrayLiteral("x-glovo-signature") : QByteArrayLiteral("x-yassir-signature");
    // The first header present decides, in this order: the common name, the platform's own, then
    // either platform's. When that one does not match, the others are not tried.
    for (const QByteArray& name : {QByteArrayLiteral("x-kavri-signature"), own, QByteArrayLiteral("x-glovo-signature"), QByteArrayLiteral("x-yassir-signature")}) {
        if (request.headers.contains(name)) {
            signature = request.headers.value(name);
            break;
        }
    }
    QString secret;
    // Trimming makes a secret stored with a trailing newline give the same HMAC key as one
    // without.
    if (_services.vault)
        secret = _services.vault->readSecret(provider == QLatin1String("glovo") ? kGlovoSecretName : kYassirSecretName).value_or(QString()).trimmed();
    // The HMAC covers the body exactly as received. Parsing and writing the JSON again could
    // change spacing or key order, and the signature would no longer match.
    if (!DeliveryWebhookAdapter::verifySignature(signature, request.body, secret))
        return refusal(401, "INVALID_WEBHOOK_SIGNATURE", QStringLiteral("Signature HMAC-SHA256 invalide, absente ou secret webhook non configuré."));

    IncomingAggregatorOrder order;
    // DeliveryPayloadError derives from std::runtime_error, so its handler has to stay ahead of
    // the one for std::exception; otherwise its message would gain the generic prefix.
    try {
        bool ok = false;
        const QVariant root = JsonText::parse(request.body, &ok);
        if (!ok)
            throw DeliveryPayloadError(QStringLiteral("Charge JSON webhook invalide : JSON illisible."));
        if (root.typeId() != QMetaType::QVariantMap)
            throw DeliveryPayloadError(QStringLiteral("Objet JSON racine attendu."));
        order = DeliveryWebhookAdapter::parseForProvider(provider, root.toMap(), _configuredUnit(provider));
    } catch (const DeliveryPayloadError& error) {
        return refusal(400, "INVALID_WEBHOOK_PAYLOAD", error.message());
    } catch (const std::exception& error) {
        return refusal(400, "INVALID_WEBHOOK_PAYLOAD", QStringLiteral("Charge JSON webhook invalide : ") + QString::fromUtf8(error.what()));
    }

    const QString key = idempotencyKeyFor(provider, order.externalOrderId);
    // Answers a repeated push with the stored response, marked idempotent_replay and sent with 200
    // instead of 201. A blank, unreadable or non-object record counts as no answer. It runs before
    // the write, and again when the transaction finds that the order is already stored.
    const auto replay = [&]() -> std::optional<MeshHttpResponse> {
        const std::optional<QString> stored = _services.database->sales().getIdempotentResponse(key, provider, kIdempotencyRoute);
        if (!stored || stored->trimmed().isEmpty())
            return std::nullopt;
        bool ok = false;
        const QVariant value = JsonText::parse(stored->toUtf8(), &ok);
        if (!ok || value.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        QVariantMap map = value.toMap();
        map.insert(QStringLiteral("idempotent_replay"), true);
        return MeshHttpResponse::json(200, map);
    };
    // A failed lookup is logged and does not refuse the order: the check inside the write
    // transaction still prevents a second set of records.
    try {
        if (std::optional<MeshHttpResponse> stored = replay())
            return *stored;
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Delivery webhook replay lookup failed:" << error.what();
    }

    // One order at a time per key: a second push of the same order while the first is being
    // written is told to come back, and then finds the stored answer.
    {
        // The mutex is held only to test and insert the key, not during the write, so different
        // orders do not wait for each other here.
        QMutexLocker lock(&inFlightMutex());
        if (inFlightKeys().contains(key))
            return refusal(409, "WEBHOOK_IN_PROGRESS", QStringLiteral("Commande livraison déjà en cours de traitement, réessayez dans un instant."));
        inFlightKeys().insert(key);
    }
    // Frees the key on every way out below, exceptions included. Without it, a failed write would
    // leave the key reserved and each retry would get 409 until the process restarts. It is
    // declared after the locked block has ended because its destructor takes the same mutex, which
    // is not recursive.
    struct Release {
        QString key;
        ~Release()
        {
            QMutexLocker lock(&inFlightMutex());
            inFlightKeys().remove(key);
        }
    } release {key};

    Built built;
    try {
        built = _writeOrder(provider, order, key);
    } catch (const DeliveryPayloadError& error) {
        // An order the shop cannot price: nothing was kept, and its retry would fail the same way.
        return refusal(400, "INVALID_WEBHOOK_PAYLOAD", error.message());
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        kWarning("LanMeshServer") << "Delivery webhook (" + provider + ") error: " + message;
        return refusal(500, "WEBHOOK_PROCESSING_FAILED", QStringLiteral("Erreur lors du traitement de la commande livraison : ") + message);
    }
    if (built.kitchenOrders.isEmpty() && built.tabRow.isEmpty()) {
        // Another writer stored this order between the replay check and the transaction.
        if (std::optional<MeshHttpResponse> stored = replay())
            return *stored;
        return refusal(409, "WEBHOOK_IN_PROGRESS", QStringLiteral("Commande livraison déjà en cours de traitement, réessayez dans un instant."));
    }

    // The transaction has been committed by now, so a screen that reloads on these signals finds
    // the new tab and kitchen orders. Announcing them earlier could announce records that a
    // rollback then removes.
    _services.database->notifyOpenTabsUpdated();
    _services.database->notifyKdsUpdated();
    if (_services.mesh) {
        _services.mesh->broadcastEvent(QStringLiteral("OPEN_TAB_UPDATED"), built.tabRow);
        for (const KitchenOrder& kitchen : built.kitchenOrders) {
            // The items are set explicitly in each payload, so a peer receives the station's lines
            // along with the order.
            QVariantMap payload = kitchen.toMap();
            QVariantList items;
            for (const KitchenOrderItem& item : kitchen.items)
                items << item.toMap();
            payload.insert(QStringLiteral("items"), items);
            _services.mesh->broadcastEvent(QStringLiteral("KITCHEN_ORDER_NEW"), payload);
        }
    }
    return MeshHttpResponse::json(201, QVariant::fromValue(built.answer));
}

// Products, tab, kitchen orders and stored answer are kept together or not at all. An exception
// from the inner method, such as an article without a price on the third line, also undoes the
// products created for the first two.
DeliveryWebhookService::Built DeliveryWebhookService::_writeOrder(const QString& provider, const IncomingAggregatorOrder& order, const QString& key)
{
    PosDatabase& db = *_services.database;
    return inOneWriteTransaction(db, [&] { return _writeOrderInTransaction(provider, order, key); });
}

DeliveryWebhookService::Built DeliveryWebhookService::_writeOrderInTransaction(const QString& provider, const IncomingAggregatorOrder& order, const QString& key)
{
    PosDatabase& db = *_services.database;
    PreferenceStore* prefs = _services.preferences;
    const auto prefBool = [&](const char* name, bool fallback) { return prefs ? prefs->getBool(QLatin1String(name)).value_or(fallback) : fallback; };
    // Falls back when the preference is missing, null, not a number or not finite, so a damaged
    // rate never reaches the price calculation.
    const auto prefDouble = [&](const char* name, double fallback) {
        if (!prefs)
            return fallback;
        const QVariant value = prefs->get(QLatin1String(name));
        bool ok = false;
        const double number = value.toDouble(&ok);
        return value.isValid() && !value.isNull() && ok && std::isfinite(number) ? number : fallback;
    };

    const QDateTime now = QDateTime::currentDateTime();
    const QString source = sourceLabel(provider);
    const QString upper = provider.toUpper();
    // For Glovo order A12 with display code 57, the table is "DELIV-GLOVO-A12" and the kitchen
    // number "G-57". The table uses the platform's order id, while titles show the cleaned display
    // code.
    const QString tableId = QStringLiteral("DELIV-") + upper + u'-' + order.externalOrderId;
    const QString tabId = uuidFor(QStringLiteral("tab:") + key);
    const QString displayCode = outside(order.displayCode);
    const QString title = source + QStringLiteral(" #") + displayCode;
    const QString orderNumber = source.left(1).toUpper() + u'-' + displayCode;

    Built built;
    // Checked again under the write lock: another connection may have stored it meanwhile.
    if (db.sales().getIdempotentResponse(key, provider, kIdempotencyRoute))
        return built;

    QHash<QString, Product> byRef;
    QHash<QString, Product> byBarcode;
    QHash<QString, Product> byLabel;
    // Keys are trimmed and lower-cased, so lookups must lower-case theirs too. Blank keys are
    // skipped, or articles without a barcode would all share one entry. With replace false, the
    // first product listed under a key keeps it.
    const auto index = [](QHash<QString, Product>& table, const QString& text, const Product& product, bool replace) {
        const QString k = text.trimmed().toLower();
        if (k.isEmpty() || (!replace && table.contains(k)))
            return;
        table.insert(k, product);
    };
    for (const Product& product : db.catalog().getProducts()) {
        index(byRef, product.ref, product, false);
        index(byBarcode, product.barcode.value_or(QString()), product, false);
        index(byLabel, product.label, product, false);
    }

    const bool vatDisabled = prefBool("pos_vat_disabled", false);
    const bool channelVat = prefBool("pos_use_service_channel_vat", false);
    // Disabled VAT wins over everything and gives 0. Otherwise the rate is the delivery one, 10 by
    // default, when service channels have their own VAT, and the shop's general one, 20 by
    // default, when they do not.
    const double vatRate = vatDisabled ? 0 : (channelVat ? prefDouble("pos_delivery_vat_rate", 10) : prefDouble("pos_default_vat_rate", 20));

    QList<CartItem> lines;
    QList<QStringList> lineModifiers;
    for (const IncomingAggregatorItem& item : order.items) {
        const QString sku = item.sku.trimmed().toLower();
        const QString label = outside(item.label);
        std::optional<Product> product;
        // Matching goes from the strictest to the loosest: reference, then barcode, then label,
        // then the reference an earlier push would have created. A code that is both one product's
        // reference and another's barcode selects the first.
        if (!sku.isEmpty()) {
            if (byRef.contains(sku))
                product = byRef.value(sku);
            else if (byBarcode.contains(sku))
                product = byBarcode.value(sku);
        }
        if (!product && !label.toLower().isEmpty() && byLabel.contains(label.toLower()))
            product = byLabel.value(label.toLower());
        // The article an earlier push created for this code, since renamed on the platform or
        // in the catalogue: creating it again would be refused, and the order with it.
        const QString skuPart = sanitizedRefPart(item.sku);
        if (!product && !skuPart.isEmpty() && byRef.contains((upper + u'-' + skuPart).toLower()))
            product = byRef.value((upper + u'-' + skuPart).toLower());
        // Created at 0 DH, the line would be settled for nothing and the article sold so at the
        // counter afterwards.
        if (!product && !item.priceGiven && !(item.unitPriceTtc > 0))
            throw DeliveryPayloadError(QStringLiteral("Article « %1 » : aucun prix dans la commande et aucun article du catalogue sous ce code ou ce nom.")
                                           .arg(label.isEmpty() ? item.label : label));
        if (!product) {
            Product created;
            const double ttc = item.unitPriceTtc > 0 && std::isfinite(item.unitPriceTtc) ? item.unitPriceTtc : 0;
            created.priceTtc = ttc;
            created.vatRate = vatRate;
            // The platform's price includes tax, so the net price is worked back from it: 60 at 20
            // % gives 60 / 1.2 = 50. At rate 0 both prices are equal.
            created.priceHt = vatRate > 0 ? std::round(ttc / (1 + vatRate / 100.0) * 100.0) / 100.0 : ttc;
            // Code "A12" from Glovo gives "GLOVO-A12", which the lookup above finds on later
            // pushes. Without a usable code the reference is the time in milliseconds plus the
            // line's position; the position keeps two such lines of one order apart, since they
            // share the same time.
            created.ref = upper + u'-' + (skuPart.isEmpty() ? QString::number(now.toMSecsSinceEpoch()) + u'-' + QString::number(lines.size() + 1) : skuPart);
            created.label = label.isEmpty() ? QStringLiteral("Article ") + source : label;
            created.category = QStringLiteral("Livraison ") + source;
            created.isService = 1;
            created.id = db.catalog().createProduct(created, source);
            product = created;
            // Indexed at once, so a later line of this order with the same code or name reuses the
            // product instead of creating it again.
            index(byRef, created.ref, created, true);
            index(byLabel, created.label, created, true);
        }
        // A price above 0 from the platform wins over the catalogue: sent at 42 for an article
        // listed at 35, the line is charged 42. A price of 0 or none takes the catalogue's 35.
        const double unitPrice = item.unitPriceTtc > 0 ? item.unitPriceTtc : product->priceTtc;
        QStringList modifiers;
        for (const QString& modifier : item.modifiers) {
            const QString clean = outside(modifier);
            if (!clean.isEmpty())
                modifiers << clean;
        }
        QStringList noteParts;
        if (!modifiers.isEmpty())
            noteParts << modifiers.join(QStringLiteral(", "));
        const QString ownNote = outside(item.note.value_or(QString()));
        if (!ownNote.isEmpty())
            noteParts << ownNote;
        CartItem::Init init;
        init.customUnitPriceTtc = unitPrice;
        if (!noteParts.isEmpty())
            init.note = noteParts.join(QStringLiteral(" | "));
        init.course = HospitalityTokens::inferCourseForProduct(*product);
        // The kitchen orders written below cover the full quantity, so the line is recorded as
        // entirely sent.
        init.sentToKitchenQty = item.quantity;
        // With the service channel's VAT on, every line of a delivery takes the delivery rate,
        // as a line the till adds to this ticket does; an article of the catalogue keeps its
        // own rate otherwise.
        if (channelVat)
            init.vatRateOverride = vatRate;
        // Built from the line's position and the order's key, so identical articles on two lines
        // get different ids and a retry gets the same ones.
        init.lineId = uuidFor(QStringLiteral("line:%1:").arg(lines.size()) + key);
        lines << CartItem(*product, item.quantity, init);
        lineModifiers << modifiers;
    }

    const QString phone = outside(order.customerPhone);
    const QString address = outside(order.deliveryAddress);
    const QString orderNotes = outside(order.notes);
    QStringList noteParts {QStringLiteral("Source : ") + source};
    if (!phone.isEmpty())
        noteParts << QStringLiteral("Tél : ") + phone;
    if (!address.isEmpty())
        noteParts << QStringLiteral("Adresse : ") + address;
    if (order.deliveryFee > 0)
        noteParts << QStringLiteral("Frais livraison : ") + QString::number(order.deliveryFee, 'f', 2);
    if (!orderNotes.isEmpty())
        noteParts << orderNotes;
    // This text serves both the tab and the kitchen orders, so the fee, phone and address also
    // appear on the kitchen's notes.
    const QString ticketNotes = noteParts.join(QStringLiteral(" • "));

    // The fee, phone, address and source go into the tab's delivery block, so that the till
    // settles what the platform's customer paid.
    DecodedTabNotes tabNotes;
    tabNotes.notes = ticketNotes;
    tabNotes.fee = order.deliveryFee;
    tabNotes.phone = phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
    tabNotes.address = address.isEmpty() ? std::nullopt : std::optional<QString>(address);
    tabNotes.source = source;
    const QString customerName = outside(order.customerName);

    QVariantList itemMaps;
    for (const CartItem& line : lines)
        itemMaps << line.toMap();
    JsonText::OrderedObject tabOrdered {
        {QStringLiteral("id"), tabId},
        {QStringLiteral("table_id"), tableId},
        {QStringLiteral("table_name"), title},
        {QStringLiteral("floor_name"), source},
        {QStringLiteral("title"), title},
        {QStringLiteral("service_type"), QStringLiteral("delivery")},
        {QStringLiteral("order_type"), QStringLiteral("delivery")},
        {QStringLiteral("delivery_source"), source},
        {QStringLiteral("call_number"), displayCode},
        {QStringLiteral("guest_count"), 0},
        {QStringLiteral("waiter_name"), source},
        {QStringLiteral("customer_name"), customerName.isEmpty() ? QStringLiteral("Client ") + source : customerName},
        {QStringLiteral("notes"), TabNotes::encode(tabNotes).value_or(QString())},
        {QStringLiteral("items_json"), JsonText::writeString(itemMaps)},
        {QStringLiteral("tab_version"), 1},
        {QStringLiteral("updated_at"), IsoDateTime::toText(now)},
    };
    // The same row is saved and later broadcast. Filling it also tells the caller that this call
    // wrote the order, even when the order has no lines.
    for (const auto& [name, value] : tabOrdered)
        built.tabRow.insert(name, value);
    db.hospitality().saveOpenOrderTab(built.tabRow, true);

    // Lines by station, in order of first appearance.
    QList<KitchenStation> stations;
    QHash<int, QList<int>> linesByStation;
    // Lines are grouped by index, so that each kitchen item can also reach its entry in
    // lineModifiers; the two lists must stay in step.
    for (int i = 0; i < lines.size(); ++i) {
        const Product& product = lines[i].product;
        const QString own = product.kitchenStation.value_or(QString()).trimmed().toLower();
        // An article marked "none" or "aucune" goes to the bar instead of being left out, so every
        // line of the order appears on a kitchen order.
        const KitchenStation station = (own == QLatin1String("none") || own == QLatin1String("aucune"))
            ? KitchenStation::bar
            : HospitalityTokens::inferStationForProduct(product, lines[i].course);
        if (!stations.contains(station))
            stations << station;
        linesByStation[static_cast<int>(station)] << i;
    }
    const QString baseKitchenId = uuidFor(QStringLiteral("kitchen:") + key);
    QVariantList kitchenIds;
    for (const KitchenStation station : stations) {
        KitchenOrder kitchen;
        // A single station uses the base id alone; with several, each adds its name, as the ids
        // would otherwise collide.
        kitchen.id = stations.size() > 1 ? baseKitchenId + u'_' + enumName(station) : baseKitchenId;
        kitchen.orderNumber = orderNumber;
        kitchen.orderType = QStringLiteral("delivery");
        kitchen.tableId = tableId;
        kitchen.tableName = title;
        kitchen.floorName = source;
        kitchen.serverName = source;
        kitchen.createdAt = now;
        kitchen.status = KitchenStatus::pending;
        kitchen.generalNotes = ticketNotes;
        kitchen.guestCount = 0;
        kitchen.station = station;
        for (const int i : linesByStation.value(static_cast<int>(station))) {
            const CartItem& line = lines[i];
            KitchenOrderItem item;
            // Uses the position in the whole order, not within the station, so two stations' first
            // items do not get the same id.
            item.id = uuidFor(QStringLiteral("item:%1:").arg(i) + key);
            item.kitchenOrderId = kitchen.id;
            item.productId = line.product.id;
            item.productRef = line.product.ref;
            item.productLabel = line.product.label;
            item.quantity = line.quantity;
            item.course = line.course;
            item.status = KitchenStatus::pending;
            item.modifiers = lineModifiers[i];
            item.notes = line.note;
            item.station = station;
            kitchen.items.push_back(item);
        }
        db.kitchen().saveKitchenOrder(kitchen, true);
        built.kitchenOrders << kitchen;
        kitchenIds << kitchen.id;
    }

    double total = 0;
    for (const CartItem& line : lines)
        total += line.unitPriceDiscountedTtc() * line.quantity;
    // Rounded once, after the sum, so line roundings do not add up: two articles at 35 and a fee
    // of 15 give 85.
    total = round2(total + order.deliveryFee);

    // Sent to the platform and stored for replays alike. The display code is returned as received,
    // while the tab carries the cleaned one. With no lines there is no kitchen order, and
    // kitchen_order_id is null.
    built.answer = {
        {QStringLiteral("success"), true},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("delivery_source"), source},
        {QStringLiteral("external_order_id"), order.externalOrderId},
        {QStringLiteral("display_code"), order.displayCode},
        {QStringLiteral("tab_id"), tabId},
        {QStringLiteral("table_id"), tableId},
        {QStringLiteral("kitchen_order_id"), kitchenIds.isEmpty() ? QVariant() : kitchenIds.first()},
        {QStringLiteral("kitchen_order_ids"), kitchenIds},
        {QStringLiteral("item_count"), static_cast<qint64>(lines.size())},
        {QStringLiteral("total_ttc"), total},
    };
    // Saved in the same transaction as the records it describes. Stored separately, a failure
    // between the two could leave an order without its answer, or an answer that makes retries
    // report an order that does not exist.
    db.sales().saveIdempotentResponse(key, JsonText::writeString(QVariant::fromValue(built.answer)), provider, kIdempotencyRoute);
    return built;
}
