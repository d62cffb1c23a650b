/*
 * Keeps the ERP link's settings and online state, wraps its HTTP calls and drives full
 * synchronisations. Settings are copied from the store into one mutex-guarded struct, which
 * requests then read from worker threads. Long jobs go through a single-thread pool, while probes,
 * status reports and broadcasts use a second pool. A full cycle checks the connection, sends the
 * outbound queue and pending sales, then pulls warehouses, bank accounts, categories, products,
 * customers and suppliers. Results reach listeners and the settings store as calls queued to the
 * service's own thread.
 */
#include "core/sync/dolibarr_sync_service.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include "core/sync/pos_http_overrides.h"
#include "core/database/pos_database.h"
#include "core/database/stock_store.h"
#include "core/database/sync_queue_store.h"
#include "core/sync/dolibarr_rest_client.h"
#include "core/services/station_settings.h"
#include "utils/log.h"

namespace {

const char kJson[] = "application/json";

} // namespace

// A missing column reads as an invalid QVariant and so becomes 0 or an empty text; the row is
// never refused here.
SyncQueueItem SyncQueueItem::fromRow(const QVariantMap& row)
{
    SyncQueueItem item;
    item.id = row.value(QStringLiteral("id")).toLongLong();
    item.retryCount = row.value(QStringLiteral("retry_count")).toInt();
    item.kind = row.value(QStringLiteral("entity_type")).toString();
    item.action = row.value(QStringLiteral("action")).toString();
    item.localIdText = row.value(QStringLiteral("local_id")).toString();
    bool ok = false;
    // The id is kept both as text and as a number: " 42 " gives 42, while a text such as "A-7"
    // gives 0 and stays readable in localIdText.
    item.localId = item.localIdText.trimmed().toLongLong(&ok);
    if (!ok)
        item.localId = 0;
    item.payloadText = row.value(QStringLiteral("payload")).toString();
    const QJsonDocument payload = QJsonDocument::fromJson(item.payloadText.toUtf8());
    // A payload that is not a JSON object (broken text, an array, nothing) leaves the map empty,
    // while payloadText still holds the stored text.
    if (payload.isObject())
        item.payload = payload.object().toVariantMap();
    return item;
}

DolibarrSyncService& DolibarrSyncService::instance()
{
    // The reference is itself a static set by a lambda, so the language runs this once even when
    // threads race, and no caller can obtain the service before its database is set.
    static DolibarrSyncService& service = []() -> DolibarrSyncService& {
        static DolibarrSyncService process;
        process.setDatabase(&PosDatabase::instance());
        return process;
    }();
    return service;
}

DolibarrSyncService::DolibarrSyncService(QObject* parent)
    : QObject(parent)
    , _client(new DolibarrRestClient(this))
{
    // Needed for the event to travel through queued connections, where Qt must copy it by its
    // registered type.
    qRegisterMetaType<SyncStatusEvent>("SyncStatusEvent");
    // One job thread: the long jobs queue behind each other in call order.
    _jobs.setMaxThreadCount(1);
    _workers.setMaxThreadCount(8);
    // With a parent, the timer follows the service if it is moved to another thread. As a member
    // it is destroyed before the QObject base, which unlinks it from its parent, so it is not
    // deleted twice.
    _periodicTimer.setParent(this);
    connect(&_periodicTimer, &QTimer::timeout, this, &DolibarrSyncService::_onPeriodicTick);
    _imageFolders = {QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("kavri_pos_images")),
        QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("product_images"))};
    _registerDefaultQueueHandlers();
}

void DolibarrSyncService::_onPeriodicTick()
{
    // Ticks that come while a run is going are folded into one waiting run: a slow ERP never
    // piles up a queue of synchronisations behind the one in progress.
    if (_periodicWaiting.exchange(true))
        return;
    _periodicRun = _runSerialized([this] {
        _periodicWaiting = false;
        _syncAllUnlocked();
    });
}

void DolibarrSyncService::setImageFolders(const QStringList& folders)
{
    std::lock_guard guard(_mutex);
    _imageFolders = folders;
}

QStringList DolibarrSyncService::imageFolders() const
{
    std::lock_guard guard(_mutex);
    return _imageFolders;
}

