#pragma once

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

#include "core/database/pin_lockout_status.h"
#include "core/network/mesh_http.h"
#include "core/network/mesh_peer_kind.h"
#include "models/media_asset_ref.h"
#include "models/satellite_mesh_models.h"

class HardwareIdService;
class MeshHttpServer;
class PosDatabase;
class PreferenceStore;
class QNetworkAccessManager;
class QTimer;
class QUdpSocket;
class QWebSocket;
class SecureLocalVault;
class StationSettings;

// One route of the master's HTTP table. Handlers of later features register theirs with
// LanMeshService::registerRoute; the table is walked in registration order, first match wins.
struct MeshRoute {
    enum class Access {
        open,   // no credential (or the handler checks its own)
        lease,  // a valid, non-revoked lease in the Authorization header
    };
    QString name;
    QList<QByteArray> methods;
    std::function<bool(const QString& path)> matches;
    Access access = Access::lease;
    // Kinds of device whose lease may use the route; empty: every kind.
    MeshPeerKinds allowedKinds;
    std::function<MeshHttpResponse(const MeshHttpRequest&, const std::optional<LanLeaseToken>&)> handler;

    static std::function<bool(const QString&)> exact(const QStringList& paths);
    static std::function<bool(const QString&)> prefix(const QString& begin);
    static std::function<bool(const QString&)> between(const QString& begin, const QString& end);
};

// The station's one store-network object. On the master station it runs the HTTP and WebSocket
// endpoint, the discovery beacon and the registry of connected satellites; on every other
// station it is the client of the master (finds it, obtains a lease, keeps one WebSocket,
// heartbeats, reconnects and replays what could not be sent).
//
// Threading: lives on the UI thread. broadcastEvent may be called from any thread (it is then
// handed to the object's thread); everything else is called on the object's thread. It never
// throws towards its callers for network reasons. No secret (mesh secret, lease, pairing code,
// TV token) is ever logged.
class LanMeshService : public QObject {
    Q_OBJECT

public:
    // Every address, port and delay that is fixed in the shop can be overridden, so that tests
    // run a master and its stations side by side on 127.0.0.1 with free ports.
    struct Config {
        QHostAddress listenAddress = QHostAddress::AnyIPv4;
        quint16 port = 8089;
        QHostAddress beaconAddress = QHostAddress::Broadcast;
        quint16 beaconPort = 8090;
        QHostAddress discoveryBindAddress = QHostAddress::AnyIPv4;
        quint16 discoveryPort = 8090;
        int beaconIntervalMs = 3000;
        int heartbeatIntervalMs = 15'000;
        int heartbeatTimeoutMs = 36'000;
        int reconnectDelayMs = 5000;
        int connectTimeoutMs = 4000;
        int requestTimeoutMs = 5000;
        int outboxLimit = 200;
        QString documentsDir; // media folders; empty: the user's documents folder
    };

    // Collaborators: the database, the preferences and the vault are required (the constructor
    // throws std::invalid_argument without them); without settings the built-in values hold.
    // The default constructor is the process's service, on the process's own.
    struct Services {
        PosDatabase* database = nullptr;
        PreferenceStore* preferences = nullptr;
        SecureLocalVault* vault = nullptr;
        StationSettings* settings = nullptr;
        HardwareIdService* hardwareId = nullptr;
        QString appVersion;
        qint64 buildNumber = 0;
    };

    // Preference keys and vault names.
    static const QString kSecretKey;            // "kavri_mesh_secret_v2" (vault)
    static const QString kPairingCodeKey;       // "kavri_mesh_pairing_code_v2"
    static const QString kRequirePairingKey;    // "kavri_mesh_require_pairing_v2"
    static const QString kRevokedDevicesKey;    // "kavri_mesh_revoked_devices_v2"
    static const QString kClientDeviceIdKey;    // "kavri_mesh_client_device_id_v2"
    static const QString kClientLeaseKey;       // "kavri_mesh_client_lease_token_v2" (vault)
    static const QString kClientPairingCodeKey; // "kavri_mesh_client_pairing_code_v2" (vault)
    static const QString kPortKey;              // "kavri_mesh_port"
    static const QString kBeaconAddressKey;     // "kavri_mesh_beacon_address"
    // Fixed labels of the derived credentials (TV token, local stock key, stock relay token).
    static const QString kTvTokenLabel;
    static const QString kLoopbackAuthPrefix;
    static const QString kRelayTokenPrefix;

    static LanMeshService& instance();

    explicit LanMeshService(QObject* parent = nullptr);
    LanMeshService(Services services, Config config, QObject* parent = nullptr);
    ~LanMeshService() override;

