/*
 * Builds complete stations on the loopback address and gives tests raw HTTP and WebSocket clients
 * to talk to them. A station wires its preferences, vault and database into one store-network
 * object, and starting it as master yields the port that the request helpers, the WebSocket peer
 * and a till's configuration take. A lease obtained over HTTP is then sent as a bearer header by
 * later requests. The waits run the Qt event loop, so a master living in the same thread can
 * answer while its client waits.
 */
#pragma once

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QWebSocket>

#include <memory>

#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_channel_handler.h"
#include "core/platform/preference_store.h"
#include "core/services/preference_store_access.h"
#include "core/services/secure_local_vault.h"
#include "models/kitchen_order.h"
#include "utils/json_text.h"

// One station of the shop: its own folder, preference file, vault, database and store-network
// object, talking over 127.0.0.1 only.
struct MeshStation {
    // Declared first so that it is destroyed last: the files of the preferences, vault and
    // database live in this folder.
    QTemporaryDir dir;
    PlatformChannels channels;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<PreferenceStoreAccess> access;
    std::unique_ptr<SecureLocalVault> vault;
    std::unique_ptr<PosDatabase> db;
    std::unique_ptr<LanMeshService> mesh;

    explicit MeshStation(LanMeshService::Config config = fastConfig())
    {
        channels.registerDefault(QStringLiteral("com.kavri.pos/preferences"),
            std::make_unique<PreferenceChannelHandler>(dir.filePath(QStringLiteral("prefs.json"))));
        store = std::make_unique<PreferenceStore>(channels);
        access = std::make_unique<PreferenceStoreAccess>(*store);
        vault = std::make_unique<SecureLocalVault>(*access, SecureLocalVault::Options {dir.filePath(QStringLiteral("vault")), true});
        db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("station.db")));
        *db->writer();
        // Set here and not by the caller, because the folder exists only once the station does;
        // this is why the configuration is taken by value.
        config.documentsDir = dir.filePath(QStringLiteral("Documents"));
        LanMeshService::Services services;
        // These are raw pointers. The station keeps ownership, so the three objects must outlive
        // the network object.
        services.database = db.get();
        services.preferences = store.get();
        services.vault = vault.get();
        services.appVersion = QStringLiteral("1.0.0");
        mesh = std::make_unique<LanMeshService>(services, config);
    }
    ~MeshStation()
    {
        // The network object goes before the database, preferences and vault it points to, even if
        // the order of the fields changes.
        mesh.reset();
    }

    static LanMeshService::Config fastConfig()
    {
        LanMeshService::Config config;
        config.listenAddress = QHostAddress::LocalHost;
        // Port 0 lets the system pick a free port; startMaster reads the real one back from
        // activePort.
        config.port = 0;
        config.beaconAddress = QHostAddress::LocalHost;
        // Beacons go to the same port this configuration listens on for discovery, and each call
        // asks for a port of its own.
        config.beaconPort = freeUdpPort();
        config.discoveryBindAddress = QHostAddress::LocalHost;
        config.discoveryPort = config.beaconPort;
        config.beaconIntervalMs = 200;
        config.reconnectDelayMs = 100;
        config.connectTimeoutMs = 2000;
        config.requestTimeoutMs = 2000;
        return config;
    }

    static quint16 freeUdpPort()
    {
        // The socket closes on return, which frees the port for the station to bind.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    }

    // Starts as master, pairing switched off unless asked for.
    quint16 startMaster(bool requirePairing = false)
    {
        // Written before the start, so the server comes up with the pairing rule already in place.
        store->setBool(LanMeshService::kRequirePairingKey, requirePairing);
        mesh->startMasterServer();
        EXPECT_TRUE(mesh->isServerRunning());
        return static_cast<quint16>(mesh->activePort());
    }

    // Starts as master and keeps the port it got, so that a restart listens where its tills look.
    quint16 startMasterOnItsPort()
    {
        const quint16 port = startMaster();
        LanMeshService::Config kept = mesh->config();
        // With port 0 kept, a restart could be given a different port.
        kept.port = port;
        mesh->setConfig(kept);
        return port;
    }

    // The configuration of a till whose master listens on `port`.
    static LanMeshService::Config tillOf(quint16 port)
    {
        LanMeshService::Config config = fastConfig();
        config.port = port;
        return config;
    }
};

