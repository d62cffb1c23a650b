#include "core/sync/dolibarr_http.h"

#include <chrono>
#include <condition_variable>

#include <QCryptographicHash>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QThread>
#include <QTimer>

#include "core/sync/dolibarr_address_rule.h"
#include "core/sync/dolibarr_sync_service.h"

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 307 || status == 308;
}

bool onlySelfSigned(const QList<QSslError>& errors)
{
    for (const QSslError& error : errors) {
        switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::HostNameMismatch:
            break;
        default:
            return false;
        }
    }
    return !errors.isEmpty();
}

// How long a caller waits beyond its time-out for the network thread to end the request itself.
constexpr std::chrono::milliseconds kNetworkGrace{2000};

QString timeoutText(int timeoutMs, const QString& host)
{
    return QStringLiteral("Délai dépassé (%1 ms) pour %2").arg(timeoutMs).arg(host);
}

} // namespace

// One request between the calling worker and the network thread.
struct DolibarrHttp::Exchange {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DolibarrHttpReply reply;
    std::optional<QString> failure;

    // Network thread only.
    QPointer<QNetworkReply> networkReply;
    bool timedOut = false;
    bool completed = false;

    void end(DolibarrHttpReply result, std::optional<QString> error)
    {
        {
            std::lock_guard guard(mutex);
            reply = std::move(result);
            failure = std::move(error);
            done = true;
        }
        ended.notify_all();
    }
};

// The network thread and what lives on it. `manager` is made, used and dropped on the thread
// only; a reply keeps the manager it was sent on alive until the reply is gone, so retiring a
// manager never cuts a request short.
struct DolibarrHttp::Network {
    QThread thread;
    QObject* home = nullptr;
    std::shared_ptr<QNetworkAccessManager> manager;
    QNetworkProxy appliedProxy;
    Tls appliedTls;

    QNetworkAccessManager& managerFor(const std::optional<QNetworkProxy>& proxy, const Tls& tls)
    {
        const QNetworkProxy wanted = proxy ? *proxy : QNetworkProxy(QNetworkProxy::NoProxy);
        if (!manager || !(appliedProxy == wanted) || !(appliedTls == tls)) {
            // deleteLater: the last reference may go while a reply of this manager is being
            // destroyed, and the manager is that reply's parent.
            manager = std::shared_ptr<QNetworkAccessManager>(new QNetworkAccessManager, [](QNetworkAccessManager* m) { m->deleteLater(); });
            manager->setProxy(wanted);
            appliedProxy = wanted;
            appliedTls = tls;
        }
        return *manager;
    }
};

DolibarrHttp::DolibarrHttp() = default;

DolibarrHttp::~DolibarrHttp()
{
    // Every caller has had its answer by now (the owner waits for its workers first).
    if (!_network)
        return;
    Network* network = _network.get();
    // The manager goes on its own thread; what its replies still hold goes as the thread ends.
    QMetaObject::invokeMethod(network->home, [network] {
        network->manager.reset();
        network->thread.quit();
    }, Qt::QueuedConnection);
    network->thread.wait();
    delete network->home;
}

void DolibarrHttp::setResolver(Resolver resolver)
{
    std::lock_guard guard(_mutex);
    _resolver = std::move(resolver);
}

void DolibarrHttp::setProxy(std::optional<QNetworkProxy> proxy)
{
    std::lock_guard guard(_mutex);
    _proxy = std::move(proxy);
}

void DolibarrHttp::setTls(const Tls& tls)
{
    std::lock_guard guard(_mutex);
    _tls = tls;
}

bool DolibarrHttp::sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& url) { return url.scheme().toLower() == u"https" ? 443 : 80; };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

void DolibarrHttp::_checkAddress(const QUrl& url, bool allowLanHttp, const Resolver& resolver) const
{
    if (const std::optional<QString> refusal = DolibarrAddressRule::checkText(url.toString(QUrl::FullyEncoded), allowLanHttp))
        throw DolibarrRequestError(refusal->toStdString());
    const QString host = url.host().toLower();
    QList<QHostAddress> addresses;
    if (resolver) {
        addresses = resolver(host);
    } else {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.error() == QHostInfo::NoError)
            addresses = info.addresses();
    }
    if (const std::optional<QString> refusal = DolibarrAddressRule::checkResolved(host, addresses, url.scheme().toLower() == u"http"))
        throw DolibarrRequestError(refusal->toStdString());
}

