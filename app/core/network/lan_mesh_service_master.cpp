/*
 * Runs the station the others attach to. startMasterServer() prepares the secret, the pairing code
 * and the address, opens the HTTP and WebSocket server, then announces it by UDP beacon and
 * forwards database changes as events. Each HTTP request passes through _handleHttpRequest(),
 * which walks the route table and checks the lease and the kind of device before calling the
 * handler. A device gets that lease from _handleSatelliteAuth(), signed with _meshSecret, and
 * loses its access through _revokedDeviceIds. The snapshots built here give the other stations
 * their starting state and are sent again after shared changes.
 */
#include "core/network/lan_mesh_service.h"

#include <QDateTime>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <QWebSocket>

#include <exception>
#include <map>

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "core/network/delivery_webhooks.h"
#include "core/network/desk_routes.h"
#include "core/network/kiosk_order_route.h"
#include "core/network/lane_account_routes.h"
#include "core/network/lane_sale_routes.h"
#include "core/network/mesh_http_server.h"
#include "core/network/standby_failover_service.h"
#include "core/network/till_table_move_client.h"
#include "core/network/till_table_move_route.h"
#include "core/network/waiter_table_routes.h"
#include "core/network/waiter_routes.h"
#include "core/platform/preference_store.h"
#include "core/services/hardware_id_service.h"
#include "core/services/secure_local_vault.h"
#include "models/hospitality_promotions.h"
#include "core/services/station_settings.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

// The master's life: start and stop, security values, the beacon, the route table and the
// status document, pairing and leases, revocation, and the snapshot it hands out.

namespace {

QVariantMap failure(const QString& error)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("error"), error}};
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The port really listened on, which beacons, leases and the status document all read here so that
// they agree. While the server is down it is the configured one.
int LanMeshService::activePort() const
{
    if (_server && _server->isListening())
        return _server->serverPort();
    return _config.port;
}

// Does nothing when the server already runs. A port that cannot be opened leaves no beacon and no
// subscriptions behind, so the call can simply be made again.
void LanMeshService::startMasterServer()
{
    if (_isServerRunning)
        return;
    // Both come before listen(): the first request may already need the secret and the pairing
    // code, and the first beacon and lease carry the address.
    _ensureSecurityInitialized();
    _detectLocalIp();
    auto* server = new MeshHttpServer(this);
    MeshHttpServer::Limits limits;
    // Twice the configured timeout, but at least one second: 300 ms gives 1000, 5000 ms gives
    // 10000.
    limits.requestTimeoutMs = std::max(1000, _config.requestTimeoutMs * 2);
    server->setLimits(limits);
    // The handlers are in place before the port opens, so that no early request finds the server
    // without them.
    server->setRequestHandler([this](const MeshHttpRequest& request) { return _handleHttpRequest(request); });
    server->setUpgradeHandler([this](const MeshHttpRequest& request) { return _handleWebSocketUpgrade(request); });
    connect(server, &MeshHttpServer::webSocketConnected, this, &LanMeshService::_onWebSocketConnected);
    if (!server->listen(_config.listenAddress, _config.port)) {
        kWarning("LanMeshServer") << "Failed to start server:" << server->errorString();
        server->deleteLater();
        _isServerRunning = false;
        emit changed();
        return;
    }
    _server = server;
    _isServerRunning = true;
    kDebug("LanMeshServer") << "Started HTTP & WS server on port " + QString::number(_server->serverPort()) + " (IP: " + _localIp.value_or(QStringLiteral("0.0.0.0")) + ")";

    _beaconSocket = new QUdpSocket(this);
    // Port 0 lets the system choose the sending port, since the beacon only has to reach
    // beaconPort on the other side. A failure here is not fatal: the server keeps running, and
    // tills can still be given its address by hand.
    if (!_beaconSocket->bind(QHostAddress::AnyIPv4, 0, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        kWarning("LanMeshServer") << "UDP broadcast bind error:" << _beaconSocket->errorString();
        _beaconSocket->deleteLater();
        _beaconSocket = nullptr;
    } else {
        // The first beacon leaves at once, so that a waiting till need not sit out a whole
        // interval.
        _sendUdpBeacon();
        _beaconTimer = new QTimer(this);
        connect(_beaconTimer, &QTimer::timeout, this, &LanMeshService::_sendUdpBeacon);
        _beaconTimer->start(_config.beaconIntervalMs);
    }

    PosDatabase& db = database();
    // The connections are collected so that stopMasterServer() can cut them; otherwise each
    // restart would add another set and repeat every event. Changes being applied from another
    // station, or made under a hold, are not announced from here.
    _masterSubscriptions << connect(&db, &PosDatabase::onStockUpdated, this, [this] {
        if (_applyingRemoteStock || _stockForwardHolds > 0)
            return;
        broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {
            {QStringLiteral("refreshCatalog"), true},
            {QStringLiteral("warehouseId"), _warehouseId()},
            {QStringLiteral("timestamp"), IsoDateTime::nowText()},
        });
    });
    _masterSubscriptions << connect(&db, &PosDatabase::onProduct86Updated, this, [this](qint64 productId, bool is86) {
        if (_applyingRemote86 || _soldOutForwardHolds > 0)
            return;
        broadcastEvent(QStringLiteral("PRODUCT_86_UPDATED"), QVariantMap {
            {QStringLiteral("product_id"), productId},
            {QStringLiteral("is_86"), is86},
            {QStringLiteral("timestamp"), IsoDateTime::nowText()},
        });
    });
    _masterSubscriptions << connect(&db, &PosDatabase::onPromotionsUpdated, this, [this] {
        if (!_isServerRunning)
            return;
        broadcastSnapshotAfter("a promotions change");
    });
    emit changed();
}

