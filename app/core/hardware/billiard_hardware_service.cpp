/*
 * Turns session events and relay commands into HTTP requests to a table's relay. onSessionStarted
 * and onSessionStopped pick a command from the relay type and trigger mode; setRelayState and
 * triggerCoinPulse first let withoutRequest settle the cases that need no network, then build the
 * path and the success message for send(). There the reply's HTTP status decides the result, which
 * reaches the caller through a promise. The service keeps no state about a table, so overlapping
 * commands are independent requests that it does not put in order.
 */
#include "core/hardware/billiard_hardware_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QUrl>

#include <algorithm>
#include <memory>

#include "utils/log.h"

namespace {

constexpr int kRequestLimitMs = 3000;

QFuture<BilliardHardwareResult> ready(bool success, bool softwareOnly, const QString& message)
{
    return QtFuture::makeReadyFuture(BilliardHardwareResult{success, softwareOnly, message});
}

// The answers that need no request, in the order they are checked; none when a request goes out.
std::optional<QFuture<BilliardHardwareResult>> withoutRequest(const RestaurantTable& table)
{
    if (table.relayType == BilliardRelayType::none)
        return ready(true, true, QStringLiteral("Mode logiciel seul (aucun relais configuré)."));
    // Refused before the host is looked at, so a filled-in host does not change the answer.
    if (table.relayType == BilliardRelayType::modbusTcp)
        return ready(false, false, QStringLiteral("Non supporté (Phase 2 — utilisez Shelly HTTP)"));
    if (table.relayHost.value_or(QString()).trimmed().isEmpty())
        return ready(false, false, QStringLiteral("Adresse IP du relais non renseignée."));
    return std::nullopt;
}

} // namespace

BilliardHardwareService& BilliardHardwareService::instance()
{
    static BilliardHardwareService service;
    return service;
}

BilliardHardwareService::BilliardHardwareService(QObject* parent)
    : QObject(parent)
    , _network(new QNetworkAccessManager(this))
{
}

// Trailing slashes go because the paths given to send() begin with one: relais// becomes relais,
// then gets the http scheme.
QString BilliardHardwareService::_normalizeBaseUrl(const QString& host)
{
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://")))
        base.prepend(QStringLiteral("http://"));
    return base;
}

int BilliardHardwareService::shellyChannelId(qint64 relayChannel)
{
    // Channel 1 gives 0, channel 0 also gives 0 and channel 40 gives 31. Clamping in qint64 comes
    // before the narrowing to int, so a huge value can't wrap.
    return int(std::clamp<qint64>(relayChannel - 1, 0, 31));
}

QFuture<BilliardHardwareResult> BilliardHardwareService::onSessionStarted(const RestaurantTable& table)
{
    // withoutRequest tests this type first, so the optional is filled and can be dereferenced.
    if (table.relayType == BilliardRelayType::none)
        return *withoutRequest(table);
    if (table.relayTriggerMode == BilliardRelayTriggerMode::coinPulse)
        return triggerCoinPulse(table);
    return setRelayState(table, true);
}

QFuture<BilliardHardwareResult> BilliardHardwareService::onSessionStopped(const RestaurantTable& table)
{
    // Asked before the trigger mode, or a table without a relay but set to pulse mode would get
    // the lock message below instead of the software-only one.
    if (table.relayType == BilliardRelayType::none)
        return *withoutRequest(table);
    // No request goes out when a pulse table stops, and the answer is an immediate success.
    if (table.relayTriggerMode == BilliardRelayTriggerMode::coinPulse)
        return ready(true, false, QStringLiteral("Verrouillage interne actif (mode impulsion)."));
    return setRelayState(table, false);
}

