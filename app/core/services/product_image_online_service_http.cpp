/*
 * Turns Qt's asynchronous network client into one blocking GET by running a local event loop until
 * the reply finishes. The address rule is applied before the request and again to each redirect
 * target, while timers and a size cap can end the transfer early through one shared abort. A
 * failure is reported as an error text with an empty body. An HTTP error status whose answer
 * arrived whole is not a failure, so callers have to look at both failed() and the status.
 */
#include "core/services/product_image_online_service_http.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace OnlineImageHttp {

namespace {

bool isTestRun()
{
    // Only the variable's presence counts: a value of 0 or an empty one also switches the
    // restriction on.
    return qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
}

// No name is looked up: besides localhost, only a literal loopback IP such as ::1 passes, and
// another name that resolves to the local machine is refused.
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The connection failed (the peer hung up before the announced length, a proxy, a protocol
// breakdown), as opposed to an HTTP error status whose answer is whole.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Relies on the numeric order of Qt's error codes: connection and proxy errors lie below
    // ContentAccessDenied, while a 404 (ContentNotFoundError) lies above it. ProtocolFailure is
    // also above, so it has to be named.
    return error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure;
}

} // namespace

bool isAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Test runs never reach the internet, whatever address a setting or a fixture holds.
    return !isTestRun() || isLoopbackHost(url.host());
}

QByteArray userAgent()
{
    return QByteArrayLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36");
}

Headers browserHeaders()
{
    // The order matters: searchDuckDuckGoImages replaces the Accept entry by its index, 1.
    return {{"User-Agent", userAgent()},
            {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,*/*;q=0.8"},
            {"Accept-Language", "fr-FR,fr;q=0.9,en-US;q=0.8,en;q=0.7"}};
}

Result get(const QUrl& url, const Headers& headers, const Limits& limits)
{
    Result result;
    if (!isAllowed(url)) {
        result.error = QStringLiteral("adresse refusée");
        return result;
    }
    // Owns the reply, which is freed with it on return; the reply must not be used after this
    // function.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // With this policy Qt waits at each redirect for redirectAllowed(), so the handler below can
    // refuse a target before it is contacted.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    if (limits.idleMs > 0)
        request.setTransferTimeout(limits.idleMs);

    QEventLoop loop;
    QNetworkReply* reply = network.get(request);
    QString stop;
    auto abortWith = [&](const QString& why) {
        // The first reason wins. abort() makes the reply finish, which also ends the event loop.
        if (stop.isEmpty())
            stop = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& next) {
        // A request that started on https may only be redirected to https.
        const bool downgrade = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                               && next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
        if (isAllowed(next) && !downgrade)
            emit reply->redirectAllowed();
        else
            abortWith(QStringLiteral("redirection refusée"));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
        // Waiting bytes are counted before they are read: with a cap of 100 and 90 held, 10 more
        // fit and 11 abort the transfer.
        if (limits.maxBytes > 0 && result.body.size() + reply->bytesAvailable() > limits.maxBytes) {
            abortWith(QStringLiteral("réponse trop volumineuse"));
            return;
        }
        result.body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer total;
    total.setSingleShot(true);
    QObject::connect(&total, &QTimer::timeout, reply, [&] { abortWith(QStringLiteral("délai dépassé")); });
    // Started once, so this limit covers the redirects as well as the final answer.
    if (limits.totalMs > 0)
        total.start(limits.totalMs);
    QTimer head;
    head.setSingleShot(true);
    QObject::connect(&head, &QTimer::timeout, reply, [&] { abortWith(QStringLiteral("délai dépassé")); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &head, &QTimer::stop);
    if (limits.headersMs > 0)
        head.start(limits.headersMs);

    // A finished reply does not signal again, so entering the loop then would wait forever.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    total.stop();
    head.stop();
    // Picks up bytes that no readyRead handled, under the same cap. An aborted reply is closed and
    // is not read.
    if (stop.isEmpty() && reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        if (limits.maxBytes > 0 && result.body.size() + rest.size() > limits.maxBytes)
            stop = QStringLiteral("réponse trop volumineuse");
        else
            result.body += rest;
    }
    // Stays 0 when no HTTP answer came.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order matters: an abort made here also leaves OperationCanceledError, which would
    // otherwise read as a time-out and hide the real reason. A whole 404 answer matches no branch
    // and keeps its status and body.
    if (!stop.isEmpty())
        result.error = stop;
    else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        result.error = QStringLiteral("délai dépassé");
    else if (reply->error() != QNetworkReply::NoError && (result.status == 0 || isTransportError(reply->error())))
        result.error = reply->errorString(); // a head followed by a body cut short is no answer
    if (result.failed())
        result.body.clear();
    return result;
}

} // namespace OnlineImageHttp
