#pragma once

#include <QHashFunctions>
#include <QString>
#include <QVariantMap>

// Whether waiters take payment at the table from their tablet, and by which methods.
struct WaiterPayConfig {
    bool waiterPayEnabled = false;
    bool waiterPayAllowCash = true;
    bool waiterPayAllowCard = true;
    bool waiterPayAllowMixed = true;
    bool waiterPayAutoPrintReceipt = true;
    bool waiterPayRequireOpenShift = true;
    bool waiterPayEnableTips = false;
    bool waiterPayAllowAllWaiters = false;

    // Built from the settings map (pos_waiter_pay_* keys and the system-wide pos_enable_tips),
    // with the defaults above for a missing key.
    static WaiterPayConfig fromSettings(const QVariantMap& settings);

    // Eight keys with JSON truth values.
    QVariantMap toMap() const;

    // "cash", "card", "split" or "mixed" (trimmed, any case); false for anything else and
    // while waiter payment is off.
    bool isMethodAllowed(const QString& method) const;

    bool operator==(const WaiterPayConfig&) const = default;
};

// Combines the eight values in declaration order: equal configurations hash alike.
size_t qHash(const WaiterPayConfig& config, size_t seed = 0) noexcept;
