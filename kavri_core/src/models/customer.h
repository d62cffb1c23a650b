#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The buyer of a ticket: walk-in, private person or company (with its ICE), with its credit
// account, loyalty points and wholesale status. The reader also takes ERP customer records.
struct Customer {
    qint64 id = 0;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> town;
    std::optional<QString> ice; // trimmed, never empty
    qint64 isParticulier = 1;   // non-zero: private person or walk-in
    double outstandingBalance = 0;
    double creditLimit = 0;
    double loyaltyPoints = 0;
    bool isWholesale = false;

    // Lenient: never fails on odd values.
    static Customer fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
};
