#pragma once

#include <vector>

#include <QAbstractListModel>

#include "core/services/backup_service_snapshot_info.h"

// The local snapshots shown by the backups panel: the newest kShownSnapshots of the listing,
// while the panel's header counts them all.
class SettingsBackupsSnapshotModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kShownSnapshots = 8;

    enum Role {
        PathRole = Qt::UserRole + 1,
        KindLabelRole,
        DetailsRole, // "dd/MM/yyyy HH:mm • 1.0 Ko"
    };

    explicit SettingsBackupsSnapshotModel(QObject* parent = nullptr);

    // `snapshots` newest first, as the backup service lists them.
    void setSnapshots(const QList<BackupSnapshotInfo>& snapshots);
    int totalCount() const { return _total; }
    BackupSnapshotInfo snapshotAt(int row) const { return _rows.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<BackupSnapshotInfo> _rows;
    int _total = 0;
};
