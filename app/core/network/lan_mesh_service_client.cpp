/*
 * Keeps a till attached to its master and lets it call that master. startClient() takes a typed
 * address or listens for beacons; either way _connectWebSocket() first gets a lease,
 * _onLeaseReady() then opens the socket, and a lost connection is tried again through
 * _scheduleReconnect(). Received frames go to _onClientFrame(), frames that had to wait leave in
 * _flushClientOutbox(), and the HTTP calls to the lane procedures pass through _callMaster(),
 * which holds its caller in a local event loop. These paths share the lease, the device id,
 * _masterPort and the flags _clientStarted, _connecting and _clientConnected.
 */
#include "core/network/lan_mesh_service.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

#include <exception>
#include <memory>

#include "core/database/pos_database.h"
#include "core/database/shifts_store.h"
#include "core/database/sales_store.h"
#include "core/network/lane_master_calls.h"
#include "core/database/hospitality_store.h"
#include "core/platform/preference_store.h"
#include "core/services/secure_local_vault.h"
#include "core/services/station_settings.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

// The client half, on every station that is not the master: discovery, lease, one WebSocket,
// heartbeat, reconnection, the outbox, and the GET and POST calls of the lane procedures.
// The lease travels in the Authorization header only, never in an address.

namespace {

// Anything but a JSON object (an empty body, an array, an HTML error page) gives an empty map, so
// callers read missing keys as empty values and need no separate error path.
QVariantMap parseObject(const QByteArray& body)
{
    bool ok = false;
    const QVariant value = JsonText::parse(body, &ok);
    return ok && value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap {};
}

QString ipv4Text(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

// The code serves this run as soon as it is in memory; a vault that refuses the write costs only
// the copy a restart would read back.
void LanMeshService::setClientPairingCode(const QString& code)
{
    _clientPairingCode = code.trimmed();
    const VaultResult stored = vault().writeSecret(kClientPairingCodeKey, _clientPairingCode);
    if (!stored.success)
        kWarning("LanMeshClient") << "Pairing code kept for this run only:" << stored.message;
}

// An empty pairing code leaves the stored one in place, and a given address is used directly,
// without starting discovery. A second call does not replace a live or opening connection, since
// _connectWebSocket() returns early for both: call stopClient() first to move to another master.
void LanMeshService::startClient(const std::optional<QString>& givenMasterIp, const QString& pairingCode)
{
    if (!pairingCode.trimmed().isEmpty())
        setClientPairingCode(pairingCode);
    _clientStarted = true;
    // A refusal belongs to the attempt it answered; a new start is a new attempt.
    _lastLeaseRefusal.clear();
    QString trimmed = givenMasterIp.value_or(QString()).trimmed();
    // The master's hub shows and copies its address as "IP:port": typed so, the port is the
    // master's, not part of the host (which would leave the requests without one).
    _masterPort = _config.port;
    static const QRegularExpression withPort(QStringLiteral("^([^:\\s]+):(\\d{1,5})$"));
    if (const QRegularExpressionMatch match = withPort.match(trimmed); match.hasMatch()) {
        const int port = match.captured(2).toInt();
        if (port >= 1 && port <= 65535) {
            trimmed = match.captured(1);
            _masterPort = port;
        }
    }
    _configuredMasterIp = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    if (!_network)
        _network = new QNetworkAccessManager(this);
    _ensureClientIdentityLoaded();
    // Without this, a second start would leave two subscriptions and send each stock change twice.
    disconnect(_localStockSubscription);
    _localStockSubscription = connect(&database(), &PosDatabase::onStockUpdated, this, [this] {
        // A change that came from the master must not go back to it as news: _onClientFrame()
        // raises _applyingRemoteStock for that. With no live socket the notice is dropped, not put
        // in the outbox.
        if (_applyingRemoteStock || _stockForwardHolds > 0 || !_clientSocket || !_clientConnected)
            return;
        _clientSocket->sendTextMessage(QString::fromUtf8(JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("event"), QStringLiteral("STOCK_UPDATED")},
            {QStringLiteral("payload"), QVariantMap {
                {QStringLiteral("refreshCatalog"), true},
                {QStringLiteral("warehouseId"), _warehouseId()},
                {QStringLiteral("timestamp"), IsoDateTime::nowText()},
            }},
        }))));
    });
    if (_configuredMasterIp)
        _connectWebSocket(*_configuredMasterIp);
    else
        _startDiscovery();
    emit changed();
}

