/*
 * An upgrade request is checked first and the resulting entry is parked under the peer's address
 * and port. Once the socket opens, that entry is taken back and becomes the registry record which
 * later steps look up by socket. Text frames then pass through a queue per connection to a handler
 * that answers pings and sync requests itself, and otherwise filters, applies, acknowledges and
 * relays the event. Several containers describe the same connected sockets and must change
 * together. The last functions cut events down to what a TV browser receives and push the board to
 * those browsers.
 */
#include "core/network/lan_mesh_service.h"

#include <QWebSocket>

#include <exception>

#include "core/database/pos_database.h"
#include "core/network/mesh_http_server.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "models/kitchen_order.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

// The master's WebSocket sessions: admission of an upgrade, the registry of connected devices,
// the first frame, and the frames clients send, each kind allowed only its own events.

namespace {

QString envelope(const QString& eventName, const QVariant& payload)
{
    // PONG is the one message sent here without this event, payload and timestamp wrapper.
    return QString::fromUtf8(JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("event"), eventName},
        {QStringLiteral("payload"), payload},
        {QStringLiteral("timestamp"), IsoDateTime::nowText()},
    })));
}

// The till that sent a check is told once this file holds that version, and only then: until
// it hears so, it keeps its check against the snapshots and sends it again.
void acknowledgeHeldCheck(PosDatabase& database, QWebSocket* socket, const QVariantMap& payload)
{
    const QString id = payload.value(QStringLiteral("id")).toString().trimmed();
    bool numeric = false;
    // A missing or non-numeric version leaves numeric false, so such a check gets no
    // acknowledgement, and neither does version 0.
    const qint64 version = payload.value(QStringLiteral("tab_version")).toLongLong(&numeric);
    if (id.isEmpty() || !numeric || version < 1 || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // The answer rests on what the database holds now, not on the result of applying the frame.
    // With version 5 held, a resent 4 is acknowledged; with 3 held, a sent 4 is not, and neither
    // is a check that has no held version.
    const std::optional<qint64> held = database.hospitality().openTabVersion(id);
    if (held && *held >= version)
        socket->sendTextMessage(envelope(QStringLiteral("OPEN_TAB_RECEIVED"), QVariantMap {{QStringLiteral("id"), id}, {QStringLiteral("tab_version"), version}}));
}

// Likewise for a kitchen order: the till sends it again at each connection until it hears so.
void acknowledgeHeldKitchenOrder(PosDatabase& database, QWebSocket* socket, const QVariantMap& payload)
{
    const QString id = payload.value(QStringLiteral("id")).toString().trimmed();
    if (id.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Unlike a check, an order carries no version here: an order found under that id is enough to
    // confirm it.
    if (database.kitchen().getKitchenOrder(id))
        socket->sendTextMessage(envelope(QStringLiteral("KITCHEN_ORDER_RECEIVED"), QVariantMap {{QStringLiteral("id"), id}}));
}

} // namespace

// Returns a refusal to send back, or nullopt to let the upgrade go on. Nothing is registered yet:
// the entry built here waits in _pendingEntries until _onWebSocketConnected claims it, because the
// socket does not exist at this point.
std::optional<MeshHttpResponse> LanMeshService::_handleWebSocketUpgrade(const MeshHttpRequest& request)
{
    // Browsers cannot set headers on a WebSocket: only here is a lease read from the address.
    QString lease = request.queryValue(QStringLiteral("token"));
    // The value in the query wins; the request's own credential is read only when the query has
    // none.
    if (lease.isEmpty())
        lease = bearerCredential(request);
    QString tvToken = request.queryValue(QStringLiteral("tv_token"));
    if (tvToken.isEmpty())
        tvToken = request.headerText("x-kavri-tv-token");
    const QString appType = request.queryValue(QStringLiteral("app_type"));
    const QString address = request.peerText();
    const QString nameParameter = request.queryValue(QStringLiteral("device_name"));
    ClientEntry entry;
    const QDateTime now = QDateTime::currentDateTime();
    entry.info.ipAddress = address;
    entry.info.connectedAt = now;
    entry.info.lastHeartbeat = now;
    entry.info.isOnline = true;
    // The TV route is open only to a request without any lease. One that brings a bad lease is
    // refused below and does not fall back to the TV token.
    if (lease.isEmpty()) {
        if (appType != QLatin1String("tv_browser"))
            return MeshHttpResponse::refusal(401, QStringLiteral("LEASE_REQUIRED"), QStringLiteral("Authentification requise via POST /api/mesh/auth."));
        if (!_verifyTvToken(tvToken))
            return MeshHttpResponse::refusal(401, QStringLiteral("TV_TOKEN_REQUIRED"), QStringLiteral("Jeton d'affichage TV invalide ou manquant."));
        const QString chosen = request.queryValue(QStringLiteral("device_id"));
        // A browser cannot pass itself off as a till by its chosen id.
        if (isSecondaryPosDeviceId(chosen))
            return MeshHttpResponse::refusal(403, QStringLiteral("INVALID_DEVICE_ID"), QStringLiteral("Identifiant réservé aux caisses secondaires."));
        // Nor as a paired device: the id it chooses is kept among the browsers', so that it
        // cannot take a kitchen screen's place, nor have that screen revoked with it.
        const QString prefix = QStringLiteral("tv_browser_");
        // With no chosen id, the address serves as the id, its dots turned to underscores, so one
        // browser keeps its id across reconnections from the same address. A chosen "hall" becomes
        // "tv_browser_hall", while "tv_browser_hall" is kept as it is and not prefixed twice.
        const QString deviceId = chosen.isEmpty() ? prefix + QString(address).replace(u'.', u'_')
                                 : chosen.startsWith(prefix) ? chosen
                                                              : prefix + chosen;
        // (A browser revoked under the id it chose before that rule stays revoked.)
        if (_revokedDeviceIds.contains(deviceId) || (!chosen.isEmpty() && _revokedDeviceIds.contains(chosen)))
            return MeshHttpResponse::refusal(403, QStringLiteral("DEVICE_REVOKED"), QStringLiteral("Navigateur TV révoqué."));
        entry.info.deviceId = deviceId;
        entry.info.deviceName = nameParameter.isEmpty() ? QStringLiteral("Smart TV (") + address + u')' : nameParameter;
        entry.info.appType = SatelliteAppType::tvBrowser;
        entry.kind = MeshPeerKind::tvBrowser;
    } else {
        const std::optional<LanLeaseToken> verified = _decodeAndVerifyLease(lease);
        if (!verified)
            return MeshHttpResponse::refusal(401, QStringLiteral("INVALID_LEASE"), QStringLiteral("Jeton de session LAN invalide ou expiré."));
        // A lease can still verify after its device was revoked, so the revocation list is
        // consulted separately.
        if (_revokedDeviceIds.contains(verified->deviceId))
            return MeshHttpResponse::refusal(403, QStringLiteral("DEVICE_REVOKED"), QStringLiteral("Cet écran a été révoqué."));
        entry.info.deviceId = verified->deviceId;
        // The client may choose its display name, but its id and app type come from the verified
        // lease.
        entry.info.deviceName = nameParameter.isEmpty() ? verified->deviceName : nameParameter;
        entry.info.appType = verified->appType;
        const QString filter = request.queryValue(QStringLiteral("station_filter"));
        // An absent filter and an empty one both become nullopt, so later code has a single form
        // of "no filter" to test.
        entry.info.stationFilter = filter.isEmpty() ? std::nullopt : std::optional<QString>(filter);
        // The kind decides which events are accepted and which snapshot is sent, so it is derived
        // from the lease and not from the app_type in the query.
        entry.kind = meshPeerKindOf(verified->deviceId, verified->appType);
    }
    // _onWebSocketConnected rebuilds this key from its own request, so both places must format it
    // the same way.
    const QString key = request.peerText() + u'#' + QString::number(request.peerPort);
    _pendingEntries.insert(key, entry);
    _pendingOrder.append(key);
    // Upgrades that are admitted but never open would pile up here, so the oldest make room:
    // adding a 257th key drops the first.
    while (_pendingOrder.size() > 256)
        _pendingEntries.remove(_pendingOrder.takeFirst());
    return std::nullopt;
}

void LanMeshService::_onWebSocketConnected(QWebSocket* socket, const MeshHttpRequest& request)
{
    const QString key = request.peerText() + u'#' + QString::number(request.peerPort);
    // A socket without a parked entry was never admitted, or its entry was pushed out by the cap.
    // It is dropped before it reaches the registry, as it is when the server has stopped in
    // between.
    if (!_isServerRunning || !_pendingEntries.contains(key)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Taking the entry out makes an admission good for one connection only.
    ClientEntry entry = _pendingEntries.take(key);
    _pendingOrder.removeAll(key);
    // What a station sends the master is one event at a time, never more than a request body
    // may carry: a larger message is refused (the socket closes) before it is held in memory.
    socket->setMaxAllowedIncomingMessageSize(quint64(MeshHttpServer::Limits {}.maxBodyBytes));
    // Both limits are needed because a WebSocket message may be split over several frames.
    socket->setMaxAllowedIncomingFrameSize(quint64(MeshHttpServer::Limits {}.maxBodyBytes));
    socket->setParent(this);
    _clients.append(socket);
    // A device that reconnects replaces its earlier socket, but the same id under another kind is
    // left alone. Matches are gathered first because _removeSocket changes the map being walked.
    QList<QWebSocket*> older;
    for (auto it = _satellitesBySocket.cbegin(); it != _satellitesBySocket.cend(); ++it) {
        if (it->info.deviceId == entry.info.deviceId && it->kind == entry.kind)
            older << it.key();
    }
    for (QWebSocket* previous : older) {
        _removeSocket(previous);
        // Our handlers are detached before closing, so that closing does not run the disconnected
        // handler for a socket already removed and scheduled for deletion.
        previous->disconnect(this);
        previous->close();
        previous->deleteLater();
    }
    _satellitesBySocket.insert(socket, entry);
    _registrationOrder.append(socket);
    if (entry.kind == MeshPeerKind::secondaryPos)
        _secondaryPosSockets.insert(socket);
    kDebug("LanMeshServer") << "Client connected (" + QString::number(_clients.size()) + " total, satellite=" + entry.info.deviceName
            + ", secondaryPos=" + (entry.kind == MeshPeerKind::secondaryPos ? QStringLiteral("true") : QStringLiteral("false")) + ")";
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& frame) { _enqueueClientFrame(socket, frame); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        // A socket already taken out of the registry has been dealt with elsewhere; without this
        // test it would be announced as leaving a second time.
        if (!_clients.contains(socket))
            return;
        _removeSocket(socket);
        kDebug("LanMeshServer") << "Client disconnected (" + QString::number(_clients.size()) + " left)";
        socket->deleteLater();
        emit changed();
    });
    emit changed();
    // A failure to build the first frame is logged and the client stays registered; it can still
    // ask for the data with a sync event.
    try {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(_firstFrameFor(entry));
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Error sending initial snapshot:" << error.what();
    }
}

