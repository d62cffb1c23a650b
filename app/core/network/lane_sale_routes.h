#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

class LanMeshService;

// The master's routes through which secondary tills hand over their sales, refunds and shifts,
// and look up tickets sold on another till:
//   POST /api/pos/sales/submit, GET /api/pos/sales/lookup, POST /api/pos/sales/refund,
//   POST /api/pos/shifts/sync.
// Only leases of secondary tills may use them. The handlers run on the master's event loop,
// one request at a time.
namespace LaneSaleRoutes {

void registerOn(LanMeshService& mesh);

// The master's own sale: tells the other stations the stock change of one ticket line
// ("STOCK_UPDATED" with product_id, ref when known, delta_qty, stock_reel when known,
// warehouse_id and timestamp). Nothing unless the master server runs and the id is 1 or more.
void broadcastStockDeltaToLanes(LanMeshService& mesh, std::optional<double> stockAfter, qint64 productId, const QString& ref, double delta);

// The live view of every till of the shop, the master first, then the others by station code:
// what each reported with its last sale hand-over or shift report, its most recent remote
// shift and today's figures. Empty on a station whose master server is not running.
QVariantList buildLiveLanesStatus(LanMeshService& mesh);

} // namespace LaneSaleRoutes
