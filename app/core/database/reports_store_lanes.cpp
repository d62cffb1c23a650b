/*
 * Adds up the tickets and shifts of a period per station and returns one map: the grand total at
 * the top level, one map per station under "lanes". Sales are read first, then shifts, with the
 * same bound arguments and inside one read transaction, so both come from one state of the
 * database. Rows meet under a normalised station code, so a station with only tickets or only
 * shifts still gets a lane. The total is summed from the finished lanes, not queried.
 */
#include "core/database/reports_store.h"

#include "core/database/pos_database.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "utils/iso_date_time.h"

namespace {

// The eight tender columns and their keys, in the order of the report.
constexpr int kTenders = 8;
// Index i is also the offset of the amount in the sales query (column 7 + i): a key added or moved
// here needs the same change in that SELECT.
const char* const kTenderKeys[kTenders] = { "cash_total", "card_total", "credit_total", "meal_voucher_total", "check_total",
    "transfer_total", "mobile_pay_total", "voucher_total" };

// Running sums of one station, or of the whole report. Refunds are kept positive while the net is
// signed: a sale of 50 and a refund of -20 give gross 50, refundsTtc 20, netTtc 30.
struct Lane {
    QString code;
    QString name;
    qint64 tickets = 0, refunds = 0, shifts = 0, openShifts = 0;
    double gross = 0, refundsTtc = 0, netTtc = 0, netHt = 0, netVat = 0;
    double tenders[kTenders] = {};
    double tips = 0, startingCash = 0, cashIn = 0, cashOut = 0, expectedCash = 0, actualCash = 0, difference = 0;
    QSet<QString> cashiers;

    // Shift counts and cashiers are left out because the report shows them per lane only. A new
    // figure must go both here and in writeFigures, or the top level shows it as 0.
    void addTo(Lane& total) const
    {
        total.tickets += tickets;
        total.refunds += refunds;
        total.gross += gross;
        total.refundsTtc += refundsTtc;
        total.netTtc += netTtc;
        total.netHt += netHt;
        total.netVat += netVat;
        for (int i = 0; i < kTenders; ++i)
            total.tenders[i] += tenders[i];
        total.tips += tips;
        total.startingCash += startingCash;
        total.cashIn += cashIn;
        total.cashOut += cashOut;
        total.expectedCash += expectedCash;
        total.actualCash += actualCash;
        total.difference += difference;
    }

    void writeFigures(QVariantMap& m) const
    {
        m.insert(QStringLiteral("tickets_count"), tickets);
        m.insert(QStringLiteral("refunds_count"), refunds);
        m.insert(QStringLiteral("gross_ttc"), gross);
        m.insert(QStringLiteral("refunds_ttc"), refundsTtc);
        m.insert(QStringLiteral("net_ttc"), netTtc);
        m.insert(QStringLiteral("net_ht"), netHt);
        m.insert(QStringLiteral("net_vat"), netVat);
        for (int i = 0; i < kTenders; ++i)
            m.insert(QLatin1String(kTenderKeys[i]), tenders[i]);
        m.insert(QStringLiteral("tips_total"), tips);
        m.insert(QStringLiteral("starting_cash"), startingCash);
        m.insert(QStringLiteral("cash_in"), cashIn);
        m.insert(QStringLiteral("cash_out"), cashOut);
        m.insert(QStringLiteral("expected_cash"), expectedCash);
        m.insert(QStringLiteral("actual_cash"), actualCash);
        m.insert(QStringLiteral("difference"), difference);
    }
};

// " c02 " and "C02" share a lane; a null or blank code falls into C01.
QString laneKey(const QString& stationCode)
{
    const QString key = stationCode.trimmed().toUpper();
    return key.isEmpty() ? QStringLiteral("C01") : key;
}

} // namespace

