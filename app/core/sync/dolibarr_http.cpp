#include "core/sync/dolibarr_http.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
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

} // namespace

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

DolibarrHttpReply DolibarrHttp::_sendOnce(const QByteArray& method, const QUrl& url, const Headers& headers,
    const std::optional<QByteArray>& body, int timeoutMs, const std::optional<QNetworkProxy>& proxy, const Tls& tls) const
{
    QNetworkAccessManager manager;
    manager.setProxy(proxy ? *proxy : QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply* reply = nullptr;
    if (body)
        reply = manager.sendCustomRequest(request, method, *body);
    else
        reply = manager.sendCustomRequest(request, method);

    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, url, tls](const QList<QSslError>& errors) {
        // The ERP's own self-signed certificate on the shop's network, and only the one pinned.
        if (!tls.allowLanHttp || tls.pinnedSha256.isEmpty() || url.host().compare(tls.erpHost, Qt::CaseInsensitive) != 0
            || !DolibarrSyncService::isPrivateLanHost(url.host()) || !onlySelfSigned(errors))
            return;
        const QString fingerprint = QString::fromLatin1(reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex());
        if (fingerprint.compare(tls.pinnedSha256, Qt::CaseInsensitive) == 0)
            reply->ignoreSslErrors(errors);
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();

    DolibarrHttpReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString host = url.host();
    if (timedOut) {
        delete reply;
        throw DolibarrRequestError(QStringLiteral("Délai dépassé (%1 ms) pour %2").arg(timeoutMs).arg(host).toStdString());
    }
    if (result.status == 0) {
        const QString error = reply->errorString();
        delete reply;
        throw DolibarrRequestError(QStringLiteral("Erreur réseau vers %1 : %2").arg(host, error).toStdString());
    }
    result.body = reply->readAll();
    result.location = reply->rawHeader("location");
    if (result.location.isEmpty())
        result.location = reply->rawHeader("Location");
    delete reply;
    return result;
}
