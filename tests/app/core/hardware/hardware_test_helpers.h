#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFuture>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

namespace HardwareTest {

// Waits for a future while the event loop runs, so loopback fakes on this thread can answer.
template <typename T>
T waitFor(QFuture<T> future, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!future.isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return future.result();
}

inline void spin(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// A fake network printer on 127.0.0.1 and a free port: keeps the bytes of every connection.
class FakeTcpPeer : public QObject {
public:
    FakeTcpPeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                const size_t index = connections.size();
                connections.emplace_back();
                if (!reply.isEmpty())
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index] {
                        connections[index] += socket->readAll();
                        if (!replied.contains(socket)) {
                            replied << socket;
                            socket->write(reply);
                            if (closeAfterReply)
                                socket->disconnectFromHost();
                        }
                    });
                else
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [this, socket, index] { connections[index] += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, index] {
                    connections[index] += socket->readAll();
                    ++closed;
                    socket->deleteLater();
                });
            }
        });
    }

    // The sockets go with the server, after the members their handlers write to: their
    // handlers are cut first.
    ~FakeTcpPeer() override
    {
        for (QTcpSocket* socket : server.findChildren<QTcpSocket*>())
            socket->disconnect();
    }

    quint16 port() const { return server.serverPort(); }

    // Waits, with a deadline, until `count` connections have been closed and read to the end.
    bool waitForClosed(int count, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (closed < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return closed >= count;
    }

    QTcpServer server;
    std::vector<QByteArray> connections;
    QList<QTcpSocket*> replied;
    QByteArray reply;        // sent once, after the first bytes arrive
    bool closeAfterReply = false;
    int closed = 0;
};

// A bridge on 127.0.0.1 that takes each connection and drops it unread: it hangs up, or resets.
class DroppingTcpPeer {
public:
    explicit DroppingTcpPeer(bool reset)
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, reset] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                if (reset)
                    socket->abort();
                else
                    socket->disconnectFromHost();
            }
        });
    }

    bool isListening() const { return server.isListening(); }
    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
};

// A port on 127.0.0.1 where nothing listens.
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

inline bool writeScript(const QString& path, const QByteArray& body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

} // namespace HardwareTest
