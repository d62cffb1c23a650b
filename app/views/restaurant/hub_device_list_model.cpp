/*
 * Turns the latest full list of devices into the smallest row signals the view needs. Both setters
 * build a complete target list and hand it to _apply, which changes _rows step by step until it
 * matches; data then serves the rows to the delegate through the roles.
 */
#include "views/restaurant/hub_device_list_model.h"

#include <QSet>

namespace {

// Decides whether a kept row is replaced and repainted. A field that data() starts to show has to
// be compared here too, or its changes would not reach the screen.
bool sameRow(const ConnectedSatelliteInfo& a, const ConnectedSatelliteInfo& b)
{
    return a.deviceId == b.deviceId && a.deviceName == b.deviceName && a.appType == b.appType && a.ipAddress == b.ipAddress
        && a.stationFilter == b.stationFilter;
}

} // namespace

HubDeviceListModel::HubDeviceListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void HubDeviceListModel::setSatellites(const QList<ConnectedSatelliteInfo>& satellites)
{
    _apply(satellites);
}

void HubDeviceListModel::setRevokedIds(const QStringList& ids)
{
    QList<ConnectedSatelliteInfo> rows;
    for (const QString& id : ids) {
        // With the name left empty, data() falls back to the id.
        ConnectedSatelliteInfo row;
        row.deviceId = id;
        rows.append(row);
    }
    _apply(rows);
}

void HubDeviceListModel::_apply(const QList<ConnectedSatelliteInfo>& rows)
{
    QSet<QString> kept;
    for (const ConnectedSatelliteInfo& row : rows)
        kept.insert(row.deviceId);
    // Going backwards keeps the lower indexes valid after each removal. With unique ids, what
    // remains is no longer than the new list, so the next loop has only to replace or append: A,
    // B, C becoming A, C, D drops B, keeps A and C, then appends D.
    for (int i = int(_rows.size()) - 1; i >= 0; --i) {
        if (!kept.contains(_rows.at(i).deviceId)) {
            beginRemoveRows(QModelIndex(), i, i);
            _rows.removeAt(i);
            endRemoveRows();
        }
    }
    // What stays keeps its order in both lists (both are in connection order); a row that
    // moved is replaced in place.
    for (int i = 0; i < rows.size(); ++i) {
        if (i < _rows.size()) {
            if (!sameRow(_rows.at(i), rows.at(i))) {
                _rows[i] = rows.at(i);
                emit dataChanged(index(i), index(i));
            }
        } else {
            beginInsertRows(QModelIndex(), i, i);
            _rows.append(rows.at(i));
            endInsertRows();
        }
    }
}

int HubDeviceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent counts zero.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant HubDeviceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const ConnectedSatelliteInfo& row = _rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DeviceNameRole:
        return row.deviceName.isEmpty() ? row.deviceId : row.deviceName;
    case DeviceIdRole:
        return row.deviceId;
    case KindRole:
        return int(row.appType);
    case SecondLineRole: {
        QString line = row.ipAddress;
        // The station part is added only when a filter is set and not empty; otherwise the line is
        // the address alone.
        if (row.stationFilter && !row.stationFilter->isEmpty())
            line += QStringLiteral(" · Poste : ") + *row.stationFilter;
        return line;
    }
    case Qt::AccessibleTextRole:
        return row.deviceName.isEmpty() ? row.deviceId : row.deviceName;
    default:
        return {};
    }
}