// Each step tests what it tears down, so this can be called after a partial start or twice in a
// row. Announcing ends first, then the forwarding of changes, then the sessions, and the server
// last.
void LanMeshService::stopMasterServer()
{
    if (_beaconTimer) {
        _beaconTimer->stop();
        _beaconTimer->deleteLater();
        _beaconTimer = nullptr;
    }
    if (_beaconSocket) {
        _beaconSocket->close();
        _beaconSocket->deleteLater();
        _beaconSocket = nullptr;
    }
    for (const QMetaObject::Connection& subscription : std::as_const(_masterSubscriptions))
        disconnect(subscription);
    _masterSubscriptions.clear();
    // The sockets are copied and the session tables emptied before the first close, so that
    // nothing run by a closing socket finds a half-removed session. Cutting the signals to this
    // object also keeps its own handlers from running for each one.
    const QList<QWebSocket*> sockets = _clients;
    _clients.clear();
    _satellitesBySocket.clear();
    _pendingEntries.clear();
    _pendingOrder.clear();
    _registrationOrder.clear();
    _secondaryPosSockets.clear();
    for (QWebSocket* socket : sockets) {
        socket->disconnect(this);
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("SERVER_STOPPED"));
        socket->deleteLater();
    }
    const bool wasRunning = _isServerRunning;
    if (_server) {
        _server->close();
        _server->deleteLater();
        _server = nullptr;
    }
    _isServerRunning = false;
    if (wasRunning)
        emit changed();
}

// Loads the values that must outlast a restart and creates the missing ones. The secret signs the
// leases: once it changes, those issued before are answered INVALID_LEASE and the devices have to
// ask for new ones.
void LanMeshService::_ensureSecurityInitialized()
{
    try {
        const std::optional<QString> stored = vault().readSecret(kSecretKey, {kSecretKey});
        // A stored secret shorter than 64 characters counts as missing and is replaced. If the
        // vault refuses the new one it still serves this run, but the next start will draw
        // another.
        if (!stored || stored->size() < 64) {
            _meshSecret = _generateHexSecret();
            const VaultResult written = vault().writeSecret(kSecretKey, _meshSecret, {kSecretKey});
            if (!written.success)
                kWarning("LanMeshServer") << "Security prefs fallback:" << written.message;
        } else {
            _meshSecret = *stored;
        }
        // The code is kept as text, so one with a leading zero such as 012345 stays valid; 12345
        // or 12 345 would be replaced by a new one.
        const std::optional<QString> code = preferences().getString(kPairingCodeKey);
        static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
        if (code && sixDigits.match(*code).hasMatch()) {
            _pairingCode = *code;
        } else {
            _pairingCode = _generateSixDigitPin();
            preferences().setString(kPairingCodeKey, _pairingCode);
        }
        // A new installation asks for the pairing code; a shop that switched it off keeps its choice.
        _pairingCodeRequired = preferences().getBool(kRequirePairingKey).value_or(true);
        // Blank and repeated entries are dropped and the rest trimmed, because later checks
        // compare ids exactly. Rebuilding from empty keeps a second start from doubling the list.
        _revokedDeviceIds.clear();
        for (const QString& id : preferences().getStringList(kRevokedDevicesKey).value_or(QStringList {})) {
            if (!id.trimmed().isEmpty() && !_revokedDeviceIds.contains(id.trimmed()))
                _revokedDeviceIds << id.trimmed();
        }
    } catch (const std::exception& error) {
        // Only what is still empty is filled: a value already loaded before the exception, or left
        // from an earlier start, is kept so that issued leases and the displayed code go on
        // working.
        if (_meshSecret.isEmpty())
            _meshSecret = _generateHexSecret();
        if (_pairingCode.isEmpty())
            _pairingCode = _generateSixDigitPin();
        kWarning("LanMeshServer") << "Security prefs fallback:" << error.what();
    }
    if (_masterHwid.isEmpty()) {
        // A missing or unknown hardware id becomes MASTER-POS, so that beacons and leases carry a
        // non-empty master name.
        const QString hwid = _services.hardwareId ? _services.hardwareId->stationHardwareId().trimmed() : QString();
        _masterHwid = hwid.isEmpty() || hwid == QLatin1String("UNKNOWN_HWID") ? QStringLiteral("MASTER-POS") : hwid;
    }
}

void LanMeshService::_detectLocalIp()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QString text = address.toString();
            if (text.startsWith(QLatin1String("192.168.")) || text.startsWith(QLatin1String("10.")) || text.startsWith(QLatin1String("172."))) {
                _localIp = text;
                emit changed();
                return;
            }
        }
    }
    if (!interfaces.isEmpty() && !interfaces.first().addressEntries().isEmpty()) {
        _localIp = interfaces.first().addressEntries().first().ip().toString();
        emit changed();
    }
}

