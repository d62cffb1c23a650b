#pragma once

#include <QString>

#include "core/database/audit_log_options.h"

// Where the database records the sensitive actions it carries out itself (productions, waste,
// workshop orders, deposits). The start-up may hand one to PosDatabase::setAuditSink; without
// one, the database writes the entry into its own audit journal. Called after the action's
// write has committed, from the thread that made it; never throws towards the database.
class DatabaseAuditSink {
public:
    virtual ~DatabaseAuditSink() = default;
    virtual void record(const QString& action, const QString& details, const QString& userName,
        const AuditLogOptions& options) = 0;
};
