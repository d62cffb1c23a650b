#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// GET requests to the ERP's REST API. Before each request, and before following each
// redirect, the target goes through DolibarrAddressRule: the text of the address and every
// address its host resolves to. A redirect never goes from HTTPS to HTTP, at most three are
// followed, and the API key (header DOLAPIKEY, sent exactly as given) only goes to the host and
// port it was given for.
//
// UI thread; the futures finish there. The resolver and the proxy can be replaced so that
// tests reach a fake server on 127.0.0.1 while the address rule still sees a LAN address.
class PosHttpOverrides;

class DolibarrRestClient : public QObject {
    Q_OBJECT

public:
    struct Reply {
        // 0 when no HTTP answer came (refused by the address rule, network error, time-out).
        int status = 0;
        QByteArray body;
        // The address rule's refusal, when it stopped the request.
        std::optional<QString> refusal;
    };

    using ResolveDone = std::function<void(const QList<QHostAddress>&)>;
    using Resolver = std::function<void(const QString& host, QObject* context, ResolveDone done)>;

    static constexpr int kMaxRedirects = 3;

    explicit DolibarrRestClient(QObject* parent = nullptr);
    ~DolibarrRestClient() override;

    // Null restores the system resolver.
    void setResolver(Resolver resolver);
    void setProxy(const QNetworkProxy& proxy);
    // The certificate policy the start-up hands over (not owned; null: failures are refused as
    // usual). Read at each failure, so it may be set or taken back at any time.
    void setHttpOverrides(PosHttpOverrides* overrides) { _overrides = overrides; }
    PosHttpOverrides* httpOverrides() const { return _overrides; }

    QFuture<Reply> get(const QUrl& url, const QString& apiKey, int timeoutMs, bool allowLanHttp);

private:
    struct Request;
    void _start(std::shared_ptr<Request> request);
    void _send(std::shared_ptr<Request> request);
    QNetworkAccessManager& _manager();

    Resolver _resolver;
    std::optional<QNetworkProxy> _proxy;
    QNetworkAccessManager* _network = nullptr;
    PosHttpOverrides* _overrides = nullptr;
};