// The arguments are captured by value because the caller may have returned long before the worker
// gets to them.
void DolibarrSyncService::_broadcastLater(const QString& reason, std::optional<qint64> productId, std::optional<qint64> warehouseId)
{
    (void)QtConcurrent::run(&_workers, [this, reason, productId, warehouseId] { broadcastRealtimeStockEvent(reason, productId, warehouseId); });
}

DolibarrSyncService::~DolibarrSyncService()
{
    // The timer stops first so that no tick can queue a new run. Jobs are awaited before workers
    // because a job may still hand work to the worker pool; both must be empty before the members
    // they use are destroyed.
    _periodicTimer.stop();
    _jobs.waitForDone();
    _workers.waitForDone();
}

// Same order as the destructor: work that a job passes to the worker pool is then covered by the
// second wait. The timer keeps running, so a later tick can make the service busy again.
void DolibarrSyncService::waitForIdle()
{
    _jobs.waitForDone();
    _workers.waitForDone();
}

void DolibarrSyncService::setDatabase(PosDatabase* database)
{
    std::lock_guard guard(_mutex);
    _database = database;
}

// The mutex protects the pointer only, not the use of the database afterwards. Whoever replaces
// the database must keep the former one alive until the running work has ended, for which
// waitForIdle() serves.
PosDatabase& DolibarrSyncService::database() const
{
    std::lock_guard guard(_mutex);
    if (!_database)
        throw std::runtime_error("Synchronisation ERP : aucune base de données n'est liée à ce service.");
    return *_database;
}

PosDatabase* DolibarrSyncService::givenDatabase() const
{
    std::lock_guard guard(_mutex);
    return _database;
}

void DolibarrSyncService::bindSettings(StationSettings& settings)
{
    // Binding the same store twice only refreshes the copy; connecting again would run each
    // handler twice per signal.
    const bool again = _settings == &settings;
    // Dropping the former store's connections also drops its destroyed handler, so its later end
    // cannot wipe the address and key taken from the new store.
    if (_settings && !again)
        disconnect(_settings, nullptr, this, nullptr);
    _settings = &settings;
    _refreshFromSettings();
    if (again)
        return;
    connect(&settings, &StationSettings::changed, this, &DolibarrSyncService::_refreshFromSettings);
    // A store that goes away takes the link's address and key with it: no timer keeps working
    // from settings nobody holds any more.
    connect(&settings, &QObject::destroyed, this, [this] {
        _periodicTimer.stop();
        ErpLinkSettings link = linkSettings();
        link.dolibarrUrl.clear();
        link.apiKey.clear();
        setLinkSettings(link);
    });
}

void DolibarrSyncService::_refreshFromSettings()
{
    if (!_settings)
        return;
    const StationSettings& s = *_settings;
    // Starts from the current copy rather than a blank one, so fields the store does not supply,
    // such as realtimeRelayUrl, keep their values.
    ErpLinkSettings link = linkSettings();
    link.dolibarrUrl = s.dolibarrUrl();
    link.apiKey = s.dolibarrApiKey();
    link.allowLanHttp = s.allowLanHttp();
    link.dolibarrWarehouseId = s.dolibarrWarehouseId();
    link.defaultWarehouseId = s.defaultWarehouseId();
    link.autoPartsMode = s.isAutoPartsMode();
    link.hospitalityMode = s.isHospitalityMode();
    link.vatDisabled = s.isVatDisabled();
    link.defaultVatRate = s.defaultVatRate();
    link.pricesIncludeTax = s.pricesIncludeTax();
    link.stationName = s.stationName();
    link.dolibarrDefaultClientId = s.dolibarrDefaultClientId();
    link.activeTenantSlug = s.activeTenantSlug();
    link.pushSalesDirectly = s.shouldPushSalesDirectlyToDolibarr();
    link.removeVatForPassager = s.removeVatForPassager();
    link.defaultDueDateDays = s.defaultDueDateDays();
    link.cashAccountId = s.dolibarrCashAccountId();
    link.cardAccountId = s.dolibarrCardAccountId();
    link.checkAccountId = s.dolibarrCheckAccountId();
    link.transferAccountId = s.dolibarrTransferAccountId();
    link.mobileAccountId = s.dolibarrMobileAccountId();
    link.voucherAccountId = s.dolibarrVoucherAccountId();
    link.checkPaymentId = s.dolibarrCheckPaymentId();
    link.transferPaymentId = s.dolibarrTransferPaymentId();
    link.mobilePaymentId = s.dolibarrMobilePaymentId();
    link.voucherPaymentId = s.dolibarrVoucherPaymentId();
    // The fingerprint is looked up by host, hence the normalised address first. Without an
    // overrides object the fingerprint already in the copy stays.
    const QString host = QUrl(normalizeDolibarrUrl(link.dolibarrUrl)).host();
    if (PosHttpOverrides* overrides = _client->httpOverrides())
        link.tlsPinnedSha256 = overrides->pinnedFingerprint(host);
    setLinkSettings(link);
}