void LanMeshService::stopClient()
{
    // Lowered first, because _connectWebSocket(), _onLeaseReady() and _scheduleReconnect() test
    // it: a lease reply that arrives after the stop then opens nothing.
    _clientStarted = false;
    if (_reconnectTimer)
        _reconnectTimer->stop();
    if (_clientHeartbeatTimer)
        _clientHeartbeatTimer->stop();
    disconnect(_localStockSubscription);
    if (_discoverySocket) {
        _discoverySocket->close();
        _discoverySocket->deleteLater();
        _discoverySocket = nullptr;
    }
    if (QWebSocket* socket = _clientSocket.data()) {
        // Cutting the signals before close() keeps _onClientSocketGone() from treating a wanted
        // closure as a loss. deleteLater() allows for a stop called from one of the socket's own
        // signals.
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    _clientSocket.clear();
    // An opening still under way would otherwise go live after the stop.
    if (QWebSocket* opening = _openingSocket.data()) {
        opening->disconnect(this);
        opening->abort();
        opening->deleteLater();
    }
    _openingSocket.clear();
    const bool wasConnected = _clientConnected;
    _clientConnected = false;
    _connecting = false;
    _discoveredMasterIp.reset();
    if (wasConnected)
        emit changed();
}

void LanMeshService::_startDiscovery()
{
    if (_discoverySocket) {
        _discoverySocket->close();
        _discoverySocket->deleteLater();
    }
    _discoverySocket = new QUdpSocket(this);
    if (!_discoverySocket->bind(_config.discoveryBindAddress, _config.discoveryPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        kWarning("LanMeshClient") << "UDP client bind error:" << _discoverySocket->errorString();
        return;
    }
    connect(_discoverySocket, &QUdpSocket::readyRead, this, &LanMeshService::_onDiscoveryDatagram);
}

void LanMeshService::_onDiscoveryDatagram()
{
    // The pointer is tested at each turn, not once: changed() below can run a listener that stops
    // the client, which sets it to null.
    while (_discoverySocket && _discoverySocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = _discoverySocket->receiveDatagram(64 * 1024);
        bool ok = false;
        const QVariant value = JsonText::parse(datagram.data(), &ok);
        if (!ok || value.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap beacon = value.toMap();
        const QString service = beacon.value(QStringLiteral("service")).toString();
        if (service != QLatin1String("kavri_pos_mesh") && service != QLatin1String("morvel_pos_mesh"))
            continue;
        // A beacon without a usable port keeps the port in force. The value must be a JSON number
        // from 1 to 65535: 8080 is taken, while "8080" as a string, 0 or 70000 leave _masterPort
        // as it is.
        int beaconPort = _masterPort;
        const QVariant port = beacon.value(QStringLiteral("port"));
        if (port.typeId() == QMetaType::LongLong || port.typeId() == QMetaType::Double || port.typeId() == QMetaType::Int) {
            const qint64 number = static_cast<qint64>(port.toDouble());
            if (number > 0 && number <= 65535)
                beaconPort = static_cast<int>(number);
        }
        // The address is the packet's sender, not the ip field the beacon carries, so the till
        // answers where the master really spoke from.
        const QString address = ipv4Text(datagram.senderAddress());
        if (address.isEmpty())
            continue;
        // While connected, the master that holds this till is the only one followed: another
        // station beaconing (a fresh install is a master) would get the till's sales, refuse its
        // lease and make it forget its pairing code. A master that moves drops the connection.
        if (_clientConnected && (_discoveredMasterIp != address || beaconPort != _masterPort))
            continue;
        _masterPort = beaconPort;
        // While the till is not connected, even a beacon from a known address comes through here
        // and serves as a retry; _connecting keeps it from starting a second attempt beside one
        // under way.
        if (_discoveredMasterIp != address || !_clientConnected) {
            _discoveredMasterIp = address;
            kDebug("LanMeshClient") << "Discovered Master POS at " + address + u':' + QString::number(_masterPort);
            emit changed();
            _connectWebSocket(address);
        }
    }
}

// Can be repeated at no cost once both values are loaded. The id has to survive restarts, because
// the master issues leases to it and revokes by it: a new id at each start would look like a new
// device.
void LanMeshService::_ensureClientIdentityLoaded()
{
    const QString stored = preferences().getString(kClientDeviceIdKey).value_or(QString()).trimmed();
    if (!stored.isEmpty()) {
        _clientDeviceId = stored;
    } else if (_clientDeviceId.isEmpty()) {
        _clientDeviceId = QLatin1String(kSecondaryPosPrefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
        preferences().setString(kClientDeviceIdKey, _clientDeviceId);
    }
    if (!_clientLeaseToken || _clientLeaseToken->isEmpty()) {
        const QString lease = vault().readSecret(kClientLeaseKey, {kClientLeaseKey}).value_or(QString()).trimmed();
        if (!lease.isEmpty())
            _clientLeaseToken = lease;
    }
}

// Both copies must go: with only the memory cleared, _ensureClientIdentityLoaded() would read the
// same lease back from the vault at the next request.
void LanMeshService::_forgetClientLease()
{
    _clientLeaseToken.reset();
    vault().deleteSecret(kClientLeaseKey);
}

// Hands done a lease, or nullopt when none could be had. With a valid lease in hand done runs
// before this returns; otherwise it runs later, from the reply to /api/mesh/auth. Callers must
// cope with both orders.
void LanMeshService::_requestLease(const QString& host, int port, std::function<void(const std::optional<QString>&)> done)
{
    _ensureClientIdentityLoaded();
    if (_clientLeaseToken && !_clientLeaseToken->trimmed().isEmpty()) {
        const std::optional<LanLeaseToken> held = LanLeaseToken::decodeToken(*_clientLeaseToken);
        // This is the till's own reading of the lease; whether the master still accepts it is
        // learned only when it is used.
        if (held && held->isValidNow()) {
            done(_clientLeaseToken->trimmed());
            return;
        }
    }
    if (!_network)
        _network = new QNetworkAccessManager(this);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/api/mesh/auth"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Bounds the wait: a silent master ends in an aborted request whose finished signal still
    // arrives, so done is called and _connecting does not stay raised.
    request.setTransferTimeout(_config.connectTimeoutMs);
    QString name = _services.settings ? _services.settings->stationName().trimmed() : QString();
    if (name.isEmpty())
        name = QStringLiteral("Kavri POS Secondaire");
    QVariantMap body {
        {QStringLiteral("device_id"), _clientDeviceId},
        {QStringLiteral("device_name"), name},
        {QStringLiteral("app_type"), QStringLiteral("pos_secondary")},
    };
    if (_clientPairingCode.isEmpty())
        _clientPairingCode = vault().readSecret(kClientPairingCodeKey).value_or(QString()).trimmed();
    if (!_clientPairingCode.isEmpty())
        body.insert(QStringLiteral("pairing_code"), _clientPairingCode);
    QNetworkReply* reply = _network->post(request, JsonText::write(body));
    connect(reply, &QNetworkReply::finished, this, [this, reply, done] {
        reply->deleteLater();
        // When no answer came at all (no route, connection refused, timeout) the attribute is
        // missing and toInt() gives 0. That is not a refusal, so _lastLeaseRefusal and the pairing
        // code stay as they were.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) {
            kWarning("LanMeshClient") << "Secondary POS lease negotiation failed:" << reply->errorString();
            done(std::nullopt);
            return;
        }
        const QVariantMap answer = parseObject(reply->readAll());
        const QString lease = answer.value(QStringLiteral("lease_token")).toString().trimmed();
        if ((status != 200 && status != 201) || lease.isEmpty()) {
            const QString code = answer.value(QStringLiteral("error_code")).toString();
            kWarning("LanMeshClient") << "Secondary POS lease refused by the master (HTTP" << status << code + ")";
            _lastLeaseRefusal = answer.value(QStringLiteral("message")).toString();
            // A code the master refuses (a new one was drawn) is not offered again by every
            // reconnection: each try counted as a wrong code and kept the till's address locked
            // out, the new code typed on the card refused with it.
            if (code == QLatin1String("INVALID_PAIRING_CODE") || code == QLatin1String("PIN_LOCKED")) {
                // The vault copy goes too, since the next request would load it again from there.
                _clientPairingCode.clear();
                vault().deleteSecret(kClientPairingCodeKey);
            }
            done(std::nullopt);
            return;
        }
        _lastLeaseRefusal.clear();
        // Set before done runs, so that whatever done starts finds the new lease. If the vault
        // does not keep it, it still serves for this run.
        _clientLeaseToken = lease;
        vault().writeSecret(kClientLeaseKey, lease, {kClientLeaseKey});
        done(lease);
    });
}

// _connecting covers the whole attempt, from the lease request until the socket is open or has
// failed. Beacons, the reconnect timer and startClient() can all arrive here meanwhile, and the
// flag lets one attempt through.
void LanMeshService::_connectWebSocket(const QString& host)
{
    if (!_clientStarted)
        return;
    if ((_clientSocket && _clientSocket->state() == QAbstractSocket::ConnectedState) || _connecting)
        return;
    _connecting = true;
    _requestLease(host, _masterPort, [this, host](const std::optional<QString>& lease) { _onLeaseReady(host, lease); });
}

void LanMeshService::_onLeaseReady(const QString& host, const std::optional<QString>& lease)
{
    // A lease asked for before a stop, or for the master the till no longer follows.
    const std::optional<QString> following = masterIp();
    // Each way out before the socket opens must lower _connecting, or no later attempt would pass
    // _connectWebSocket().
    if (!_clientStarted || (following && !following->isEmpty() && *following != host)) {
        _connecting = false;
        return;
    }
    if (!lease || lease->isEmpty()) {
        _connecting = false;
        _clientConnected = false;
        emit changed();
        _scheduleReconnect();
        return;
    }
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(_masterPort);
    url.setPath(QStringLiteral("/ws"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("device_id"), _clientDeviceId);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + lease->toUtf8());
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Kept apart from _clientSocket until it is open: stopClient() can then abort it, while the
    // heartbeat and the outbox see only a socket that has connected.
    _openingSocket = socket;
    // The master answers the opening 401 when it does not know the lease (it is another master
    // now): the next attempt must ask for a new one rather than offer it again for ever.
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [socket](QAbstractSocket::SocketError) {
        // The property carries the reason over to _onClientSocketGone(), which runs on
        // disconnected. The space before 401 keeps a longer number such as 8401 from matching.
        if (socket->errorString().contains(QLatin1String(" 401")))
            socket->setProperty("leaseRefused", true);
    });
    // A child of the socket, so it is destroyed with it. Its abort() leads to disconnected and so
    // to _onClientSocketGone(), which lowers _connecting and schedules the next try.
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            socket->abort();
    });
    connect(socket, &QWebSocket::connected, this, [this, socket, timeout, host] {
        timeout->stop();
        if (_openingSocket == socket)
            _openingSocket.clear();
        if (!_clientStarted) {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            return;
        }
        _connecting = false;
        if (_clientSocket && _clientSocket != socket) {
            QWebSocket* previous = _clientSocket.data();
            previous->disconnect(this);
            previous->close();
            previous->deleteLater();
        }
        // Both must be set before the calls below: _heartbeatTick() and _flushClientOutbox() do
        // nothing without a socket and a raised _clientConnected.
        _clientSocket = socket;
        _clientConnected = true;
        _lastPongAt = QDateTime::currentDateTime();
        kDebug("LanMeshClient") << "Connected authenticated Secondary POS to Master at " + host + u':' + QString::number(_masterPort);
        emit changed();
        _startClientHeartbeat();
        _flushClientOutbox();
        // Not inside the socket's signal: the hand-over waits on its own requests.
        QTimer::singleShot(0, this, [this] { flushPendingMasterRelaySales(); });
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& frame) {
        if (socket == _clientSocket.data())
            _onClientFrame(frame);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { _onClientSocketGone(socket); });
    timeout->start(_config.connectTimeoutMs);
    socket->open(request);
}

// Reached both when the live socket closes and when an opening one fails. An empty _clientSocket
// means the second case, since a socket is put there only once it has connected.
void LanMeshService::_onClientSocketGone(QWebSocket* socket)
{
    socket->disconnect(this);
    socket->deleteLater();
    if (_clientSocket && _clientSocket.data() != socket)
        return; // a replaced socket: the live one is unaffected
    const bool opened = _clientSocket.data() == socket;
    _clientSocket.clear();
    if (_openingSocket == socket)
        _openingSocket.clear();
    if (!opened) {
        // The opening failed: the next attempt reads the stored lease again, unless the master
        // refused that lease.
        _connecting = false;
        if (socket->property("leaseRefused").toBool())
            _forgetClientLease();
        else
            _clientLeaseToken.reset();
    }
    if (_clientHeartbeatTimer)
        _clientHeartbeatTimer->stop();
    _clientConnected = false;
    emit changed();
    _scheduleReconnect();
}

// The pong time restarts at now; a value left from the connection before could make the first tick
// time out at once.
void LanMeshService::_startClientHeartbeat()
{
    if (!_clientHeartbeatTimer) {
        _clientHeartbeatTimer = new QTimer(this);
        connect(_clientHeartbeatTimer, &QTimer::timeout, this, &LanMeshService::_heartbeatTick);
    }
    _lastPongAt = QDateTime::currentDateTime();
    _clientHeartbeatTimer->start(_config.heartbeatIntervalMs);
}

// One tick both judges the silence and sends the next PING. With an interval of 5000 ms, a timeout
// of 15000 ms and no PONG at all, the ticks at 5 and 10 s send a PING and the one at 15 s gives
// the socket up, because 15000 is not below 15000.
void LanMeshService::_heartbeatTick()
{
    if (!_clientConnected || !_clientSocket)
        return;
    if (!_lastPongAt || _lastPongAt->msecsTo(QDateTime::currentDateTime()) < _config.heartbeatTimeoutMs) {
        if (_clientSocket->sendTextMessage(QStringLiteral("{\"event\":\"PING\"}")) <= 0) {
            _clientConnected = false;
            emit changed();
            _scheduleReconnect();
        }
        return;
    }
    kWarning("LanMeshClient") << "Heartbeat timeout — reconnecting to Master POS";
    QWebSocket* socket = _clientSocket.data();
    // The pointer is emptied and the signals are cut before abort(), so _onClientSocketGone() does
    // not run as well. close() would wait for a closing handshake from a master that has stopped
    // answering.
    _clientSocket.clear();
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (_clientHeartbeatTimer)
        _clientHeartbeatTimer->stop();
    _clientConnected = false;
    emit changed();
    _scheduleReconnect();
}

// start() on a running timer begins the delay again, so several losses in a row end in one
// attempt. The address is read when the timer fires, so a master discovered meanwhile is the one
// tried.
void LanMeshService::_scheduleReconnect()
{
    if (!_clientStarted)
        return;
    if (!_reconnectTimer) {
        _reconnectTimer = new QTimer(this);
        _reconnectTimer->setSingleShot(true);
        connect(_reconnectTimer, &QTimer::timeout, this, [this] {
            const std::optional<QString> address = masterIp();
            if (address && !address->isEmpty() && !_clientConnected)
                _connectWebSocket(*address);
        });
    }
    _reconnectTimer->start(_config.reconnectDelayMs);
}

void LanMeshService::_flushClientOutbox()
{
    if (!_clientSocket || !_clientConnected || _clientOutbox.isEmpty())
        return;
    const QStringList pending = _clientOutbox;
    _clientOutbox.clear();
    for (const QString& text : pending) {
        // sendTextMessage() returns bytes, so its result is compared with the UTF-8 size: "Café"
        // has 4 characters but 5 bytes. What was not taken whole goes back to the outbox for a
        // later flush.
        if (!_clientSocket || _clientSocket->state() != QAbstractSocket::ConnectedState || _clientSocket->sendTextMessage(text) != text.toUtf8().size())
            _clientOutbox.append(text);
    }
    // The master's snapshot at connection was taken before it read what this till did offline,
    // and replaced this till's newer checks with older ones. Asked again after them, it comes
    // back with them (the master reads one till's frames in order).
    if (_clientOutbox.size() < pending.size())
        requestSnapshotSync();
}

void LanMeshService::_onClientFrame(const QString& frame)
{
    bool ok = false;
    const QVariant value = JsonText::parse(frame.toUtf8(), &ok);
    if (!ok || value.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap message = value.toMap();
    const QString eventName = message.value(QStringLiteral("event")).toString();
    if (eventName == QLatin1String("PONG")) {
        _lastPongAt = QDateTime::currentDateTime();
        return;
    }
    if (eventName.isEmpty())
        return;
    try {
        const bool stock = eventName == QLatin1String("STOCK_UPDATED");
        if (stock)
            _applyingRemoteStock = true;
        // Lowers the flag on every way out, an exception included; left raised, it would silence
        // this till's own stock notices from then on. active keeps a frame of another kind from
        // lowering a flag it did not raise.
        struct Reset {
            bool& flag;
            bool active;
            ~Reset()
            {
                if (active)
                    flag = false;
            }
        } reset {_applyingRemoteStock, stock};
        _applyIncomingMeshEvent(eventName, message.value(QStringLiteral("payload")).toMap());
    } catch (const std::exception& error) {
        kWarning("LanMeshClient") << "Error applying" << eventName << "from the master:" << error.what();
    }
}

// True has two meanings. Over the socket it says that the request was sent, and the snapshot comes
// later as a frame; over HTTP, used when the socket cannot take it, the snapshot has already been
// applied on return.
bool LanMeshService::requestSnapshotSync()
{
    if (_clientSocket && _clientConnected && _clientSocket->state() == QAbstractSocket::ConnectedState) {
        const QString text = QString::fromUtf8(JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("event"), QStringLiteral("SNAPSHOT_SYNC")},
            {QStringLiteral("timestamp"), IsoDateTime::nowText()},
        })));
        if (_clientSocket->sendTextMessage(text) == text.toUtf8().size())
            return true;
    }
    const std::optional<MasterReply> reply = getFromMasterApi(QStringLiteral("/api/snapshot"));
    if (!reply || reply->statusCode != 200 || reply->body.value(QStringLiteral("snapshot")).typeId() != QMetaType::QVariantMap)
        return false;
    try {
        database().hospitality().applyMeshSnapshot(reply->body.value(QStringLiteral("snapshot")).toMap());
        return true;
    } catch (const std::exception& error) {
        kWarning("LanMeshClient") << "Snapshot HTTP pull failed:" << error.what();
        return false;
    }
}

