#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A custom cake ordered in advance, from booking to pickup.
struct CakeOrder {
    QString id;
    QString order_ref;
    std::optional<qint64> customer_id;
    QString customer_name;
    std::optional<QString> customer_phone;
    QString cake_description;
    qint64 servings = 8;
    std::optional<QString> inscription_text;
    QDateTime pickup_date_time;
    double total_ttc = 0;
    double deposit_paid_ttc = 0;
    std::optional<QString> deposit_payment_method; // cash (also when absent), card, check, transfer, mobile_pay
    QString status = QStringLiteral("booked");     // booked, in_production, ready, picked_up, cancelled
    std::optional<QString> linked_sale_id;
    std::optional<QString> notes;
    QDateTime created_at;
    QDateTime updated_at;

    // Never fails on a value's kind.
    static CakeOrder fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    // The final identity the store gives a new order.
    CakeOrder copyWith(const QString& newId, const QString& newOrderRef, const QDateTime& newUpdatedAt) const;

    // What is left to pay at pickup, never negative, to the cent.
    double remainingBalanceTtc() const;
    QString statusLabel() const;
};
