#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>
#include <QVariant>

// One HTTP/1.1 request as the master's small HTTP layer read it: the request line, the headers
// (names lower-cased) and the whole body. The query is kept apart from the path; neither is ever
// written to a log, because a browser's WebSocket upgrade may carry a credential in it.
struct MeshHttpRequest {
    QByteArray method;
    QString path;         // percent-encoded as received, without the query
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    QHostAddress peerAddress;
    quint16 peerPort = 0;

    QByteArray header(const QByteArray& lowerCaseName) const { return headers.value(lowerCaseName); }
    QString headerText(const QByteArray& lowerCaseName) const { return QString::fromUtf8(header(lowerCaseName)).trimmed(); }
    QString queryValue(const QString& name) const { return query.queryItemValue(name, QUrl::FullyDecoded).trimmed(); }
    bool isWebSocketUpgrade() const;
    // The peer's address as text, "127.0.0.1" when unknown; IPv4-mapped addresses in IPv4 form.
    QString peerText() const;
};

// An answer of the master. Written whole in one go: a handler never leaves a partial answer.
struct MeshHttpResponse {
    int status = 200;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray headerValue(const QByteArray& name) const;

    // The body is the JSON text of `value`; members of a JsonText::OrderedObject keep their order.
    static MeshHttpResponse json(int status, const QVariant& value);
    static MeshHttpResponse empty(int status);
    // {"success": false, "error_code", "message"}.
    static MeshHttpResponse refusal(int status, const QString& errorCode, const QString& message);

    QByteArray serialize() const;
};

QByteArray meshHttpReason(int status);