// A till in discovery recognises the master by service and takes port from here, but uses the
// packet's sender as the address; ip is null while the address is unknown.
void LanMeshService::_sendUdpBeacon()
{
    if (!_beaconSocket)
        return;
    const QByteArray datagram = JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("service"), QStringLiteral("kavri_pos_mesh")},
        {QStringLiteral("port"), activePort()},
        {QStringLiteral("ip"), _localIp ? QVariant(*_localIp) : QVariant()},
        {QStringLiteral("store_name"), _brandName()},
        {QStringLiteral("master_hwid"), _masterHwid},
        {QStringLiteral("tenant_slug"), _services.settings ? _services.settings->activeTenantSlug() : QString()},
        {QStringLiteral("pairing_code_required"), _pairingCodeRequired},
        {QStringLiteral("currency_symbol"), _currencySymbol()},
        {QStringLiteral("version"), _services.appVersion},
        {QStringLiteral("build_number"), _services.buildNumber},
        {QStringLiteral("timestamp"), nowMs()},
    }));
    _beaconSocket->writeDatagram(datagram, _config.beaconAddress, _config.beaconPort);
}

// ----- routing -------------------------------------------------------------------------------

void LanMeshService::registerRoute(MeshRoute route)
{
    // Order matters: _handleHttpRequest() uses the first route whose method and path both fit, so
    // a broad prefix registered early hides a narrower route added after it.
    _routes.push_back(std::move(route));
}

// Open routes get no lease check from the dispatcher, so whatever proof they need is the handler's
// own work. Lease routes are checked before their handler runs, and the list of kinds narrows them
// further.
void LanMeshService::_registerBuiltInRoutes()
{
    const MeshPeerKinds tills {MeshPeerKind::secondaryPos};
    registerRoute({QStringLiteral("tv_page"), {"GET"}, MeshRoute::exact({QStringLiteral("/tv"), QStringLiteral("/tv/")}), MeshRoute::Access::open, {},
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) { return _handleSmartTvHtml(request); }});
    registerRoute({QStringLiteral("tv_board"), {"GET"}, MeshRoute::exact({QStringLiteral("/api/tv/board")}), MeshRoute::Access::open, {},
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) { return _handleTvBoardRequest(request); }});
    // Necessarily open: this is where a device without a lease comes to get one.
    registerRoute({QStringLiteral("mesh_auth"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/mesh/auth")}), MeshRoute::Access::open, {},
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) { return _handleSatelliteAuth(request); }});
    // The handler is given what follows the prefix: /api/media/logo.png passes logo.png.
    registerRoute({QStringLiteral("media"), {"GET"}, MeshRoute::prefix(QStringLiteral("/api/media/")), MeshRoute::Access::open, {},
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) {
            return _handleMediaDownload(request, request.path.mid(QStringLiteral("/api/media/").size()));
        }});
    // The handler may dereference the lease because the route asks for Access::lease:
    // _handleHttpRequest() fills it in or refuses the request before coming here.
    registerRoute({QStringLiteral("snapshot"), {"GET"}, MeshRoute::exact({QStringLiteral("/api/snapshot"), QStringLiteral("/snapshot")}), MeshRoute::Access::lease,
        {MeshPeerKind::secondaryPos, MeshPeerKind::kds, MeshPeerKind::waiter, MeshPeerKind::kiosk, MeshPeerKind::tv},
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>& lease) { return _handleSnapshotRequest(request, *lease); }});
    // Stock changes come from tills and from the local relay only (checked by the handler).
    registerRoute({QStringLiteral("stock_update"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/stock-update"), QStringLiteral("/stock-update")}), MeshRoute::Access::open, {},
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) { return _handleStockUpdate(request); }});
    registerRoute({QStringLiteral("parked_order_delete"), {"DELETE"}, MeshRoute::prefix(QStringLiteral("/api/pos/parked-orders/")), MeshRoute::Access::lease, tills,
        [this](const MeshHttpRequest& request, const std::optional<LanLeaseToken>&) {
            const QString raw = request.path.mid(QStringLiteral("/api/pos/parked-orders/").size());
            // The id may hold characters that a path has to encode: T%2012 becomes T 12. Decoding
            // comes before the test for empty, so an id made only of encoded spaces is refused
            // too.
            const QString id = QUrl::fromPercentEncoding(raw.toUtf8()).trimmed();
            if (id.isEmpty())
                return MeshHttpResponse::refusal(400, QStringLiteral("MISSING_ID"), QStringLiteral("id requis."));
            // Whether the ticket was still here: a till deleting one another till took meanwhile
            // voided nothing, and must not journal it so.
            const bool deleted = database().sales().deleteParkedOrder(id, true);
            // Sent even when the ticket was already gone, so that a station still showing it can
            // drop it; deleted in the answer tells the caller which case it was.
            broadcastEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap {{QStringLiteral("deleted_id"), id}});
            return MeshHttpResponse::json(200, QVariantMap {{QStringLiteral("success"), true}, {QStringLiteral("id"), id}, {QStringLiteral("deleted"), deleted}});
        }});
    // Delivery platforms hold no lease: the handler checks each push's signature.
    DeliveryWebhookService::registerRoutesOf(*this, [this] {
        return DeliveryWebhookService::Services {&database(), &preferences(), &vault(), this};
    });
    // Given as a function, so that the secret is read when it is needed:
    // _ensureSecurityInitialized() may set or replace it after the routes are registered.
    StandbyFailoverService::registerBundleRoute(*this, [this] { return _meshSecret.toUtf8(); });
    LaneSaleRoutes::registerOn(*this);
    LaneAccountRoutes::registerOn(*this);
    WaiterTableRoutes::registerOn(*this);
    // Self-order kiosks, leisure tables, voids, sold-out switches and supervisor PINs.
    KioskOrderRoute::registerOn(*this);
    DeskRoutes::registerOn(*this);
    // Waiter tablets and kitchen screens.
    WaiterSessionRoutes::registerOn(*this);
    WaiterPayRoute::registerOn(*this);
    WaiterMoveRoutes::registerOn(*this);
    // Secondary tills' table moves: made by the master, asked for by the tills.
    TillTableMoveRoute::registerOn(*this);
    TillTableMoveClient::attach(*this);
    KitchenScreenRoutes::registerOn(*this);
}

