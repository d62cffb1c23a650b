#include "core/network/lan_mesh_startup.h"

#include "core/network/lan_mesh_service.h"
#include "utils/log.h"

namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh)
{
    Q_UNUSED(mesh);
    kDebug("LanMeshService") << "Le serveur maître du réseau du magasin n'est pas disponible dans cette version";
}

void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp)
{
    Q_UNUSED(mesh);
    kDebug("LanMeshService") << "Le client du réseau du magasin n'est pas disponible dans cette version (maître :"
                             << (masterIp ? *masterIp : QStringLiteral("découverte")) << ")";
}

} // namespace LanMeshStartup
