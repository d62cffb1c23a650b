#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One entry of the audit journal of sensitive actions.
struct AuditLogEntry {
    QString id;
    QDateTime created_at;
    QString user_name = QStringLiteral("Système");
    QString user_role = QStringLiteral("cashier");
    QString action = QStringLiteral("unknown"); // drawer_open, price_override, refund, pin_lockout, ...
    std::optional<QString> entity_type;
    std::optional<QString> entity_id;
    std::optional<double> amount;
    QString details;
    std::optional<QString> authorized_by;
    std::optional<QString> station_name;

    // amount must hold a number: text there throws RecordFormatError.
    static AuditLogEntry fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
};
