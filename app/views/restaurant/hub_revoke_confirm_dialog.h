#pragma once

#include "models/satellite_mesh_models.h"
#include "views/widgets/pos_dialog_shell.h"

// "Révoquer <name> ?": the last question before a satellite is cut off. Enter keeps the
// safe answer ("Annuler"); dismissing answers no.
class HubRevokeConfirmDialog : public PosDialogShell {
    Q_OBJECT

public:
    HubRevokeConfirmDialog(const ConnectedSatelliteInfo& satellite, QWidget* parent = nullptr);

    static bool ask(QWidget* context, const ConnectedSatelliteInfo& satellite);
    static QString message(const ConnectedSatelliteInfo& satellite);
};
