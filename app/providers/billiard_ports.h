#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/restaurant_table.h"

// What the leisure-session holder needs of its neighbours, as small interfaces: the settings
// it reads, the cart whose table ticket carries the session line, the sounds of the prepaid
// alerts and the lamp relays. The application hands the real services in; without them the
// holder uses the defaults below and does no cart, sound or relay work.

struct BilliardSettings {
    double defaultHourlyRate = 60;
    double defaultNightHourlyRate = 70;
    double defaultPerGameRate = 10;
    qint64 nightStartHour = 18;
    qint64 minChargeMinutes = 15;
    qint64 roundingMinutes = 5;
    int prepaidWarningMinutes = 2; // 1..30
    bool vatEnabled = true;
    double defaultVatRate = 20;
};

// The table ticket of a leisure table in the cart.
class BilliardCart {
public:
    struct TableTab {
        QString id;
        QString title;
        qint64 guestCount = 0;
        QList<CartItem> lines;
        double totalTtc = 0;
    };

    virtual ~BilliardCart() = default;
    // Opens the table's ticket (or switches to it) and makes it the active one.
    virtual void openOrSwitchToTableTab(const RestaurantTable& table, const QString& floorName, qint64 guestCount) = 0;
    virtual QList<CartItem> activeTabLines() const = 0;
    virtual void setActiveTabLines(const QList<CartItem>& lines) = 0;
    // Stores the edited ticket and notifies the cart's listeners.
    virtual void refreshCartState() = 0;
    virtual std::optional<TableTab> findTabForTable(const QString& tableId) const = 0;
    virtual void setTabLines(const QString& tableId, const QList<CartItem>& lines) = 0;
    virtual void clearTableTab(const QString& tableId) = 0;
};

class BilliardSounds {
public:
    virtual ~BilliardSounds() = default;
    virtual void playBeep() = 0;
    virtual void playError() = 0;
};

// The lamp relays of the leisure tables. Calls must not block. A command that needs the device
// answers at once with a pending result (never a success: the lamp's state is not known yet)
// and its real outcome is delivered later to the outcome listener, on the caller's thread.
class BilliardRelays {
public:
    struct Result {
        bool success = true;
        bool softwareOnly = false;
        QString message;
        bool pending = false; // sent to the relay; the outcome follows through the listener
    };
    using OutcomeListener = std::function<void(const RestaurantTable& table, const Result& result)>;

    virtual ~BilliardRelays() = default;
    virtual Result onSessionStarted(const RestaurantTable& table) = 0;
    virtual Result onSessionStopped(const RestaurantTable& table) = 0;
    virtual Result triggerCoinPulse(const RestaurantTable& table) = 0;
    // Relays that answer at once need no listener; an empty one stops the deliveries.
    virtual void setOutcomeListener(OutcomeListener listener) { Q_UNUSED(listener); }
};
