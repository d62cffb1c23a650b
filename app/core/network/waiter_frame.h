#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <variant>

#include "app/models/pos_user.h"
#include "core/network/mesh_http.h"
#include "core/network/waiter_station.h"
#include "models/cart_item.h"
#include "models/restaurant_table.h"
#include "models/satellite_mesh_models.h"

class PosDatabase;

// What the waiter procedures share: reading the request's members, who is calling (the waiter
// session, never a name or id of the body), the table access guard, supervisor PINs counted
// against the caller's lockout, and the reading and writing of a table's stored lines.
namespace WaiterFrame {

using Lease = std::optional<LanLeaseToken>;

// {"success": false, "message"}.
MeshHttpResponse failure(int status, const QString& message);
// The body as an object; a body that is not one counts as an object without members.
QVariantMap bodyOf(const MeshHttpRequest& request);
QString text(const QVariantMap& body, const QString& key);
// A number truncated, or integer text; none otherwise.
std::optional<qint64> integer(const QVariant& value);
bool isExactTrue(const QVariant& value);
bool isExactFalse(const QVariant& value);

// The operator behind a request: the user of a valid waiter session of this device.
struct Caller {
    PosUser user;
    WaiterSession session;
    QString deviceName;
};
// The caller, or the refusal to send (401).
std::variant<Caller, MeshHttpResponse> caller(WaiterStation& station, const MeshHttpRequest& request, const Lease& lease);

// A supervisor PIN typed on a device. Every wrong PIN counts against the caller's lockout
// scope; a scope that is locked (before or by this PIN) gives the 429 answer.
struct SupervisorCheck {
    std::optional<QString> authoriser; // a user's name, or "Superviseur" for the store PIN
    std::optional<MeshHttpResponse> locked;
    int failedAttempts = 0;
};
SupervisorCheck checkSupervisorPin(WaiterStation& station, const MeshHttpRequest& request, const QString& pin,
    const std::function<bool(const PosUser&)>& eligible);
// The scope's lock, when it is locked now.
std::optional<MeshHttpResponse> lockedScope(WaiterStation& station, const MeshHttpRequest& request);

// None: go on. Otherwise the refusal (403 TABLE_LOCKED_OTHER_WAITER, or 429 for a locked scope).
std::optional<MeshHttpResponse> enforceTableAccessGuard(WaiterStation& station, const MeshHttpRequest& request, const QVariantMap& body,
    const RestaurantTable& table, const Caller& caller);

// The stored tab's lines (none without a tab). Throws RecordFormatError for an unreadable line.
QList<CartItem> tabLines(PosDatabase& database, const std::optional<QVariantMap>& tab);
qint64 tabVersion(const std::optional<QVariantMap>& tab);
double totalTtc(const QList<CartItem>& lines);
double totalHt(const QList<CartItem>& lines);
QVariantList linesAsMaps(const QList<CartItem>& lines);
// A copy of the stored row with the new lines, the stored version + 1 and now; returns the version.
// Throws OpenTabChangedError, writing nothing, when another station stored the check since it
// was read.
qint64 writeTabLines(PosDatabase& database, QVariantMap tab, const QList<CartItem>& lines);
// The answer to a change refused because the check moved on since it was read (409
// TABLE_MODIFIED, with the version it now holds).
MeshHttpResponse tableModifiedResponse(PosDatabase& database, const QString& tableId);

MeshHttpResponse tableNotFound(const QString& tableId);

// Tells the tills and tablets the leisure games still open, after a route changed one; `after`
// names the change in the log when the event cannot be built.
void announceOpenGames(LanMeshService& mesh, PosDatabase& database, const char* after);

// The common start of the guarded table procedures: the table id, the caller, the table and
// the guard. `refusal` is set when the procedure must answer it at once.
struct TableRequest {
    QVariantMap body;
    QString tableId;
    std::optional<Caller> who;
    std::optional<RestaurantTable> table;
    std::optional<MeshHttpResponse> refusal;
};

TableRequest openTableRequest(WaiterStation& station, const MeshHttpRequest& request, const Lease& lease, const QVariantMap& body);

} // namespace WaiterFrame
