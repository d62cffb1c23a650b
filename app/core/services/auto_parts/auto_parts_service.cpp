#include "auto_parts_service.h"

#include <QCryptographicHash>

#include <exception>
#include <utility>

#include "core/database/auto_parts_store.h"
#include "core/database/pos_database.h"
#include "core/platform/preference_store.h"
#include "core/services/auto_parts/vin_rules.h"
#include "core/services/secure_local_vault.h"
#include "core/sync/dolibarr_sync_service.h"
#include "core/services/station_settings.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace {

// Agreed with the parts service; the token is the digest of this prefix, the tenant and the key.
constexpr char kTokenPrefix[] = "kavri-ap:";
static_assert(sizeof(kTokenPrefix) - 1 == 9);

const QString kBaseUrlPreference = QStringLiteral("pos_autoparts_service_url");
const QString kCredentialSecret = QStringLiteral("pos_autoparts_service_key");

QString tenantCharactersOnly(const QString& text)
{
    QString kept;
    for (const QChar c : text.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-')
            kept.append(c);
    return kept;
}

} // namespace

AutoPartsService& AutoPartsService::instance()
{
    static AutoPartsService* service = new AutoPartsService(PosDatabase::instance(), defaultConfig()); // lives as long as the process
    return *service;
}

AutoPartsServiceConfig AutoPartsService::defaultConfig()
{
    AutoPartsServiceConfig config;
    // No address is built in: until the shop sets its parts service, lookups use the offline
    // catalogue and nothing is sent anywhere.
    config.baseUrl = PreferenceStore::instance().getString(kBaseUrlPreference).value_or(QString()).trimmed();
    config.credential = SecureLocalVault::instance().readSecret(kCredentialSecret).value_or(QString());
    return config;
}

AutoPartsService::AutoPartsService(PosDatabase& database, AutoPartsServiceConfig config, QObject* parent)
    : QObject(parent)
    , _database(database)
    , _config(std::move(config))
    , _client(new AutoPartsClient(QUrl(_config.baseUrl), this))
{
}

AutoPartsService::~AutoPartsService()
{
    // Before the members the waiting callbacks read are gone.
    delete std::exchange(_client, nullptr);
}

void AutoPartsService::bindSettings(StationSettings& settings)
{
    _settings = &settings;
}

QString AutoPartsService::normalizeCode(const QString& code)
{
    return VinRules::normalizeCode(code);
}

QString AutoPartsService::tenantForHeaders() const
{
    try {
        QString tenant = _config.tenantSlug ? _config.tenantSlug() : _settings ? _settings->activeTenantSlug() : QString();
        tenant = tenant.trimmed();
        if (tenant.isEmpty()) {
            const QString erpUrl = _config.erpUrl ? _config.erpUrl() : _settings ? _settings->dolibarrUrl() : QString();
            tenant = DolibarrSyncService::extractTenantFromUrl(erpUrl);
        }
        return tenantCharactersOnly(tenant);
    } catch (const std::exception&) {
        return {};
    }
}

QString AutoPartsService::clientToken(const QString& tenant, const QString& credential)
{
    const QString text = QString::fromLatin1(kTokenPrefix) + (tenant.isEmpty() ? QStringLiteral("default") : tenant) + u':' + credential.trimmed();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

AutoPartsClient::Headers AutoPartsService::buildAuthHeaders(bool isJson) const
{
    AutoPartsClient::Headers headers;
    if (isJson)
        headers.append({ QByteArray("Content-Type"), QByteArray("application/json") });
    const QString tenant = tenantForHeaders();
    if (!tenant.isEmpty())
        headers.append({ QByteArray("X-Kavri-Tenant"), tenant.toUtf8() });
    const QByteArray token = clientToken(tenant, _config.credential).toLatin1();
    headers.append({ QByteArray("X-Kavri-Auth"), token });
    headers.append({ QByteArray("Authorization"), "Bearer " + token });
    return headers;
}

void AutoPartsService::rememberLearnedLink(const QVariantMap& link)
{
    const QString key = link.value(QStringLiteral("vehicle_key")).toString();
    const QString ref = normalizeCode(link.value(QStringLiteral("product_ref")).toString());
    _learnedLinks.removeIf([&](const QVariantMap& old) {
        return old.value(QStringLiteral("vehicle_key")).toString() == key && normalizeCode(old.value(QStringLiteral("product_ref")).toString()) == ref;
    });
    _learnedLinks.prepend(link);
}

std::optional<QString> AutoPartsService::validateVinInput(const QString& code)
{
    return VinRules::validateVinInput(code);
}

void AutoPartsService::report(const QString& action, const QByteArray& body, std::function<void()> done)
{
    _client->post({ { QStringLiteral("action"), action } }, body, buildAuthHeaders(true), _config.reportTimeoutMs, [done = std::move(done)](Answer) { done(); });
}

void AutoPartsService::request(const AutoPartsClient::Query& query, int timeoutMs, std::function<void(Answer)> done)
{
    _client->get(query, buildAuthHeaders(false), timeoutMs, std::move(done));
}

std::optional<QVariant> AutoPartsService::cachedJson(const QString& key) const
{
    try {
        const std::optional<QString> text = _database.autoParts().getAutoPartsCache(key);
        if (!text || text->isEmpty())
            return std::nullopt;
        bool ok = false;
        QVariant parsed = JsonText::parse(text->toUtf8(), &ok);
        if (!ok)
            return std::nullopt;
        return parsed;
    } catch (const std::exception& error) {
        kWarning("AutoPartsService") << "Cache not read: " + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void AutoPartsService::writeCache(const QString& key, const QVariant& json)
{
    try {
        _database.autoParts().saveAutoPartsCache(key, JsonText::writeString(json));
    } catch (const std::exception& error) {
        // The answer is still good; only the next offline lookup misses it.
        kWarning("AutoPartsService") << "Cache not written: " + QString::fromUtf8(error.what());
    }
}
