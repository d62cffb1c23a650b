#pragma once

class LanMeshService;

// The master's routes of waiter tablets and kitchen screens, registered once by the service.
// Every route needs a lease; the waiter routes that act for an operator also need the waiter
// session that POST /api/waiter/auth returns (header X-Kavri-Waiter-Session).
namespace WaiterSessionRoutes {
// /api/waiter/auth, the table open and the table lines.
void registerOn(LanMeshService& mesh);
}

namespace WaiterPayRoute {
// /api/waiter/tables/pay and /api/waiter/table/pay.
void registerOn(LanMeshService& mesh);
}

namespace WaiterMoveRoutes {
// Free, comp, reassign, merge and transfer.
void registerOn(LanMeshService& mesh);
}

namespace KitchenScreenRoutes {
// Bump, item toggle, recall and reprint under /api/kds/.
void registerOn(LanMeshService& mesh);
}
