#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSet>
#include <QNetworkProxy>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

#include "core/sync/dolibarr_rest_client.h"

// A small ERP REST server on 127.0.0.1. The client reaches it as its HTTP proxy, so the
// addresses the client's rules judge stay the LAN addresses of the test while every byte goes to
// loopback. Answers by path; every request is recorded with the key it carried and the TCP
// connection it came on. Connections are kept alive as a web server keeps them, unless the test
// asks for them to be closed after a number of answers.
class FakeErpServer : public QObject {
public:
    // The status of an answer cut on the way: the connection closes before a byte of it goes out,
    // so the client gets no answer at all.
    static constexpr int kCutOnTheWay = -1;
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray location;
    };
    struct Seen {
        QString host;
        QString path; // with the query
        QByteArray apiKey;
        QByteArray method;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        int connection = 0; // 1 for the first TCP connection accepted, 2 for the next, ...
    };

    // Looked up as "METHOD path" first, then as the path alone.
    QMap<QString, Answer> routes;
    // Answers played once each, in order, before the routes.
    QMap<QString, QList<Answer>> scripted;
    // Paths that never get an answer (the client's time-out ends them).
    QSet<QString> silent;
    // Paths answered only when the test calls releaseHeld(), as a slow ERP answers.
    QSet<QString> held;
    // Consulted after the scripted answers and before the routes: a stateful ERP of the test
    // answers here (none falls through to the routes).
    std::function<std::optional<Answer>(const Seen&)> handler;
    // Header lines added to every answer of a path, each ending in "\r\n".
    QMap<QString, QByteArray> extraHeaders;
    // When set, any other key gets 401.
    QByteArray requiredKey;
    QList<Seen> seen;
    // 0: a connection serves every request that comes on it; n: it is closed after its n-th
    // answer, and whatever else comes on it is never read (as a server whose keep-alive ran out).
    int closeAfterAnswers = 0;
    // When closing: say so in the last answer ("Connection: close"), or close without a word.
    bool announceClose = true;

    FakeErpServer()
    {
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                socket->setParent(this);
                _connections[socket] = Connection{++_accepted, 0, false};
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    _buffers.remove(socket);
                    _connections.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    // Answers the requests kept on the held paths, as the routes say.
    void releaseHeld()
    {
        const QList<QPair<QPointer<QTcpSocket>, Seen>> waiting = std::exchange(_held, {});
        for (const auto& [socket, request] : waiting) {
            if (socket)
                _answer(socket, request);
        }
    }
    int heldCount() const { return int(_held.size()); }

    quint16 port() const { return _server.serverPort(); }
    // TCP connections accepted so far.
    int connectionCount() const { return _accepted; }
    QNetworkProxy proxy() const { return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port()); }

    // Every name resolves to the address given (the rules see it), whatever it is.
    static DolibarrRestClient::Resolver resolveTo(const QString& address)
    {
        return [address](const QString&, QObject*, DolibarrRestClient::ResolveDone done) { done({QHostAddress(address)}); };
    }

    // The routes of a working ERP at the base path "/api/index.php".
    void serveCompany()
    {
        routes[QStringLiteral("/api/index.php/status")] = {200, R"({"success":{"code":200,"dolibarr_version":"18.0.2"}})", {}};
        routes[QStringLiteral("/api/index.php/setup/company")] = {
            200, R"({"name":"Atlas SARL","address":"12 rue Allal","zip":"10000","town":"Rabat","phone":"","phone_mobile":"0661000000",)"
                 R"("email":"","idprof1":"RC-123","idprof2":"PT-77","idprof3":"IF-9","idprof4":"","idprof5":"001525479000088"})",
            {}};
        routes[QStringLiteral("/api/index.php/warehouses?limit=100")] = {
            200, R"([{"id":"3","label":"Dépôt Rabat","town":"Rabat"},{"id":"5","label":"Réserve"}])", {}};
        routes[QStringLiteral("/api/index.php/bankaccounts?limit=100")] = {
            200, R"([{"id":"8","ref":"BQ1","label":"Banque Populaire"},{"id":"9","ref":"CAISSE","label":"Caisse magasin"}])", {}};
    }

private:
    struct Connection {
        int number = 0;
        int answers = 0;
        bool closing = false;
    };

    void _read(QTcpSocket* socket)
    {
        _buffers[socket] += socket->readAll();
        while (_connections.contains(socket) && !_connections[socket].closing && _takeRequest(socket)) {
        }
    }

    // Serves the first whole request that came on the socket; false when none is complete yet.
    bool _takeRequest(QTcpSocket* socket)
    {
        QByteArray& buffer = _buffers[socket];
        const int end = int(buffer.indexOf("\r\n\r\n"));
        if (end < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        qsizetype length = 0;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return false;
        const QByteArray requestBody = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        Connection& connection = _connections[socket];
        const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        const QByteArray target = request.value(1);
        Seen s;
        s.method = request.value(0);
        s.body = requestBody;
        s.connection = connection.number;
        if (target.startsWith("http://") || target.startsWith("https://")) {
            const QUrl url(QString::fromLatin1(target));
            s.host = url.host();
            s.path = url.path(QUrl::FullyEncoded) + (url.hasQuery() ? QStringLiteral("?") + url.query(QUrl::FullyEncoded) : QString());
        } else {
            s.path = QString::fromLatin1(target);
        }
        for (const QByteArray& line : lines.mid(1)) {
            const int colon = int(line.indexOf(':'));
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            s.headers.insert(name, line.mid(colon + 1).trimmed());
            if (name == "dolapikey")
                s.apiKey = line.mid(colon + 1).trimmed();
        }
        seen.append(s);
        if (silent.contains(s.path))
            return true;
        if (held.contains(s.path)) {
            _held.append({QPointer<QTcpSocket>(socket), s});
            return true;
        }
        _answer(socket, s);
        return true;
    }

    void _answer(QTcpSocket* socket, const Seen& s)
    {
        Connection& connection = _connections[socket];
        const QString keyed = QString::fromLatin1(s.method) + u' ' + s.path;
        Answer answer{404, R"({"error":"not found"})", {}};
        if (!requiredKey.isEmpty() && s.apiKey != requiredKey)
            answer = {401, R"({"error":{"code":401,"message":"Unauthorized"}})", {}};
        else if (scripted.contains(keyed) && !scripted[keyed].isEmpty())
            answer = scripted[keyed].takeFirst();
        else if (scripted.contains(s.path) && !scripted[s.path].isEmpty())
            answer = scripted[s.path].takeFirst();
        else if (const std::optional<Answer> handled = handler ? handler(s) : std::nullopt)
            answer = *handled;
        else if (routes.contains(keyed))
            answer = routes.value(keyed);
        else if (routes.contains(s.path))
            answer = routes.value(s.path);
        if (answer.status == kCutOnTheWay) {
            connection.closing = true;
            socket->disconnectFromHost();
            return;
        }
        connection.closing = closeAfterAnswers > 0 && ++connection.answers >= closeAfterAnswers;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: application/json\r\n";
        reply += connection.closing && announceClose ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        if (!answer.location.isEmpty())
            reply += "Location: " + answer.location + "\r\n";
        reply += extraHeaders.value(s.path);
        reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
        socket->write(reply);
        if (connection.closing)
            socket->disconnectFromHost();
    }

    QTcpServer _server;
    QMap<QTcpSocket*, QByteArray> _buffers;
    QMap<QTcpSocket*, Connection> _connections;
    QList<QPair<QPointer<QTcpSocket>, Seen>> _held;
    int _accepted = 0;
};
