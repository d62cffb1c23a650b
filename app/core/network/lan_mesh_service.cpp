/*
 * Carries events between the master and its stations and applies those received. broadcastEvent
 * moves to the service's thread, then the master sends to each connected socket what its kind may
 * receive, while another station sends to the master or keeps the text in an outbox. Received
 * events go through _applyIncomingMeshEvent, which holds back the forwarding of stock and sold-out
 * changes while it writes, so they do not go out again as local changes. The audience tables
 * filled in the constructor decide who gets what. The remaining helpers serve the route handlers:
 * bodies, request keys, PIN lockout answers and lease checks.
 */
#include "core/network/lan_mesh_service.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QWebSocket>

#include <exception>

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/platform/preference_store.h"
#include "core/services/hardware_id_service.h"
#include "core/services/secure_local_vault.h"
#include "models/kitchen_order.h"
#include "models/kitchen_order_item.h"
#include "core/services/station_settings.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

// The shared half of the store network: the one sending operation, the event envelope, the
// apply step of received events and the small helpers every route handler uses.

const QString LanMeshService::kSecretKey = QStringLiteral("kavri_mesh_secret_v2");
// A value already stored on a station is found again only under the same text, so changing one of
// these names makes the station lose sight of it.
const QString LanMeshService::kPairingCodeKey = QStringLiteral("kavri_mesh_pairing_code_v2");
const QString LanMeshService::kRequirePairingKey = QStringLiteral("kavri_mesh_require_pairing_v2");
const QString LanMeshService::kRevokedDevicesKey = QStringLiteral("kavri_mesh_revoked_devices_v2");
const QString LanMeshService::kClientDeviceIdKey = QStringLiteral("kavri_mesh_client_device_id_v2");
const QString LanMeshService::kClientLeaseKey = QStringLiteral("kavri_mesh_client_lease_token_v2");
const QString LanMeshService::kClientPairingCodeKey = QStringLiteral("kavri_mesh_client_pairing_code_v2");
const QString LanMeshService::kPortKey = QStringLiteral("kavri_mesh_port");
const QString LanMeshService::kBeaconAddressKey = QStringLiteral("kavri_mesh_beacon_address");

// The list is captured by value, so the matcher stays valid after the caller's list is gone.
std::function<bool(const QString&)> MeshRoute::exact(const QStringList& paths)
{
    return [paths](const QString& path) { return paths.contains(path); };
}

std::function<bool(const QString&)> MeshRoute::prefix(const QString& begin)
{
    return [begin](const QString& path) { return path.startsWith(begin); };
}

// The size test keeps begin and end from sharing characters: "/api/kds/orders/bump" starts with
// "/api/kds/orders/" and ends with "/bump", but its 20 characters are fewer than 16 + 5, so it is
// refused. An empty middle part is accepted.
std::function<bool(const QString&)> MeshRoute::between(const QString& begin, const QString& end)
{
    return [begin, end](const QString& path) { return path.size() >= begin.size() + end.size() && path.startsWith(begin) && path.endsWith(end); };
}

LanMeshService& LanMeshService::instance()
{
    static LanMeshService service;
    // The first caller may be a database worker: the object, its sockets and timers belong to
    // the UI thread whatever thread created it.
    static const bool placed = [] {
        // Runs once. If no application object exists at that moment, the service stays on the
        // thread that created it and the move is not tried again.
        if (QCoreApplication* app = QCoreApplication::instance(); app && service.thread() != app->thread())
            service.moveToThread(app->thread());
        return true;
    }();
    Q_UNUSED(placed);
    return service;
}

LanMeshService::LanMeshService(QObject* parent)
    : LanMeshService(Services {&PosDatabase::instance(), &PreferenceStore::instance(), &SecureLocalVault::instance(), nullptr, nullptr, {}, 0}, Config {}, parent)
{
    // Runs after the delegated constructor has checked the services, so the preference store can
    // be read here without a test.
    _config = configFromPreferences(preferences(), _config);
}

