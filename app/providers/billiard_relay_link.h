#pragma once

#include <QFuture>
#include <QObject>

#include "core/hardware/billiard_hardware_service.h"
#include "providers/billiard_ports.h"

// Gives the leisure-table holder the lamp relays of the hardware service. The holder's port is
// synchronous and the relays answer over the network, so a command that goes out is reported
// as pending (not as a success) and its real outcome is handed to the holder's listener when
// the relay answers or times out. Answers that need no request (no relay, unsupported relay,
// missing address, nothing to send in pulse mode) are given at once.
//
// Threading: UI thread, like the service it drives. Outcomes that arrive after the link is
// gone are dropped.
class BilliardRelayLink final : public QObject, public BilliardRelays {
    Q_OBJECT

public:
    explicit BilliardRelayLink(BilliardHardwareService& service, QObject* parent = nullptr);

    Result onSessionStarted(const RestaurantTable& table) override;
    Result onSessionStopped(const RestaurantTable& table) override;
    Result triggerCoinPulse(const RestaurantTable& table) override;
    void setOutcomeListener(OutcomeListener listener) override { _listener = std::move(listener); }

    static Result fromHardware(const BilliardHardwareResult& result);

private:
    Result follow(const RestaurantTable& table, QFuture<BilliardHardwareResult> future);

    BilliardHardwareService& _service;
    OutcomeListener _listener;
};