// Takes the socket out of all the containers that describe it, along with its entry and any frames
// still queued there. It neither closes nor deletes the socket: that is left to the caller.
void LanMeshService::_removeSocket(QWebSocket* socket)
{
    _clients.removeAll(socket);
    _satellitesBySocket.remove(socket);
    _registrationOrder.removeAll(socket);
    _secondaryPosSockets.remove(socket);
}

// Serves both the greeting after connection and the answer to a later sync request, so the two
// have the same form.
QString LanMeshService::_firstFrameFor(const ClientEntry& entry)
{
    if (entry.kind == MeshPeerKind::tvBrowser)
        return envelope(QStringLiteral("TV_BOARD_SYNC"), buildPublicTvBoardPayload());
    return envelope(QStringLiteral("SNAPSHOT_SYNC"), _snapshotFor(entry.kind));
}

void LanMeshService::_enqueueClientFrame(QWebSocket* socket, const QString& frame)
{
    // Frames of one connection are handled one at a time, in arrival order, even when applying
    // one of them lets the event loop run.
    auto entry = _satellitesBySocket.find(socket);
    if (entry == _satellitesBySocket.end()) {
        kDebug("LanMeshServer") << "Dropping WS frame from unregistered socket";
        return;
    }
    entry->queue.append(frame);
    if (entry->busy)
        return;
    // While this is set, a nested call only appends its frame and returns. If B arrives while A is
    // being applied, B waits in the queue and the outer loop takes it once A is done.
    entry->busy = true;
    // Handling a frame may let the socket be destroyed, and the guard then turns null and ends the
    // loop.
    QPointer<QWebSocket> guard(socket);
    while (guard) {
        // The entry is looked up again on each turn, since handling the previous frame may have
        // changed the map and made the old iterator invalid.
        entry = _satellitesBySocket.find(socket);
        if (entry == _satellitesBySocket.end() || entry->queue.isEmpty())
            break;
        const QString next = entry->queue.takeFirst();
        _handleClientMessage(socket, next);
    }
    entry = _satellitesBySocket.find(socket);
    if (guard && entry != _satellitesBySocket.end())
        entry->busy = false;
}

