#pragma once

#include <QString>

#include <optional>

#include "core/database/audit_log_options.h"

class PosDatabase;

// What the audit journal needs of the settings store: the station's name (pos_station_name).
class AuditSettings {
public:
    virtual ~AuditSettings() = default;
    virtual QString stationName() const = 0;
};

// The one writer of the audit journal of sensitive actions, and the French labels of its
// action codes. Recording is best effort: a failed write leaves one debug line and never
// reaches the caller. UI thread (the database serialises its own statements).
class AuditService {
public:
    AuditService() = delete;

    static constexpr char kDefaultStationName[] = "POS 1 - Comptoir";

    static void log(const QString& action, const QString& details, const QString& userName,
        const AuditLogOptions& options = AuditLogOptions());
    // The label of one of the fifteen labelled codes (exact case), otherwise the code itself.
    static QString labelForAction(const QString& action);

    // Null means the process's database and no settings store (the default station name).
    static void setDatabase(PosDatabase* database);
    static void setSettings(AuditSettings* settings);
};
