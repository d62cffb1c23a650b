/*
 * Lets a test drive AutoPartsService over real HTTP inside its own process. The test cans a reply
 * per action, starts a lookup and spins the event loop through await(); the socket callbacks run
 * in that loop, log the request and write the reply. The test then checks the result, the recorded
 * requests and the database rows. The fake answers nothing while the loop stands still.
 */
#pragma once

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>
#include <ostream>

#include "../database/database_test_support.h"
#include "core/services/auto_parts/auto_parts_service.h"
#include "test_support.h"

// Readable failures for the texts compared below.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The parts service on 127.0.0.1: records every request (method, query, headers, body) and
// answers each action with the canned status and body. A silent action reads the request and
// never answers, as a service that hangs.
class FakePartsService : public QObject {
public:
    struct Request {
        QByteArray method;
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
        QString action() const { return query.queryItemValue(QStringLiteral("action"), QUrl::FullyDecoded); }
        QString value(const QString& name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
    };
    struct Canned {
        int status = 200;
        QByteArray body;
        bool silent = false;
    };

    FakePartsService()
    {
        // Port 0 lets the system pick a free port, so url() is meaningful only after this call.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // drained until it gives null.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/kavri/api/autoparts.php").arg(server.serverPort()); }

    // A reply stays in force until the same action is canned again, which is how a test turns a
    // working service into a failing one halfway through.
    void answer(const QString& action, const QByteArray& body, int status = 200) { canned[action] = { status, body, false }; }
    void hang(const QString& action) { canned[action] = { 200, {}, true }; }

    QTcpServer server;
    QHash<QString, Canned> canned;
    QList<Request> requests;

private:
    void onData(QTcpSocket* socket)
    {
        // A request may arrive in several pieces, so the bytes are kept per socket and parsed
        // again from the start on each readyRead until the request is whole.
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        const qsizetype mark = target.indexOf('?');
        if (mark >= 0)
            request.query = QUrlQuery(QString::fromLatin1(target.mid(mark + 1)));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing header reads as 0, so a request without a body is complete as soon as its
        // headers are.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.clear();
        // Logged before the reply is chosen, so a request to a silent action can still be waited
        // for through `requests`.
        requests.append(request);
        // A request without an action in its query is answered from the "post" entry, and an
        // action nobody canned gets a 404 with an empty object.
        const Canned reply = canned.value(request.action().isEmpty() ? QStringLiteral("post") : request.action(), { 404, "{}", false });
        if (reply.silent)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        // Closes only after the pending reply bytes have been written.
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket*, QByteArray> buffers;
};

// A service over a database file of its own, talking to the fake (or to `url`).
struct AutoPartsFixture {
    TempDatabase database;
    FakePartsService fake;
    // Declared last so that it is destroyed first, while the database and the fake it was built
    // over still exist.
    std::unique_ptr<AutoPartsService> service;

    explicit AutoPartsFixture(int timeoutMs = 4000, QString url = {})
    {
        AutoPartsServiceConfig config;
        config.baseUrl = url.isEmpty() ? fake.url() : url;
        config.credential = QStringLiteral(" secret-key ");
        config.tenantSlug = [] { return QStringLiteral("Garage-Atlas"); };
        config.erpUrl = [] { return QString(); };
        config.lookupTimeoutMs = timeoutMs;
        config.webSearchTimeoutMs = timeoutMs;
        config.reportTimeoutMs = timeoutMs;
        service = std::make_unique<AutoPartsService>(*database.db, config);
    }

    // A timeout is recorded as a failure and gives a default T, so the caller carries on with an
    // empty value. EXPECT is used because ASSERT cannot return from a function that has a result.
    template <typename T>
    static T await(QFuture<T> future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 15000));
        return future.isFinished() && future.resultCount() > 0 ? future.result() : T();
    }
    static void await(QFuture<void> future) { EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 15000)); }
};

// A port of 127.0.0.1 on which nothing listens.
inline quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The probe closes on return, which leaves the port without a listener and makes connections
    // to it fail quickly.
    return probe.serverPort();
}
