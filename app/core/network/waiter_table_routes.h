#pragma once

class LanMeshService;

// The master's table routes of waiter tablets and secondary tills that need no table guard:
//   POST /api/tables/covers (the number of guests of a table).
namespace WaiterTableRoutes {

void registerOn(LanMeshService& mesh);

} // namespace WaiterTableRoutes