LanMeshService::LanMeshService(Services services, Config config, QObject* parent)
    : QObject(parent)
    , _services(std::move(services))
    , _config(config)
{
    // The accessors for these three return references without testing the pointers, so the object
    // must not exist without them. The settings may be null, and the helpers below have fallbacks
    // for that.
    if (!_services.database || !_services.preferences || !_services.vault)
        throw std::invalid_argument("LanMeshService: the database, the preferences and the vault are required");
    if (_services.appVersion.isEmpty())
        _services.appVersion = QCoreApplication::applicationVersion();
    _masterPort = _config.port;
    // Audiences from the narrowest to the widest. An event missing from the table goes to the
    // staff stations, see _kindReceives.
    const MeshPeerKinds tills {MeshPeerKind::secondaryPos};
    const MeshPeerKinds staff {MeshPeerKind::secondaryPos, MeshPeerKind::kds, MeshPeerKind::waiter};
    const MeshPeerKinds everyone {MeshPeerKind::secondaryPos, MeshPeerKind::kds, MeshPeerKind::waiter, MeshPeerKind::kiosk, MeshPeerKind::tv, MeshPeerKind::tvBrowser};
    const MeshPeerKinds ordering {MeshPeerKind::secondaryPos, MeshPeerKind::kds, MeshPeerKind::waiter, MeshPeerKind::kiosk};
    // Kiosks and calling boards never receive sales, customers, checks or tables.
    for (const char* name : {"SALE_SUBMITTED", "PARKED_ORDERS_UPDATED", "LANE_SHIFT_UPDATED"})
        _eventAudience.insert(QString::fromLatin1(name), tills);
    for (const char* name : {"OPEN_TAB_UPDATED", "OPEN_TAB_DELETED", "BILLIARD_UPDATED", "WAITER_TABLE_READY_ALERT"})
        _eventAudience.insert(QString::fromLatin1(name), {MeshPeerKind::secondaryPos, MeshPeerKind::waiter});
    // insert replaces a whole set, so these entries must be made before the loop below adds the TV
    // browsers to three of them; the other way round, that addition would be lost.
    for (const char* name : {"TABLE_UPDATED", "KITCHEN_ORDER_NEW", "KITCHEN_ORDER_BUMPED", "KITCHEN_ITEM_TOGGLED", "KITCHEN_ORDER_RECALLED"})
        _eventAudience.insert(QString::fromLatin1(name), staff);
    for (const char* name : {"STOCK_UPDATED", "PRODUCT_86_UPDATED", "MODIFIERS_UPDATED"})
        _eventAudience.insert(QString::fromLatin1(name), ordering);
    for (const char* name : {"SNAPSHOT_SYNC", "ORDER_CALLING_UPDATE", "TV_BOARD_SYNC", "VISUAL_IDENTITY_UPDATED", "SESSION_REVOKED"})
        _eventAudience.insert(QString::fromLatin1(name), everyone);
    // Kitchen events reach TV browsers only as the reduced calling-board notice.
    for (const char* name : {"KITCHEN_ORDER_NEW", "KITCHEN_ORDER_BUMPED", "KITCHEN_ORDER_RECALLED"})
        _eventAudience[QString::fromLatin1(name)].insert(MeshPeerKind::tvBrowser);

    // Events taken from each kind of station. Tills may report nearly everything, kitchen screens
    // the kitchen's status changes and waiters a bump; kiosks and calling boards get no entry.
    // SNAPSHOT_SYNC is in none of the lists, as the master's state is not replaced from a station.
    _acceptedClientEvents.insert(MeshPeerKind::secondaryPos, {
        QStringLiteral("TABLE_UPDATED"), QStringLiteral("OPEN_TAB_UPDATED"), QStringLiteral("OPEN_TAB_DELETED"),
        QStringLiteral("MODIFIERS_UPDATED"), QStringLiteral("SALE_SUBMITTED"), QStringLiteral("KITCHEN_ORDER_NEW"),
        QStringLiteral("KITCHEN_ORDER_BUMPED"), QStringLiteral("KITCHEN_ITEM_TOGGLED"), QStringLiteral("KITCHEN_ORDER_RECALLED"),
        QStringLiteral("STOCK_UPDATED"), QStringLiteral("PRODUCT_86_UPDATED"), QStringLiteral("BILLIARD_UPDATED"),
        QStringLiteral("ORDER_CALLING_UPDATE"), QStringLiteral("PARKED_ORDERS_UPDATED"), QStringLiteral("LANE_SHIFT_UPDATED"),
    });
    _acceptedClientEvents.insert(MeshPeerKind::kds, {QStringLiteral("KITCHEN_ORDER_BUMPED"), QStringLiteral("KITCHEN_ITEM_TOGGLED"), QStringLiteral("KITCHEN_ORDER_RECALLED")});
    _acceptedClientEvents.insert(MeshPeerKind::waiter, {QStringLiteral("KITCHEN_ORDER_BUMPED")});
    _registerBuiltInRoutes();
}

