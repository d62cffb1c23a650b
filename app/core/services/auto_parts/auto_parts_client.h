#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// The HTTP side of the parts service: one request, one bounded wait, and only an answer the
// service marks as a success comes back. Lives on the event loop that created it; every callback
// runs there, exactly once. A request that runs past its time-out is abandoned, its late answer
// dropped. Nothing here is logged: the headers carry the client token.
class AutoPartsClient : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Query = QList<QPair<QString, QString>>;
    // The JSON object of an HTTP 200 answer whose "status" is "success"; nothing otherwise.
    using Done = std::function<void(std::optional<QVariantMap>)>;

    explicit AutoPartsClient(QUrl baseUrl, QObject* parent = nullptr);
    // Requests still waiting are answered with nothing, so that every callback has run once.
    ~AutoPartsClient() override;

    QUrl baseUrl() const { return _baseUrl; }
    // False for an address that would carry the token in clear: only https, or plain http to a
    // loopback host, is ever contacted.
    bool isUsable() const;

    void get(const Query& query, const Headers& headers, int timeoutMs, Done done);
    void post(const Query& query, const QByteArray& jsonBody, const Headers& headers, int timeoutMs, Done done);

    static std::optional<QVariantMap> successObject(int httpStatus, const QByteArray& body);

private:
    enum class Method { get, post };
    QUrl urlWith(const Query& query) const;
    void send(Method method, const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs, Done done);

    QUrl _baseUrl;
    QNetworkAccessManager* _network;
    QList<std::shared_ptr<Done>> _pending;
};
