#pragma once

class LanMeshService;

// The master's routes through which secondary tills hand over their sales, refunds and shifts,
// and look up tickets sold on another till:
//   POST /api/pos/sales/submit, GET /api/pos/sales/lookup, POST /api/pos/sales/refund,
//   POST /api/pos/shifts/sync.
// Only leases of secondary tills may use them. The handlers run on the master's event loop,
// one request at a time.
namespace LaneSaleRoutes {

void registerOn(LanMeshService& mesh);

} // namespace LaneSaleRoutes
