/*
 * Plays the server side of an SMTP talk for a client in the same event loop: each connection gets
 * a greeting, then onRead() answers its commands line by line and stores the message. One buffer
 * and one _inData flag serve all sockets, so clients must talk one after another.
 */
#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A plain SMTP relay on 127.0.0.1 that accepts everything and keeps the message of DATA.
class TinySmtpRelay : public QObject {
public:
    QStringList commands;
    QByteArray data;
    int connections = 0;

    TinySmtpRelay()
    {
        // Port 0 lets the system pick a free port, known through port() once the constructor is
        // done.
        _server.listen(QHostAddress::LocalHost, 0);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
                socket->write("220 relay.test ESMTP\r\n");
            }
        });
    }
    int port() const { return _server.serverPort(); }

private:
    void onRead(QTcpSocket* socket)
    {
        _buffer += socket->readAll();
        // One read may hold several commands or half of one, so it loops until no complete line or
        // message is left.
        for (;;) {
            if (_inData) {
                const qsizetype end = _buffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    return;
                // Keeps the last line's CRLF but not the dot: for "Hi\r\n.\r\n" end is 2, data
                // gets 4 bytes and 7 leave the buffer.
                data = _buffer.left(end + 2);
                _buffer.remove(0, end + 5);
                _inData = false;
                socket->write("250 queued\r\n");
                continue;
            }
            const qsizetype end = _buffer.indexOf("\r\n");
            if (end < 0)
                return;
            const QString line = QString::fromUtf8(_buffer.left(end));
            _buffer.remove(0, end + 2);
            commands << line;
            if (line.startsWith(u"EHLO"))
                socket->write("250-relay.test\r\n250 AUTH PLAIN LOGIN\r\n");
            else if (line.startsWith(u"AUTH"))
                socket->write("235 ok\r\n");
            else if (line == u"DATA") {
                _inData = true;
                socket->write("354 go\r\n");
            } else if (line == u"QUIT") {
                socket->write("221 bye\r\n");
                socket->disconnectFromHost();
            } else
                socket->write("250 ok\r\n");
        }
    }

    QTcpServer _server;
    QByteArray _buffer;
    bool _inData = false;
};