MeshHttpResponse LanMeshService::_withCors(MeshHttpResponse response, const MeshHttpRequest& request) const
{
    // Only the calling board is read by pages of other origins (a television's browser).
    const bool board = request.path == QLatin1String("/tv") || request.path == QLatin1String("/tv/") || request.path == QLatin1String("/api/tv/board");
    if (board)
        response.setHeader("Access-Control-Allow-Origin", "*");
    // A browser reads these two in its preflight. They grant nothing by themselves: without
    // Access-Control-Allow-Origin, a page of another origin still cannot read the answer.
    response.setHeader("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE, OPTIONS");
    response.setHeader("Access-Control-Allow-Headers",
        "Content-Type, Authorization, X-Kavri-Auth, X-Kavri-Tenant, X-Kavri-TV-Token, X-Kavri-Signature, X-Glovo-Signature, X-Yassir-Signature");
    return response;
}

// Each return passes through _withCors(), refusals and errors included, so that the board's page
// can read those as well.
MeshHttpResponse LanMeshService::_handleHttpRequest(const MeshHttpRequest& request)
{
    // Answered before the routes, because a browser's preflight carries no Authorization header
    // and would fail the lease check.
    if (request.method == "OPTIONS")
        return _withCors(MeshHttpResponse::empty(200), request);
    for (const MeshRoute& route : _routes) {
        // A path known only under another method is passed over like an unknown one, so under
        // /api/ it ends in the 404 below rather than in a 405.
        if (!route.methods.contains(request.method) || !route.matches(request.path))
            continue;
        std::optional<LanLeaseToken> lease;
        if (route.access == MeshRoute::Access::lease) {
            if (std::optional<MeshHttpResponse> refused = _verifyBearerLease(request, lease))
                return _withCors(*refused, request);
            // An empty list means that any valid lease will do. The kind is worked out from the id
            // and type written in the lease, not from anything the request claims.
            if (!route.allowedKinds.isEmpty() && !route.allowedKinds.contains(meshPeerKindOf(lease->deviceId, lease->appType)))
                return _withCors(MeshHttpResponse::refusal(403, QStringLiteral("DEVICE_NOT_ALLOWED"),
                                     QStringLiteral("Cet appareil n'est pas autorisé pour cette opération.")), request);
        }
        try {
            return _withCors(route.handler(request, lease), request);
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Route" << route.name << "failed:" << error.what();
            // The detail (often the database's own text) stays in the log.
            return _withCors(MeshHttpResponse::refusal(500, QStringLiteral("INTERNAL_ERROR"),
                                 QStringLiteral("Erreur interne du serveur maître. Réessayez ; si l'erreur revient, consultez le journal.")),
                request);
        }
    }
    // Unknown API paths are errors; anything else gets the status document.
    if (request.path.startsWith(QLatin1String("/api/")))
        return _withCors(MeshHttpResponse::refusal(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Route inconnue du serveur maître.")), request);
    return _withCors(MeshHttpResponse::json(200, _statusDocument()), request);
}

// Served without a lease to whoever asks for a path outside /api/ that no route takes, so only
// what may be shown to the whole network belongs here. clients counts sockets while satellites
// holds one entry per device, so the two can differ.
QVariant LanMeshService::_statusDocument() const
{
    QVariantList satellites;
    for (const ConnectedSatelliteInfo& info : connectedSatellites())
        satellites << info.toJson();
    return QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("app"), QStringLiteral("Kavri POS Mesh Server")},
        {QStringLiteral("protocol"), 2},
        {QStringLiteral("version"), _services.appVersion},
        {QStringLiteral("build_number"), _services.buildNumber},
        {QStringLiteral("status"), QStringLiteral("online")},
        {QStringLiteral("store_name"), _brandName()},
        {QStringLiteral("currency_symbol"), _currencySymbol()},
        {QStringLiteral("ip"), _localIp ? QVariant(*_localIp) : QVariant()},
        {QStringLiteral("port"), activePort()},
        {QStringLiteral("pairing_code_required"), _pairingCodeRequired},
        {QStringLiteral("clients"), static_cast<qint64>(_clients.size())},
        {QStringLiteral("satellites"), satellites},
    });
}