void DolibarrSyncService::setLinkSettings(const ErpLinkSettings& settings)
{
    {
        std::lock_guard guard(_mutex);
        _link = settings;
    }
    // The HTTP client holds its own host, fingerprint and LAN permission, so it has to be told at
    // each change. This happens outside the lock, which covers only the copy of the settings.
    _http.setTls({QUrl(normalizeDolibarrUrl(settings.dolibarrUrl)).host(), settings.tlsPinnedSha256, settings.allowLanHttp});
}

// Returns a copy taken under the lock, so a worker sees one consistent set even if the settings
// change during its job. The mutex is not recursive: calling this while holding it would deadlock.
ErpLinkSettings DolibarrSyncService::linkSettings() const
{
    std::lock_guard guard(_mutex);
    return _link;
}

bool DolibarrSyncService::_allowLanHttp() const
{
    return linkSettings().allowLanHttp;
}

// Looks at the saved settings only; the temporary address and key of syncAllWith() do not count
// here.
bool DolibarrSyncService::isConfigured() const
{
    const ErpLinkSettings link = linkSettings();
    return !link.dolibarrUrl.trimmed().isEmpty() && !link.apiKey.trimmed().isEmpty();
}

std::optional<QString> DolibarrSyncService::lastStatusMessage() const
{
    std::lock_guard guard(_mutex);
    return _lastStatusMessage;
}

// Takes effect at the next connection check and does not interrupt a job under way. Lifting it
// does not put the link back online by itself: that also waits for a check.
void DolibarrSyncService::setForceOffline(bool value)
{
    _forceOffline = value;
    if (value)
        _isOnline = false;
    // Reported from a worker because _notifyStatus() reads the pending count from the database,
    // which would otherwise block the caller.
    const QString message = value ? QStringLiteral("Mode hors-ligne forcé activé") : QStringLiteral("Mode normal rétabli");
    (void)QtConcurrent::run(&_workers, [this, message] { _notifyStatus(message); });
}

