#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include "core/database/audit_log_options.h"
#include "app/models/audit_log_entry.h"

// The one way an audit entry is made from an action: a fresh id, the time now, the user's
// trimmed name ("Système" when blank) and the station's name.
inline AuditLogEntry makeAuditEntry(const QString& action, const QString& details, const QString& userName,
    const AuditLogOptions& options, const QString& stationName)
{
    AuditLogEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.created_at = QDateTime::currentDateTime();
    const QString name = userName.trimmed();
    entry.user_name = name.isEmpty() ? QStringLiteral("Système") : name;
    entry.user_role = options.userRole;
    entry.action = action;
    entry.entity_type = options.entityType;
    entry.entity_id = options.entityId;
    entry.amount = options.amount;
    entry.details = details;
    entry.authorized_by = options.authorizedBy;
    entry.station_name = stationName;
    return entry;
}