void LanMeshService::_handleClientMessage(QWebSocket* socket, const QString& frame)
{
    // An exception escaping from here would skip the end of _enqueueClientFrame and leave the
    // connection marked busy, so its later frames would queue without being handled.
    try {
        bool ok = false;
        const QVariant parsed = JsonText::parse(frame.toUtf8(), &ok);
        if (!ok) {
            kWarning("LanMeshServer") << "Message parse error: not JSON";
            return;
        }
        // Valid JSON that is not an object, such as a bare list, is ignored without a log line.
        if (parsed.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap message = parsed.toMap();
        auto entry = _satellitesBySocket.find(socket);
        if (entry == _satellitesBySocket.end()) {
            kDebug("LanMeshServer") << "Dropping WS frame from unregistered socket";
            return;
        }
        // This comes before the event is examined, so a ping or a blocked event counts as a sign
        // of life too.
        entry->info = entry->info.copyWith(QDateTime::currentDateTime());
        const QString eventName = message.value(QStringLiteral("event")).toString();
        if (eventName == QLatin1String("PING")) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->sendTextMessage(QStringLiteral("{\"event\":\"PONG\"}"));
            return;
        }
        // The client's kind decides the answer, not the name it asked with: a TV browser asking
        // for SNAPSHOT_SYNC receives TV_BOARD_SYNC. Like PING, these requests are answered before
        // the list of allowed events is consulted.
        if (eventName == QLatin1String("SNAPSHOT_SYNC") || eventName == QLatin1String("TV_BOARD_SYNC")) {
            const ClientEntry copy = *entry;
            const QString answer = _firstFrameFor(copy);
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->sendTextMessage(answer);
            return;
        }
        if (!_isClientWsEventAllowed(*entry, eventName)) {
            kDebug("LanMeshServer") << "Blocked unauthorized WS event \"" + eventName + "\" from " + meshPeerKindCode(entry->kind) + " (" + entry->info.deviceId + ")";
            return;
        }
        QVariant payloadValue = message.value(QStringLiteral("payload"));
        // A tablet's or a kitchen screen's bump changes a status; a deletion rides on the same
        // event, and nothing but a till has an order to delete.
        if (entry->kind != MeshPeerKind::secondaryPos && payloadValue.typeId() == QMetaType::QVariantMap) {
            // The cleaned map replaces the original value, so the deletion key reaches neither the
            // master's own handling nor the relayed event.
            QVariantMap cleaned = payloadValue.toMap();
            if (cleaned.remove(QStringLiteral("deleted_order_id")) > 0)
                payloadValue = cleaned;
        }
        // A payload that is not an object becomes an empty map for applying, while payloadValue
        // keeps its original form for the relay.
        const QVariantMap payload = payloadValue.toMap();
        if (eventName == QLatin1String("STOCK_UPDATED"))
            _applyingRemoteStock = true;
        // The destructor clears the flag on each way out of this block, including the early
        // returns and an exception thrown while applying.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset {_applyingRemoteStock};
        const bool applied = _applyIncomingMeshEvent(eventName, payload);
        // Acknowledging comes before the test of applied, so a till resending what is already held
        // gets its answer whatever applying returned.
        if (eventName == QLatin1String("OPEN_TAB_UPDATED"))
            acknowledgeHeldCheck(database(), socket, payload);
        if (eventName == QLatin1String("KITCHEN_ORDER_NEW"))
            acknowledgeHeldKitchenOrder(database(), socket, payload);
        // A change the master could not store is dropped: relayed, the other stations would
        // show what the master does not hold.
        if (!applied) {
            kWarning("LanMeshServer") << "Not relayed, not stored on the master:" << eventName;
            return;
        }
        if (eventName == QLatin1String("KITCHEN_ORDER_BUMPED") && payloadValue.typeId() == QMetaType::QVariantMap) {
            // Relayed with what the others need to redraw without asking: the trimmed station,
            // the order's resulting status and the order itself.
            QVariantMap forwarded = payload;
            const QString station = payload.value(QStringLiteral("station")).toString().trimmed();
            // " grill " is relayed as "grill"; a blank station or any casing of "all" goes out
            // just as it came.
            if (!station.isEmpty() && station.toLower() != QLatin1String("all"))
                forwarded.insert(QStringLiteral("station"), station);
            const QString orderId = payload.value(QStringLiteral("order_id")).toString().trimmed();
            if (!orderId.isEmpty()) {
                // The order is read after the event was applied, so the status is the resulting
                // one and overwrites whatever the client sent under these keys. If the order is
                // not found, the event is still relayed without these additions.
                if (const std::optional<KitchenOrder> order = database().kitchen().getKitchenOrder(orderId)) {
                    forwarded.insert(QStringLiteral("order_status"), enumName(order->status));
                    forwarded.insert(QStringLiteral("order"), order->toNetworkMap());
                }
            }
            broadcastEvent(eventName, forwarded, socket);
            return;
        }
        broadcastEvent(eventName, payloadValue, socket);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Message parse error:" << error.what();
    }
}

