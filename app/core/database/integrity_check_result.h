#pragma once

#include <QString>

// The first line of SQLite's integrity check of the open file.
struct IntegrityCheckResult {
    QString message;
    bool ok = false;
};
