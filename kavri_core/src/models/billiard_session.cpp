/*
 * Works out the played time and price of one table session, and converts the session to and from a
 * map. The figures form a chain: effectiveEndTime decides when the clock stops, elapsedDuration
 * takes off the pauses, billableMinutes applies the minimum and the rounding, and
 * calculateCurrentAmount prices the result. Prepaid sessions bill their package and per-game
 * sessions their game count instead of the played time. Changes go through copyWith, which returns
 * a new session. An invalid `now` means the current moment, so pass one valid time to several
 * calls whose figures must agree.
 */
#include "billiard_session.h"

#include <algorithm>
#include <cmath>

#include "models/hospitality_reading.h"
#include "utils/enum_names.h"
#include "utils/iso_date_time.h"

namespace {

// Limits the played time to 2,592,000 seconds, or 43,200 minutes, so that a start date far in the
// past cannot give an unbounded charge.
constexpr qint64 kMaxPlayedSeconds = 30LL * 24 * 3600;
// Half a centime. Rates closer than this count as equal, and a night rate no larger than this
// counts as none.
constexpr double kRateEpsilon = 0.005;

const EnumNames<BilliardSessionStatus>& statusNames()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static const EnumNames<BilliardSessionStatus> names(
        {{BilliardSessionStatus::active, "active"}, {BilliardSessionStatus::paused, "paused"},
         {BilliardSessionStatus::billed, "billed"}, {BilliardSessionStatus::cancelled, "cancelled"}},
        BilliardSessionStatus::active,
        {{"paid", BilliardSessionStatus::billed}, {"closed", BilliardSessionStatus::billed},
         {"canceled", BilliardSessionStatus::cancelled}},
        EnumNames<BilliardSessionStatus>::Matching::caseInsensitive);
    return names;
}

QDateTime nowOr(const QDateTime& now)
{
    return now.isValid() ? now : QDateTime::currentDateTime();
}

// Counts how many of the minutes start, start + 1 min, ..., start + (count - 1) min fall in
// the day hours (06:00 up to the night start). The minutes of one local hour are counted in
// one step, so a long package costs a few steps per hour, not one per minute.
qint64 dayMinutes(const QDateTime& start, qint64 count, int nightStart)
{
    qint64 day = 0;
    qint64 index = 0;
    while (index < count) {
        const QDateTime at = start.addSecs(index * 60);
        const QTime time = at.time();
        const qint64 intoHourMs = (time.minute() * 60 + time.second()) * 1000LL + time.msec();
        const qint64 toNextHourMs = 3600 * 1000LL - intoHourMs;
        // Rounds up, so each round advances by at least one minute and the loop ends. From
        // 17:30:20 there are 1,780,000 ms to the next hour, which gives 30 minutes, the last
        // starting at 17:59:20; the next round starts at 18:00:20.
        const qint64 sameHour = std::min<qint64>((toNextHourMs + 59999) / 60000, count - index);
        const int hour = time.hour();
        // Hours before 6 are night whatever nightStart is, and a nightStart of 6 or less leaves no
        // day hours at all.
        if (hour >= 6 && hour < nightStart)
            day += sameHour;
        index += sameHour;
    }
    return day;
}

} // namespace

QString enumName(BilliardSessionStatus value)
{
    return statusNames().name(value);
}

BilliardSessionStatus billiardSessionStatusFromString(const QString& text)
{
    return statusNames().read(text.trimmed());
}

BilliardSession BilliardSession::cancelledAt(const QDateTime& at, const QString& reason, const std::optional<QString>& supervisor) const
{
    Changes changes;
    changes.status = BilliardSessionStatus::cancelled;
    changes.endedAt = at;
    changes.computedAmount = 0;
    changes.cancelReason = reason;
    // When no supervisor is given, the one already on the session stays.
    changes.supervisorName = supervisor ? supervisor : supervisorName;
    changes.updatedAt = at;
    return copyWith(changes);
}

