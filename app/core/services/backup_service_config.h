#pragma once

#include <QString>

#include "core/database/pos_database.h"

// The settings the backup service reads, named after their keys in the settings store. The
// settings store hands the service a fresh copy at each operation (BackupService::
// setConfigSource); without one, the service keeps this struct with its defaults.
struct BackupConfig {
    // pos_auto_backup_enabled
    bool autoBackupEnabled = true;
    // pos_auto_backup_mirror_dir: folder receiving a copy of every backup; empty means none.
    QString autoBackupMirrorDir;
    // pos_last_backup_at: local ISO-8601 time of the last successful backup, empty before one.
    QString lastBackupAt;
    // Automatic backups are off in a test run (KAVRI_TEST_RUN); a test of the daily backup
    // itself clears this.
    bool testRun = PosDatabase::isTestRun();
};
