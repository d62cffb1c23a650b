/*
 * Turns the future of each relay command into a result at once if it has already finished, or else
 * into a pending one whose outcome a watcher later passes to the listener.
 */
#include "providers/billiard_relay_link.h"

#include <QFutureWatcher>

BilliardRelayLink::BilliardRelayLink(BilliardHardwareService& service, QObject* parent)
    : QObject(parent)
    , _service(service)
{
}

BilliardRelays::Result BilliardRelayLink::onSessionStarted(const RestaurantTable& table)
{
    return follow(table, _service.onSessionStarted(table));
}

BilliardRelays::Result BilliardRelayLink::onSessionStopped(const RestaurantTable& table)
{
    return follow(table, _service.onSessionStopped(table));
}

BilliardRelays::Result BilliardRelayLink::triggerCoinPulse(const RestaurantTable& table)
{
    return follow(table, _service.triggerCoinPulse(table));
}

BilliardRelays::Result BilliardRelayLink::fromHardware(const BilliardHardwareResult& result)
{
    return Result {result.success, result.softwareOnly, result.message, false};
}

BilliardRelays::Result BilliardRelayLink::follow(const RestaurantTable& table, QFuture<BilliardHardwareResult> future)
{
    if (future.isFinished())
        return fromHardware(future.result());
    // A watcher owned by the link rather than a continuation: the request may finish after the
    // link is gone, and the watcher then goes with it.
    auto* watcher = new QFutureWatcher<BilliardHardwareResult>(this);
    // The table is captured by value because the caller's reference may no longer be valid when
    // the relay answers.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, table] {
        watcher->deleteLater();
        // The listener is read on arrival, so one set after the command still gets its outcome. A
        // future cancelled before giving a result has a count of 0 and reports nothing.
        if (_listener && watcher->future().resultCount() > 0)
            _listener(table, fromHardware(watcher->result()));
    });
    // Set after the connect so that the finished signal cannot be missed.
    watcher->setFuture(future);
    return Result {false, false, QStringLiteral("Commande envoyée au relais, réponse attendue."), true};
}