BilliardSession BilliardSession::copyWith(const Changes& c) const
{
    // A field left empty in the changes keeps its present value. The rates, the start time, the
    // minimum and the rounding step cannot be changed here, so a copy is priced on the same terms
    // as the original.
    BilliardSession copy = *this;
    if (c.tableId) copy.tableId = *c.tableId;
    if (c.tableName) copy.tableName = *c.tableName;
    if (c.floorName) copy.floorName = *c.floorName;
    if (c.billingMode) copy.billingMode = *c.billingMode;
    if (c.status) copy.status = *c.status;
    if (c.pausedAt) copy.pausedAt = *c.pausedAt;
    // Applied after pausedAt, so clearing wins when both are set. The flag is needed because an
    // empty pausedAt means "unchanged".
    if (c.clearPausedAt) copy.pausedAt = QDateTime();
    if (c.endedAt) copy.endedAt = *c.endedAt;
    if (c.pausedTotalSeconds) copy.pausedTotalSeconds = *c.pausedTotalSeconds;
    if (c.prepaidMinutes) copy.prepaidMinutes = *c.prepaidMinutes;
    if (c.gamesCount) copy.gamesCount = *c.gamesCount;
    if (c.manualAdjustment) copy.manualAdjustment = *c.manualAdjustment;
    if (c.computedAmount) copy.computedAmount = *c.computedAmount;
    if (c.supervisorName) copy.supervisorName = *c.supervisorName;
    if (c.cancelReason) copy.cancelReason = *c.cancelReason;
    if (c.saleRef) copy.saleRef = *c.saleRef;
    if (c.updatedAt) copy.updatedAt = *c.updatedAt;
    return copy;
}

QVariantMap BilliardSession::toMap() const
{
    using HospitalityReading::orNull;
    // fromMap reads these same keys, so a key renamed here must be renamed there too. The stored
    // computedAmount is written as it is, not worked out again.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("table_id"), tableId},
        {QStringLiteral("table_name"), tableName},
        {QStringLiteral("floor_name"), orNull(floorName)},
        {QStringLiteral("table_kind"), enumName(tableKind)},
        {QStringLiteral("billing_mode"), enumName(billingMode)},
        {QStringLiteral("status"), enumName(status)},
        {QStringLiteral("started_at"), IsoDateTime::toVariant(startedAt)},
        {QStringLiteral("paused_at"), IsoDateTime::toVariant(pausedAt)},
        {QStringLiteral("ended_at"), IsoDateTime::toVariant(endedAt)},
        {QStringLiteral("paused_total_seconds"), pausedTotalSeconds},
        {QStringLiteral("prepaid_minutes"), prepaidMinutes},
        {QStringLiteral("games_count"), gamesCount},
        {QStringLiteral("hourly_rate"), hourlyRate},
        {QStringLiteral("night_hourly_rate"), nightHourlyRate},
        {QStringLiteral("night_start_hour"), nightStartHour},
        {QStringLiteral("per_game_rate"), perGameRate},
        {QStringLiteral("min_charge_minutes"), minChargeMinutes},
        {QStringLiteral("rounding_minutes"), roundingMinutes},
        {QStringLiteral("manual_adjustment"), manualAdjustment},
        {QStringLiteral("computed_amount"), computedAmount},
        {QStringLiteral("operator_name"), orNull(operatorName)},
        {QStringLiteral("supervisor_name"), orNull(supervisorName)},
        {QStringLiteral("cancel_reason"), orNull(cancelReason)},
        {QStringLiteral("sale_ref"), orNull(saleRef)},
        {QStringLiteral("notes"), orNull(notes)},
        {QStringLiteral("updated_at"), IsoDateTime::toVariant(updatedAt)},
    };
}

