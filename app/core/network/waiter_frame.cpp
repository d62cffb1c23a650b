/*
 * Gives the waiter routes their common steps: reading loosely typed JSON members, finding the
 * operator behind a request, guarding tables, and loading or storing a check's lines.
 * openTableRequest chains the first ones in a fixed order (id, caller, table, guard) and stops at
 * the first refusal. A check is changed by reading its row, turning it into lines with tabLines,
 * and giving row and lines to writeTabLines, which relies on the version inside that row to notice
 * another station's write. Nothing here locks a table; that is left to the routes.
 */
#include "core/network/waiter_frame.h"

#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/network_pin_check.h"
#include "core/network/remote_cart_lines.h"
#include "utils/iso_date_time.h"
#include "models/billiard_session.h"
#include "utils/log.h"

namespace WaiterFrame {

// The plain form of a refusal: it has no error_code, so a case that a device must tell apart from
// the others needs one of the coded answers instead.
MeshHttpResponse failure(int status, const QString& message)
{
    return MeshHttpResponse::json(status, QVariantMap {{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

MeshHttpResponse tableNotFound(const QString& tableId)
{
    return failure(404, QStringLiteral("Table introuvable (") + tableId + QStringLiteral(")."));
}

void announceOpenGames(LanMeshService& mesh, PosDatabase& database, const char* after)
{
    // The game's change is already stored when this runs, so a failure to list or send is logged
    // and goes no further; letting it out would make the route report an error for a change that
    // was made.
    try {
        QVariantList sessions;
        for (const BilliardSession& open : database.hospitality().getOpenBilliardSessions())
            sessions << open.toMap();
        mesh.broadcastEvent(QStringLiteral("BILLIARD_UPDATED"), QVariantMap {{QStringLiteral("billiard_sessions"), sessions}});
    } catch (const std::exception& error) {
        kWarning("LanMeshServer") << "Billiard state after" << after << "not sent:" << error.what();
    }
}

QVariantMap bodyOf(const MeshHttpRequest& request)
{
    return LanMeshService::_readJsonBody(request).value_or(QVariantMap {});
}

QString text(const QVariantMap& body, const QString& key)
{
    // A number is read as its text, so 12 and " 12 " both give "12". Absent, null and blank
    // members all give empty text, and callers need only test isEmpty().
    const QVariant value = body.value(key);
    if (!value.isValid() || value.isNull())
        return {};
    return value.toString().trimmed();
}

std::optional<qint64> integer(const QVariant& value)
{
    // A JSON number may arrive as a Double, hence the truncation: 2.9 gives 2 and -2.9 gives -2.
    // Text must be a whole number, so "12" gives 12 but "12.5" gives none, and a boolean gives
    // none rather than 0 or 1.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return static_cast<qint64>(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// No conversion is made: 1 or "true" is not true here. Together with isExactFalse this leaves a
// third case, a member that is absent or of another type, where both return false and the route's
// default applies.
bool isExactTrue(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool isExactFalse(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool && !value.toBool();
}

// ----- caller ------------------------------------------------------------------------------

std::variant<Caller, MeshHttpResponse> caller(WaiterStation& station, const MeshHttpRequest& request, const Lease& lease)
{
    // The same 401 serves a missing session, a session of another device, and a user who is gone,
    // inactive or locked.
    const auto refused = [] {
        return MeshHttpResponse::refusal(401, QStringLiteral("WAITER_SESSION_REQUIRED"),
            QStringLiteral("Session serveur absente ou expirée : reconnectez-vous avec votre code PIN."));
    };
    const std::optional<WaiterSession> session = station.verifySession(request.headerText(WaiterStation::kSessionHeader));
    // A session is worth something only on the device that opened it.
    if (!session || !lease || session->deviceId != lease->deviceId)
        return refused();
    // The user is read from the database on each request, not remembered from the login, so
    // changed permissions apply at once too. A user deleted since then matches nothing and is
    // refused after the loop.
    for (const PosUser& user : station.database().people().getUsers()) {
        if (user.id != session->userId)
            continue;
        // A waiter deactivated or locked since the login is out at once.
        if (!user.isActive || user.isCurrentlyLocked())
            return refused();
        return Caller {user, *session, lease->deviceName};
    }
    return refused();
}

// ----- supervisor PINs ---------------------------------------------------------------------

std::optional<MeshHttpResponse> lockedScope(WaiterStation& station, const MeshHttpRequest& request)
{
    return NetworkPinCheck::lockedScope(station.database().people(), request);
}

SupervisorCheck checkSupervisorPin(WaiterStation& station, const MeshHttpRequest& request, const QString& pin,
    const std::function<bool(const PosUser&)>& eligible)
{
    // Two kinds of PIN can pass: that of a user whom `eligible` accepts, and the store's own,
    // tested by the callback. The route supplies `eligible`, so the right needed differs with the
    // action.
    const NetworkPinCheck checked = NetworkPinCheck::check(station.database().people(), request, pin, eligible,
        [&station](const QString& typed) { return station.verifySupervisorPin(typed); });
    SupervisorCheck check;
    if (checked.authorized())
        check.authoriser = checked.authoriserName();
    // Callers test `locked` before `authoriser`, so that a scope locked by this very PIN gets its
    // 429 and not a plain refusal.
    check.locked = checked.locked;
    check.failedAttempts = checked.failedAttempts;
    return check;
}

// ----- table access guard ------------------------------------------------------------------

std::optional<MeshHttpResponse> enforceTableAccessGuard(WaiterStation& station, const MeshHttpRequest& request, const QVariantMap& body,
    const RestaurantTable& table, const Caller& who)
{
    // Kept as a local value because `config` refers into it for the rest of the function.
    const WaiterStationSettings settings = station.settings();
    const TableAccessConfig& config = settings.tableAccess;
    if (config.mode == WaiterTableAccessMode::allAccess)
        return std::nullopt;
    const PosUser& user = who.user;
    const TableAccessDecision decision = TableAccessPolicy::evaluate(config, user.permissions.accessAllTables, user.isAdmin() || user.isManager(),
        user.id, user.name, user.role, table);
    if (decision.canOpen)
        return std::nullopt;
    // The PIN is tried only on a table the waiter may not open: one sent for another purpose (a
    // payment's approval, a void) would otherwise count as a wrong override here.
    const QString pin = text(body, QStringLiteral("supervisor_pin"));
    if (config.allowManagerOverrideLockedTable && !pin.isEmpty()) {
        const SupervisorCheck check = checkSupervisorPin(station, request, pin, [](const PosUser& user) {
            return user.isAdmin() || user.isManager() || user.permissions.accessAllTables;
        });
        if (check.locked)
            return check.locked;
        // A wrong PIN does not get an answer of its own: unless it locked the scope, it falls
        // through to the 403 below, the same as when no PIN was sent.
        if (check.authoriser)
            return std::nullopt;
    }
    return MeshHttpResponse::json(403, QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), false},
        {QStringLiteral("error_code"), QStringLiteral("TABLE_LOCKED_OTHER_WAITER")},
        {QStringLiteral("owner_name"), decision.ownerName.value_or(QString())},
        {QStringLiteral("can_override"), decision.canOverride},
        {QStringLiteral("message"), decision.message.value_or(QStringLiteral("Table verrouillée par un autre serveur."))},
    }));
}

// ----- stored lines ------------------------------------------------------------------------

QList<CartItem> tabLines(PosDatabase& database, const std::optional<QVariantMap>& tab)
{
    // Starts as an empty JSON list so that a missing tab, or one whose items_json is null, goes
    // through the same parser and gives no lines.
    QString itemsJson = QStringLiteral("[]");
    if (tab) {
        const QVariant value = tab->value(QStringLiteral("items_json"));
        if (value.isValid() && !value.isNull())
            itemsJson = value.toString();
    }
    return RemoteCartLines::parseCartItemsList(database, RemoteCartLines::decodeJsonList(itemsJson));
}

qint64 tabVersion(const std::optional<QVariantMap>& tab)
{
    // 0 stands both for no check at all and for a row without a version.
    if (!tab)
        return 0;
    const QVariant value = tab->value(QStringLiteral("tab_version"));
    return value.isValid() && !value.isNull() ? value.toLongLong() : 0;
}

double totalTtc(const QList<CartItem>& lines)
{
    // An offered line stays on the check but adds nothing: 2 × 5.00 plus an offered 1 × 8.00 gives
    // 10.00.
    double total = 0;
    for (const CartItem& line : lines)
        total += line.isComp ? 0.0 : line.unitPriceDiscountedTtc() * line.quantity;
    return total;
}

double totalHt(const QList<CartItem>& lines)
{
    double total = 0;
    for (const CartItem& line : lines)
        total += line.totalHt();
    return total;
}

QVariantList linesAsMaps(const QList<CartItem>& lines)
{
    QVariantList maps;
    for (const CartItem& line : lines)
        maps << line.toMap();
    return maps;
}

qint64 writeTabLines(PosDatabase& database, QVariantMap tab, const QList<CartItem>& lines)
{
    // The version must come from the row the caller read. If that row was at version 4 and another
    // station has stored 5 since, the write is refused; a fresh read here would find 5 and let
    // these lines replace the other station's.
    const qint64 read = tabVersion(tab);
    tab.insert(QStringLiteral("items_json"), CartItem::encodeLineList(lines));
    tab.insert(QStringLiteral("updated_at"), IsoDateTime::nowText());
    return database.hospitality().saveOpenOrderTabIfUnchanged(tab, read);
}

MeshHttpResponse tableModifiedResponse(PosDatabase& database, const QString& tableId)
{
    // Read anew, as the caller's copy is the stale one. If the check was closed in the meantime,
    // the version sent is 0.
    const std::optional<QVariantMap> tab = database.hospitality().getOpenOrderTabForTable(tableId);
    return MeshHttpResponse::json(409, QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), false},
        {QStringLiteral("error_code"), QStringLiteral("TABLE_MODIFIED")},
        {QStringLiteral("tab_version"), tabVersion(tab)},
        {QStringLiteral("message"), QStringLiteral("La note de la table a été modifiée sur un autre poste. Actualisation en cours…")},
    }));
}

TableRequest openTableRequest(WaiterStation& station, const MeshHttpRequest& request, const Lease& lease, const QVariantMap& body)
{
    TableRequest context;
    context.body = body;
    context.tableId = text(body, QStringLiteral("table_id"));
    if (context.tableId.isEmpty()) {
        context.refusal = failure(400, QStringLiteral("table_id requis."));
        return context;
    }
    // The caller is settled before the table is looked up, so a request without a valid session
    // gets its 401 whether or not the table exists.
    auto who = caller(station, request, lease);
    if (auto* refused = std::get_if<MeshHttpResponse>(&who)) {
        context.refusal = *refused;
        return context;
    }
    context.who = std::get<Caller>(who);
    context.table = station.database().hospitality().getTable(context.tableId);
    if (!context.table) {
        context.refusal = tableNotFound(context.tableId);
        return context;
    }
    // Last, because it needs both the table and the caller. When it sets no refusal, `who` and
    // `table` are both filled; after an earlier return one of them may be empty, so callers test
    // `refusal` before they dereference either.
    context.refusal = enforceTableAccessGuard(station, request, body, *context.table, *context.who);
    return context;
}

} // namespace WaiterFrame
