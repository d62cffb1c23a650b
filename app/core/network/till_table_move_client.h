#pragma once

#include <QString>

#include <optional>

class LanMeshService;
class PosDatabase;

// A secondary till's table transfers and merges, made by its master. The master's database is the
// one the kitchen screens, the tablets and the other tills follow: a move made on the till alone
// would leave the master with the source table still taken, its check gone, its kitchen orders
// under it, and the master's next snapshot would take the move back on the till. So the till asks
// the master (over its leased channel) to move, then stores what the master answers; without a
// master it refuses the move rather than diverge.
namespace TillTableMoveClient {

enum class Path {
    local,       // a master, or a till that is no secondary till: moved in its own database
    master,      // a secondary till connected to its master: moved by the master
    masterAway,  // a secondary till without its master: refused
};

// Makes `mesh` the store network of its database's station, for pathFor and moveThroughMaster,
// as long as it lives. Called once by the service.
void attach(LanMeshService& mesh);
Path pathFor(PosDatabase& database);

// "Maître injoignable : transfert impossible pour le moment." or the same for a merge.
QString masterAwayMessage(bool merge);

struct Outcome {
    bool done = false;
    // The French reason of a refusal (the master's, or that it cannot be reached).
    std::optional<QString> refusal;
};
// Asks the master to move and, when it did, stores both tables, the target's check and the moved
// kitchen orders as the master holds them (none of it sent back out). The till's own leisure
// session of the source, and its kitchen orders of the source the master has not received yet,
// follow the party. Waits on a local event loop (the request is bounded); never throws for
// network reasons.
Outcome moveThroughMaster(PosDatabase& database, const QString& sourceTableId, const QString& targetTableId, bool merge);

} // namespace TillTableMoveClient