LanMeshService::~LanMeshService()
{
    stopClient();
    stopMasterServer();
}

// Overrides the base only with usable values; a missing or unreadable preference leaves the base
// value in place.
LanMeshService::Config LanMeshService::configFromPreferences(PreferenceStore& store, Config base)
{
    // The range is checked before the cast to 16 bits, where 65537 would silently become port 1.
    if (const std::optional<qint64> port = store.getInt(kPortKey); port && *port > 0 && *port <= 65535) {
        base.port = static_cast<quint16>(*port);
    }
    if (const std::optional<QString> beacon = store.getString(kBeaconAddressKey)) {
        const QHostAddress address(beacon->trimmed());
        // A text that is not an IP address, a host name for instance, gives a null address and is
        // ignored.
        if (!address.isNull())
            base.beaconAddress = address;
    }
    return base;
}

PosDatabase& LanMeshService::database() const
{
    return *_services.database;
}

PreferenceStore& LanMeshService::preferences() const
{
    return *_services.preferences;
}

SecureLocalVault& LanMeshService::vault() const
{
    return *_services.vault;
}

QString LanMeshService::_brandName() const
{
    // The settings may not be attached yet, see useProcessServices; this and the helpers below
    // then give a fixed default instead of failing.
    return _services.settings ? _services.settings->effectiveRestaurantBrandName() : QStringLiteral("Kavri POS");
}

QString LanMeshService::_currencySymbol() const
{
    return _services.settings ? _services.settings->currencySymbol() : QStringLiteral("DH");
}

QString LanMeshService::_tenantSlug() const
{
    const QString slug = _services.settings ? _services.settings->activeTenantSlug().trimmed() : QString();
    // A blank slug counts as none, so callers get a non-empty text in both cases.
    return slug.isEmpty() ? QStringLiteral("default") : slug;
}

qint64 LanMeshService::_warehouseId() const
{
    return _services.settings ? _services.settings->warehouseId() : 1;
}

QString LanMeshService::_documentsDir() const
{
    if (!_config.documentsDir.isEmpty())
        return _config.documentsDir;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// An address set by hand wins over a discovered one, and a blank one counts as not set. The result
// is empty when neither is known.
std::optional<QString> LanMeshService::masterIp() const
{
    if (_configuredMasterIp && !_configuredMasterIp->trimmed().isEmpty())
        return _configuredMasterIp->trimmed();
    return _discoveredMasterIp;
}

// ----- helpers -------------------------------------------------------------------------------

bool LanMeshService::_constantTimeEquals(const QString& a, const QString& b)
{
    // Two empty texts are not equal here, so a missing secret cannot match a missing credential.
    // Different lengths are told apart at once.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    // Gathers the differing bits of all characters instead of stopping at the first mismatch, so
    // the time taken does not tell where the texts differ. One 'a' against 'b' leaves 3 in diff,
    // and later equal characters cannot clear it.
    ushort diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a.at(i).unicode() ^ b.at(i).unicode();
    return diff == 0;
}

// Accepts a bare file name only: a separator, a NUL or ".." anywhere in it is refused, so the name
// cannot lead out of the directory it is joined to. "menu..png" is refused as well.
bool LanMeshService::_isSafeMediaFilename(const QString& name)
{
    return !name.isEmpty() && name.size() <= 220 && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."))
        && !name.contains(QChar(u'\0'));
}

bool LanMeshService::_isLoopbackAddress(const QString& address)
{
    const QString text = address.trimmed().toLower();
    if (text.isEmpty())
        return false;
    if (text == QLatin1String("127.0.0.1") || text == QLatin1String("::1") || text == QLatin1String("::ffff:127.0.0.1"))
        return true;
    return QHostAddress(text).isLoopback();
}

// Judged by the ending alone, in any letter case; the content is not looked at. Other endings are
// given as plain bytes.
QString LanMeshService::_mimeTypeForFilename(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".webp")))
        return QStringLiteral("image/webp");
    if (lower.endsWith(QLatin1String(".gif")))
        return QStringLiteral("image/gif");
    if (lower.endsWith(QLatin1String(".png")))
        return QStringLiteral("image/png");
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return QStringLiteral("image/jpeg");
    if (lower.endsWith(QLatin1String(".svg")))
        return QStringLiteral("image/svg+xml");
    return QStringLiteral("application/octet-stream");
}