bool LanMeshService::_isClientWsEventAllowed(const ClientEntry& entry, const QString& eventName) const
{
    if (eventName.isEmpty())
        return false;
    // A kind with no entry in the table yields an empty set, so its events are refused by default.
    return _acceptedClientEvents.value(entry.kind).contains(eventName);
}

// ----- calling boards --------------------------------------------------------------------------

std::optional<QString> LanMeshService::_buildSanitizedTvBrowserMessage(const QString& eventName, const QVariant& payload) const
{
    // These payloads pass through unfiltered, so whoever raises such an event must already have
    // limited it to what a public screen may show.
    if (eventName == QLatin1String("TV_BOARD_SYNC") || eventName == QLatin1String("SESSION_REVOKED"))
        return envelope(eventName, payload);
    // Only the listed keys are copied, in either spelling, and null values are left out. A new
    // identity field stays hidden from TV browsers until it is added here. A payload that is not
    // an object ends in nullopt below.
    if (eventName == QLatin1String("VISUAL_IDENTITY_UPDATED") && payload.typeId() == QMetaType::QVariantMap) {
        const QVariantMap source = payload.toMap();
        JsonText::OrderedObject kept;
        for (const char* key : {"brand_name", "brandName", "show_brand_name_under_logo", "showBrandNameUnderLogo", "logo_url", "logoUrl",
                 "primary_color_hex", "primaryColorHex", "secondary_color_hex", "secondaryColorHex", "tv_ticker_message", "tvTickerMessage"}) {
            const QVariant value = source.value(QLatin1String(key));
            if (value.isValid() && !value.isNull())
                kept.append({QLatin1String(key), value});
        }
        return envelope(eventName, QVariant::fromValue(kept));
    }
    // Status and refresh are fixed here and not copied from the payload; without usable order
    // fields, the message still goes out with these two.
    if (eventName == QLatin1String("KITCHEN_ORDER_RECALLED")) {
        const QVariantMap source = payload.toMap();
        JsonText::OrderedObject kept;
        for (const char* key : {"order_id", "order_number", "order_type"}) {
            const QVariant value = source.value(QLatin1String(key));
            if (value.isValid() && !value.isNull())
                kept.append({QLatin1String(key), value});
        }
        kept.append({QStringLiteral("status"), QStringLiteral("preparing")});
        kept.append({QStringLiteral("refresh"), true});
        return envelope(eventName, QVariant::fromValue(kept));
    }
    // The browser learns only that it should refresh: a new order with all its details goes out as
    // ORDER_CALLING_UPDATE with refresh set to true.
    if (eventName == QLatin1String("ORDER_CALLING_UPDATE") || eventName == QLatin1String("KITCHEN_ORDER_NEW") || eventName == QLatin1String("KITCHEN_ORDER_BUMPED"))
        return envelope(QStringLiteral("ORDER_CALLING_UPDATE"), QVariantMap {{QStringLiteral("refresh"), true}});
    // An event not named above has no form for a TV browser, so a new one stays withheld until a
    // case is added.
    return std::nullopt;
}

void LanMeshService::_broadcastTvBoardSyncToWebBrowsers()
{
    if (!_isServerRunning)
        return;
    QList<QWebSocket*> targets;
    for (QWebSocket* socket : std::as_const(_clients)) {
        const auto entry = _satellitesBySocket.constFind(socket);
        if (entry != _satellitesBySocket.constEnd() && entry->kind == MeshPeerKind::tvBrowser && socket->state() == QAbstractSocket::ConnectedState)
            targets << socket;
    }
    // Stopping here saves building the board when no TV browser is connected.
    if (targets.isEmpty())
        return;
    QString text;
    try {
        // The board is the same for all these browsers, so it is built and serialized once.
        text = envelope(QStringLiteral("TV_BOARD_SYNC"), buildPublicTvBoardPayload());
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Smart Web TV sync push failed:" << error.what();
        return;
    }
    for (QWebSocket* socket : targets) {
        // The state is tested again because a socket may have closed since the targets were
        // gathered.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->sendTextMessage(text);
    }
}
