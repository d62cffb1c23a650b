/*
 * Feeds the snapshot list from a capped copy of the listing and keeps the full count beside it. A
 * new listing replaces the old one inside a model reset, so attached views drop what they knew of
 * the former rows.
 */
#include "views/settings/settings_backups_snapshot_model.h"

#include "views/settings/settings_backups_format.h"

SettingsBackupsSnapshotModel::SettingsBackupsSnapshotModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void SettingsBackupsSnapshotModel::setSnapshots(const QList<BackupSnapshotInfo>& snapshots)
{
    beginResetModel();
    _total = int(snapshots.size());
    // The cap takes the front of the list: 12 snapshots give 8 rows and a total of 12, while 3
    // give 3 rows.
    _rows.assign(snapshots.cbegin(), snapshots.cbegin() + std::min<qsizetype>(snapshots.size(), kShownSnapshots));
    endResetModel();
}

int SettingsBackupsSnapshotModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SettingsBackupsSnapshotModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(_rows.size()))
        return {};
    const BackupSnapshotInfo& s = _rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return s.fileName;
    case PathRole:
        return s.file.absoluteFilePath();
    case KindLabelRole:
        return s.kindLabel;
    case DetailsRole:
        return s.modified.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" • ") + SettingsBackupsFormat::formatSize(s.sizeBytes);
    default:
        return {};
    }
}