std::optional<LanMeshService::MasterReply> LanMeshService::getFromMasterApi(const QString& path)
{
    return _callMaster("GET", path, nullptr, QString());
}

std::optional<LanMeshService::MasterReply> LanMeshService::deleteOnMasterApi(const QString& path)
{
    return _callMaster("DELETE", path, nullptr, QString());
}

std::optional<LanMeshService::MasterReply> LanMeshService::postToMasterApi(const QString& path, const QVariantMap& body, const QString& idempotencyKey)
{
    return _callMaster("POST", path, &body, idempotencyKey);
}

// Returns nullopt when there is no master address, no lease or no HTTP answer; a refusal such as
// 403 or 500 comes back as a MasterReply with its status. After a broken connection nullopt does
// not prove that the master did nothing. Timers and sockets keep running during the wait, so state
// may have changed on return.
std::optional<LanMeshService::MasterReply> LanMeshService::_callMaster(const QByteArray& method, const QString& path, const QVariantMap* body, const QString& idempotencyKey)
{
    const std::optional<QString> address = masterIp();
    if (!address || address->isEmpty())
        return std::nullopt;
    // A lease the master no longer knows (a till promoted after the master died signs with
    // another secret) is refused before anything is done: it is dropped and the call made once
    // more with a new one, so that the till does not stay cut off until the old lease runs out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<QString> lease;
        {
            QEventLoop loop;
            bool finished = false;
            _requestLease(*address, _masterPort, [&](const std::optional<QString>& obtained) {
                lease = obtained;
                finished = true;
                loop.quit();
            });
            // With a valid lease the callback has already run, and its quit() came before any
            // exec(): entering the loop then would wait for a signal that is past. The callback
            // writes to locals by reference, which holds because this block does not end before it
            // has run.
            if (!finished)
                loop.exec();
        }
        if (!lease)
            return std::nullopt;
        if (!_network)
            _network = new QNetworkAccessManager(this);
        QUrl url(QStringLiteral("http://placeholder") + path);
        url.setHost(*address);
        url.setPort(_masterPort);
        QNetworkRequest request(url);
        request.setRawHeader("authorization", "Bearer " + lease->toUtf8());
        request.setTransferTimeout(_config.requestTimeoutMs);
        QNetworkReply* reply = nullptr;
        if (method == "POST") {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            // The key belongs to the operation, not to the try: a second attempt after a refused
            // lease carries the same one.
            if (!idempotencyKey.trimmed().isEmpty())
                request.setRawHeader("X-Idempotency-Key", idempotencyKey.trimmed().toUtf8());
            reply = _network->post(request, JsonText::write(body ? *body : QVariantMap {}));
        } else if (method == "DELETE") {
            reply = _network->deleteResource(request);
        } else {
            reply = _network->get(request);
        }
        // The reply is released through deleteLater() on each return below and at the end of each
        // attempt.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });
        if (!reply->isFinished()) {
            QEventLoop loop;
            connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) {
            kWarning("LanMeshClient") << QString::fromLatin1(method) + u' ' + url.path() + QStringLiteral(" failed: ") + reply->errorString();
            return std::nullopt;
        }
        MasterReply answer {parseObject(reply->readAll()), status};
        // Only a 401 with INVALID_LEASE is worth a second try. A missing token, a revoked device
        // (403) or a refusal by the route itself would meet the same answer again and is returned
        // as it is.
        const bool leaseRefused = status == 401 && answer.body.value(QStringLiteral("error_code")).toString() == QLatin1String("INVALID_LEASE");
        if (!leaseRefused || attempt > 0)
            return answer;
        kWarning("LanMeshClient") << "The master refused the lease held; asking for a new one";
        _forgetClientLease();
    }
    return std::nullopt;
}