    // The port and beacon target stored in the preferences, over the built-in defaults.
    static Config configFromPreferences(PreferenceStore& preferences, Config base);
    Config config() const { return _config; }
    void setConfig(const Config& config) { _config = config; }

    // ----- state read by the screens ---------------------------------------------------------
    bool isServerRunning() const { return _isServerRunning; }
    bool isClientConnected() const { return _clientConnected; }
    std::optional<QString> localIp() const { return _localIp; }
    QString pairingCode() const { return _pairingCode; }
    bool pairingCodeRequired() const { return _pairingCodeRequired; }
    int activePort() const;
    std::optional<QString> masterIp() const;
    int masterPort() const { return _masterPort; }
    QList<ConnectedSatelliteInfo> connectedSatellites() const;
    QStringList revokedDeviceIds() const { return _revokedDeviceIds; }
    int clientCount() const { return _clients.size(); }
    QStringList clientOutbox() const { return _clientOutbox; }
    QString clientDeviceId() const { return _clientDeviceId; }

    // ----- master ----------------------------------------------------------------------------
    void startMasterServer();
    void stopMasterServer();
    void registerRoute(MeshRoute route);
    void revokeSatellite(const QString& deviceId);
    void unrevokeSatellite(const QString& deviceId);
    void setRequirePairingCode(bool required);
    QString regeneratePairingCode();
    void broadcastSettingsSnapshot();
    void broadcastCatalogRefreshToLanes();
    QString smartTvToken() const;
    QString smartTvBrowserUrl() const;
    QVariantMap buildEnrichedSnapshot();
    // The snapshot sent after a change already stored: one that cannot be built is logged, never
    // a reason to tell the change failed (its sender would make it again).
    void broadcastSnapshotAfter(const char* change);
    QVariantMap buildPublicTvBoardPayload();
    std::vector<MediaAssetRef> buildMediaManifest(const std::optional<QVariantMap>& snapshot);
    // The manifest as sent to satellites: name, digest, size and download address only; the
    // master's own file path never leaves the master.
    static QVariantList mediaManifestForWire(const std::vector<MediaAssetRef>& manifest);
    void broadcastVisualIdentity();
    // Who receives an event on the master; events not listed go to tills, kitchen screens and
    // waiter tablets only. Later features add their own events here.
    void setEventAudience(const QString& eventName, const MeshPeerKinds& kinds);
    // Events a client may send over its WebSocket, by kind.
    void setAcceptedClientEvents(MeshPeerKind kind, const QStringList& events);

    // ----- client ----------------------------------------------------------------------------
    // `pairingCode` is the code the operator typed (needed when the master requires pairing).
    void startClient(const std::optional<QString>& masterIp, const QString& pairingCode = QString());
    void stopClient();
    // Kept in the vault, so that the lease can be renewed after its 24 hours without asking
    // the operator again (until the master draws a new code).
    void setClientPairingCode(const QString& code);
    // The master's French reason for the last refused lease (wrong pairing code, revoked...).
    QString lastLeaseRefusal() const { return _lastLeaseRefusal; }
    // Fills the collaborators left empty: the given settings and the station identity.
    void useProcessServices(StationSettings& settings);
    bool requestSnapshotSync();
    struct MasterReply {
        QVariantMap body;
        int statusCode = 0;
    };
    // The offline result is none. Waits (with a local event loop) at most the request timeout.
    std::optional<MasterReply> getFromMasterApi(const QString& path);
    std::optional<MasterReply> postToMasterApi(const QString& path, const QVariantMap& body, const QString& idempotencyKey = QString());
    std::optional<MasterReply> deleteOnMasterApi(const QString& path);
    // Hands the sales this till made while the master was away ("pending_master", oldest first)
    // to the master one at a time, and stops at the first one it does not accept; returns how
    // many it accepted. The master stores each sale once by its id, so a sale sent again after
    // a lost answer is not counted twice. Started after every connection and every lane sale;
    // 0 on the master, and 0 while a hand-over runs (which then makes one more pass). Waits on
    // local event loops, each request bounded.
    int flushPendingMasterRelaySales();

    // ----- both ------------------------------------------------------------------------------
    // Sends one event to the other stations. `sender` is given only when relaying a frame
    // received from that socket, so that it does not go back to its author.
    void broadcastEvent(const QString& eventName, const QVariant& payload, QObject* sender = nullptr);
    // Replaces how a received event is applied to this station's database (later features).
    // Answers false when the event's write failed: the master then does not relay it.
    using EventApplier = std::function<bool(const QString& eventName, const QVariantMap& payload, bool onMaster)>;
    void setEventApplier(EventApplier applier) { _eventApplier = std::move(applier); }
    // The database delivers its change notifications after the write, from the event loop.
    // Until those already fired are delivered, the forwarders of local stock (every station) and
    // sold-out changes (the master) take them for changes received from the network and send
    // nothing, so a received change never goes back out and two stations never echo each other.
    void holdChangeForwarding(bool stock, bool soldOut);

