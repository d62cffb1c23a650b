/*
 * Builds the report of one shift by adding voids, open tables and tabs, and billiard figures to
 * the margin statistics of the shift's tickets. The report's database reads happen first, inside
 * one deferred transaction on a leased reader connection; the figures are then worked out in
 * memory from the lists that were read. What is still owed is merged from three sources (table
 * totals, tab lines, running games) into one amount per place, so that a table seen by several of
 * them is not counted twice. Billiard sessions of a period can also be read on their own.
 */
#include "core/database/reports_store.h"

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "models/billiard_session.h"
#include "models/restaurant_table.h"
#include "models/table_enums.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/money.h"

namespace {

// Selects on the last update, both bounds included, and sorts by start, latest first. The bounds
// are compared as text, so they must be written in the same format as the stored column. A failed
// read is logged and gives an empty list, which a caller cannot tell from a period without
// sessions.
QList<BilliardSession> sessionsInRange(SqliteConnection& txn, const QDateTime& start, const QDateTime& end)
{
    QList<BilliardSession> sessions;
    try {
        for (const QVariantMap& row : txn.query(
                 QStringLiteral("SELECT * FROM billiard_sessions WHERE updated_at >= ? AND updated_at <= ? ORDER BY started_at DESC"),
                 { IsoDateTime::toText(start), IsoDateTime::toText(end) }))
            sessions.append(BilliardSession::fromMap(row));
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "lecture des sessions de billard impossible:" << error.what();
        // Sessions already converted are dropped too: the result is the full list or nothing.
        return {};
    }
    return sessions;
}

// The line count includes comped lines, although they add nothing to the amount, and leaves out
// the running game's time line.
struct TabFigures {
    int lines = 0;
    double amount = 0;
    double runningGameTime = 0; // the running game's own time line, left by a cancelled checkout
};

// The unpaid lines and amount of an open tab; a malformed list reads as no line at all, and a
// value that is not a number stops the reading with what was read so far. The time of the
// table's running game, charged at a checkout the till then cancelled, is kept apart: the game
// counts at what it comes to now (an earlier game's time stays on the check).
TabFigures tabLines(const QVariant& itemsJson, const BilliardSession* running)
{
    const QString text = itemsJson.isNull() ? QStringLiteral("[]") : itemsJson.toString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    TabFigures figures;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject line = element.toObject();
        const QJsonValue comp = line.value(QLatin1String("is_comp"));
        // A comp is flagged by JSON true or by the number 1; a text such as "1" does not count.
        const bool comped = (comp.isBool() && comp.toBool()) || (comp.isDouble() && comp.toDouble() == 1.0);
        // An absent or null value gives nullopt and leaves the flag alone, so the caller can fall
        // back to another field; a value of another type raises the flag, which ends the reading.
        auto number = [&line](const char* key, bool& bad) -> std::optional<double> {
            const QJsonValue v = line.value(QLatin1String(key));
            if (v.isUndefined() || v.isNull())
                return std::nullopt;
            if (!v.isDouble()) {
                bad = true;
                return std::nullopt;
            }
            return v.toDouble();
        };
        const QJsonObject product = line.value(QLatin1String("product")).toObject();
        bool gameTime = false;
        // The article alone is not enough, since an earlier game on the same table may have left a
        // line for it: the running session must also recognise the line's id, read from line_id
        // or, when that is not a text, from lineId.
        if (running && product.value(QLatin1String("id")).isDouble()
            && qint64(product.value(QLatin1String("id")).toDouble()) == running->timeArticleId()) {
            QJsonValue lineId = line.value(QLatin1String("line_id"));
            if (!lineId.isString())
                lineId = line.value(QLatin1String("lineId"));
            gameTime = running->ownsTimeLine(lineId.isString() ? std::optional<QString>(lineId.toString()) : std::nullopt);
        }
        // Counted before the comp test and before the amounts are read, so a tab holding just
        // comped lines still has lines and keeps its place among the open ones.
        if (!gameTime)
            ++figures.lines;
        if (comped)
            continue;
        bool bad = false;
        double lineAmount = 0;
        const std::optional<double> total = number("total_ttc", bad);
        if (bad)
            break;
        // A stored total wins. Otherwise quantity (1 when absent) times unit price, then the
        // product's own price, then 0: quantity 3 with no unit price and a product at 15 gives 45.
        if (total) {
            lineAmount = *total;
        } else {
            const double quantity = number("quantity", bad).value_or(1);
            if (bad)
                break;
            std::optional<double> unit = number("unit_price_ttc", bad);
            if (bad)
                break;
            if (!unit && !product.isEmpty()) {
                const QJsonValue price = product.value(QLatin1String("price_ttc"));
                if (!price.isUndefined() && !price.isNull() && !price.isDouble())
                    break;
                unit = price.isDouble() ? price.toDouble() : 0.0;
            }
            lineAmount = quantity * unit.value_or(0);
        }
        (gameTime ? figures.runningGameTime : figures.amount) += lineAmount;
    }
    return figures;
}

} // namespace

