#pragma once

class LanMeshService;

// The master's table routes of waiter tablets and secondary tills: covers (no guard), fire,
// pre-bill and split pre-bill (guarded, for the caller of a waiter session).
namespace WaiterTableRoutes {

void registerOn(LanMeshService& mesh);

} // namespace WaiterTableRoutes
