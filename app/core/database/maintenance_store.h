#pragma once

#include <QString>

#include "core/database/integrity_check_result.h"

class PosDatabase;

// Checks and copies of the open file.
class MaintenanceStore {
public:
    MaintenanceStore(const MaintenanceStore&) = delete;
    MaintenanceStore& operator=(const MaintenanceStore&) = delete;

    // Never throws: an error of the open or of the check is its message with ok false.
    IntegrityCheckResult runIntegrityCheck();
    // The same check on a reader of the pool, so that the sales keep writing while a large file
    // is checked; it sees the last committed state.
    IntegrityCheckResult runIntegrityCheckOnReader();
    // A consistent copy of the open file at `path` (which must not exist yet); true when the
    // copy exists and is not empty. Throws SqliteError when SQLite refuses.
    bool vacuumInto(const QString& path);

private:
    IntegrityCheckResult check(bool onReader);
    friend class PosDatabase; // only PosDatabase constructs it
    explicit MaintenanceStore(PosDatabase& db);
    PosDatabase& _db;
};