DolibarrHttpReply DolibarrHttp::send(const QByteArray& method, const QUrl& url, const Headers& headers, const std::optional<QByteArray>& body,
    int timeoutMs, bool allowLanHttp, bool checkAddress) const
{
    Resolver resolver;
    std::optional<QNetworkProxy> proxy;
    Tls tls;
    {
        std::lock_guard guard(_mutex);
        resolver = _resolver;
        proxy = _proxy;
        tls = _tls;
    }
    QUrl target = url;
    for (int hop = 0;; ++hop) {
        if (checkAddress)
            _checkAddress(target, allowLanHttp, resolver);
        DolibarrHttpReply reply = _sendOnce(method, target, headers, body, timeoutMs, proxy, tls);
        if (!isRedirect(reply.status) || reply.location.trimmed().isEmpty() || hop >= kMaxRedirects)
            return reply;
        const QUrl next = target.resolved(QUrl(QString::fromUtf8(reply.location.trimmed())));
        // Another origin could be another server, or plain HTTP: the key stays home and the
        // caller sees the redirect itself.
        if (!next.isValid() || !sameOrigin(next, url))
            return reply;
        if (checkAddress && DolibarrAddressRule::checkText(next.toString(QUrl::FullyEncoded), allowLanHttp))
            return reply;
        target = next;
    }
}

DolibarrHttp::Network& DolibarrHttp::_startedNetwork() const
{
    std::lock_guard guard(_mutex);
    if (!_network) {
        auto network = std::make_unique<Network>();
        network->thread.setObjectName(QStringLiteral("DolibarrHttp"));
        network->home = new QObject;
        network->home->moveToThread(&network->thread);
        network->thread.start();
        _network = std::move(network);
    }
    return *_network;
}

void DolibarrHttp::_issue(Network& network, const std::shared_ptr<Exchange>& exchange, const QByteArray& method, const QUrl& url,
    const Headers& headers, const std::optional<QByteArray>& body, int timeoutMs, const std::optional<QNetworkProxy>& proxy, const Tls& tls)
{
    QNetworkAccessManager& manager = network.managerFor(proxy, tls);
    std::shared_ptr<QNetworkAccessManager> keepAlive = network.manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The manager outlives the request: nothing an answer sets may ride along on the next one.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply* reply = body ? manager.sendCustomRequest(request, method, *body) : manager.sendCustomRequest(request, method);
    exchange->networkReply = reply;

    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, url, tls](const QList<QSslError>& errors) {
        // The ERP's own self-signed certificate on the shop's network, and only the one pinned.
        if (!tls.allowLanHttp || tls.pinnedSha256.isEmpty() || url.host().compare(tls.erpHost, Qt::CaseInsensitive) != 0
            || !DolibarrSyncService::isPrivateLanHost(url.host()) || !onlySelfSigned(errors))
            return;
        const QString fingerprint = QString::fromLatin1(reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex());
        if (fingerprint.compare(tls.pinnedSha256, Qt::CaseInsensitive) == 0)
            reply->ignoreSslErrors(errors);
    });

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [exchange, reply] {
        exchange->timedOut = true;
        reply->abort();
    });
    const auto complete = [exchange, reply, timer, url, timeoutMs, keepAlive] {
        if (exchange->completed)
            return;
        exchange->completed = true;
        timer->stop();
        reply->deleteLater();
        const QString host = url.host();
        DolibarrHttpReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (exchange->timedOut) {
            exchange->end({}, timeoutText(timeoutMs, host));
            return;
        }
        if (result.status == 0) {
            exchange->end({}, QStringLiteral("Erreur réseau vers %1 : %2").arg(host, reply->errorString()));
            return;
        }
        result.body = reply->readAll();
        result.location = reply->rawHeader("location");
        if (result.location.isEmpty())
            result.location = reply->rawHeader("Location");
        exchange->end(std::move(result), std::nullopt);
    };
    QObject::connect(reply, &QNetworkReply::finished, reply, complete);
    timer->start(timeoutMs);
    if (reply->isFinished())
        complete();
}

DolibarrHttpReply DolibarrHttp::_sendOnce(const QByteArray& method, const QUrl& url, const Headers& headers,
    const std::optional<QByteArray>& body, int timeoutMs, const std::optional<QNetworkProxy>& proxy, const Tls& tls) const
{
    Network& network = _startedNetwork();
    auto exchange = std::make_shared<Exchange>();
    QMetaObject::invokeMethod(network.home, [&network, exchange, method, url, headers, body, timeoutMs, proxy, tls] {
        _issue(network, exchange, method, url, headers, body, timeoutMs, proxy, tls);
    }, Qt::QueuedConnection);

    std::unique_lock lock(exchange->mutex);
    if (!exchange->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs) + kNetworkGrace, [&exchange] { return exchange->done; })) {
        lock.unlock();
        // The network thread ends every request at its time-out; this only guards against a
        // thread that could not get to it. The request is ended there as soon as it can be.
        QMetaObject::invokeMethod(network.home, [exchange] {
            if (exchange->networkReply) {
                exchange->timedOut = true;
                exchange->networkReply->abort();
            }
        }, Qt::QueuedConnection);
        throw DolibarrRequestError(timeoutText(timeoutMs, url.host()).toStdString());
    }
    if (exchange->failure)
        throw DolibarrRequestError(exchange->failure->toStdString());
    return std::move(exchange->reply);
}
