#pragma once

#include <QString>

#include <optional>

// The optional fields of an audit entry, passed by name:
// database.recordAudit("refund", details, name, {.amount = 12.5, .entityType = "sale"}).
struct AuditLogOptions {
    std::optional<double> amount = std::nullopt;
    std::optional<QString> authorizedBy = std::nullopt;
    std::optional<QString> entityId = std::nullopt;
    std::optional<QString> entityType = std::nullopt;
    QString userRole = QStringLiteral("cashier");
};
