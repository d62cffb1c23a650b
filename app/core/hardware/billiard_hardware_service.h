#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include "models/restaurant_table.h"

class QNetworkAccessManager;

// The outcome of a lamp-relay command, with its French message.
struct BilliardHardwareResult {
    bool success = false;
    bool softwareOnly = false; // the table has no relay: nothing was done
    QString message;
};

// Switches the lamp relay of a leisure table (Shelly RPC or a simple HTTP relay board), or
// sends one pulse to a coin mechanism. Every command is one HTTP GET with a 3 s limit; the
// futures complete on the service's thread (the UI thread) and never fail: failures are results.
class BilliardHardwareService : public QObject {
    Q_OBJECT

public:
    static BilliardHardwareService& instance();
    explicit BilliardHardwareService(QObject* parent = nullptr);

    QFuture<BilliardHardwareResult> onSessionStarted(const RestaurantTable& table);
    QFuture<BilliardHardwareResult> onSessionStopped(const RestaurantTable& table);
    QFuture<BilliardHardwareResult> setRelayState(const RestaurantTable& table, bool on);
    QFuture<BilliardHardwareResult> triggerCoinPulse(const RestaurantTable& table);

    static QString _normalizeBaseUrl(const QString& host);
    // Shelly outputs count from 0: relay_channel - 1 within 0..31.
    static int shellyChannelId(qint64 relayChannel);

private:
    QFuture<BilliardHardwareResult> send(const RestaurantTable& table, const QString& path, const QString& successMessage,
                                         bool pulse);

    QNetworkAccessManager* _network = nullptr;
};