    // ----- helpers shared by route handlers ---------------------------------------------------
    static bool _constantTimeEquals(const QString& a, const QString& b);
    static bool _isSafeMediaFilename(const QString& name);
    static bool _isLoopbackAddress(const QString& address);
    static QString _mimeTypeForFilename(const QString& name);
    // Empty body or white space: an empty object; anything but a JSON object: none.
    static std::optional<QVariantMap> _readJsonBody(const MeshHttpRequest& request);
    static std::optional<QString> _extractIdempotencyKey(const MeshHttpRequest& request, const QVariantMap& body);
    std::optional<MeshHttpResponse> _tryReplayIdempotentResponse(const QString& key, const QString& deviceId, const QString& route);
    // Keeps the answer of a request whose writes are done, for its retries under `key`; a failure
    // to keep it is logged, never answered: the caller is told what was done.
    void _keepIdempotentResponse(const QString& key, const QVariant& answer, const QString& deviceId, const QString& route);
    static MeshHttpResponse _sendPinLockedResponse(const std::optional<QDateTime>& lockedUntil);
    // The same answer for a scope the lockout store found locked.
    static MeshHttpResponse _sendPinLockedResponse(const PinLockoutStatus& status);
    static QString _pinLockoutScopeForRequest(const MeshHttpRequest& request);
    std::optional<LanLeaseToken> _decodeAndVerifyLease(const QString& text) const;
    bool _verifyTvToken(const QString& text) const;
    static QString _generateSixDigitPin();
    static QString _generateHexSecret();
    // The bearer credential of the Authorization header (empty when none).
    static QString bearerCredential(const MeshHttpRequest& request);
    PosDatabase& database() const;
    // The station's settings as handed at start-up; none in a service built without them.
    StationSettings* stationSettings() const { return _services.settings; }
    // The preference store the service was given (the process's when none).
    PreferenceStore& preferenceStore() const { return preferences(); }

signals:
    void changed();
    // Every event this station received and applied (after the built-in apply step).
    void meshEventReceived(const QString& eventName, const QVariantMap& payload);

private:
    struct ClientEntry {
        ConnectedSatelliteInfo info;
        MeshPeerKind kind = MeshPeerKind::kds;
        QStringList queue;   // frames waiting their turn
        bool busy = false;
    };

    // master
    void _ensureSecurityInitialized();
    void _detectLocalIp();
    void _sendUdpBeacon();
    void _registerBuiltInRoutes();
    MeshHttpResponse _handleHttpRequest(const MeshHttpRequest& request);
    MeshHttpResponse _withCors(MeshHttpResponse response, const MeshHttpRequest& request) const;
    std::optional<MeshHttpResponse> _verifyBearerLease(const MeshHttpRequest& request, std::optional<LanLeaseToken>& lease) const;
    QVariant _statusDocument() const;
    MeshHttpResponse _handleSatelliteAuth(const MeshHttpRequest& request);
    MeshHttpResponse _handleSnapshotRequest(const MeshHttpRequest& request, const LanLeaseToken& lease);
    MeshHttpResponse _handleSmartTvHtml(const MeshHttpRequest& request);
    MeshHttpResponse _handleTvBoardRequest(const MeshHttpRequest& request);
    MeshHttpResponse _handleMediaDownload(const MeshHttpRequest& request, const QString& encodedName);
    MeshHttpResponse _handleStockUpdate(const MeshHttpRequest& request);
    bool _authenticateStockUpdateRequest(const MeshHttpRequest& request) const;
    std::optional<QString> _resolveAllowlistedMediaFile(const QString& name);
    std::optional<MeshHttpResponse> _handleWebSocketUpgrade(const MeshHttpRequest& request);
    void _onWebSocketConnected(QWebSocket* socket, const MeshHttpRequest& request);
    void _removeSocket(QWebSocket* socket);
    void _enqueueClientFrame(QWebSocket* socket, const QString& frame);
    void _handleClientMessage(QWebSocket* socket, const QString& frame);
    bool _isClientWsEventAllowed(const ClientEntry& entry, const QString& eventName) const;
    bool _kindReceives(MeshPeerKind kind, const QString& eventName) const;
    QString _firstFrameFor(const ClientEntry& entry);
    QVariantMap _snapshotFor(MeshPeerKind kind);
    // A snapshot as the customer-facing screens (kiosks, calling boards) may see it.
    static QVariantMap _withoutTableChecks(QVariantMap snapshot);
    std::optional<QString> _buildSanitizedTvBrowserMessage(const QString& eventName, const QVariant& payload) const;
    void _broadcastTvBoardSyncToWebBrowsers();
    QString _resolvePublishedImage(const std::optional<QString>& path, const std::vector<MediaAssetRef>& manifest) const;
    void _storeRevoked();