bool DolibarrSyncService::isPrivateLanHost(const QString& host)
{
    const QString name = host.trimmed().toLower();
    if (name.isEmpty())
        return false;
    // The length test refuses a bare suffix: "caisse.lan" passes, ".lan" alone does not.
    for (const char* suffix : {".local", ".lan", ".internal"})
        if (name.endsWith(QLatin1String(suffix)) && name.size() > int(qstrlen(suffix)))
            return true;
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    // Requires four decimal groups before parsing, since QHostAddress also accepts other
    // spellings, IPv6 among them.
    if (!dotted.match(name).hasMatch())
        return false;
    const QHostAddress address(name);
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
        || address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
        || address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

// ----- requests --------------------------------------------------------------------------------

QString DolibarrSyncService::_getBaseUrl() const
{
    {
        // The lock ends with this block because linkSettings() below takes the same mutex. An
        // override, present only while a syncAllWith() job runs, wins over the saved address.
        std::lock_guard guard(_mutex);
        if (_urlOverride && !_urlOverride->trimmed().isEmpty())
            return normalizeDolibarrUrl(_urlOverride->trimmed());
    }
    return normalizeDolibarrUrl(linkSettings().dolibarrUrl.trimmed());
}

DolibarrHttp::Headers DolibarrSyncService::headersForKey(const QString& apiKey)
{
    return {{"DOLAPIKEY", apiKey.trimmed().toUtf8()}, {"Accept", kJson}, {"Content-Type", kJson}};
}

// Chooses the key as _getBaseUrl() chooses the address, but independently: an override of one can
// be combined with the saved value of the other.
DolibarrHttp::Headers DolibarrSyncService::_getHeaders() const
{
    {
        std::lock_guard guard(_mutex);
        if (_apiKeyOverride && !_apiKeyOverride->trimmed().isEmpty())
            return headersForKey(*_apiKeyOverride);
    }
    return headersForKey(linkSettings().apiKey);
}

// Reads the key back from headers already built, so callers test the key really in force, override
// included. Empty means no such header or a blank key.
QString DolibarrSyncService::apiKeyOf(const DolibarrHttp::Headers& headers)
{
    for (const auto& [name, value] : headers)
        if (name == "DOLAPIKEY")
            return QString::fromUtf8(value).trimmed();
    return QString();
}

DolibarrHttpReply DolibarrSyncService::_get(const QString& url, const DolibarrHttp::Headers& headers, int timeoutMs) const
{
    return _http.send("GET", QUrl(url), headers, std::nullopt, timeoutMs, _allowLanHttp());
}

DolibarrHttpReply DolibarrSyncService::_post(const QString& url, const DolibarrHttp::Headers& headers, int timeoutMs,
    const std::optional<QByteArray>& body) const
{
    // A POST without a body is sent with an empty one, whereas GET and DELETE pass no body at all.
    return _http.send("POST", QUrl(url), headers, body ? body : QByteArray(), timeoutMs, _allowLanHttp());
}

DolibarrHttpReply DolibarrSyncService::_put(const QString& url, const QByteArray& body, const DolibarrHttp::Headers& headers, int timeoutMs) const
{
    return _http.send("PUT", QUrl(url), headers, body, timeoutMs, _allowLanHttp());
}

DolibarrHttpReply DolibarrSyncService::_delete(const QString& url, const DolibarrHttp::Headers& headers, int timeoutMs) const
{
    return _http.send("DELETE", QUrl(url), headers, std::nullopt, timeoutMs, _allowLanHttp());
}

std::optional<qint64> DolibarrSyncService::createdIdOf(const QByteArray& body)
{
    bool ok = false;
    // Accepts both 42 and "42" as the whole body. Anything else, such as a JSON object describing
    // an error, fails the conversion and gives none instead of a false id.
    const qint64 id = QString::fromUtf8(body).remove(u'"').trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// ----- status ----------------------------------------------------------------------------------

void DolibarrSyncService::_notifyStatus(const std::optional<QString>& message)
{
    // The message is stored before the count is read, so lastStatusMessage() returns it even when
    // the read throws and no event leaves.
    if (message) {
        std::lock_guard guard(_mutex);
        _lastStatusMessage = message;
    }
    // Throws when the count cannot be read: then nothing is emitted.
    const int pending = database().syncQueue().getTotalPendingCount();
    SyncStatusEvent event;
    event.isOnline = _isOnline;
    event.isSyncing = _isSyncing;
    event.pendingCount = pending;
    // An emission that brings its own message carries it, whatever another emission did since.
    event.message = message ? *message : lastStatusMessage().value_or(QString());
    // Listeners hear it on the service's thread, after this step has returned.
    QMetaObject::invokeMethod(this, [this, event] { emit statusStream(event); }, Qt::QueuedConnection);
}

// ----- connection ------------------------------------------------------------------------------

bool DolibarrSyncService::checkConnectionBlocking(bool triggerAutoSync)
{
    // Reporting is inside the try as well, because _notifyStatus() can throw; this is how the
    // method keeps its promise not to throw.
    try {
        if (_forceOffline) {
            _isOnline = false;
            _notifyStatus(QStringLiteral("Mode hors-ligne actif"));
            return false;
        }
        // Read before the probe overwrites _isOnline, to recognise the passage from offline to
        // online further down.
        const bool wasOnline = _isOnline;
        const QString base = _getBaseUrl();
        const DolibarrHttp::Headers headers = _getHeaders();
        if (base.trimmed().isEmpty() || apiKeyOf(headers).isEmpty()) {
            _isOnline = false;
            _notifyStatus(QStringLiteral("Dolibarr non configuré (Mode autonome)"));
            return false;
        }
        bool online = false;
        try {
            online = _get(base + QStringLiteral("/status"), headers, 5000).status == 200;
            // The second probe runs only when the server answered /status with something other
            // than 200; no answer at all throws and skips it. A 404 counts as online because
            // Dolibarr answers an empty product list that way. Two slow answers can take about 10
            // seconds in total.
            if (!online) {
                const int status = _get(base + QStringLiteral("/products?limit=1"), headers, 5000).status;
                online = status == 200 || status == 404;
            }
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Connection check failed:" << error.what();
            online = false;
        }
        _isOnline = online;
        // Only a return to online starts a synchronisation, not each successful check. The call is
        // queued because _periodicRun is handled on the service's thread, and the conditions are
        // tested there, when it runs, as another run may have begun meanwhile. _syncAllUnlocked()
        // passes false, so a cycle does not trigger another.
        if (triggerAutoSync && online && !wasOnline)
            QMetaObject::invokeMethod(this, [this] {
                if (!_isSyncing && !_hasUrlOverride() && !_periodicRun.isRunning())
                    _periodicRun = syncAll();
            }, Qt::QueuedConnection);
        _notifyStatus(QStringLiteral("Vérification connexion : ") + (online ? QStringLiteral("En ligne") : QStringLiteral("Hors-ligne")));
        return online;
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Connection check error:" << error.what();
        // A status report that throws also ends here, so a local database failure reads as offline
        // too.
        return _isOnline = false;
    }
}

QFuture<bool> DolibarrSyncService::checkConnection(bool triggerAutoSync)
{
    return QtConcurrent::run(&_workers, [this, triggerAutoSync] { return checkConnectionBlocking(triggerAutoSync); });
}

// Tries values the user has typed without saving them or touching the online state. Blocks for up
// to two probes of kProbeTimeoutMs each, so it belongs on a worker.
bool DolibarrSyncService::testConnectionParams(const QString& address, const QString& apiKey, std::optional<bool> allowLanHttp) const
{
    // The requests below go straight to _http instead of through _get(), which would apply the
    // saved LAN permission rather than the one given here.
    const bool allowLan = allowLanHttp.value_or(_allowLanHttp());
    if (validateDolibarrUrl(address, allowLan))
        return false;
    const QString base = normalizeDolibarrUrl(address);
    const QString key = apiKey.trimmed();
    if (base.isEmpty() || key.isEmpty())
        return false;
    const DolibarrHttp::Headers headers = headersForKey(key);
    try {
        if (_http.send("GET", QUrl(base + QStringLiteral("/status")), headers, std::nullopt, kProbeTimeoutMs, allowLan).status == 200)
            return true;
        const int status = _http.send("GET", QUrl(base + QStringLiteral("/products?limit=1")), headers, std::nullopt, kProbeTimeoutMs, allowLan).status;
        return status == 200 || status == 404;
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Connection test failed:" << error.what();
        return false;
    }
}

// ----- periodic and full synchronisation -----------------------------------------------------

void DolibarrSyncService::startPeriodicSync(qint64 intervalSeconds, bool runImmediately)
{
    // Stopping first means that a call with a zero interval or an unconfigured link also ends the
    // former schedule.
    _periodicTimer.stop();
    if (intervalSeconds <= 0 || !isConfigured())
        return;
    // The cap of one day keeps the milliseconds within an int: 86400 s gives 86,400,000, while
    // 3,000,000 s would exceed the limit of 2,147,483,647.
    _periodicTimer.start(int(std::min<qint64>(intervalSeconds, 86400) * 1000));
    kDebug("DolibarrSyncService") << QStringLiteral("Synchronisation périodique toutes les %1 s").arg(intervalSeconds);
    if (runImmediately && !_periodicRun.isRunning())
        _periodicRun = syncAll();
}

// Prevents further ticks only; a run already queued or started goes on to its end.
void DolibarrSyncService::stopPeriodicSync()
{
    _periodicTimer.stop();
}

QFuture<void> DolibarrSyncService::syncAll()
{
    return _runSerialized([this] { _syncAllUnlocked(); });
}

QFuture<bool> DolibarrSyncService::syncAllWith(const std::optional<QString>& urlOverride, const std::optional<QString>& apiKeyOverride,
    std::optional<bool> allowLanHttpOverride)
{
    // A blank address or key counts as not given, and the saved one is used instead.
    const QString url = urlOverride.value_or(QString()).trimmed();
    if (!url.isEmpty()) {
        // Checked before anything is queued, so a refused address costs no place in the job queue;
        // the caller gets a future already finished with false.
        if (const std::optional<QString> refusal = validateDolibarrUrl(url, allowLanHttpOverride.value_or(_allowLanHttp()))) {
            const QString message = *refusal;
            (void)QtConcurrent::run(&_workers, [this, message] {
                try {
                    _notifyStatus(message);
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "Status error:" << error.what();
                }
            });
            return QtFuture::makeReadyFuture(false);
        }
    }
    const QString key = apiKeyOverride.value_or(QString()).trimmed();
    // The overrides are set inside the job, not before queuing it, so jobs already waiting ahead
    // still run with the saved address and key.
    return _runSerialized([this, url, key] {
        {
            std::lock_guard guard(_mutex);
            _urlOverride = url.isEmpty() ? std::nullopt : std::optional<QString>(normalizeDolibarrUrl(url));
            _apiKeyOverride = key.isEmpty() ? std::nullopt : std::optional<QString>(key);
        }
        const bool done = _syncAllUnlocked();
        {
            // Cleared before the next job can start, since the pool has one thread. This line is
            // reached even after a failed cycle because _syncAllUnlocked() catches standard
            // exceptions and returns false.
            std::lock_guard guard(_mutex);
            _urlOverride.reset();
            _apiKeyOverride.reset();
        }
        return done;
    });
}

bool DolibarrSyncService::_hasUrlOverride() const
{
    std::lock_guard guard(_mutex);
    return _urlOverride.has_value();
}

// Must run on the job thread through _runSerialized(); it takes no lock of its own against another
// cycle. Returns false when offline or when a step threw.
bool DolibarrSyncService::_syncAllUnlocked()
{
    _isSyncing = true;
    bool done = false;
    try {
        _notifyStatus(QStringLiteral("Synchronisation en cours..."));
        if (!checkConnectionBlocking(false)) {
            _notifyStatus(QStringLiteral("Mode hors-ligne actif"));
        } else {
            // Both queue runs ignore the retry delays. The first one skips items whose invoice is
            // unresolved; the sales push comes next, and the second run then takes the queue again
            // without that skip.
            _processSyncQueueUnlocked(true, true);
            _pushPendingSalesUnlocked();
            _processSyncQueueUnlocked(true, false);
            QList<DolibarrWarehouse> warehouses;
            QList<DolibarrBankAccount> banks;
            // Warehouses and bank accounts are best effort: their failure never stops the cycle.
            try {
                warehouses = fetchWarehouses();
                if (!warehouses.isEmpty())
                    database().stock().upsertWarehouses(warehouses);
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Warehouses not refreshed:" << error.what();
                // Emptied because the failure may have come from the database write, after the
                // list was filled; an empty list keeps the settings untouched further down.
                warehouses.clear();
            }
            try {
                banks = fetchBankAccounts();
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Bank accounts not refreshed:" << error.what();
                banks.clear();
            }
            _pullCategoriesUnlocked();
            _pullProductsUnlocked();
            _pullCustomersUnlocked();
            _pullSuppliersUnlocked();
            if (_settings && (!warehouses.isEmpty() || !banks.isEmpty())) {
                // Read back from the database after the update, so the settings receive the stored
                // warehouses. When nothing was fetched the list stays empty and the store keeps
                // what it had.
                const QList<DolibarrWarehouse> local = warehouses.isEmpty() ? QList<DolibarrWarehouse>() : database().stock().getWarehouses();
                // The store may be destroyed between the queuing of the call and its execution;
                // the guarded pointer then reads null and the update is dropped.
                QPointer<StationSettings> settings(_settings);
                QMetaObject::invokeMethod(this, [settings, local, banks] {
                    if (!settings)
                        return;
                    if (!local.isEmpty())
                        settings->setAvailableWarehouses(std::vector<DolibarrWarehouse>(local.begin(), local.end()), true);
                    if (!banks.isEmpty())
                        settings->setAvailableBankAccounts(std::vector<DolibarrBankAccount>(banks.begin(), banks.end()));
                }, Qt::QueuedConnection);
            }
            _notifyStatus(QStringLiteral("Synchronisation réussie"));
            done = true;
        }
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Synchronisation error:" << error.what();
        // Reporting the failure can itself fail, for instance when the database caused it; the
        // inner catch lets the code go on to reset _isSyncing.
        try {
            _notifyStatus(QStringLiteral("Erreur de synchronisation : ") + QString::fromUtf8(error.what()));
        } catch (const std::exception& notifyError) {
            kWarning("DolibarrSyncService") << "Status error:" << notifyError.what();
        }
    }
    _isSyncing = false;
    // The events sent so far by this cycle were built with isSyncing true, the success one
    // included. This last one repeats the latest message with isSyncing false, which tells
    // listeners that the cycle has ended.
    try {
        _notifyStatus();
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Status error:" << error.what();
    }
    return done;
}
