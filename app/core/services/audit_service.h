#pragma once

#include <QString>

// The French labels of the audit journal's action codes. Entries are written through the
// database that holds the journal (PosDatabase::recordAudit), so every writer journals into
// the file of the tenant it works on.
class AuditService {
public:
    AuditService() = delete;

    static constexpr char kDefaultStationName[] = "POS 1 - Comptoir";

    // The label of one of the fifteen labelled codes (exact case), otherwise the code itself.
    static QString labelForAction(const QString& action);
};