    // client
    void _startDiscovery();
    void _onDiscoveryDatagram();
    void _ensureClientIdentityLoaded();
    // The master no longer knows the lease held (a new master after a failover, a new secret): it
    // is dropped, here and in the vault, so that the next attempt asks for one.
    void _forgetClientLease();
    void _requestLease(const QString& host, int port, std::function<void(const std::optional<QString>&)> done);
    void _connectWebSocket(const QString& host);
    void _onLeaseReady(const QString& host, const std::optional<QString>& lease);
    void _onClientSocketGone(QWebSocket* socket);
    void _startClientHeartbeat();
    void _heartbeatTick();
    void _scheduleReconnect();
    void _flushClientOutbox();
    void _onClientFrame(const QString& frame);
    std::optional<MasterReply> _callMaster(const QByteArray& method, const QString& path, const QVariantMap* body, const QString& idempotencyKey);
    void _keepInOutbox(const QString& text);

    // both
    // False when the event's write failed (see EventApplier).
    bool _applyIncomingMeshEvent(const QString& eventName, const QVariantMap& payload);
    void _broadcastOnThread(const QString& eventName, const QVariant& payload, QObject* sender);
    QString _brandName() const;
    QString _currencySymbol() const;
    QString _tenantSlug() const;
    qint64 _warehouseId() const;
    QString _documentsDir() const;
    PreferenceStore& preferences() const;
    SecureLocalVault& vault() const;

    Services _services;
    Config _config;
    EventApplier _eventApplier;

    // master state
    MeshHttpServer* _server = nullptr;
    QUdpSocket* _beaconSocket = nullptr;
    QTimer* _beaconTimer = nullptr;
    QList<QMetaObject::Connection> _masterSubscriptions;
    bool _applyingRemoteStock = false;
    bool _applyingRemote86 = false;
    int _stockForwardHolds = 0;
    int _soldOutForwardHolds = 0;
    QList<QWebSocket*> _clients;
    QHash<QWebSocket*, ClientEntry> _satellitesBySocket;
    // Admitted upgrades waiting for their WebSocket, by peer address and port.
    QHash<QString, ClientEntry> _pendingEntries;
    QList<QString> _pendingOrder; // bounds the table when handshakes never complete
    QList<QWebSocket*> _registrationOrder;
    QSet<QWebSocket*> _secondaryPosSockets;
    QStringList _revokedDeviceIds;
    QHash<QString, QString> _mediaAllowlist;
    struct CachedMediaHash {
        qint64 modifiedMs = 0;
        qint64 size = 0;
        QString sha256;
    };
    QHash<QString, CachedMediaHash> _mediaHashCache;
    bool _isServerRunning = false;
    std::optional<QString> _localIp;
    QString _meshSecret;
    QString _pairingCode;
    bool _pairingCodeRequired = true;
    std::optional<QString> _tvPageCache;
    QString _masterHwid;
    QHash<QString, MeshPeerKinds> _eventAudience;
    QHash<MeshPeerKind, QSet<QString>> _acceptedClientEvents;
    std::vector<MeshRoute> _routes;

    // client state
    bool _clientStarted = false;
    std::optional<QString> _configuredMasterIp;
    std::optional<QString> _discoveredMasterIp;
    int _masterPort = 8089;
    QString _clientDeviceId;
    std::optional<QString> _clientLeaseToken;
    QString _clientPairingCode;
    QString _lastLeaseRefusal;
    QPointer<QWebSocket> _clientSocket;
    // The socket being opened, not yet live: stopping the client aborts it.
    QPointer<QWebSocket> _openingSocket;
    bool _clientConnected = false;
    bool _connecting = false;
    bool _flushingRelaySales = false;
    bool _relayFlushRequested = false;
    std::optional<QDateTime> _lastPongAt;
    QTimer* _clientHeartbeatTimer = nullptr;
    QTimer* _reconnectTimer = nullptr;
    QUdpSocket* _discoverySocket = nullptr;
    QMetaObject::Connection _localStockSubscription;
    QStringList _clientOutbox;
    QNetworkAccessManager* _network = nullptr;
};
