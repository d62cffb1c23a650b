#pragma once

#include "core/database/database_broadcaster.h"
#include "core/network/lan_mesh_service.h"

// The store network as the database's broadcaster: the database's events go to the other
// stations through the station's network object.
class MeshDatabaseBroadcaster : public DatabaseBroadcaster {
public:
    explicit MeshDatabaseBroadcaster(LanMeshService& mesh)
        : _mesh(mesh)
    {
    }

    void broadcastEvent(const QString& eventName, const QVariant& payload) override { _mesh.broadcastEvent(eventName, payload); }

private:
    LanMeshService& _mesh;
};
