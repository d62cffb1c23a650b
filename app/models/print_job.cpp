/*
 * Converts a waiting print between its row and the struct, and decodes the printer bytes on
 * demand. The payload stays base64 text until rawBytes is called, so a damaged one does not
 * prevent the job from being read, listed or written back.
 */
#include "print_job.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

// Accepts a QDateTime or text; a date that is missing or unreadable becomes the current time, so
// the result is always valid.
QDateTime timeOrNow(const QVariant& v)
{
    const QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : IsoDateTime::parse(textForm(v));
    return t.isValid() ? t : QDateTime::currentDateTime();
}

} // namespace

PrintJob PrintJob::fromMap(const QVariantMap& map)
{
    PrintJob j;
    j.id = textForm(map.value("id"));
    j.created_at = timeOrNow(map.value("created_at"));
    j.updated_at = timeOrNow(map.value("updated_at"));
    j.job_type = optionalText(map.value("job_type")).value_or(QStringLiteral("receipt"));
    j.station = optionalText(map.value("station"));
    j.target_printer = textForm(map.value("target_printer"));
    j.order_ref = optionalText(map.value("order_ref"));
    j.payload_base64 = textForm(map.value("payload_base64"));
    j.status = optionalText(map.value("status")).value_or(QStringLiteral("pending"));
    // An absent count starts at 0.
    j.retry_count = strictTruncated(map, "retry_count").value_or(0);
    j.last_error = optionalText(map.value("last_error"));
    return j;
}

QVariantMap PrintJob::toMap() const
{
    return {
        {"id", id},
        {"created_at", IsoDateTime::toText(created_at)},
        {"updated_at", IsoDateTime::toText(updated_at)},
        {"job_type", job_type},
        {"station", orNull(station)},
        {"target_printer", target_printer},
        {"order_ref", orNull(order_ref)},
        {"payload_base64", payload_base64},
        {"status", status},
        {"retry_count", retry_count},
        {"last_error", orNull(last_error)},
    };
}

PrintJob PrintJob::copyWith(qint64 retryCount) const
{
    // Only the count changes: updated_at and status keep their values, and the caller sets them if
    // needed.
    PrintJob copy = *this;
    copy.retry_count = retryCount;
    return copy;
}

QByteArray PrintJob::rawBytes() const
{
    if (payload_base64.isEmpty())
        return {};
    // The abort option makes a stray character an error; the default decoding would skip it and
    // give altered bytes for the printer.
    const auto decoded = QByteArray::fromBase64Encoding(payload_base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw RecordFormatError(QStringLiteral("Données d'impression illisibles (base64 invalide)"));
    return *decoded;
}