QFuture<BilliardHardwareResult> BilliardHardwareService::setRelayState(const RestaurantTable& table, bool on)
{
    if (auto fixed = withoutRequest(table))
        return *fixed;
    const QString channel = QString::number(table.relayChannel);
    // The request uses the zero-based id while the message keeps the configured channel: channel 2
    // sends id=1 and reports canal 2.
    if (table.relayType == BilliardRelayType::shellyHttp)
        return send(table,
                    QStringLiteral("/rpc/Switch.Set?id=") + QString::number(shellyChannelId(table.relayChannel))
                        + QStringLiteral("&on=") + (on ? QStringLiteral("true") : QStringLiteral("false")),
                    QStringLiteral("Lampe ") + (on ? QStringLiteral("allumée") : QStringLiteral("éteinte"))
                        + QStringLiteral(" via Shelly (canal ") + channel + QStringLiteral(")."),
                    false);
    return send(table, QStringLiteral("/relay/") + channel + QLatin1Char('/') + (on ? QStringLiteral("on") : QStringLiteral("off")),
                QStringLiteral("Relais canal ") + channel + QStringLiteral(" → ") + (on ? QStringLiteral("ON") : QStringLiteral("OFF"))
                    + QLatin1Char('.'),
                false);
}

QFuture<BilliardHardwareResult> BilliardHardwareService::triggerCoinPulse(const RestaurantTable& table)
{
    if (auto fixed = withoutRequest(table))
        return *fixed;
    const QString channel = QString::number(table.relayChannel);
    // toggle_after makes the Shelly switch back by itself after one second, so no second request
    // is needed to end the pulse.
    if (table.relayType == BilliardRelayType::shellyHttp)
        return send(table,
                    QStringLiteral("/rpc/Switch.Set?id=") + QString::number(shellyChannelId(table.relayChannel))
                        + QStringLiteral("&on=true&toggle_after=1"),
                    QStringLiteral("Impulsion Shelly envoyée (canal ") + channel + QStringLiteral(")."), true);
    return send(table, QStringLiteral("/relay/") + channel + QStringLiteral("/pulse"),
                QStringLiteral("Impulsion HTTP envoyée (canal ") + channel + QStringLiteral(")."), true);
}

QFuture<BilliardHardwareResult> BilliardHardwareService::send(const RestaurantTable& table, const QString& path,
                                                              const QString& successMessage, bool pulse)
{
    // QPromise can't be copied; the shared pointer keeps it alive in the reply handler after this
    // method has returned.
    auto promise = std::make_shared<QPromise<BilliardHardwareResult>>();
    promise->start();
    QFuture<BilliardHardwareResult> future = promise->future();
    const QString host = table.relayHost.value_or(QString()).trimmed();
    const QUrl url(_normalizeBaseUrl(host) + path);
    if (!url.isValid() || url.host().isEmpty()) {
        promise->addResult(BilliardHardwareResult{false, false, QStringLiteral("Relais injoignable (") + host + QStringLiteral(").")});
        promise->finish();
        return future;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kRequestLimitMs);
    QNetworkReply* reply = _network->get(request);
    // Copied out of table, which the caller may have destroyed by the time the reply comes.
    const bool shelly = table.relayType == BilliardRelayType::shellyHttp;
    const QString tableName = table.name;
    connect(reply, &QNetworkReply::finished, this, [reply, promise, shelly, host, tableName, successMessage, pulse] {
        // Deleting the reply directly inside its own signal would pull it away from the code still
        // emitting.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        BilliardHardwareResult result;
        // A status exists only if an HTTP answer came. A 404 therefore gives the HTTP error
        // message, while a refused connection or a timeout before the status goes to the last
        // branch.
        if (status.isValid()) {
            const int code = status.toInt();
            if (code >= 200 && code <= 299)
                result = {true, false, successMessage};
            else
                result = {false, false,
                          (shelly ? QStringLiteral("Erreur Shelly HTTP ") : QStringLiteral("Erreur relais HTTP ")) + QString::number(code)
                              + QLatin1Char('.')};
        } else {
            qWarning().noquote() << (pulse ? "[BilliardHardwareService] Pulse error on" : "[BilliardHardwareService] Relay error on")
                                 << tableName + QStringLiteral(":") << reply->errorString();
            result = {false, false, QStringLiteral("Relais injoignable (") + host + QStringLiteral(").")};
        }
        promise->addResult(result);
        promise->finish();
    });
    return future;
}