// One entry per device, even when it holds several sockets: the one later in _registrationOrder
// replaces the earlier. With kds-1 at 10:00, kds-2 at 10:01 and kds-1 again at 10:05, the list is
// kds-2, then kds-1 with its 10:05 entry.
QList<ConnectedSatelliteInfo> LanMeshService::connectedSatellites() const
{
    std::map<QString, ConnectedSatelliteInfo> byDevice;
    for (QWebSocket* socket : _registrationOrder) {
        const auto entry = _satellitesBySocket.constFind(socket);
        if (entry != _satellitesBySocket.constEnd())
            byDevice[entry->info.deviceId] = entry->info;
    }
    QList<ConnectedSatelliteInfo> list;
    for (const auto& [id, info] : byDevice)
        list << info;
    // The map gives the entries in id order, and a stable sort keeps that order for equal times,
    // so the list does not shuffle between two calls.
    std::stable_sort(list.begin(), list.end(), [](const ConnectedSatelliteInfo& a, const ConnectedSatelliteInfo& b) { return a.connectedAt < b.connectedAt; });
    return list;
}

// ----- leases --------------------------------------------------------------------------------

std::optional<MeshHttpResponse> LanMeshService::_verifyBearerLease(const MeshHttpRequest& request, std::optional<LanLeaseToken>& lease) const
{
    // Outside the WebSocket upgrade a lease is read from the Authorization header only: a
    // credential in an address ends up in proxies' and browsers' histories.
    const QString credential = bearerCredential(request);
    if (credential.isEmpty())
        return MeshHttpResponse::refusal(401, QStringLiteral("MISSING_TOKEN"), QStringLiteral("Jeton d'authentification LAN manquant."));
    // Fills the caller's lease, which stays empty when the credential does not verify. The
    // INVALID_LEASE code is what makes a till's _callMaster() drop its lease and ask once more.
    lease = _decodeAndVerifyLease(credential);
    if (!lease)
        return MeshHttpResponse::refusal(401, QStringLiteral("INVALID_LEASE"), QStringLiteral("Jeton de session LAN invalide ou expiré."));
    // A valid lease does not outweigh a revocation. The answer is 403 and not 401, so a till does
    // not take it for an outdated lease and start asking for another.
    if (_revokedDeviceIds.contains(lease->deviceId))
        return MeshHttpResponse::refusal(403, QStringLiteral("DEVICE_REVOKED"), QStringLiteral("Cet écran a été révoqué par Kavri POS."));
    return std::nullopt;
}

