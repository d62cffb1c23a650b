#pragma once

#include <functional>

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/hardware/tpe_service.h"

// Devices a till talks to over the network, as small servers on 127.0.0.1 at a port of their own.

// A receipt printer on 127.0.0.1: every connection's bytes are kept.
class FakePrinter : public QObject {
public:
    FakePrinter()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { bytes += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    bytes += socket->readAll();
                    ++jobs;
                    socket->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    QTcpServer server;
    QByteArray bytes;
    int jobs = 0;
};

// A card terminal on 127.0.0.1 that answers each request frame with the next scripted payload
// (framed with STX, ETX and its LRC), after `holdMs` when set.
class FakeTerminal : public QObject {
public:
    FakeTerminal()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    const QByteArray frame = socket->readAll();
                    if (!frame.startsWith('\x02'))
                        return; // the till's ACK
                    requests << frame;
                    const QByteArray payload = replies.isEmpty() ? QByteArray("REP=05") : replies.takeFirst();
                    QByteArray reply;
                    reply.append('\x02');
                    reply.append(payload);
                    reply.append('\x03');
                    reply.append(char(TpeService::computeConcertLrc(reply.mid(1))));
                    QPointer<QTcpSocket> guard(socket);
                    const auto send = [guard, reply] {
                        if (guard)
                            guard->write(reply);
                    };
                    if (answerWhen)
                        pending.append(send);
                    else
                        send();
                });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    void release()
    {
        for (const auto& send : pending)
            send();
        pending.clear();
    }
    QTcpServer server;
    QList<QByteArray> replies;
    QList<QByteArray> requests;
    // Replies are held until release() when set.
    bool answerWhen = false;
    QList<std::function<void()>> pending;
};