// Keeps two cases apart: a blank body is an empty map, while broken JSON or a value that is not an
// object, such as [1], gives nothing, so the caller can refuse it.
std::optional<QVariantMap> LanMeshService::_readJsonBody(const MeshHttpRequest& request)
{
    if (request.body.trimmed().isEmpty())
        return QVariantMap {};
    bool ok = false;
    const QVariant value = JsonText::parse(request.body, &ok);
    if (!ok || value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

// The header wins over the body's member when both are present; a blank one counts as absent.
std::optional<QString> LanMeshService::_extractIdempotencyKey(const MeshHttpRequest& request, const QVariantMap& body)
{
    const QString header = request.headerText("x-idempotency-key");
    if (!header.isEmpty())
        return header;
    const QString member = body.value(QStringLiteral("idempotency_key")).toString().trimmed();
    if (!member.isEmpty())
        return member;
    return std::nullopt;
}

// Returns the kept answer of an earlier request, or nothing, in which case the caller handles the
// request as a new one. A failed lookup and an unreadable answer count as nothing kept.
std::optional<MeshHttpResponse> LanMeshService::_tryReplayIdempotentResponse(const QString& key, const QString& deviceId, const QString& route)
{
    if (key.trimmed().isEmpty())
        return std::nullopt;
    try {
        const std::optional<QString> stored = database().sales().getIdempotentResponse(key, deviceId, route);
        if (!stored || stored->trimmed().isEmpty())
            return std::nullopt;
        bool ok = false;
        QVariant value = JsonText::parse(stored->toUtf8(), &ok);
        if (!ok || value.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        QVariantMap map = value.toMap();
        // Lets the station tell a replay from a first answer. The HTTP status is not stored with
        // the body, so a replay is sent with 200.
        map.insert(QStringLiteral("idempotent_replay"), true);
        return MeshHttpResponse::json(200, map);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Idempotent replay lookup failed:" << error.what();
        return std::nullopt;
    }
}

// Called once the work is done, so a failure is logged and not thrown: the request itself
// succeeded, only its retries lose their replay.
void LanMeshService::_keepIdempotentResponse(const QString& key, const QVariant& answer, const QString& deviceId, const QString& route)
{
    if (key.isEmpty())
        return;
    try {
        database().sales().saveIdempotentResponse(key, QString::fromUtf8(JsonText::write(answer)), deviceId, route);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Answer of" << route << "not kept for its retries:" << error.what();
    }
}

MeshHttpResponse LanMeshService::_sendPinLockedResponse(const PinLockoutStatus& status)
{
    // An invalid date means no known end of the lock and is passed on as none.
    return _sendPinLockedResponse(status.lockedUntil.isValid() ? std::optional<QDateTime>(status.lockedUntil) : std::nullopt);
}

MeshHttpResponse LanMeshService::_sendPinLockedResponse(const std::optional<QDateTime>& lockedUntil)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Used when the end of the lock is unknown or already past.
    qint64 seconds = 300;
    // Whole seconds, kept between 1 and 3600: 90.7 s left gives 90, 0.4 s gives 1 instead of 0,
    // and two hours give 3600.
    if (lockedUntil && lockedUntil->isValid() && *lockedUntil > now)
        seconds = std::clamp<qint64>(now.msecsTo(*lockedUntil) / 1000, 1, 3600);
    MeshHttpResponse response = MeshHttpResponse::json(429, QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), false},
        {QStringLiteral("code"), QStringLiteral("PIN_LOCKED")},
        {QStringLiteral("error_code"), QStringLiteral("PIN_LOCKED")},
        {QStringLiteral("retry_after_seconds"), seconds},
        {QStringLiteral("message"), QStringLiteral("Trop de tentatives PIN incorrectes. Réessayez dans %1 secondes.").arg(seconds)},
    }));
    // The same number as retry_after_seconds, for clients that follow the standard header.
    response.setHeader("Retry-After", QByteArray::number(seconds));
    return response;
}