// Returns how many sales the master took in this pass. A station whose own server runs has no
// master to hand them to and returns 0.
int LanMeshService::flushPendingMasterRelaySales()
{
    if (_isServerRunning)
        return 0;
    if (_flushingRelaySales) {
        // Asked again meanwhile (a new sale, a new connection): one more pass follows this one.
        _relayFlushRequested = true;
        return 0;
    }
    _flushingRelaySales = true;
    _relayFlushRequested = false;
    // Runs on every return and after an exception, so the flag cannot stay raised and block later
    // passes. The extra pass is queued on the event loop rather than called here, where it would
    // nest inside the pass that is ending.
    struct Done {
        LanMeshService* mesh;
        ~Done()
        {
            mesh->_flushingRelaySales = false;
            if (mesh->_relayFlushRequested) {
                mesh->_relayFlushRequested = false;
                QTimer::singleShot(0, mesh, [mesh = mesh] { mesh->flushPendingMasterRelaySales(); });
            }
        }
    } done {this};
    int accepted = 0;
    try {
        PosDatabase& db = database();
        const QList<SaleOrder> pending = db.sales().getPendingMasterRelaySales();
        if (pending.isEmpty())
            return 0;
        const std::optional<Shift> shift = db.shifts().getActiveShift();
        for (const SaleOrder& sale : pending) {
            // The first sale not taken ends the pass, and the ones after it are left for a later
            // call. With three pending and the second refused, the result is 1.
            if (!LaneMasterCalls::submitSaleToMaster(*this, db, sale, shift))
                break;
            ++accepted;
        }
    } catch (const std::exception& error) {
        kWarning("LanMeshClient") << "Pending sales hand-over stopped:" << error.what();
    }
    if (accepted > 0)
        kDebug("LanMeshClient") << "Handed over" << accepted << "pending sale(s) to the Master POS";
    return accepted;
}
