/*
 * Keeps a standby copy of the master's data and decides when this station takes over. A pull gets
 * a lease if none is held, downloads the bundle with it and imports it using the vault's secret.
 * Failures go through _fail, which stores the message and, for those that count, adds a miss; a
 * successful import sets the count back to 0. Enough misses in a row, after at least one good
 * copy, stop the timer and change the role to promoted master. The master's side is the route that
 * exports the bundle.
 */
#include "core/network/standby_failover_service.h"

#include <stdexcept>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>

#include "core/database/pos_database.h"
#include "core/database/standby_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/platform/preference_store.h"
#include "core/services/secure_local_vault.h"
#include "utils/json_text.h"
#include "utils/log.h"

const QString StandbyFailoverService::kFailoverMissesKey = QStringLiteral("pos_hot_standby_failover_misses");
const QString StandbyFailoverService::kBundlePath = QStringLiteral("/api/mesh/standby/bundle");

QString standbyRoleLabel(StandbyRole role)
{
    switch (role) {
    case StandbyRole::primaryMaster: return QStringLiteral("Caisse Maître (Primaire)");
    case StandbyRole::hotStandbySecondary: return QStringLiteral("Standby Chaud (Secondaire)");
    case StandbyRole::promotedMaster: return QStringLiteral("Promu Maître (Failover)");
    case StandbyRole::disabled: return QStringLiteral("Désactivé");
    }
    return QStringLiteral("Désactivé");
}

StandbyFailoverService& StandbyFailoverService::instance()
{
    // Created on first use and never deleted, so its destructor does not run while the process is
    // shutting down. The object belongs to the thread that makes the first call.
    static StandbyFailoverService* service = new StandbyFailoverService();
    return *service;
}

StandbyFailoverService::StandbyFailoverService(QObject* parent)
    : StandbyFailoverService(Services {&PosDatabase::instance(), &PreferenceStore::instance(), &SecureLocalVault::instance(),
                                 &LanMeshService::instance()},
        Config {}, parent)
{
}

StandbyFailoverService::StandbyFailoverService(Services services, Config config, QObject* parent)
    : QObject(parent)
    , _services(services)
    , _config(std::move(config))
{
    // The two other services may be null: failoverThreshold then uses 3, and syncOnceFromMaster
    // skips its check for a running server.
    if (!_services.database || !_services.vault)
        throw std::invalid_argument("StandbyFailoverService: the database and the vault are required");
}

StandbyFailoverService::~StandbyFailoverService() = default;

PosDatabase& StandbyFailoverService::database() const
{
    return *_services.database;
}

SecureLocalVault& StandbyFailoverService::vault() const
{
    return *_services.vault;
}

void StandbyFailoverService::registerBundleRoute(LanMeshService& mesh, std::function<QByteArray()> networkSecret)
{
    LanMeshService* owner = &mesh;
    mesh.registerRoute({QStringLiteral("standby_bundle"), {"GET"}, MeshRoute::exact({kBundlePath}), MeshRoute::Access::lease,
        {MeshPeerKind::secondaryPos},
        [owner, networkSecret](const MeshHttpRequest&, const std::optional<LanLeaseToken>&) {
            try {
                const QByteArray secret = networkSecret();
                // Thrown so that a missing secret gives the same STANDBY_EXPORT_FAILED answer as a
                // failed export. syncOnceFromMaster recognises that code and does not count it as
                // a miss.
                if (secret.isEmpty())
                    throw std::runtime_error("secret du réseau de magasin indisponible");
                return MeshHttpResponse::json(200, owner->database().standby().exportHotStandbyBundle(secret));
            } catch (const std::exception& error) {
                const QString message = QString::fromUtf8(error.what());
                kWarning("LanMeshServer") << "Hot-Standby bundle export error: " + message;
                return MeshHttpResponse::refusal(500, QStringLiteral("STANDBY_EXPORT_FAILED"),
                    QStringLiteral("Impossible d'exporter le bundle Hot-Standby : ") + message);
            }
        }});
}