// The scope is the peer's address, not the device or the user, so requests from one address share
// one lockout.
QString LanMeshService::_pinLockoutScopeForRequest(const MeshHttpRequest& request)
{
    return QStringLiteral("lan:") + request.peerText().trimmed();
}

QString LanMeshService::_generateSixDigitPin()
{
    // The upper bound is exclusive, so the result runs from 100000 to 999999: six digits, with no
    // leading zero to lose.
    return QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
}

QString LanMeshService::_generateHexSecret()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // The 32 bytes are filled as 8 random 32-bit words from the system's generator and become 64
    // hexadecimal characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// The scheme is compared without regard to case, and its 7 characters, space included, are cut
// off. Another scheme or no header gives an empty text.
QString LanMeshService::bearerCredential(const MeshHttpRequest& request)
{
    const QString value = request.headerText("authorization");
    if (value.toLower().startsWith(QLatin1String("bearer ")))
        return value.mid(7).trimmed();
    return {};
}

std::optional<LanLeaseToken> LanMeshService::_decodeAndVerifyLease(const QString& text) const
{
    // Without a mesh secret there is nothing to verify a token against, so no token is accepted.
    if (text.trimmed().isEmpty() || _meshSecret.isEmpty())
        return std::nullopt;
    return LanLeaseToken::acceptToken(text.trimmed(), _meshSecret);
}

// ----- broadcast -----------------------------------------------------------------------------

void LanMeshService::broadcastEvent(const QString& eventName, const QVariant& payload, QObject* sender)
{
    if (eventName.isEmpty())
        return;
    // Sockets may only be used on their own thread, so a call from a worker is queued. The sender
    // is held by a QPointer because it may be destroyed before the queued call runs; it then reads
    // as null and no socket is left out.
    if (QThread::currentThread() != thread()) {
        QPointer<QObject> author(sender);
        QMetaObject::invokeMethod(this, [this, eventName, payload, author] { _broadcastOnThread(eventName, payload, author.data()); }, Qt::QueuedConnection);
        return;
    }
    _broadcastOnThread(eventName, payload, sender);
}