// The checks run from form to right: body, device id, reserved prefix, revocation, pairing code,
// and only then is a lease signed. Nothing about the lease is recorded here, which is why access
// is withdrawn by device id and not by lease.
MeshHttpResponse LanMeshService::_handleSatelliteAuth(const MeshHttpRequest& request)
{
    const std::optional<QVariantMap> body = _readJsonBody(request);
    if (!body)
        return MeshHttpResponse::refusal(400, QStringLiteral("INVALID_BODY"), QStringLiteral("Requête JSON invalide."));
    const auto text = [&](const char* key) { return body->value(QLatin1String(key)).toString().trimmed(); };
    QString deviceId = text("device_id");
    QString appType = text("app_type");
    // A device that names no type is treated as a kitchen screen.
    if (appType.isEmpty())
        appType = QStringLiteral("kds");
    const QString lowerType = appType.toLower();
    const bool secondary = lowerType == QLatin1String("pos_secondary") || lowerType == QLatin1String("secondary_pos");
    const SatelliteAppType kind = satelliteAppTypeFromCode(appType);
    QString name = text("device_name");
    if (name.isEmpty()) {
        if (secondary) {
            name = QStringLiteral("Kavri POS Secondaire");
        } else {
            switch (kind) {
            case SatelliteAppType::kds: name = QStringLiteral("Kavri KDS (Cuisine)"); break;
            case SatelliteAppType::kiosk: name = QStringLiteral("Kavri Kiosk (Borne)"); break;
            case SatelliteAppType::tv: name = QStringLiteral("Kavri TV (Appel)"); break;
            case SatelliteAppType::tvBrowser: name = QStringLiteral("Smart TV (Navigateur)"); break;
            case SatelliteAppType::waiter: name = QStringLiteral("Kavri Waiter (Serveur)"); break;
            }
        }
    }
    if (deviceId.isEmpty())
        return MeshHttpResponse::refusal(400, QStringLiteral("MISSING_DEVICE_ID"), QStringLiteral("Identifiant appareil manquant."));
    // The prefix marks secondary tills, whose routes other devices may not use. A screen asking
    // for such an id is refused, while a till that left the prefix out has it added.
    if (!secondary && isSecondaryPosDeviceId(deviceId))
        return MeshHttpResponse::refusal(403, QStringLiteral("INVALID_DEVICE_ID"), QStringLiteral("Identifiant réservé aux caisses secondaires."));
    if (secondary && !isSecondaryPosDeviceId(deviceId))
        deviceId = QLatin1String(kSecondaryPosPrefix) + deviceId;
    // Tested after the prefix is added, so that a revoked till cannot come back by sending its id
    // without it.
    if (_revokedDeviceIds.contains(deviceId))
        return MeshHttpResponse::refusal(403, QStringLiteral("DEVICE_REVOKED"), QStringLiteral("Cet écran a été révoqué par le gérant depuis la Caisse Principale Kavri POS."));
    if (_pairingCodeRequired) {
        const QString code = text("pairing_code");
        if (code.isEmpty())
            return MeshHttpResponse::refusal(403, QStringLiteral("PAIRING_REQUIRED"), QStringLiteral("Saisissez le code d'appairage à 6 chiffres affiché sur Kavri POS."));
        // Six digits are guessed in well under an hour without a limit: wrong codes count
        // against the caller's address like wrong PINs on the store network.
        PeopleStore* people = _services.database ? &_services.database->people() : nullptr;
        // pair: keeps this count apart from others in the same store, so that wrong pairing codes
        // and wrong PINs do not add up.
        const QString scope = QStringLiteral("pair:") + request.peerText().trimmed();
        if (people) {
            // Looked at before the code is compared: during a lockout even the right code is
            // refused.
            const PinLockoutStatus status = people->getPinLockoutStatus(scope);
            if (status.isLocked)
                return _sendPinLockedResponse(status);
        }
        // The comparison takes the same time wherever the first wrong digit stands, so the delay
        // tells nothing about how much of a guess was right.
        if (!_constantTimeEquals(code, _pairingCode)) {
            if (people) {
                // The failure that reaches the limit is already answered as a lockout, not as one
                // more wrong code.
                const PinLockoutStatus status = people->recordPinFailure(scope);
                if (status.isLocked)
                    return _sendPinLockedResponse(status);
            }
            return MeshHttpResponse::refusal(403, QStringLiteral("INVALID_PAIRING_CODE"), QStringLiteral("Code d'appairage incorrect. Vérifiez le code sur Kavri POS."));
        }
        // A right code wipes the earlier slips from that address, so that typing errors spread
        // over weeks do not add up to a lockout.
        if (people)
            people->clearPinFailures(scope);
    }
    // The names a lease carries for display (the device's, the shop's, its currency) are
    // signed in a "|"-separated text that refuses the separator: a shop called "Le Zinc | Bar"
    // must not keep every device off its network, so the separator shows as "/" there. The
    // identities (device id, tenant, station) are not touched: a separator there is refused.
    const auto shown = [](QString text) {
        text.replace(QLatin1Char('|'), QLatin1Char('/'));
        // Control characters such as a line break or a tab are removed rather than replaced: a
        // name typed on two lines is joined into one.
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        return text;
    };
    LanLeaseRequest leaseRequest;
    leaseRequest.appType = kind;
    leaseRequest.deviceId = deviceId;
    leaseRequest.deviceName = shown(name);
    leaseRequest.clientName = shown(_brandName());
    leaseRequest.tenantSlug = _tenantSlug();
    leaseRequest.masterHwid = _masterHwid;
    leaseRequest.masterIp = _localIp.value_or(QStringLiteral("127.0.0.1"));
    leaseRequest.masterPort = activePort();
    leaseRequest.currencySymbol = shown(_currencySymbol());
    QString error;
    // A name was cleaned above, so a failure here is put down to the identities; the issuer's own
    // message is passed on when it gives one.
    const std::optional<LanLeaseToken> lease = LanLeaseToken::issue(leaseRequest, _meshSecret, &error);
    if (!lease)
        return MeshHttpResponse::refusal(400, QStringLiteral("INVALID_DEVICE_ID"), error.isEmpty() ? QStringLiteral("Identifiant appareil invalide.") : error);
    return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), true},
        {QStringLiteral("lease_token"), lease->encodeToken()},
        {QStringLiteral("lease"), lease->toJson()},
        {QStringLiteral("store_name"), _brandName()},
        {QStringLiteral("currency_symbol"), _currencySymbol()},
    }));
}

void LanMeshService::_storeRevoked()
{
    preferences().setStringList(kRevokedDevicesKey, _revokedDeviceIds);
}

// The id is listed and stored before any session is closed, so a device that reconnects at once is
// already refused. Revoking the same id again adds no second entry but still closes whatever
// sessions it has.
void LanMeshService::revokeSatellite(const QString& givenId)
{
    const QString deviceId = givenId.trimmed();
    if (deviceId.isEmpty())
        return;
    if (!_revokedDeviceIds.contains(deviceId))
        _revokedDeviceIds << deviceId;
    _storeRevoked();
    // The sessions are gathered first, so that sockets are not removed from the tables while
    // _satellitesBySocket is being walked.
    QList<QWebSocket*> sessions;
    for (auto it = _satellitesBySocket.cbegin(); it != _satellitesBySocket.cend(); ++it) {
        if (it->info.deviceId == deviceId)
            sessions << it.key();
    }
    const QString message = QString::fromUtf8(JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("event"), QStringLiteral("SESSION_REVOKED")},
        {QStringLiteral("payload"), QVariantMap {{QStringLiteral("device_id"), deviceId}, {QStringLiteral("reason"), QStringLiteral("Accès révoqué par le gérant depuis Kavri POS.")}}},
        {QStringLiteral("timestamp"), IsoDateTime::nowText()},
    })));
    for (QWebSocket* socket : sessions) {
        // The message goes out before the close, so that the device can show the reason instead of
        // taking it for a network loss and retrying.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(message);
        _removeSocket(socket);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("SESSION_REVOKED"));
        socket->deleteLater();
    }
    emit changed();
}

// An id that was not listed changes nothing and emits nothing. A lease issued before the
// revocation is accepted again if it is still valid, since the revocation touched the list and not
// the lease.
void LanMeshService::unrevokeSatellite(const QString& givenId)
{
    if (!_revokedDeviceIds.removeAll(givenId.trimmed()))
        return;
    _storeRevoked();
    emit changed();
}

