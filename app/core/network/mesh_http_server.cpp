/*
 * Accepts TCP connections, reads one request from each and either answers it or hands the socket
 * to the WebSocket server. onNewConnection registers the socket in _open and starts its timer;
 * onReadyRead then peeks until the request is whole, calls the request or upgrade handler and
 * passes the result to answer, which closes the connection once the bytes are out. _open is the
 * shared record of sockets still owned here: code that runs later checks it before touching a
 * socket. An accepted upgrade leaves _open and waits in _upgrading until onWebSocketReady pairs it
 * with its request.
 */
#include "core/network/mesh_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <exception>

#include "utils/log.h"

namespace {

// Socket property holding the offset of the blank line that ends the headers, so later reads need
// not search for it again.
const char* kParsedProperty = "kavriMeshHeaderEnd";

// The key is computed once from the TCP socket and again from the QWebSocket, so both must give
// the same text: IPv4-mapped addresses are reduced to IPv4 first. The port tells apart several
// connections of one device.
QString peerKey(const QHostAddress& address, quint16 port)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return (isV4 ? QHostAddress(v4).toString() : address.toString()) + u'#' + QString::number(port);
}

// True for a non-empty run of the characters HTTP allows in a method or header name. Spaces,
// colons and control characters are not among them.
bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

MeshHttpResponse badRequest(const QString& message)
{
    return MeshHttpResponse::refusal(400, QStringLiteral("BAD_REQUEST"), message);
}

// Reads the request line and headers; false (with the answer to give) when they are malformed.
bool parseHead(const QByteArray& head, MeshHttpRequest& request, qint64& contentLength, MeshHttpResponse& refusal)
{
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) {
        refusal = badRequest(QStringLiteral("Requête HTTP invalide."));
        return false;
    }
    QByteArray requestLine = lines.first();
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    // Exactly three parts are required, so a doubled space makes four and is refused. The target
    // must be a path: a full URL or "*" is refused too.
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') || !(parts[2] == "HTTP/1.1" || parts[2] == "HTTP/1.0")) {
        refusal = badRequest(QStringLiteral("Requête HTTP invalide."));
        return false;
    }
    request.method = parts[0].toUpper();
    const QByteArray target = parts[1];
    // The split has already removed spaces; this catches tabs, stray carriage returns and other
    // control characters.
    for (char c : target) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            refusal = badRequest(QStringLiteral("Adresse de requête invalide."));
            return false;
        }
    }
    // For "/a?b=1" queryAt is 2: the path is "/a" and the query "b=1".
    const qsizetype queryAt = target.indexOf('?');
    request.path = QString::fromLatin1(queryAt < 0 ? target : target.left(queryAt));
    if (queryAt >= 0)
        request.query = QUrlQuery(QString::fromUtf8(target.mid(queryAt + 1)));
    contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon, an empty name, a space before the colon, and a folded
        // line that begins with a space.
        if (colon <= 0 || !isToken(line.left(colon))) {
            refusal = badRequest(QStringLiteral("En-tête HTTP invalide."));
            return false;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Repeated headers are joined in order of arrival. A repeated Content-Length becomes "5,
        // 5", which the digit check below refuses.
        if (request.headers.contains(name))
            request.headers[name] += ", " + value;
        else
            request.headers.insert(name, value);
    }
    // Checked before Content-Length: the body is measured by that header alone, so a chunked body
    // could not be delimited.
    if (request.headers.contains("transfer-encoding")) {
        refusal = MeshHttpResponse::refusal(501, QStringLiteral("UNSUPPORTED_TRANSFER_ENCODING"), QStringLiteral("Envoi par morceaux non pris en charge : indiquez Content-Length."));
        return false;
    }
    if (request.headers.contains("content-length")) {
        const QByteArray text = request.headers.value("content-length");
        bool ok = !text.isEmpty();
        for (char c : text)
            ok = ok && c >= '0' && c <= '9';
        // Fifteen digits always fit in a qint64, so the conversion cannot overflow; a longer text
        // becomes -1 and is refused with 400. Without the header the length stays 0.
        contentLength = ok && text.size() <= 15 ? text.toLongLong(&ok) : -1;
        if (!ok || contentLength < 0) {
            refusal = badRequest(QStringLiteral("Longueur de corps invalide."));
            return false;
        }
    }
    return true;
}

} // namespace