// The master sends to its connected sockets and returns; the part after that is for a station that
// is not serving. An event that such a station cannot hand to the master ends in the outbox,
// unless it would be of no use later.
void LanMeshService::_broadcastOnThread(const QString& eventName, const QVariant& givenPayload, QObject* sender)
{
    QVariant payload = givenPayload;
    // Adds the version under the table's id: table_id T4 with tab_version 7 gives
    // open_table_versions {T4: 7}. A version sent as text, or one below 1, adds nothing. The
    // receiver takes the member out again before saving the check.
    if (eventName == QLatin1String("OPEN_TAB_UPDATED") && payload.typeId() == QMetaType::QVariantMap) {
        QVariantMap copy = payload.toMap();
        const QString tableId = copy.value(QStringLiteral("table_id")).toString().trimmed();
        const QVariant version = copy.value(QStringLiteral("tab_version"));
        bool numeric = false;
        const double number = version.toDouble(&numeric);
        if (!tableId.isEmpty() && numeric && version.typeId() != QMetaType::QString && static_cast<qint64>(number) > 0)
            copy.insert(QStringLiteral("open_table_versions"), QVariantMap {{tableId, static_cast<qint64>(number)}});
        payload = copy;
    }
    // A lambda because a snapshot may be written twice, once whole and once reduced for
    // customer-facing screens.
    const auto eventText = [&eventName](const QVariant& carried) {
        return QString::fromUtf8(JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("event"), eventName},
            {QStringLiteral("payload"), carried},
            {QStringLiteral("timestamp"), IsoDateTime::nowText()},
        })));
    };
    const QString text = eventText(payload);

    if (_isServerRunning) {
        // Two levels: the outer one is empty until the browser form has been built, the inner one
        // is empty when this event has nothing for browsers. The form is thus built at most once
        // per broadcast, and only if a browser is connected.
        std::optional<std::optional<QString>> tvForm;
        std::optional<QString> customerFacingForm;
        const bool snapshot = eventName == QLatin1String("SNAPSHOT_SYNC") && payload.typeId() == QMetaType::QVariantMap;
        bool metTvBrowser = false;
        // A copy, so a socket added to or removed from _clients during the sends does not disturb
        // the loop.
        const QList<QWebSocket*> sockets = _clients;
        for (QWebSocket* socket : sockets) {
            // The socket the event came from is left out, as it already knows the change.
            if (socket == sender || socket->state() != QAbstractSocket::ConnectedState)
                continue;
            const auto entry = _satellitesBySocket.constFind(socket);
            // A socket not yet registered (its device's older socket is being closed) gets the
            // events of a till, the narrowest audience that still keeps it up to date.
            const MeshPeerKind kind = entry == _satellitesBySocket.constEnd() ? MeshPeerKind::secondaryPos : entry->kind;
            // Handled before the audience test: for browsers the reduced form itself decides
            // whether anything is sent.
            if (kind == MeshPeerKind::tvBrowser) {
                metTvBrowser = true;
                if (!tvForm)
                    tvForm = _buildSanitizedTvBrowserMessage(eventName, givenPayload);
                if (*tvForm)
                    socket->sendTextMessage(**tvForm);
                continue;
            }
            if (!_kindReceives(kind, eventName))
                continue;
            if (snapshot && (kind == MeshPeerKind::kiosk || kind == MeshPeerKind::tv)) {
                // A snapshot sent to all holds the checks, with their customers' names and
                // delivery addresses: customer-facing screens get it without them.
                if (!customerFacingForm)
                    customerFacingForm = eventText(_withoutTableChecks(payload.toMap()));
                socket->sendTextMessage(*customerFacingForm);
                continue;
            }
            socket->sendTextMessage(text);
        }
        // Sent once after the loop, not once per browser, and only when a browser was met.
        if (metTvBrowser && (eventName == QLatin1String("KITCHEN_ORDER_NEW") || eventName == QLatin1String("KITCHEN_ORDER_BUMPED")))
            _broadcastTvBoardSyncToWebBrowsers();
        return;
    }

    if (_clientStarted && eventName == QLatin1String("OPEN_TAB_UPDATED") && payload.typeId() == QMetaType::QVariantMap) {
        // Written down before it is sent: a send that seems to go through may still be lost.
        const QVariantMap row = payload.toMap();
        // The id and version noted here are the pair that OPEN_TAB_RECEIVED brings back to
        // acknowledgeOpenTabReceived. A failure to note them does not stop the send.
        try {
            database().hospitality().noteOpenTabAwaitingMaster(row.value(QStringLiteral("id")).toString(), row.value(QStringLiteral("tab_version")).toLongLong());
        } catch (const std::exception& error) {
            kWarning("LanMeshClient") << "Check not noted as awaiting the master:" << error.what();
        }
    }
    // The same note for a kitchen order, by id alone; KITCHEN_ORDER_RECEIVED answers it.
    if (_clientStarted && eventName == QLatin1String("KITCHEN_ORDER_NEW") && payload.typeId() == QMetaType::QVariantMap) {
        try {
            database().kitchen().noteKitchenOrderAwaitingMaster(payload.toMap().value(QStringLiteral("id")).toString());
        } catch (const std::exception& error) {
            kWarning("LanMeshClient") << "Kitchen order not noted as awaiting the master:" << error.what();
        }
    }
    if (_clientSocket && _clientConnected && _clientSocket.data() != sender && _clientSocket->state() == QAbstractSocket::ConnectedState) {
        // sendTextMessage returns bytes, so it is compared with the UTF-8 size and not the
        // character count: "é" is one character but two bytes. A shorter send falls through to the
        // outbox.
        if (_clientSocket->sendTextMessage(text) == text.toUtf8().size())
            return;
    }
    // These describe the moment they are sent; delivered later from the outbox they would be out
    // of date.
    if (eventName == QLatin1String("PING") || eventName == QLatin1String("PONG") || eventName == QLatin1String("SNAPSHOT_SYNC"))
        return;
    // Without settings, a station whose client was never started counts as the master.
    const bool masterRole = _services.settings ? _services.settings->deviceRole() == DeviceRole::masterPos : !_clientStarted;
    // A master that is not serving and knows no other master's address has nobody to send to, so
    // nothing is kept.
    if (!masterRole || masterIp())
        _keepInOutbox(text);
}

