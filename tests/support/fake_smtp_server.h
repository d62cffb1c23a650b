/*
 * Plays the server side of an SMTP conversation for tests, on a loopback port the system picks.
 * SmtpListener turns each connection into a QSslSocket; FakeSmtpServer greets it, gathers its
 * bytes in a buffer, and cuts that into command lines or, after DATA, a message. The replies come
 * from answer(), steered by the public fields, which a test sets before the client connects.
 * Buffer and state flags are shared by all connections, so conversations must follow one another
 * rather than overlap.
 */
#pragma once

#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// Accepts every connection as a TLS-capable socket, in clear until STARTTLS.
class SmtpListener : public QTcpServer {
public:
    QSslCertificate certificate;
    QSslKey key;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Every queued socket is a QSslSocket, which is what makes the static_casts in
        // FakeSmtpServer valid.
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // Copied into the socket on arrival, so a certificate set later does not reach connections
        // already open.
        if (!certificate.isNull()) {
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
        }
        // An override of incomingConnection must queue the socket itself, or
        // nextPendingConnection() would never return it.
        addPendingConnection(socket);
    }
};

// An SMTP server on 127.0.0.1 that plays a configurable part of the conversation and keeps
// every command it received and the message text of DATA. By default it accepts everything.
class FakeSmtpServer : public QObject {
public:
    QStringList ehlo { QStringLiteral("250-fake.test greets you"), QStringLiteral("250-AUTH PLAIN LOGIN"), QStringLiteral("250 SIZE 10240000") };
    // Answers AUTH PLAIN only; the AUTH LOGIN exchange ends in 235 whatever this holds.
    int plainCode = 235;
    int rcptCode = 250;
    // Withholds the clear-text greeting only: commands are still answered, and an implicit TLS
    // connection still greets.
    bool silent = false;
    bool implicitTls = false; // TLS from the first byte, as on port 465
    QString closeOn; // a command prefix at which the server hangs up without answering
    QStringList commands;
    QByteArray data;
    int connections = 0;
    SmtpListener listener; // holds the certificate STARTTLS and implicit TLS present

    FakeSmtpServer()
    {
        listener.listen(QHostAddress::LocalHost, 0);
        connect(&listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = listener.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
                if (implicitTls) {
                    // Encrypted from the first byte: the greeting waits for the handshake.
                    auto* tls = static_cast<QSslSocket*>(socket);
                    connect(tls, &QSslSocket::encrypted, this, [tls] { tls->write("220 fake.test ESMTP over TLS\r\n"); });
                    tls->startServerEncryption();
                    continue;
                }
                if (!silent) {
                    // The greeting in two packets: the client reads whole lines only.
                    socket->write("220 fake.test ES");
                    // Pushes the first half out before the second is written, so that the two are
                    // not joined in the write buffer.
                    socket->flush();
                    socket->write("MTP ready\r\n");
                }
            }
        });
    }
    ~FakeSmtpServer() override
    {
        // The sockets belong to the listener, which is destroyed after _buffer and the flags
        // declared below it. Cutting the signals here keeps a late readyRead from running onRead()
        // on members already gone.
        for (QTcpSocket* socket : listener.findChildren<QTcpSocket*>())
            socket->disconnect(this);
    }

    int port() const { return listener.serverPort(); }
    bool done() const { return commands.contains(QStringLiteral("QUIT")); }

    // The text of the index-th base64 part of the last message, empty when it has fewer.
    QString decodedPart(int index) const
    {
        // Element 0 is whatever precedes the first base64 part, so index counts from 1. Each part
        // ends at the next boundary, found by its leading "--".
        const QStringList parts = QString::fromUtf8(data).split(QStringLiteral("Content-Transfer-Encoding: base64\r\n\r\n"));
        if (parts.size() <= index)
            return QString();
        return QString::fromUtf8(QByteArray::fromBase64(parts.at(index).section(QStringLiteral("\r\n--"), 0, 0).toLatin1()));
    }

private:
    void onRead(QTcpSocket* socket)
    {
        // A packet may hold half a line or several, so bytes are kept until a terminator shows up
        // and the loop runs until none is left.
        _buffer += socket->readAll();
        for (;;) {
            if (_inData) {
                const qsizetype end = _buffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    return;
                // Keeps the last line's CRLF and drops the closing dot: for "Hi\r\n.\r\n" end is
                // 2, data gets the first 4 bytes and all 7 leave the buffer.
                data = _buffer.left(end + 2);
                _buffer.remove(0, end + 5);
                _inData = false;
                socket->write("250 2.0.0 queued as 42\r\n");
                continue;
            }
            const qsizetype end = _buffer.indexOf("\r\n");
            if (end < 0)
                return;
            const QString line = QString::fromUtf8(_buffer.left(end));
            _buffer.remove(0, end + 2);
            commands << line;
            if (line == u"STARTTLS" && !listener.certificate.isNull()) {
                socket->write("220 2.0.0 Ready to start TLS\r\n");
                socket->flush();
                // Clear text received behind STARTTLS must not be taken for commands sent under
                // encryption.
                _buffer.clear();
                static_cast<QSslSocket*>(socket)->startServerEncryption();
                return;
            }
            // Tested after the line is recorded, so commands also shows the one that caused the
            // hang-up.
            if (!closeOn.isEmpty() && line.startsWith(closeOn)) {
                socket->disconnectFromHost();
                return;
            }
            socket->write(answer(line).toUtf8());
            if (line == u"QUIT")
                socket->disconnectFromHost();
        }
    }

    QString answer(const QString& line)
    {
        // The two lines after AUTH LOGIN are credentials, not commands, so they are taken before
        // any verb is compared.
        if (_loginStep == 1) {
            _loginStep = 2;
            return QStringLiteral("334 UGFzc3dvcmQ6\r\n");
        }
        if (_loginStep == 2) {
            _loginStep = 0;
            return QStringLiteral("235 2.7.0 Accepted\r\n");
        }
        if (line.startsWith(u"EHLO"))
            return ehlo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        if (line.startsWith(u"HELO"))
            return QStringLiteral("250 fake.test\r\n");
        if (line.startsWith(u"AUTH PLAIN"))
            return QStringLiteral("%1 auth\r\n").arg(plainCode);
        if (line == u"AUTH LOGIN") {
            _loginStep = 1;
            return QStringLiteral("334 VXNlcm5hbWU6\r\n");
        }
        if (line.startsWith(u"MAIL FROM"))
            return QStringLiteral("250 2.1.0 Ok\r\n");
        // 550 comes as a two-line reply, where the dash after the code announces another line;
        // other codes take one line.
        if (line.startsWith(u"RCPT TO"))
            return rcptCode == 550 ? QStringLiteral("550-5.1.1 no such user\r\n550 5.1.1 rejected\r\n") : QStringLiteral("%1 Ok\r\n").arg(rcptCode);
        if (line == u"DATA") {
            // From here onRead() stops cutting lines and waits for the closing dot.
            _inData = true;
            return QStringLiteral("354 End data with <CR><LF>.<CR><LF>\r\n");
        }
        if (line == u"QUIT")
            return QStringLiteral("221 Bye\r\n");
        return QStringLiteral("502 unknown\r\n");
    }

    QByteArray _buffer;
    bool _inData = false;
    int _loginStep = 0;
};
