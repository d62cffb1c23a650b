/*
 * Converts a declared loss between its record map and the struct, and gives its reason a French
 * label. Absent values are replaced by defaults on reading, so a record read and written again
 * carries them explicitly.
 */
#include "waste_log.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

WasteLog WasteLog::fromMap(const QVariantMap& map)
{
    WasteLog w;
    w.id = textForm(map.value("id"));
    w.product_label = textForm(map.value("product_label"));
    // The product id goes through the lenient reader, unlike the warehouse id and the two amounts,
    // which use the strict ones.
    w.product_id = lenientInteger(map.value("product_id")).value_or(0);
    w.warehouse_id = strictTruncated(map, "warehouse_id").value_or(1);
    w.qty = strictReal(map, "qty").value_or(0);
    w.cost_value_ht = strictReal(map, "cost_value_ht").value_or(0);
    w.unit = trimmedText(map.value("unit")).value_or(QStringLiteral("pcs"));
    w.reason = trimmedText(map.value("reason")).value_or(QStringLiteral("autre"));
    w.operator_name = optionalText(map.value("operator_name"));
    w.notes = optionalText(map.value("notes"));
    const QVariant created = map.value("created_at");
    // A date-time value is taken as it is; anything else is parsed from its text, the form toMap
    // writes.
    w.created_at = created.typeId() == QMetaType::QDateTime ? created.toDateTime() : IsoDateTime::parse(textForm(created));
    // A missing or unreadable date becomes the moment of reading, so reading such a record twice
    // gives two different times.
    if (!w.created_at.isValid())
        w.created_at = QDateTime::currentDateTime();
    return w;
}

QVariantMap WasteLog::toMap() const
{
    return {
        {"id", id},
        {"product_id", product_id},
        {"product_label", product_label},
        {"warehouse_id", warehouse_id},
        {"qty", qty},
        {"unit", unit},
        {"reason", reason},
        {"cost_value_ht", cost_value_ht},
        {"operator_name", orNull(operator_name)},
        {"notes", orNull(notes)},
        {"created_at", IsoDateTime::toText(created_at)},
    };
}

QString WasteLog::reasonLabel() const
{
    // Only the comparison is normalised; the stored reason keeps its spelling. "autre", an empty
    // reason and unknown codes all end at "Autre".
    const QString r = reason.trimmed().toLower();
    if (r == QLatin1String("peremption"))
        return QStringLiteral("Péremption");
    if (r == QLatin1String("casse"))
        return QStringLiteral("Casse");
    if (r == QLatin1String("invendu"))
        return QStringLiteral("Invendu");
    if (r == QLatin1String("erreur_cuisine"))
        return QStringLiteral("Erreur cuisine");
    return QStringLiteral("Autre");
}