MeshHttpServer::MeshHttpServer(QObject* parent)
    : QObject(parent)
    , _tcp(new QTcpServer(this))
    , _ws(new QWebSocketServer(QStringLiteral("Kavri POS Mesh"), QWebSocketServer::NonSecureMode, this))
{
    connect(_tcp, &QTcpServer::newConnection, this, &MeshHttpServer::onNewConnection);
    connect(_ws, &QWebSocketServer::newConnection, this, &MeshHttpServer::onWebSocketReady);
}

MeshHttpServer::~MeshHttpServer()
{
    close();
}

bool MeshHttpServer::listen(const QHostAddress& address, quint16 port)
{
    _errorString.clear();
    if (_tcp->listen(address, port))
        return true;
    _errorString = _tcp->errorString();
    return false;
}

bool MeshHttpServer::isListening() const
{
    return _tcp->isListening();
}

quint16 MeshHttpServer::serverPort() const
{
    return _tcp->serverPort();
}

void MeshHttpServer::close()
{
    _tcp->close();
    // Works on a copy and empties _open before aborting. If a handler is still waiting in
    // onReadyRead, it finds its socket gone from the set when it returns and sends nothing.
    const QSet<QTcpSocket*> open = _open;
    _open.clear();
    for (QTcpSocket* socket : open) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    // A handshake that completes after this finds no entry in onWebSocketReady and is aborted
    // there.
    _upgrading.clear();
    _upgradingOrder.clear();
}

void MeshHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = _tcp->nextPendingConnection()) {
        // Beyond the limit the connection is cut without an answer. Upgraded sockets have left
        // _open and do not count.
        if (_open.size() >= _limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        _open.insert(socket);
        // Child of the socket, so it is deleted with it and onReadyRead can find it through
        // findChildren.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        // One timer serves two stages. The first expiry sends 408 and restarts it; the second
        // finds the socket answered and aborts it. With the default limit, a silent peer gets 408
        // after 10 seconds and is cut 10 seconds later if still connected.
        connect(timer, &QTimer::timeout, this, [this, socket, timer] {
            if (!_open.contains(socket))
                return;
            if (socket->property("kavriAnswered").toBool()) {
                // The answer went out but the peer does not take it: let go of the connection.
                socket->abort();
                return;
            }
            answer(socket, MeshHttpResponse::refusal(408, QStringLiteral("REQUEST_TIMEOUT"), QStringLiteral("Requête incomplète : délai dépassé.")));
            timer->start(_limits.requestTimeoutMs);
        });
        timer->start(_limits.requestTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
        // Bytes that came before readyRead was connected would otherwise wait for the next packet,
        // which may never come.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void MeshHttpServer::forget(QTcpSocket* socket)
{
    // remove succeeds only once per socket, so deletion is scheduled once, and never for a socket
    // handed to the WebSocket server.
    if (_open.remove(socket))
        socket->deleteLater();
}

void MeshHttpServer::answer(QTcpSocket* socket, const MeshHttpResponse& response)
{
    // One answer per connection: a second call, from whichever path, does nothing.
    if (socket->property("kavriAnswered").toBool())
        return;
    socket->setProperty("kavriAnswered", true);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->write(response.serialize());
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket](qint64) {
        if (socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    });
    // If nothing is left to send by now, no bytesWritten would follow to trigger the close above.
    if (socket->bytesToWrite() == 0)
        socket->disconnectFromHost();
}

void MeshHttpServer::onReadyRead(QTcpSocket* socket)
{
    if (!_open.contains(socket) || socket->property("kavriAnswered").toBool())
        return;
    // Only peeked until the whole request is there: an upgrade must reach the WebSocket server
    // with its handshake still unread.
    const QByteArray buffered = socket->peek(qMin<qint64>(socket->bytesAvailable(), _limits.maxHeaderBytes + _limits.maxBodyBytes + 4));
    // The saved offset only spares the search: the head itself is parsed again at each read until
    // the body is complete.
    qsizetype headEnd = socket->property(kParsedProperty).isValid() ? socket->property(kParsedProperty).toLongLong() : -1;
    if (headEnd < 0) {
        headEnd = buffered.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            // Without an end of headers, keep waiting only while what has arrived is within the
            // limit.
            if (buffered.size() > _limits.maxHeaderBytes)
                answer(socket, MeshHttpResponse::refusal(431, QStringLiteral("HEADERS_TOO_LARGE"), QStringLiteral("En-têtes de requête trop volumineux.")));
            return;
        }
        if (headEnd > _limits.maxHeaderBytes) {
            answer(socket, MeshHttpResponse::refusal(431, QStringLiteral("HEADERS_TOO_LARGE"), QStringLiteral("En-têtes de requête trop volumineux.")));
            return;
        }
    }
    MeshHttpRequest request;
    qint64 contentLength = 0;
    MeshHttpResponse refusal;
    if (!parseHead(buffered.left(headEnd), request, contentLength, refusal)) {
        answer(socket, refusal);
        return;
    }
    request.peerAddress = socket->peerAddress();
    request.peerPort = socket->peerPort();
    socket->setProperty(kParsedProperty, qint64(headEnd));

    if (request.isWebSocketUpgrade() && request.method == "GET") {
        std::optional<MeshHttpResponse> refused;
        try {
            // With no handler installed, upgrades are answered 404. An exception becomes a 500
            // here, since it must not escape into Qt's event loop.
            refused = _upgradeHandler ? _upgradeHandler(request) : std::optional<MeshHttpResponse>(MeshHttpResponse::empty(404));
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "WebSocket upgrade failed:" << error.what();
            refused = MeshHttpResponse::refusal(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Erreur interne du serveur."));
        }
        if (refused) {
            answer(socket, *refused);
            return;
        }
        // Ownership ends here: out of _open and disconnected, the socket is no longer read or
        // deleted by this class, and the request time limit must not apply to a long-lived
        // WebSocket.
        _open.remove(socket);
        socket->disconnect(this);
        for (QTimer* timer : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            timer->deleteLater();
        const QString key = peerKey(request.peerAddress, request.peerPort);
        // Stored before handleConnection, so the request is there whenever the WebSocket server
        // reports the socket.
        _upgrading.insert(key, request);
        _upgradingOrder.append(key);
        // A 257th waiting key drops the oldest; if that handshake completes later, it is aborted.
        while (_upgradingOrder.size() > 256)
            _upgrading.remove(_upgradingOrder.takeFirst());
        _ws->handleConnection(socket);
        return;
    }

    // Judged on the announced length, before the body is awaited.
    if (contentLength > _limits.maxBodyBytes) {
        answer(socket, MeshHttpResponse::refusal(413, QStringLiteral("BODY_TOO_LARGE"), QStringLiteral("Corps de requête trop volumineux.")));
        return;
    }
    // The 4 is the blank line's "\r\n\r\n": with headEnd 120 and a body of 30, total is 154 and
    // the body starts at 124.
    const qint64 total = headEnd + 4 + contentLength;
    if (socket->bytesAvailable() < total)
        return;
    const QByteArray whole = socket->read(total);
    request.body = whole.mid(headEnd + 4);
    // The request is whole: its time limit is over. A handler may wait for a device with a
    // local event loop, during which this connection can close and its socket be deleted.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    for (QTimer* timer : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        timer->stop();
    const QPointer<QTcpSocket> alive(socket);
    MeshHttpResponse response;
    try {
        response = _requestHandler ? _requestHandler(request) : MeshHttpResponse::empty(404);
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Request handler failed:" << error.what();
        response = MeshHttpResponse::json(500, QVariantMap {{QStringLiteral("success"), false},
            {QStringLiteral("error"), QStringLiteral("Erreur interne du serveur : réessayez dans un instant.")}});
    }
    // Two cases: the socket is already deleted, or it has been forgotten and only awaits deletion.
    if (!alive || !_open.contains(socket))
        return;
    // The timers were stopped, not deleted, so that they can now limit how long the peer takes to
    // receive the answer.
    for (QTimer* timer : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        timer->start(_limits.requestTimeoutMs);
    answer(socket, response);
}

void MeshHttpServer::onWebSocketReady()
{
    // One signal may stand for several connections, so the queue is emptied.
    while (QWebSocket* socket = _ws->nextPendingConnection()) {
        const QString key = peerKey(socket->peerAddress(), socket->peerPort());
        if (!_upgrading.contains(key)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Both structures are cleared together, so the bound of 256 counts only handshakes still
        // waiting.
        const MeshHttpRequest request = _upgrading.take(key);
        _upgradingOrder.removeAll(key);
        emit webSocketConnected(socket, request);
    }
}
