/*
 * Keeps the last figures reported by each secondary till in memory and merges them with the
 * database into rows for the live view. recordLaneHeartbeat stores a till's entry under its
 * normalised code, then emits the service's changed signal. buildLiveLanesStatus joins those
 * entries with the stored remote shifts and today's consolidated report. Once the server has
 * stopped, the same signal empties the entries, and a till is then known by its stored shift and
 * sales alone.
 */
#include "core/network/lane_status_board.h"

#include <QDateTime>
#include <QMap>

#include <algorithm>
#include <exception>

#include "app/models/shift.h"
#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "core/database/reports_store.h"
#include "core/database/shifts_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/station_settings.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"

namespace {

// A till whose last report is this old shows as offline (it stays listed).
constexpr qint64 kOnlineWindowSeconds = 3 * 60;

// A threshold of 0 or less turns the alert off, and reaching the threshold is enough: with 5000,
// an open shift expecting 5000.00 alerts and one expecting 4999.99 does not.
bool alertFor(const QString& status, double expected, double threshold)
{
    return status == QLatin1String("open") && threshold > 0 && expected >= threshold;
}

QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

LaneStatusBoard::LaneStatusBoard(LanMeshService& mesh) : QObject(&mesh), _mesh(mesh)
{
    // of() finds the board by this name: a different text here would make it create a second
    // board, with no heartbeats, at the next call.
    setObjectName(QStringLiteral("laneStatusBoard"));
    // The reports belong to the running master: a stop forgets them.
    connect(&mesh, &LanMeshService::changed, this, [this] {
        // recordLaneHeartbeat emits this signal too, so the slot runs after each report; without
        // the test, a report would be wiped as soon as it was stored.
        if (!_mesh.isServerRunning())
            _heartbeats.clear();
    });
}

LaneStatusBoard& LaneStatusBoard::of(LanMeshService& mesh)
{
    if (auto* existing = mesh.findChild<LaneStatusBoard*>(QStringLiteral("laneStatusBoard"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new LaneStatusBoard(mesh);
}

double LaneStatusBoard::threshold() const
{
    // Read afresh at each call, so a changed setting counts from the next report or status; 5000
    // applies when the service has no station settings.
    const StationSettings* settings = _mesh.stationSettings();
    return settings ? settings->cashDropAlertThreshold() : 5000.0;
}

void LaneStatusBoard::recordLaneHeartbeat(int pendingRelayCount, const Shift& shift, const QString& stationCode, const QString& stationName)
{
    const QString code = StationSettings::normalizeStationCode(stationCode);
    // The cash that should be in the drawer; card and other payments stay out of it. Starting with
    // 200, selling 850 in cash, adding 50 and taking out 300 gives 800.
    const double expected = shift.starting_cash + shift.total_cash_sales + shift.cash_in - shift.cash_out;
    const double total = shift.total_cash_sales + shift.total_card_sales + shift.total_credit_sales + shift.total_meal_voucher_sales
        + shift.total_check_sales + shift.total_transfer_sales + shift.total_mobile_pay_sales + shift.total_voucher_sales;
    const QString name = stationName.trimmed();
    // The whole entry is replaced, so nothing of a former shift lingers. The time is the master's,
    // so a wrong clock on the till does not affect the online test.
    _heartbeats.insert(code, QVariantMap {
        {QStringLiteral("station_code"), code},
        {QStringLiteral("station_name"), name.isEmpty() ? code : name},
        {QStringLiteral("last_seen"), IsoDateTime::nowText()},
        {QStringLiteral("shift_id"), shift.id},
        {QStringLiteral("shift_status"), shift.status},
        {QStringLiteral("cashier_name"), shift.cashier_name},
        {QStringLiteral("starting_cash"), shift.starting_cash},
        {QStringLiteral("expected_cash"), expected},
        {QStringLiteral("total_sales"), total},
        {QStringLiteral("cash_sales"), shift.total_cash_sales},
        {QStringLiteral("card_sales"), shift.total_card_sales},
        {QStringLiteral("cash_in"), shift.cash_in},
        {QStringLiteral("cash_out"), shift.cash_out},
        {QStringLiteral("cash_drop_alert"), alertFor(shift.status, expected, threshold())},
        {QStringLiteral("pending_relay_count"), pendingRelayCount},
    });
    emit _mesh.changed();
}

QVariantList LaneStatusBoard::buildLiveLanesStatus()
{
    PosDatabase& database = _mesh.database();
    const StationSettings* settings = _mesh.stationSettings();
    const double limit = threshold();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime today(now.date(), QTime(0, 0));

    // A failed read of today's takings fails the whole status: lanes showing nothing sold would
    // read as current figures.
    QMap<QString, QVariantMap> zLanes;
    {
        // The range runs from local midnight to a minute past now, which leaves room for a sale
        // stamped slightly ahead of this clock.
        const QVariantMap report = database.reports().getConsolidatedZReport(today, now.addSecs(60));
        for (const QVariant& lane : report.value(QStringLiteral("lanes")).toList()) {
            const QVariantMap map = lane.toMap();
            const QString raw = map.value(QStringLiteral("station_code")).toString().trimmed();
            const QString code = StationSettings::normalizeStationCode(raw);
            if (raw.isEmpty())
                continue;
            // Lanes that normalise to one code are added up, a missing figure counting as 0:
            // 120.00 with 3 tickets and 80.00 with 2 become 200.00 with 5. The first name that is
            // not empty stays.
            QVariantMap& figures = zLanes[code];
            figures.insert(QStringLiteral("net_ttc"), figures.value(QStringLiteral("net_ttc")).toDouble() + map.value(QStringLiteral("net_ttc")).toDouble());
            figures.insert(QStringLiteral("tickets_count"),
                figures.value(QStringLiteral("tickets_count")).toLongLong() + map.value(QStringLiteral("tickets_count")).toLongLong());
            if (figures.value(QStringLiteral("station_name")).toString().isEmpty())
                figures.insert(QStringLiteral("station_name"), map.value(QStringLiteral("station_name")));
        }
    }

    const DatabaseSettings* stationConfig = database.settings();
    // Every source is keyed by the normalised code, as the heartbeats are: a till that wrote
    // "c-02" on its shift and "C02" on its sales is one till.
    const QString masterCode = StationSettings::normalizeStationCode(stationConfig ? stationConfig->stationCode() : QString());
    const std::optional<Shift> own = database.shifts().getActiveShift();
    const double ownExpected = own ? own->expectedCash() : 0.0;
    const QVariantMap ownZ = zLanes.value(masterCode);
    QVariantList lanes;
    lanes << QVariantMap {
        {QStringLiteral("station_code"), masterCode},
        {QStringLiteral("station_name"), settings ? settings->stationName() : QStringLiteral("POS 1 - Comptoir")},
        {QStringLiteral("is_master"), true},
        {QStringLiteral("is_online"), true},
        {QStringLiteral("last_seen"), IsoDateTime::toText(now)},
        {QStringLiteral("shift_id"), own ? QVariant(own->id) : QVariant()},
        {QStringLiteral("shift_status"), own ? own->status : QStringLiteral("closed")},
        {QStringLiteral("cashier_name"), own ? own->cashier_name : QString()},
        {QStringLiteral("expected_cash"), ownExpected},
        {QStringLiteral("cash_drop_alert"), own.has_value() && limit > 0 && ownExpected >= limit},
        {QStringLiteral("today_net_ttc"), ownZ.value(QStringLiteral("net_ttc"), 0.0).toDouble()},
        {QStringLiteral("today_tickets"), ownZ.value(QStringLiteral("tickets_count"), 0).toLongLong()},
        {QStringLiteral("pending_relay_count"), 0},
    };

    QHash<QString, Shift> remoteShifts;
    QStringList codes;
    // Drops empty codes, repeats and the master's own code, which already has its row: a remote
    // shift stored under that code must not list the master twice.
    const auto addCode = [&](const QString& code) {
        if (!code.isEmpty() && code != masterCode && !codes.contains(code))
            codes << code;
    };
    for (auto it = _heartbeats.cbegin(); it != _heartbeats.cend(); ++it)
        addCode(it.key());
    for (const Shift& shift : database.shifts().getAllShifts(80, true)) {
        if (!shift.is_remote)
            continue;
        const QString code = StationSettings::normalizeStationCode(shift.station_code);
        // The first shift met for a code wins, so the row shows the till's latest shift as long as
        // the store lists the newest first.
        if (!remoteShifts.contains(code))
            remoteShifts.insert(code, shift);
        addCode(code);
    }
    for (auto it = zLanes.cbegin(); it != zLanes.cend(); ++it)
        addCode(it.key());
    // Compared as text, so "C10" comes before "C2".
    std::sort(codes.begin(), codes.end());

    for (const QString& code : std::as_const(codes)) {
        const auto heartbeat = _heartbeats.constFind(code);
        const bool h = heartbeat != _heartbeats.cend();
        const auto shiftIt = remoteShifts.constFind(code);
        const Shift* s = shiftIt != remoteShifts.cend() ? &*shiftIt : nullptr;
        const QVariantMap z = zLanes.value(code);
        bool online = false;
        if (h) {
            const QDateTime seen = IsoDateTime::parse(heartbeat->value(QStringLiteral("last_seen")).toString());
            // Seen 179 seconds ago is online, 180 is offline; an unreadable time counts as
            // offline.
            online = seen.isValid() && seen.secsTo(now) < kOnlineWindowSeconds;
        }
        // A heartbeat wins even where its value is empty, so a live report is not mixed with the
        // figures of an older stored shift. Arguments are evaluated before the call, hence the
        // tests of s in them.
        const auto pick = [&](const char* key, const QVariant& fromShift, const QVariant& fallback) {
            if (h)
                return heartbeat->value(QString::fromLatin1(key));
            return s ? fromShift : fallback;
        };
        // Unlike pick, the name moves on to the next source when it is empty: heartbeat, stored
        // shift, today's report, then the code itself.
        QString name = h ? heartbeat->value(QStringLiteral("station_name")).toString() : QString();
        if (name.isEmpty() && s)
            name = s->station_name;
        if (name.isEmpty())
            name = z.value(QStringLiteral("station_name")).toString();
        if (name.isEmpty())
            name = code;
        const QString status = pick("shift_status", s ? s->status : QString(), QStringLiteral("closed")).toString();
        const double expected = pick("expected_cash", s ? s->expectedCash() : 0.0, 0.0).toDouble();
        // The alert is worked out again with the current limit, so a new threshold applies without
        // a new report. It can also rise for an offline till: a stored open shift expecting 5200
        // against a limit of 5000 alerts. With no heartbeat, last_seen is the start of the stored
        // shift.
        lanes << QVariantMap {
            {QStringLiteral("station_code"), code},
            {QStringLiteral("station_name"), name},
            {QStringLiteral("is_master"), false},
            {QStringLiteral("is_online"), online},
            {QStringLiteral("last_seen"), pick("last_seen", s ? QVariant(IsoDateTime::toText(s->start_time)) : QVariant(), QVariant())},
            {QStringLiteral("shift_id"), pick("shift_id", s ? orNull(s->id) : QVariant(), QVariant())},
            {QStringLiteral("shift_status"), status},
            {QStringLiteral("cashier_name"), pick("cashier_name", s ? s->cashier_name : QString(), QString())},
            {QStringLiteral("expected_cash"), expected},
            {QStringLiteral("cash_drop_alert"), alertFor(status, expected, limit)},
            {QStringLiteral("today_net_ttc"), z.value(QStringLiteral("net_ttc"), 0.0).toDouble()},
            {QStringLiteral("today_tickets"), z.value(QStringLiteral("tickets_count"), 0).toLongLong()},
            {QStringLiteral("pending_relay_count"), h ? heartbeat->value(QStringLiteral("pending_relay_count")).toInt() : 0},
        };
    }
    return lanes;
}
