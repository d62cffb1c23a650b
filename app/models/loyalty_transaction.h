#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One movement of a customer's loyalty points. Written only: the record has no reader.
struct LoyaltyTransaction {
    QString id;
    qint64 customer_id = 0;
    std::optional<QString> sale_id;
    std::optional<QString> sale_ref;
    QString type; // earn, redeem, or the type another till sends
    double points_delta = 0;
    double balance_after = 0;
    double amount_equivalent = 0;
    QDateTime created_at;
    QString cashier_name;
    std::optional<QString> notes;

    QVariantMap toMap() const;
};