// A status of 0 means that no status line was read, for example because the connection failed.
struct RawAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    QVariantMap json() const
    {
        return JsonText::parse(body).toMap();
    }
    // The name must follow a line break and end at the colon, so neither the status line nor part
    // of a longer header name can match. Both sides are lowered because header names ignore case.
    bool hasHeader(const QByteArray& name) const { return head.toLower().contains("\r\n" + name.toLower() + ":"); }
};

// Sends bytes as they are and reads the answer until the master closes the connection.
inline RawAnswer rawHttp(quint16 port, const QByteArray& bytes, int timeoutMs = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(bytes);
    QByteArray all;
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { all += socket.readAll(); });
    // If the socket has already closed, its signal is past and waiting for it would use up the
    // whole timeout.
    if (socket.state() == QAbstractSocket::ConnectedState)
        closed.wait(timeoutMs);
    all += socket.readAll();
    RawAnswer answer;
    const qsizetype end = all.indexOf("\r\n\r\n");
    answer.head = all.left(end);
    answer.body = end >= 0 ? all.mid(end + 4) : QByteArray();
    // "HTTP/1.1 403 Forbidden" split at spaces has 403 at index 1.
    const QList<QByteArray> first = answer.head.split(' ');
    if (first.size() > 1)
        answer.status = first[1].toInt();
    return answer;
}

inline RawAnswer httpRequest(quint16 port, const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
                             const QList<QPair<QByteArray, QByteArray>>& headers = {})
{
    QByteArray bytes = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& header : headers)
        bytes += header.first + ": " + header.second + "\r\n";
    // A POST without a body still states a length of 0.
    if (!body.isEmpty() || method == "POST")
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "\r\n" + body;
    return rawHttp(port, bytes);
}

inline QString obtainLease(quint16 port, const QString& deviceId, const QString& appType, const QString& code = QString())
{
    QVariantMap body {{QStringLiteral("device_id"), deviceId}, {QStringLiteral("app_type"), appType}};
    if (!code.isEmpty())
        body.insert(QStringLiteral("pairing_code"), code);
    const RawAnswer answer = httpRequest(port, "POST", "/api/mesh/auth", JsonText::write(body));
    // A refusal or a missing answer has no such key and gives an empty string.
    return answer.json().value(QStringLiteral("lease_token")).toString();
}

// A WebSocket peer of the master that records every frame it receives.
struct WsPeer {
    QWebSocket socket;
    QStringList frames;
    std::optional<QWebSocketProtocol::CloseCode> closeCode;

    // The handlers capture `this`, so the peer has to stay where it was built; QWebSocket, being a
    // QObject, already forbids copying it.
    WsPeer()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& frame) { frames << frame; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closeCode = socket.closeCode(); });
    }

    bool open(quint16 port, const QString& lease, const QString& query = QString())
    {
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws%2").arg(port).arg(query)));
        if (!lease.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + lease.toUtf8());
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(request);
        // The state is checked as well, for a connection that was up without the spy's wait seeing
        // the signal.
        return connected.wait(5000) || socket.state() == QAbstractSocket::ConnectedState;
    }

    QStringList events() const
    {
        QStringList names;
        // One name per frame in order of arrival; a frame without an event adds an empty name, so
        // positions match `frames`.
        for (const QString& frame : frames)
            names << JsonText::parse(frame.toUtf8()).toMap().value(QStringLiteral("event")).toString();
        return names;
    }
    QVariantMap frame(const QString& eventName) const
    {
        for (const QString& frame : frames) {
            const QVariantMap map = JsonText::parse(frame.toUtf8()).toMap();
            if (map.value(QStringLiteral("event")).toString() == eventName)
                return map;
        }
        return {};
    }
    void send(const QString& eventName, const QVariantMap& payload = {})
    {
        socket.sendTextMessage(QString::fromUtf8(JsonText::write(QVariantMap {{QStringLiteral("event"), eventName}, {QStringLiteral("payload"), payload}})));
    }
};

inline KitchenOrder takeawayOrder(const QString& id, const QString& number = QStringLiteral("#12"))
{
    KitchenOrder order;
    order.id = id;
    order.orderNumber = number;
    order.orderType = QStringLiteral("takeaway");
    order.createdAt = QDateTime::currentDateTime();
    order.status = KitchenStatus::preparing;
    return order;
}
