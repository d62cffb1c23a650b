#pragma once

class LanMeshService;

// The master's procedures for leisure tables, voids of lines sent to the kitchen, sold-out
// switches and kiosk supervisor PINs:
//   POST /api/billiard/action, POST /api/tables/void-item, POST /api/menu/86,
//   POST /api/kiosk/verify-supervisor-pin.
// The two PIN procedures count every refused PIN against the caller address's lockout.
// Handlers run on the master's event loop, one at a time and without waiting inside, so a
// read-change-write of a tab or a session is never interleaved with another request's.
namespace DeskRoutes {

void registerOn(LanMeshService& mesh);

} // namespace DeskRoutes
