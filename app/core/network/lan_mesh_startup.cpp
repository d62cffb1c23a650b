#include "core/network/lan_mesh_startup.h"

#include "core/network/lan_mesh_service.h"
#include "core/network/mesh_event_applier.h"
#include "providers/settings_provider.h"

namespace LanMeshStartup {

namespace {

void installApplier(LanMeshService& mesh, SettingsProvider* settings)
{
    MeshEventApplier& applier = MeshEventApplier::installOn(mesh);
    SettingsProvider* source = settings ? settings : &SettingsProvider::instance();
    applier.setWarehouseSource([source] { return source->warehouseId(); });
}

} // namespace

void startMasterServer(LanMeshService& mesh, SettingsProvider* settings)
{
    mesh.useProcessServices(settings);
    installApplier(mesh, settings);
    mesh.startMasterServer();
}

void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp, SettingsProvider* settings)
{
    mesh.useProcessServices(settings);
    installApplier(mesh, settings);
    mesh.startClient(masterIp);
}

} // namespace LanMeshStartup
