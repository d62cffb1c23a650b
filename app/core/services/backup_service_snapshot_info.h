#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// One entry of the backup listing.
struct BackupSnapshotInfo {
    QFileInfo file;
    QString fileName;
    QDateTime modified;
    qint64 sizeBytes = 0;
    // "Quotidienne", "Clôture Z", "Pré-restauration" or "Manuel", after the file name.
    QString kindLabel;
};