// Concerns new requests for a lease only: devices that hold one are not asked for the code.
void LanMeshService::setRequirePairingCode(bool required)
{
    _pairingCodeRequired = required;
    preferences().setBool(kRequirePairingKey, required);
    emit changed();
}

// Leases already issued stay valid. A till that still has the old code stored is refused at its
// next lease request and forgets that code, so the new one must then be typed there.
QString LanMeshService::regeneratePairingCode()
{
    _pairingCode = _generateSixDigitPin();
    preferences().setString(kPairingCodeKey, _pairingCode);
    emit changed();
    return _pairingCode;
}

// ----- snapshots and shared settings ---------------------------------------------------------

QVariantMap LanMeshService::buildEnrichedSnapshot()
{
    QVariantMap snapshot = database().hospitality().buildMeshSnapshot(true);
    // Built while the snapshot still holds its file paths; the logo's is taken out further down,
    // after its published address has been found through this manifest.
    const std::vector<MediaAssetRef> manifest = buildMediaManifest(snapshot);
    snapshot.insert(QStringLiteral("media_manifest"), mediaManifestForWire(manifest));
    snapshot.insert(QStringLiteral("store_name"), _brandName());
    snapshot.insert(QStringLiteral("currency_symbol"), _currencySymbol());
    if (StationSettings* settings = _services.settings) {
        snapshot.insert(QStringLiteral("kiosk_tpe_enabled"), settings->kioskTpeEnabled());
        snapshot.insert(QStringLiteral("kiosk_allow_counter_pay"), settings->kioskAllowCounterPay());
        snapshot.insert(QStringLiteral("kiosk_require_tent_number"), settings->kioskRequireTentNumber());
        snapshot.insert(QStringLiteral("kds_warning_minutes"), settings->kdsWarningMinutes());
        snapshot.insert(QStringLiteral("kds_urgent_minutes"), settings->kdsUrgentMinutes());
        snapshot.insert(QStringLiteral("kiosk_auto_reset_seconds"), settings->kioskAutoResetSeconds());
        snapshot.insert(QStringLiteral("standby_secondary_host_url"), settings->standbySecondaryHostUrl());
        snapshot.insert(QStringLiteral("pay_first_fastfood_mode"), settings->payFirstFastFoodMode());
        snapshot.insert(QStringLiteral("keep_kitchen_order_after_payment"), settings->keepKitchenOrderAfterPayment());
        snapshot.insert(QStringLiteral("show_paid_badge_on_kds"), settings->showPaidBadgeOnKds());
        // insert() with a map merges it in, and a key already present takes the new value.
        snapshot.insert(settings->tableAccessConfig().toMap());
        snapshot.insert(settings->waiterPayConfig().toMap());
    }
    QVariantMap versions;
    for (const QVariant& row : snapshot.value(QStringLiteral("open_order_tabs")).toList()) {
        if (row.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap tab = row.toMap();
        const QString tableId = tab.value(QStringLiteral("table_id")).toString().trimmed();
        if (!tableId.isEmpty()) {
            const QVariant version = tab.value(QStringLiteral("tab_version"));
            // A tab without a version counts as version 1: table T4 with a null tab_version gives
            // 1, with 7 it gives 7. Rows that are not maps or have no table id are left out.
            versions.insert(tableId, version.isNull() || !version.isValid() ? qint64(1) : version.toLongLong());
        }
    }
    snapshot.insert(QStringLiteral("open_table_versions"), versions);
    QVariantList combos;
    QVariantList rules;
    // Combos and pricing rules are read under separate guards, so a failure in one costs neither
    // the other nor the snapshot. Both keys are inserted in any case, with whatever was gathered,
    // so a receiver does find them.
    try {
        for (const ComboMenu& combo : database().hospitality().getComboMenus(true))
            combos << combo.toMap();
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Combo menus left out of the snapshot:" << error.what();
    }
    try {
        for (const PricingRule& rule : database().hospitality().getPricingRules(true))
            rules << rule.toMap();
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Pricing rules left out of the snapshot:" << error.what();
    }
    snapshot.insert(QStringLiteral("combo_menus"), combos);
    snapshot.insert(QStringLiteral("pricing_rules"), rules);
    if (snapshot.value(QStringLiteral("visual_identity")).typeId() == QMetaType::QVariantMap) {
        // toMap() gives a copy, so the changed identity has to be inserted again at the end of the
        // block.
        QVariantMap identity = snapshot.value(QStringLiteral("visual_identity")).toMap();
        const QString logoPath = identity.value(QStringLiteral("logo_path")).toString().trimmed();
        const QString url = _resolvePublishedImage(logoPath.isEmpty() ? std::nullopt : std::optional<QString>(logoPath), manifest);
        if (!url.isEmpty())
            identity.insert(QStringLiteral("logo_url"), url);
        // The master's own file paths stay on the master.
        identity.remove(QStringLiteral("logo_path"));
        identity.remove(QStringLiteral("attract_background_image_path"));
        snapshot.insert(QStringLiteral("visual_identity"), identity);
    }
    return snapshot;
}

// Everything a public screen must not receive is removed here, after the full build. A new kind of
// public device has to be added to this test, or it gets the tables' checks.
QVariantMap LanMeshService::_snapshotFor(MeshPeerKind kind)
{
    QVariantMap snapshot = buildEnrichedSnapshot();
    if (kind == MeshPeerKind::kiosk || kind == MeshPeerKind::tv || kind == MeshPeerKind::tvBrowser)
        return _withoutTableChecks(std::move(snapshot));
    return snapshot;
}

QVariantMap LanMeshService::_withoutTableChecks(QVariantMap snapshot)
{
    // Kiosks and calling boards see neither the checks nor the leisure sessions of tables.
    snapshot.remove(QStringLiteral("open_order_tabs"));
    snapshot.remove(QStringLiteral("open_table_versions"));
    snapshot.remove(QStringLiteral("billiard_sessions"));
    // Nor the kitchen's notes: a delivery order's carry its customer's phone and address and the
    // courier's, which a public screen has no business holding.
    QVariantList orders = snapshot.value(QStringLiteral("kitchen_orders")).toList();
    // Each toMap() and toList() returns a copy, so a change is written back level by level: the
    // line into the item, the items into the order, the order into the list. The notes are set to
    // null rather than removed, so a reader still finds the key.
    for (QVariant& each : orders) {
        QVariantMap order = each.toMap();
        order.insert(QStringLiteral("general_notes"), QVariant());
        QVariantList items = order.value(QStringLiteral("items")).toList();
        for (QVariant& item : items) {
            QVariantMap line = item.toMap();
            line.insert(QStringLiteral("notes"), QVariant());
            item = line;
        }
        order.insert(QStringLiteral("items"), items);
        each = order;
    }
    // Keeps a snapshot that had no kitchen orders from gaining an empty list, which a receiver
    // could take for a kitchen with nothing to do.
    if (snapshot.contains(QStringLiteral("kitchen_orders")))
        snapshot.insert(QStringLiteral("kitchen_orders"), orders);
    return snapshot;
}

MeshHttpResponse LanMeshService::_handleSnapshotRequest(const MeshHttpRequest&, const LanLeaseToken& lease)
{
    // An exception is caught here rather than in _handleHttpRequest(), so the caller gets a
    // message about the snapshot instead of the general server error.
    try {
        return MeshHttpResponse::json(200, QVariantMap {
            {QStringLiteral("success"), true},
            {QStringLiteral("snapshot"), _snapshotFor(meshPeerKindOf(lease.deviceId, lease.appType))},
            {QStringLiteral("timestamp"), nowMs()},
        });
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Snapshot failed:" << error.what();
        return MeshHttpResponse::json(500, failure(QStringLiteral("Instantané indisponible sur le serveur maître. Réessayez dans un instant.")));
    }
}

// An exception stops here, because the change that led to the call has already been made: a
// snapshot that cannot be built must not make it look failed. The text passed in serves the log
// only.
void LanMeshService::broadcastSnapshotAfter(const char* change)
{
    try {
        broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), buildEnrichedSnapshot());
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Snapshot after" << change << "not sent:" << error.what();
    }
}

