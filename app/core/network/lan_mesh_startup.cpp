#include "core/network/lan_mesh_startup.h"

#include "core/network/lan_mesh_service.h"

namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh, SettingsProvider* settings)
{
    mesh.useProcessServices(settings);
    mesh.startMasterServer();
}

void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp, SettingsProvider* settings)
{
    mesh.useProcessServices(settings);
    mesh.startClient(masterIp);
}

} // namespace LanMeshStartup
