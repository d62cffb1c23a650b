/*
 * Builds the master's answers and turns them into HTTP/1.1 bytes, and reads two facts off a
 * request that is already parsed. The json, empty and refusal factories fill in a status and,
 * where there is one, a body; refusal goes through json. serialize then writes the whole answer at
 * once, taking the status text from meshHttpReason.
 */
#include "core/network/mesh_http.h"

#include "utils/json_text.h"

bool MeshHttpRequest::isWebSocketUpgrade() const
{
    if (header("upgrade").trimmed().toLower() != "websocket")
        return false;
    // Connection is a comma-separated list: "keep-alive, Upgrade" gives two tokens, and the second
    // matches once trimmed and lower-cased.
    for (const QByteArray& token : header("connection").split(',')) {
        if (token.trimmed().toLower() == "upgrade")
            return true;
    }
    return false;
}

QString MeshHttpRequest::peerText() const
{
    if (peerAddress.isNull())
        return QStringLiteral("127.0.0.1");
    // A mapped and a plain IPv4 address must give the same text, because the PIN lockout scopes
    // are built from it.
    bool isV4 = false;
    const quint32 v4 = peerAddress.toIPv4Address(&isV4);
    const QString text = isV4 ? QHostAddress(v4).toString() : peerAddress.toString();
    return text.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : text;
}

// Replaces the value of the first header with this name in whatever letter case, keeping its place
// and spelling; otherwise appends a new one.
void MeshHttpResponse::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QByteArray MeshHttpResponse::headerValue(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

MeshHttpResponse MeshHttpResponse::json(int status, const QVariant& value)
{
    MeshHttpResponse response;
    response.status = status;
    response.contentType = "application/json; charset=utf-8";
    response.body = JsonText::write(value);
    return response;
}

MeshHttpResponse MeshHttpResponse::empty(int status)
{
    MeshHttpResponse response;
    response.status = status;
    return response;
}

MeshHttpResponse MeshHttpResponse::refusal(int status, const QString& errorCode, const QString& message)
{
    return json(status, QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), false},
        {QStringLiteral("error_code"), errorCode},
        {QStringLiteral("message"), message},
    }));
}

QByteArray MeshHttpResponse::serialize() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + meshHttpReason(status) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    for (const auto& header : headers)
        out += header.first + ": " + header.second + "\r\n";
    // Counted in bytes of the encoded body, so accented text is measured correctly; an empty body
    // gives 0.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Matches MeshHttpServer, which closes the connection after one answer.
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

QByteArray meshHttpReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    // A status not listed still gets a reason text, so the status line keeps its three parts.
    default: return "Status";
    }
}