QVariantMap ReportsStore::getConsolidatedZReport(const QDateTime& from, const QDateTime& to,
    const std::optional<QString>& stationCodeFilter)
{
    // An absent or blank filter means every station.
    const QString filter = stationCodeFilter ? stationCodeFilter->trimmed().toUpper() : QString();
    // The end is inclusive to the stored precision: an end on a whole second (a day that ends at
    // 23:59:59) takes all of that second, where the next day begins, so that a ticket stored at
    // 23:59:59.400 is in one day's report and not in none.
    const QDateTime endBefore = to.time().msec() == 0 ? to.addSecs(1) : to.addMSecs(1);
    QVariantList args { IsoDateTime::toText(from), IsoDateTime::toText(endBefore) };
    QString stationCondition;
    if (!filter.isEmpty()) {
        stationCondition = QStringLiteral(" AND UPPER(COALESCE(station_code, 'C01')) = ?");
        // Placeholders are positional: the station comes last because its condition ends both
        // WHERE clauses.
        args << filter;
    }

    QMap<QString, Lane> lanes; // ordered by station code
    // The first row of a station names its lane: its earliest ticket or, without tickets, its
    // latest-started shift. Later names are ignored.
    const auto ensureLane = [&lanes](const QString& code, const QString& name) -> Lane& {
        auto found = lanes.find(code);
        if (found == lanes.end()) {
            Lane lane;
            lane.code = code;
            lane.name = name.trimmed().isEmpty() ? code : name.trimmed();
            found = lanes.insert(code, lane);
        }
        return *found;
    };

    const ConnectionLease lease = _db.reader();

    SqliteConnection& handle = *lease;
    // Deferred takes the snapshot at the first SELECT; the shifts query then sees the same state,
    // even if a ticket is written in between.
    Transaction snapshot(handle, Transaction::Mode::Deferred);
    {
        Statement st = handle.prepare(QStringLiteral(
            "SELECT station_code, station_name, cashier_name, local_ref, total_ttc, total_ht, total_vat, cash_amount, card_amount, "
            "credit_amount, meal_voucher_amount, check_amount, transfer_amount, mobile_pay_amount, voucher_amount, tip_amount "
            "FROM sales WHERE created_at >= ? AND created_at < ? AND COALESCE(cancelled_at, '') = ''") + stationCondition + QStringLiteral(" ORDER BY created_at ASC"));
        st.bindAll(args);
        while (st.step()) {
            const QString code = laneKey(st.text(0));
            Lane& lane = ensureLane(code, st.text(1));
            const QString cashier = st.text(2).trimmed();
            if (!cashier.isEmpty())
                lane.cashiers.insert(cashier);
            const double ttc = st.real(4);
            // Either sign is enough: the reference prefix also catches a refund whose total is
            // zero.
            if (ttc < 0 || st.text(3).toUpper().startsWith(QLatin1String("AV-"))) {
                ++lane.refunds;
                lane.refundsTtc += std::fabs(ttc);
            } else {
                ++lane.tickets;
                lane.gross += ttc;
            }
            lane.netTtc += ttc;
            lane.netHt += st.real(5);
            lane.netVat += st.real(6);
            for (int i = 0; i < kTenders; ++i)
                lane.tenders[i] += st.real(7 + i);
            lane.tips += st.real(15);
        }
    }
    {
        // A shift belongs wholly to the period it starts in, even when it ends after it.
        Statement st = handle.prepare(QStringLiteral("SELECT * FROM shifts WHERE start_time >= ? AND start_time < ?") + stationCondition
            + QStringLiteral(" ORDER BY start_time DESC"));
        st.bindAll(args);
        while (st.step()) {
            const QVariantMap row = st.row();
            const Shift shift = Shift::fromMap(row);
            Lane& lane = ensureLane(laneKey(row.value(QStringLiteral("station_code")).toString()), shift.station_name);
            ++lane.shifts;
            if (shift.status == QLatin1String("open"))
                ++lane.openShifts;
            const QString cashier = shift.cashier_name.trimmed();
            if (!cashier.isEmpty())
                lane.cashiers.insert(cashier);
            lane.startingCash += shift.starting_cash;
            lane.cashIn += shift.cash_in;
            lane.cashOut += shift.cash_out;
            lane.expectedCash += shift.expectedCash();
            // A shift without counted cash adds to the expected cash but not to the difference.
            // With one shift expected 200 and counted 195, and another expected 100 and uncounted,
            // the lane shows expected 300, actual 195, difference -5, not -105.
            if (shift.actual_cash) {
                lane.actualCash += *shift.actual_cash;
                lane.difference += *shift.actual_cash - shift.expectedCash();
            }
        }
    }
    snapshot.commit();

    Lane total;
    QVariantList laneMaps;
    for (const Lane& lane : std::as_const(lanes)) {
        lane.addTo(total);
        QVariantMap m;
        m.insert(QStringLiteral("station_code"), lane.code);
        m.insert(QStringLiteral("station_name"), lane.name);
        lane.writeFigures(m);
        m.insert(QStringLiteral("shifts_count"), lane.shifts);
        m.insert(QStringLiteral("open_shifts"), lane.openShifts);
        QStringList cashiers(lane.cashiers.begin(), lane.cashiers.end());
        // A QSet has no stable order; sorting keeps the list the same from run to run.
        std::sort(cashiers.begin(), cashiers.end());
        m.insert(QStringLiteral("cashiers"), cashiers);
        laneMaps.append(m);
    }

    QVariantMap report;
    report.insert(QStringLiteral("from"), IsoDateTime::toText(from));
    // The end as the caller gave it, not the widened bound used in the queries.
    report.insert(QStringLiteral("to"), IsoDateTime::toText(to));
    // Counts stations with a ticket or shift in the period; with none, the figures are 0 and the
    // list is empty.
    report.insert(QStringLiteral("lanes_count"), qint64(lanes.size()));
    total.writeFigures(report);
    report.insert(QStringLiteral("lanes"), laneMaps);
    return report;
}