BilliardSession BilliardSession::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    // Taken once, so a record with neither a start nor an update time gets the same moment for
    // both.
    const QDateTime readAt = QDateTime::currentDateTime();
    const auto enumText = [&map](const char* key) { return textOr(map, QString::fromLatin1(key), QString()); };
    BilliardSession s;
    s.id = textOr(map, QStringLiteral("id"), QString());
    s.tableId = textOr(map, QStringLiteral("table_id"), QString());
    s.tableName = textOr(map, QStringLiteral("table_name"), QStringLiteral("B1"));
    s.floorName = text(map, QStringLiteral("floor_name"));
    s.tableKind = tableKindFromString(enumText("table_kind"));
    s.billingMode = billiardBillingModeFromString(enumText("billing_mode"));
    s.status = billiardSessionStatusFromString(enumText("status"));
    const QDateTime started = dateTime(map, QStringLiteral("started_at"));
    s.startedAt = started.isValid() ? started : readAt;
    // This time and the end time get no fallback: effectiveEndTime takes an invalid one to mean
    // that the session is not paused or not ended.
    s.pausedAt = dateTime(map, QStringLiteral("paused_at"));
    s.endedAt = dateTime(map, QStringLiteral("ended_at"));
    s.pausedTotalSeconds = truncatedOr(map, QStringLiteral("paused_total_seconds"), 0);
    s.prepaidMinutes = truncatedOr(map, QStringLiteral("prepaid_minutes"), 0);
    s.gamesCount = truncatedOr(map, QStringLiteral("games_count"), 0);
    s.hourlyRate = realOr(map, QStringLiteral("hourly_rate"), 60);
    // The fallback of 0 turns night pricing off in calculateCurrentAmount.
    s.nightHourlyRate = realOr(map, QStringLiteral("night_hourly_rate"), 0);
    s.nightStartHour = truncatedOr(map, QStringLiteral("night_start_hour"), 18);
    s.perGameRate = realOr(map, QStringLiteral("per_game_rate"), 10);
    s.minChargeMinutes = truncatedOr(map, QStringLiteral("min_charge_minutes"), 15);
    s.roundingMinutes = truncatedOr(map, QStringLiteral("rounding_minutes"), 5);
    s.manualAdjustment = realOr(map, QStringLiteral("manual_adjustment"), 0);
    s.computedAmount = realOr(map, QStringLiteral("computed_amount"), 0);
    s.operatorName = text(map, QStringLiteral("operator_name"));
    s.supervisorName = text(map, QStringLiteral("supervisor_name"));
    s.cancelReason = text(map, QStringLiteral("cancel_reason"));
    s.saleRef = text(map, QStringLiteral("sale_ref"));
    s.notes = text(map, QStringLiteral("notes"));
    const QDateTime updated = dateTime(map, QStringLiteral("updated_at"));
    s.updatedAt = updated.isValid() ? updated : readAt;
    return s;
}

bool BilliardSession::isOpen() const
{
    return status == BilliardSessionStatus::active || status == BilliardSessionStatus::paused;
}

QDateTime BilliardSession::effectiveEndTime(const QDateTime& now) const
{
    // Tested first, so an end time fixes the played time even if the status still says paused. A
    // paused session without a pause time falls through and keeps running.
    if (endedAt.isValid())
        return endedAt;
    if (status == BilliardSessionStatus::paused && pausedAt.isValid())
        return pausedAt;
    return nowOr(now);
}

std::chrono::seconds BilliardSession::elapsedDuration(const QDateTime& now) const
{
    // The pause under way is left out by effectiveEndTime, and earlier ones by pausedTotalSeconds.
    // Started at 14:00, paused at 15:10 with 600 seconds of earlier pauses: 4200 - 600 = 3600
    // seconds. The clamp turns a negative result, as when the clock was set back, into 0.
    const qint64 played = startedAt.msecsTo(effectiveEndTime(now)) / 1000 - pausedTotalSeconds;
    return std::chrono::seconds(std::clamp<qint64>(played, 0, kMaxPlayedSeconds));
}

qint64 BilliardSession::billableMinutes(const QDateTime& now) const
{
    // A package is billed as sold: neither the minimum nor the rounding step applies.
    if (billingMode == BilliardBillingMode::prepaid)
        return prepaidMinutes < 1 ? 0 : prepaidMinutes;
    const qint64 seconds = elapsedDuration(now).count();
    // A started minute counts in full: 61 seconds give 2 minutes.
    qint64 minutes = (seconds + 59) / 60;
    // Applied before the step, so the minimum itself may be rounded up: a minimum of 15 with a
    // step of 10 bills 20. A session that has just started is already billed the minimum.
    if (minutes < minChargeMinutes)
        minutes = minChargeMinutes;
    // A step of 0 or less becomes 1, which avoids a division by zero below.
    const qint64 step = roundingMinutes <= 1 ? 1 : roundingMinutes;
    if (step == 1)
        return minutes;
    // Rounds up to a multiple of the step: for 33 minutes and a step of 5, (33 + 4) / 5 = 7 and 7
    // * 5 = 35.
    return ((minutes + step - 1) / step) * step;
}