// Takes its own lease and snapshot. Query errors are already handled in sessionsInRange; the catch
// here covers the lease, the opening of the transaction and its commit.
QList<BilliardSession> ReportsStore::getBilliardSessionsInRange(const QDateTime& start, const QDateTime& end)
{
    try {
        const ConnectionLease lease = _db.reader();
        SqliteConnection& handle = *lease;
        // Declared after the lease, hence destroyed before it: the transaction ends while the
        // connection is still held.
        Transaction snapshot(handle, Transaction::Mode::Deferred);
        QList<BilliardSession> sessions = sessionsInRange(handle, start, end);
        snapshot.commit();
        return sessions;
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "lecture des sessions de billard impossible:" << error.what();
        return {};
    }
}

// Returns an SQL condition with the values to bind, in the order of its question marks: shift id,
// then station. The table argument is a prefix pasted into the text, so "s" gives s.shift_id and
// an empty one gives bare column names.
std::pair<QString, QVariantList> ReportsStore::shiftTicketsCondition(const Shift& shift, const QString& table)
{
    const QString c = table.isEmpty() ? QString() : table + QLatin1Char('.');
    // Upper-cased and trimmed like the column in the condition, so that " c02 " and "C02" are the
    // same station.
    QString station = shift.station_code.trimmed().toUpper();
    if (station.isEmpty())
        station = QStringLiteral("C01");
    // A master keeps the other tills' tickets too, each under its own shift and station; a
    // ticket of this till with no shift, or with no station, is this till's.
    return { QStringLiteral("(%1shift_id = ? OR (COALESCE(%1shift_id, '') = '' AND UPPER(TRIM(COALESCE(%1station_code, ''))) IN ('', ?)))")
                 .arg(c),
        { shift.id, station } };
}

