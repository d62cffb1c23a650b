/*
 * Converts between QDateTime and local ISO text. parse splits the text with one regular
 * expression, lets QDate and QTime check the ranges, and then takes the result as local time or
 * converts it from its zone through UTC. The variant functions wrap toText and parse, and a
 * missing time is an invalid QDateTime on one side and a null QVariant on the other.
 */
#include "iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QVariant>

namespace IsoDateTime {

QString toText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const auto match = pattern.match(trimmed);
    if (!match.hasMatch())
        return {};

    // The pattern checks only the shape, so 2024-13-40 gets this far and is refused by the
    // validity test below.
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    int millisecond = 0;
    // Padding on the right keeps the place value: ".5" becomes 500 milliseconds, not 5.
    if (!match.captured(7).isEmpty()) {
        // Our clock keeps milliseconds: further digits (microseconds) are dropped.
        const QString fraction = (match.captured(7) + QStringLiteral("00")).left(3);
        millisecond = fraction.toInt();
    }

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    if (!date.isValid() || !time.isValid())
        return {};

    if (match.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);

    // A zone without a sign is "Z", which leaves the offset at zero.
    int offsetSeconds = 0;
    if (!match.captured(9).isEmpty()) {
        offsetSeconds = match.captured(10).toInt() * 3600 + match.captured(11).toInt() * 60;
        if (match.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    // The offset is subtracted to reach UTC: 14:30+02:00 is 12:30 UTC.
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    return utc.toLocalTime();
}

QDateTime fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toLocalTime();
    if (value.typeId() == QMetaType::QString)
        return parse(value.toString());
    return {};
}

QVariant toVariant(const QDateTime& value)
{
    return value.isValid() ? QVariant(toText(value)) : QVariant();
}

QString nowText()
{
    return toText(QDateTime::currentDateTime());
}

} // namespace IsoDateTime