QString StandbyFailoverService::normalizeBaseUrl(const QString& url)
{
    QString text = url.trimmed();
    if (text.isEmpty())
        return text;
    if (!text.startsWith(QLatin1String("http://")) && !text.startsWith(QLatin1String("https://")))
        text.prepend(QStringLiteral("http://"));
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

int StandbyFailoverService::failoverThreshold() const
{
    qint64 limit = 3;
    if (_services.preferences)
        limit = _services.preferences->getInt(kFailoverMissesKey).value_or(3);
    // No stored value gives 3, a stored 1 gives 2 and a stored 50 gives 10, so a single miss never
    // promotes. The preference is read at each call, and a change takes effect at the next miss.
    return static_cast<int>(std::clamp<qint64>(limit, 2, 10));
}

// Sends one request and waits for its end in a local event loop, so timers and other events of
// this thread still run meanwhile. Callers test timedOut first, then transportError, and only then
// read the status.
StandbyFailoverService::Reply StandbyFailoverService::_request(const QByteArray& method, const QString& url, const QByteArray& body, const QString& bearer)
{
    Reply result;
    QNetworkAccessManager network;
    QNetworkRequest request {QUrl(url)};
    request.setRawHeader("Accept", "application/json");
    if (!bearer.isEmpty())
        request.setRawHeader("authorization", "Bearer " + bearer.toUtf8());
    QNetworkReply* reply = nullptr;
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = network.post(request, body);
    } else {
        reply = network.get(request);
    }
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, [&] {
        // Set before abort(), which emits finished and leaves an error on the reply; the flag
        // keeps that error from being reported as a transport failure below.
        result.timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(_config.timeoutMs);
    // A reply that has already finished will not emit the signal again, and the loop would wait
    // for it in vain.
    if (!reply->isFinished())
        loop.exec();
    limit.stop();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // Qt also sets error() for HTTP answers such as 403. A status of 0 means no HTTP answer came,
    // which is what separates an unreachable master from one that refuses.
    if (!result.timedOut && result.status == 0 && reply->error() != QNetworkReply::NoError)
        result.transportError = reply->errorString();
    delete reply;
    return result;
}

bool StandbyFailoverService::_ensureLease(const QString& base)
{
    // The token is kept from one pull to the next until a 401 or 403 on the bundle request drops
    // it.
    if (_leaseToken)
        return true;
    QVariantMap body {
        {QStringLiteral("device_id"), _config.deviceId},
        {QStringLiteral("device_name"), _config.deviceName},
        {QStringLiteral("app_type"), QStringLiteral("pos_secondary")},
    };
    if (!_pairingCode.trimmed().isEmpty())
        body.insert(QStringLiteral("pairing_code"), _pairingCode.trimmed());
    const Reply reply = _request("POST", base + QStringLiteral("/api/mesh/auth"), JsonText::write(body), QString());
    if (reply.timedOut) {
        _fail(QStringLiteral("Délai dépassé lors de la synchronisation Hot-Standby."), true);
        return false;
    }
    if (reply.transportError) {
        _fail(QStringLiteral("Échec de synchronisation Hot-Standby : ") + *reply.transportError, true);
        return false;
    }
    if (reply.status != 200 && reply.status != 201) {
        // The master answered: it is up, it just refuses this station (pairing, revocation).
        const bool refused = reply.status == 401 || reply.status == 403;
        // A 403 leaves the miss count alone, while a 500 adds one.
        _fail(QStringLiteral("Synchronisation Standby refusée (HTTP %1).").arg(reply.status), !refused);
        return false;
    }
    // A root that is not an object becomes an empty map, so the empty-token test also covers
    // answers of the wrong shape.
    const QString token = JsonText::parse(reply.body).toMap().value(QStringLiteral("lease_token")).toString().trimmed();
    if (token.isEmpty()) {
        _fail(QStringLiteral("Format JSON Hot-Standby invalide reçu du Master."), true);
        return false;
    }
    _leaseToken = token;
    return true;
}

// With countsAsMiss the call can end in promoteToMaster, so the role may have changed and the
// timer may be gone when it returns.
void StandbyFailoverService::_fail(const QString& message, bool countsAsMiss)
{
    _lastError = message;
    if (countsAsMiss)
        _recordFailureAndCheckFailover();
}

bool StandbyFailoverService::syncOnceFromMaster(const QString& baseUrl)
{
    const QString base = normalizeBaseUrl(baseUrl);
    if (base.isEmpty()) {
        _fail(QStringLiteral("Adresse du serveur Master principal non renseignée."), true);
        emit changed();
        return false;
    }
    if (_services.mesh && _services.mesh->isServerRunning()) {
        // Not a miss: the station asked is not known to be down, and this one is not a standby.
        _fail(QStringLiteral("Ce poste est la Caisse Maître : ses données ne sont pas remplacées par la copie d'un autre poste."), false);
        emit changed();
        return false;
    }
    // Stays true while _request runs its event loop. A timer tick that fires during that wait sees
    // it and starts no second pull.
    _pulling = true;
    emit changed();
    bool success = false;
    // A return past this point without it would leave _pulling set, and the timer would skip its
    // ticks from then on.
    const auto finish = [&] {
        _pulling = false;
        emit changed();
    };
    if (!_ensureLease(base)) {
        finish();
        return false;
    }
    try {
        const Reply reply = _request("GET", base + kBundlePath, {}, *_leaseToken);
        if (reply.timedOut) {
            _fail(QStringLiteral("Délai dépassé lors de la synchronisation Hot-Standby."), true);
        } else if (reply.transportError) {
            _fail(QStringLiteral("Échec de synchronisation Hot-Standby : ") + *reply.transportError, true);
        } else if (reply.status != 200) {
            const bool refused = reply.status == 401 || reply.status == 403;
            if (refused)
                _leaseToken.reset(); // renewed at the next pull
            // A master that says it cannot export is up, and may be selling: counted as a miss,
            // its standby would end up a second master beside it. Its reason is shown instead.
            const QVariantMap answer = JsonText::parse(reply.body).toMap();
            const QString refusal = QStringLiteral("Synchronisation Standby refusée (HTTP %1).").arg(reply.status);
            if (answer.value(QStringLiteral("error_code")).toString() == QLatin1String("STANDBY_EXPORT_FAILED")) {
                const QString reason = answer.value(QStringLiteral("message")).toString().trimmed();
                _fail(reason.isEmpty() ? refusal : reason, false);
            } else {
                _fail(refusal, !refused);
            }
        } else {
            bool ok = false;
            const QVariant root = JsonText::parse(reply.body, &ok);
            if (!ok) {
                _fail(QStringLiteral("Échec de synchronisation Hot-Standby : JSON illisible."), true);
            } else if (root.typeId() != QMetaType::QVariantMap) {
                _fail(QStringLiteral("Format JSON Hot-Standby invalide reçu du Master."), true);
            } else {
                QVariantMap bundle = root.toMap();
                // Accepts the bundle either as the whole answer or wrapped under a "bundle" key.
                if (bundle.value(QStringLiteral("bundle")).typeId() == QMetaType::QVariantMap)
                    bundle = bundle.value(QStringLiteral("bundle")).toMap();
                const QByteArray secret = vault().readSecret(LanMeshService::kSecretKey).value_or(QString()).toUtf8();
                const HotStandbyImportResult imported = database().standby().importHotStandbyBundle(bundle, secret);
                // Reached only once the import has returned. If it throws, the catch below records
                // a miss and the last sync time and counters of the previous good copy stay as
                // they were.
                _consecutiveMisses = 0;
                ++_successfulSyncs;
                _lastSyncTime = QDateTime::currentDateTime();
                _lastError.reset();
                _lastImportedProducts = imported.restoredProducts;
                _lastImportedKitchenOrders = imported.restoredKitchenOrders;
                // The first good copy makes a disabled station a standby. Other roles are kept, so
                // a pull made after promotion does not demote it.
                if (_role == StandbyRole::disabled)
                    _role = StandbyRole::hotStandbySecondary;
                success = true;
            }
        }
    } catch (const std::exception& error) {
        _fail(QStringLiteral("Échec de synchronisation Hot-Standby : ") + QString::fromUtf8(error.what()), true);
    }
    finish();
    return success;
}

// With a threshold of 3, the first two misses return early and the third promotes, provided a copy
// exists. A station that has never synced keeps counting without being promoted; its first good
// pull resets the count, so three new misses are then needed.
void StandbyFailoverService::_recordFailureAndCheckFailover()
{
    ++_consecutiveMisses;
    if (_consecutiveMisses < failoverThreshold())
        return;
    if (_role == StandbyRole::promotedMaster || _role == StandbyRole::primaryMaster)
        return;
    // Without one good copy there is nothing to take over with.
    if (_successfulSyncs == 0 && !_lastSyncTime)
        return;
    promoteToMaster();
}

// Makes none of the checks of _recordFailureAndCheckFailover: a direct call promotes at once,
// whatever the miss count.
void StandbyFailoverService::promoteToMaster()
{
    stopPeriodicPull();
    _role = StandbyRole::promotedMaster;
    kWarning("StandbyFailover") << "Promoted to master after" << _consecutiveMisses << "missed pulls";
    emit changed();
}

void StandbyFailoverService::startPeriodicPull(const QString& baseUrl, int intervalMs)
{
    // Replaces any running timer, so two schedules never pull side by side. After a promotion the
    // call does only this.
    stopPeriodicPull();
    if (_role == StandbyRole::promotedMaster)
        return;
    _timer = new QTimer(this);
    // The address is captured by value; using another one takes a new call to startPeriodicPull.
    connect(_timer, &QTimer::timeout, this, [this, baseUrl] {
        if (!_pulling)
            syncOnceFromMaster(baseUrl);
    });
    // The first pull comes after one full interval, not at once. An interval of 0 or less is
    // raised to 1 ms.
    _timer->start(std::max(1, intervalMs));
}

void StandbyFailoverService::stopPeriodicPull()
{
    if (!_timer)
        return;
    _timer->stop();
    // This can run inside the timer's own timeout handler, when a missed pull leads to promotion,
    // so the timer must outlive the current call. Clearing the pointer makes isPeriodicPullRunning
    // false immediately.
    _timer->deleteLater();
    _timer = nullptr;
}

bool StandbyFailoverService::isPeriodicPullRunning() const
{
    return _timer != nullptr;
}