QVariantMap ReportsStore::getShiftDetailedReport(const Shift& shift)
{
    const QDateTime start = shift.start_time;
    // A shift without an end is still open, so it is reported up to the present moment.
    const QDateTime end = shift.end_time.isValid() ? shift.end_time : QDateTime::currentDateTime();
    const QString startText = IsoDateTime::toText(start);
    const QString endText = IsoDateTime::toText(end);

    const ConnectionLease lease = _db.reader();

    SqliteConnection& handle = *lease;
    Transaction snapshot(handle, Transaction::Mode::Deferred);

    QVariantMap report = _profitMarginStatsInTxn(handle, start, end, shiftTicketsCondition(shift, QStringLiteral("s")));

    // The hospitality store's reads run inside this snapshot (same connection, same transaction).
    const QList<QVariantMap> voidRows = _db.hospitality().getHospitalityVoidLogs(start, end);
    // An aggregate without grouping returns one row even when nothing was voided; the outer
    // COALESCE then turns the null sum into 0.
    const QVariantMap voidTotals = handle.query(
        QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(COALESCE(amount_ttc, 0)), 0) AS total FROM hospitality_void_logs "
                       "WHERE created_at >= ? AND created_at <= ?"),
        { startText, endText }).value(0);

    QList<std::pair<QString, double>> keptTables;
    for (const RestaurantTable& table : _db.hospitality().getTables()) {
        if (table.status != TableStatus::free && table.status != TableStatus::paidCleaning)
            keptTables.append({ table.id, table.totalAmount });
    }
    const QList<QVariantMap> tabs = _db.hospitality().getOpenOrderTabs();
    const QList<BilliardSession> periodSessions = sessionsInRange(handle, start, end);
    const QList<BilliardSession> openSessions = _db.hospitality().getOpenBilliardSessions();
    // The last read is done; what follows works on the lists in memory.
    snapshot.commit();

    qint64 billedCount = 0, billedMinutes = 0, billedGames = 0, cancelledCount = 0;
    double billedRevenue = 0;
    for (const BilliardSession& session : periodSessions) {
        if (session.status == BilliardSessionStatus::billed) {
            // A billed session without an end time is measured up to the end of the shift. Its
            // stored amount is used when positive, and recomputed otherwise.
            const QDateTime reference = session.endedAt.isValid() ? session.endedAt : end;
            billedMinutes += session.billableMinutes(reference);
            billedGames += session.gamesCount;
            billedRevenue += session.computedAmount > 0 ? session.computedAmount : session.calculateCurrentAmount(reference);
            ++billedCount;
        } else if (session.status == BilliardSessionStatus::cancelled) {
            ++cancelledCount;
        }
    }

    // One place per table (or per tab without a table), whichever way it is met. A table's
    // stored total holds what its check held, a running game's stale time line included.
    QHash<QString, const BilliardSession*> runningByTable;
    // The map points into openSessions, so that list must stay alive and unchanged while the map
    // is in use. If two sessions share a table, the later one in the list is kept.
    for (const BilliardSession& session : openSessions)
        runningByTable.insert(session.tableId, &session);
    QHash<QString, double> tabPlaces;
    QHash<QString, double> staleGameTime;
    for (const QVariantMap& tab : tabs) {
        const QString tableId = tab.value(QStringLiteral("table_id")).toString();
        // A tab without a table gets no running game, so its time lines stay in the ordinary
        // amount.
        const TabFigures figures = tabLines(tab.value(QStringLiteral("items_json")), tableId.isEmpty() ? nullptr : runningByTable.value(tableId));
        const double unpaid = std::max(0.0, figures.amount - tab.value(QStringLiteral("paid_partial_amount")).toDouble());
        // Collected before the skip below: a tab holding nothing but the stale time line is no
        // open place, yet its table's stored total must still be reduced.
        if (!tableId.isEmpty())
            staleGameTime[tableId] += figures.runningGameTime;
        if (figures.lines == 0 && unpaid <= Money::kTolerance)
            continue;
        // The prefixes keep a tab and a table with the same id apart.
        const QString key = tableId.isEmpty() ? QStringLiteral("tab:") + tab.value(QStringLiteral("id")).toString()
                                              : QStringLiteral("table:") + tableId;
        // Several tabs on one table give the largest unpaid amount, not the sum: 50 and 30 leave
        // 50.
        tabPlaces.insert(key, std::max(tabPlaces.value(key, 0.0), unpaid));
    }
    QHash<QString, double> places;
    for (const auto& [id, total] : keptTables)
        places.insert(QStringLiteral("table:") + id, std::max(0.0, total - staleGameTime.value(id, 0.0)));
    const QDateTime now = QDateTime::currentDateTime();
    // The game's present amount replaces the stale one: a stored total of 100 holding 40 of stale
    // time becomes 60, and a game now at 45 brings the place to 105. A table that was not kept
    // above gets its place here.
    for (const BilliardSession& session : openSessions) {
        const QString key = QStringLiteral("table:") + session.tableId;
        places.insert(key, places.value(key, 0.0) + session.calculateCurrentAmount(now));
    }
    // Must come after the games are added: the tab and the table total describe the same check, so
    // the larger one is taken. With 105 for the table and 60 on the tab, the place stays at 105.
    for (auto it = tabPlaces.cbegin(); it != tabPlaces.cend(); ++it)
        places.insert(it.key(), std::max(places.value(it.key(), 0.0), it.value()));
    double openTotal = 0;
    for (const double amount : std::as_const(places))
        openTotal += amount;

    // Read back by key from the statistics; a key renamed there would silently read as 0 here.
    const qint64 salesCount = report.value(QStringLiteral("salesCount")).toLongLong();
    const qint64 covers = report.value(QStringLiteral("totalCovers")).toLongLong();
    const double netTtc = report.value(QStringLiteral("netRevenueTtc")).toDouble();

    QVariantList voidLogs;
    for (const QVariantMap& row : voidRows)
        voidLogs.append(row);
    report.insert(QStringLiteral("shift_id"), shift.id);
    report.insert(QStringLiteral("shift_start"), startText);
    report.insert(QStringLiteral("shift_end"), endText);
    report.insert(QStringLiteral("void_logs"), voidLogs);
    report.insert(QStringLiteral("voids_count"), voidTotals.value(QStringLiteral("n")).toLongLong());
    report.insert(QStringLiteral("voids_total_ttc"), voidTotals.value(QStringLiteral("total")).toDouble());
    // Counts places, table-less tabs included, while open_tabs_count below counts the tabs as
    // read, even those skipped as empty.
    report.insert(QStringLiteral("open_tables_count"), qint64(places.size()));
    report.insert(QStringLiteral("open_tables_total"), openTotal);
    report.insert(QStringLiteral("open_tabs_count"), qint64(tabs.size()));
    // Both averages divide sales less refunds, the second by the number of sales alone: 900 net
    // over 30 covers gives 30. Without covers or sales they are 0.
    report.insert(QStringLiteral("average_per_cover"), covers < 1 ? 0.0 : netTtc / double(covers));
    report.insert(QStringLiteral("average_ticket_net"), salesCount < 1 ? 0.0 : netTtc / double(salesCount));
    report.insert(QStringLiteral("billiard_sessions_count"), billedCount);
    report.insert(QStringLiteral("billiard_total_minutes"), billedMinutes);
    report.insert(QStringLiteral("billiard_total_games"), billedGames);
    report.insert(QStringLiteral("billiard_revenue_ttc"), billedRevenue);
    report.insert(QStringLiteral("billiard_cancelled_count"), cancelledCount);
    report.insert(QStringLiteral("billiard_active_count"), qint64(openSessions.size()));
    return report;
}