void LanMeshService::_keepInOutbox(const QString& text)
{
    // Makes room before adding, dropping the oldest first: with a limit of 3, A B C followed by D
    // leaves B C D. A limit of zero or less is treated as 1, so the newest event is kept.
    while (_clientOutbox.size() >= std::max(1, _config.outboxLimit))
        _clientOutbox.removeFirst();
    _clientOutbox.append(text);
}

bool LanMeshService::_kindReceives(MeshPeerKind kind, const QString& eventName) const
{
    const auto audience = _eventAudience.constFind(eventName);
    // An event without an entry goes to tills, kitchen screens and waiters, so a new event name
    // does not reach kiosks or calling boards until it is given an audience.
    if (audience == _eventAudience.constEnd())
        return kind == MeshPeerKind::secondaryPos || kind == MeshPeerKind::kds || kind == MeshPeerKind::waiter;
    return audience->contains(kind);
}

// Replaces the whole set for the event; kinds that are to stay must be passed again.
void LanMeshService::setEventAudience(const QString& eventName, const MeshPeerKinds& kinds)
{
    _eventAudience.insert(eventName, kinds);
}

void LanMeshService::setAcceptedClientEvents(MeshPeerKind kind, const QStringList& events)
{
    _acceptedClientEvents.insert(kind, QSet<QString>(events.cbegin(), events.cend()));
}

// ----- applying received events --------------------------------------------------------------

void LanMeshService::holdChangeForwarding(bool stock, bool soldOut)
{
    // Counters and not flags, because holds can overlap: the end of one must not release another
    // that is still running.
    if (stock)
        ++_stockForwardHolds;
    if (soldOut)
        ++_soldOutForwardHolds;
    // Posted after the notifications of the writes already made, so it runs after them.
    QMetaObject::invokeMethod(this, [this, stock, soldOut] {
        // Lowers the same counters that this call raised; the floor of zero keeps a surplus
        // release from making a count negative.
        if (stock)
            _stockForwardHolds = std::max(0, _stockForwardHolds - 1);
        if (soldOut)
            _soldOutForwardHolds = std::max(0, _soldOutForwardHolds - 1);
    }, Qt::QueuedConnection);
}

