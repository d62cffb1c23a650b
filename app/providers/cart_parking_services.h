#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// What parking asks of the station besides the database, handed over by whoever builds the
// cart. Unset station members leave the parked ticket without a station; without the sharing
// test or the hand-over this station keeps its own parked tickets.
struct CartParkingServices {
    // This station's code and name, written on its parked tickets.
    std::function<QString()> stationCode;
    std::function<QString()> stationName;
    // Whether parked tickets are shared with the master (sharing on, and this is a secondary till).
    std::function<bool()> sharesParkedOrdersWithMaster;
    // Gives one parked ticket to the master. Never waited for; its outcome is not looked at.
    std::function<void(const QVariantMap& parkedOrder)> pushSharedParkedOrder;
};
