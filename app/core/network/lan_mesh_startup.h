#pragma once

#include <QString>

#include <optional>

class LanMeshService;

// Starting the store network. This build has no master server or client yet: both entry
// points only say so on the debug log, and neither waits for anything.
namespace LanMeshStartup {

void startMasterServer(LanMeshService& mesh);
// Without an address the client looks for the master through its discovery beacon.
void startClient(LanMeshService& mesh, const std::optional<QString>& masterIp);

} // namespace LanMeshStartup
