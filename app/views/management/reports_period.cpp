#include "views/management/reports_period.h"

#include <algorithm>

#include <QTime>

namespace {

QDateTime dayStart(const QDate& day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

// The day's last instant as tickets are stamped (to the millisecond): a ticket of 23:59:59.400
// belongs to this day, or it would be in neither this day's figures nor the next one's.
QDateTime dayEnd(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59, 999));
}

QString dayText(const std::optional<QDateTime>& bound)
{
    return bound ? bound->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

ReportsPeriod ReportsPeriod::fixed(const QString& code, const QDateTime& now)
{
    ReportsPeriod period;
    period.code = code;
    if (code == QLatin1String("TODAY")) {
        period.start = dayStart(now.date());
        period.end = dayEnd(now.date());
    } else if (code == QLatin1String("YESTERDAY")) {
        // The calendar day before, not the day of 24 hours back: after a day of 23 hours (the
        // clock put forward) those fall two days back during the first hour.
        const QDate day = now.date().addDays(-1);
        period.start = dayStart(day);
        period.end = dayEnd(day);
    } else if (code == QLatin1String("7DAYS")) {
        period.start = now.addSecs(-604800);
        period.end = now;
    } else if (code == QLatin1String("MONTH")) {
        period.start = dayStart(QDate(now.date().year(), now.date().month(), 1));
        period.end = now;
    }
    return period;
}

ReportsPeriod ReportsPeriod::custom(const QDate& first, const QDate& last)
{
    ReportsPeriod period;
    period.code = QStringLiteral("CUSTOM");
    // A range picked backwards still means the days between the two.
    period.start = dayStart(std::min(first, last));
    period.end = dayEnd(std::max(first, last));
    return period;
}

QString ReportsPeriod::label() const
{
    if (code == QLatin1String("TODAY"))
        return QStringLiteral("Aujourd'hui");
    if (code == QLatin1String("YESTERDAY"))
        return QStringLiteral("Hier");
    if (code == QLatin1String("7DAYS"))
        return QStringLiteral("7 derniers jours");
    if (code == QLatin1String("MONTH"))
        return QStringLiteral("Ce mois-ci");
    if (code == QLatin1String("CUSTOM"))
        return dayText(start) + QStringLiteral(" - ") + dayText(end);
    return QStringLiteral("Toutes les dates (Historique complet)");
}

QString ReportsPeriod::customChipText() const
{
    return code == QLatin1String("CUSTOM") ? label() : QStringLiteral("Personnalisé...");
}