double BilliardSession::calculateCurrentAmount(const QDateTime& now) const
{
    if (status == BilliardSessionStatus::cancelled)
        return 0;
    // A billed session keeps its stored amount, so the price no longer moves with `now`. If that
    // amount is 0, the price is worked out again from the other fields.
    if (status == BilliardSessionStatus::billed && computedAmount > 0)
        return computedAmount;

    double base = 0;
    if (billingMode == BilliardBillingMode::perGame) {
        // A session with no game counted yet is priced as one game.
        base = static_cast<double>(std::max<qint64>(gamesCount, 1)) * perGameRate;
    } else {
        const qint64 n = billableMinutes(now);
        if (n > 0) {
            // Minutes are split between day and night only when there is a night rate that really
            // differs from the day rate.
            const bool nightPriced = nightHourlyRate > kRateEpsilon
                                     && std::fabs(nightHourlyRate - hourlyRate) >= kRateEpsilon;
            if (nightPriced) {
                const int nightStart = static_cast<int>(std::clamp<qint64>(nightStartHour, 0, 23));
                // The billed minutes are counted as one unbroken run from startedAt. For 60
                // minutes from 17:30, with night from 18:00 and rates of 60 and 90, 30 fall in the
                // day and 30 at night: (30 * 60 + 30 * 90) / 60 = 75.
                const qint64 day = dayMinutes(startedAt, n, nightStart);
                const qint64 night = n - day;
                // Divided last: a minute's share of the rate is never exact in binary, and its
                // error would take a price falling on a half centime below it.
                base = (static_cast<double>(day) * hourlyRate + static_cast<double>(night) * nightHourlyRate) / 60.0;
            } else {
                base = static_cast<double>(n) * hourlyRate / 60.0;
            }
        }
    }
    // The adjustment may be negative, but one larger than the price gives 0 and not a negative
    // amount.
    const double amount = std::max(0.0, base + manualAdjustment);
    return std::round(amount * 100.0) / 100.0; // std::round takes halves away from zero
}

std::chrono::seconds BilliardSession::remainingPrepaidDuration(const QDateTime& now) const
{
    if (billingMode != BilliardBillingMode::prepaid || prepaidMinutes <= 0)
        return std::chrono::seconds(0);
    const qint64 remaining = prepaidMinutes * 60 - elapsedDuration(now).count();
    return std::chrono::seconds(std::max<qint64>(remaining, 0));
}

bool BilliardSession::isPrepaidExpired(const QDateTime& now) const
{
    // Compares played time, so a pause postpones the expiry. Exactly 0 seconds left already counts
    // as expired.
    return isOpen() && billingMode == BilliardBillingMode::prepaid && prepaidMinutes > 0
           && elapsedDuration(now).count() >= prepaidMinutes * 60;
}

bool BilliardSession::isPrepaidWarning(const QDateTime& now, qint64 leadMinutes) const
{
    if (!isOpen() || billingMode != BilliardBillingMode::prepaid || prepaidMinutes < 1)
        return false;
    const qint64 remaining = prepaidMinutes * 60 - elapsedDuration(now).count();
    // Needs time left, so for the same `now` a session is never both in warning and expired. A
    // 60-minute package with a lead of 5 warns from 55:00 to 59:59 played.
    return remaining > 0 && leadMinutes * 60 >= remaining;
}

QString BilliardSession::buildReceiptLineLabel(const QDateTime& now) const
{
    QString kind;
    switch (tableKind) {
    case TableKind::dining: kind = QStringLiteral("Table"); break;
    case TableKind::billiardPool: kind = QStringLiteral("Billard"); break;
    case TableKind::snooker: kind = QStringLiteral("Snooker"); break;
    case TableKind::consoleVip: kind = QStringLiteral("PS5 / VIP"); break;
    }
    const QString head = kind + QLatin1Char(' ') + tableName + QStringLiteral(" \u00B7 ");
    switch (billingMode) {
    case BilliardBillingMode::prepaid:
        return head + QStringLiteral("Forfait ") + formatMinutesCompact(prepaidMinutes);
    case BilliardBillingMode::hourly:
        // Shows the billed minutes, not the played ones, so the receipt line matches the charge.
        return head + formatMinutesCompact(billableMinutes(now));
    case BilliardBillingMode::perGame: {
        // The same minimum of one game as in calculateCurrentAmount, so label and price agree.
        const qint64 games = std::max<qint64>(gamesCount, 1);
        return head + QString::number(games) + (games == 1 ? QStringLiteral(" partie") : QStringLiteral(" parties"));
    }
    }
    return head;
}

QString BilliardSession::formatMinutesCompact(qint64 minutes)
{
    if (minutes < 1)
        return QStringLiteral("0 min");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    // The minutes are padded to two digits: 65 gives "1h05", while 120 has returned "2h" above.
    return QString::number(hours) + QLatin1Char('h') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

QString BilliardSession::formatClock(std::chrono::seconds duration)
{
    // A negative duration is shown as 00:00:00.
    const qint64 s = std::max<qint64>(duration.count(), 0);
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Hours do not wrap at 24: 90,061 seconds give 25:01:01.
    return two(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}
