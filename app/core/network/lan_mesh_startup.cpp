/*
 * Brings a station onto the store network as master or as client, and opens a separate webhook
 * port beside the master when one is configured. Both start functions hand the mesh its process
 * services and an event applier before they start any networking. The master path then tries the
 * webhook listener, and only if the server reports that it is running. The listener is a child of
 * the mesh and closes itself when the master stops.
 */
#include "core/network/lan_mesh_startup.h"

#include <QPointer>

#include <QHostAddress>

#include "core/network/delivery_webhooks.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/mesh_event_applier.h"
#include "core/platform/preference_store.h"
#include "core/services/secure_local_vault.h"
#include "core/services/station_settings.h"

namespace LanMeshStartup {

const QString kDeliveryWebhookPortKey = QStringLiteral("pos_delivery_webhook_port");

void startDeliveryWebhookListener(LanMeshService& mesh, PreferenceStore& preferences, SecureLocalVault& vault)
{
    const qint64 port = preferences.getInt(kDeliveryWebhookPortKey).value_or(0);
    // Rejects what cannot be a separate port: unset or 0, above 65535 (70000 would be cut by the
    // cast to 16 bits), or the port the mesh already holds.
    if (port <= 0 || port > 65535 || port == mesh.activePort())
        return;
    // Finding the child by name lets a repeated call reuse the listener and its connection instead
    // of stacking a second one.
    auto* listener = mesh.findChild<DeliveryWebhookService*>(QStringLiteral("deliveryWebhookListener"), Qt::FindDirectChildrenOnly);
    if (!listener) {
        listener = new DeliveryWebhookService({&mesh.database(), &preferences, &vault, &mesh}, &mesh);
        listener->setObjectName(QStringLiteral("deliveryWebhookListener"));
        // The platforms' port lives and dies with the master.
        QObject::connect(&mesh, &LanMeshService::changed, listener, [listener, &mesh] {
            // The signal covers other changes too, so the state is tested before closing.
            if (!mesh.isServerRunning())
                listener->close();
        });
    }
    if (!listener->isListening())
        listener->listen(QHostAddress::AnyIPv4, static_cast<quint16>(port));
}

namespace {

void installApplier(LanMeshService& mesh, StationSettings& settings)
{
    MeshEventApplier& applier = MeshEventApplier::installOn(mesh);
    // The applier may outlive the settings; the guarded pointer then yields warehouse 0. The id is
    // read at each call, so a later change of warehouse is followed.
    QPointer<StationSettings> source(&settings);
    applier.setWarehouseSource([source] { return source ? source->warehouseId() : 0; });
}

} // namespace

void startMasterServer(LanMeshService& mesh, StationSettings& settings)
{
    mesh.useProcessServices(settings);
    installApplier(mesh, settings);
    mesh.startMasterServer();
    // The test must follow the start, since the listener compares its port with the active one.
    if (mesh.isServerRunning())
        startDeliveryWebhookListener(mesh, PreferenceStore::instance(), SecureLocalVault::instance());
}

void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp, StationSettings& settings)
{
    mesh.useProcessServices(settings);
    installApplier(mesh, settings);
    mesh.startClient(masterIp);
}

} // namespace LanMeshStartup
