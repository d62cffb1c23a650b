#pragma once

#include <QString>

#include <optional>

#include "core/network/mesh_http.h"

class LanMeshService;

// The master's table moves: one routine for the waiter tablets' requests and the secondary
// tills' ones, and the routes of the tills. The master's database is the one the kitchen screens,
// the tablets and every till follow, so a move made anywhere else would be taken back by its next
// snapshot.
namespace TillTableMoveRoute {

// A transfer (merge false) or a merge of two tables of the master's database, both tables held
// while they move (a request on one of them meanwhile is answered busy). A refusal of the store
// (a table moved onto itself, a transfer onto a table in use, two running leisure sessions) is
// answered 409 "TABLE_MOVE_REFUSED" with its French reason, nothing written. `done` false: a
// table does not exist.
struct Outcome {
    std::optional<MeshHttpResponse> refusal;
    bool done = false;
};
Outcome moveOnMaster(LanMeshService& mesh, const QString& sourceTableId, const QString& targetTableId, bool merge);

// POST /api/pos/tables/transfer {from_table_id, to_table_id} and POST /api/pos/tables/merge
// {source_table_id, target_table_id}, for a leased secondary till only. The ids are only looked
// up; the answer carries what the move left (both tables' rows, the target's check, the target's
// open kitchen orders) for the till to store as the master holds it. A retry under the same
// idempotency key is answered as the first request was, without moving anything again.
void registerOn(LanMeshService& mesh);

} // namespace TillTableMoveRoute
