// The realtime stock relay and the ERP's recent stock movements.

#include "core/sync/dolibarr_sync_service.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/services/secure_local_vault.h"
#include "models/record_reading.h"
#include "utils/log.h"

using namespace RecordReading;

namespace {

// Joined to link.realtimeRelayUrl by both the announcement and the poll, so a station's events are
// sent to and read from the same place. The leading slash belongs to this constant; the query
// string with the tenant is added by each caller.
const char kRelayPath[] = "/kavri/api/realtime-stock.php";

QVariant tolerantInteger(const QVariant& value)
{
    if (isAbsent(value))
        return QVariant();
    if (isNumber(value))
        return QVariant(qint64(std::trunc(value.toDouble())));
    bool ok = false;
    const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(parsed) : QVariant();
}

// Like tolerantInteger for amounts and quantities, with the decimal comma accepted: "12,50" gives
// 12.5. A text with both separators, such as "1,234.5", becomes "1.234.5" and is refused rather
// than misread. Values that are neither number nor text give an invalid QVariant.
QVariant tolerantDouble(const QVariant& value)
{
    if (isAbsent(value))
        return QVariant();
    if (isNumber(value))
        return QVariant(value.toDouble());
    if (value.typeId() != QMetaType::QString)
        return QVariant();
    bool ok = false;
    const double parsed = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(parsed) ? QVariant(parsed) : QVariant();
}

// Blank text becomes an invalid QVariant, so that an empty label or reference reads as absent.
// checkRealtimeStockEvents depends on this when it tests the price keys with isValid().
QVariant trimmedOrNull(const QVariant& value)
{
    if (isAbsent(value))
        return QVariant();
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The second spelling is read only when the first is absent. A first value that is present but
// unreadable still wins, and the caller's conversion then turns it into "no value".
QVariant firstOf(const QVariantMap& map, const char* a, const char* b)
{
    const QVariant first = map.value(QLatin1String(a));
    return isAbsent(first) ? map.value(QLatin1String(b)) : first;
}

// Returns the tenant's stored token, or makes one at first use: 32 random bytes, written as 64
// hexadecimal characters. The read and the write are two separate steps, so this must run under
// the creation lock taken by computeRealtimeAuthToken.
QString defaultTokenStore(const QString& tenant)
{
    SecureLocalVault& vault = SecureLocalVault::instance();
    const QString name = QStringLiteral("realtime_relay_token_") + tenant;
    if (const std::optional<QString> stored = vault.readSecret(name); stored && !stored->trimmed().isEmpty())
        return stored->trimmed();
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString token = QString::fromLatin1(bytes.toHex());
    // A token that could not be stored is not handed out. The next call would find nothing in the
    // vault and make a different one, and events sent under the two tokens would not agree; an
    // empty result makes the callers skip the relay instead.
    if (!vault.writeSecret(name, token).success)
        return QString();
    return token;
}

} // namespace

void DolibarrSyncService::setRelayTokenStore(TokenStore store)
{
    std::lock_guard guard(_mutex);
    _tokenStore = std::move(store);
}

// Derives the tenant name from the ERP address, trying in order the path segment before "api", the
// first path segment, then the host. Stations set up with the same address must reach the same
// name, since it selects both the relay channel and the stored token; changing a rule here moves a
// shop to another channel. The configured slug serves only when the address gives nothing usable.
QString DolibarrSyncService::extractTenantFromUrl(const QString& urlText, const QString& activeTenantSlug)
{
    const auto fallback = [&activeTenantSlug] {
        const QString slug = activeTenantSlug.trimmed();
        return slug.isEmpty() ? QStringLiteral("default") : slug;
    };
    // An empty address gives "default" at once, even when a slug is set; the slug is consulted for
    // an invalid address, a numeric host or localhost.
    const QString text = urlText.trimmed();
    if (text.isEmpty())
        return QStringLiteral("default");
    const QUrl url(text);
    if (!url.isValid())
        return fallback();
    QStringList segments;
    for (const QString& segment : url.path().split(u'/'))
        if (!segment.trimmed().isEmpty())
            segments.append(segment.trimmed());
    // Lower case and a small alphabet keep the name usable in a vault key, a header and a query.
    // Any other character becomes an underscore: "Shop.Nord" gives "shop_nord".
    const auto clean = [](QString tenant) {
        tenant = tenant.toLower();
        static const QRegularExpression other(QStringLiteral("[^a-z0-9_-]"));
        return tenant.replace(other, QStringLiteral("_"));
    };
    // The search starts at 1 because the tenant is the segment before "api". The path
    // "/acme/api/index.php" gives "acme", whereas "/api/index.php" has nothing before it and goes
    // on to the host rules.
    for (qsizetype i = 1; i < segments.size(); ++i)
        if (segments.at(i).compare(u"api", Qt::CaseInsensitive) == 0)
            return clean(segments.at(i - 1));
    if (!segments.isEmpty() && segments.first().compare(u"api", Qt::CaseInsensitive) != 0
        && segments.first().compare(u"index.php", Qt::CaseInsensitive) != 0)
        return clean(segments.first());
    const QString host = url.host().toLower();
    static const QRegularExpression dotted(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    if (!host.isEmpty() && !dotted.match(host).hasMatch() && host != u"localhost") {
        const QStringList labels = host.split(u'.');
        // With three labels or more, the first one names the tenant unless it is a generic service
        // name. A host "acme.a.b" gives "acme"; "erp.a.b" would give every such shop the name
        // "erp", so the whole host is used and becomes "erp_a_b".
        static const QStringList generic = {"www", "api", "erp", "pos", "dolibarr"};
        if (labels.size() >= 3 && !generic.contains(labels.first()))
            return clean(labels.first());
        return clean(host);
    }
    return fallback();
}

QString DolibarrSyncService::computeRealtimeAuthToken(const QString& tenantText) const
{
    const QString tenant = tenantText.trimmed().toLower();
    if (tenant.isEmpty())
        return QString();
    TokenStore store;
    {
        // The store is copied under _mutex and called after it is released, so a slow store does
        // not hold up other users of _mutex, and one that calls back into the service does not
        // block on it.
        std::lock_guard guard(_mutex);
        store = _tokenStore;
    }
    // One station at a time makes the tenant's token, so two first uses cannot make two.
    static std::mutex creation;
    std::lock_guard guard(creation);
    try {
        // An exception from the store ends as an empty token, which the announcement and the poll
        // both take as "do not use the relay".
        return store ? store(tenant) : defaultTokenStore(tenant);
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Relay token unavailable:" << error.what();
        return QString();
    }
}

// Brings an event to one shape whichever spelling its sender used, and writes several values back
// under both names so that readers of either see the same figure. It starts from a copy, so keys
// it does not know survive; stationId is one of them, and checkRealtimeStockEvents needs it to
// recognise this station's own events.
QVariantMap DolibarrSyncService::normalizeRealtimeEvent(const QVariantMap& event)
{
    QVariantMap out = event;
    qint64 ts = tolerantInteger(firstOf(event, "timestamp", "ts")).toLongLong();
    // A positive time below ten billion is taken for seconds and brought to milliseconds:
    // 1700000000 becomes 1700000000000, while a value already in milliseconds is left alone. A
    // missing or unreadable time stays 0.
    if (ts > 0 && ts < 10000000000LL)
        ts *= 1000;
    out.insert(QStringLiteral("ts"), ts);
    out.insert(QStringLiteral("timestamp"), ts);
    out.insert(QStringLiteral("productId"), tolerantInteger(event.value(QStringLiteral("productId"))));
    out.insert(QStringLiteral("ref"), trimmedOrNull(event.value(QStringLiteral("ref"))));
    out.insert(QStringLiteral("label"), trimmedOrNull(event.value(QStringLiteral("label"))));
    const QVariant stock = tolerantDouble(firstOf(event, "stockReel", "newStock"));
    out.insert(QStringLiteral("stockReel"), stock);
    out.insert(QStringLiteral("newStock"), stock);
    const QVariant ttc = tolerantDouble(firstOf(event, "priceTtc", "priceTTC"));
    out.insert(QStringLiteral("priceTtc"), ttc);
    out.insert(QStringLiteral("priceTTC"), ttc);
    out.insert(QStringLiteral("priceHt"), tolerantDouble(firstOf(event, "priceHt", "priceHT")));
    const QVariant cost = tolerantDouble(firstOf(event, "costPriceHt", "costPriceHT"));
    out.insert(QStringLiteral("costPriceHt"), cost);
    out.insert(QStringLiteral("costPriceHT"), cost);
    out.insert(QStringLiteral("warehouseId"), tolerantInteger(firstOf(event, "warehouseId", "warehouse_id")));
    return out;
}

// Tells the other stations that a stock changed. It is a best-effort notice: nothing is announced
// offline, without ERP access or without a token, the relay's answer is not examined, and a
// standard exception is logged rather than passed on, so the caller's own work is not undone by
// it.
void DolibarrSyncService::broadcastRealtimeStockEvent(const QString& reason, std::optional<qint64> productId, std::optional<qint64> warehouseId)
{
    try {
        if (_forceOffline)
            return;
        const QString base = _getBaseUrl();
        if (base.trimmed().isEmpty() || apiKeyOf(_getHeaders()).isEmpty())
            return;
        const ErpLinkSettings link = linkSettings();
        std::optional<Product> product;
        if (productId && *productId >= 1) {
            // The product is read from the local database for its figures. If that fails, the
            // event still goes out with its id alone, which is enough to name the product that
            // changed.
            try {
                product = database().catalog().getProductById(*productId);
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Relay product unreadable:" << error.what();
            }
        }
        const QString tenant = extractTenantFromUrl(base, link.activeTenantSlug);
        const QString token = computeRealtimeAuthToken(tenant);
        if (token.isEmpty())
            return;
        QJsonObject event;
        event.insert(QStringLiteral("event"), QStringLiteral("STOCK_UPDATED"));
        if (productId)
            event.insert(QStringLiteral("productId"), *productId);
        if (product) {
            if (!product->ref.isEmpty())
                event.insert(QStringLiteral("ref"), product->ref);
            event.insert(QStringLiteral("stockReel"), product->stockReel);
            event.insert(QStringLiteral("priceTtc"), product->priceTtc);
            event.insert(QStringLiteral("priceHt"), product->priceHt);
            event.insert(QStringLiteral("costPriceHt"), product->costPriceHt);
            event.insert(QStringLiteral("label"), product->label);
        }
        event.insert(QStringLiteral("warehouseId"), warehouseId && *warehouseId > 0 ? *warehouseId : link.effectiveWarehouseId());
        event.insert(QStringLiteral("reason"), reason);
        // The receiving side compares this name with its own to recognise an announcement it made
        // itself, so it must be the same setting that checkRealtimeStockEvents reads.
        event.insert(QStringLiteral("stationId"), link.stationName);
        event.insert(QStringLiteral("tenant"), tenant);
        event.insert(QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch());
        const QUrl url(link.realtimeRelayUrl + QLatin1String(kRelayPath) + QStringLiteral("?tenant=")
            + QString::fromLatin1(QUrl::toPercentEncoding(tenant)));
        const DolibarrHttp::Headers headers = {{"X-Kavri-Tenant", tenant.toUtf8()}, {"X-Kavri-Auth", token.toUtf8()},
            {"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}};
        _http.send("POST", url, headers, QJsonDocument(event).toJson(QJsonDocument::Compact), 2000, false, false);
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Relay announcement dropped:" << error.what();
    }
}

// Polls the relay and returns normalised events exactly as announced, prices included. Callers
// that apply figures should go through checkRealtimeStockEvents, which checks prices with the ERP.
// An empty list means either no event or no usable answer; the two are not told apart.
QList<QVariantMap> DolibarrSyncService::checkRealtimeStockEventsUnverified(qint64 since)
{
    QList<QVariantMap> events;
    try {
        const QString base = _getBaseUrl();
        if (_forceOffline || base.trimmed().isEmpty() || apiKeyOf(_getHeaders()).isEmpty())
            return events;
        const ErpLinkSettings link = linkSettings();
        const QString tenant = extractTenantFromUrl(base, link.activeTenantSlug);
        const QString token = computeRealtimeAuthToken(tenant);
        if (token.isEmpty())
            return events;
        // Same bound as in normalizeRealtimeEvent, so a caller may pass seconds or milliseconds.
        // Zero is sent unchanged.
        if (since > 0 && since < 10000000000LL)
            since *= 1000;
        const QUrl url(link.realtimeRelayUrl + QLatin1String(kRelayPath) + QStringLiteral("?tenant=")
            + QString::fromLatin1(QUrl::toPercentEncoding(tenant)) + QStringLiteral("&since=") + QString::number(since));
        const DolibarrHttp::Headers headers = {{"X-Kavri-Tenant", tenant.toUtf8()}, {"X-Kavri-Auth", token.toUtf8()},
            {"Authorization", "Bearer " + token.toUtf8()}};
        const DolibarrHttpReply reply = _http.send("GET", url, headers, std::nullopt, 3000, false, false);
        const QJsonDocument document = QJsonDocument::fromJson(reply.body);
        if (reply.status != 200 || !document.isObject())
            return events;
        const QJsonObject answer = document.object();
        if (!(answer.value(QStringLiteral("success")).toBool() || answer.value(QStringLiteral("status")).toString() == u"ok"))
            return events;
        if (!answer.value(QStringLiteral("events")).isArray())
            return events;
        for (const QJsonValue& value : answer.value(QStringLiteral("events")).toArray())
            if (value.isObject())
                events.append(normalizeRealtimeEvent(value.toObject().toVariantMap()));
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Relay poll failed:" << error.what();
        // Events gathered before the failure are dropped, so the caller never works from half an
        // answer.
        events.clear();
    }
    return events;
}

QList<QVariantMap> DolibarrSyncService::checkRealtimeStockEvents(qint64 sinceMs)
{
    QList<QVariantMap> events = checkRealtimeStockEventsUnverified(sinceMs);
    // The relay is not the books: a price or label it carries is applied only as the ERP holds
    // it; without the ERP's word the event keeps its stock and changes no price.
    static const QStringList priceKeys = {"priceTtc", "priceTTC", "priceHt", "costPriceHt", "costPriceHT", "label"};
    const QString station = linkSettings().stationName.trimmed();
    for (QVariantMap& event : events) {
        // This station's own announcement, polled back: its stock is this till's, unsent sales
        // already taken off, and the pulse takes them off again. Without figures, the event
        // reads the ERP's, to which they are added once.
        if (!station.isEmpty() && event.value(QStringLiteral("stationId")).toString().trimmed() == station) {
            for (const QString& key : priceKeys + QStringList {QStringLiteral("stockReel"), QStringLiteral("newStock")})
                event.insert(key, QVariant());
            continue;
        }
        const bool carriesPrice = std::any_of(priceKeys.begin(), priceKeys.end(), [&event](const QString& key) { return event.value(key).isValid(); });
        if (!carriesPrice)
            continue;
        const qint64 productId = event.value(QStringLiteral("productId")).toLongLong();
        // Each foreign event that carries a price or a label costs one ERP read. An event without
        // a usable product id cannot be checked, so it takes the branch below and loses its prices
        // while keeping its stock.
        const std::optional<Product> remote = productId >= 1 ? fetchSingleProduct(productId) : std::nullopt;
        if (remote) {
            event.insert(QStringLiteral("priceTtc"), remote->priceTtc);
            event.insert(QStringLiteral("priceTTC"), remote->priceTtc);
            event.insert(QStringLiteral("priceHt"), remote->priceHt);
            event.insert(QStringLiteral("costPriceHt"), remote->costPriceHt);
            event.insert(QStringLiteral("costPriceHT"), remote->costPriceHt);
            event.insert(QStringLiteral("label"), remote->label.trimmed().isEmpty() ? QVariant() : QVariant(remote->label.trimmed()));
        } else {
            for (const QString& key : priceKeys)
                event.insert(key, QVariant());
        }
    }
    return events;
}

// Returns the products moved in the ERP since the previous call, by comparing the newest movement
// id with a remembered mark. With a mark of 40 and movements 43, 42, 41 and 40, the first three
// are looked at and the mark becomes 43.
QList<qint64> DolibarrSyncService::checkRecentStockMovements()
{
    QList<qint64> ids;
    try {
        const QString base = _getBaseUrl();
        if (_forceOffline || base.trimmed().isEmpty())
            return ids;
        const qint64 active = linkSettings().effectiveWarehouseId();
        const DolibarrHttpReply reply = _get(base + QStringLiteral("/stockmovements?limit=100&sortfield=t.rowid&sortorder=DESC"), _getHeaders(), 4000);
        const QJsonDocument document = QJsonDocument::fromJson(reply.body);
        if (reply.status != 200 || !document.isArray())
            return ids;
        const QJsonArray movements = document.array();
        if (movements.isEmpty())
            return ids;
        const auto idOf = [](const QJsonValue& value, const char* a, const char* b) -> qint64 {
            const QVariantMap map = value.toObject().toVariantMap();
            const QVariant raw = map.contains(QLatin1String(a)) && !isAbsent(map.value(QLatin1String(a))) ? map.value(QLatin1String(a))
                                                                                                         : map.value(QLatin1String(b));
            return isAbsent(raw) ? 0 : lenientInteger(raw).value_or(0);
        };
        // The list is asked for in descending id order, so its first entry bears the highest id.
        // Another sort order would break both this line and the comparison with the mark.
        const qint64 newest = idOf(movements.first(), "id", "id");
        // Only one reader moves the mark at a time, so no movement is reported twice.
        static std::mutex watch;
        std::lock_guard guard(watch);
        const qint64 mark = _lastStockMovementId;
        // The first successful call only sets the starting point. Reporting here would present up
        // to a hundred old movements as new.
        if (mark == 0) {
            _lastStockMovementId = newest;
            return ids;
        }
        // The list was fetched before the lock was taken, so another reader may have moved the
        // mark past it meanwhile; going on would set the mark back.
        if (mark >= newest)
            return ids;
        for (const QJsonValue& movement : movements) {
            if (!movement.isObject() || idOf(movement, "id", "id") <= mark)
                continue;
            const qint64 warehouse = idOf(movement, "warehouse_id", "fk_entrepot");
            // Movements of other warehouses are passed over, but one that names no warehouse is
            // kept, since it may concern this one. Without an active warehouse there is no filter.
            if (active >= 1 && warehouse > 0 && warehouse != active)
                continue;
            const qint64 product = idOf(movement, "product_id", "fk_product");
            if (product >= 1 && !ids.contains(product))
                ids.append(product);
        }
        // The mark moves only after the whole list has been read. If an exception cuts the loop,
        // it stays where it was and the next call sees the same movements again.
        _lastStockMovementId = newest;
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Stock movement watch failed:" << error.what();
        ids.clear();
    }
    return ids;
}
