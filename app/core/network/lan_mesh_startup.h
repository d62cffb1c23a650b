#pragma once

#include <QString>

#include <optional>

class LanMeshService;
class PreferenceStore;
class SecureLocalVault;
class StationSettings;

// Starting the store network from the start-up sequence, with the given settings (else the
// process's) and the station identity. Neither call waits for the network.
namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh, StationSettings& settings);
// The delivery platforms' listener of its own, on the port of the preference
// "pos_delivery_webhook_port" (the one the shop's router forwards; none or 0: the webhooks are
// served on the master's port only). Called by startMasterServer.
extern const QString kDeliveryWebhookPortKey;
void startDeliveryWebhookListener(LanMeshService& mesh, PreferenceStore& preferences, SecureLocalVault& vault);
// Without an address the client looks for the master through its discovery beacon.
void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp, StationSettings& settings);

} // namespace LanMeshStartup