// Writes one received event to the local database and then emits meshEventReceived. What a station
// accepts depends on its role: snapshots, modifier groups and acknowledgements are skipped on the
// master.
bool LanMeshService::_applyIncomingMeshEvent(const QString& eventName, const QVariantMap& payload)
{
    // Whatever the event writes is a received change, including notifications that a store
    // call delivers while it runs; the hold is released once those fired meanwhile are out.
    ++_stockForwardHolds;
    ++_soldOutForwardHolds;
    // Released by a destructor so that the hold also ends when a store call throws.
    struct Release {
        LanMeshService& mesh;
        ~Release()
        {
            // Swaps this call's hold for a queued one: the count goes from 1 to 0, straight back
            // to 1, and to 0 again when the event loop has delivered the notifications already
            // waiting.
            --mesh._stockForwardHolds;
            --mesh._soldOutForwardHolds;
            mesh.holdChangeForwarding(true, true);
        }
    } release {*this};
    // An installed applier takes the place of all the branches below. The signal is emitted
    // whatever it returns, and the caller gets its result.
    if (_eventApplier) {
        const bool applied = _eventApplier(eventName, payload, _isServerRunning);
        emit meshEventReceived(eventName, payload);
        return applied;
    }
    PosDatabase& db = database();
    if (eventName == QLatin1String("SNAPSHOT_SYNC")) {
        // The master is the source of snapshots, so it does not overwrite its own data with one.
        if (!_isServerRunning)
            db.hospitality().applyMeshSnapshot(payload);
    } else if (eventName == QLatin1String("MODIFIERS_UPDATED")) {
        // Only the groups are handed on, so other members of the payload cannot be applied as
        // parts of a snapshot.
        if (!_isServerRunning && payload.contains(QStringLiteral("modifier_groups")))
            db.hospitality().applyMeshSnapshot(QVariantMap {{QStringLiteral("modifier_groups"), payload.value(QStringLiteral("modifier_groups"))}});
    } else if (eventName == QLatin1String("TABLE_UPDATED")) {
        if (payload.contains(QStringLiteral("floors")) || payload.contains(QStringLiteral("tables")))
            db.hospitality().applyMeshTableUpdate(payload);
    } else if (eventName == QLatin1String("OPEN_TAB_UPDATED")) {
        QVariantMap row = payload;
        // Added by the sender for the stations' use; it is not part of the check itself.
        row.remove(QStringLiteral("open_table_versions"));
        if (!row.value(QStringLiteral("id")).toString().trimmed().isEmpty())
            db.hospitality().saveOpenOrderTab(row, true);
    } else if (eventName == QLatin1String("OPEN_TAB_RECEIVED")) {
        // Ends the wait noted when the check was sent. The version goes along so the store can
        // tell which state of the check the master has received.
        if (!_isServerRunning)
            db.hospitality().acknowledgeOpenTabReceived(payload.value(QStringLiteral("id")).toString(), payload.value(QStringLiteral("tab_version")).toLongLong());
    } else if (eventName == QLatin1String("KITCHEN_ORDER_RECEIVED")) {
        if (!_isServerRunning)
            db.kitchen().acknowledgeKitchenOrderReceived(payload.value(QStringLiteral("id")).toString());
    } else if (eventName == QLatin1String("OPEN_TAB_DELETED")) {
        // The check's id is preferred; the table's id is used only when no check id came with the
        // event.
        const QString id = payload.value(QStringLiteral("id")).toString().trimmed();
        const QString tableId = payload.value(QStringLiteral("table_id")).toString().trimmed();
        if (!id.isEmpty())
            db.hospitality().deleteOpenOrderTab(id, true);
        else if (!tableId.isEmpty())
            db.hospitality().deleteOpenOrderTabByTableId(tableId, true);
    } else if (eventName == QLatin1String("KITCHEN_ORDER_NEW")) {
        std::vector<KitchenOrderItem> items;
        for (const QVariant& item : payload.value(QStringLiteral("items")).toList()) {
            // Entries that are not objects are skipped, and the rest of the order is still saved.
            if (item.typeId() == QMetaType::QVariantMap)
                items.push_back(KitchenOrderItem::fromMap(item.toMap()));
        }
        KitchenOrder order = KitchenOrder::fromMap(payload, items);
        order.items = items;
        // An order without an id could not be found again by a later bump, so it is not stored.
        if (!order.id.trimmed().isEmpty())
            db.kitchen().saveKitchenOrder(order, true);
    } else if (eventName == QLatin1String("KITCHEN_ORDER_BUMPED") || eventName == QLatin1String("KITCHEN_ITEM_TOGGLED")) {
        // The plain status changes; the finer kitchen rules (stations, derived order status,
        // calling-board follow-ups) are applied by the kitchen relay when it is installed.
        const QString deleted = payload.value(QStringLiteral("deleted_order_id")).toString().trimmed();
        // The first match wins: a deletion, then a line, then the order. A payload naming both a
        // line and its order changes the line alone here, and without a status nothing is changed.
        const QString orderId = payload.value(QStringLiteral("order_id")).toString().trimmed();
        const QString itemId = payload.value(QStringLiteral("item_id")).toString().trimmed();
        const QString status = payload.value(QStringLiteral("status")).toString().trimmed();
        if (!deleted.isEmpty())
            db.kitchen().deleteKitchenOrder(deleted);
        else if (!itemId.isEmpty() && !status.isEmpty())
            db.kitchen().updateKitchenOrderItemStatus(itemId, kitchenStatusFromString(status), true);
        else if (!orderId.isEmpty() && !status.isEmpty())
            db.kitchen().updateKitchenOrderStatus(orderId, kitchenStatusFromString(status), true);
    }
    // Also emitted for event names that no branch above handles, so listeners can act on them. A
    // store call that throws leaves before this point.
    emit meshEventReceived(eventName, payload);
    return true;
}

// Fills only the services that are still empty, so those given to the constructor stay and a
// second call changes nothing. The settings are kept by pointer and must outlive the service.
void LanMeshService::useProcessServices(StationSettings& settings)
{
    if (!_services.settings)
        _services.settings = &settings;
    if (!_services.hardwareId)
        _services.hardwareId = &HardwareIdService::instance();
}
