/*
 * Converts an audit journal entry to and from a map keyed by column name. Both directions use the
 * same keys, so a column renamed in one must be renamed in the other. Gaps in the date, user, role
 * and action are filled on reading, so a partial row still gives an entry.
 */
#include "audit_log_entry.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

AuditLogEntry AuditLogEntry::fromMap(const QVariantMap& map)
{
    AuditLogEntry e;
    e.id = textForm(map.value("id"));
    const QVariant created = map.value("created_at");
    // The date may arrive as a QDateTime, taken as it is, or as text, which is parsed.
    e.created_at = created.typeId() == QMetaType::QDateTime ? created.toDateTime() : IsoDateTime::parse(textForm(created));
    // A missing or unreadable date becomes the moment of reading, so reading such a row twice
    // gives two different times.
    if (!e.created_at.isValid())
        e.created_at = QDateTime::currentDateTime();
    e.user_name = optionalText(map.value("user_name")).value_or(QStringLiteral("Système"));
    e.user_role = optionalText(map.value("user_role")).value_or(QStringLiteral("cashier"));
    e.action = optionalText(map.value("action")).value_or(QStringLiteral("unknown"));
    e.entity_type = optionalText(map.value("entity_type"));
    e.entity_id = optionalText(map.value("entity_id"));
    e.amount = strictReal(map, "amount");
    e.details = textForm(map.value("details"));
    e.authorized_by = optionalText(map.value("authorized_by"));
    e.station_name = optionalText(map.value("station_name"));
    return e;
}

QVariantMap AuditLogEntry::toMap() const
{
    return {
        {"id", id},
        {"created_at", IsoDateTime::toText(created_at)},
        {"user_name", user_name},
        {"user_role", user_role},
        {"action", action},
        {"entity_type", orNull(entity_type)},
        {"entity_id", orNull(entity_id)},
        {"amount", orNull(amount)},
        {"details", details},
        {"authorized_by", orNull(authorized_by)},
        {"station_name", orNull(station_name)},
    };
}
