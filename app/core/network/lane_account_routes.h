#pragma once

class LanMeshService;

// The master's routes that settle, for every till of the shop, what must be decided in one
// place: store vouchers, loyalty points and tickets parked on one till and taken up on another.
//   POST /api/pos/vouchers/validate, POST /api/pos/vouchers/redeem, POST /api/pos/loyalty/transact,
//   GET and POST /api/pos/parked-orders, POST /api/pos/parked-orders/claim, GET /api/pos/lanes/status.
// Only leases of secondary tills may use them; handlers run on the master's event loop.
namespace LaneAccountRoutes {

void registerOn(LanMeshService& mesh);

} // namespace LaneAccountRoutes
