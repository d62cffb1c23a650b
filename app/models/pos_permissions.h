#pragma once

#include <QString>
#include <QVariantMap>

// What an operator may do: nineteen flags. A default-constructed set is the cashier preset
// with its defaults.
struct PosPermissions {
    bool voidOrder = false;
    bool voidItem = false;
    bool applyDiscount = true;
    bool exceedDiscountThreshold = false;
    bool changePrice = false;
    bool refundOrder = false;
    bool parkOrder = true;
    bool openDrawerNoSale = false;
    bool cashInOut = false;
    bool viewXReport = false;
    bool closeZReport = false;
    bool accessManagement = false;
    bool manageUsers = false;
    bool changeSettings = false;
    bool viewCostAndProfit = false;
    bool stockAudit = false;
    bool accessAllTables = false;
    bool transferTableOwner = false;
    bool collectPaymentOnWaiter = false;

    static PosPermissions admin();
    static PosPermissions manager();
    // The shop-wide cashier template chooses the five values; everything else is fixed.
    static PosPermissions cashier(bool voidOrder = false, bool voidItem = false, bool changePrice = false,
                                  bool refundOrder = false, bool openDrawerNoSale = false);

    // Absent flags are off, except applyDiscount and parkOrder. A flag that is not a truth
    // value throws RecordFormatError.
    static PosPermissions fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    // Text that is not a JSON object of truth values gives the cashier preset.
    static PosPermissions fromJson(const QString& text);
    // Compact JSON, flags in declaration order.
    QString toJson() const;

    bool operator==(const PosPermissions&) const = default;
};