// Sends the names and settings alone under the same event as a full snapshot, so a receiver must
// take absent keys as unchanged, not as empty. The settings repeat those in
// buildEnrichedSnapshot(): one added there has to be added here too.
void LanMeshService::broadcastSettingsSnapshot()
{
    if (!_isServerRunning)
        return;
    QVariantMap payload {{QStringLiteral("store_name"), _brandName()}, {QStringLiteral("currency_symbol"), _currencySymbol()}};
    if (StationSettings* settings = _services.settings) {
        payload.insert(QStringLiteral("kiosk_tpe_enabled"), settings->kioskTpeEnabled());
        payload.insert(QStringLiteral("kiosk_allow_counter_pay"), settings->kioskAllowCounterPay());
        payload.insert(QStringLiteral("kiosk_require_tent_number"), settings->kioskRequireTentNumber());
        payload.insert(QStringLiteral("kds_warning_minutes"), settings->kdsWarningMinutes());
        payload.insert(QStringLiteral("kds_urgent_minutes"), settings->kdsUrgentMinutes());
        payload.insert(QStringLiteral("kiosk_auto_reset_seconds"), settings->kioskAutoResetSeconds());
        payload.insert(QStringLiteral("standby_secondary_host_url"), settings->standbySecondaryHostUrl());
        payload.insert(QStringLiteral("pay_first_fastfood_mode"), settings->payFirstFastFoodMode());
        payload.insert(QStringLiteral("keep_kitchen_order_after_payment"), settings->keepKitchenOrderAfterPayment());
        payload.insert(QStringLiteral("show_paid_badge_on_kds"), settings->showPaidBadgeOnKds());
        payload.insert(settings->tableAccessConfig().toMap());
        payload.insert(settings->waiterPayConfig().toMap());
    }
    broadcastEvent(QStringLiteral("SNAPSHOT_SYNC"), payload);
}

// Borrows the stock event because its refreshCatalog flag makes the stations reload. Unlike the
// subscription in startMasterServer(), it ignores the holds and _applyingRemoteStock: the caller
// asks for the refresh outright.
void LanMeshService::broadcastCatalogRefreshToLanes()
{
    if (!_isServerRunning)
        return;
    broadcastEvent(QStringLiteral("STOCK_UPDATED"), QVariantMap {
        {QStringLiteral("refreshCatalog"), true},
        {QStringLiteral("warehouseId"), _warehouseId()},
        {QStringLiteral("timestamp"), IsoDateTime::nowText()},
    });
}
