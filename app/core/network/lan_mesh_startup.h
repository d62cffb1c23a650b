#pragma once

#include <QString>

#include <optional>

class LanMeshService;
class SettingsProvider;

// Starting the store network from the start-up sequence, with the given settings (else the
// process's) and the station identity. Neither call waits for the network.
namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh, SettingsProvider* settings = nullptr);
// Without an address the client looks for the master through its discovery beacon.
void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp, SettingsProvider* settings = nullptr);

} // namespace LanMeshStartup
