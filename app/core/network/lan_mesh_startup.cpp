#include "core/network/lan_mesh_startup.h"

#include "core/network/lan_mesh_service.h"

namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh)
{
    mesh.useProcessServices();
    mesh.startMasterServer();
}

void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp)
{
    mesh.useProcessServices();
    mesh.startClient(masterIp);
}

} // namespace LanMeshStartup
