#pragma once

// A small HTTP/1.1 peer on 127.0.0.1 standing in for the product database and the two image
// searches: each request goes to a handler that gets its path, query and headers.

#include <functional>
#include <memory>
#include <utility>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QHostAddress>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

struct FakeWebRequest {
    QString path;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QString value(const QString& key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
};

struct FakeWebReply {
    int status = 200;
    QByteArray contentType = "text/html";
    QByteArray body;
    bool silent = false; // never answers
    QByteArray location;
    // The Content-Length announced; -1: the body's own. A longer one makes a cut answer.
    qint64 declaredLength = -1;

    static FakeWebReply of(int status, const QByteArray& body, const QByteArray& type = "text/html")
    {
        FakeWebReply r;
        r.status = status;
        r.body = body;
        r.contentType = type;
        return r;
    }
};

class FakeWeb {
public:
    using Handler = std::function<FakeWebReply(const FakeWebRequest&)>;

    FakeWeb()
    {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QList<QByteArray> lines = buffer->left(end).split('\n');
                    buffer->clear();
                    FakeWebRequest request;
                    const QUrl target(QString::fromUtf8(lines.value(0).split(' ').value(1)));
                    request.path = target.path();
                    request.query = QUrlQuery(target);
                    for (qsizetype i = 1; i < lines.size(); ++i) {
                        const QByteArray line = lines.at(i).trimmed();
                        const qsizetype colon = line.indexOf(':');
                        if (colon > 0)
                            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
                    }
                    requests.append(request);
                    const FakeWebReply reply = handler ? handler(request) : FakeWebReply::of(404, "missing");
                    if (reply.silent)
                        _held.append({socket, request});
                    answer(socket, reply);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path = {}) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path); }
    QStringList paths() const
    {
        QStringList all;
        for (const FakeWebRequest& r : requests)
            all << r.path;
        return all;
    }

    // Closes the connections held by silent replies, so that their clients fail at once.
    void releaseSilent()
    {
        for (const auto& [socket, request] : std::exchange(_held, {}))
            if (socket)
                socket->abort();
    }

    // Answers the requests held by silent replies with what the handler now gives, so that a
    // test decides when a pending request completes instead of waiting for its time limit.
    void answerHeld()
    {
        for (const auto& [socket, request] : std::exchange(_held, {})) {
            if (!socket)
                continue;
            const FakeWebReply reply = handler ? handler(request) : FakeWebReply::of(404, "missing");
            if (reply.silent)
                _held.append({socket, request});
            else
                answer(socket, reply);
        }
    }

    Handler handler;
    QList<FakeWebRequest> requests;

private:
    static void answer(QTcpSocket* socket, const FakeWebReply& reply)
    {
        if (reply.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\nContent-Type: " + reply.contentType
                          + "\r\nContent-Length: "
                          + QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size()) + "\r\n";
        if (!reply.location.isEmpty())
            head += "Location: " + reply.location + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer _server;
    QList<std::pair<QPointer<QTcpSocket>, FakeWebRequest>> _held;
};

inline QByteArray imageBytes(const char* format, int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

inline QByteArray pngBytes(int width = 24, int height = 24)
{
    return imageBytes("PNG", width, height, QColor(200, 40, 40));
}

inline QByteArray jpegBytes(int width = 64, int height = 64)
{
    return imageBytes("JPEG", width, height, QColor(40, 120, 200));
}

// Runs the event loop (the fake peer answers from it) until the future is done; 20 s at most.
template <typename T>
T awaitFuture(QFuture<T> future)
{
    QDeadlineTimer deadline(20000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!future.isFinished())
        throw std::runtime_error("future not finished in time");
    return future.result();
}
