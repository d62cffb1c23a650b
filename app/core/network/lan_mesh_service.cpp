#include "core/network/lan_mesh_service.h"

LanMeshService& LanMeshService::instance()
{
    static LanMeshService service;
    return service;
}

LanMeshService::LanMeshService(QObject* parent)
    : QObject(parent)
{
}

void LanMeshService::broadcastEvent(const QString& eventName, const QVariant& payload, QObject* sender)
{
    Q_UNUSED(sender);
    if (eventName.isEmpty() || (!_isServerRunning && !_clientConnected))
        return;
    Q_UNUSED(payload);
}
