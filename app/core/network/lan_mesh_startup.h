#pragma once

#include <QString>

#include <optional>

class LanMeshService;

// Starting the store network from the start-up sequence, with the process's settings and
// station identity. Neither call waits for the network.
namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh);
// Without an address the client looks for the master through its discovery beacon.
void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp);

} // namespace LanMeshStartup
