#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

#include "core/network/mesh_http.h"

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// The master's one port for HTTP and WebSocket: a small HTTP/1.1 reader over QTcpServer.
// Each connection carries one request (answers close the connection). Header block and body
// sizes are capped, a client that does not finish its request in time gets 408, malformed
// requests get 400, and nothing a peer sends can crash it. An accepted WebSocket upgrade is
// handed, bytes untouched, to QWebSocketServer::handleConnection.
//
// Lives on the thread that created it; handlers run on that thread, one request at a time.
class MeshHttpServer : public QObject {
    Q_OBJECT

public:
    struct Limits {
        int maxHeaderBytes = 16 * 1024;
        qint64 maxBodyBytes = 8 * 1024 * 1024;
        int requestTimeoutMs = 10'000;
        int maxConnections = 512;
    };

    using RequestHandler = std::function<MeshHttpResponse(const MeshHttpRequest&)>;
    // Gives the refusal to send instead of the upgrade, or none to upgrade.
    using UpgradeHandler = std::function<std::optional<MeshHttpResponse>(const MeshHttpRequest&)>;

    explicit MeshHttpServer(QObject* parent = nullptr);
    ~MeshHttpServer() override;

    void setLimits(const Limits& limits) { _limits = limits; }
    void setRequestHandler(RequestHandler handler) { _requestHandler = std::move(handler); }
    void setUpgradeHandler(UpgradeHandler handler) { _upgradeHandler = std::move(handler); }

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return _errorString; }
    bool isListening() const;
    quint16 serverPort() const;
    // Stops listening and drops every connection still open (HTTP and upgraded).
    void close();

signals:
    // An upgrade the handler accepted, with the request that asked for it.
    void webSocketConnected(QWebSocket* socket, const MeshHttpRequest& request);

private:
    struct Pending {
        QPointer<QTcpSocket> socket;
        bool answered = false;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const MeshHttpResponse& response);
    void forget(QTcpSocket* socket);
    void onWebSocketReady();

    Limits _limits;
    QTcpServer* _tcp = nullptr;
    QWebSocketServer* _ws = nullptr;
    RequestHandler _requestHandler;
    UpgradeHandler _upgradeHandler;
    QString _errorString;
    QSet<QTcpSocket*> _open;
    // Upgrades handed to the WebSocket server, by peer, until it reports them.
    // A handshake that never completes leaves its entry behind: the table is bounded.
    QHash<QString, MeshHttpRequest> _upgrading;
    QList<QString> _upgradingOrder;
};
