#pragma once

#include <QAbstractListModel>
#include <QList>

#include "models/satellite_mesh_models.h"

// The rows of one of the hub's device lists: the satellites connected now (in connection
// order) or the revoked device ids. A new state from the store network is applied row by row
// (removed rows, changed rows, added rows), so only what changed is repainted.
class HubDeviceListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        DeviceNameRole,
        KindRole,      // SatelliteAppType as int (satellites only)
        SecondLineRole // "IP · Poste : filtre" (satellites only)
    };

    explicit HubDeviceListModel(QObject* parent = nullptr);

    void setSatellites(const QList<ConnectedSatelliteInfo>& satellites);
    void setRevokedIds(const QStringList& ids);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    ConnectedSatelliteInfo satelliteAt(int row) const { return _rows.value(row); }

private:
    void _apply(const QList<ConnectedSatelliteInfo>& rows);

    QList<ConnectedSatelliteInfo> _rows;
};
