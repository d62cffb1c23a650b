#include "auto_parts_client.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <utility>

#include "utils/json_text.h"

AutoPartsClient::AutoPartsClient(QUrl baseUrl, QObject* parent)
    : QObject(parent)
    , _baseUrl(std::move(baseUrl))
    , _network(new QNetworkAccessManager(this))
{
}

AutoPartsClient::~AutoPartsClient()
{
    const QList<std::shared_ptr<Done>> pending = std::exchange(_pending, {});
    for (const std::shared_ptr<Done>& done : pending)
        if (*done)
            std::exchange(*done, nullptr)(std::nullopt);
}

bool AutoPartsClient::isUsable() const
{
    if (!_baseUrl.isValid() || _baseUrl.host().isEmpty())
        return false;
    const QString scheme = _baseUrl.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = _baseUrl.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QUrl AutoPartsClient::urlWith(const Query& query) const
{
    QUrl url = _baseUrl;
    QByteArray text;
    for (const auto& [name, value] : query) {
        if (!text.isEmpty())
            text += '&';
        text += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    return url;
}

void AutoPartsClient::get(const Query& query, const Headers& headers, int timeoutMs, Done done)
{
    send(Method::get, urlWith(query), {}, headers, timeoutMs, std::move(done));
}

void AutoPartsClient::post(const Query& query, const QByteArray& jsonBody, const Headers& headers, int timeoutMs, Done done)
{
    send(Method::post, urlWith(query), jsonBody, headers, timeoutMs, std::move(done));
}

std::optional<QVariantMap> AutoPartsClient::successObject(int httpStatus, const QByteArray& body)
{
    if (httpStatus != 200)
        return std::nullopt;
    bool ok = false;
    const QVariant parsed = JsonText::parse(body, &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QVariantMap object = parsed.toMap();
    const QVariant status = object.value(QStringLiteral("status"));
    if (status.typeId() != QMetaType::QString || status.toString() != QLatin1String("success"))
        return std::nullopt;
    return object;
}

void AutoPartsClient::send(Method method, const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs, Done done)
{
    // One flag shared by the answer and the time-out: whichever comes first answers.
    auto pending = std::make_shared<Done>(std::move(done));
    _pending.append(pending);
    // Runs only through connections to this client, or from its destructor.
    const auto finish = [this, pending](std::optional<QVariantMap> answer) {
        if (!*pending)
            return;
        _pending.removeOne(pending);
        const Done callback = std::exchange(*pending, nullptr);
        callback(std::move(answer));
    };
    if (!isUsable()) {
        QTimer::singleShot(0, this, [finish] { finish(std::nullopt); });
        return;
    }

    QNetworkRequest request(url);
    // A redirect could carry the token to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = method == Method::get ? _network->get(request) : _network->post(request, body);

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [finish] { finish(std::nullopt); });
    timer->start(timeoutMs);
    connect(reply, &QNetworkReply::finished, this, [reply, finish] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        finish(reply->error() == QNetworkReply::NoError || status != 0 ? successObject(status, reply->readAll()) : std::nullopt);
    });
}
