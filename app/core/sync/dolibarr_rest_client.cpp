/*
 * Runs asynchronous GET requests as a loop of check, resolve, check again and send, ending in one
 * reply on a future. A shared Request travels through the callbacks of every step and carries the
 * current URL, the first URL and the redirect count. A redirect puts its target into that Request
 * and goes back to the start, so each hop passes the same address checks as the first.
 */
#include "core/sync/dolibarr_rest_client.h"

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>

#include <memory>

#include "core/sync/pos_http_overrides.h"
#include "core/sync/dolibarr_address_rule.h"

// Held by shared pointer in the pending callbacks, which keep it alive between steps. If they are
// dropped before finish, the promise is destroyed unfinished and Qt cancels the future.
struct DolibarrRestClient::Request {
    QUrl url;
    QUrl firstUrl;
    QString apiKey;
    int timeoutMs = 6000;
    bool allowLanHttp = false;
    int redirects = 0;
    QPromise<Reply> promise;

    // To be called once per request, on whichever path ends it. The result goes in before the
    // promise is finished, since later results are ignored.
    void finish(Reply reply)
    {
        promise.addResult(std::move(reply));
        promise.finish();
    }
};

namespace {

// A failed lookup is passed on as an empty list, which checkResolved turns into a refusal.
void systemResolve(const QString& host, QObject* context, const DolibarrRestClient::ResolveDone& done)
{
    QHostInfo::lookupHost(host, context, [done](const QHostInfo& info) { done(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>()); });
}

} // namespace

DolibarrRestClient::DolibarrRestClient(QObject* parent)
    : QObject(parent)
{
}

DolibarrRestClient::~DolibarrRestClient() = default;

void DolibarrRestClient::setResolver(Resolver resolver)
{
    _resolver = std::move(resolver);
}

void DolibarrRestClient::setProxy(const QNetworkProxy& proxy)
{
    // Kept as well as applied, because the manager may not exist yet; _manager() applies it on
    // creation.
    _proxy = proxy;
    if (_network)
        _network->setProxy(proxy);
}

QNetworkAccessManager& DolibarrRestClient::_manager()
{
    if (!_network) {
        // The lambda captures the client and not the current pointer, so a policy set after this
        // creation is still seen.
        _network = PosHttpOverrides::createHttpClient(this, [this] { return _overrides; });
        if (_proxy)
            _network->setProxy(*_proxy);
    }
    return *_network;
}

QFuture<DolibarrRestClient::Reply> DolibarrRestClient::get(const QUrl& url, const QString& apiKey, int timeoutMs, bool allowLanHttp)
{
    auto request = std::make_shared<Request>();
    request->url = url;
    request->firstUrl = url;
    request->apiKey = apiKey;
    request->timeoutMs = timeoutMs;
    request->allowLanHttp = allowLanHttp;
    // Started before _start, which can finish the promise at once when the text is refused; the
    // caller then receives a future that is already complete.
    request->promise.start();
    QFuture<Reply> future = request->promise.future();
    _start(request);
    return future;
}

// Entered for the first URL and again for each redirect target, with request->url already updated.
void DolibarrRestClient::_start(std::shared_ptr<Request> request)
{
    if (const std::optional<QString> refusal = DolibarrAddressRule::checkText(request->url.toString(), request->allowLanHttp)) {
        request->finish(Reply{0, {}, refusal});
        return;
    }
    const QString host = request->url.host().toLower();
    const bool plainHttp = request->url.scheme().toLower() == u"http";
    auto done = [this, request, host, plainHttp](const QList<QHostAddress>& addresses) {
        if (const std::optional<QString> refusal = DolibarrAddressRule::checkResolved(host, addresses, plainHttp)) {
            request->finish(Reply{0, {}, refusal});
            return;
        }
        _send(request);
    };
    if (_resolver)
        _resolver(host, this, done);
    else
        systemResolve(host, this, done);
}

void DolibarrRestClient::_send(std::shared_ptr<Request> request)
{
    QNetworkRequest http(request->url);
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The client outlives its requests: a session cookie of an earlier answer must not vouch for
    // the key under test.
    http.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    http.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Set on each hop's own request, so a redirect starts a fresh time-out. It limits the time
    // without transfer, and the host lookup before it is not counted.
    http.setTransferTimeout(request->timeoutMs);
    http.setRawHeader("Accept", "application/json");
    http.setRawHeader("Content-Type", "application/json");
    // port(-1) gives -1 when the URL names no port, so a move from http to https on the same host
    // still matches, while one from port 8080 to no port does not. The scheme is left out here
    // because the downgrade from HTTPS is stopped when the redirect is read.
    const bool sameOrigin = request->url.host().compare(request->firstUrl.host(), Qt::CaseInsensitive) == 0
        && request->url.port(-1) == request->firstUrl.port(-1);
    // The key goes only to the server it was typed for, and another server's answer without it
    // says nothing of it (a website's page read as "Connexion réussie"): a keyed request
    // redirected elsewhere stops here, as the sync's own requests would.
    if (!sameOrigin && !request->apiKey.isEmpty()) {
        request->finish(Reply{0, {}, QStringLiteral("Le serveur Dolibarr redirige vers une autre adresse (%1) : saisissez l'adresse du "
                                                    "serveur Dolibarr lui-même.")
                                         .arg(request->url.host())});
        return;
    }
    if (!request->apiKey.isEmpty())
        http.setRawHeader("DOLAPIKEY", request->apiKey.toUtf8());

    QNetworkReply* reply = _manager().get(http);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request] {
        reply->deleteLater();
        // The attribute is unset when no HTTP answer came, which reads as 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status >= 300 && status < 400 && location.isValid() && !location.isEmpty()) {
            // Location may be relative, so it is resolved against the URL of this hop, not the
            // first one.
            const QUrl target = request->url.resolved(location);
            // The count is tested before it is raised: with a limit of 3, redirects at counts 0, 1
            // and 2 are followed and a fourth ends the request.
            if (request->redirects >= kMaxRedirects) {
                request->finish(Reply{0, {}, QStringLiteral("Trop de redirections depuis le serveur Dolibarr.")});
                return;
            }
            if (request->url.scheme().toLower() == u"https" && target.scheme().toLower() != u"https") {
                request->finish(Reply{0, {}, QStringLiteral("Redirection du serveur Dolibarr vers une adresse non sécurisée refusée (%1).")
                                                 .arg(target.host())});
                return;
            }
            ++request->redirects;
            request->url = target;
            _start(request);
            return;
        }
        // An HTTP error such as 401 also sets error(), but its status is not 0, so it goes on to
        // the caller with its body. Only a missing answer ends here, and the empty refusal tells
        // it apart from a blocked address.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            request->finish(Reply{0, {}, std::nullopt});
            return;
        }
        request->finish(Reply{status, reply->readAll(), std::nullopt});
    });
}
