#pragma once

// A small HTTP/1.1 peer on 127.0.0.1 standing in for the maker's update web service.

#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

struct TestHttpResponse {
    int status = 200;
    QByteArray contentType = "application/octet-stream";
    QByteArray body;
    bool declareLength = true;   // without it the body ends when the connection closes
    bool neverAnswer = false;    // keeps the connection open and silent
    QByteArray location;         // a Location header (for redirects)
    bool endless = false;        // after the head, bytes until the peer goes away (8 MiB at most)

    static TestHttpResponse make(int status, const QByteArray& contentType, const QByteArray& body)
    {
        TestHttpResponse response;
        response.status = status;
        response.contentType = contentType;
        response.body = body;
        return response;
    }
};

class TestHttpServer {
public:
    TestHttpServer()
    {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this]() {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                    *buffer += socket->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
                    const QByteArray path = requestLine.value(1);
                    requests << QString::fromUtf8(path);
                    buffer->clear();
                    answer(socket, routes.value(QString::fromUtf8(path), TestHttpResponse::make(404, "text/plain", "missing")));
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(_server.serverPort()).arg(path);
    }

    QMap<QString, TestHttpResponse> routes;
    QStringList requests;

private:
    static void answer(QTcpSocket* socket, const TestHttpResponse& response)
    {
        if (response.neverAnswer)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        head += "Content-Type: " + response.contentType + "\r\n";
        if (response.declareLength && !response.endless)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        if (!response.location.isEmpty())
            head += "Location: " + response.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.endless) {
            // Refilled as the client takes it, so the peer sees no end until it hangs up.
            const QByteArray chunk(65536, ' ');
            auto sent = std::make_shared<qint64>(0);
            const auto refill = [socket, chunk, sent]() {
                if (socket->bytesToWrite() > 2 * chunk.size())
                    return;
                if (*sent >= (qint64(8) << 20)) {
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(chunk);
                *sent += chunk.size();
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
            refill();
            return;
        }
        // Sent in pieces, so the client sees more than one chunk.
        for (qsizetype offset = 0; offset < response.body.size(); offset += 32768)
            socket->write(response.body.mid(offset, 32768));
        socket->disconnectFromHost();
    }

    QTcpServer _server;
};
